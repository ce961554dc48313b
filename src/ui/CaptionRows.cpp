/*
 * Arranges caption and input pairs in a grid it is given, switching between two layouts by width.
 * Add() only collects rows, Arrange() places them, and Fit() calls Arrange() when the result of
 * TwoColumnWidth() asks for the other layout.
 */
#include "ui/CaptionRows.h"

#include <QGridLayout>

TCaptionRows::TCaptionRows(QGridLayout* grid, int captionWidth, int captionMaxWidth)
    : FGrid(grid)
    , FCaptionWidth(captionWidth)
    , FCaptionMaxWidth(captionMaxWidth)
{
}

void TCaptionRows::Add(QWidget* caption, QWidget* input)
{
    FRows.append(TRow{caption, input});
}

void TCaptionRows::Arrange(bool twoColumns)
{
    FTwoColumns = twoColumns;
    // Takes the widgets out of the grid first, since their cells differ between the layouts; they
    // stay alive and keep their parent.
    for (const TRow& row : qAsConst(FRows)) {
        for (QWidget* w : {row.Caption, row.Input}) {
            if (w)
                FGrid->removeWidget(w);
        }
    }
    int line = 0;
    for (const TRow& row : qAsConst(FRows)) {
        if (row.Caption) {
            row.Caption->setMaximumWidth(twoColumns ? FCaptionMaxWidth : QWIDGETSIZE_MAX);
            if (twoColumns) {
                FGrid->addWidget(row.Caption, line, 0, Qt::AlignTop);
                FGrid->addWidget(row.Input, line++, 1);
                continue;
            }
            FGrid->addWidget(row.Caption, line++, 0, 1, 2, Qt::AlignTop);
        }
        FGrid->addWidget(row.Input, line++, 0, 1, 2);
    }
    FGrid->setColumnStretch(1, twoColumns ? 1 : 0);
    FGrid->setColumnStretch(0, twoColumns ? 0 : 1);
    FGrid->setColumnMinimumWidth(0, twoColumns ? FCaptionWidth : 0);
}

void TCaptionRows::Fit(int width)
{
    const bool twoColumns = width >= TwoColumnWidth();
    // FTwoColumns starts as true, so Arrange() has to run once before a wide first Fit() can rely
    // on it.
    if (twoColumns != FTwoColumns)
        Arrange(twoColumns);
}

int TCaptionRows::TwoColumnWidth() const
{
    int inputs = 0;
    for (const TRow& row : qAsConst(FRows)) {
        if (row.Caption)
            inputs = qMax(inputs, row.Input->minimumSizeHint().width());
    }
    const QMargins margins = FGrid->contentsMargins();
    // With a caption width of 120, spacing 6, widest input 200 and margins of 9 each side this
    // gives 344.
    return FCaptionWidth + FGrid->horizontalSpacing() + inputs + margins.left() + margins.right();
}

int TCaptionRows::OneColumnWidth() const
{
    int width = 0;
    for (const TRow& row : qAsConst(FRows)) {
        for (QWidget* w : {row.Caption, row.Input}) {
            if (w)
                width = qMax(width, w->minimumSizeHint().width());
        }
    }
    return width;
}
