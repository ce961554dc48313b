#include "commondata/UnDepartmentAdd.h"

#include "commondata/RecordFile.h"
#include "commondata/UnRecordForm.h"
#include "platform/Clock.h"
#include "storage/Errors.h"
#include "ui/DialogButtons.h"
#include "ui/InputFilter.h"
#include "ui/MsgBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DepartmentFiles;

namespace {

QLineEdit* lineField(const QString& objectName, const QString& chars, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMaxLength(NameMaxLength);
    InputFilter::Allow(edit, chars);
    InputFilter::TrimOnExit(edit);
    return edit;
}

QComboBox* comboField(const QString& objectName, const QStringList& items, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setMaxVisibleItems(items.size());
    combo->setCurrentIndex(-1);
    combo->lineEdit()->setMaxLength(SalutationMaxLength);
    InputFilter::Allow(combo, NameChars);
    InputFilter::TrimOnExit(combo);
    return combo;
}

QLabel* label(const QString& objectName, const QString& text, QWidget* parent, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    if (bold) {
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
    }
    return l;
}

} // namespace

TfrmDepartmentAdd::TfrmDepartmentAdd(QWidget* parent, const QString& clientFolder, bool encrypted)
    : QDialog(parent)
    , FSaveDir(clientFolder)
    , FEncrypted(encrypted)
{
    setObjectName(QStringLiteral("frmDepartmentAdd"));
    setWindowTitle(QStringLiteral("Fachabteilung und Ansprechpartner anlegen"));
    buildUi();
}

void TfrmDepartmentAdd::buildUi()
{
    auto* main = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    main->addLayout(grid);

    edtDepartment = lineField(QStringLiteral("edtDepartment"), NameChars, this);
    cbSalutation = comboField(QStringLiteral("cbSalutation"), Salutations(), this);
    cbTitle = comboField(QStringLiteral("cbTitle"), Titles(), this);
    edtFirstName = lineField(QStringLiteral("edtFirstName"), NameChars, this);
    edtLastName = lineField(QStringLiteral("edtLastName"), NameChars, this);
    edtPhone = lineField(QStringLiteral("edtPhone"), PhoneChars, this);
    edtFax = lineField(QStringLiteral("edtFax"), PhoneChars, this);
    edtMail = lineField(QStringLiteral("edtMail"), MailChars, this);

    int row = 0;
    const auto addRow = [&](QLabel* caption, QWidget* field, bool required) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1);
        if (required)
            grid->addWidget(RecordForm::RequiredStar(this), row, 2);
        ++row;
    };
    addRow(label(QStringLiteral("lblDepartment"), QStringLiteral("Fachabteilung"), this, true), edtDepartment, true);
    grid->addWidget(label(QStringLiteral("lblContact"),
                          QStringLiteral("Ansprechpartner zur Verarbeitung personenbezogener Daten"), this, true),
                    row++, 0, 1, 3);
    addRow(label(QStringLiteral("lblSalutation"), QStringLiteral("Anrede"), this), cbSalutation, false);
    addRow(label(QStringLiteral("lblTitle"), QStringLiteral("Titel"), this), cbTitle, false);
    addRow(label(QStringLiteral("lblFirstName"), QStringLiteral("Vorname"), this), edtFirstName, true);
    addRow(label(QStringLiteral("lblLastName"), QStringLiteral("Nachname"), this), edtLastName, true);
    addRow(label(QStringLiteral("lblPhone"), QStringLiteral("Telefon"), this), edtPhone, false);
    addRow(label(QStringLiteral("lblFax"), QStringLiteral("Fax"), this), edtFax, false);
    addRow(label(QStringLiteral("lblMail"), QStringLiteral("E-Mail"), this), edtMail, false);
    RecordForm::AddRequiredNote(grid, row, this);
    grid->setColumnMinimumWidth(1, 320);

    const TDialogButtons buttons = AddOkCancel(main, this);
    btnOK = buttons.OK;
    btnCancel = buttons.Cancel;

    connect(btnOK, &QPushButton::clicked, this, &TfrmDepartmentAdd::okClicked);
}

void TfrmDepartmentAdd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edtDepartment->setFocus();
}

TDepartment TfrmDepartmentAdd::Data() const
{
    TDepartment d;
    d.Department = edtDepartment->text();
    d.Salutation = cbSalutation->currentText();
    d.Title = cbTitle->currentText();
    d.FirstName = edtFirstName->text();
    d.LastName = edtLastName->text();
    d.Phone = edtPhone->text();
    d.Fax = edtFax->text();
    d.Mail = edtMail->text();
    return d;
}

void TfrmDepartmentAdd::SetData(const TDepartment& d)
{
    edtDepartment->setText(d.Department);
    cbSalutation->setEditText(d.Salutation);
    cbTitle->setEditText(d.Title);
    edtFirstName->setText(d.FirstName);
    edtLastName->setText(d.LastName);
    edtPhone->setText(d.Phone);
    edtFax->setText(d.Fax);
    edtMail->setText(d.Mail);
}

void TfrmDepartmentAdd::okClicked()
{
    RecordForm::TrimFields({edtDepartment, cbSalutation, cbTitle, edtFirstName, edtLastName, edtPhone, edtFax,
        edtMail});
    TDepartment d = Cleaned(Data());
    const TCheck check = Check(d);
    if (check != TCheck::Ok) {
        QWidget* field = check == TCheck::NoDepartment ? edtDepartment
                         : check == TCheck::NoFirstName ? edtFirstName
                                                        : edtLastName;
        RecordForm::Refuse(this, field, CheckMessage(check));
        return;
    }
    if (!Store(d))
        return;
    FSaved = d;
    accept();
}

bool TfrmDepartmentAdd::Store(TDepartment& d)
{
    try {
        return !RecordForm::Refused(this, Add(FSaveDir, FEncrypted, d, Clock::Now()));
    } catch (const EVelloxError& e) {
        SaveFailed(e.Message());
        return false;
    }
}

void TfrmDepartmentAdd::SaveFailed(const QString& message)
{
    MsgBox::Error(this, RecordFile::SaveFailedMessage(message));
}
