#pragma once

#include "ui/CaptionRows.h"

#include <QScrollArea>

class QGridLayout;
class QLabel;

// The long scrolling page of an activity editor: one row per section with its caption (a "¶"
// is a line break) and law buttons on the left and its input on the right; in a window too
// narrow for two columns the caption stands above its input. The mouse wheel scrolls the page
// by a quarter of its delta, except over lists and multi-line fields, which scroll themselves.
class TEditorPage final : public QScrollArea
{
    Q_OBJECT

public:
    explicit TEditorPage(QWidget* parent = nullptr);

    // Adds a section; returns the caption label.
    QLabel* AddSection(const QString& name, const QString& caption, const QList<QWidget*>& lawButtons, QWidget* input);
    QWidget* Content() const { return FContent; }
    // Sends wheel turns over every control of the page through the wheel rule; call once the
    // page is complete.
    void InstallWheelRule();

    // "¶" to line breaks.
    static QString CaptionText(const QString& caption);
    // Whether captions stand above their inputs.
    bool IsSingleColumn() const { return !FRows.TwoColumns(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool scrollsItself(QObject* watched) const;

    QWidget* FContent;
    QGridLayout* FGrid;
    // The sections, each after a rule but the first.
    TCaptionRows FRows;
    bool FEmpty = true;
};
