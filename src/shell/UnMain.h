#pragma once

#include <QMainWindow>

// The main window of Vellox.
class TfrmMain final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMain)

public:
    static const QString Caption;

    explicit TfrmMain(QWidget* parent = nullptr);

    // Shows the window, restoring it when minimised, and brings it to the front.
    void BringToFront();
};
