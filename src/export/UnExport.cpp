/*
 * Lets the user choose side, sections and format, turns the choice into TExportRunOptions and
 * carries out a TExportRun from the dialog. The run is one synchronous call that handles pending
 * events through a callback, so the dialog stays responsive and its own slots can be entered while
 * RunExport() is still active. FProcessing guards against that: it blocks a second run and keeps
 * the dialog open. Cancelling only sets FStopProcess, which the run asks for through
 * StopRequested. beginRun() and endRun() must stay paired, as they switch the visible page, the
 * controls and the wait cursor.
 */
#include "export/UnExport.h"

#include "export/ExportMessages.h"
#include "platform/PendingEvents.h"
#include "reports/PrintMessages.h"
#include "reports/UnReportDialogs.h"
#include "reports/UnReportOutput.h"
#include "storage/Errors.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// Formats, FormatNames and FFormats share one index, so a new format needs an entry at the same
// place in both lists and a larger FFormats.
constexpr TExportFormat Formats[] = {TExportFormat::Docx, TExportFormat::Odt, TExportFormat::Xlsx, TExportFormat::Csv};
const char* const FormatNames[] = {"rbDocx", "rbOdt", "rbXlsx", "rbCsv"};

// Returns the widget with its own type, so that creating, naming and assigning it fit in one
// expression.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

bool isContactOption(TReportBox box)
{
    return box == boxShedulesWithContact || box == boxDepartmentsWithContact || box == boxSubcontractorsWithContact;
}

// The boxes of the export: those of the report dialog without "Nur ausgewählte
// Verarbeitungstätigkeit", as the export always holds the whole record.
bool offered(TReportBox box)
{
    // The boxes left out here stay null in FBoxes, which is why the loops over all boxes test the
    // pointer.
    return box != boxShedule && box != boxSheduleWithContact;
}

} // namespace

// Builds all groups before it checks anything: checking a radio button can call updateControls(),
// which reads the side, the formats and the boxes. The size is fixed last, when the layout is
// complete.
TfrmExport::TfrmExport(QWidget* parent, const TExportRequest& request)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , FRequest(request)
{
    setObjectName(QStringLiteral("frmExport"));
    setModal(true);
    setWindowTitle(QStringLiteral("Exportieren - ") + FRequest.PageCaption);

    imgExport = named(new QLabel(this), "imgExport");
    imgExport->setFixedSize(40, 40);
    imgExport->setPixmap(QPixmap(QStringLiteral(":/icons/document-save-22.png"))
                             .scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imgExport->setAlignment(Qt::AlignCenter);

    gbSide = buildSide();
    gbSections = buildSections();
    gbProcessing = buildProcessing();
    // Both pages share one place in the dialog, so the progress display replaces the sections
    // during a run without changing the layout.
    FStack = named(new QStackedWidget(this), "stkSections");
    FStack->addWidget(gbSections);
    FStack->addWidget(gbProcessing);
    gbFormat = buildFormat();

    btnExport = named(new QPushButton(QStringLiteral("Exportieren"), this), "btnExport");
    btnExport->setDefault(true);
    btnExport->setAutoDefault(true);
    btnClose = named(new QPushButton(QStringLiteral("Schließen"), this), "btnClose");
    btnClose->setAutoDefault(false);
    connect(btnExport, &QPushButton::clicked, this, &TfrmExport::guardedRun);
    connect(btnClose, &QPushButton::clicked, this, &TfrmExport::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(gbSide);
    left->addWidget(FStack);
    auto* right = new QVBoxLayout;
    right->addWidget(gbFormat);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(imgExport, 0, Qt::AlignTop);
    top->addLayout(left);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnExport);
    buttons->addWidget(btnClose);
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addLayout(buttons);

    (FRequest.Side == shtPC ? rbSidePC : rbSideResp)->setChecked(true);
    // setChecked() does not emit clicked(), so presetting the boxes does not start the contact
    // question. Each box of this preset must be one that buildSections() creates, as the pointer
    // is used without a test.
    for (TReportBox box : ReportSections::Presets(prComplete))
        FBoxes[std::size_t(box)]->setChecked(true);
    FFormats[0]->setChecked(true);
    updateControls();
    setFixedSize(sizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The child widgets are deleted by the QWidget base class, after the members of this class are
// gone. findChildren() searches recursively, so the buttons inside the groups are disconnected as
// well.
TfrmExport::~TfrmExport()
{
    // Signals of children torn down with the dialog must not reach it any more.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

QGroupBox* TfrmExport::buildSide()
{
    auto* group = named(new QGroupBox(QStringLiteral("Seite"), this), "gbSide");
    rbSideResp = named(new QRadioButton(QStringLiteral("Verantwortlicher"), group), "rbSideResp");
    rbSidePC = named(new QRadioButton(QStringLiteral("Auftragsverarbeitung"), group), "rbSidePC");
    auto* sides = new QButtonGroup(group);
    sides->addButton(rbSideResp);
    sides->addButton(rbSidePC);
    // One connection is enough: the buttons exclude each other, so a change from one side to the
    // other also toggles this one.
    connect(rbSideResp, &QRadioButton::toggled, this, &TfrmExport::updateControls);
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(rbSideResp);
    layout->addWidget(rbSidePC);
    layout->addStretch();
    return group;
}

QGroupBox* TfrmExport::buildSections()
{
    auto* group = named(new QGroupBox(QStringLiteral("Verarbeitungsverzeichnis"), this), "gbSections");
    for (int b = 0; b < boxCount; ++b) {
        const auto box = TReportBox(b);
        if (!offered(box))
            continue;
        auto* check = new QCheckBox(ReportSections::Caption(box), group);
        check->setObjectName(ReportSections::ObjectName(box));
        FBoxes[std::size_t(b)] = check;
        // Connected to clicked() rather than toggled(), so only the user's own clicks count, not
        // changes made by code.
        if (isContactOption(box))
            connect(check, &QCheckBox::clicked, this, [this, box] { contactClicked(box); });
        else
            connect(check, &QCheckBox::clicked, this, [this, box] { sectionClicked(box); });
    }
    ReportDialogs::LayoutSections(group, FBoxes);
    return group;
}

QGroupBox* TfrmExport::buildFormat()
{
    auto* group = named(new QGroupBox(QStringLiteral("Format"), this), "gbFormat");
    auto* choice = new QButtonGroup(group);
    auto* layout = new QVBoxLayout(group);
    for (std::size_t i = 0; i < FFormats.size(); ++i) {
        auto* button = named(new QRadioButton(ExportMessages::FormatCaption(Formats[i]), group), FormatNames[i]);
        choice->addButton(button);
        layout->addWidget(button);
        // A change of format toggles two buttons and so calls updateControls() twice; it works
        // from the current state alone, so the second call changes nothing.
        connect(button, &QRadioButton::toggled, this, &TfrmExport::updateControls);
        FFormats[i] = button;
    }
    auto* note = named(new QLabel(QStringLiteral("Die Tabelle enthält die Verarbeitungstätigkeiten beider Seiten, "
                                                 "die Abteilungen, Subunternehmer und TOM Anlagen; die CSV-Datei die "
                                                 "Verarbeitungstätigkeiten der gewählten Seite."),
                                  group),
                       "lblTables");
    note->setWordWrap(true);
    note->setMinimumWidth(220);
    layout->addWidget(note);
    return group;
}

QGroupBox* TfrmExport::buildProcessing()
{
    auto* group = named(new QGroupBox(QStringLiteral("Verarbeitungsverzeichnis"), this), "gbProcessing");
    lblProcessing = named(new QLabel(ExportMessages::Processing, group), "lblProcessing");
    lblProcessing->setWordWrap(true);
    ProgressBar1 = named(new QProgressBar(group), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    btnCancel = named(new QPushButton(QStringLiteral("Abbrechen"), group), "btnCancel");
    btnCancel->setAutoDefault(false);
    // Only asks for the stop; the dialog stays on this page until the run has returned. The button
    // remains disabled until beginRun() enables it for the next run.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        FStopProcess = true;
        lblProcessing->setText(ExportMessages::Cancelling);
        btnCancel->setEnabled(false);
    });
    auto* layout = new QVBoxLayout(group);
    layout->addStretch();
    layout->addWidget(lblProcessing);
    layout->addWidget(ProgressBar1);
    layout->addWidget(btnCancel, 0, Qt::AlignRight);
    layout->addStretch();
    return group;
}

TExportFormat TfrmExport::format() const
{
    for (std::size_t i = 0; i < FFormats.size(); ++i) {
        if (FFormats[i]->isChecked())
            return Formats[i];
    }
    // Reached while no button is checked, as when the constructor sets the side before the format.
    return TExportFormat::Docx;
}

TSheduleType TfrmExport::side() const
{
    // Everything but a checked rbSidePC means shtResp, so a request with shtNone opens on that
    // side.
    return rbSidePC->isChecked() ? shtPC : shtResp;
}

bool TfrmExport::tables() const
{
    return format() == TExportFormat::Xlsx || format() == TExportFormat::Csv;
}

void TfrmExport::updateControls()
{
    // The workbook holds both sides; the tables have no sections, but the departments' contact
    // persons go into them when asked for.
    gbSide->setEnabled(format() != TExportFormat::Xlsx);
    // Only the enabled state changes; the check marks stay. Switching from Docx to Csv and back
    // therefore brings back the former selection, while Options() ignores the disabled boxes in
    // between.
    for (int b = 0; b < boxCount; ++b) {
        QCheckBox* check = FBoxes[std::size_t(b)];
        if (!check)
            continue;
        const auto box = TReportBox(b);
        if (tables())
            check->setEnabled(box == boxShedulesWithContact || box == boxDepartmentsWithContact);
        else
            check->setEnabled(ReportSections::EnabledFor(box, side()));
    }
}

// Takes away the mark that RunExport() sets when no section was selected.
void TfrmExport::sectionClicked(TReportBox)
{
    Marking::Unmark(gbSections);
}

void TfrmExport::contactClicked(TReportBox box)
{
    ReportDialogs::AskContactConsent(this, box, FBoxes[std::size_t(box)]);
}

TExportRunOptions TfrmExport::Options() const
{
    TExportRunOptions options;
    options.Record.Folder = FRequest.Client;
    options.Record.Side = side();
    options.Record.Author = FRequest.Author;
    for (int b = 0; b < boxCount; ++b) {
        const QCheckBox* check = FBoxes[std::size_t(b)];
        // A box counts only when it exists, is enabled and is checked; a mark left on a disabled
        // box must not reach the run.
        options.Record.Selection.Set(TReportBox(b), check && check->isEnabled() && check->isChecked());
    }
    options.Format = format();
    return options;
}

// Catches what RunExport() lets through, because an exception must not pass from a slot into Qt's
// event loop. By then endRun() has already put the dialog back, so the message appears over the
// idle dialog.
void TfrmExport::guardedRun()
{
    try {
        RunExport();
    } catch (const EVelloxError& e) {
        MsgBox::Error(this, e.Message());
    } catch (const std::exception& e) {
        MsgBox::Error(this, QString::fromLocal8Bit(e.what()));
    }
}

void TfrmExport::beginRun(int steps)
{
    FStack->setCurrentWidget(gbProcessing);
    lblProcessing->setText(ExportMessages::Processing);
    btnCancel->setEnabled(true);
    // gbSections is not in the list, as the progress page hides it.
    for (QWidget* control : std::initializer_list<QWidget*>{gbSide, gbFormat, btnExport, btnClose})
        control->setEnabled(false);
    FProcessing = true;
    // Cleared for each run, or a cancelled run would stop the next one at once.
    FStopProcess = false;
    // Override cursors form a stack, so this call needs exactly one restoreOverrideCursor(), which
    // endRun() makes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressBar1->setRange(0, steps);
    ProgressBar1->setValue(0);
}

void TfrmExport::endRun()
{
    QApplication::restoreOverrideCursor();
    FStack->setCurrentWidget(gbSections);
    // gbSide is left to updateControls(), since it has to stay disabled when the format is Xlsx.
    for (QWidget* control : std::initializer_list<QWidget*>{gbFormat, btnExport, btnClose})
        control->setEnabled(true);
    updateControls();
    FProcessing = false;
}

void TfrmExport::RunExport()
{
    // Events handled during a run could start the export again; such a call returns without
    // effect.
    if (FProcessing)
        return;
    // Read before beginRun() touches the controls; the run works with this copy.
    const TExportRunOptions options = Options();
    // The tables have no sections, so an empty selection stops only the document formats.
    if (!tables() && ReportSections::SectionCount(options.Record.Selection) == 0) {
        MsgBox::Warning(this, ExportMessages::NoSection);
        Marking::Mark(gbSections);
        FBoxes[boxGeneralForm]->setFocus();
        return;
    }
    TExportRun run(options);
    run.OnProgress = [this](int position) { ProgressBar1->setValue(position); };
    run.PendingEvents = PendingEvents::Process;
    run.StopRequested = [this] { return FStopProcess; };
    run.OnAttachmentFailure = [this](const QString& message) { MsgBox::Error(this, message); };
    std::optional<QString> file;
    beginRun(run.StepCount());
    {
        // Whatever happens below, the dialog returns to its idle state.
        struct TEnd {
            TfrmExport* Form;
            // Runs on the normal way out, on the return in the handler below and on exceptions
            // that go on to guardedRun().
            ~TEnd() { Form->endRun(); }
        } end{this};
        try {
            file = run.Run();
        } catch (const EFileError& e) {
            MsgBox::Error(this, PrintMessages::SaveFailure(e.FileName(), e.Message()));
            return;
        }
    }
    // Without a file there is nothing to open or report, and FLastResult keeps its value.
    if (!file)
        return;
    FLastResult = *file;
    // The success message appears only when OpenWithRetry() returns true.
    if (ReportOutputUi::OpenWithRetry(this, *file))
        MsgBox::Information(this, ExportMessages::Exported(options.Format, *file));
}

// The close button, Escape and the window's close box all end up here. During a run a "yes" only
// requests the stop and the dialog stays open; it has to be closed again once the run is over.
void TfrmExport::reject()
{
    if (FProcessing) {
        if (MsgBox::AskYesNo(this, ExportMessages::CloseQuestion))
            FStopProcess = true;
        return;
    }
    QDialog::reject();
}

void TfrmExport::closeEvent(QCloseEvent* event)
{
    if (FProcessing) {
        // Ignoring the event keeps the window open while reject() asks the question.
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}
