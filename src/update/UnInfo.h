#pragma once

#include "update/IconCredits.h"
#include "update/UpdateSettings.h"

#include <QDialog>
#include <QVector>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

// One line of the credits: the author's name and, 168 pixels further, the licence; each part a
// link to its page.
class TCreditLine final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCreditLine)

public:
    TCreditLine(const IconCredits::TIconCredit& credit, QWidget* parent);

    const IconCredits::TIconCredit& Credit() const { return FCredit; }
    bool IsHot() const { return FHot; }
    // Back to the look of plain text.
    void Reset();

    QSize sizeHint() const override;

signals:
    void Hovered(TCreditLine* line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString pageAt(int x) const;

    IconCredits::TIconCredit FCredit;
    bool FHot = false;
};

// "Infos über Vellox": name, version, legal notice and the icon credits.
class TfrmInfo final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmInfo)

public:
    TfrmInfo(QWidget* parent, const TInfoSettings& settings);

    static QString LegalNotice(const TInfoSettings& settings);

    QLabel* imgIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblLegal = nullptr;
    QScrollArea* ScrollBoxCredits = nullptr;
    QVector<TCreditLine*> CreditLines;
    QPushButton* btnOK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetCredits(TCreditLine* except = nullptr);
};
