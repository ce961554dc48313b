/*
 * Builds the slider grid, the risk matrix with its layer of points and the total panel, and keeps
 * them in step. A slider change passes through onSliderChanged, which holds back quick repeats, to
 * UpdateRiskGraphs; that redraws the points, reads the matrix colour under the changed criterion
 * and derives the overall risk from FRectColours. Losing the focus rates a slider's last position
 * whatever the time-out says. FRectColours and FTotalColour hold the ratings; the coloured widgets
 * only mirror them, so after construction both change through setRectColour and setTotal.
 */
#include "activities/UnRiskSection.h"

#include "activities/RiskMatrix.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include <set>

namespace {

const QString Question = QStringLiteral(
    "Welches Risiko besteht bei der Verarbeitung dieser Daten auf die Rechte und Freiheiten der Personen, deren "
    "Daten verarbeitet werden? Wie hoch ist der voraussichtlich Schaden für die betreffenden Personen, wenn diese "
    "Daten in falsche Hände gelangen? Wie hoch ist die Eintrittswahrscheinlichkeit, dass ein Schaden eintritt?");

// Counts milliseconds from the first call, which itself returns about 0. The cast makes the count
// start again at 0 after 2^32 ms, about 49.7 days; onSliderChanged subtracts in quint32 to allow
// for that.
quint32 systemTicks()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return quint32(timer.elapsed());
}

void paintFill(QWidget* widget, const QColor& colour)
{
    // Starting from the widget's own palette keeps its other colour roles. Without auto-fill, Qt
    // would not paint the Window colour on a plain child widget.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A slider heading with "gering" at the left and "groß" at the right below it.
QWidget* sliderHeading(const QString& text, const QString& name)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title = new QLabel(text);
    title->setObjectName(name);
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    layout->addWidget(title);
    auto* scale = new QHBoxLayout;
    scale->addWidget(new QLabel(QStringLiteral("gering")));
    scale->addStretch();
    scale->addWidget(new QLabel(QStringLiteral("groß")));
    layout->addLayout(scale);
    return box;
}

} // namespace

TRiskSection::TRiskSection(QWidget* parent)
    : QWidget(parent)
    , FTickCount(systemTicks)
{
    // White stands for "not rated yet". Nothing is rated during construction, so the total panel
    // has no text until LoadRatings or UpdateRiskGraphs runs.
    FRectColours.fill(QColor(Qt::white));
    auto* layout = new QVBoxLayout(this);

    auto* question = new QLabel(Question);
    question->setObjectName(QStringLiteral("lblRiskQuestion"));
    question->setWordWrap(true);
    layout->addWidget(question);

    auto* grid = new QGridLayout;
    // Room between the two slider columns, so that one's "groß" and the next one's "gering"
    // do not run together.
    grid->setHorizontalSpacing(24);
    grid->addWidget(sliderHeading(QStringLiteral("Schadensschwere"), QStringLiteral("lblRiskSeverity")), 0, 1);
    grid->addWidget(sliderHeading(QStringLiteral("Eintritts- wahrscheinlichkeit"), QStringLiteral("lblRiskLikelihood")),
                    0, 2);
    auto* riskHeading = new QLabel(QStringLiteral("Risiko"));
    riskHeading->setObjectName(QStringLiteral("lblRiskColumn"));
    QFont underlined = riskHeading->font();
    underlined.setUnderline(true);
    riskHeading->setFont(underlined);
    grid->addWidget(riskHeading, 0, 3, Qt::AlignHCenter | Qt::AlignTop);

    // Row 0 holds the headings, so criterion i sits in grid row i + 1 and the total in row Count +
    // 1. The sliders are kept in FRows because rating and criterionOf look them up there.
    for (int i = 0; i < RiskCriteria::Count; ++i) {
        const QString letter = RiskCriteria::Letter(i);
        auto* caption = new QLabel(RiskCriteria::Caption(i));
        caption->setObjectName(QStringLiteral("lblRisk") + letter);
        TRow& row = FRows[std::size_t(i)];
        row.severity = makeSlider(QStringLiteral("trbSeverity") + letter, i);
        row.likelihood = makeSlider(QStringLiteral("trbLikelihood") + letter, i);
        row.rect = new QFrame;
        row.rect->setObjectName(QStringLiteral("shpRisk") + letter);
        row.rect->setFrameShape(QFrame::Box);
        row.rect->setFixedSize(40, 20);
        paintFill(row.rect, Qt::white);
        grid->addWidget(caption, i + 1, 0);
        grid->addWidget(row.severity, i + 1, 1);
        grid->addWidget(row.likelihood, i + 1, 2);
        grid->addWidget(row.rect, i + 1, 3, Qt::AlignCenter);
    }

    auto* totalLabel = new QLabel(QStringLiteral(" Gesamtrisiko"));
    totalLabel->setObjectName(QStringLiteral("lblRiskTotal"));
    FTotalPanel = new QLabel;
    FTotalPanel->setObjectName(QStringLiteral("pnlRiskTotal"));
    FTotalPanel->setAlignment(Qt::AlignCenter);
    FTotalPanel->setFrameShape(QFrame::Box);
    FTotalPanel->setMinimumHeight(24);
    paintFill(FTotalPanel, Qt::white);
    grid->addWidget(totalLabel, RiskCriteria::Count + 1, 0);
    grid->addWidget(FTotalPanel, RiskCriteria::Count + 1, 1, 1, 3);
    layout->addLayout(grid);

    auto* matrixBox = new QLabel;
    matrixBox->setObjectName(QStringLiteral("imgRiskMatrix"));
    matrixBox->setFixedSize(RiskMatrix::BoxSize);
    matrixBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    matrixBox->setPixmap(QPixmap::fromImage(RiskMatrix::Picture()));
    // As a child of the matrix label it lies on top of the picture, so a redraw swaps this pixmap
    // alone and leaves the matrix untouched.
    FPointsView = new QLabel(matrixBox);
    FPointsView->setObjectName(QStringLiteral("imgRiskPoints"));
    FPointsView->setGeometry(RiskMatrix::PointsArea);
    FPointsView->setAttribute(Qt::WA_TranslucentBackground);
    layout->addWidget(matrixBox);

    // The pixels of a new QImage are undefined; the fill lets PointsLayer() return a plain white
    // layer before the first drawing.
    FPointsLayer = QImage(RiskMatrix::PointsArea.size(), QImage::Format_RGB32);
    FPointsLayer.fill(Qt::white);
}

QSlider* TRiskSection::makeSlider(const QString& name, int criterion)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(name);
    slider->setRange(RiskCriteria::MinValue, RiskCriteria::MaxValue);
    slider->setValue(RiskCriteria::StartValue);
    slider->setPageStep(10);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->setTickInterval(33);
    // Rating depends on FocusIn and FocusOut, so a click has to give the slider the focus as the
    // Tab key does.
    slider->setFocusPolicy(Qt::StrongFocus);
    slider->installEventFilter(this);
    // Connected after the range and start value are set, so these rate nothing: UpdateRiskGraphs
    // reads every row, and rows not built yet hold null pointers.
    connect(slider, &QSlider::valueChanged, this, [this, criterion] { onSliderChanged(criterion); });
    return slider;
}

int TRiskSection::Severity(int criterion) const
{
    // The index is not checked; it must lie in 0 to Count - 1.
    return FRows[std::size_t(criterion)].severity->value();
}

int TRiskSection::Likelihood(int criterion) const
{
    return FRows[std::size_t(criterion)].likelihood->value();
}

RiskCriteria::TRatings TRiskSection::Severities() const
{
    RiskCriteria::TRatings values;
    for (int i = 0; i < RiskCriteria::Count; ++i)
        values[std::size_t(i)] = Severity(i);
    return values;
}

RiskCriteria::TRatings TRiskSection::Likelihoods() const
{
    RiskCriteria::TRatings values;
    for (int i = 0; i < RiskCriteria::Count; ++i)
        values[std::size_t(i)] = Likelihood(i);
    return values;
}

QString TRiskSection::TotalText() const
{
    return FTotalPanel->text();
}

// Gives the same index for both sliders of a row, and -1 for an object that is no slider of this
// section.
int TRiskSection::criterionOf(QObject* slider) const
{
    for (int i = 0; i < RiskCriteria::Count; ++i) {
        const TRow& row = FRows[std::size_t(i)];
        if (slider == row.severity || slider == row.likelihood)
            return i;
    }
    return -1;
}

bool TRiskSection::eventFilter(QObject* watched, QEvent* event)
{
    const int criterion = criterionOf(watched);
    if (criterion >= 0) {
        // Gaining the focus starts the time-out, so the first moves wait too: with focus at 1000
        // ms, a change at 1100 is held back and one at 1151 is drawn. The event is still passed
        // on, so the slider handles it as usual.
        if (event->type() == QEvent::FocusIn)
            FRiskRepaintTimeOutStart = FTickCount();
        else if (event->type() == QEvent::FocusOut)
            UpdateRiskGraphs(criterion); // the final position is always rated
    }
    return QWidget::eventFilter(watched, event);
}

void TRiskSection::onSliderChanged(int criterion)
{
    // Dragging would redraw on every step; within the time-out the move waits for the next
    // change or for the loss of focus.
    const quint32 now = FTickCount();
    // The unsigned difference stays right when the count wraps: from 4294967290 to 200 it gives
    // 206, which is over the limit.
    if (quint32(now - FRiskRepaintTimeOutStart) > RepaintTimeOutMs) {
        UpdateRiskGraphs(criterion);
        // The clock is read again because drawing takes time; the pause counts from the end of the
        // redraw.
        FRiskRepaintTimeOutStart = FTickCount();
    }
}

void TRiskSection::LoadRatings(const RiskCriteria::TRatings& severity, const RiskCriteria::TRatings& likelihood,
                               int storedTotal)
{
    for (int i = 0; i < RiskCriteria::Count; ++i) {
        const TRow& row = FRows[std::size_t(i)];
        // Blocked signals keep onSliderChanged from rating while some rows still hold the old
        // values.
        const QSignalBlocker blockSeverity(row.severity);
        const QSignalBlocker blockLikelihood(row.likelihood);
        row.severity->setValue(severity[std::size_t(i)]);
        row.likelihood->setValue(likelihood[std::size_t(i)]);
    }
    setTotal(storedTotal);
    // One call rates a single criterion, so each needs its own; they must follow the loop above,
    // as every call draws the points of all rows.
    for (int i = 0; i < RiskCriteria::Count; ++i)
        UpdateRiskGraphs(i);
}

void TRiskSection::UpdateRiskGraphs(int criterion)
{
    // Override cursors stack, so each call needs its restore at the end; a return in between would
    // leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    QImage layer(RiskMatrix::PointsArea.size(), QImage::Format_RGB32);
    layer.fill(Qt::white);
    // The colour is read from a copy of the matrix without points; on a picture with points, the
    // black of the mark itself would be read.
    QImage box(RiskMatrix::BoxSize, QImage::Format_RGB32);
    box.fill(Qt::white);
    {
        QPainter painter(&box);
        painter.drawImage(0, 0, RiskMatrix::Picture());
    }

    for (int i = 0; i < RiskCriteria::Count; ++i) {
        const QPoint centre = DrawPoint(layer, Likelihood(i), Severity(i), QString(RiskCriteria::Letter(i)), 0, 0, 0, 0,
                                        Qt::black, Qt::black);
        if (i != criterion)
            continue;
        // DrawPoint's centre counts from the corner of the points area, while the box counts from
        // that of the whole matrix. With the area at (30, 10), a centre of (50, 40) would be read
        // at (80, 50).
        const QPoint at = centre + RiskMatrix::PointsArea.topLeft();
        const TRisk risk = GetRisk(box, at.x(), at.y(), GetRiskColor(rskLow), GetRiskColor(rskMedium),
                                   GetRiskColor(rskHigh));
        const QColor colour = GetRiskColor(risk);
        // A position off all three zones (on a line, say) keeps the last rating.
        if (colour != QColor(Qt::white))
            setRectColour(i, colour);
    }

    // The overall risk is the highest level among all criteria, not an average, so a single high
    // one decides it. Criteria not rated in this call count with their stored colour.
    std::set<QRgb> distinct;
    for (const QColor& colour : FRectColours)
        distinct.insert(colour.rgb());
    int total = rskNone;
    for (const QRgb colour : distinct)
        total = std::max(total, int(GetRiskByColor(QColor(colour))));
    setTotal(total);

    FPointsLayer = layer;
    FPointsView->setPixmap(QPixmap::fromImage(RiskMatrix::TransparentPoints(layer)));

    QApplication::restoreOverrideCursor();
}

void TRiskSection::setRectColour(int criterion, const QColor& colour)
{
    FRectColours[std::size_t(criterion)] = colour;
    paintFill(FRows[std::size_t(criterion)].rect, colour);
}

void TRiskSection::setTotal(int risk)
{
    FTotalColour = GetRiskColor(risk);
    paintFill(FTotalPanel, FTotalColour);
    // Fetched again after paintFill, since setting an older copy would undo the fill. TotalRisk()
    // translates FTotalColour back into a level, so the colour must be set together with the text.
    QPalette palette = FTotalPanel->palette();
    palette.setColor(QPalette::WindowText, GetRiskTextColor(risk));
    FTotalPanel->setPalette(palette);
    FTotalPanel->setText(GetRiskLabel(risk));
}
