#include "commondata/UnSubcontractorAdd.h"

#include "commondata/RecordFile.h"
#include "commondata/UnRecordForm.h"
#include "platform/Clock.h"
#include "storage/Errors.h"
#include "ui/DialogButtons.h"
#include "ui/InputFilter.h"
#include "ui/MsgBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace SubcontractorFiles;

namespace {

QLineEdit* lineField(const QString& objectName, int maxLength, const QString& typed, const QString& pasted,
                     QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMaxLength(maxLength);
    InputFilter::Allow(edit, typed, pasted);
    InputFilter::TrimOnExit(edit);
    return edit;
}

QLabel* label(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    return l;
}

} // namespace

TfrmSubcontractorAdd::TfrmSubcontractorAdd(QWidget* parent, const QString& clientFolder, bool encrypted)
    : QDialog(parent)
    , FSaveDir(clientFolder)
    , FEncrypted(encrypted)
{
    setObjectName(QStringLiteral("frmSubcontractorAdd"));
    setWindowTitle(QStringLiteral("Subunternehmer anlegen"));
    buildUi();
}

void TfrmSubcontractorAdd::buildUi()
{
    auto* main = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    main->addLayout(grid);

    edtName = lineField(QStringLiteral("edtName"), FieldMaxLength, NameChars, NameChars, this);
    edtContact = lineField(QStringLiteral("edtContact"), FieldMaxLength, NameChars, NameChars, this);
    edtStreet = lineField(QStringLiteral("edtStreet"), FieldMaxLength, NameChars, NameChars, this);
    edtZip = lineField(QStringLiteral("edtZip"), ZipMaxLength, ZipTypedChars, ZipChars, this);
    edtTown = lineField(QStringLiteral("edtTown"), FieldMaxLength, NameChars, NameChars, this);
    edtCountry = lineField(QStringLiteral("edtCountry"), FieldMaxLength, NameChars, NameChars, this);
    edtPhone = lineField(QStringLiteral("edtPhone"), FieldMaxLength, PhoneChars, PhoneChars, this);
    edtFax = lineField(QStringLiteral("edtFax"), FieldMaxLength, PhoneChars, PhoneChars, this);
    edtMail = lineField(QStringLiteral("edtMail"), FieldMaxLength, MailChars, MailChars, this);

    memService = new QPlainTextEdit(this);
    memService->setObjectName(QStringLiteral("memService"));
    memService->setTabChangesFocus(true);
    memService->setMinimumHeight(90);
    InputFilter::Allow(memService, NameChars);
    InputFilter::NoLineBreaks(memService);
    InputFilter::SetMaxLength(memService, ServiceMaxLengthNew);
    InputFilter::TrimOnExit(memService);

    int row = 0;
    const auto addRow = [&](QLabel* caption, QWidget* field, bool required) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1);
        if (required)
            grid->addWidget(RecordForm::RequiredStar(this), row, 2);
        ++row;
    };
    addRow(label(QStringLiteral("lblName"), QStringLiteral("Subunternehmer:"), this), edtName, true);
    addRow(label(QStringLiteral("lblContact"), QStringLiteral("Ansprechpartner:"), this), edtContact, false);
    addRow(label(QStringLiteral("lblStreet"), QStringLiteral("Straße:"), this), edtStreet, true);
    auto* place = new QWidget(this);
    auto* placeLayout = new QHBoxLayout(place);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    edtZip->setMaximumWidth(90);
    placeLayout->addWidget(edtZip);
    placeLayout->addWidget(edtTown, 1);
    addRow(label(QStringLiteral("lblZipTown"), QStringLiteral("PLZ, Ort:"), this), place, true);
    addRow(label(QStringLiteral("lblCountry"), QStringLiteral("Land:"), this), edtCountry, true);
    addRow(label(QStringLiteral("lblPhone"), QStringLiteral("Telefon:"), this), edtPhone, false);
    addRow(label(QStringLiteral("lblFax"), QStringLiteral("Fax:"), this), edtFax, false);
    addRow(label(QStringLiteral("lblMail"), QStringLiteral("E-Mail:"), this), edtMail, false);
    auto* question = label(QStringLiteral("lblServiceQuestion"),
                           QStringLiteral("Welche Verarbeitungstätigkeiten personenbezogener Daten führt dieser "
                                          "Subunternehmer in Ihrem Auftrag durch?"),
                           this);
    question->setWordWrap(true);
    grid->addWidget(question, row++, 0, 1, 3);
    addRow(label(QStringLiteral("lblService"), QStringLiteral("Tätigkeiten:"), this), memService, true);
    grid->itemAtPosition(row - 1, 0)->setAlignment(Qt::AlignTop);
    RecordForm::AddRequiredNote(grid, row, this);
    grid->setColumnMinimumWidth(1, 360);

    const TDialogButtons buttons = AddOkCancel(main, this);
    btnOK = buttons.OK;
    btnCancel = buttons.Cancel;

    connect(btnOK, &QPushButton::clicked, this, &TfrmSubcontractorAdd::okClicked);
}

void TfrmSubcontractorAdd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edtName->setFocus();
}

TSubcontractor TfrmSubcontractorAdd::Data() const
{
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

void TfrmSubcontractorAdd::okClicked()
{
    RecordForm::TrimFields({edtName, edtContact, edtStreet, edtZip, edtTown, edtCountry, edtPhone, edtFax, edtMail,
                            memService});
    TSubcontractor s = Cleaned(Data());
    const TCheck check = Check(s);
    if (check != TCheck::Ok) {
        QWidget* field = nullptr;
        switch (check) {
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
        case TCheck::Ok:
            field = memService;
            break;
        }
        RecordForm::Refuse(this, field, CheckMessage(check));
        return;
    }
    if (!Store(s))
        return;
    FSaved = s;
    accept();
}

bool TfrmSubcontractorAdd::Store(TSubcontractor& s)
{
    try {
        return !RecordForm::Refused(this, Add(FSaveDir, FEncrypted, s, Clock::Now()));
    } catch (const EVelloxError& e) {
        SaveFailed(e.Message());
        return false;
    }
}

void TfrmSubcontractorAdd::SaveFailed(const QString& message)
{
    MsgBox::Error(this, RecordFile::SaveFailedMessage(message));
}
