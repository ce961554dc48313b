/*
 * Builds the department form and carries its values between the widgets and a TDepartment. The
 * constructor creates the fields, and Data() and SetData() are mirror images that must cover the
 * same ones. On "OK" the base class calls CheckInput(), which leaves the cleaned record in FSaved,
 * and then Store(), which saves that same FSaved, so Store() depends on a check that has passed.
 * The edit dialog inherits this and replaces loading and saving.
 */
#include "commondata/UnDepartmentAdd.h"

#include "session/Session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DepartmentFiles;

namespace {

QComboBox* comboField(const QString& objectName, const QStringList& items, QWidget* parent)
{
    // The salutation's length limit applies to the title as well, since both drop-downs are made
    // here.
    return RecordForm::ComboField(objectName, items, SalutationMaxLength, NameChars, parent);
}

} // namespace

using RecordForm::Label;

namespace {
QLineEdit* lineField(const QString& objectName, const QString& chars, QWidget* parent)
{
    // One character set serves typing and pasting, so neither way in accepts more than the other.
    return RecordForm::LineField(objectName, NameMaxLength, chars, chars, parent);
}
} // namespace

TfrmDepartmentAdd::TfrmDepartmentAdd(QWidget* parent, TSession& session)
    : TRecordDialog(parent, session, QStringLiteral("frmDepartmentAdd"),
                    QStringLiteral("Fachabteilung und Ansprechpartner anlegen"))
{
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

    // addRow captures `row` by reference and advances it, so the order of calls is the order on
    // screen: the department takes row 0, the heading spans row 1, the salutation starts at row 2
    // and the note lands in row 9.
    int row = 0;
    const auto addRow = [&](QLabel* caption, QWidget* field, bool required) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1);
        if (required)
            grid->addWidget(RecordForm::RequiredStar(this), row, 2);
        ++row;
    };
    addRow(Label(QStringLiteral("lblDepartment"), QStringLiteral("Fachabteilung"), this, true), edtDepartment, true);
    grid->addWidget(Label(QStringLiteral("lblContact"),
                          QStringLiteral("Ansprechpartner zur Verarbeitung personenbezogener Daten"), this, true),
                    row++, 0, 1, 3);
    addRow(Label(QStringLiteral("lblSalutation"), QStringLiteral("Anrede"), this), cbSalutation, false);
    addRow(Label(QStringLiteral("lblTitle"), QStringLiteral("Titel"), this), cbTitle, false);
    addRow(Label(QStringLiteral("lblFirstName"), QStringLiteral("Vorname"), this), edtFirstName, true);
    addRow(Label(QStringLiteral("lblLastName"), QStringLiteral("Nachname"), this), edtLastName, true);
    addRow(Label(QStringLiteral("lblPhone"), QStringLiteral("Telefon"), this), edtPhone, false);
    addRow(Label(QStringLiteral("lblFax"), QStringLiteral("Fax"), this), edtFax, false);
    addRow(Label(QStringLiteral("lblMail"), QStringLiteral("E-Mail"), this), edtMail, false);
    RecordForm::AddRequiredNote(grid, row, this);
    grid->setColumnMinimumWidth(1, 320);

    AddButtons(main);
}

void TfrmDepartmentAdd::showEvent(QShowEvent* event)
{
    // The base class goes first because it loads the record in an edit dialog; the focus is set
    // afterwards.
    TRecordDialog::showEvent(event);
    edtDepartment->setFocus();
}

TDepartment TfrmDepartmentAdd::Data() const
{
    // The id has no widget, so it is not filled in here.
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
    // setEditText needs no matching list entry, so a stored salutation outside the suggestions can
    // be shown.
    cbSalutation->setEditText(d.Salutation);
    cbTitle->setEditText(d.Title);
    edtFirstName->setText(d.FirstName);
    edtLastName->setText(d.LastName);
    edtPhone->setText(d.Phone);
    edtFax->setText(d.Fax);
    edtMail->setText(d.Mail);
}

QList<QWidget*> TfrmDepartmentAdd::Fields() const
{
    return {edtDepartment, cbSalutation, cbTitle, edtFirstName, edtLastName, edtPhone, edtFax, edtMail};
}

TRecordDialog::TRefusal TfrmDepartmentAdd::CheckInput()
{
    // Cleaning comes before checking, so the text judged is the text saved. FSaved is overwritten
    // even when the input is then refused.
    FSaved = Cleaned(Data());
    const TCheck check = Check(FSaved);
    if (check == TCheck::Ok)
        return {};
    // The last name is the fallback: a further TCheck value without its own branch would mark that
    // field.
    QWidget* field = check == TCheck::NoDepartment  ? edtDepartment
                     : check == TCheck::NoFirstName ? edtFirstName
                                                    : edtLastName;
    return {field, CheckMessage(check)};
}

bool TfrmDepartmentAdd::Store()
{
    // The session is given FSaved itself, which is where Saved() later finds the stored record.
    return SavedBy([this] { return FSession.AddDepartment(FSaved); });
}
