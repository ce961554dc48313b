/*
 * Builds the subcontractor form and carries its values between the widgets and a TSubcontractor.
 * The fields are created in the constructor, so a derived constructor can already adjust them.
 * "OK" leads through CheckInput(), which reads the widgets with Data() and keeps the cleaned
 * result in FSaved, to Store(), which passes FSaved to the session. A new field has to be added to
 * buildUi(), Data(), SetData() and Fields() together, or its text is lost or left untrimmed.
 */
#include "commondata/UnSubcontractorAdd.h"

#include "session/Session.h"
#include "ui/InputFilter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace SubcontractorFiles;

using RecordForm::Label;
using RecordForm::LineField;

TfrmSubcontractorAdd::TfrmSubcontractorAdd(QWidget* parent, TSession& session)
    : TRecordDialog(parent, session, QStringLiteral("frmSubcontractorAdd"), QStringLiteral("Subunternehmer anlegen"))
{
    buildUi();
}

void TfrmSubcontractorAdd::buildUi()
{
    auto* main = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    main->addLayout(grid);

    edtName = LineField(QStringLiteral("edtName"), FieldMaxLength, NameChars, NameChars, this);
    edtContact = LineField(QStringLiteral("edtContact"), FieldMaxLength, NameChars, NameChars, this);
    edtStreet = LineField(QStringLiteral("edtStreet"), FieldMaxLength, NameChars, NameChars, this);
    // The one field here whose typed and pasted character sets differ; a change to one set does
    // not carry over to the other.
    edtZip = LineField(QStringLiteral("edtZip"), ZipMaxLength, ZipTypedChars, ZipChars, this);
    edtTown = LineField(QStringLiteral("edtTown"), FieldMaxLength, NameChars, NameChars, this);
    edtCountry = LineField(QStringLiteral("edtCountry"), FieldMaxLength, NameChars, NameChars, this);
    edtPhone = LineField(QStringLiteral("edtPhone"), FieldMaxLength, PhoneChars, PhoneChars, this);
    edtFax = LineField(QStringLiteral("edtFax"), FieldMaxLength, PhoneChars, PhoneChars, this);
    edtMail = LineField(QStringLiteral("edtMail"), FieldMaxLength, MailChars, MailChars, this);

    memService = new QPlainTextEdit(this);
    memService->setObjectName(QStringLiteral("memService"));
    // Tab moves on to the next control instead of putting a tab character into the text.
    memService->setTabChangesFocus(true);
    memService->setMinimumHeight(90);
    // QPlainTextEdit has no validator or length limit of its own as QLineEdit has, so each
    // restriction is attached separately.
    InputFilter::Allow(memService, NameChars);
    InputFilter::NoLineBreaks(memService);
    InputFilter::SetMaxLength(memService, ServiceMaxLengthNew);
    InputFilter::TrimOnExit(memService);

    // Counts the grid rows as addRow is called: the name is in row 0, postcode and town share row
    // 3, the question spans row 8, the activities are in row 9 and the note is in row 10.
    int row = 0;
    const auto addRow = [&](QLabel* caption, QWidget* field, bool required) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1);
        if (required)
            grid->addWidget(RecordForm::RequiredStar(this), row, 2);
        ++row;
    };
    addRow(Label(QStringLiteral("lblName"), QStringLiteral("Subunternehmer:"), this), edtName, true);
    addRow(Label(QStringLiteral("lblContact"), QStringLiteral("Ansprechpartner:"), this), edtContact, false);
    addRow(Label(QStringLiteral("lblStreet"), QStringLiteral("Straße:"), this), edtStreet, true);
    // Postcode and town sit in one grid cell through this container, so a single caption and star
    // serve both, although CheckInput() can refuse either by itself.
    auto* place = new QWidget(this);
    auto* placeLayout = new QHBoxLayout(place);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    edtZip->setMaximumWidth(90);
    placeLayout->addWidget(edtZip);
    // The stretch factor gives the town the width left over by the postcode, which stays at 90
    // pixels or less.
    placeLayout->addWidget(edtTown, 1);
    addRow(Label(QStringLiteral("lblZipTown"), QStringLiteral("PLZ, Ort:"), this), place, true);
    addRow(Label(QStringLiteral("lblCountry"), QStringLiteral("Land:"), this), edtCountry, true);
    addRow(Label(QStringLiteral("lblPhone"), QStringLiteral("Telefon:"), this), edtPhone, false);
    addRow(Label(QStringLiteral("lblFax"), QStringLiteral("Fax:"), this), edtFax, false);
    addRow(Label(QStringLiteral("lblMail"), QStringLiteral("E-Mail:"), this), edtMail, false);
    auto* question = Label(QStringLiteral("lblServiceQuestion"),
                           QStringLiteral("Welche Verarbeitungstätigkeiten personenbezogener Daten führt dieser "
                                          "Subunternehmer in Ihrem Auftrag durch?"),
                           this);
    question->setWordWrap(true);
    grid->addWidget(question, row++, 0, 1, 3);
    addRow(Label(QStringLiteral("lblService"), QStringLiteral("Tätigkeiten:"), this), memService, true);
    // addRow has already advanced `row`, so the caption just added is one row back: 9 when `row`
    // is 10. Aligned to the top, it stands beside the first line of the tall text field.
    grid->itemAtPosition(row - 1, 0)->setAlignment(Qt::AlignTop);
    RecordForm::AddRequiredNote(grid, row, this);
    grid->setColumnMinimumWidth(1, 360);

    AddButtons(main);
}

void TfrmSubcontractorAdd::showEvent(QShowEvent* event)
{
    // An edit dialog loads its record in the base call, so the focus is set after that.
    TRecordDialog::showEvent(event);
    edtName->setFocus();
}

TSubcontractor TfrmSubcontractorAdd::Data() const
{
    // No widget holds the id, so this record does not carry it.
    TSubcontractor s;
    s.Name = edtName->text();
    s.Contact = edtContact->text();
    s.Street = edtStreet->text();
    s.Zip = edtZip->text();
    s.Town = edtTown->text();
    s.Country = edtCountry->text();
    s.Phone = edtPhone->text();
    s.Fax = edtFax->text();
    s.Mail = edtMail->text();
    s.Service = memService->toPlainText();
    return s;
}

void TfrmSubcontractorAdd::SetData(const TSubcontractor& s)
{
    edtName->setText(s.Name);
    edtContact->setText(s.Contact);
    edtStreet->setText(s.Street);
    edtZip->setText(s.Zip);
    edtTown->setText(s.Town);
    edtCountry->setText(s.Country);
    edtPhone->setText(s.Phone);
    edtFax->setText(s.Fax);
    edtMail->setText(s.Mail);
    memService->setPlainText(s.Service);
}

QList<QWidget*> TfrmSubcontractorAdd::Fields() const
{
    // Postcode and town are listed themselves, not their container, because trimming works on
    // widgets that hold text.
    return {edtName, edtContact, edtStreet, edtZip, edtTown, edtCountry, edtPhone, edtFax, edtMail, memService};
}

TRecordDialog::TRefusal TfrmSubcontractorAdd::CheckInput()
{
    // The cleaned record is both what is checked and what Store() saves, so the two cannot differ.
    FSaved = Cleaned(Data());
    const TCheck check = Check(FSaved);
    // Stays null for a TCheck value without a case below, and a refusal without a field counts as
    // passed; a new value therefore needs its own case.
    QWidget* field = nullptr;
    switch (check) {
    case TCheck::Ok:
        return {};
    case TCheck::NoName:
        field = edtName;
        break;
    case TCheck::NoStreet:
        field = edtStreet;
        break;
    case TCheck::NoZip:
        field = edtZip;
        break;
    case TCheck::NoTown:
        field = edtTown;
        break;
    case TCheck::NoCountry:
        field = edtCountry;
        break;
    case TCheck::ShortService:
        field = memService;
        break;
    }
    return {field, CheckMessage(check)};
}

bool TfrmSubcontractorAdd::Store()
{
    // Working on the member lets Saved() return the stored record once the dialog has closed.
    return SavedBy([this] { return FSession.AddSubcontractor(FSaved); });
}
