#pragma once

#include <QTimer>
#include <QWidget>

// The picture shown while the program starts. It closes itself when its timer fires; a click
// starts that timer.
class TfrmSplashScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSplashScreen)

public:
    static constexpr int CloseInterval = 3000;

    explicit TfrmSplashScreen(QWidget* parent = nullptr);

    void StartCloseTimer();
    int Interval() const { return FCloseTimer.interval(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage FPicture;
    QTimer FCloseTimer;
};
