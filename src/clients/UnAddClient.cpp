/*
 * Builds the dialog for a client's master data and carries its contents from the fields to the
 * session. The public constructor fills in sample texts, while a derived dialog builds without
 * them and loads values through SetData. As long as FPcMode is pcModeSameAsLeft, changes in the
 * left column are copied to the disabled right one. OK cleans the name, then calls the virtual
 * Check and Store, and the dialog closes only when both succeed; a failed check leads to
 * markFailure, which shows the user where to continue.
 */
#include "clients/UnAddClient.h"

#include "clients/ClientStore.h"
#include "session/Session.h"
#include "storage/Errors.h"
#include "ui/DialogButtons.h"
#include "ui/Guard.h"
#include "ui/InputFilter.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"
#include "ui/PageWheel.h"
#include "ui/RadioGroup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace ClientValidation;

namespace {

// The breaks are plain LF because the text goes straight into the fields; Data() turns them into
// CR LF.
const QString AddressPreset = QStringLiteral(
    "Name\nStraße\nPostleitzahl Ort\nLand\n\nTelefon\nTelefax\nE-Mail-Adresse\nInternet-Adresse");
const QString ResetQuestion = QStringLiteral(
    "Sollen die Daten des Auftragsverarbeiters auf die des Verantwortlichen zurückgesetzt werden?");

// The reverse of choiceOf for a stored value. Both rely on "ja" being the first button and "nein"
// the second in buildUi.
int choiceIndex(bool yes)
{
    return yes ? 0 : 1;
}

// An index other than 0 or 1 counts as no choice, which lets checkFields tell an unanswered group
// from a "nein".
TChoice choiceOf(const TRadioGroup* group)
{
    switch (group->ItemIndex()) {
    case 0:
        return TChoice::Yes;
    case 1:
        return TChoice::No;
    default:
        return TChoice::None;
    }
}

QLabel* addLabel(const QString& objectName, const QString& text, QWidget* parent, QLayout* layout)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

} // namespace

// The presets come after the complete build because they rely on its connections: setting the name
// enables OK through textChanged.
TfrmAddClient::TfrmAddClient(QWidget* parent, TSession& session)
    : TfrmAddClient(parent, session, TNoPresets())
{
    applyPresets();
}

// The data folder is copied once, so Check() tests names against the folder that was set when the
// dialog was created.
TfrmAddClient::TfrmAddClient(QWidget* parent, TSession& session, TNoPresets)
    : QDialog(parent)
    , FSession(session)
    , FSaveDir(session.DataFolder())
{
    setObjectName(QStringLiteral("frmAddClient"));
    setWindowTitle(QStringLiteral("Neuer Mandant"));
    buildUi();
}

void TfrmAddClient::buildUi()
{
    auto* main = new QVBoxLayout(this);

    addLabel(QStringLiteral("lblName"),
             QStringLiteral("Name Mandant (Unternehmen, Verein, Kommune, Einrichtung, Partei, Website, etc):"), this,
             main);
    auto* nameRow = new QHBoxLayout();
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(NameMaxLength);
    edtName->setMinimumWidth(250);
    nameRow->addWidget(edtName);
    // The 50 in this text repeats NameMaxLength; both have to change together.
    auto* note = new QLabel(QStringLiteral("max. 50 Zeichen, keine Sonderzeichen"), this);
    note->setObjectName(QStringLiteral("lblNameNote"));
    nameRow->addWidget(note);
    nameRow->addStretch();
    main->addLayout(nameRow);
    InputFilter::Allow(edtName, NameChars, NameChars);
    InputFilter::CleanOnExit(edtName, &CleanName);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    // Lets the content follow the width of the viewport, so that the columns share the space of
    // the window.
    ScrollBox->setWidgetResizable(true);
    // The page scrolls with the wheel and with the fields' focus; it is no stop of the Tab key.
    ScrollBox->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(ScrollBox);
    content->setObjectName(QStringLiteral("ScrollBoxContent"));
    auto* columns = new QHBoxLayout(content);
    // resizeEvent uses this pointer without a null test, so it must be set before the dialog gets
    // its first size.
    FColumns = columns;
    ScrollBox->setWidget(content);
    // eventFilter reads ScrollBox, so the filter is installed only after that member has been
    // assigned.
    ScrollBox->viewport()->installEventFilter(this);
    main->addWidget(ScrollBox, 1);

    auto* left = new QGroupBox(QStringLiteral("Verzeichnis für die interne Datenverarbeitung"), content);
    left->setObjectName(QStringLiteral("gbResp"));
    // addressField and its label are appended to the layout of the group box, so the layout must
    // exist before the first call, and the order of the calls is the order on screen.
    auto* leftLayout = new QVBoxLayout(left);
    columns->addWidget(left, 1, Qt::AlignTop);
    rgRespGroup = new TRadioGroup(QStringLiteral("rgRespGroup"),
                                  QStringLiteral("Firmengruppe oder ähnliche Organisation"),
                                  {QStringLiteral("ja"), QStringLiteral("nein")}, left);
    leftLayout->addWidget(rgRespGroup);
    memRespData = addressField(
        QStringLiteral("memRespData"),
        QStringLiteral("Verantwortlicher für die Datenverarbeitung\n(Art. 30 Abs. 1 lit. a DS-GVO):"), left);
    memRespDeputy = addressField(QStringLiteral("memRespDeputy"),
                                 QStringLiteral(
                                     "ggf. gemeinsam mit diesem Verantwortlicher\n(Art. 30 Abs. 1 lit. a DS-GVO). "
                                     "Sonst Inhalt löschen:"),
                                 left);
    memRespAgent = addressField(QStringLiteral("memRespAgent"),
                                QStringLiteral(
                                    "Wenn Sie Ihren Sitz nicht in der EU haben.\nVertreter des Verantwortlichen in der "
                                    "EU\n(Art. 27 Abs. 1 DS-GVO). Sonst Inhalt löschen:"),
                                left);
    memRespPrivacyOfficer = addressField(QStringLiteral("memRespPrivacyOfficer"),
                                         QStringLiteral(
                                             "ggf. Datenschutzbeauftragter des Verantwortlichen (Art. 30 Abs. 1 "
                                             "lit. a DS-GVO). Sonst Inhalt löschen:"),
                                         left);

    auto* right = new QGroupBox(QStringLiteral("Verzeichnis für die Datenverarbeitung für Dritte"), content);
    right->setObjectName(QStringLiteral("gbPc"));
    auto* rightLayout = new QVBoxLayout(right);
    columns->addWidget(right, 1, Qt::AlignTop);
    // The captions must stay in the order of pcModeSameAsLeft (0) and pcModeOther (1), as the
    // button index is used directly as the mode.
    rgPcMode = new TRadioGroup(QStringLiteral("rgPcMode"), QStringLiteral("Stammdaten für Auftragsverarbeiter"),
                               {QStringLiteral("wie links"), QStringLiteral("andere Angaben, wie unten")}, right);
    rightLayout->addWidget(rgPcMode);
    rgPcGroup = new TRadioGroup(QStringLiteral("rgPcGroup"), QStringLiteral("Firmengruppe oder ähnliche Organisation"),
                                {QStringLiteral("ja"), QStringLiteral("nein")}, right);
    rightLayout->addWidget(rgPcGroup);
    memPcData = addressField(QStringLiteral("memPcData"),
                             QStringLiteral("Auftragsverarbeiter\n(Art. 30 Abs. 2 lit. a DS-GVO):"), right);
    memPcDeputy = addressField(QStringLiteral("memPcDeputy"),
                               QStringLiteral(
                                   "ggf. weiterer gemeinsamer Auftragsverarbeiter\n(Art. 30 Abs. 2 lit. a DS-GVO). "
                                   "Sonst Inhalt löschen:"),
                               right);
    memPcAgent = addressField(QStringLiteral("memPcAgent"),
                              QStringLiteral(
                                  "Wenn Sie Ihren Sitz nicht in der EU haben. Vertreter des Auftragsverarbeiters "
                                  "in der EU\n(Art. 27 Abs. 1 DS-GVO). Sonst Inhalt löschen:"),
                              right);
    memPcPrivacyOfficer = addressField(QStringLiteral("memPcPrivacyOfficer"),
                                       QStringLiteral(
                                           "ggf. Datenschutzbeauftragter des Auftragsverarbeiters (Art. 30 Abs. 2 "
                                           "lit. a DS-GVO). Sonst Inhalt löschen:"),
                                       right);

    const TDialogButtons buttons = AddOkCancel(main, this);
    btnOK = buttons.OK;
    btnCancel = buttons.Cancel;

    // Only the raw text counts here: a name of blanks enables OK, and the clean-up in okClicked
    // then empties it so that the check refuses it.
    connect(edtName, &QLineEdit::textChanged, this,
            [this](const QString& text) { btnOK->setEnabled(!text.isEmpty()); });
    connect(btnOK, &QPushButton::clicked, this, ui::Guarded(this, [this] { okClicked(); }));
    connect(rgPcMode, &TRadioGroup::Clicked, this, &TfrmAddClient::pcModeClicked);
    connect(rgRespGroup, &TRadioGroup::Clicked, this, &TfrmAddClient::respGroupClicked);
    const std::pair<QPlainTextEdit*, QPlainTextEdit*> mirrored[] = {{memRespData, memPcData},
                                                                    {memRespDeputy, memPcDeputy},
                                                                    {memRespAgent, memPcAgent},
                                                                    {memRespPrivacyOfficer, memPcPrivacyOfficer}};
    // The mode is tested at the time of each change, so the connections can stay in place when it
    // switches. Copying runs from left to right only and replaces the whole text of the partner
    // field. The two pointers are captured by value because the array ends with this method.
    for (const auto& [from, to] : mirrored) {
        connect(from, &QPlainTextEdit::textChanged, this, [this, from = from, to = to] {
            if (FPcMode == pcModeSameAsLeft)
                to->setPlainText(from->toPlainText());
        });
    }

    // Tab follows the fields: the name, the left column from top to bottom, then the right one.
    QList<QWidget*> order{edtName};
    // The single buttons are listed, not the group, since it is the buttons that take the focus;
    // markFailure goes to them in the same way.
    const auto addGroup = [&order](TRadioGroup* group) {
        for (int i = 0; i < group->Count(); ++i)
            order << group->Button(i);
    };
    addGroup(rgRespGroup);
    order << memRespData << memRespDeputy << memRespAgent << memRespPrivacyOfficer;
    addGroup(rgPcMode);
    addGroup(rgPcGroup);
    order << memPcData << memPcDeputy << memPcAgent << memPcPrivacyOfficer << btnOK << btnCancel;
    // Each call links two neighbours, so the chain is complete only if the list runs without gaps
    // from the name to Cancel.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The name is still empty, but no textChanged has been sent that would have disabled the
    // button.
    btnOK->setEnabled(false);
    rgPcMode->SetItemIndex(pcModeSameAsLeft);
    // Mirroring is the starting state; SetData switches to pcModeOther when stored values are
    // loaded.
    SetPcMode(pcModeSameAsLeft);
    // The least width is that of the columns one below the other (see resizeEvent).
    columns->setDirection(QBoxLayout::TopToBottom);
    setMinimumSize(main->minimumSize());
    columns->setDirection(QBoxLayout::LeftToRight);
    resize(980, 720);
}

// Adds a caption and a text field to the end of the column's layout, with the same input rules for
// all address fields. The column must already have a layout.
QPlainTextEdit* TfrmAddClient::addressField(const QString& objectName, const QString& caption, QWidget* column)
{
    auto* layout = column->layout();
    // The first three letters are swapped: "memRespData" gets the label "lblRespData". Object
    // names passed in therefore need a prefix of three letters.
    addLabel(QStringLiteral("lbl") + objectName.mid(3), caption, column, layout);
    auto* field = new QPlainTextEdit(column);
    field->setObjectName(objectName);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this, Tab would insert a tab character and the tab order set in buildUi would stop
    // at the first address field.
    field->setTabChangesFocus(true);
    field->setMinimumHeight(190);
    layout->addWidget(field);
    InputFilter::Forbid(field, AddressForbidden);
    InputFilter::SetMaxLength(field, AddressMaxLength);
    InputFilter::TrimOnExit(field);
    return field;
}

void TfrmAddClient::applyPresets()
{
    // This also enables OK. The question about the group of companies gets no preset, so the user
    // has to answer it before the checks pass.
    edtName->setText(QStringLiteral("Mustermann GmbH"));
    for (QPlainTextEdit* field : {memRespData, memRespDeputy, memRespAgent, memRespPrivacyOfficer, memPcData,
                                  memPcDeputy, memPcAgent, memPcPrivacyOfficer})
        field->setPlainText(AddressPreset);
}

void TfrmAddClient::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Side by side while both columns fit, one below the other in a narrow window.
    constexpr int SideBySideWidth = 760;
    // The width of the whole dialog is compared, not that of the columns: at 759 they are stacked,
    // at 760 they stand side by side.
    FColumns->setDirection(width() < SideBySideWidth ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void TfrmAddClient::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With the name selected, the first key typed replaces the sample name.
    edtName->setFocus();
    edtName->selectAll();
}

// Collects only what the checks need. The name is read as it stands in the field, so okClicked
// must have cleaned it before.
ClientValidation::TClientForm TfrmAddClient::Form() const
{
    TClientForm form;
    form.Name = edtName->text();
    form.RespGroup = choiceOf(rgRespGroup);
    form.PcGroup = choiceOf(rgPcGroup);
    form.RespData = memRespData->toPlainText();
    form.PcData = memPcData->toPlainText();
    return form;
}

// Reads all fields for saving and brings the line breaks into their stored form. The right column
// is read from its own fields in both modes, which is why mirroring has to keep them filled.
TClientData TfrmAddClient::Data() const
{
    TClientData data;
    data.Client = edtName->text();
    // "nein" and no choice both give false here. The difference is kept only in Form(), so the
    // check has to run before the data are taken.
    data.RespGroup = rgRespGroup->ItemIndex() == 0;
    data.RespData = ToStoredText(memRespData->toPlainText());
    data.RespDeputy = ToStoredText(memRespDeputy->toPlainText());
    data.RespAgent = ToStoredText(memRespAgent->toPlainText());
    data.RespPrivacyOfficer = ToStoredText(memRespPrivacyOfficer->toPlainText());
    data.PcGroup = rgPcGroup->ItemIndex() == 0;
    data.PcData = ToStoredText(memPcData->toPlainText());
    data.PcDeputy = ToStoredText(memPcDeputy->toPlainText());
    data.PcAgent = ToStoredText(memPcAgent->toPlainText());
    data.PcPrivacyOfficer = ToStoredText(memPcPrivacyOfficer->toPlainText());
    return data;
}

void TfrmAddClient::SetData(const TClientData& data)
{
    edtName->setText(data.Client);
    // A stored yes or no selects index 0 or 1, so a loaded client starts with this question
    // answered.
    rgRespGroup->SetItemIndex(choiceIndex(data.RespGroup));
    memRespData->setPlainText(FromStoredText(data.RespData));
    memRespDeputy->setPlainText(FromStoredText(data.RespDeputy));
    memRespAgent->setPlainText(FromStoredText(data.RespAgent));
    memRespPrivacyOfficer->setPlainText(FromStoredText(data.RespPrivacyOfficer));
    // The right column is filled after the left, so that mirroring cannot overwrite it.
    SetPcMode(pcModeOther);
    rgPcGroup->SetItemIndex(choiceIndex(data.PcGroup));
    memPcData->setPlainText(FromStoredText(data.PcData));
    memPcDeputy->setPlainText(FromStoredText(data.PcDeputy));
    memPcAgent->setPlainText(FromStoredText(data.PcAgent));
    memPcPrivacyOfficer->setPlainText(FromStoredText(data.PcPrivacyOfficer));
}

// Changes the mode and what can be edited, but no texts: those in the right column stay until they
// are mirrored, copied or loaded.
void TfrmAddClient::SetPcMode(int mode)
{
    // Set before the button changes: should that raise Clicked, pcModeClicked finds the mode
    // unchanged and asks nothing.
    FPcMode = mode;
    rgPcMode->SetItemIndex(mode);
    const bool other = mode == pcModeOther;
    for (QWidget* control :
         {static_cast<QWidget*>(rgPcGroup), static_cast<QWidget*>(memPcData), static_cast<QWidget*>(memPcDeputy),
          static_cast<QWidget*>(memPcAgent), static_cast<QWidget*>(memPcPrivacyOfficer)})
        control->setEnabled(other);
}

void TfrmAddClient::pcModeClicked(int index)
{
    // A click on the button already chosen must not ask the question again.
    if (index == FPcMode)
        return;
    // The mode changes before the question and stays changed whatever the answer. After a "no" the
    // right column keeps its texts, and each field is replaced only when its left partner is next
    // edited. Switching to pcModeOther copies nothing and leaves the mirrored texts as a starting
    // point.
    SetPcMode(index);
    if (index == pcModeSameAsLeft && MsgBox::AskYesNo(this, ResetQuestion, MsgBox::Icon::Warning))
        copyLeftToRight();
}

// Does for the radio group what the textChanged connections do for the address fields.
void TfrmAddClient::respGroupClicked(int index)
{
    if (FPcMode == pcModeSameAsLeft)
        rgPcGroup->SetItemIndex(index);
}

// Needed on returning to pcModeSameAsLeft, since mirroring reacts to new changes only and has
// missed whatever was edited on the left in the meantime. An unanswered group is copied as
// unanswered.
void TfrmAddClient::copyLeftToRight()
{
    rgPcGroup->SetItemIndex(rgRespGroup->ItemIndex());
    memPcData->setPlainText(memRespData->toPlainText());
    memPcDeputy->setPlainText(memRespDeputy->toPlainText());
    memPcAgent->setPlainText(memRespAgent->toPlainText());
    memPcPrivacyOfficer->setPlainText(memRespPrivacyOfficer->toPlainText());
}

ClientValidation::TCheckResult TfrmAddClient::Check() const
{
    return CheckNewClient(FSaveDir, Form());
}

// Only EVelloxError is turned into a message here; other exceptions leave through okClicked to the
// guard around it. After a failure the dialog stays open with its contents, so that the user can
// try again.
bool TfrmAddClient::Store()
{
    try {
        FSession.CreateClient(Data());
    } catch (const EVelloxError& e) {
        MsgBox::Error(this, ClientStore::WriteFailedMessage(e.Message()));
        return false;
    }
    // Set only after the client was created, so ClientName() stays empty when saving failed or the
    // dialog was cancelled.
    FClientName = edtName->text();
    return true;
}

void TfrmAddClient::okClicked()
{
    // Enter reaches OK without leaving the name field, so its clean-up runs here as well.
    const QString name = CleanName(edtName->text());
    // The cleaned name must be in the field before Check() and Store(), because both read it from
    // there. An unchanged name is left alone, as setText would reset the cursor and the undo
    // history.
    if (name != edtName->text())
        edtName->setText(name);
    const TCheckResult result = Check();
    if (result.Failed()) {
        MsgBox::Warning(this, result.Message);
        markFailure(result);
        return;
    }
    if (Store())
        accept();
}

// Separates the control to be marked from the one that gets the focus, as a radio group passes the
// focus to a button and a disabled control cannot take it.
void TfrmAddClient::markFailure(const ClientValidation::TCheckResult& result)
{
    QWidget* control = nullptr;
    QWidget* focus = nullptr;
    switch (result.Check) {
    case TClientCheck::EmptyName:
    case TClientCheck::ReservedName:
    case TClientCheck::ClientExists:
        control = focus = edtName;
        break;
    case TClientCheck::NoRespGroup:
        control = rgRespGroup;
        focus = rgRespGroup->Button(0);
        break;
    case TClientCheck::NoPcGroup:
        control = rgPcGroup;
        // The right group can be unanswered while disabled: answer only the left one in
        // pcModeOther, switch back and decline the reset. The focus then goes to the button that
        // makes the right column editable again.
        focus = rgPcGroup->isEnabled() ? rgPcGroup->Button(0) : rgPcMode->Button(pcModeOther);
        break;
    case TClientCheck::NoRespData:
        control = focus = memRespData;
        break;
    case TClientCheck::NoPcData:
        control = memPcData;
        // In the same way, a text emptied in pcModeOther stays empty and disabled when the reset
        // is declined.
        focus = memPcData->isEnabled() ? static_cast<QWidget*>(memPcData) : rgPcMode->Button(pcModeOther);
        break;
    // Leaves before the lines below, which need both pointers set.
    case TClientCheck::Ok:
        return;
    }
    Marking::Mark(control);
    focus->setFocus();
    // Brings a field further down the page into view. The name field stands above the scroll area
    // and needs no scrolling.
    ScrollBox->ensureWidgetVisible(control);
}

bool TfrmAddClient::eventFilter(QObject* watched, QEvent* event)
{
    // Everything but wheel events on the viewport takes the normal path. The test of the type also
    // makes the cast to QWheelEvent below valid.
    if (watched != ScrollBox->viewport() || event->type() != QEvent::Wheel)
        return QDialog::eventFilter(watched, event);
    // Wheel events that no child took arrive here. Over an address field the field keeps them,
    // even at its end; anywhere else the whole page scrolls.
    PageWheel::Take(ScrollBox->verticalScrollBar(), watched, static_cast<QWheelEvent*>(event), [this](QObject* under) {
        // The object under the pointer may be an inner part of a text field, such as its viewport,
        // so the parents are searched up to the scroll area.
        for (QObject* o = under; o && o != ScrollBox; o = o->parent()) {
            if (qobject_cast<QPlainTextEdit*>(o))
                return true;
        }
        return false;
    });
    // Ends the event here, so that the scroll area does not handle the same turn of the wheel a
    // second time.
    return true;
}
