/*
 * Builds one side's page for a client: three read-only address fields beside a picture, a toolbar,
 * and the activity grid with its pop-up menu. The processor flag picks the picture, the captions
 * and the object names; the layout is the same for both sides. Enabling of commands comes together
 * in updateCommands, which joins the grid's selected row with the write state kept by SetWritable.
 * Delete, edit and new requests leave as the page's own signals, so whoever owns the page carries
 * them out.
 */
#include "shell/UnActivityPage.h"

#include "shell/Pictures.h"
#include "shell/UnActivityGrid.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace {
constexpr int MaxLinesWithoutScrollBar = 9;

// The height at which `lines` lines show whole: the lines as the text layout sets them, the
// document's margins and the frame.
int heightFor(QPlainTextEdit* field, int lines)
{
    // One sample line is laid out without ever being drawn; a capital and a letter with a
    // descender are enough, since only the line's height is read.
    QTextLayout layout(QStringLiteral("Xg"), field->font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // The layout's height and the font's line spacing can differ, so the larger one counts and the
    // last line is not cut off.
    const qreal lineHeight = qMax(line.height(), qreal(field->fontMetrics().lineSpacing()));
    const qreal margins = 2 * field->document()->documentMargin();
    // Rounding up happens once, after the multiplication, so fractions of a pixel per line are not
    // lost. With 9 lines of 15.2, a document margin of 4, a frame of 1 and no contents margins:
    // 136.8 + 8 = 144.8, rounded to 145, plus 2 for the frame and 2 spare gives 149.
    return qCeil(lines * lineHeight + margins) + 2 * field->frameWidth() + field->contentsMargins().top()
           + field->contentsMargins().bottom() + 2;
}
} // namespace

TActivityPage::TActivityPage(bool processor, QWidget* parent)
    : QWidget(parent)
    , FProcessor(processor)
    , FToolBar(new QToolBar(this))
    , FPopup(new QMenu(this))
    , FGrid(new TActivityGrid(processor, this))
{
    // The suffix keeps the object names of the two sides apart. It also matters to SetWritable,
    // whose list has to name the commands as they are built here, for example toolbtnPCDelete or
    // toolbtnRespEdit.
    const QString side = processor ? QStringLiteral("PC") : QStringLiteral("Resp");
    setObjectName(QStringLiteral("TabSheet") + side);
    FToolBar->setObjectName(QStringLiteral("ToolBar") + side);
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FToolBar->setIconSize(QSize(22, 22));
    FPopup->setObjectName(QStringLiteral("PopupMenu") + side);

    const QStringList captions = processor ? QStringList{QStringLiteral("Name und Anschrift des Auftragsverarbeiters"),
                                                         QStringLiteral("Vertreter in der Europäischen Union"),
                                                         QStringLiteral("Datenschutzbeauftragter")}
                                           : QStringList{QStringLiteral("Name und Anschrift des Verantwortlichen"),
                                                         QStringLiteral("Vertreter in der Europäischen Union"),
                                                         QStringLiteral("Datenschutzbeauftragter")};
    // Index i ties together the caption, this name part, FLabels and FFields. SetAddressFields and
    // setField rely on the same order, with 0 as the name and address.
    const char* const names[] = {"Data", "Agent", "PrivacyOfficer"};

    auto* picture = new QLabel(this);
    FPicture = picture;
    picture->setObjectName(QStringLiteral("img") + side);
    picture->setPixmap(QPixmap::fromImage(Pictures::PagePicture(processor)));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // Labels above their fields; a narrow window wraps a label rather than letting it run into
    // the next one.
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(2);
    for (int i = 0; i < 3; ++i) {
        FLabels[i] = new QLabel(captions[i], this);
        FLabels[i]->setObjectName(QStringLiteral("lbl") + side + QLatin1String(names[i]));
        QFont bold = FLabels[i]->font();
        bold.setBold(true);
        FLabels[i]->setFont(bold);
        FLabels[i]->setWordWrap(true);
        FLabels[i]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        // With Ignored the length of a caption puts no demand on the width, so the equal column
        // stretches decide and the word wrap takes care of long captions.
        FLabels[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        FFields[i] = new QPlainTextEdit(this);
        FFields[i]->setObjectName(QStringLiteral("mem") + side + QLatin1String(names[i]));
        FFields[i]->setReadOnly(true);
        // A narrow window wraps a long line at its words (a long word anywhere) rather than
        // cutting it off at the field's right edge; more than 9 lines scroll.
        FFields[i]->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        FFields[i]->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        FFields[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FFields[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        FFields[i]->setMinimumWidth(60);
        // The height is worked out once, from the font, frame and margins the field has at this
        // point, so settings that change those belong above this line.
        FFields[i]->setFixedHeight(heightFor(FFields[i], MaxLinesWithoutScrollBar));
        FFields[i]->installEventFilter(this);
        fields->addWidget(FLabels[i], 0, i);
        fields->addWidget(FFields[i], 1, i);
        fields->setColumnStretch(i, 1);
    }
    // Row 2 holds nothing and takes up the spare height, which keeps the labels directly above
    // their fields.
    fields->setRowStretch(2, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(fields, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FToolBar);
    layout->addWidget(FGrid, 1);

    FDelete = new QAction(QIcon(QStringLiteral(":/icons/edit-delete-22.png")), QStringLiteral("Löschen"), this);
    FDelete->setObjectName(QStringLiteral("toolbtn") + side + QStringLiteral("Delete"));
    FEdit = new QAction(QIcon(QStringLiteral(":/icons/document-properties-22.png")), QStringLiteral("Bearbeiten"),
                        this);
    FEdit->setObjectName(QStringLiteral("toolbtn") + side + QStringLiteral("Edit"));
    connect(FDelete, &QAction::triggered, this, &TActivityPage::DeleteRequested);
    connect(FEdit, &QAction::triggered, this, &TActivityPage::EditRequested);
    // AddCommand asks the grid for its selection, so FGrid has to exist before the first command
    // is added.
    AddCommand(FDelete, true);
    AddCommand(FEdit, true);

    // With this policy the grid reports the request as a signal. For a scrolling view the position
    // is relative to the viewport, hence the mapping through viewport() and not through the grid
    // itself.
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { FPopup->popup(FGrid->viewport()->mapToGlobal(pos)); });
    connect(FGrid, &TActivityGrid::RowSelected, this, &TActivityPage::updateCommands);
    connect(FGrid, &TActivityGrid::DeleteRequested, this, &TActivityPage::DeleteRequested);
    connect(FGrid, &TActivityGrid::EditRequested, this, &TActivityPage::EditRequested);
    connect(FGrid, &TActivityGrid::NewRequested, this, &TActivityPage::NewRequested);

    // Empty texts hide the representative and officer fields from the start, and row 0 stands for
    // no selected data row, so the row commands begin disabled.
    SetAddressFields(QString(), QString(), QString());
    updateCommands(0);
}

// Toolbar and pop-up menu share one QAction, so a single setEnabled reaches both. The starting
// state set here looks at the selection only; the write state is applied by updateCommands.
void TActivityPage::AddCommand(QAction* action, bool needsSelectedRow, QMenu* dropDown)
{
    FToolBar->addAction(action);
    FPopup->addAction(action);
    // The toolbar creates the button in addAction, so it can be fetched only afterwards. The
    // drop-down belongs to this button alone; the pop-up menu shows the plain action.
    if (auto* button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(action)); button && dropDown) {
        button->setMenu(dropDown);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    if (needsSelectedRow) {
        FRowCommands << action;
        action->setEnabled(FGrid->SelectedDataRow() > 0);
    }
}

// A command that is neither bound to a row nor named in FWriting keeps the state its owner gave
// it. With row 3 selected and FWritable false, a row command named in FWriting is disabled, while
// another row command stays enabled because !writing is true.
void TActivityPage::updateCommands(int selectedRow)
{
    for (QAction* action : FToolBar->actions()) {
        const bool writing = FWriting.contains(action->objectName());
        if (FRowCommands.contains(action))
            action->setEnabled(selectedRow > 0 && (FWritable || !writing));
        else if (writing)
            action->setEnabled(FWritable);
    }
}

void TActivityPage::SetWritable(bool writable, const QStringList& writing)
{
    // Both values are kept because each later row selection calls updateCommands again and must
    // not re-enable a locked command.
    FWritable = writable;
    FWriting = writing;
    updateCommands(FGrid->SelectedDataRow());
}

void TActivityPage::setField(int index, const QString& text)
{
    QPlainTextEdit* field = FFields[index];
    QString shown = text;
    // The pairs have to go first. "a\r\nb\rc" becomes "a\nb\nc"; replacing single carriage returns
    // first would turn the pair into two line breaks and show an empty line.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    field->setPlainText(shown);
    // This shows only for the name and address, whose label stays visible but greyed when the text
    // is empty; the other two labels are hidden in that case.
    FLabels[index]->setEnabled(!text.isEmpty());
    // The name and address always show; representative and officer only when given.
    const bool visible = index == 0 || !text.isEmpty();
    field->setVisible(visible);
    FLabels[index]->setVisible(visible);
}

void TActivityPage::SetAddressFields(const QString& data, const QString& agent, const QString& privacyOfficer)
{
    setField(0, data);
    setField(1, agent);
    setField(2, privacyOfficer);
}

void TActivityPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // In a narrow window the fields need the picture's room for their headings.
    constexpr int PictureWidth = 760;
    // The picture shows from a width of 760 on and is hidden at 759. The test uses the page's own
    // width, not that of the fields, which itself depends on whether the picture is there.
    FPicture->setVisible(width() >= PictureWidth);
}

bool TActivityPage::eventFilter(QObject* watched, QEvent* event)
{
    // The fields only show; the focus belongs to the grid.
    if (event->type() == QEvent::FocusIn) {
        for (QPlainTextEdit* field : FFields) {
            if (watched == field) {
                FGrid->setFocus();
                break;
            }
        }
    }
    // The focus event is passed on and not swallowed, so the field still completes its own
    // handling after the grid has been given the focus.
    return QWidget::eventFilter(watched, event);
}
