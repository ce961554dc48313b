/*
 * Builds the editor page for a processing activity of the responsible side, fills its lists from
 * the current client's folder and moves data between the widgets and a TActivityRecord. Building
 * comes first: the section builders store the widget pointers, and the selection lists land in
 * FLists under their TSelectionList number. Filling, loading, reading back and marking fetch the
 * lists through that number, so they depend on a finished page. LoadSections carries a stored
 * record into the widgets and Record collects it again. CheckRecord hands a record and the state
 * of the radio buttons to EditorRules, and FailedControls turns a check result into the widgets
 * concerned.
 */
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
#include "commondata/UnCommonDataCommands.h"
#include "session/Session.h"
#include "ui/Marking.h"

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

// Takes the place of the shared CategoryNote below the ProcessingLaw list, because this list has a
// rule of its own: at least one legal basis must stay ticked. TCheck::NoProcessingLaw is the
// matching check result.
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
// Has no label of its own, unlike H1 to H3: buildPage appends it to the heading of the Risk
// section, whose text ends in a paragraph break for that reason.
const QString H5 = QStringLiteral(
    "Hinweis:¶"
    "Die Vorabprüfung ersetzt keine detaillierte Datenschutz- Folgenabschätzung nach Art. 35 DS-GVO. Sie "
    "liefert jedoch Hinweise, ob eine detaillierte Datenschutz-Folgenabschätz- ung vorgenommen werden sollte. "
    "Eine detailliert Datenschutz- Folgenabschätzung sollte auf jeden Fall vorgenommen werden, wenn die "
    "Vorabprüfung ein hohes Datenschutzrisiko ergibt.¶¶"
    "Mit dieser Vorabprüfung wird nach Art. 5 Abs. 1 lit. a DS-GVO ein Nachweis erbracht, dass die "
    "Datenverarbeitung rechtmäßig nach Treu und Glauben erfolgt.");

} // namespace

// The base class gets the side, object name, captions and field labels that tell this editor
// apart; everything specific to the page is done in the body. The editor opens as a blank new
// activity, and a stored record or preset name is put in afterwards through LoadSections or
// SetProcessName.
TfrmRespProcAdd::TfrmRespProcAdd(QWidget* parent, TSession& session)
    : TActivityEditor(parent, session,
                      {sideResp, QStringLiteral("frmRespProcAdd"), Caption, QStringLiteral("Verarbeitungstätigkeit:"),
                       QStringLiteral("Tätigkeit"), QStringLiteral("Datum der Einführung:")})
{
    buildPage();
    // Must follow buildPage: it dereferences ListViewDepart, ListViewTOM, FTransfer and the
    // entries of FLists, which are set while the sections are built.
    runOpeningSteps();
    edtProcess->setFocus();
}

// ---- building ----

TListSection* TfrmRespProcAdd::makeList(TSelectionList list, const QString& name, const QStringList& headers,
                                        const QString& addHint, const QString& deleteHint, const QString& note)
{
    // Creates one selection list and registers it. The caller supplies the wording, while flag
    // count, sorting and entry texts come from EditorRules, so that the rules for a list stay in
    // one place. Side is left at its default, sideResp, which suits this editor.
    TListSectionSetup setup;
    setup.Name = name;
    setup.Headers = headers;
    // Has to agree with the headers passed in: one caption column plus one column for each flag. A
    // recipient list with the headers caption, Lesen, Ändern and Löschen has four columns and
    // therefore needs a flag count of 3.
    setup.FlagCount = EditorRules::FlagCount(list);
    setup.Sorted = EditorRules::IsSorted(list);
    setup.AddHint = addHint;
    setup.DeleteHint = deleteHint;
    setup.Note = note;
    setup.Texts = EditorRules::RespEntryTexts(list);
    auto* section = new TListSection(setup, this);
    // The enum value is the array index. A list that is built but not entered here can't be
    // reached by runOpeningSteps, LoadSections, Record or FailedControls.
    FLists[std::size_t(list)] = section;
    return section;
}

// Adds the sections in the order of the form. The transfer section has its own method in the base
// class, so it splits the others into two AddSections calls, and FinishPage comes after the last
// section. An entry holds the name, the heading, the law buttons and a function that builds the
// content.
void TfrmRespProcAdd::buildPage()
{
    QWidget* page = FPage->Content();
    const QString art30 = QStringLiteral("Art. 30");
    const QString bdsg70 = QStringLiteral("§70 BDSG");
    const QString addCategory = QStringLiteral("Kategorie anlegen");
    const QString deleteCategory = QStringLiteral("Kategorie löschen");
    const QString& note = EditorTexts::CategoryNote;
    const QStringList rights = {QStringLiteral("Lesen"), QStringLiteral("Ändern"), QStringLiteral("Löschen")};

    // The builders capture page, the captions and rights by reference. They may therefore run only
    // while buildPage is active; a builder kept for later would read locals that no longer exist.
    AddSections({
        {QStringLiteral("Depart"),
         QStringLiteral("Verantwortliche Fachabteilung und Ansprechpartner¶(Art. 30 Abs. 1 S. 2 lit. a DS-GVO)"),
         {{QStringLiteral("Art30Depart"), art30, "/art-30-dsgvo/"}},
         [&] { return buildDepartments(); }},
        {QStringLiteral("Purpose"),
         QStringLiteral("Zweck der Verarbeitung.¶(Art. 30 Abs. 1 S. 2 lit. b DS-GVO; § 70 Abs. 1 Ziffer 2 BDSG)"),
         {{QStringLiteral("Art30Purpose"), art30, "/art-30-dsgvo/"},
          {QStringLiteral("Bdsg70Purpose"), bdsg70, "/bdsg/70-bdsg/"}},
         [&] {
             // Builders also set the member pointers, here memPurpose. A builder that only
             // returned its widget would leave LoadSections and Record without access to it.
             memPurpose = MakeMemo(QStringLiteral("memPurpose"), page);
             return Stack(page, {MakeText(QStringLiteral("lblPurposeQuestion"),
                                          QStringLiteral("Für welche Aufgabe oder zu welchem Ziel werden diese Daten "
                                                         "verarbeitet?"),
                                          page),
                                 memPurpose});
         }},
        {QStringLiteral("Profiling"),
         QStringLiteral("Profiling und Scoring¶(§ 70 Abs. 1 Ziffer 5 BDSG)"),
         {{QStringLiteral("Bdsg70Profiling"), bdsg70, "/bdsg/70-bdsg/"}},
         [&] { return buildProfiling(); }},
        {QStringLiteral("Method"),
         QStringLiteral("ggf. Name und Beschreibung des eingesetzten Verfahrens zur Verarbeitung "
                        "personenbezogener Daten (optional)"),
         {},
         [&] { return memMethod = MakeMemo(QStringLiteral("memMethod"), page); }},
        {QStringLiteral("Law"),
         QStringLiteral("Rechtsgrundlage der Datenverarbeitung¶(Art. 6, 85, 86, 88, 89 DS-GVO;¶"
                        "§§ 3, 4, 23-27, 31 BDSG;¶§ 70 Abs. 1 Ziffer 7 BDSG)"),
         {{QStringLiteral("Art6Law"), QString(), nullptr}},
         [&] {
             return makeList(TSelectionList::ProcessingLaw, QStringLiteral("Law"),
                             {QStringLiteral("Rechtsgrundlage der Datenverarbeitung")},
                             QStringLiteral("Rechtsgrundlage anlegen"), QStringLiteral("Rechtsgrundlage löschen"),
                             LawNote);
         }},
        {QStringLiteral("Victims"),
         QStringLiteral("Beschreibung Kategorien betroffener Personen¶(Art. 30 Abs. 1 S. 2 lit. c DS-GVO)"),
         {{QStringLiteral("Art30Victims"), art30, "/art-30-dsgvo/"}},
         [&] {
             return makeList(TSelectionList::Victims, QStringLiteral("Victims"),
                             {QStringLiteral("Kategorien betroffener Personen")}, addCategory, deleteCategory, note);
         }},
        {QStringLiteral("Cat"),
         QStringLiteral("Beschreibung Kategorien personenbezogener Daten¶(Art. 30 Abs. 1 S. 2 lit. c DS-GVO;¶"
                        "§ 70 Abs. 1 Ziffer 4 BDSG)"),
         {{QStringLiteral("Art30Cat"), art30, "/art-30-dsgvo/"},
          {QStringLiteral("Bdsg70Cat"), bdsg70, "/bdsg/70-bdsg/"},
          {QStringLiteral("Art9Cat"), QStringLiteral("Art. 9"), "/art-9-dsgvo/"},
          {QStringLiteral("Art10Cat"), QStringLiteral("Art. 10"), "/art-10-dsgvo/"}},
         [&] {
             // The group box with the special categories is created first but handed to Stack
             // last, so it follows the normal categories. The two lists stay separate selection
             // lists with separate record fields, CatNormal and CatSpecial.
             auto* special = new QGroupBox(
                 QStringLiteral(" Besondere Kategorien personenbezogener Daten (Art. 9 und 10 DS-GVO)"), page);
             special->setObjectName(QStringLiteral("gbCatSpecial"));
             auto* specialLayout = new QVBoxLayout(special);
             specialLayout->addWidget(MakeText(QStringLiteral("lblCatSpecialHelp"), H2, special));
             specialLayout->addWidget(makeList(TSelectionList::CatSpecial, QStringLiteral("CatSpecial"),
                                               {QStringLiteral("Besondere Kategorien personenbezogener Daten")},
                                               addCategory, deleteCategory, note));
             return Stack(page, {makeList(TSelectionList::CatNormal, QStringLiteral("CatNormal"),
                                          {QStringLiteral("Kategorien von personenbezogenen Daten")}, addCategory,
                                          deleteCategory, note),
                                 special});
         }},
        {QStringLiteral("Reci"),
         QStringLiteral("Kategorien von Empfängern, gegenüber denen die personenbezogenen Daten offen "
                        "gelegt worden sind oder werden.¶(Art. 30 Abs. 1 S. 2 lit. d DS-GVO; § 70 Abs. 1 "
                        "Ziffer 3 und 6 BDSG)"),
         {{QStringLiteral("Art30Reci"), art30, "/art-30-dsgvo/"},
          {QStringLiteral("Bdsg70Reci"), bdsg70, "/bdsg/70-bdsg/"}},
         [&] {
             auto* internalHeading = MakeText(QStringLiteral("lblReciInternal"),
                                              QStringLiteral("Interne Verwendung in Abteilung/Funktion"), page);
             QFont bold = internalHeading->font();
             bold.setBold(true);
             internalHeading->setFont(bold);
             auto* external = new QGroupBox(
                 QStringLiteral(" Externe Verwendung - Datenweitergabe an Dritte innerhalb der EU"), page);
             external->setObjectName(QStringLiteral("gbReciExternal"));
             auto* externalLayout = new QVBoxLayout(external);
             // The caption column is joined with the three rights, giving four headers. The order
             // of the rights must match the order of the flags in the list's rows, since the
             // columns have no other link to them.
             externalLayout->addWidget(makeList(
                 TSelectionList::ReciExternal, QStringLiteral("ReciExternal"),
                 QStringList{QStringLiteral("Kategorien externer Empfänger der Daten innerhalb der EU")} + rights,
                 QStringLiteral("Empfänger anlegen"), deleteCategory, note));
             return Stack(page,
                          {internalHeading,
                           makeList(TSelectionList::ReciInternal, QStringLiteral("ReciInternal"),
                                    QStringList{QStringLiteral("Kategorien interner Empfänger der Daten")} + rights,
                                    QStringLiteral("Empfänger anlegen"), deleteCategory, note),
                           external});
         }},
    });

    // This list is created inside the transfer section, so makeList can't be used and the setup is
    // filled by hand. FlagCount and Sorted keep their defaults: no flag columns, sorted.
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
                                   {GdprButton(QStringLiteral("Art30Transfer"), art30, "/art-30-dsgvo/")}, transferLaw,
                                   false);
    // Registers the list under its number just as makeList would. The loop in runOpeningSteps
    // visits this slot too and needs a valid section there.
    FLists[std::size_t(TSelectionList::TransferLaw)] = FTransfer->LawList();

    AddSections({
        {QStringLiteral("Deadline"),
         QStringLiteral("Fristen für die Löschung der verschiedenen Datenkategorien¶(Art. 30 Abs. 1 S. 2 "
                        "lit. f DS-GVO;¶§ 70 Abs. 1 Ziffer 8 BDSG)"),
         {{QStringLiteral("Art30Deadline"), art30, "/art-30-dsgvo/"},
          {QStringLiteral("Bdsg70Deadline"), bdsg70, "/bdsg/70-bdsg/"}},
         [&] {
             return Stack(page, {MakeText(QStringLiteral("lblDeadlineHelp"), H3, page),
                                 makeList(TSelectionList::Deadline, QStringLiteral("Deadline"),
                                          {QStringLiteral("Löschung der Daten")}, QStringLiteral("Löschfrist anlegen"),
                                          QStringLiteral("Löschfrist löschen"), EditorTexts::DeadlineNote)});
         }},
        SoftwareSection([this] {
            return makeList(TSelectionList::Software, QStringLiteral("Software"), SoftwareHeaders(),
                            QStringLiteral("Software anlegen"), QStringLiteral("Software löschen"), QString());
        }),
        {QStringLiteral("Risk"),
         QStringLiteral("Erste Bewertung des Risikos der Datenverarbeitung¶(Vorabprüfung zu Art. 35 "
                        "DS-GVO, Art. 5 Abs. 1 lit. a DS-GVO)¶¶")
             + H5,
         {{QStringLiteral("Art5Risk"), QStringLiteral("Art. 5"), "/art-5-dsgvo/"},
          {QStringLiteral("Art35Risk"), QStringLiteral("Art. 35"), "/art-35-dsgvo/"}},
         [&] { return FRisk = new TRiskSection(page); }},
        {QStringLiteral("TOM"),
         QStringLiteral("Ergriffene technische und organisatorische Maßnahmen (TOM) zur Sicherheit der "
                        "Datenverarbeitung¶(Art. 30 Abs. 1 S. 2 lit. g DS-GVO;¶Art. 32 Abs.1 DS-GVO;¶"
                        "§§ 64, 70 Abs. 1 Ziffer 9 BDSG)"),
         {{QStringLiteral("Art30TOM"), art30, "/art-30-dsgvo/"},
          {QStringLiteral("Art32TOM"), QStringLiteral("Art. 32"), "/art-32-dsgvo/"},
          {QStringLiteral("Bdsg64TOM"), QStringLiteral("§64 BDSG"), "/bdsg/64-bdsg/"},
          {QStringLiteral("Bdsg70TOM"), bdsg70, "/bdsg/70-bdsg/"}},
         [&] { return BuildToms(EditorTexts::TomHelp); }},
    });
    // Comes after both AddSections calls and the transfer section, when the page has its full
    // content.
    FinishPage();
}

// Departments are records with several columns, not plain entries, so they use the record list of
// the base class instead of TListSection. The buttons call newDepartment and editDepartment, and
// the parts are kept in members for later access.
QWidget* TfrmRespProcAdd::buildDepartments()
{
    TRecordListSetup setup;
    setup.Name = QStringLiteral("Depart");
    // The column order is a contract with the rows from LoadDepartments and with
    // ActivityLists::DepartmentIdColumn, which must point at the ID column. Moving a column here
    // alone would make ticking, updating and reading back use the wrong cell.
    setup.Headers = QStringList{QStringLiteral("Fachabteilung"), QStringLiteral("Anrede"),   QStringLiteral("Titel"),
                                QStringLiteral("Vorname"),       QStringLiteral("Nachname"), QStringLiteral("ID")};
    setup.AddCaption = QStringLiteral("Neu");
    setup.AddHint = QStringLiteral("Fachabteilung anlegen");
    setup.AddIcon = QStringLiteral(":/icons/document-new-16.png");
    setup.EditCaption = QStringLiteral("Bearbeiten");
    setup.EditHint = QStringLiteral("Fachabteilung bearbeiten");
    setup.EditIcon = QStringLiteral(":/icons/document-properties-16.png");
    const TRecordList parts = BuildRecordList(
        setup, [this] { newDepartment(); }, [this] { editDepartment(); });
    ListViewDepart = parts.List;
    toolbtnDepartAdd = parts.Add;
    toolbtnDepartEdit = parts.Edit;
    return parts.Box;
}

// Builds two independent yes/no rows. Neither button of a row is checked at first, so a new
// activity starts with the question unanswered; CheckRecord relies on this third state to demand a
// choice.
QWidget* TfrmRespProcAdd::buildProfiling()
{
    QWidget* page = FPage->Content();
    auto* box = new QWidget(page);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeText(QStringLiteral("lblProfilingHelp"), H1, box));
    // panel, yes and no are references to the member pointers, so one helper fills the members of
    // both rows. The object names are derived from name: "Scoring" gives pnlScoring, rbScoringYes
    // and rbScoringNo.
    const auto row = [this, box, layout](const QString& name, const QString& caption, QWidget*& panel,
                                         QRadioButton*& yes, QRadioButton*& no) {
        panel = new QWidget(box);
        panel->setObjectName(QStringLiteral("pnl") + name);
        // A plain QWidget takes no focus. With ClickFocus the panel accepts it from a mouse click
        // or setFocus without becoming an extra stop for the Tab key.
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
        // One group per row keeps Ja and Nein exclusive within the row, so answering Profiling
        // leaves Scoring untouched. The panel owns the group.
        auto* group = new QButtonGroup(panel);
        group->addButton(yes);
        group->addButton(no);
        h->addWidget(yes);
        h->addWidget(no);
        h->addStretch(1);
        layout->addWidget(panel);
        // Plain copies of the pointers for the click handler, which outlives this call and must
        // not depend on the reference parameters.
        QWidget* p = panel;
        QRadioButton* y = yes;
        QRadioButton* n = no;
        // Choosing restores the row's normal colour.
        for (QRadioButton* b : {y, n}) {
            // Uses clicked, which Qt emits for user action but not for setChecked, so loading a
            // record doesn't pass through here. All three widgets are unmarked together because
            // FailedControls reports all three together.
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
    // Puts the blank editor into its starting state: header first, then the choices of the current
    // client, then the transfer section. The radio buttons are not touched and stay unanswered.
    ResetHeader();
    const TClientFolder& client = FSession.CurrentClient();
    ListViewDepart->SetList(EditorLists::LoadDepartments(client));
    const EditorLists::TRespSelectionLists lists = EditorLists::LoadRespSelectionLists(client);
    // Relies on the TSelectionList values running from 0 to SelectionListCount - 1 without gaps,
    // and on LoadRespSelectionLists using the same numbering. A new list needs its enum value, its
    // section in buildPage and its loaded rows, or this loop meets an empty slot.
    for (int i = 0; i < EditorRules::SelectionListCount; ++i)
        FLists[std::size_t(i)]->List()->SetList(lists[std::size_t(i)]);
    ListViewTOM->SetList(EditorLists::LoadToms(client, TTomKind::tkVA));
    // A new activity starts without a transfer to a third country; LoadSections lets the section
    // set itself from the record later.
    FTransfer->SetOn(false);
}

void TfrmRespProcAdd::LoadSections(const TActivityRecord& r)
{
    // Mirrors the rule of NameLeft and SetProcessName: OK is available only with a name. Loading
    // fills the title without the user leaving the field, so the button has to be set here.
    btnOK->setEnabled(!ProcTitle().isEmpty());
    const auto listView = [this](TSelectionList which) { return FLists[std::size_t(which)]->List(); };
    // The record refers to departments by ID, not by their visible text, so the match goes through
    // the ID column.
    ListViewDepart->TickById(r.Responsible, ActivityLists::DepartmentIdColumn);
    memPurpose->setPlainText(r.Purpose);
    (r.Profiling ? rbProfilingYes : rbProfilingNo)->setChecked(true);
    (r.Scoring ? rbScoringYes : rbScoringNo)->setChecked(true);
    memMethod->setPlainText(r.Method);
    listView(TSelectionList::ProcessingLaw)->TickList(r.ProcessingLaw);
    listView(TSelectionList::Victims)->TickList(r.Victims);
    listView(TSelectionList::CatNormal)->TickList(r.CatNormal);
    listView(TSelectionList::CatSpecial)->TickList(r.CatSpecial);
    listView(TSelectionList::ReciInternal)->TickList(r.ReciInternal);
    listView(TSelectionList::ReciExternal)->TickList(r.ReciExternal);
    // Gets the whole record because the section covers several fields. TransferLaw therefore has
    // no TickList call among the lists here.
    FTransfer->Load(r);
    listView(TSelectionList::Deadline)->TickList(r.DelDeadline);
    listView(TSelectionList::Software)->TickList(r.Software);
    FRisk->LoadRatings(r.RiskSev, r.RiskProhab, r.RiskTotal);
    ListViewTOM->TickList(r.Toms);
}

// Presets the name from outside. The button is updated by hand, and unlike NameLeft this doesn't
// copy the name into the purpose; SetPurpose is there for that.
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
    // Reacts when the user leaves the name field. An empty name disables OK and leaves the purpose
    // alone.
    btnOK->setEnabled(!name.isEmpty());
    // Offers the name as a first purpose, but never overwrites text. With "Lohnabrechnung" and an
    // empty purpose, the purpose becomes "Lohnabrechnung"; if the name is changed afterwards, the
    // purpose keeps the old word because it is no longer empty.
    if (!name.isEmpty() && memPurpose->toPlainText().isEmpty())
        memPurpose->setPlainText(name);
}

void TfrmRespProcAdd::newDepartment()
{
    // The command starts only if the base class allows the common data to be opened; otherwise the
    // click has no effect here.
    if (CanOpenCommonData())
        CommonDataCommands::NewDepartment(FSession, this);
}

void TfrmRespProcAdd::editDepartment()
{
    const QStringList row = SelectedRecordRow(ListViewDepart);
    // An empty row means there is nothing to edit, so the command isn't started.
    if (!row.isEmpty())
        CommonDataCommands::EditDepartment(FSession, this, row);
}

void TfrmRespProcAdd::AddDepartment(const QStringList& row)
{
    AddRecordRow(ListViewDepart, row);
}

void TfrmRespProcAdd::UpdateDepartment(const QStringList& row)
{
    // Finds the row by its ID, so a department whose name or contact person has changed is still
    // matched.
    UpdateRowById(ListViewDepart, row, ActivityLists::DepartmentIdColumn);
}

// ---- record and checks ----

TActivityRecord TfrmRespProcAdd::Record() const
{
    // Collects the current state of the widgets without checking it; an incomplete form yields an
    // incomplete record, which CheckRecord then judges. Fields added to LoadSections need their
    // counterpart here, or they are lost when a loaded activity is saved.
    TActivityRecord r;
    r.ProcessName = edtProcess->text();
    r.ProcessStart = dtpStart->dateTime();
    r.ProcessChanged = dtpChanged->dateTime();
    // Reduces the department rows to the responsible ID, using the same ID column that
    // LoadSections passes to TickById.
    r.Responsible = GetResponsibleId(ListViewDepart->List(), ActivityLists::DepartmentIdColumn,
                                     ActivityLists::EntrySeparator);
    r.Purpose = EditorFields::MemoText(memPurpose);
    // False stands for both "Nein" and no answer. The record can't tell the two apart, so
    // CheckRecord looks at the buttons again.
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
    // Set after ToRecord, so the value read from the registered list is the one that remains in
    // the record.
    r.TransferLaw = list(TSelectionList::TransferLaw);
    r.DelDeadline = list(TSelectionList::Deadline);
    r.Software = list(TSelectionList::Software);
    r.RiskSev = FRisk->Severities();
    r.RiskProhab = FRisk->Likelihoods();
    r.RiskTotal = FRisk->TotalRisk();
    r.Toms = ListViewTOM->List();
    return r;
}

// Combines the record with facts it can't hold: whether the name is taken and whether the two
// questions were answered. The radio buttons are read live, so the record passed in should
// describe the current state of this same editor.
TCheck TfrmRespProcAdd::CheckRecord(const TActivityRecord& record) const
{
    EditorRules::TCheckInput input;
    input.Record = record;
    // An empty name skips the lookup and counts as not taken, which leaves it to be reported as
    // NameEmpty rather than NameTaken.
    input.NameTaken = !record.ProcessName.isEmpty() && NameTaken(record.ProcessName);
    // If neither button is checked, record.Profiling is false just as for "Nein", but
    // ProfilingChosen is false too, and that is what separates a missing answer from a negative
    // one.
    input.ProfilingChosen = rbProfilingYes->isChecked() || rbProfilingNo->isChecked();
    input.ScoringChosen = rbScoringYes->isChecked() || rbScoringNo->isChecked();
    return EditorRules::CheckActivity(input);
}

// Maps a check result to the widgets that belong to it. The method only names them and changes
// nothing, so it can stay const.
QList<QWidget*> TfrmRespProcAdd::FailedControls(TCheck check) const
{
    const auto list = [this](TSelectionList which) -> QWidget* { return FLists[std::size_t(which)]->List(); };
    // There is no default branch, so a compiler with switch warnings enabled can point out a new
    // TCheck value that isn't handled here.
    switch (check) {
    case TCheck::Ok:
    case TCheck::NoClient:
    case TCheck::NoComputing:
        // These results have no matching input field on this page, so the list is empty and
        // callers must cope with that.
        return {};
    case TCheck::NameEmpty:
    case TCheck::NameTaken:
        return {edtProcess};
    case TCheck::NoDepartment:
        return {ListViewDepart};
    case TCheck::PurposeEmpty:
        return {memPurpose};
    case TCheck::NoProfiling:
        // The panel is included with both buttons so that the whole row is covered; the click
        // handler in buildProfiling resets the same three widgets.
        return {rbProfilingYes, rbProfilingNo, pnlProfiling};
    case TCheck::NoScoring:
        return {rbScoringYes, rbScoringNo, pnlScoring};
    case TCheck::NoProcessingLaw:
        return {list(TSelectionList::ProcessingLaw)};
    case TCheck::NoVictims:
        return {list(TSelectionList::Victims)};
    case TCheck::NoCatNormal:
        return {list(TSelectionList::CatNormal)};
    case TCheck::NoRecipient:
        // Internal and external recipients share one check result, so both lists are named, the
        // external one first.
        return {list(TSelectionList::ReciExternal), list(TSelectionList::ReciInternal)};
    case TCheck::NoTransferDesc:
        return {FTransfer->Description()};
    case TCheck::NoTransferReci:
        return {FTransfer->Recipients()};
    case TCheck::NoTransferLaw:
        return {list(TSelectionList::TransferLaw)};
    case TCheck::NoWaranties:
        return {FTransfer->Waranties()};
    case TCheck::NoDeadline:
        return {list(TSelectionList::Deadline)};
    case TCheck::NoTom:
        return {ListViewTOM};
    }
    // Reached only by a value outside the cases above; it is treated like a result without a
    // field.
    return {};
}
