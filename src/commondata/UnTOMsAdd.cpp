/*
 * Leads the user through a row of pages to a rich text document and hands that document to the
 * session to be stored. The constructor builds all pages up front and showPage() does the page
 * changes: it sets the buttons and, on the last page, generates the text from the state of the
 * earlier ones. The Next button doubles as the save button there. The pages share their state
 * through the member widgets: the two vectors of check lists run in parallel, and DocumentData()
 * reads them together with the title, the kind and the free text.
 */
#include "commondata/UnTOMsAdd.h"

#include "commondata/RichText.h"
#include "commondata/TomCatalog.h"
#include "commondata/TomFiles.h"
#include "commondata/UnRichTextToolBar.h"
#include "commondata/UnTomCheckList.h"
#include "session/Session.h"
#include "storage/Errors.h"
#include "ui/Guard.h"
#include "ui/InputFilter.h"
#include "ui/MsgBox.h"
#include "ui/RadioGroup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using TomCatalog::TTomSection;

const QString TfrmTOMsAdd::Caption = QStringLiteral("Anlage der technischen und organisatorischen Maßnahmen erstellen");
const QString TfrmTOMsAdd::NextCaption = QStringLiteral("Weiter >");
const QString TfrmTOMsAdd::BackCaption = QStringLiteral("< Zurück");
const QString TfrmTOMsAdd::SaveCaption = QStringLiteral("Speichern");

namespace {

const QString DirectoryNote = QStringLiteral(
    "Mit diesem Assistenten erstellen Sie eine Anlage der technischen und organisatorischen Maßnahmen "
    "(TOM) nach Art. 32 DS-GVO. Geben Sie der Anlage eine Bezeichnung und wählen Sie, ob sie für Sie als "
    "Verantwortlichen der Datenverarbeitung oder als Auftragsverarbeiter gilt.\n\n"
    "Auf den folgenden Seiten kreuzen Sie je Abschnitt die zutreffenden Maßnahmen an oder ergänzen eigene. "
    "Zum Schluss wird daraus das TOM-Verzeichnis erstellt, das Sie vor dem Speichern noch bearbeiten "
    "können. Die Anlage können Sie später in den Verarbeitungstätigkeiten auswählen.");

QIcon icon(const QString& name)
{
    QIcon result;
    result.addFile(QStringLiteral(":/icons/%1-16.png").arg(name), QSize(16, 16));
    result.addFile(QStringLiteral(":/icons/%1-22.png").arg(name), QSize(22, 22));
    return result;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A push button in a dialog is auto-default unless told otherwise and would take over Enter while
// it has the focus. With that turned off, Enter stays with btnNext, which the constructor makes
// the default.
QPushButton* button(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* result = new QPushButton(text, parent);
    result->setObjectName(objectName);
    result->setAutoDefault(false);
    return result;
}

} // namespace

// The client folder and the master data are copied into const members, so the pages keep working
// with the client the wizard was opened for.
TfrmTOMsAdd::TfrmTOMsAdd(QWidget* parent, TSession& session, const TClientData& client, TTomOpener opener)
    : QDialog(parent)
    , FSession(session)
    , FClientFolder(session.CurrentClient().Path())
    , FClient(client)
{
    setObjectName(QStringLiteral("frmTOMsAdd"));
    // The dialog deletes itself once it is closed, so an opener must not use its pointer after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption);
    resize(860, 620);

    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addWidget(firstPage());
    const QVector<TTomSection>& sections = TomCatalog::Sections();
    // Keeps the order of the catalogue, so section i is on page i + 1. A section without measures
    // gets the free text page, which sets memThirdCountry; DocumentData() reads that pointer
    // untested, so the catalogue must hold such a section.
    for (int i = 0; i < sections.size(); ++i)
        PageControl->addWidget(sections.at(i).HasMeasures ? sectionPage(i) : thirdCountryPage(i));
    PageControl->addWidget(lastPage());

    btnBack = button(QStringLiteral("btnBack"), BackCaption, this);
    btnBack->setIcon(icon(QStringLiteral("go-previous")));
    btnNext = button(QStringLiteral("btnNext"), NextCaption, this);
    btnNext->setIcon(icon(QStringLiteral("go-next")));
    btnNext->setDefault(true);
    btnCancel = button(QStringLiteral("btnCancel"), QStringLiteral("Abbrechen"), this);
    connect(btnBack, &QPushButton::clicked, this, ui::Guarded(this, [this] { backClicked(); }));
    connect(btnNext, &QPushButton::clicked, this, ui::Guarded(this, [this] { nextClicked(); }));
    connect(btnCancel, &QPushButton::clicked, this, &TfrmTOMsAdd::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    buttons->addSpacing(12);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);

    // Item 0 stands for tkVA and item 1 for tkAV, as Kind() reads them back. When the opener fixes
    // the kind, the other choice is disabled: with tkVA fixed, item 0 is selected and button 1
    // cannot be clicked.
    const TTomKindChoice choice = TomKindChoice(opener);
    rgKind->SetItemIndex(choice.Kind == TTomKind::tkVA ? 0 : 1);
    if (choice.Fixed)
        rgKind->Button(choice.Kind == TTomKind::tkVA ? 1 : 0)->setEnabled(false);

    // Comes after the buttons and pages exist, because it sets the state of both.
    showPage(0);
    edtTitle->setFocus();
}

QWidget* TfrmTOMsAdd::firstPage()
{
    auto* page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("TabSheetDirectory"));
    auto* group = new QGroupBox(QStringLiteral("TOM Verzeichnis erstellen"), page);
    auto* label = new QLabel(QStringLiteral("Bezeichnung:"), group);
    edtTitle = new QLineEdit(TomFiles::DefaultTitle, group);
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    // The title goes into the file name that nextClicked() has built, hence the limit on its
    // length and the filter on its characters.
    edtTitle->setMaxLength(TomFiles::TitleMaxLength);
    label->setBuddy(edtTitle);
    InputFilter::Allow(edtTitle, TomFiles::TitleFilter);
    // Connected only after the default title, the length limit and the filter are in place:
    // updateNext() uses btnNext, which the constructor creates after this page.
    connect(edtTitle, &QLineEdit::textChanged, this, &TfrmTOMsAdd::updateNext);
    rgKind = new TRadioGroup(
        QStringLiteral("rgKind"), QStringLiteral("Verzeichnis für:"),
        {QStringLiteral("den Verantwortlichen der Datenverarbeitung"), QStringLiteral("Auftragsverarbeiter")}, group);

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(label);
    groupLayout->addWidget(edtTitle);
    groupLayout->addSpacing(8);
    groupLayout->addWidget(rgKind);
    groupLayout->addSpacing(8);
    groupLayout->addWidget(note(DirectoryNote, group));
    groupLayout->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    return page;
}

QWidget* TfrmTOMsAdd::sectionPage(int index)
{
    const TTomSection& section = TomCatalog::Sections().at(index);
    auto* page = new QWidget(PageControl);
    // The last character of the section number is dropped for the object name, so "2." would give
    // "TabSheet2". The number must not be empty, as chopped(1) needs at least one character.
    page->setObjectName(QStringLiteral("TabSheet") + section.Number.chopped(1));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(section.ChapterHeading + QLatin1Char('\n') + section.Heading, page));
    layout->addWidget(note(section.Description + QStringLiteral("\n\n") + TomCatalog::TickHint, page));

    auto* lists = new QHBoxLayout;
    // Builds one titled list with its add button. The helper may capture by reference because it
    // is used only within this call; the click handler outlives the call and therefore takes the
    // list pointer by value. The object names repeat on the other section pages, so a search by
    // name has to start from the page.
    const auto addList = [&](const QString& name, const QString& title, const QStringList& items, bool sorted) {
        auto* group = new QGroupBox(title, page);
        auto* list = new TTomCheckList(QStringLiteral("chl") + name, items, sorted, group);
        auto* add = button(QStringLiteral("btnAdd") + name, QStringLiteral("Maßnahme hinzufügen"), group);
        add->setIcon(icon(QStringLiteral("list-add")));
        connect(add, &QPushButton::clicked, this, ui::Guarded(this, [this, list] { addMeasure(list); }));
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(list, 1);
        groupLayout->addWidget(add, 0, Qt::AlignLeft);
        lists->addWidget(group, 1);
        return list;
    };
    // Both vectors grow by one list per section page. DocumentData() depends on this, since it
    // uses one index for the two of them.
    FTechnical << addList(QStringLiteral("Technical"), TomCatalog::TechnicalListName, section.Technical, true);
    FOrganisational << addList(QStringLiteral("Organisational"), TomCatalog::OrganisationalListName,
                               section.Organisational, section.OrganisationalSorted);
    layout->addLayout(lists, 1);
    return page;
}

QWidget* TfrmTOMsAdd::thirdCountryPage(int index)
{
    const TTomSection& section = TomCatalog::Sections().at(index);
    auto* page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("TabSheet") + section.Number.chopped(1));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(section.ChapterHeading + QLatin1Char('\n') + section.Heading, page));
    layout->addWidget(note(section.Description, page));
    memThirdCountry = new QPlainTextEdit(page);
    memThirdCountry->setObjectName(QStringLiteral("memThirdCountry"));
    // The same characters are kept out here as in the editor of the last page, since this text
    // goes into the generated document.
    InputFilter::Forbid(memThirdCountry, TomDocument::ForbiddenEditorChars);
    layout->addWidget(memThirdCountry, 1);
    return page;
}

QWidget* TfrmTOMsAdd::lastPage()
{
    auto* page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("TabSheetTOM"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("TOM-Verzeichnis"), page));
    layout->addWidget(note(QStringLiteral("Ergänzen Sie hier Ihr TOM-Verzeichnis, bevor Sie es speichern"), page));
    reTOM = new QTextEdit(page);
    reTOM->setObjectName(QStringLiteral("reTOM"));
    RichText::PrepareDocument(reTOM->document());
    InputFilter::Forbid(reTOM, TomDocument::ForbiddenEditorChars);
    FToolBar = new TRichTextToolBar(reTOM, page);
    layout->addWidget(FToolBar);
    layout->addWidget(reTOM, 1);
    return page;
}

// Index 1 is tkAV; any other index counts as tkVA.
TTomKind TfrmTOMsAdd::Kind() const
{
    return rgKind->ItemIndex() == 1 ? TTomKind::tkAV : TTomKind::tkVA;
}

QString TfrmTOMsAdd::Title() const
{
    return edtTitle->text();
}

int TfrmTOMsAdd::PageCount() const
{
    return PageControl->count();
}

int TfrmTOMsAdd::PageIndex() const
{
    return PageControl->currentIndex();
}

// Collects the input afresh on each call, so the result shows the pages as they are now. The loop
// may run over the size of FTechnical alone because sectionPage() fills both vectors together.
TTomDocumentData TfrmTOMsAdd::DocumentData() const
{
    TTomDocumentData data;
    data.Kind = Kind();
    data.Title = Title();
    // The address block depends on the kind, so the kind has to be set first.
    data.ClientAddress = TomDocument::ClientAddress(FClient, data.Kind);
    for (int i = 0; i < FTechnical.size(); ++i) {
        data.TickedTechnical << FTechnical.at(i)->Ticked();
        data.TickedOrganisational << FOrganisational.at(i)->Ticked();
    }
    data.ThirdCountry = memThirdCountry->toPlainText();
    return data;
}

// Asks until the text is accepted or the user cancels. The text is declared outside the loop, so a
// rejected wording is passed to the next query instead of being lost.
void TfrmTOMsAdd::addMeasure(TTomCheckList* list)
{
    QString text;
    for (;;) {
        if (!MsgBox::InputQuery(this, TomCatalog::AddMeasureCaption, TomCatalog::AddMeasurePrompt, text))
            return;
        // Trimmed before the check, so blanks around a measure neither hide a duplicate nor end up
        // in the list. The check covers this one list; the other list of the page is not compared.
        text = text.trimmed();
        switch (TomCatalog::CheckNewMeasure(list->Items(), text)) {
        case TomCatalog::TMeasureCheck::mcEmpty:
            // Continues the for loop, not the switch: an empty input brings the prompt back
            // without a warning.
            continue;
        case TomCatalog::TMeasureCheck::mcInvalid:
            MsgBox::Warning(this, TomCatalog::InvalidMeasureMessage(text));
            continue;
        case TomCatalog::TMeasureCheck::mcDuplicate:
            MsgBox::Warning(this, TomCatalog::DuplicateMeasureMessage(text));
            continue;
        case TomCatalog::TMeasureCheck::mcOk:
            list->AddTicked(text);
            list->setFocus();
            return;
        }
    }
}

// Moves one page on, or saves when the last page is showing.
void TfrmTOMsAdd::nextClicked()
{
    const int page = PageControl->currentIndex();
    if (page == PageControl->count() - 1) {
        save();
        return;
    }
    // A title that is already taken for this kind is reported before the user works through the
    // sections. Title and kind can be changed on page 0 alone, so the way forward from there
    // always passes this check. If the check itself fails, the wizard stays on the page too.
    if (page == 0) {
        try {
            if (TomFiles::Exists(TomFiles::FileName(FClientFolder, Kind(), Title()))) {
                MsgBox::Warning(this, TomFiles::ExistsMessage(Title()));
                edtTitle->setFocus();
                return;
            }
        } catch (const EVelloxError& e) {
            MsgBox::Error(this, e.Message());
            return;
        }
    }
    // The last page has returned above, so page + 1 exists.
    showPage(page + 1);
}

void TfrmTOMsAdd::backClicked()
{
    const int page = PageControl->currentIndex();
    if (page > 0)
        showPage(page - 1);
}

// The page and the buttons are switched before the document is generated, so that a question from
// generateDocument() appears over the finished last page.
void TfrmTOMsAdd::showPage(int index)
{
    const bool last = index == PageControl->count() - 1;
    PageControl->setCurrentIndex(index);
    btnBack->setEnabled(index > 0);
    btnNext->setText(last ? SaveCaption : NextCaption);
    btnNext->setIcon(icon(last ? QStringLiteral("document-save") : QStringLiteral("go-next")));
    updateNext();
    if (last) {
        generateDocument();
        reTOM->setFocus();
    }
}

// A title of blanks alone counts as empty. The state matters on the later pages as well, so
// showPage() calls this for them too.
void TfrmTOMsAdd::updateNext()
{
    btnNext->setEnabled(!edtTitle->text().trimmed().isEmpty());
}

void TfrmTOMsAdd::generateDocument()
{
    // Asks only when the document is marked as modified. "No" keeps the edited text and the
    // cursor, and changes made meanwhile on the earlier pages then do not reach the text.
    if (reTOM->document()->isModified() && !MsgBox::AskYesNo(this, TomDocument::RebuildQuestion, MsgBox::Icon::Warning))
        return;
    TomDocument::Build(reTOM->document(), DocumentData());
    // A new cursor stands at the start of the document, so the user sees the beginning of the
    // text; the tool bar is then brought in line with that place.
    reTOM->setTextCursor(QTextCursor(reTOM->document()));
    FToolBar->UpdateState();
}

// On an error the wizard stays open with the text, so the user can try again. Saved() is emitted
// before accept(), because closing also sets off the deletion of the dialog.
bool TfrmTOMsAdd::save()
{
    const TTomKind kind = Kind();
    const QString title = Title();
    try {
        FSession.AddTom(kind, title, *reTOM->document());
    } catch (const EVelloxError& e) {
        MsgBox::Error(this, e.Message());
        return false;
    }
    emit Saved(kind, title);
    accept();
    return true;
}

// Escape and the close button reach this through QDialog. If the answer is no, the dialog stays
// visible and Qt ignores the close request. A successful save ends through accept() and is not
// asked.
void TfrmTOMsAdd::reject()
{
    if (MsgBox::AskYesNo(this, TomDocument::CancelQuestion))
        QDialog::reject();
}
