#pragma once

#include "activities/Risk.h"
#include "activities/RiskCriteria.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class QFrame;
class QLabel;
class QSlider;

// The risk section of the activity editors: two sliders for each of the criteria A to L, the
// colour each point falls on in the risk matrix, and the overall risk.
class TRiskSection final : public QWidget
{
    Q_OBJECT

public:
    // Milliseconds within which slider moves are not redrawn at once.
    static constexpr quint32 RepaintTimeOutMs = 150;

    explicit TRiskSection(QWidget* parent = nullptr);

    int Severity(int criterion) const;
    int Likelihood(int criterion) const;
    RiskCriteria::TRatings Severities() const;
    RiskCriteria::TRatings Likelihoods() const;
    QColor RectColour(int criterion) const { return FRectColours[std::size_t(criterion)]; }
    QColor TotalColour() const { return FTotalColour; }
    // The level to store as "risk_total": the one whose colour the total panel shows.
    TRisk TotalRisk() const { return GetRiskByColor(FTotalColour); }
    QString TotalText() const;
    // The points layer as last drawn (white where no point is).
    const QImage& PointsLayer() const { return FPointsLayer; }

    // A stored activity: the sliders take the ratings, the panel the stored level, then every
    // criterion is rated again from its position and the total recomputed.
    void LoadRatings(const RiskCriteria::TRatings& severity, const RiskCriteria::TRatings& likelihood, int storedTotal);

    // Draws all points anew, rates `criterion` and recomputes the total.
    void UpdateRiskGraphs(int criterion);

    // Tests replace the millisecond tick count.
    void SetTickSource(std::function<quint32()> source) { FTickCount = std::move(source); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TRow {
        QSlider* severity = nullptr;
        QSlider* likelihood = nullptr;
        QFrame* rect = nullptr;
    };

    QSlider* makeSlider(const QString& name, int criterion);
    void onSliderChanged(int criterion);
    void setRectColour(int criterion, const QColor& colour);
    void setTotal(int risk);
    int criterionOf(QObject* slider) const;

    std::array<TRow, RiskCriteria::Count> FRows;
    std::array<QColor, RiskCriteria::Count> FRectColours;
    QColor FTotalColour = Qt::white;
    QLabel* FTotalPanel = nullptr;
    QLabel* FPointsView = nullptr;
    QImage FPointsLayer;
    quint32 FRiskRepaintTimeOutStart = 0;
    std::function<quint32()> FTickCount;
};
