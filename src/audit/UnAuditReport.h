#pragma once

#include "reports/HtmlpressStart.h"
#include "reports/UnReportOutput.h"
#include "session/CommonSettings.h"
#include "storage/ClientFolder.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TReportDocument;

enum class TAuditKind { Changes, AsOf, Check };

// What the audit window needs to know when it opens.
struct TAuditRequest {
    TAuditKind Kind = TAuditKind::Changes;
    TClientFolder Client;
    TActivitySide Side = sideResp;
    TCommonSettings Settings;
    // The footer's program version.
    QString Version;
    // The change report's default start: the last submission, else the client's creation;
    // invalid when neither is known (a year back then).
    QDateTime LastSubmission;
    QDateTime ClientCreated;
};

// The window of the change report ("Von:", "Bis:"), the record as of a date ("Stichtag:") and the
// completeness report: the dates, HTML or PDF, and "Erstellen", which writes the document to
// "REPORTS", converts it when asked and opens it.
class TfrmAuditReport final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAuditReport)

public:
    TfrmAuditReport(QWidget* parent, const TAuditRequest& request);

    // "Erstellen": true when the document was written and opened (the window then closes).
    bool Create();
    // The file opened by the last run (HTML or PDF), empty when none.
    QString LastResult() const { return FLastResult; }

    // Tests shorten the wait for htmlpress.
    HtmlpressStart::TWaitRules HtmlpressWait;

    static QString Caption(TAuditKind kind);

protected:
    // While a PDF is made: a stop of the run, not the end of the window.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildDates();
    TReportDocument build() const;
    bool deliver(const TReportDocument& doc);
    ReportOutputUi::TPdfOutcome makePdf(const QString& html, const QString& pdf);
    void stopConverting();

    TAuditRequest FRequest;
    QString FLastResult;
    QDateTimeEdit* dtpFrom = nullptr;
    QDateTimeEdit* dtpTo = nullptr;
    QDateEdit* dtpAsOf = nullptr;
    QLabel* lblHint = nullptr;
    QRadioButton* rbHTML = nullptr;
    QRadioButton* rbPDF = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    bool FConverting = false;
    bool FStop = false;
};
