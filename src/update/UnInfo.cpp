/*
 * Builds the modal information dialog and the hoverable credit lines in its scroll box. A line
 * lights up on the first mouse move over it and signals this, whereupon the dialog resets the
 * other lines, so at most one stays hot. Clicks and hints both ask pageAt which link lies under
 * the pointer. The dialog also filters the scroll box's events, to drop the highlight over free
 * area and to scroll with the wheel at its own pace.
 */
#include "update/UnInfo.h"

#include "ui/Gui.h"
#include "ui/OpenUrl.h"
#include "ui/PageWheel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

using namespace IconCredits;

namespace {
constexpr int DialogWidth = 460;
constexpr int CreditsHeight = 120;
const QColor LinkColour(0, 0, 255);
} // namespace

// ---- TCreditLine ----

TCreditLine::TCreditLine(const TIconCredit& credit, QWidget* parent)
    : QWidget(parent)
    , FCredit(credit)
{
    setObjectName(QStringLiteral("CreditLine"));
    // Without tracking, moves arrive only while a button is held, and hovering would do nothing.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumSize(sizeHint());
}

QSize TCreditLine::sizeHint() const
{
    // The width reaches to the end of the licence link, so as minimum size it keeps both links
    // within the line.
    return QSize(LicencePartEnd, fontMetrics().height() + 2);
}

void TCreditLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont f = font();
    f.setUnderline(FHot);
    p.setFont(f);
    p.setPen(FHot ? LinkColour : palette().color(QPalette::WindowText));
    const QFontMetrics metrics(f);
    // The rectangle is one wider than AuthorPartEnd because pixel 165 still belongs to the author.
    // Eliding at 165 keeps a long name from running into the licence at 168.
    p.drawText(QRect(0, 0, AuthorPartEnd + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
               metrics.elidedText(FCredit.Author, Qt::ElideRight, AuthorPartEnd));
    p.drawText(QRect(LicencePartStart, 0, width() - LicencePartStart, height()), Qt::AlignLeft | Qt::AlignVCenter,
               FCredit.Licence);
}

// Empty for the gap and for a part without a page alike, so callers need a single test for "no
// link here".
QString TCreditLine::pageAt(int x) const
{
    switch (PartAt(x)) {
    case TCreditPart::Author:
        return FCredit.AuthorPage;
    case TCreditPart::Licence:
        return FCredit.LicencePage;
    case TCreditPart::None:
        break;
    }
    return QString();
}

void TCreditLine::mouseMoveEvent(QMouseEvent* event)
{
    // Only the first move after a reset gets in here, so Hovered is emitted once per visit and not
    // for each pixel.
    if (!FHot) {
        FHot = true;
        setCursor(Qt::PointingHandCursor);
        update();
        emit Hovered(this);
    }
    const QString hint = pageAt(event->pos().x());
    // The tooltip itself remembers the last hint. Moving from 160 over 166 to 170 shows the
    // author's page, hides it in the gap, then shows the licence's page.
    if (hint != toolTip()) {
        // A changed hint shows at once, not after the usual pause.
        setToolTip(hint);
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), hint, this);
    }
}

void TCreditLine::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt delivers the release to the widget that got the press, even when the pointer has left it;
    // dragging off the line thus cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->pos()))
        return;
    const QString page = pageAt(event->pos().x());
    if (!page.isEmpty())
        ui::OpenURL(window(), page);
}

void TCreditLine::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    Reset();
}

void TCreditLine::Reset()
{
    // The dialog calls this for many lines at each mouse move; a line already plain returns here
    // and is not repainted.
    if (!FHot && toolTip().isEmpty())
        return;
    FHot = false;
    setToolTip(QString());
    unsetCursor();
    update();
}

// ---- TfrmInfo ----

QString TfrmInfo::LegalNotice(const TInfoSettings& settings)
{
    QString notice = QStringLiteral(
        "Dieses Programm ist urheberrechtlich geschützt und wird nur nach den Bedingungen der "
        "Lizenzvereinbarung überlassen. Unerlaubte Vervielfältigung oder Weitergabe ist verboten; Kopien aus "
        "nicht autorisierten Quellen sind zu vernichten. Das Programm wird ohne Gewähr bereitgestellt: Für "
        "Datenverlust oder sonstige Schäden durch seine Nutzung wird keine Haftung übernommen, soweit das Gesetz "
        "dies zulässt.\n\n© ");
    notice += settings.MakerName;
    // The address gets a line of its own under the maker's name; without one the notice ends at
    // the name, with no trailing break.
    if (!settings.MakerAddress.isEmpty())
        notice += QLatin1Char('\n') + settings.MakerAddress;
    return notice;
}

TfrmInfo::TfrmInfo(QWidget* parent, const TInfoSettings& settings)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Infos über Vellox"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setPixmap(Gui::ApplicationIcon().pixmap(48, 48));
    imgIcon->setAlignment(Qt::AlignCenter);

    lblTitle = new QLabel(QStringLiteral("DS-GVO Vellox Verarbeitungsverzeichnis"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    lblTitle->setFont(titleFont);
    lblTitle->setAlignment(Qt::AlignCenter);

    lblVersion = new QLabel(QStringLiteral("Version: ") + settings.FileVersion, this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);

    lblLegal = new QLabel(LegalNotice(settings), this);
    lblLegal->setObjectName(QStringLiteral("lblLegal"));
    lblLegal->setWordWrap(true);
    QPalette grey = lblLegal->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    lblLegal->setPalette(grey);

    ScrollBoxCredits = new QScrollArea(this);
    ScrollBoxCredits->setObjectName(QStringLiteral("ScrollBoxCredits"));
    ScrollBoxCredits->setFixedHeight(CreditsHeight);
    // The content takes the width of the viewport, so only its height can overflow, and the
    // vertical bar is the one needed.
    ScrollBoxCredits->setWidgetResizable(true);
    ScrollBoxCredits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(ScrollBoxCredits);
    content->setObjectName(QStringLiteral("CreditsContent"));
    content->setAutoFillBackground(true);
    QPalette white = content->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    content->setPalette(white);
    // Lets the event filter see moves over the free area while no button is pressed.
    content->setMouseTracking(true);
    auto* lines = new QVBoxLayout(content);
    lines->setSpacing(2);
    auto* heading = new QLabel(QStringLiteral("Credits"), content);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    auto* subheading = new QLabel(QStringLiteral("Icons"), content);
    QFont subFont = subheading->font();
    subFont.setItalic(true);
    subheading->setFont(subFont);
    for (QLabel* label : {heading, subheading}) {
        // Free area of the box as far as the mouse is concerned.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        lines->addWidget(label);
    }
    for (const TIconCredit& credit : Credits()) {
        auto* line = new TCreditLine(credit, content);
        // The line passes itself, so the handler can spare it while clearing the rest.
        connect(line, &TCreditLine::Hovered, this, [this](TCreditLine* hot) { resetCredits(hot); });
        CreditLines.append(line);
        lines->addWidget(line);
    }
    lines->addStretch();
    ScrollBoxCredits->setWidget(content);
    content->installEventFilter(this);
    // Moves are watched on the content, wheel turns on the viewport, where they arrive after the
    // content has not accepted them. The filter installed last runs first, so this one comes
    // before the scroll area's own.
    ScrollBoxCredits->viewport()->installEventFilter(this);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setToolTip(QStringLiteral("Schließen"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout();
    row->addStretch();
    row->addWidget(btnOK);
    row->addStretch();

    layout->addWidget(imgIcon);
    layout->addWidget(lblTitle);
    layout->addWidget(lblVersion);
    layout->addSpacing(6);
    layout->addWidget(lblLegal);
    layout->addSpacing(6);
    layout->addWidget(ScrollBoxCredits);
    layout->addLayout(row);

    setFixedWidth(DialogWidth);
    // The wrapped legal text makes the height depend on the width, so the layout is asked for the
    // height at 460. A result of 0 or less means it has no such dependency, and the size hint
    // serves instead. This must follow the filling of the layout.
    setFixedHeight(heightForWidth(DialogWidth) > 0 ? heightForWidth(DialogWidth) : sizeHint().height());
    // Centred on the screen, whatever the parent.
    if (QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // On a screen 1920 wide starting at 0, the left edge is (1920 - 460) / 2 = 730. Adding the
        // area's own origin keeps this right on a second screen.
        move(area.left() + int(std::lround((area.width() - width()) / 2.0)),
             area.top() + int(std::lround((area.height() - height()) / 2.0)));
    }
}

// Without an exception, every line is reset.
void TfrmInfo::resetCredits(TCreditLine* except)
{
    for (TCreditLine* line : qAsConst(CreditLines)) {
        if (line != except)
            line->Reset();
    }
}

bool TfrmInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && watched == ScrollBoxCredits->widget()) {
        // Here the pointer is on the content itself, between or beside the lines, so none of them
        // may stay hot.
        resetCredits();
    } else if (event->type() == QEvent::Wheel && watched == ScrollBoxCredits->viewport()) {
        // Scrolling moves the lines away under a resting pointer, so the old highlight would no
        // longer match.
        resetCredits();
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (ScrollBoxCredits->viewport()->rect().contains(wheel->position().toPoint()))
            PageWheel::Scroll(ScrollBoxCredits->verticalScrollBar(), wheel);
        // Swallowed even when outside the viewport; passed on, the scroll area would add its own
        // step to the one made here.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
