#include "activities/UnRespProcAdd.h"

#include "activities/EditorLists.h"
#include "activities/EditorTexts.h"
#include "activities/LawLinks.h"
#include "activities/UnCheckListView.h"
#include "activities/UnEditorFields.h"
#include "activities/UnEditorPage.h"
#include "activities/UnLawButtons.h"
#include "activities/UnListSection.h"
#include "activities/UnRiskSection.h"
#include "activities/UnTransferSection.h"
#include "commondata/TomFiles.h"
#include "commondata/UnCommonDataCommands.h"
#include "commondata/UnTomCommands.h"
#include "platform/Clock.h"
#include "shell/UnMain.h"
#include "ui/InputFilter.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using EditorFields::MakeMemo;
using EditorFields::MakeText;
using EditorRules::TCheck;
using EditorRules::TSelectionList;

const QString TfrmRespProcAdd::Caption = QStringLiteral("Neue Verarbeitungstätigkeit");

namespace {

const QString LawNote = QStringLiteral(
    "Hinweis: Nur ausgewählte Rechtsgrundlagen werden in das Verarbeitungsverzeichnis aufgenommen. Entfernen Sie "
    "das Häkchen, um eine Rechtsgrundlage aus dem Verzeichnis zu entfernen. Nach der DS-GVO ist mindestens eine "
    "Rechtsgrundlage erforderlich.");

const QString H1 = QStringLiteral(
    "Dient diese Verarbeitungstätigkeit dem Profiling oder Scoring?¶¶"
    "Profiling ist die Erstellung, Aktualisierung und Verwendung von Profilen durch Sammlung von "
    "personenbezogenen Daten, um Nutzer- und Verhaltsprofile zu erstellen.¶¶"
    "Beim Scoring werden anhand von gesammelten Erfahrungen aus der Vergangenheit möglichst zuverlässige "
    "Prognosen auf die Kreditwürdigkeit und Bonität erstellt.");
const QString H2 = QStringLiteral(
    "Besondere personenbezogene Daten nach Artikel 9 und Artikel 10 DS-GVO genießen einen besonderen Schutz. "
    "Schon kleine Fehler können empfindiche Strafen nach sich ziehen. Sofern Sie besondere personenbezogene "
    "Daten verarbeiten, müssen Sie zudem einen Datenschutzbeauftragen bestellen.");
const QString H3 = QStringLiteral(
    "Wann oder unter welchen Umständen werden die erhobenen personenbezogenen Daten gelöscht?¶¶"
    "Zutreffendes wählen oder ergänzen.¶¶"
    "Berücksichtigen Sie insbesondere:¶"
    "- gesetzliche Aufbewahrungspflichten¶"
    "- steuerrechtliche Vorschriften¶"
    "- vertragliche Verpflichtungen¶"
    "- Recht auf Löschung durch die betreffende Person.");
const QString H5 = QStringLiteral(
    "Hinweis:¶"
    "Die Vorabprüfung ersetzt keine detaillierte Datenschutz- Folgenabschätzung nach Art. 35 DS-GVO. Sie "
    "liefert jedoch Hinweise, ob eine detaillierte Datenschutz-Folgenabschätz- ung vorgenommen werden sollte. "
    "Eine detailliert Datenschutz- Folgenabschätzung sollte auf jeden Fall vorgenommen werden, wenn die "
    "Vorabprüfung ein hohes Datenschutzrisiko ergibt.¶¶"
    "Mit dieser Vorabprüfung wird nach Art. 5 Abs. 1 lit. a DS-GVO ein Nachweis erbracht, dass die "
    "Datenverarbeitung rechtmäßig nach Treu und Glauben erfolgt.");

} // namespace

TfrmRespProcAdd::TfrmRespProcAdd(QWidget* parent, TfrmMain* main, const QString& clientFolder, bool encrypted)
    : TActivityEditor(parent, main, clientFolder, encrypted,
                      {sideResp, QStringLiteral("frmRespProcAdd"), Caption, QStringLiteral("Verarbeitungstätigkeit:"),
                       QStringLiteral("Tätigkeit"), QStringLiteral("Datum der Einführung:")})
{
    buildPage();
    runOpeningSteps();
    edtProcess->setFocus();
}

// ---- building ----

TListSection* TfrmRespProcAdd::makeList(TSelectionList list, const QString& name, const QStringList& headers,
                                        const QString& addHint, const QString& deleteHint, const QString& note)
{
    TListSectionSetup setup;
    setup.Name = name;
    setup.Headers = headers;
    setup.FlagCount = EditorRules::FlagCount(list);
    setup.Sorted = EditorRules::IsSorted(list);
    setup.AddHint = addHint;
    setup.DeleteHint = deleteHint;
    setup.Note = note;
    setup.Texts = EditorRules::RespEntryTexts(list);
    auto* section = new TListSection(setup, this);
    FLists[std::size_t(list)] = section;
    return section;
}

void TfrmRespProcAdd::buildPage()
{
    QWidget* page = FPage->Content();
    const LawButtons::TOpenUrl open = [this](const QString& url) { OpenUrl(url); };
    const auto law = [this](const QString& name, const QString& caption, const char* path) {
        return GdprButton(name, caption, path);
    };
    const QString art30 = QStringLiteral("Art. 30");
    const QString bdsg70 = QStringLiteral("§70 BDSG");

    FPage->AddSection(QStringLiteral("Depart"),
                      QStringLiteral("Verantwortliche Fachabteilung und Ansprechpartner¶(Art. 30 Abs. 1 S. 2 lit. a DS-GVO)"),
                      {law(QStringLiteral("Art30Depart"), art30, "/art-30-dsgvo/")}, buildDepartments());

    memPurpose = MakeMemo(QStringLiteral("memPurpose"), page);
    FPage->AddSection(
        QStringLiteral("Purpose"),
        QStringLiteral("Zweck der Verarbeitung.¶(Art. 30 Abs. 1 S. 2 lit. b DS-GVO; § 70 Abs. 1 Ziffer 2 BDSG)"),
        {law(QStringLiteral("Art30Purpose"), art30, "/art-30-dsgvo/"),
         law(QStringLiteral("Bdsg70Purpose"), bdsg70, "/bdsg/70-bdsg/")},
        Stack(page, {MakeText(QStringLiteral("lblPurposeQuestion"),
                              QStringLiteral("Für welche Aufgabe oder zu welchem Ziel werden diese Daten verarbeitet?"),
                              page),
                     memPurpose}));

    FPage->AddSection(QStringLiteral("Profiling"), QStringLiteral("Profiling und Scoring¶(§ 70 Abs. 1 Ziffer 5 BDSG)"),
                      {law(QStringLiteral("Bdsg70Profiling"), bdsg70, "/bdsg/70-bdsg/")}, buildProfiling());

    memMethod = MakeMemo(QStringLiteral("memMethod"), page);
    FPage->AddSection(QStringLiteral("Method"),
                      QStringLiteral("ggf. Name und Beschreibung des eingesetzten Verfahrens zur Verarbeitung "
                                     "personenbezogener Daten (optional)"),
                      {}, memMethod);

    const QString lawHeader = QStringLiteral("Rechtsgrundlage der Datenverarbeitung");
    FPage->AddSection(QStringLiteral("Law"),
                      QStringLiteral("Rechtsgrundlage der Datenverarbeitung¶(Art. 6, 85, 86, 88, 89 DS-GVO;¶"
                                     "§§ 3, 4, 23-27, 31 BDSG;¶§ 70 Abs. 1 Ziffer 7 BDSG)"),
                      {LawButtons::MakeArt6Menu(QStringLiteral("Art6Law"), open, page)},
                      makeList(TSelectionList::ProcessingLaw, QStringLiteral("Law"), {lawHeader},
                               QStringLiteral("Rechtsgrundlage anlegen"), QStringLiteral("Rechtsgrundlage löschen"),
                               LawNote));

    const QString addCategory = QStringLiteral("Kategorie anlegen");
    const QString deleteCategory = QStringLiteral("Kategorie löschen");
    FPage->AddSection(QStringLiteral("Victims"),
                      QStringLiteral("Beschreibung Kategorien betroffener Personen¶(Art. 30 Abs. 1 S. 2 lit. c DS-GVO)"),
                      {law(QStringLiteral("Art30Victims"), art30, "/art-30-dsgvo/")},
                      makeList(TSelectionList::Victims, QStringLiteral("Victims"),
                               {QStringLiteral("Kategorien betroffener Personen")}, addCategory, deleteCategory, EditorTexts::CategoryNote));

    auto* special = new QGroupBox(QStringLiteral(" Besondere Kategorien personenbezogener Daten (Art. 9 und 10 DS-GVO)"),
                                  page);
    special->setObjectName(QStringLiteral("gbCatSpecial"));
    auto* specialLayout = new QVBoxLayout(special);
    specialLayout->addWidget(MakeText(QStringLiteral("lblCatSpecialHelp"), H2, special));
    specialLayout->addWidget(makeList(TSelectionList::CatSpecial, QStringLiteral("CatSpecial"),
                                      {QStringLiteral("Besondere Kategorien personenbezogener Daten")}, addCategory,
                                      deleteCategory, EditorTexts::CategoryNote));
    FPage->AddSection(QStringLiteral("Cat"),
                      QStringLiteral("Beschreibung Kategorien personenbezogener Daten¶(Art. 30 Abs. 1 S. 2 lit. c DS-GVO;¶"
                                     "§ 70 Abs. 1 Ziffer 4 BDSG)"),
                      {law(QStringLiteral("Art30Cat"), art30, "/art-30-dsgvo/"),
                       law(QStringLiteral("Bdsg70Cat"), bdsg70, "/bdsg/70-bdsg/"),
                       law(QStringLiteral("Art9Cat"), QStringLiteral("Art. 9"), "/art-9-dsgvo/"),
                       law(QStringLiteral("Art10Cat"), QStringLiteral("Art. 10"), "/art-10-dsgvo/")},
                      Stack(page, {makeList(TSelectionList::CatNormal, QStringLiteral("CatNormal"),
                                            {QStringLiteral("Kategorien von personenbezogenen Daten")}, addCategory,
                                            deleteCategory, EditorTexts::CategoryNote),
                                   special}));

    const QStringList rights = {QStringLiteral("Lesen"), QStringLiteral("Ändern"), QStringLiteral("Löschen")};
    auto* internalHeading = MakeText(QStringLiteral("lblReciInternal"), QStringLiteral("Interne Verwendung in Abteilung/Funktion"), page);
    QFont bold = internalHeading->font();
    bold.setBold(true);
    internalHeading->setFont(bold);
    auto* external = new QGroupBox(QStringLiteral(" Externe Verwendung - Datenweitergabe an Dritte innerhalb der EU"), page);
    external->setObjectName(QStringLiteral("gbReciExternal"));
    auto* externalLayout = new QVBoxLayout(external);
    externalLayout->addWidget(makeList(TSelectionList::ReciExternal, QStringLiteral("ReciExternal"),
                                       QStringList{QStringLiteral("Kategorien externer Empfänger der Daten innerhalb der EU")} + rights,
                                       QStringLiteral("Empfänger anlegen"), deleteCategory, EditorTexts::CategoryNote));
    FPage->AddSection(QStringLiteral("Reci"),
                      QStringLiteral("Kategorien von Empfängern, gegenüber denen die personenbezogenen Daten offen "
                                     "gelegt worden sind oder werden.¶(Art. 30 Abs. 1 S. 2 lit. d DS-GVO; § 70 Abs. 1 "
                                     "Ziffer 3 und 6 BDSG)"),
                      {law(QStringLiteral("Art30Reci"), art30, "/art-30-dsgvo/"),
                       law(QStringLiteral("Bdsg70Reci"), bdsg70, "/bdsg/70-bdsg/")},
                      Stack(page, {internalHeading,
                                   makeList(TSelectionList::ReciInternal, QStringLiteral("ReciInternal"),
                                            QStringList{QStringLiteral("Kategorien interner Empfänger der Daten")} + rights,
                                            QStringLiteral("Empfänger anlegen"), deleteCategory, EditorTexts::CategoryNote),
                                   external}));

    TListSectionSetup transferLaw;
    transferLaw.Name = QStringLiteral("TransferLaw");
    transferLaw.Headers = QStringList{QStringLiteral("Rechtsgrundlage der Datenübermittlung in ein Drittland")};
    transferLaw.AddHint = QStringLiteral("Rechtsgrundlage anlegen");
    transferLaw.DeleteHint = QStringLiteral("Rechtsgrundlage löschen");
    transferLaw.Note = EditorTexts::TransferLawNote;
    transferLaw.Texts = EditorRules::RespEntryTexts(TSelectionList::TransferLaw);
    FTransfer = AddTransferSection(QStringLiteral("Übermittlung von personenbezogenen Daten an ein Drittland oder "
                                                  "an eine internationale Organisation¶(Art. 30 Abs. 1 S. 2 lit. e "
                                                  "DS-GVO)"),
                                   {law(QStringLiteral("Art30Transfer"), art30, "/art-30-dsgvo/")}, transferLaw, false);
    FLists[std::size_t(TSelectionList::TransferLaw)] = FTransfer->LawList();

    FPage->AddSection(QStringLiteral("Deadline"),
                      QStringLiteral("Fristen für die Löschung der verschiedenen Datenkategorien¶(Art. 30 Abs. 1 S. 2 "
                                     "lit. f DS-GVO;¶§ 70 Abs. 1 Ziffer 8 BDSG)"),
                      {law(QStringLiteral("Art30Deadline"), art30, "/art-30-dsgvo/"),
                       law(QStringLiteral("Bdsg70Deadline"), bdsg70, "/bdsg/70-bdsg/")},
                      Stack(page, {MakeText(QStringLiteral("lblDeadlineHelp"), H3, page),
                                   makeList(TSelectionList::Deadline, QStringLiteral("Deadline"),
                                            {QStringLiteral("Löschung der Daten")}, QStringLiteral("Löschfrist anlegen"),
                                            QStringLiteral("Löschfrist löschen"), EditorTexts::DeadlineNote)}));

    FPage->AddSection(QStringLiteral("Software"),
                      QStringLiteral("Mittel der Verarbeitung. Software und Systeme, mit denen die personenbezogenen "
                                     "Daten verarbeitet werden¶(Art. 5 Abs. 1 lit. a DS-GVO)"),
                      {law(QStringLiteral("Art5Software"), QStringLiteral("Art. 5"), "/art-5-dsgvo/")},
                      Stack(page, {MakeText(QStringLiteral("lblSoftwareHelp"), EditorTexts::SoftwareHelp, page),
                                   makeList(TSelectionList::Software, QStringLiteral("Software"),
                                            SoftwareHeaders(),
                                            QStringLiteral("Software anlegen"), QStringLiteral("Software löschen"),
                                            QString())}));

    FRisk = new TRiskSection(page);
    FPage->AddSection(QStringLiteral("Risk"),
                      QStringLiteral("Erste Bewertung des Risikos der Datenverarbeitung¶(Vorabprüfung zu Art. 35 "
                                     "DS-GVO, Art. 5 Abs. 1 lit. a DS-GVO)¶¶")
                          + H5,
                      {law(QStringLiteral("Art5Risk"), QStringLiteral("Art. 5"), "/art-5-dsgvo/"),
                       law(QStringLiteral("Art35Risk"), QStringLiteral("Art. 35"), "/art-35-dsgvo/")},
                      FRisk);

    FPage->AddSection(QStringLiteral("TOM"),
                      QStringLiteral("Ergriffene technische und organisatorische Maßnahmen (TOM) zur Sicherheit der "
                                     "Datenverarbeitung¶(Art. 30 Abs. 1 S. 2 lit. g DS-GVO;¶Art. 32 Abs.1 DS-GVO;¶"
                                     "§§ 64, 70 Abs. 1 Ziffer 9 BDSG)"),
                      {law(QStringLiteral("Art30TOM"), art30, "/art-30-dsgvo/"),
                       law(QStringLiteral("Art32TOM"), QStringLiteral("Art. 32"), "/art-32-dsgvo/"),
                       law(QStringLiteral("Bdsg64TOM"), QStringLiteral("§64 BDSG"), "/bdsg/64-bdsg/"),
                       law(QStringLiteral("Bdsg70TOM"), bdsg70, "/bdsg/70-bdsg/")},
                      BuildToms(EditorTexts::TomHelp));
    FinishPage();
}

QWidget* TfrmRespProcAdd::buildDepartments()
{
    TRecordListSetup setup;
    setup.Name = QStringLiteral("Depart");
    setup.Headers = QStringList{QStringLiteral("Fachabteilung"), QStringLiteral("Anrede"), QStringLiteral("Titel"),
                     QStringLiteral("Vorname"),       QStringLiteral("Nachname"), QStringLiteral("ID")};
    setup.AddCaption = QStringLiteral("Neu");
    setup.AddHint = QStringLiteral("Fachabteilung anlegen");
    setup.AddIcon = QStringLiteral(":/icons/document-new-16.png");
    setup.EditCaption = QStringLiteral("Bearbeiten");
    setup.EditHint = QStringLiteral("Fachabteilung bearbeiten");
    setup.EditIcon = QStringLiteral(":/icons/document-properties-16.png");
    const TRecordList parts = BuildRecordList(setup, [this] { newDepartment(); }, [this] { editDepartment(); });
    ListViewDepart = parts.List;
    toolbtnDepartAdd = parts.Add;
    toolbtnDepartEdit = parts.Edit;
    return parts.Box;
}

QWidget* TfrmRespProcAdd::buildProfiling()
{
    QWidget* page = FPage->Content();
    auto* box = new QWidget(page);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeText(QStringLiteral("lblProfilingHelp"), H1, box));
    const auto row = [this, box, layout](const QString& name, const QString& caption, QWidget*& panel,
                                         QRadioButton*& yes, QRadioButton*& no) {
        panel = new QWidget(box);
        panel->setObjectName(QStringLiteral("pnl") + name);
        panel->setFocusPolicy(Qt::ClickFocus);
        auto* h = new QHBoxLayout(panel);
        h->setContentsMargins(4, 2, 4, 2);
        auto* label = new QLabel(caption, panel);
        label->setMinimumWidth(70);
        h->addWidget(label);
        yes = new QRadioButton(QStringLiteral("Ja"), panel);
        yes->setObjectName(QStringLiteral("rb") + name + QStringLiteral("Yes"));
        no = new QRadioButton(QStringLiteral("Nein"), panel);
        no->setObjectName(QStringLiteral("rb") + name + QStringLiteral("No"));
        auto* group = new QButtonGroup(panel);
        group->addButton(yes);
        group->addButton(no);
        h->addWidget(yes);
        h->addWidget(no);
        h->addStretch(1);
        layout->addWidget(panel);
        QWidget* p = panel;
        QRadioButton* y = yes;
        QRadioButton* n = no;
        // Choosing restores the row's normal colour.
        for (QRadioButton* b : {y, n}) {
            connect(b, &QRadioButton::clicked, this, [p, y, n] {
                Marking::Unmark(p);
                Marking::Unmark(y);
                Marking::Unmark(n);
            });
        }
    };
    row(QStringLiteral("Profiling"), QStringLiteral("Profiling:"), pnlProfiling, rbProfilingYes, rbProfilingNo);
    row(QStringLiteral("Scoring"), QStringLiteral("Scoring:"), pnlScoring, rbScoringYes, rbScoringNo);
    return box;
}

// ---- opening ----

void TfrmRespProcAdd::runOpeningSteps()
{
    ResetHeader();
    ListViewDepart->SetList(EditorLists::LoadDepartments(FSaveDir, FEncrypted));
    const EditorLists::TRespSelectionLists lists = EditorLists::LoadRespSelectionLists(FSaveDir, FEncrypted);
    for (int i = 0; i < EditorRules::SelectionListCount; ++i)
        FLists[std::size_t(i)]->List()->SetList(lists[std::size_t(i)]);
    ListViewTOM->SetList(EditorLists::LoadToms(FSaveDir, TTomKind::tkVA));
    FTransfer->SetOn(false);
}

void TfrmRespProcAdd::SetProcessName(const QString& name)
{
    PresetName(name);
    btnOK->setEnabled(!name.isEmpty());
}

void TfrmRespProcAdd::SetPurpose(const QString& purpose)
{
    memPurpose->setPlainText(purpose);
}

// ---- user actions ----

void TfrmRespProcAdd::NameLeft(const QString& name)
{
    btnOK->setEnabled(!name.isEmpty());
    if (!name.isEmpty() && memPurpose->toPlainText().isEmpty())
        memPurpose->setPlainText(name);
}

void TfrmRespProcAdd::newDepartment()
{
    if (CanOpenCommonData())
        CommonDataCommands::NewDepartment(FMain, this);
}

void TfrmRespProcAdd::editDepartment()
{
    const QStringList row = SelectedRecordRow(ListViewDepart);
    if (!row.isEmpty())
        CommonDataCommands::EditDepartment(FMain, this, row, CommonDataCommands::TOpener::ActivityEditor);
}

void TfrmRespProcAdd::AddDepartment(const QStringList& row)
{
    AddRecordRow(ListViewDepart, row);
}

void TfrmRespProcAdd::UpdateDepartment(const QStringList& row)
{
    UpdateSelectedRow(ListViewDepart, row);
}

// ---- record, checks and save ----

TActivityRecord TfrmRespProcAdd::Record() const
{
    TActivityRecord r;
    r.ProcessName = edtProcess->text();
    r.ProcessStart = dtpStart->dateTime();
    r.ProcessChanged = dtpChanged->dateTime();
    r.Responsible = GetResponsibleId(ListViewDepart->List(), ActivityLists::DepartmentIdColumn,
                                     ActivityLists::EntrySeparator);
    r.Purpose = EditorFields::MemoText(memPurpose);
    r.Profiling = rbProfilingYes->isChecked();
    r.Scoring = rbScoringYes->isChecked();
    r.Method = EditorFields::MemoText(memMethod);
    const auto list = [this](TSelectionList which) { return FLists[std::size_t(which)]->List()->List(); };
    r.ProcessingLaw = list(TSelectionList::ProcessingLaw);
    r.Victims = list(TSelectionList::Victims);
    r.CatNormal = list(TSelectionList::CatNormal);
    r.CatSpecial = list(TSelectionList::CatSpecial);
    r.ReciInternal = list(TSelectionList::ReciInternal);
    r.ReciExternal = list(TSelectionList::ReciExternal);
    FTransfer->ToRecord(r);
    r.TransferLaw = list(TSelectionList::TransferLaw);
    r.DelDeadline = list(TSelectionList::Deadline);
    r.Software = list(TSelectionList::Software);
    r.RiskSev = FRisk->Severities();
    r.RiskProhab = FRisk->Likelihoods();
    r.RiskTotal = FRisk->TotalRisk();
    r.Toms = ListViewTOM->List();
    return r;
}

bool TfrmRespProcAdd::NameTaken(const QString& name) const
{
    return ActivityFiles::IsNameTaken(ActivityFiles::IndexFileName(FSaveDir, sideResp), FEncrypted, name, skNew);
}

void TfrmRespProcAdd::OkClicked()
{
    // The field being edited gets its clean-up on leaving, as with a click on "OK".
    btnOK->setFocus(Qt::OtherFocusReason);
    EditorRules::TCheckInput input;
    input.Record = Record();
    input.NameTaken = !input.Record.ProcessName.isEmpty() && NameTaken(input.Record.ProcessName);
    input.ProfilingChosen = rbProfilingYes->isChecked() || rbProfilingNo->isChecked();
    input.ScoringChosen = rbScoringYes->isChecked() || rbScoringNo->isChecked();
    const TCheck check = EditorRules::CheckActivity(input);
    if (check != TCheck::Ok) {
        MsgBox::Warning(this, EditorRules::CheckMessage(check, input.Record.ProcessName));
        markFailure(check);
        return;
    }
    if (Save(input.Record))
        accept();
}

bool TfrmRespProcAdd::Save(const TActivityRecord& record)
{
    return SaveAs(skNew, NextNumber(), record);
}

void TfrmRespProcAdd::markFailure(TCheck check)
{
    const auto list = [this](TSelectionList which) -> QWidget* { return FLists[std::size_t(which)]->List(); };
    QList<QWidget*> controls;
    switch (check) {
    case TCheck::Ok:
    case TCheck::NoClient:
    case TCheck::NoComputing:
        return;
    case TCheck::NameEmpty:
    case TCheck::NameTaken:
        controls = {edtProcess};
        break;
    case TCheck::NoDepartment:
        controls = {ListViewDepart};
        break;
    case TCheck::PurposeEmpty:
        controls = {memPurpose};
        break;
    case TCheck::NoProfiling:
        controls = {rbProfilingYes, rbProfilingNo, pnlProfiling};
        break;
    case TCheck::NoScoring:
        controls = {rbScoringYes, rbScoringNo, pnlScoring};
        break;
    case TCheck::NoProcessingLaw:
        controls = {list(TSelectionList::ProcessingLaw)};
        break;
    case TCheck::NoVictims:
        controls = {list(TSelectionList::Victims)};
        break;
    case TCheck::NoCatNormal:
        controls = {list(TSelectionList::CatNormal)};
        break;
    case TCheck::NoRecipient:
        controls = {list(TSelectionList::ReciExternal), list(TSelectionList::ReciInternal)};
        break;
    case TCheck::NoTransferDesc:
        controls = {FTransfer->Description()};
        break;
    case TCheck::NoTransferReci:
        controls = {FTransfer->Recipients()};
        break;
    case TCheck::NoTransferLaw:
        controls = {list(TSelectionList::TransferLaw)};
        break;
    case TCheck::NoWaranties:
        controls = {FTransfer->Waranties()};
        break;
    case TCheck::NoDeadline:
        controls = {list(TSelectionList::Deadline)};
        break;
    case TCheck::NoTom:
        controls = {ListViewTOM};
        break;
    }
    MarkControls(controls);
}
