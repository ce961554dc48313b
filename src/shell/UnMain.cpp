#include "shell/UnMain.h"

#include <QGuiApplication>
#include <QScreen>

const QString TfrmMain::Caption = QStringLiteral("DS-GVO - Vellox Verarbeitungsverzeichnis");

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Caption);
    setMinimumSize(600, 600);
    resize(1000, 700);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmMain::BringToFront()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}
