#pragma once

#include "htmlpress/ParamData.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;
class THtmlToPDF;

namespace Htmlpress {

// The caller (the report dialog) ends a conversion by SIGTERM: the run stops at its next step and
// leaves nothing behind.
void InstallStopSignal();
bool StopSignalled();

// The caption of the window and of its message boxes.
extern const QString Title;

// The progress window: one second after it shows, it converts the file named on the command
// line, reports problems in message boxes and closes.
class TfrmMain final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMain(const TParamData& params, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Timer1Timer();
    void convert();

    TParamData FParams;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    THtmlToPDF* HtmlToPDF1 = nullptr;
};

} // namespace Htmlpress
