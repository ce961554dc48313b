#pragma once

#include "export/ExportRun.h"
#include "reports/PrintTypes.h"
#include "reports/ReportSections.h"
#include "storage/ClientFolder.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// What the export dialog needs to know of the main window when it opens.
struct TExportRequest {
    TClientFolder Client;
    // The caption of the main window's active page, and the side it stands for.
    QString PageCaption;
    TSheduleType Side = shtNone;
    // The author named in the files' properties.
    QString Author;
};

// "Exportieren": the side, the sections of the record (as in the report dialog) and the format;
// the run writes the file into "REPORTS" and opens it.
class TfrmExport final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExport)

public:
    TfrmExport(QWidget* parent, const TExportRequest& request);
    ~TfrmExport() override;

    // The run, as the button "Exportieren" starts it.
    void RunExport();
    // The file of the last run (empty when none was written).
    QString LastResult() const { return FLastResult; }
    bool Processing() const { return FProcessing; }

    TExportRunOptions Options() const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QGroupBox* buildSide();
    QGroupBox* buildSections();
    QGroupBox* buildFormat();
    QGroupBox* buildProcessing();
    TExportFormat format() const;
    TSheduleType side() const;
    bool tables() const;
    void updateControls();
    void sectionClicked(TReportBox box);
    void contactClicked(TReportBox box);
    void guardedRun();
    void beginRun(int steps);
    void endRun();

    TExportRequest FRequest;
    bool FProcessing = false;
    bool FStopProcess = true;
    QString FLastResult;

    std::array<QCheckBox*, boxCount> FBoxes{};
    std::array<QRadioButton*, 4> FFormats{};
    QLabel* imgExport = nullptr;
    QGroupBox* gbSide = nullptr;
    QRadioButton* rbSideResp = nullptr;
    QRadioButton* rbSidePC = nullptr;
    QStackedWidget* FStack = nullptr;
    QGroupBox* gbSections = nullptr;
    QGroupBox* gbProcessing = nullptr;
    QLabel* lblProcessing = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btnCancel = nullptr;
    QGroupBox* gbFormat = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnClose = nullptr;
};
