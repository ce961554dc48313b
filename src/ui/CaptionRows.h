#pragma once

#include <QVector>
#include <QWidget>

class QGridLayout;

// Captions and their inputs in a grid: in two columns while there is room for the caption column
// beside the widest captioned input, else each caption above its input. Rows without a caption
// (a rule, a heading, a control as wide as the section) span both columns either way. The owner
// calls Fit() from its resizeEvent with the width it has.
class TCaptionRows final
{
    Q_DISABLE_COPY_MOVE(TCaptionRows)

public:
    // `captionWidth`: the least width of the caption column in two columns; `captionMaxWidth`: the
    // most a caption may take there (above its input it has the whole width).
    TCaptionRows(QGridLayout* grid, int captionWidth, int captionMaxWidth = QWIDGETSIZE_MAX);

    // Adds a row at the end; `caption` null: `input` spans both columns. Takes effect with the
    // next Arrange().
    void Add(QWidget* caption, QWidget* input);
    // Lays every row out anew, in two columns or in one.
    void Arrange(bool twoColumns);
    // Two columns when `width` holds them; lays out anew only when that changes.
    void Fit(int width);
    bool TwoColumns() const { return FTwoColumns; }

    // The caption column, the spacing and the widest captioned input, within the grid's margins.
    int TwoColumnWidth() const;
    // The widest caption or input: what one column needs.
    int OneColumnWidth() const;

private:
    struct TRow {
        QWidget* Caption;
        QWidget* Input;
    };

    QGridLayout* FGrid;
    const int FCaptionWidth;
    const int FCaptionMaxWidth;
    QVector<TRow> FRows;
    bool FTwoColumns = true;
};
