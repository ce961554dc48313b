/*
 * Asks for dates and an output format, builds the document of the requested kind, saves it as
 * HTML, converts it to PDF if chosen and opens the result. Create() checks the period, build()
 * computes the document and deliver() writes it, calling makePdf() for a PDF. Events are processed
 * during a conversion, so the window stays usable: FConverting turns closing into a request to
 * stop, and FStop carries that request to the running conversion. Only the date fields of the
 * requested kind are created; the others stay null.
 */
#include "audit/UnAuditReport.h"

#include "audit/ChangeReport.h"
#include "audit/Completeness.h"
#include "audit/RecordAsOf.h"
#include "pdf/HtmlToPDF.h"
#include "pdf/WkHtmlToXConsts.h"
#include "platform/Clock.h"
#include "platform/PendingEvents.h"
#include "reports/PrintMessages.h"
#include "reports/ReportPdf.h"
#include "reports/ReportRun.h"
#include "reports/ReportSections.h"
#include "reports/UnReportOutput.h"
#include "storage/Errors.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Returns the widget with its own type, so that a widget can be created, named and assigned in one
// expression.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString moment(const QDateTime& d)
{
    // The seconds are dropped for the hint, though the date fields show them: 14:07:59 reads
    // 14:07.
    return d.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

const QString FromAfterTo = QStringLiteral("Der Beginn des Zeitraums liegt nach seinem Ende!");

} // namespace

QString TfrmAuditReport::Caption(TAuditKind kind)
{
    switch (kind) {
    case TAuditKind::Changes:
        return QStringLiteral("Änderungsbericht");
    case TAuditKind::AsOf:
        return QStringLiteral("Verzeichnis zum Stichtag");
    case TAuditKind::Check:
        return QStringLiteral("Vollständigkeitsprüfung");
    }
    return QString();
}

TfrmAuditReport::TfrmAuditReport(QWidget* parent, const TAuditRequest& request)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , FRequest(request)
{
    setObjectName(QStringLiteral("frmAuditReport"));
    setModal(true);
    setWindowTitle(
        Caption(request.Kind) + QStringLiteral(" - ")
        + (request.Side == sideResp ? QStringLiteral("Verantwortlicher") : QStringLiteral("Auftragsverarbeitung")));

    auto* image = named(new QLabel(this), "imgAudit");
    image->setFixedSize(40, 40);
    image->setPixmap(QPixmap(QStringLiteral(":/icons/document-print-22.png"))
                         .scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setAlignment(Qt::AlignCenter);

    auto* output = named(new QGroupBox(QStringLiteral("Ausgabeformat"), this), "gbOutput");
    rbHTML = named(new QRadioButton(QStringLiteral("Als HTML drucken"), output), "rbHTML");
    rbPDF = named(new QRadioButton(QStringLiteral("Als PDF drucken"), output), "rbPDF");
    rbHTML->setChecked(true);
    // Without the conversion library there is no PDF, as in the report dialog.
    rbPDF->setEnabled(THtmlToPDF::IsInstalled());
    auto* outputLayout = new QVBoxLayout(output);
    outputLayout->addWidget(rbHTML);
    outputLayout->addWidget(rbPDF);

    btnOK = named(new QPushButton(QStringLiteral("Erstellen"), this), "btnOK");
    btnOK->setDefault(true);
    btnClose = named(new QPushButton(QStringLiteral("Schließen"), this), "btnClose");
    // A button in a dialog takes the Enter key while it has the focus, unless autoDefault is off.
    // This way Enter stays with btnOK.
    btnClose->setAutoDefault(false);
    // The window closes only after success. After an error, a wrong period or a stopped conversion
    // it stays open with its settings for another try.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Create())
            accept();
    });
    // reject() is overridden here, so the same button closes the window or, during a conversion,
    // stops the run.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* column = new QVBoxLayout;
    column->addWidget(buildDates());
    column->addWidget(output);
    auto* top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    top->addLayout(column);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    // Qt replaces %v with the current value and %m with the maximum: value 3 in the range 0 to 12
    // reads "Seite 3 von 12".
    ProgressBar1->setFormat(QStringLiteral("Seite %v von %m"));
    ProgressBar1->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar1, 1);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addLayout(buttons);
    setMinimumWidth(420);
}

// Builds the group for the request's kind and sets the date pointers that build() and Create()
// read later. FRequest must be filled before.
QWidget* TfrmAuditReport::buildDates()
{
    const QDateTime now = Clock::Now();
    lblHint = named(new QLabel(this), "lblHint");
    lblHint->setWordWrap(true);
    switch (FRequest.Kind) {
    case TAuditKind::Changes: {
        auto* group = named(new QGroupBox(QStringLiteral("Zeitraum"), this), "gbPeriod");
        const auto edit = [group](const char* name, const QDateTime& value) {
            auto* e = named(new QDateTimeEdit(value, group), name);
            e->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
            e->setCalendarPopup(true);
            return e;
        };
        QDateTime from = FRequest.LastSubmission;
        QString hint;
        if (from.isValid()) {
            hint = QStringLiteral("Beginn: die letzte Übermittlung am %1 (neueste Datei im Ordner \"SEND\").")
                       .arg(moment(from));
        } else {
            from = FRequest.ClientCreated.isValid() ? FRequest.ClientCreated : now.addYears(-1);
            hint = QStringLiteral("Das Verzeichnis wurde noch nicht gesendet: Beginn ist die Anlage des Mandanten.");
        }
        dtpFrom = edit("dtpFrom", from);
        // The end is the moment the window opened, not the moment of "Erstellen"; later changes
        // need a later end.
        dtpTo = edit("dtpTo", now);
        lblHint->setText(hint);
        auto* form = new QFormLayout(group);
        form->addRow(QStringLiteral("Von:"), dtpFrom);
        form->addRow(QStringLiteral("Bis:"), dtpTo);
        form->addRow(lblHint);
        return group;
    }
    case TAuditKind::AsOf: {
        auto* group = named(new QGroupBox(QStringLiteral("Stichtag"), this), "gbAsOf");
        dtpAsOf = named(new QDateEdit(now.date(), group), "dtpAsOf");
        dtpAsOf->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        dtpAsOf->setCalendarPopup(true);
        lblHint->setText(QStringLiteral("Jede Verarbeitungstätigkeit in der Fassung, die am Ende dieses Tages galt."));
        auto* form = new QFormLayout(group);
        form->addRow(QStringLiteral("Stichtag:"), dtpAsOf);
        form->addRow(lblHint);
        return group;
    }
    // Has no date fields, so dtpFrom, dtpTo and dtpAsOf stay null. Create() relies on that to skip
    // the period check.
    case TAuditKind::Check:
        break;
    }
    auto* group = named(new QGroupBox(QStringLiteral("Vollständigkeitsprüfung"), this), "gbCheck");
    // The whole check runs while the window is being constructed, so the window appears only after
    // it. The result serves the hint alone: build() checks again, so the document shows the state
    // at "Erstellen".
    const Completeness::TResult result = Completeness::Check(FRequest.Client, FRequest.Side);
    // With 12 activities, 3 of them incomplete, the text starts "3 von 12". An empty `Client` list
    // means no findings in the master data, hence "vollständig".
    lblHint->setText(
        QStringLiteral("%1 von %2 Verarbeitungstätigkeiten sind unvollständig; die Stammdaten sind %3.")
            .arg(result.IncompleteCount())
            .arg(result.Activities.size())
            .arg(result.Client.isEmpty() ? QStringLiteral("vollständig") : QStringLiteral("unvollständig")));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(lblHint);
    return group;
}

// Reads the date fields as they stand now and computes the document without writing a file.
// Exceptions pass through to Create().
TReportDocument TfrmAuditReport::build() const
{
    const QDateTime now = Clock::Now();
    const QString version = FRequest.Version.isEmpty() ? QCoreApplication::applicationVersion() : FRequest.Version;
    switch (FRequest.Kind) {
    case TAuditKind::Changes: {
        // True only while the start field still holds the last submission that buildDates() put
        // there. Once the user moves the start, the report no longer counts as one since the
        // submission.
        const bool sinceSubmission = FRequest.LastSubmission.isValid()
                                     && dtpFrom->dateTime() == FRequest.LastSubmission;
        return ChangeReport::Document(ChangeReport::Compute(FRequest.Client, FRequest.Side, dtpFrom->dateTime(),
                                                            dtpTo->dateTime()),
                                      now, sinceSubmission, MsgBox::AppTitle, version);
    }
    case TAuditKind::AsOf: {
        TReportRun run(RecordAsOf::Options(FRequest.Client, FRequest.Side, dtpAsOf->date(), MsgBox::AppTitle, version));
        run.PendingEvents = PendingEvents::Process;
        return run.Build().value_or(TReportDocument());
    }
    case TAuditKind::Check:
        break;
    }
    return Completeness::Document(Completeness::Check(FRequest.Client, FRequest.Side), now, MsgBox::AppTitle, version);
}

bool TfrmAuditReport::Create()
{
    // dtpFrom and dtpTo are created together, so testing one pointer covers both. An equal start
    // and end is accepted.
    if (dtpFrom && dtpFrom->dateTime() > dtpTo->dateTime()) {
        MsgBox::Warning(this, FromAfterTo);
        Marking::Mark(dtpFrom);
        dtpFrom->setFocus();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TReportDocument doc;
    try {
        doc = build();
    } catch (...) {
        // Qt keeps override cursors on a stack, and each set needs one restore. Without this a
        // failed build would leave the wait cursor over the whole application.
        QApplication::restoreOverrideCursor();
        throw;
    }
    // Restored before deliver(), which may show message boxes and lets the user press "Abbrechen"
    // during the conversion.
    QApplication::restoreOverrideCursor();
    return deliver(doc);
}

ReportOutputUi::TPdfOutcome TfrmAuditReport::makePdf(const QString& html, const QString& pdf)
{
    THtmlToPDF converter(this);
    converter.pdfZoomFactor = ZoomRule::Default;
    ReportPdf::Prepare(converter);
    converter.OnError = [this](IWkConverter*, const QString& message) {
        MsgBox::Show(this, MsgBox::AppTitle, WkHtmlToXConsts::ErrorBoxText + message, MsgBox::Icon::Error, MsgBox::Ok);
    };
    converter.OnWarning = [this](IWkConverter*, const QString& message) {
        MsgBox::Show(this, MsgBox::AppTitle, WkHtmlToXConsts::WarningBoxText + message, MsgBox::Icon::Warning,
                     MsgBox::Ok);
    };
    const QString version = FRequest.Version.isEmpty() ? QCoreApplication::applicationVersion() : FRequest.Version;
    const PdfFinish::TDocumentData data = ReportPdf::DocumentData(ReportPdf::HtmlTitle(html),
                                                                  FRequest.Client.Store().Author(), MsgBox::AppTitle,
                                                                  version);
    // While it converts, "Schließen" stops the run and the bar shows the pages.
    FStop = false;
    // Must be set before events are processed, or a click on "Abbrechen" would close the window
    // under the running conversion.
    FConverting = true;
    btnOK->setEnabled(false);
    btnClose->setText(QStringLiteral("Abbrechen"));
    // An empty range shows a busy bar until the first progress report brings the number of pages.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->show();
    // The destructor restores the window on every way out, exceptions included. It also enables
    // btnClose again, which stopConverting() disables.
    struct TEnd {
        TfrmAuditReport* Form;
        ~TEnd()
        {
            Form->FConverting = false;
            Form->btnOK->setEnabled(true);
            Form->btnClose->setText(QStringLiteral("Schließen"));
            Form->btnClose->setEnabled(true);
            Form->ProgressBar1->hide();
        }
    } end{this};
    PdfWorkers::THooks hooks;
    // Delivers the click that sets FStop; without it the window would not react until the end. A
    // second run cannot start meanwhile, because btnOK is disabled.
    hooks.PendingEvents = [] { QCoreApplication::processEvents(); };
    // The flag is polled, so a stop takes effect when the run asks next, not at the click.
    hooks.StopRequested = [this] { return FStop; };
    hooks.OnProgress = [this](const PdfWorkers::TProgress& progress) {
        ProgressBar1->setRange(0, progress.PagesExpected);
        ProgressBar1->setValue(progress.PagesDone);
    };
    return ReportOutputUi::MakePdf(this, converter, FRequest.Settings, html, pdf, data, FRequest.Client.Store().Guard,
                                   HtmlpressWait, hooks);
}

void TfrmAuditReport::stopConverting()
{
    FStop = true;
    // Shows that the request was taken and prevents a second click until makePdf() ends.
    btnClose->setEnabled(false);
}

void TfrmAuditReport::reject()
{
    if (FConverting) {
        stopConverting();
        return;
    }
    QDialog::reject();
}

void TfrmAuditReport::closeEvent(QCloseEvent* event)
{
    if (FConverting) {
        // Ignoring the event keeps the window open, since makePdf() is still running on its
        // members and returns to them.
        event->ignore();
        stopConverting();
        return;
    }
    QDialog::closeEvent(event);
}

bool TfrmAuditReport::deliver(const TReportDocument& doc)
{
    // Declared outside the try block so that the error texts can name the file in work: the HTML
    // file first, the PDF once it is converted. It is empty if finding the name already failed.
    QString result;
    try {
        const QString html = ReportOutput::HtmlFileName(FRequest.Client, Clock::Now());
        result = html;
        // The HTML is written for both formats, because the PDF is converted from it.
        ReportOutput::Save(doc, html, FRequest.Client.Store().Guard);
        if (rbPDF->isChecked()) {
            const QString pdf = ReportOutput::PdfFileName(html);
            switch (makePdf(html, pdf)) {
            case ReportOutputUi::TPdfOutcome::Stopped:
                // Stopped: nothing of the run stays, as in the report dialog.
                QFile::remove(html);
                return false;
            case ReportOutputUi::TPdfOutcome::Converted:
                result = pdf;
                break;
            case ReportOutputUi::TPdfOutcome::HtmlOnly:
                // `result` still names the HTML file, so after this message the HTML is opened in
                // place of the PDF.
                MsgBox::Error(this, PrintMessages::HtmlOnly);
                break;
            }
        }
        // A document that was written but could not be opened does not count as success: the
        // window stays and FLastResult keeps its former value.
        if (!ReportOutputUi::OpenWithRetry(this, result))
            return false;
        FLastResult = result;
        return true;
    } catch (const EVelloxError& e) {
        MsgBox::Error(this, PrintMessages::SaveFailure(result, e.Message()));
    } catch (const std::exception& e) {
        // what() yields plain bytes, which are read here in the system's local encoding.
        MsgBox::Error(this, PrintMessages::SaveFailure(result, QString::fromLocal8Bit(e.what())));
    }
    return false;
}
