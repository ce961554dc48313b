#pragma once

#include "pdf/PdfFinish.h"
#include "reports/HtmlpressStart.h"
#include "reports/PrintTypes.h"
#include "reports/ReportSections.h"
#include "reports/UnReportOutput.h"
#include "session/CommonSettings.h"
#include "storage/ClientFolder.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QWidget;
class THtmlToPDF;
class TReportDocument;

// What the report dialog needs to know of the main window when it opens.
struct TPrintRequest {
    TClientFolder Client;
    TCommonSettings Settings;
    // The caption of the main window's active page, and the side it stands for.
    QString PageCaption;
    TSheduleType Side = shtNone;
    // The first cell of the selected row of the grid of that page (empty when none).
    QString SelectedActivity;
    // Send mode: the client's name and the text of the page's field "Name und Anschrift".
    QString ClientName;
    QString SenderBlock;
    TPrintMode Mode = prComplete;
    TPrintExec Exec = pexPrint;
    // The main window's "open address" (with its own retry box); Desktop::Open when empty.
    std::function<bool(const QString&)> OpenURL;
    // The footer's program version; the application's version when empty.
    QString Version;
};

// The report dialog: the sections to print, HTML or PDF, and the run that builds the document,
// saves it in "REPORTS", converts it and opens it.
class TfrmPrint final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPrint)

public:
    TfrmPrint(QWidget* parent, const TPrintRequest& request);
    ~TfrmPrint() override;

    TPrintMode Mode() const { return FRequest.Mode; }
    TPrintExec Exec() const { return FRequest.Exec; }
    bool Processing() const { return FProcessing; }

    // The run, as the button "Drucken"/"Senden" starts it.
    void RunReport();
    // The result of the last run: the HTML or PDF file opened (empty when none).
    QString LastResult() const { return FLastResult; }
    // Send mode: the mail was handed to the mail program (the dialog closes after the run), and
    // the file last attached or meant to be attached.
    bool Sent() const { return FSent; }
    QString LastAttachment() const { return FLastAttachment; }

    // Tests shorten the wait for htmlpress.
    HtmlpressStart::TWaitRules HtmlpressWait;
    THtmlToPDF* PdfComponent() const { return HtmlToPDF1; }

    // The ticked boxes as the run sees them.
    TReportSelection Selection() const;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSections(QGroupBox* group);
    QGroupBox* buildProcessing();
    QGroupBox* buildOutput();
    QGroupBox* buildSend();
    void applyPresets();
    void showPdfPanels();
    void updatePrintButton();
    void sectionClicked(TReportBox box);
    void contactClicked(TReportBox box);
    void outputChanged();
    void applyZoom();
    void stepZoom(int delta);
    void showPdfInfo();
    void installPdf();

    bool sendChecks();
    void sendNameChanged(const QString& name);
    // Run step 9 in send mode: the question, then the hand-over until success or Cancel.
    void sendAsMail(const QString& report);
    void beginRun();
    void endRun();
    void guardedRun();
    void buildAndDeliver();
    void askStop();
    void cancelClicked();
    // Steps 7 to 9: save, convert, open. Errors end in the save-failure box.
    void deliver(const TReportDocument& doc);
    // The PDF as every report window makes it, with this dialog's progress and stop.
    ReportOutputUi::TPdfOutcome makePdf(const QString& html, const QString& pdf, const PdfFinish::TDocumentData& data);
    bool openResult(const QString& file);
    // The program version named in the footer and in the PDF's document data.
    QString version() const;

    TPrintRequest FRequest;
    bool FProcessing = false;
    bool FStopProcess = true;
    bool FCloseAfterRun = false;
    bool FShown = false;
    bool FSent = false;
    QString FLastResult;
    QString FLastAttachment;

    std::array<QCheckBox*, boxCount> FBoxes{};
    QLabel* imgPrint = nullptr;
    QStackedWidget* FStack = nullptr;
    QGroupBox* gbSections = nullptr;
    QGroupBox* gbProcessing = nullptr;
    QLabel* lblProcessing = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btnCancel = nullptr;
    QGroupBox* gbOutput = nullptr;
    QRadioButton* rbHTML = nullptr;
    QRadioButton* rbPDF = nullptr;
    QWidget* pnlPdfSettings = nullptr;
    QLineEdit* edtZoom = nullptr;
    QToolButton* btnZoomUp = nullptr;
    QToolButton* btnZoomDown = nullptr;
    QRadioButton* rbPortrait = nullptr;
    QRadioButton* rbLandscape = nullptr;
    QWidget* pnlPdfMissing = nullptr;
    QPushButton* btnInstall = nullptr;
    QPushButton* btnInfo = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
    QGroupBox* gbSend = nullptr;
    QComboBox* cbSendName = nullptr;
    QLineEdit* editSendMail = nullptr;
    QLineEdit* editSendSubject = nullptr;
    QPlainTextEdit* memoSendMessage = nullptr;
    QTimer* tmrAutoStart = nullptr;
    THtmlToPDF* HtmlToPDF1 = nullptr;
};
