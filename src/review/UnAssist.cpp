/*
 * Leads the user through setting up a client's record in three pages: group, main department and a
 * list of standard activities to tick. Next checks the current page and moves on; on the last page
 * it starts run, which saves the department and then opens an editor for one ticked activity after
 * another, each after a countdown. The countdown spins a nested event loop, so Interrupt and
 * reject can be called while run is still on the stack; FRunning and FStopProcess carry the state
 * between them. An interrupted run leaves a to-do list that prepareActivities ticks again when the
 * dialog is next opened, and a run that gets to the end deletes it.
 */
#include "review/UnAssist.h"

#include "activities/UnRespProcAdd.h"
#include "commondata/CommonDataLists.h"
#include "commondata/DepartmentFiles.h"
#include "commondata/UnRecordForm.h"
#include "platform/Clock.h"
#include "platform/PendingEvents.h"
#include "review/AssistRules.h"
#include "review/StandardActivities.h"
#include "session/ActivityList.h"
#include "session/Session.h"
#include "storage/Errors.h"
#include "ui/CommandHost.h"
#include "ui/Guard.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"
#include "ui/RadioGroup.h"

#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

// Wait before each editor in milliseconds, shared by all instances and changeable at run time; at
// 0 the countdown's loop is not entered and the editor opens at once.
int TfrmAssist::CountdownMs = 5000;

namespace {

const QString NextCaption = QStringLiteral("Weiter >");
const QString FinishCaption = QStringLiteral("Fertigstellen");
// Besides pacing the display, this bounds the delay of an interruption: countdown looks at
// FStopProcess only between two waits.
constexpr int CountdownStepMs = 200;
constexpr int HintShownMs = 5000;

QLabel* boldLabel(const QString& objectName, const QString& text, QWidget* parent)
{
    return RecordForm::Label(objectName, text, parent, true);
}

QLabel* textLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QComboBox* comboField(const QString& objectName, const QStringList& items, QWidget* parent)
{
    return RecordForm::ComboField(objectName, items, AssistRules::FieldMaxLength, DepartmentFiles::NameChars, parent);
}

QLineEdit* lineField(const QString& objectName, const QString& chars, QWidget* parent)
{
    return RecordForm::LineField(objectName, AssistRules::FieldMaxLength, chars, chars, parent);
}

// Waits without blocking: the nested loop goes on delivering events, so clicks are handled before
// this returns and may change the dialog's state. The loop is also the timer's context, so the
// timer cannot fire into a loop that is gone.
void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Takes away the enabled flag only; the tick stays. isOffered and tickedNames therefore differ for
// an item that has been disabled.
void disable(QListWidgetItem* item)
{
    item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
}

// The activity editor of the responsible party, with the standard activity as name and purpose.
void openActivityEditor(QWidget* parent, TSession& session, const QString& name)
{
    // Without a client nothing opens, and run goes on as if the editor had been closed.
    if (!session.HasClient())
        return;
    auto* editor = new TfrmRespProcAdd(parent, session);
    // With this attribute QDialog::exec deletes the dialog before it returns, so `editor` must not
    // be used after that call.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->SetProcessName(name);
    editor->SetPurpose(name);
    editor->exec();
}

} // namespace

// The pages are built before the signals are connected because buildActivitiesPage creates
// btnInterrupt and CheckListBox. The default FOpenEditor holds the session by reference, so the
// session must outlive the dialog.
TfrmAssist::TfrmAssist(QWidget* parent, TSession& session, ICommandHost& host)
    : QDialog(parent)
    , FSession(session)
    , FHost(host)
    , FOpenEditor(
          [&session](QWidget* editorParent, const QString& name) { openActivityEditor(editorParent, session, name); })
{
    setObjectName(QStringLiteral("frmAssist"));
    setWindowTitle(AssistRules::Caption);
    const TClientFolder& client = FSession.CurrentClient();

    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The order of adding sets the page indexes, which must agree with pgWelcome, pgDepartment and
    // pgActivities: showPage passes those values on as indexes and Back counts down by one.
    PageControl->addWidget(buildWelcomePage());
    PageControl->addWidget(buildDepartmentPage());
    PageControl->addWidget(buildActivitiesPage());

    btnBack = new QPushButton(QStringLiteral("< Zurück"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnBack->setAutoDefault(false);
    btnNext = new QPushButton(NextCaption, this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    // Enter presses this button; the others give up autoDefault so that they do not become the
    // default when they have the focus.
    btnNext->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    buttons->addSpacing(12);
    buttons->addWidget(btnCancel);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
    resize(820, 600);

    connect(btnNext, &QPushButton::clicked, this, ui::Guarded(this, [this] { Next(); }));
    connect(btnBack, &QPushButton::clicked, this, ui::Guarded(this, [this] { Back(); }));
    connect(btnCancel, &QPushButton::clicked, this, &TfrmAssist::reject);
    connect(btnInterrupt, &QPushButton::clicked, this, ui::Guarded(this, [this] { Interrupt(); }));
    connect(CheckListBox, &QListWidget::itemChanged, this, [this] { updateEstimate(); });
    connect(CheckListBox, &QListWidget::itemEntered, this, &TfrmAssist::showHint);

    // The first two pages appear only when the client has neither a listed activity nor a
    // department; one of them is enough to skip both.
    if (!FSession.Activities(sideResp).HasListed() && CommonDataLists::Departments(client).isEmpty()) {
        showPage(pgWelcome);
        return;
    }
    // A client that has begun its record goes straight to the activities.
    showPage(pgActivities);
    // The skipped pages stay out of reach, so edtDepartment remains empty and run does not save a
    // department.
    btnBack->hide();
    prepareActivities();
}

QWidget* TfrmAssist::buildWelcomePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsWelcome"));
    QStringList groups;
    for (const AssistRules::TGroup& group : AssistRules::Groups())
        groups << group.Caption;
    rgGroup = new TRadioGroup(QStringLiteral("rgGroup"), QStringLiteral("Sie sind..."), groups, page);
    // No group is preselected, so that Next can tell a missing choice by the negative index.
    rgGroup->SetItemIndex(-1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(boldLabel(QStringLiteral("lblWelcome"), QStringLiteral("Willkommen"), page));
    layout->addWidget(textLabel(
        QStringLiteral("Dieser Assistent hilft Ihnen bei der Erstellung Ihres DS-GVO Verarbeitungsverzeichnisses."),
        page));
    layout->addSpacing(8);
    layout->addWidget(rgGroup);
    layout->addStretch();
    return page;
}

QWidget* TfrmAssist::buildDepartmentPage()
{
    using namespace DepartmentFiles;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsDepartment"));
    edtDepartment = lineField(QStringLiteral("edtDepartment"), NameChars, page);
    cbSalutation = comboField(QStringLiteral("cbSalutation"), Salutations(), page);
    cbTitle = comboField(QStringLiteral("cbTitle"), AssistRules::Titles(), page);
    edtFirstName = lineField(QStringLiteral("edtFirstName"), NameChars, page);
    edtLastName = lineField(QStringLiteral("edtLastName"), NameChars, page);
    edtPhone = lineField(QStringLiteral("edtPhone"), PhoneChars, page);
    edtFax = lineField(QStringLiteral("edtFax"), PhoneChars, page);
    edtMail = lineField(QStringLiteral("edtMail"), MailChars, page);

    auto* grid = new QGridLayout;
    int row = 0;
    // `row` is captured by reference and counts on with each call; after the eight fields it is
    // the row for the note on required fields.
    const auto addRow = [&](const QString& caption, QWidget* field, bool required) {
        grid->addWidget(new QLabel(caption, page), row, 0);
        grid->addWidget(field, row, 1);
        if (required)
            grid->addWidget(RecordForm::RequiredStar(page), row, 2);
        ++row;
    };
    addRow(QStringLiteral("Hauptabteilung"), edtDepartment, true);
    addRow(QStringLiteral("Anrede"), cbSalutation, false);
    addRow(QStringLiteral("Titel"), cbTitle, false);
    addRow(QStringLiteral("Vorname"), edtFirstName, true);
    addRow(QStringLiteral("Nachname"), edtLastName, true);
    addRow(QStringLiteral("Telefon"), edtPhone, false);
    addRow(QStringLiteral("Fax"), edtFax, false);
    addRow(QStringLiteral("E-Mail"), edtMail, false);
    RecordForm::AddRequiredNote(grid, row, page);
    grid->setColumnMinimumWidth(1, 320);
    // The empty fourth column takes the spare width, so that the fields and their stars stay
    // together at the left.
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(boldLabel(QStringLiteral("lblDepartmentTitle"), QStringLiteral("Hauptabteilung"), page));
    layout->addWidget(textLabel(QStringLiteral("Geben Sie hier die Hauptabteilung an, die für die Verarbeitung "
                                               "personenbezogener Daten zuständig ist. Der Hauptabteilung unterstehen "
                                               "alle anderen Abteilungen Ihres Hauses."),
                                page));
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

QWidget* TfrmAssist::buildActivitiesPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsActivities"));
    CheckListBox = new QListWidget(page);
    CheckListBox->setObjectName(QStringLiteral("CheckListBox"));
    // Without mouse tracking itemEntered would come only while a mouse button is held, and
    // showHint would not follow the pointer.
    CheckListBox->setMouseTracking(true);
    for (const QString& name : StandardActivities::Names()) {
        auto* item = new QListWidgetItem(name, CheckListBox);
        // Being enabled doubles as "still open" here: disable removes that flag from an activity
        // that is taken, passed over or done.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }

    auto* box = new QFrame(page);
    box->setObjectName(QStringLiteral("pnlEstimate"));
    box->setFrameShape(QFrame::StyledPanel);
    lblEstimate = new QLabel(AssistRules::InitialEstimateText(), box);
    lblEstimate->setObjectName(QStringLiteral("lblEstimate"));
    lblCountdown = new QLabel(box);
    lblCountdown->setObjectName(QStringLiteral("lblCountdown"));
    QFont large = lblCountdown->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    large.setBold(true);
    lblCountdown->setFont(large);
    lblCountdown->setAlignment(Qt::AlignCenter);
    btnInterrupt = new QPushButton(QStringLiteral("Unterbrechen"), box);
    btnInterrupt->setObjectName(QStringLiteral("btnInterrupt"));
    btnInterrupt->setAutoDefault(false);
    // Shown by run only, as there is nothing to interrupt before.
    btnInterrupt->hide();
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(
        boldLabel(QStringLiteral("lblEstimateTitle"), QStringLiteral("Voraussichtliche Restzeit"), box));
    boxLayout->addWidget(lblEstimate);
    boxLayout->addSpacing(12);
    boxLayout->addWidget(lblCountdown);
    boxLayout->addStretch();
    boxLayout->addWidget(btnInterrupt);

    auto* columns = new QHBoxLayout;
    columns->addWidget(CheckListBox, 1);
    columns->addWidget(box);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        boldLabel(QStringLiteral("lblActivitiesTitle"), QStringLiteral("Verarbeitungstätigkeiten"), page));
    layout->addWidget(textLabel(AssistRules::ActivitiesText(), page));
    layout->addLayout(columns, 1);
    return page;
}

int TfrmAssist::CurrentPage() const
{
    return PageControl->currentIndex();
}

void TfrmAssist::showPage(int page)
{
    PageControl->setCurrentIndex(page);
    btnBack->setEnabled(page != pgWelcome);
    btnNext->setText(page == pgActivities ? FinishCaption : NextCaption);
}

// Disables the activities the responsible party already lists and ticks those of the saved to-do
// list, then counts once.
void TfrmAssist::prepareActivities()
{
    QStringList existing;
    const TActivityList& activities = FSession.Activities(sideResp);
    for (int i = 0; i < activities.ListedCount(); ++i)
        existing << activities.Listed(i).Process;
    // Each change of flags or tick would emit itemChanged and make updateEstimate go through the
    // whole list again; the call at the end replaces them all.
    const QSignalBlocker quiet(CheckListBox);
    for (int i = 0; i < CheckListBox->count(); ++i) {
        QListWidgetItem* item = CheckListBox->item(i);
        if (AssistRules::IsTaken(item->text(), existing))
            disable(item);
    }
    for (const QString& name : AssistRules::ReadTodoList(FSession.CurrentClient())) {
        PendingEvents::Process();
        // A saved name that is not in the catalogue finds no item and is dropped. One that is
        // already listed gets its tick but stays disabled, so it is neither counted nor run.
        for (QListWidgetItem* item : CheckListBox->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive))
            item->setCheckState(Qt::Checked);
    }
    updateEstimate();
}

// Ticked and still enabled: the activities that the estimate counts and run opens.
bool TfrmAssist::isOffered(const QListWidgetItem* item)
{
    return item->checkState() == Qt::Checked && (item->flags() & Qt::ItemIsEnabled);
}

// Counts from the items each time instead of keeping a total. Ten open activities take 10 * 462 s
// = 4620 s, shown as "01:17 h"; at 09:00 the end is given as "10:17 Uhr".
void TfrmAssist::updateEstimate()
{
    int count = 0;
    for (int i = 0; i < CheckListBox->count(); ++i)
        count += isOffered(CheckListBox->item(i)) ? 1 : 0;
    lblEstimate->setText(AssistRules::EstimateText(count, Clock::Now()));
}

void TfrmAssist::showHint(QListWidgetItem* item)
{
    // The same name is not shown twice in a row: coming back to an item brings its hint only after
    // another item has been entered.
    if (!item || item->text() == FHint)
        return;
    FHint = item->text();
    QToolTip::hideText();
    QToolTip::showText(QCursor::pos(), FHint, CheckListBox, QRect(), HintShownMs);
}

// Takes every ticked item, disabled ones too, so a list written during a run also holds the
// activities already gone through. Those whose activity is listed by then are disabled by
// prepareActivities when the dialog is next opened; the rest are offered again.
QStringList TfrmAssist::tickedNames() const
{
    QStringList names;
    for (int i = 0; i < CheckListBox->count(); ++i) {
        if (CheckListBox->item(i)->checkState() == Qt::Checked)
            names << CheckListBox->item(i)->text();
    }
    return names;
}

void TfrmAssist::Next()
{
    switch (CurrentPage()) {
    case pgWelcome: {
        const int group = rgGroup->ItemIndex();
        if (group < 0) {
            MsgBox::Warning(this, AssistRules::NoGroupMessage());
            return;
        }
        // The radio buttons were filled from Groups() in the same order, so the chosen index fits
        // both.
        const QString department = AssistRules::Groups()[group].MainDepartment;
        // A group without a department name keeps what the field holds, for instance what was
        // typed before going back.
        if (!department.isEmpty())
            edtDepartment->setText(department);
        showPage(pgDepartment);
        cbSalutation->setFocus();
        Marking::Mark(cbSalutation);
        return;
    }
    case pgDepartment:
        if (checkDepartment())
            showPage(pgActivities);
        return;
    // Only the activities page is left, where the button reads "Fertigstellen".
    default:
        run();
        return;
    }
}

// Goes back without checking or saving; the fields keep their contents.
void TfrmAssist::Back()
{
    if (CurrentPage() > pgWelcome)
        showPage(CurrentPage() - 1);
}

bool TfrmAssist::checkDepartment()
{
    // Trimming comes before the test, so that a field holding only blanks counts as empty.
    RecordForm::TrimFields(
        {edtDepartment, cbSalutation, cbTitle, edtFirstName, edtLastName, edtPhone, edtFax, edtMail});
    const std::pair<QLineEdit*, QString> required[] = {
        {edtDepartment, AssistRules::NoDepartmentMessage()},
        {edtFirstName, AssistRules::NoFirstNameMessage()},
        {edtLastName, AssistRules::NoLastNameMessage()},
    };
    // Stops at the first empty field, so the user gets one message at a time, in the order of the
    // page.
    for (const auto& [field, message] : required) {
        if (field->text().isEmpty()) {
            RecordForm::Refuse(this, field, message);
            return false;
        }
    }
    return true;
}

// Stores the fields as the main department. A failure is shown here and returned as false, which
// lets run stop before it has locked any control, so the user can press the button again.
bool TfrmAssist::saveMainDepartment()
{
    DepartmentFiles::TDepartment department;
    department.Department = edtDepartment->text();
    department.Salutation = cbSalutation->currentText();
    department.Title = cbTitle->currentText();
    department.FirstName = edtFirstName->text();
    department.LastName = edtLastName->text();
    department.Phone = edtPhone->text();
    department.Fax = edtFax->text();
    department.Mail = edtMail->text();
    try {
        FSession.SaveMainDepartment(department);
    } catch (const EVelloxError& e) {
        MsgBox::Error(this, RecordFile::SaveFailedMessage(e.Message()));
        return false;
    }
    return true;
}

void TfrmAssist::run()
{
    // The field is empty when the dialog opened straight at the activities; there is no department
    // to save then.
    if (!edtDepartment->text().trimmed().isEmpty() && !saveMainDepartment())
        return;
    btnInterrupt->setEnabled(true);
    btnInterrupt->show();
    // Only btnInterrupt stays usable. Nothing enables the others again, because a run that reaches
    // its end closes the dialog.
    for (QWidget* control : {static_cast<QWidget*>(btnBack), static_cast<QWidget*>(btnNext),
                             static_cast<QWidget*>(btnCancel), static_cast<QWidget*>(CheckListBox)})
        control->setEnabled(false);
    FStopProcess = false;
    FRunning = true;
    // Also covers an exception that leaves run: with FRunning still set, reject would ignore every
    // attempt to close the dialog.
    const auto finished = qScopeGuard([this] { FRunning = false; });

    for (int i = 0; i < CheckListBox->count(); ++i) {
        QListWidgetItem* item = CheckListBox->item(i);
        if (!isOffered(item)) {
            // Items passed over are greyed as well, so that behind the current position nothing
            // looks open any more.
            disable(item);
            continue;
        }
        countdown();
        // Tested between the countdown and the editor, so the activity whose countdown was
        // interrupted is not opened.
        if (FStopProcess)
            break;
        // An editor that fails is reported; the run goes on with the next activity.
        ui::RunGuarded(this, [&] { FOpenEditor(this, item->text()); });
        // Disabled before the count, so that the estimate covers only the activities still ahead.
        disable(item);
        updateEstimate();
    }
    // After an interruption the list just written must stay for the next time; only a run through
    // all items makes it obsolete.
    if (!FStopProcess)
        ui::RunGuarded(this, [this] { AssistRules::DeleteTodoList(FSession.CurrentClient()); });
    FRunning = false;
    accept();
}

// Measures against a running clock instead of adding up steps, so time spent on handling events
// does not lengthen the wait.
void TfrmAssist::countdown()
{
    QElapsedTimer clock;
    clock.start();
    const auto show = [&] {
        // The last wait can end a little late; the lower bound keeps the display from going
        // negative.
        const qint64 left = std::max<qint64>(0, CountdownMs - clock.elapsed());
        // Rounded to the nearest second: 4600 ms left shows 5, 4400 ms shows 4, and below half a
        // second it shows 0.
        lblCountdown->setText(QString::number(qRound(double(left) / 1000.0)));
    };
    lblCountdown->setText(QString::number(qRound(CountdownMs / 1000.0)));
    while (clock.elapsed() < CountdownMs && !FStopProcess) {
        // The last step is cut to what remains: after 4900 of 5000 ms it waits 100 ms, not 200.
        waitMs(int(std::min<qint64>(CountdownStepMs, CountdownMs - clock.elapsed())));
        show();
    }
    // Keeps a stale number from standing there while the editor is open.
    lblCountdown->clear();
}

// Runs inside the countdown's event loop while run waits further down the stack. It only saves the
// names and sets the flag; run then leaves its loop and closes the dialog.
void TfrmAssist::Interrupt()
{
    btnInterrupt->setEnabled(false);
    // A list that could not be written leaves the run going; the user may try again.
    auto retry = qScopeGuard([this] { btnInterrupt->setEnabled(true); });
    AssistRules::WriteTodoList(FSession.CurrentClient(), tickedNames());
    // Reached only when the list has been written; from here on the button stays disabled, as the
    // run is about to end.
    retry.dismiss();
    FStopProcess = true;
}

// The cancel button, Escape and the window's close button all arrive here. During a run they are
// ignored, since run is still working with the dialog; before it, a confirmed cancel drops the
// entries, because the department is saved only in run.
void TfrmAssist::reject()
{
    if (FRunning)
        return;
    if (MsgBox::AskYesNo(this, AssistRules::CancelQuestion()))
        QDialog::reject();
}
