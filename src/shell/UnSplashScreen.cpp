/*
 * Paints one fixed picture in a frameless window that closes once a single-shot timer, started by
 * StartCloseTimer() or a click, runs out.
 */
#include "shell/UnSplashScreen.h"

#include "shell/Pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

TfrmSplashScreen::TfrmSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , FPicture(Pictures::Splash())
{
    setObjectName(QStringLiteral("frmSplashScreen"));
    // Closing deletes the object, so it has to be created with new; main's QPointer turns null
    // then.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(FPicture.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FCloseTimer.setSingleShot(true);
    FCloseTimer.setInterval(CloseInterval);
    connect(&FCloseTimer, &QTimer::timeout, this, &QWidget::close);
}

void TfrmSplashScreen::StartCloseTimer()
{
    // A running timer is left alone: clicks at 0 ms and 2000 ms still close the window at 3000 ms.
    if (!FCloseTimer.isActive())
        FCloseTimer.start();
}

void TfrmSplashScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, FPicture);
}

void TfrmSplashScreen::mousePressEvent(QMouseEvent*)
{
    StartCloseTimer();
}
