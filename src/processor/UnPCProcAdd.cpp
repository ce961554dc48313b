/*
 * Builds and runs the form on which a processor's activity is entered. The constructor first
 * creates the page, then fills it from the current client's stored lists; FLists ties a
 * TProcessorList value to its section and is the route by which filling, ticking, reading and
 * error marking reach the lists. Record turns the controls into a TActivityRecord, CheckRecord
 * hands that to the shared rules, and FailedControls maps a failed check back to the controls
 * concerned. LoadSections goes the other way, from a record into the controls.
 */
#include "processor/UnPCProcAdd.h"

#include "activities/EditorLists.h"
#include "activities/EditorTexts.h"
#include "activities/UnCheckListView.h"
#include "activities/UnEditorFields.h"
#include "activities/UnEditorPage.h"
#include "activities/UnListSection.h"
#include "activities/UnTransferSection.h"
#include "commondata/UnCommonDataCommands.h"
#include "session/Session.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using EditorFields::MakeMemo;
using EditorFields::MakeText;
using EditorRules::TCheck;
using EditorRules::TProcessorList;

const QString TfrmPCProcAdd::Caption = QStringLiteral("Neue Auftragsverarbeitung");
// Six line feeds make seven lines, the fifth of them blank. LoadSections replaces the whole text,
// so the preset stays only on a form into which no record is loaded.
const QString TfrmPCProcAdd::ClientPreset = QStringLiteral(
    "Name\nStraße\nPostleitzahl Ort\nTelefon\n\nE-Mail-Adresse\nInternet-Adresse");

namespace {

const QString DeadlineQuestion = QStringLiteral(
    "Wann oder unter welchen Umständen werden die zu verarbeitenden Daten gelöscht?");
const QString SubcontractorHelp = QStringLiteral(
    "Welche weiteren Auftragsverarbeiter (Subunternehmer) setzen Sie bei dieser Verarbeitung ein? Nur "
    "ausgewählte Subunternehmer werden in das Verarbeitungsverzeichnis aufgenommen.");

} // namespace

TfrmPCProcAdd::TfrmPCProcAdd(QWidget* parent, TSession& session)
    : TActivityEditor(parent, session,
                      {sideProcessor, QStringLiteral("frmPCProcAdd"), Caption, QStringLiteral("Auftragsverarbeitung:"),
                       QStringLiteral("Vertrag"), QStringLiteral("Datum des Vertrags:")})
{
    // The order is fixed: runOpeningSteps dereferences the FLists slots, ListViewSubcontractor and
    // FTransfer, which buildPage sets. Before that the slots are null and the other two pointers
    // are uninitialised.
    buildPage();
    runOpeningSteps();
    edtProcess->setFocus();
}

// ---- building ----

TListSection* TfrmPCProcAdd::makeList(TProcessorList list, const QString& name, const QStringList& headers,
                                      const QString& addHint, const QString& deleteHint, const QString& note)
{
    // Creates the section for one of the processor's lists and files it under the list's own enum
    // value. Flag count and entry texts come from EditorRules for the same value, so a caller
    // supplies only names and wording. Call it once per value: a second call would overwrite the
    // slot, and the first section could no longer be reached through FLists.
    TListSectionSetup setup;
    setup.Name = name;
    setup.Headers = headers;
    setup.FlagCount = EditorRules::FlagCount(list);
    setup.AddHint = addHint;
    setup.DeleteHint = deleteHint;
    setup.Note = note;
    setup.Texts = EditorRules::ProcessorEntryTexts(list);
    setup.Side = sideProcessor;
    auto* section = new TListSection(setup, FPage->Content());
    FLists[std::size_t(list)] = section;
    return section;
}

// Adds the sections in three steps: Responsible to Cat, then the transfer section through its own
// builder, then Deadline to TOM. FinishPage comes last, when the sections have been added.
void TfrmPCProcAdd::buildPage()
{
    QWidget* page = FPage->Content();
    const QString art28 = QStringLiteral("Art. 28");
    const QString art30 = QStringLiteral("Art. 30");
    const QString bdsg70 = QStringLiteral("§70 BDSG");
    const QString addCategory = QStringLiteral("Kategorie anlegen");
    const QString deleteCategory = QStringLiteral("Kategorie löschen");
    const QString& note = EditorTexts::CategoryNote;

    // The [&] builders hold references to page, note and the captions, which live in this
    // function. They must therefore run before buildPage returns; one kept for later would read
    // dead variables. They also set members such as memResponsible and the FLists slots, on which
    // the opening steps and Record rely.
    AddSections({
        {QStringLiteral("Responsible"),
         QStringLiteral("Auftraggeber und jeder Verantwortliche in dessen Auftrag personenbezogene Daten "
                        "verarbeitet werden¶(Art. 30 Abs. 2 lit. a DS-GVO;¶§ 70 Abs. 2 Ziffer 1 BDSG)"),
         {{QStringLiteral("Art30Responsible"), art30, "/art-30-dsgvo/"},
          {QStringLiteral("Bdsg70Responsible"), bdsg70, "/bdsg/70-bdsg/"}},
         [&] {
             memResponsible = MakeMemo(QStringLiteral("memResponsible"), page, 8, EditorRules::ClientTextMaxLength);
             memResponsible->setPlainText(ClientPreset);
             return Stack(page, {MakeText(QStringLiteral("lblResponsibleNote"),
                                          QStringLiteral("Auftraggeber sowie ggf. dessen Vertreter"), page),
                                 memResponsible});
         }},
        {QStringLiteral("Computing"),
         QStringLiteral("Kategorien, Art und Zweck der Verarbeitung, die im Auftrag durchgeführt wird¶"
                        "(Art. 28 Abs. 3 S. 1 DS-GVO¶Art. 30 Abs. 2 lit. b DS-GVO)"),
         {{QStringLiteral("Art28Computing"), art28, "/art-28-dsgvo/"},
          {QStringLiteral("Art30Computing"), art30, "/art-30-dsgvo/"}},
         [&] {
             return makeList(TProcessorList::Computing, QStringLiteral("Computing"),
                             {QStringLiteral("Kategorien von Verarbeitungen")}, addCategory, deleteCategory, note);
         }},
        {QStringLiteral("Victims"),
         QStringLiteral("Kategorien betroffener Personen¶(Art. 28 Abs. 3 S. 1 DS-GVO)"),
         {{QStringLiteral("Art28Victims"), art28, "/art-28-dsgvo/"}},
         [&] {
             return makeList(TProcessorList::Victims, QStringLiteral("Victims"),
                             {QStringLiteral("Kategorien betroffener Personen")}, addCategory, deleteCategory, note);
         }},
        {QStringLiteral("Cat"),
         QStringLiteral("Art personenbezogener Daten¶(Art. 28 Abs. 3 S. 1 DS-GVO)"),
         {{QStringLiteral("Art28Cat"), art28, "/art-28-dsgvo/"},
          {QStringLiteral("Art9Cat"), QStringLiteral("Art. 9"), "/art-9-dsgvo/"},
          {QStringLiteral("Art10Cat"), QStringLiteral("Art. 10"), "/art-10-dsgvo/"}},
         [&] {
             // Both category lists share this section but keep separate FLists slots and record
             // fields. FailedControls has a case for a missing CatNormal and none for CatSpecial.
             auto* special = new QGroupBox(
                 QStringLiteral(" Besondere Arten personenbezogener Daten (Art. 9 und 10 DS-GVO)"), page);
             special->setObjectName(QStringLiteral("gbCatSpecial"));
             auto* specialLayout = new QVBoxLayout(special);
             specialLayout->addWidget(makeList(TProcessorList::CatSpecial, QStringLiteral("CatSpecial"),
                                               {QStringLiteral("Besondere Arten personenbezogener Daten")}, addCategory,
                                               deleteCategory, note));
             return Stack(page,
                          {makeList(TProcessorList::CatNormal, QStringLiteral("CatNormal"),
                                    {QStringLiteral("Art personenbezogener Daten")}, addCategory, deleteCategory, note),
                           special});
         }},
    });

    // Filled by hand because AddTransferSection takes the setup itself and owns the resulting
    // list; makeList would create a separate section outside it.
    TListSectionSetup transferLaw;
    transferLaw.Name = QStringLiteral("TransferLaw");
    transferLaw.Headers = QStringList{QStringLiteral("Rechtsgrundlage der Datenübermittlung in ein Drittland")};
    transferLaw.AddHint = QStringLiteral("Rechtsgrundlage anlegen");
    transferLaw.DeleteHint = QStringLiteral("Rechtsgrundlage löschen");
    transferLaw.Note = EditorTexts::TransferLawNote;
    transferLaw.Texts = EditorRules::ProcessorEntryTexts(TProcessorList::TransferLaw);
    transferLaw.Side = sideProcessor;
    FTransfer = AddTransferSection(QStringLiteral("Übermittlung von personenbezogenen Daten an ein Drittland oder "
                                                  "an eine internationale Organisation¶(Art. 30 Abs. 2 lit. c "
                                                  "DS-GVO;¶§ 70 Abs. 2 Ziffer 3 BDSG)"),
                                   {GdprButton(QStringLiteral("Art30Transfer"), art30, "/art-30-dsgvo/"),
                                    GdprButton(QStringLiteral("Bdsg70Transfer"), bdsg70, "/bdsg/70-bdsg/")},
                                   transferLaw, true);
    // makeList does not run for TransferLaw, so its slot is filled here. Left null, it would be
    // dereferenced by the loop in runOpeningSteps, which visits the slots from 0 to
    // ProcessorListCount - 1.
    FLists[std::size_t(TProcessorList::TransferLaw)] = FTransfer->LawList();

    AddSections({
        {QStringLiteral("Deadline"),
         QStringLiteral("Fristen für die Löschung der verschiedenen Datenkategorien¶(Art. 28 Abs. 3 Satz 2 "
                        "lit. g DS-GVO)"),
         {{QStringLiteral("Art28Deadline"), art28, "/art-28-dsgvo/"}},
         [&] {
             return Stack(page, {MakeText(QStringLiteral("lblDeadlineHelp"), DeadlineQuestion, page),
                                 makeList(TProcessorList::Deadline, QStringLiteral("Deadline"),
                                          {QStringLiteral("Löschung der Daten")}, QStringLiteral("Löschfrist anlegen"),
                                          QStringLiteral("Löschfrist löschen"), EditorTexts::DeadlineNote)});
         }},
        SoftwareSection([this] {
            return makeList(TProcessorList::Software, QStringLiteral("Software"), SoftwareHeaders(),
                            QStringLiteral("Software anlegen"), QStringLiteral("Software löschen"), QString());
        }),
        {QStringLiteral("Subcontractor"),
         QStringLiteral("Subunternehmer (weitere Auftragsverarbeiter)¶(Art. 28 Abs. 2 DS-GVO)"),
         {{QStringLiteral("Art28Subcontractor"), art28, "/art-28-dsgvo/"}},
         [&] { return buildSubcontractors(); }},
        {QStringLiteral("TOM"),
         QStringLiteral("Ergriffene technische und organisatorische Maßnahmen (TOM) zur Sicherheit der "
                        "Datenverarbeitung¶(Art. 30 Abs. 2 lit. d DS-GVO;¶Art. 32 Abs.1 DS-GVO;¶"
                        "§§ 64, 70 Abs. 2 Ziffer 3 BDSG)"),
         {{QStringLiteral("Art30TOM"), art30, "/art-30-dsgvo/"},
          {QStringLiteral("Art32TOM"), QStringLiteral("Art. 32"), "/art-32-dsgvo/"},
          {QStringLiteral("Bdsg64TOM"), QStringLiteral("§64 BDSG"), "/bdsg/64-bdsg/"},
          {QStringLiteral("Bdsg70TOM"), bdsg70, "/bdsg/70-bdsg/"}},
         [&] { return BuildToms(EditorTexts::TomHelp); }},
    });
    FinishPage();
}

QWidget* TfrmPCProcAdd::buildSubcontractors()
{
    TRecordListSetup subcontractors;
    subcontractors.Name = QStringLiteral("Subcontractor");
    // The order of the columns matters: ID is the fifth, index 4 counted from zero. Record,
    // LoadSections and UpdateSubcontractor find it through ActivityLists::SubcontractorIdColumn,
    // so a moved column means changing that constant and the rows given to AddSubcontractor too.
    subcontractors.Headers = QStringList{QStringLiteral("Name"), QStringLiteral("PLZ"), QStringLiteral("Ort"),
                                         QStringLiteral("Leistung"), QStringLiteral("ID")};
    subcontractors.Help = SubcontractorHelp;
    subcontractors.AddCaption = QStringLiteral("Neu");
    subcontractors.AddHint = QStringLiteral("Subunternehmer anlegen");
    subcontractors.AddIcon = QStringLiteral(":/icons/document-new-16.png");
    subcontractors.EditCaption = QStringLiteral("Bearbeiten");
    subcontractors.EditHint = QStringLiteral("Subunternehmer bearbeiten");
    subcontractors.EditIcon = QStringLiteral(":/icons/document-properties-16.png");
    // These callbacks answer later clicks, after this method has returned, so they capture only
    // this and must not use locals by reference.
    const TRecordList parts = BuildRecordList(
        subcontractors, [this] { newSubcontractor(); }, [this] { editSubcontractor(); });
    ListViewSubcontractor = parts.List;
    toolbtnSubcontractorAdd = parts.Add;
    toolbtnSubcontractorEdit = parts.Edit;
    return parts.Box;
}

// ---- opening ----

void TfrmPCProcAdd::runOpeningSteps()
{
    // Runs inside the constructor, so the lists have their rows before LoadSections ticks entries
    // of a stored activity.
    ResetHeader();
    const TClientFolder& client = FSession.CurrentClient();
    ListViewSubcontractor->SetList(EditorLists::LoadSubcontractors(client));
    // The result is indexed by the same TProcessorList values as FLists, which lets one loop fill
    // the lists. The transfer laws are among them, through the slot taken from LawList().
    const EditorLists::TProcessorSelectionLists lists = EditorLists::LoadProcessorSelectionLists(client);
    for (int i = 0; i < EditorRules::ProcessorListCount; ++i)
        FLists[std::size_t(i)]->List()->SetList(lists[std::size_t(i)]);
    ListViewTOM->SetList(EditorLists::LoadToms(client, TTomKind::tkAV));
    FTransfer->SetOn(false);
}

// Puts a stored activity into the sections, the reverse of Record; the name and the two dates are
// not set here. A section field added to Record needs its counterpart here, or editing and saving
// an activity again would lose it.
void TfrmPCProcAdd::LoadSections(const TActivityRecord& r)
{
    const auto listView = [this](TProcessorList which) { return FLists[std::size_t(which)]->List(); };
    memResponsible->setPlainText(r.Responsible);
    listView(TProcessorList::Computing)->TickList(r.Computing);
    listView(TProcessorList::Victims)->TickList(r.Victims);
    listView(TProcessorList::CatNormal)->TickList(r.CatNormal);
    listView(TProcessorList::CatSpecial)->TickList(r.CatSpecial);
    FTransfer->Load(r);
    listView(TProcessorList::Deadline)->TickList(r.DelDeadline);
    listView(TProcessorList::Software)->TickList(r.Software);
    // Matched by ID and not by name, because Record stores the IDs of the ticked rows in this
    // field. A subcontractor renamed since the last save is still found.
    ListViewSubcontractor->TickById(r.Subcontractors, ActivityLists::SubcontractorIdColumn);
    ListViewTOM->TickList(r.Toms);
}

// ---- subcontractors ----

void TfrmPCProcAdd::newSubcontractor()
{
    // When CanOpenCommonData refuses, the click has no effect. Editing has a different gate:
    // SelectedRecordRow must return a row that is not empty.
    if (CanOpenCommonData())
        CommonDataCommands::NewSubcontractor(FSession, this);
}

void TfrmPCProcAdd::editSubcontractor()
{
    const QStringList row = SelectedRecordRow(ListViewSubcontractor);
    if (!row.isEmpty())
        CommonDataCommands::EditSubcontractor(FSession, this, row);
}

void TfrmPCProcAdd::AddSubcontractor(const QStringList& row)
{
    AddRecordRow(ListViewSubcontractor, row);
}

// The row to replace is found by its ID cell, so the new row must carry the ID already shown; its
// other cells may differ.
void TfrmPCProcAdd::UpdateSubcontractor(const QStringList& row)
{
    UpdateRowById(ListViewSubcontractor, row, ActivityLists::SubcontractorIdColumn);
}

// ---- record, checks and save ----

TActivityRecord TfrmPCProcAdd::Record() const
{
    const auto list = [this](TProcessorList which) { return FLists[std::size_t(which)]->List()->List(); };
    // Only reads the controls and judges nothing, so a half-filled form gives a record as well;
    // the rules are applied to it in CheckRecord.
    TActivityRecord r;
    r.ProcessName = edtProcess->text();
    r.ProcessStart = dtpStart->dateTime();
    r.ProcessChanged = dtpChanged->dateTime();
    r.Responsible = EditorFields::MemoText(memResponsible);
    r.Computing = list(TProcessorList::Computing);
    r.Victims = list(TProcessorList::Victims);
    r.CatNormal = list(TProcessorList::CatNormal);
    r.CatSpecial = list(TProcessorList::CatSpecial);
    FTransfer->ToRecord(r);
    // Assigned after ToRecord, so the list in the FLists slot decides this field whatever the
    // transfer section wrote to it.
    r.TransferLaw = list(TProcessorList::TransferLaw);
    r.DelDeadline = list(TProcessorList::Deadline);
    r.Software = list(TProcessorList::Software);
    // One copy of the list serves both fields, so IDs and names describe the same ticked rows.
    // LoadSections reads back the IDs only.
    const TCheckList subcontractors = ListViewSubcontractor->List();
    r.Subcontractors = GetResponsibleId(subcontractors, ActivityLists::SubcontractorIdColumn,
                                        ActivityLists::EntrySeparator);
    r.SubcontractorNames = GetListViewCheckedData(subcontractors, true, ActivityLists::IndexSeparator, QString());
    r.Toms = ListViewTOM->List();
    return r;
}

TCheck TfrmPCProcAdd::CheckRecord(const TActivityRecord& record) const
{
    EditorRules::TCheckInput input;
    input.Record = record;
    // The look-up needs the editor, so its result goes to the rules as a flag. An empty name skips
    // the look-up and leaves the flag false, which keeps "empty" and "taken" apart.
    input.NameTaken = !record.ProcessName.isEmpty() && NameTaken(record.ProcessName);
    return EditorRules::CheckProcessorActivity(input);
}

// Names the controls that belong to a failed check; an empty result means this form has none to
// mark. The switch has no default, so a compiler can warn when TCheck gains a value that is not
// handled here.
QList<QWidget*> TfrmPCProcAdd::FailedControls(TCheck check) const
{
    const auto list = [this](TProcessorList which) -> QWidget* { return FLists[std::size_t(which)]->List(); };
    switch (check) {
    case TCheck::NameEmpty:
    case TCheck::NameTaken:
        return {edtProcess};
    case TCheck::NoClient:
        return {memResponsible};
    case TCheck::NoComputing:
        return {list(TProcessorList::Computing)};
    case TCheck::NoVictims:
        return {list(TProcessorList::Victims)};
    case TCheck::NoCatNormal:
        return {list(TProcessorList::CatNormal)};
    case TCheck::NoTransferDesc:
        return {FTransfer->Description()};
    case TCheck::NoTransferReci:
        return {FTransfer->Recipients()};
    case TCheck::NoTransferLaw:
        return {list(TProcessorList::TransferLaw)};
    case TCheck::NoWaranties:
        return {FTransfer->Waranties()};
    case TCheck::NoDeadline:
        return {list(TProcessorList::Deadline)};
    case TCheck::NoTom:
        return {ListViewTOM};
    // The responsible party's checks never fail here.
    case TCheck::Ok:
    case TCheck::NoDepartment:
    case TCheck::PurposeEmpty:
    case TCheck::NoProfiling:
    case TCheck::NoScoring:
    case TCheck::NoProcessingLaw:
    case TCheck::NoRecipient:
        return {};
    }
    // Reached only when check holds a value outside the cases above.
    return {};
}
