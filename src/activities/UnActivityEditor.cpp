/*
 * Builds the dialog frame that the activity editors of both sides share and carries a record from
 * storage into the controls and back into the session. The constructor lays out header and page
 * and connects the session's signals; a derived editor then adds its sections and either resets
 * the header for a new activity or calls OpenStored. "OK" collects the record, checks it and hands
 * it to Save, and accepting or rejecting ends in done(), which cuts the connections. FStoredNumber
 * decides between a new activity and the next version of a stored one, while FReserved keeps a new
 * one's number between two tries.
 */
#include "activities/UnActivityEditor.h"

#include "activities/ActivityFiles.h"
#include "activities/EditorRules.h"
#include "activities/EditorTexts.h"
#include "activities/LawLinks.h"
#include "activities/UnActivitySave.h"
#include "activities/UnCheckListView.h"
#include "activities/UnEditorFields.h"
#include "activities/UnEditorPage.h"
#include "activities/UnLawButtons.h"
#include "activities/UnListSection.h"
#include "activities/UnTransferSection.h"
#include "commondata/TomFiles.h"
#include "commondata/UnTomCommands.h"
#include "platform/Clock.h"
#include "session/ActivityList.h"
#include "session/Session.h"
#include "ui/Guard.h"
#include "ui/InputFilter.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"
#include "ui/OpenUrl.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

const QString TActivityEditor::CancelQuestion = QStringLiteral("Bearbeitung wirklich abbrechen?");

// The lambdas hold `lists` as a bare pointer, and `context` only limits the life of the
// connections. The object behind `lists` must therefore live as long as they do; TActivityEditor
// passes itself for both.
void ConnectEditorLists(TSession& session, TActivitySide side, QObject* context, IActivityEditorLists* lists)
{
    const TTomKind tomKind = side == sideResp ? TTomKind::tkVA : TTomKind::tkAV;
    QObject::connect(&session, &TSession::tomsChanged, context,
                     [lists, tomKind](TTomKind kind, const QString& title, TSaveKind saveKind) {
                         // Attachments of both kinds arrive through this one signal, so the kind
                         // is compared first: a tkAV attachment leaves a responsible party's
                         // editor alone. A save that is not skNew adds no row.
                         if (kind == tomKind && saveKind == skNew)
                             lists->AddTom(TomFiles::Caption(kind, title));
                     });
    if (side == sideResp) {
        QObject::connect(&session, &TSession::departmentSaved, context,
                         [lists](const QStringList& row, TSaveKind kind) {
                             if (kind == skNew)
                                 lists->AddDepartment(row);
                             else
                                 lists->UpdateDepartment(row);
                         });
    } else {
        QObject::connect(&session, &TSession::subcontractorSaved, context,
                         [lists](const QStringList& row, TSaveKind kind, const QString&) {
                             if (kind == skNew)
                                 lists->AddSubcontractor(row);
                             else
                                 lists->UpdateSubcontractor(row);
                         });
    }
}

// The order of the steps matters. FReadOnly is set first because it decides about the buttons,
// buildHeader creates those buttons, and the page must exist before a derived constructor adds
// sections, whose widgets take FPage->Content() as parent. The session's signals are connected
// last, when the frame is complete.
TActivityEditor::TActivityEditor(QWidget* parent, TSession& session, const TActivityEditorSetup& setup)
    : QDialog(parent)
    , FSession(session)
    , FSide(setup.Side)
{
    setObjectName(setup.ObjectName);
    setWindowTitle(setup.Caption);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(1060, 760);
    auto* layout = new QVBoxLayout(this);
    if (session.IsReadOnly()) {
        // Someone else works in the client: the activity is shown, nothing is saved.
        FReadOnly = new QLabel(session.ReadOnlyText(), this);
        FReadOnly->setObjectName(QStringLiteral("lblReadOnly"));
        FReadOnly->setWordWrap(true);
        FReadOnly->setStyleSheet(QStringLiteral("QLabel { background: #fff4c2; border: 1px solid #d9b84a; "
                                                "padding: 6px; }"));
        layout->addWidget(FReadOnly);
        setWindowTitle(setup.Caption + QStringLiteral(" – nur Lesen"));
    }
    buildHeader(layout, setup);
    if (FReadOnly) {
        // Hidden rather than disabled: the editors enable "OK" as the name field fills.
        btnOK->hide();
        btnCancel->setText(QStringLiteral("Schließen"));
    }
    FPage = new TEditorPage(this);
    layout->addWidget(FPage, 1);
    // The window may be as narrow as the header in two rows; the wider layout would otherwise
    // set the least width, and the header would never get narrow enough to wrap.
    arrangeHeader(true);
    setMinimumSize(layout->minimumSize());
    // Back to one row, which suits the starting width of 1060; from here on resizeEvent decides.
    arrangeHeader(false);
    ConnectEditorLists(session, FSide, this, this);
}

// ---- building ----

void TActivityEditor::buildHeader(QVBoxLayout* layout, const TActivityEditorSetup& setup)
{
    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/document-new-22.png")).pixmap(32, 32));
    header->addWidget(icon, 0, Qt::AlignTop);

    // Puts the caption and its control into one box and returns the box, so that arrangeHeader can
    // later move a date together with its caption.
    const auto labelled = [this, header](const QString& caption, QWidget* control, int stretch) {
        auto* box = new QWidget(this);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new QLabel(caption, box));
        control->setParent(box);
        column->addWidget(control);
        header->addWidget(box, stretch);
        return box;
    };
    edtProcess = new QLineEdit(setup.NamePreset, this);
    edtProcess->setObjectName(QStringLiteral("edtProcess"));
    edtProcess->setMaxLength(EditorRules::NameMaxLength);
    InputFilter::Allow(edtProcess, EditorRules::NameTypedChars, EditorRules::NamePasteChars);
    InputFilter::CleanOnExit(edtProcess, [this](const QString& text) {
        // NameLeft sees the name already trimmed: " Lohn " reaches it as "Lohn". The same trimmed
        // text is what the clean-up returns for the field.
        QString name = text.trimmed();
        NameLeft(name);
        return name;
    });
    labelled(setup.NameLabel, edtProcess, 3);

    lblProcId = new QLabel(this);
    lblProcId->setObjectName(QStringLiteral("lblProcId"));
    QFont bold = lblProcId->font();
    bold.setBold(true);
    lblProcId->setFont(bold);
    labelled(QStringLiteral("lfd. Nr.:"), lblProcId, 0);

    const auto datePicker = [this](const QString& name) {
        auto* picker = new QDateTimeEdit(this);
        picker->setObjectName(name);
        picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        picker->setCalendarPopup(true);
        return picker;
    };
    dtpStart = datePicker(QStringLiteral("dtpStart"));
    FStartBox = labelled(setup.StartLabel, dtpStart, 0);
    dtpChanged = datePicker(QStringLiteral("dtpChanged"));
    dtpChanged->setEnabled(false);
    FChangedBox = labelled(QStringLiteral("Datum der letzten Änderung:"), dtpChanged, 0);
    // A new start also resets the change date, even one that was later. Code that wants the two to
    // differ must set dtpChanged after dtpStart.
    connect(dtpStart, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& start) { dtpChanged->setDateTime(start); });
    // The last change can never lie before the start.
    connect(dtpChanged, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& changed) {
        // With a start on the 10th, a change date set to the 8th is put back to the 10th. This
        // raises the signal again, but the value now equals the start, the comparison fails and
        // the recursion ends there.
        if (changed < dtpStart->dateTime())
            dtpChanged->setDateTime(dtpStart->dateTime());
    });

    header->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter in a field must not save a half-filled form.
    for (QPushButton* b : {btnOK, btnCancel}) {
        // Push buttons inside a QDialog are auto-default unless told otherwise, so clearing the
        // default flag alone would still let Enter press one of them.
        b->setAutoDefault(false);
        b->setDefault(false);
        header->addWidget(b, 0, Qt::AlignBottom);
    }
    connect(btnOK, &QPushButton::clicked, this, ui::Guarded(this, [this] { OkClicked(); }));
    connect(btnCancel, &QPushButton::clicked, this, ui::Guarded(this, [this] { CancelClicked(); }));
    layout->addLayout(header);
    FHeaderRow = header;
    // This row holds nothing but its stretch until arrangeHeader inserts the date boxes in front
    // of it; while empty it shows nothing.
    FDatesRow = new QHBoxLayout;
    FDatesRow->addStretch(1);
    layout->addLayout(FDatesRow);
}

// The place of FStartBox is the only record of the current layout, which works because both boxes
// always move together. The early return keeps the many resize events from taking the boxes out
// and putting them back for nothing.
void TActivityEditor::arrangeHeader(bool twoRows)
{
    // A narrow window puts the dates in a row of their own below the name.
    if (twoRows == (FDatesRow->indexOf(FStartBox) >= 0))
        return;
    for (QWidget* box : {FStartBox, FChangedBox}) {
        // A box lies in just one of the two rows. Removing it from the other has no effect, so
        // both calls can be made without asking where it is.
        FHeaderRow->removeWidget(box);
        FDatesRow->removeWidget(box);
    }
    if (twoRows) {
        FDatesRow->insertWidget(0, FStartBox);
        FDatesRow->insertWidget(1, FChangedBox);
    } else {
        // After the icon, the name and the number.
        FHeaderRow->insertWidget(3, FStartBox);
        FHeaderRow->insertWidget(4, FChangedBox);
    }
}

void TActivityEditor::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    constexpr int OneRowWidth = 860;
    // At 859 pixels the dates drop into their own row, at 860 they are back beside the number.
    arrangeHeader(width() < OneRowWidth);
}

// The input builders run here and not when the table is written, so whatever widgets they create
// exist only after this call. Code that fills the sections has to come later.
void TActivityEditor::AddSections(const QVector<TSectionSpec>& sections)
{
    const LawButtons::TOpenUrl open = [this](const QString& url) { OpenUrl(url); };
    for (const TSectionSpec& section : sections) {
        QWidget* input = section.Input();
        QList<QWidget*> buttons;
        for (const TLawLink& law : section.Laws) {
            // The cast gives both branches of the conditional the same type, QWidget*.
            buttons << (law.Path ? GdprButton(law.Name, law.Caption, law.Path)
                                 : static_cast<QWidget*>(LawButtons::MakeArt6Menu(law.Name, open, FPage->Content())));
        }
        FPage->AddSection(section.Name, section.Caption, buttons, input);
    }
}

void TActivityEditor::FinishPage()
{
    FPage->InstallWheelRule();
}

namespace {
QToolButton* makeToolButton(const QString& name, const QString& caption, const QString& hint, const QString& icon,
                            QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(QIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}
} // namespace

QWidget* TActivityEditor::Stack(QWidget* parent, const QList<QWidget*>& widgets)
{
    return EditorFields::Stack(parent, widgets);
}

QWidget* TActivityEditor::GdprButton(const QString& name, const QString& caption, const char* path)
{
    return LawButtons::Gdpr(
        name, caption, QLatin1String(path), [this](const QString& url) { OpenUrl(url); }, FPage->Content());
}

// The buttons in `switched` are put on the page and also handed to the transfer section, which
// makes them follow its switch. Those in `fixed` are only put on the page and stay independent of
// it.
TTransferSection* TActivityEditor::AddTransferSection(const QString& caption, const QList<QWidget*>& fixed,
                                                      const TListSectionSetup& lawList, bool adequacyLast)
{
    auto* transfer = new TTransferSection(lawList, FPage->Content());
    QWidget* adequacy = LawButtons::Make(
        QStringLiteral("AdequacyTransfer"), QStringLiteral("Angemessenheitsbeschl."),
        LawLinks::Url(LawLinks::TSite::Commission,
                      QStringLiteral("/law/law-topic/data-protection/international-dimension-data-protection/"
                                     "adequacy-decisions_de")),
        [this](const QString& url) { OpenUrl(url); }, FPage->Content());
    adequacy->setToolTip(QStringLiteral("Angemessenheitsbeschlüsse der Europäischen Kommission"));
    QList<QWidget*> switched = {
        GdprButton(QStringLiteral("Art6Transfer"), QStringLiteral("Art. 6"), "/art-6-dsgvo/"),
        GdprButton(QStringLiteral("Art28Transfer"), QStringLiteral("Art. 28"), "/art-28-dsgvo/"),
        GdprButton(QStringLiteral("Art45Transfer"), QStringLiteral("Art. 45"), "/art-45-dsgvo/"),
        GdprButton(QStringLiteral("Art46Transfer"), QStringLiteral("Art. 46"), "/art-46-dsgvo/"),
        GdprButton(QStringLiteral("Art49Transfer"), QStringLiteral("Art. 49"), "/art-49-dsgvo/"),
    };
    // The list holds five buttons at this point. Index 2 puts the adequacy button between Art. 28
    // and Art. 45; with `adequacyLast` the index is 5, behind Art. 49.
    switched.insert(adequacyLast ? switched.size() : 2, adequacy);
    FPage->AddSection(QStringLiteral("Transfer"), caption, fixed + switched, transfer);
    // qAsConst keeps the loop from detaching the Qt list, which a range-for over a non-const
    // container may do.
    for (QWidget* button : qAsConst(switched))
        transfer->AddSwitched(button);
    return transfer;
}

QStringList TActivityEditor::SoftwareHeaders()
{
    return {QStringLiteral("Eingesetzte Software"),
            QStringLiteral("Lesen"),
            QStringLiteral("Ändern"),
            QStringLiteral("Löschen"),
            QStringLiteral("Individual Software"),
            QStringLiteral("Standard Software"),
            QStringLiteral("Cloud-Service")};
}

// Object names are derived from setup.Name: "TOM" gives ListViewTOM, toolbtnTOMAdd, toolbtnTOMEdit
// and, if there is a help text, lblTOMHelp. The returned pointers are not owned by the caller:
// list, buttons and help are children of Box and go with it.
TRecordList TActivityEditor::BuildRecordList(const TRecordListSetup& setup, const std::function<void()>& onNew,
                                             const std::function<void()>& onEdit)
{
    TRecordList parts{};
    parts.Box = new QWidget(FPage->Content());
    auto* layout = new QVBoxLayout(parts.Box);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!setup.Help.isEmpty())
        layout->addWidget(
            EditorFields::MakeText(QStringLiteral("lbl") + setup.Name + QStringLiteral("Help"), setup.Help, parts.Box));
    auto* bar = new QHBoxLayout;
    const QString stem = QStringLiteral("toolbtn") + setup.Name;
    parts.Add = makeToolButton(stem + QStringLiteral("Add"), setup.AddCaption, setup.AddHint, setup.AddIcon, parts.Box);
    parts.Edit = makeToolButton(stem + QStringLiteral("Edit"), setup.EditCaption, setup.EditHint, setup.EditIcon,
                                parts.Box);
    bar->addWidget(parts.Add);
    bar->addWidget(parts.Edit);
    bar->addStretch(1);
    layout->addLayout(bar);
    parts.List = new TCheckListView(QStringLiteral("ListView") + setup.Name, setup.Headers, 0, false, true, parts.Box);
    parts.List->setMinimumHeight(130);
    layout->addWidget(parts.List);

    // Copies for the selection lambda: `parts` is a local variable and is gone by the time a
    // selection changes.
    TCheckListView* list = parts.List;
    QToolButton* edit = parts.Edit;
    connect(parts.Add, &QToolButton::clicked, this, ui::Guarded(this, onNew));
    connect(parts.Edit, &QToolButton::clicked, this, ui::Guarded(this, onEdit));
    // Insert, Enter and the double click call the handlers directly and not through the buttons. A
    // disabled "Edit" button therefore does not hold back Enter, and `onEdit` must itself cope
    // with an empty selection, as editTom does.
    connect(list, &TCheckListView::InsertPressed, this, ui::Guarded(this, onNew));
    connect(list, &TCheckListView::EnterPressed, this, ui::Guarded(this, onEdit));
    connect(list, &QTreeWidget::itemDoubleClicked, this, ui::Guarded(this, onEdit));
    connect(list, &QTreeWidget::itemSelectionChanged, this,
            [list, edit] { edit->setEnabled(list->SelectedItem() != nullptr); });
    // Set once by hand, because the new list has no selection and no selection signal has come yet
    // to say so.
    edit->setEnabled(false);
    return parts;
}

TSectionSpec TActivityEditor::SoftwareSection(std::function<QWidget*()> softwareList)
{
    // Fetched now so that the builder captures the page and not the editor; Stack is static and
    // needs no instance. The list function is moved into the closure because it runs later, in
    // AddSections.
    QWidget* page = FPage->Content();
    return {QStringLiteral("Software"),
            QStringLiteral("Mittel der Verarbeitung. Software und Systeme, mit denen die personenbezogenen "
                           "Daten verarbeitet werden¶(Art. 5 Abs. 1 lit. a DS-GVO)"),
            {{QStringLiteral("Art5Software"), QStringLiteral("Art. 5"), "/art-5-dsgvo/"}},
            [page, softwareList = std::move(softwareList)] {
                QWidget* help = EditorFields::MakeText(QStringLiteral("lblSoftwareHelp"), EditorTexts::SoftwareHelp,
                                                       page);
                return Stack(page, {help, softwareList()});
            }};
}

QWidget* TActivityEditor::BuildToms(const QString& help)
{
    TRecordListSetup setup;
    setup.Name = QStringLiteral("TOM");
    setup.Headers = QStringList{QStringLiteral("Anlage der technischen und organisatorischen Maßnahmen (TOM)")};
    setup.Help = help;
    setup.AddCaption = QStringLiteral("Neue Anlage");
    setup.AddHint = QStringLiteral("Anlage anlegen");
    setup.AddIcon = QStringLiteral(":/icons/document-new-16.png");
    setup.EditCaption = QStringLiteral("Anlage bearbeiten");
    setup.EditHint = QStringLiteral("Anlage anlegen");
    setup.EditIcon = QStringLiteral(":/icons/accessories-text-editor-16.png");
    const TRecordList parts = BuildRecordList(
        setup, [this] { newTom(); }, [this] { editTom(); });
    // AddTom and editTom use ListViewTOM without a null check, so a derived editor has to build
    // this section before either can be reached.
    ListViewTOM = parts.List;
    toolbtnTOMAdd = parts.Add;
    toolbtnTOMEdit = parts.Edit;
    return parts.Box;
}

// ---- opening ----

void TActivityEditor::ResetHeader()
{
    // The clock is read once, so that both dates get the same moment.
    const QDateTime now = Clock::Now();
    dtpStart->setDateTime(now);
    dtpChanged->setDateTime(now);
    // The number the session's list expects; the one saved is taken from the index at OK.
    FSession.CurrentClient();
    lblProcId->setText(QString::number(FSession.Activities(FSide).NextNumber()));
}

// Example for a new activity: the first "OK" reserves number 12 and saves under it as skNew. If
// the save fails and 12 can be released, FReserved is emptied and the next "OK" reserves afresh;
// if the release returns false, 12 stays and is used again. A stored activity takes its number
// from FStoredNumber and never touches FReserved.
bool TActivityEditor::Save(const TActivityRecord& record)
{
    const TSaveKind kind = FStoredNumber ? skEdited : skNew;
    if (!FStoredNumber && !FReserved) {
        // The number is taken with its file, so that a save of another user at the same moment
        // gets another one; a repeated save keeps it.
        try {
            FReserved = FSession.ReserveActivityNumber(FSide);
        } catch (const EVelloxError& e) {
            // Without a number no save is tried. The false result keeps the editor open with its
            // input, and the next "OK" asks for a number again.
            MsgBox::Error(this, e.Message());
            return false;
        }
    }
    const int number = FStoredNumber ? *FStoredNumber : FReserved->Number;
    const bool saved = ReportActivitySave(this, FSession.SaveActivity(FSide, kind, number, record));
    if (!saved && FReserved && FSession.ReleaseActivityNumber(FSide, *FReserved))
        FReserved.reset();
    return saved;
}

// Tells new from stored by FStoredNumber, just as Save does, so the name check and the save agree
// on the kind of activity.
bool TActivityEditor::NameTaken(const QString& name) const
{
    return ActivityFiles::IsNameTaken(FSession.CurrentClient(), FSide, name, FStoredNumber ? skEdited : skNew,
                                      FProcTitle);
}

void TActivityEditor::OpenStored(int number)
{
    // Set before Load, so that anything the loading sets off, such as a NameTaken call, already
    // sees a revision and not a new activity.
    FStoredNumber = number;
    // The start date (the contract date) of an activity never changes.
    dtpStart->setEnabled(false);
    // What is read now is what "OK" will not overwrite if another user changes it meanwhile.
    FNotedFile = FSession.CurrentClient().ActivityFile(FSide, number);
    // Noted before the file is read. The other way round, a change by another user between the two
    // steps would be noted as read although the editor shows the older content.
    FSession.NoteRead(FNotedFile);
    Load(ActivityFiles::ReadProcess(FSession.CurrentClient(), FSide, number));
}

void TActivityEditor::Load(const TActivityRecord& record)
{
    PresetName(record.ProcessName);
    // The number 0 stands for none and leaves the label empty, from which ProcessNumber() reads 0
    // again.
    lblProcId->setText(record.ProcessId != 0 ? QString::number(record.ProcessId) : QString());
    // The start goes first because its handler copies it into dtpChanged. A start on the 3rd
    // loaded on the 20th sets dtpChanged to the 3rd, and the next line then moves it to the 20th;
    // in the reverse order today's date would be lost. If the start lies in the future, the change
    // date ends up equal to it.
    dtpStart->setDateTime(record.ProcessStart.isValid() ? record.ProcessStart : Clock::Now());
    dtpChanged->setDateTime(Clock::Now());
    // Taken from the field after the preset, so it is the name as the field holds it, and stored
    // before the sections load, which may already ask for it.
    FProcTitle = edtProcess->text();
    LoadSections(record);
}

void TActivityEditor::OkClicked()
{
    // Hiding the button is not enough, since this is a public slot and can be called without it.
    if (FReadOnly)
        return;
    // The field being edited gets its clean-up on leaving, as with a click on "OK".
    btnOK->setFocus(Qt::OtherFocusReason);
    // Read only after the focus has moved, so that the trimmed name is in it. The same record is
    // then checked and saved, so what is stored is exactly what passed the checks.
    const TActivityRecord record = Record();
    const EditorRules::TCheck check = CheckRecord(record);
    if (check != EditorRules::TCheck::Ok) {
        MsgBox::Warning(this, EditorRules::CheckMessage(check, record.ProcessName, FSide));
        MarkControls(FailedControls(check));
        return;
    }
    if (Save(record))
        accept();
}

// The limit has to be raised before the text is set, because QLineEdit cuts text that exceeds it.
// If the typing limit were 100, a name of 130 characters would raise it to 130, and a later preset
// of 40 would bring it back to 100.
void TActivityEditor::PresetName(const QString& name)
{
    // The limit is for typing: a longer preset name stays whole.
    edtProcess->setMaxLength(qMax(EditorRules::NameMaxLength, int(name.size())));
    edtProcess->setText(name);
}

// ---- user actions ----

void TActivityEditor::NameLeft(const QString&) {}

int TActivityEditor::ProcessNumber() const
{
    // toInt() gives 0 for an empty label. For a new activity this is the number ResetHeader
    // showed, which can differ from the one Save reserves.
    return lblProcId->text().toInt();
}

// The law buttons come through here at the moment of the click, so OnOpenUrl still takes effect
// when it is set after the editor was built.
void TActivityEditor::OpenUrl(const QString& url)
{
    if (OnOpenUrl)
        OnOpenUrl(url);
    else
        ui::OpenURL(this, url);
}

void TActivityEditor::newTom()
{
    // No row is added here. A newly saved attachment comes back through the session's tomsChanged
    // signal, which calls AddTom.
    TomCommands::NewTom(FSession, this, FSide == sideResp ? TTomOpener::toRespEditor : TTomOpener::toProcessorEditor);
}

void TActivityEditor::editTom()
{
    const QTreeWidgetItem* item = ListViewTOM->SelectedItem();
    // HasClient() is asked first because Client() is dereferenced for its path. The list keeps
    // only captions, so the file name is worked out from the caption.
    if (item && FSession.HasClient())
        TomCommands::EditTom(FSession, this, TomFiles::FileNameFromCaption(FSession.Client()->Path(), item->text(0)));
}

void TActivityEditor::AddListRow(TCheckListView* list, const TListEntry& entry)
{
    QTreeWidgetItem* item = list->AddEntry(entry, true);
    // Sorting can move the new row, so the list scrolls to it only afterwards.
    list->SortBy(0);
    list->scrollToItem(item);
}

// Splits a record's row into caption and columns: {"A", "B", "C"} becomes the caption "A" with the
// columns "B" and "C". SelectedRecordRow puts the parts together again in the same order.
void TActivityEditor::AddRecordRow(TCheckListView* list, const QStringList& row)
{
    TListEntry entry;
    entry.Caption = row.value(0);
    entry.Columns = row.mid(1);
    entry.Checked = true;
    AddListRow(list, entry);
}

// `idColumn` counts the caption as column 0, in the row as well as in the list. The id must stay
// the same through an edit, since it is the only link to the old row; if no row carries it,
// nothing changes.
void TActivityEditor::UpdateRowById(TCheckListView* list, const QStringList& row, int idColumn)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->text(idColumn) != row.value(idColumn))
            continue;
        item->setText(0, row.value(0));
        list->SetColumns(item, row.mid(1));
        list->SortBy(0);
        // Ends at the first match, as the sort may have moved rows and the index no longer points
        // to the same one.
        return;
    }
}

bool TActivityEditor::CanOpenCommonData() const
{
    return FSession.HasClient();
}

QStringList TActivityEditor::SelectedRecordRow(const TCheckListView* list) const
{
    const QTreeWidgetItem* item = list->SelectedItem();
    if (!item || !CanOpenCommonData())
        return {};
    // Same layout as the rows of the session's signals, with the caption in front, so column
    // numbers mean the same in both.
    return QStringList{item->text(0)} + list->Columns(item);
}

void TActivityEditor::AddTom(const QString& caption)
{
    for (int i = 0; i < ListViewTOM->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListViewTOM->topLevelItem(i);
        if (item->text(0) == caption) {
            // A replaced attachment keeps its one row.
            item->setCheckState(0, Qt::Checked);
            // Cleared first, so that the row found is the one left selected, as a newly added row
            // would be.
            ListViewTOM->clearSelection();
            ListViewTOM->setCurrentItem(item);
            return;
        }
    }
    TListEntry entry;
    entry.Caption = caption;
    entry.Checked = true;
    AddListRow(ListViewTOM, entry);
}

void TActivityEditor::MarkControls(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        // Focus first: a list that takes the focus picks a current row, which would end the
        // marking at once.
        if (!qobject_cast<QRadioButton*>(control)) {
            // The page scrolls, so a failed control may lie outside the part that is visible.
            FPage->ensureWidgetVisible(control);
            control->setFocus(Qt::OtherFocusReason);
        }
        Marking::Mark(control);
    }
}

// ---- closing ----

void TActivityEditor::CancelClicked()
{
    // Read only: nothing can be lost.
    if (FReadOnly || MsgBox::AskYesNo(this, CancelQuestion))
        reject();
}

void TActivityEditor::keyPressEvent(QKeyEvent* event)
{
    // QDialog answers Escape with reject() at once and without a question. The plain key is
    // therefore caught here and not passed on, so a "no" leaves the editor open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TActivityEditor::done(int result)
{
    // The common-data and TOM dialogs stop adding rows once the editor closes.
    disconnect(&FSession, nullptr, this, nullptr);
    if (!FNotedFile.isEmpty()) {
        // Gives up the note that OpenStored made. The name is cleared afterwards, so a second call
        // of done() does not give it up twice; for a new activity it is empty and the step is
        // skipped.
        FSession.ForgetRead(FNotedFile);
        FNotedFile.clear();
    }
    // Comes last because the base class closes the dialog and ends exec(), and an editor shown by
    // RunEditor is deleted once closed.
    QDialog::done(result);
}
