/*
 * Drives a TRiskSection widget through its sliders and labels, found by object name, and checks
 * the colours, total text and ratings that follow. A fresh section is built before each test, and
 * its clock reads FTicks, so a test decides how much time passes between two changes. Focus events
 * open and close an edit; while the clock stands still, new slider positions are rated when focus
 * leaves. Stored ratings enter through LoadRatings instead and are checked through the getters and
 * the drawn points.
 */
#include "activities/RiskMatrix.h"
#include "activities/UnRiskSection.h"

#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QSlider>
#include <QtTest>

#include <memory>

namespace {
// Expected panel colours: white for not yet rated, then low, medium and high risk. They are
// compared exactly, so a changed shade in the widget fails here.
const QColor White(255, 255, 255);
const QColor Green(102, 152, 0);
const QColor Amber(255, 192, 0);
const QColor Red(192, 0, 0);
} // namespace

class TestRiskSection : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TRiskSection> FSection;
    // Read by the section's tick source on each call. Unsigned 32 bits, so it can wrap past
    // 0xFFFFFFFF to 0.
    quint32 FTicks = 1000;

    // The object name is kind plus letter: "trbSeverity" and 'B' give trbSeverityB. A missing
    // slider ends the whole run, so callers use the pointer without a check.
    QSlider* slider(const char* kind, QChar letter)
    {
        auto* s = FSection->findChild<QSlider*>(QString::fromLatin1(kind) + letter);
        if (!s)
            qFatal("no slider %s%c", kind, letter.toLatin1());
        return s;
    }
    // Sends the event straight to the slider, so no window has to be shown or active. sendEvent
    // returns after delivery, so the caller can check the result at once.
    void focus(QSlider* s, QEvent::Type type)
    {
        QFocusEvent event(type);
        QCoreApplication::sendEvent(s, &event);
    }
    // Moves a criterion as a user does: focus, change both sliders, leave.
    void rate(QChar letter, int severity, int likelihood)
    {
        QSlider* sev = slider("trbSeverity", letter);
        QSlider* like = slider("trbLikelihood", letter);
        // Focus must come before the changes, because the time since the last redraw is counted
        // from here.
        focus(sev, QEvent::FocusIn);
        sev->setValue(severity);
        like->setValue(likelihood);
        // FTicks has not moved since FocusIn, so this event is what gets the two new positions
        // rated.
        focus(sev, QEvent::FocusOut);
    }
    // Reads the colour from the palette, so nothing has to be painted first.
    QColor shownColour(QChar letter)
    {
        auto* rect = FSection->findChild<QFrame*>(QStringLiteral("shpRisk") + letter);
        return rect->palette().color(QPalette::Window);
    }
    QLabel* totalPanel() { return FSection->findChild<QLabel*>(QStringLiteral("pnlRiskTotal")); }

private slots:
    void init()
    {
        FTicks = 1000;
        FSection = std::make_unique<TRiskSection>();
        // The clock stands still unless a test moves it, so changes wait for the loss of focus.
        FSection->SetTickSource([this] { return FTicks; });
    }
    void cleanup() { FSection.reset(); }

    // Checks the state before any input.
    void layout()
    {
        const QStringList captions = {
            "A  Diskriminierung",
            "B  Einschränkung von\n     Freiheiten",
            "C  Einschränkung von\n     Rechten",
            "D  Einschränkung\n     Zugang zu Gütern",
            "E  Erschwerung\n    Rechtsausübung",
            "F  Finanzieller Verlust",
            "G  Identitätsdiebstahl \n    oder -betrug",
            "H  Rufschädigung",
            "I  Schädigung\n   Gesundheit",
            "J  Unrechtmäßige\n    Profilerstellung",
            "K  Wirtschaftliche \n    Schäden",
            "L  Schädigung sonst.\n    legitimer Interessen",
        };
        for (int i = 0; i < 12; ++i) {
            // The index becomes the letter: 0 is A, 1 is B, 11 is L.
            const QChar letter(ushort('A' + i));
            auto* caption = FSection->findChild<QLabel*>(QStringLiteral("lblRisk") + letter);
            QVERIFY(caption);
            QCOMPARE(caption->text(), captions.at(i));
            for (const char* kind : {"trbSeverity", "trbLikelihood"}) {
                QSlider* s = slider(kind, letter);
                QCOMPARE(s->minimum(), 0);
                QCOMPARE(s->maximum(), 99);
                QCOMPARE(s->value(), 50);
                QCOMPARE(s->pageStep(), 10);
                QCOMPARE(s->tickPosition(), QSlider::TicksBothSides);
                QCOMPARE(s->tickInterval(), 33);
            }
            // The sliders stand at 50/50, which rates as amber once loaded, yet an untouched
            // criterion stays white.
            QCOMPARE(shownColour(letter), White);
        }
        QVERIFY(FSection->findChild<QLabel*>(QStringLiteral("lblRiskQuestion"))
                    ->text()
                    .startsWith(QStringLiteral("Welches Risiko besteht bei der Verarbeitung dieser Daten")));
        QCOMPARE(FSection->findChild<QLabel*>(QStringLiteral("lblRiskSeverity"))->text(),
                 QStringLiteral("Schadensschwere"));
        QCOMPARE(FSection->findChild<QLabel*>(QStringLiteral("lblRiskLikelihood"))->text(),
                 QStringLiteral("Eintritts- wahrscheinlichkeit"));
        auto* riskHeading = FSection->findChild<QLabel*>(QStringLiteral("lblRiskColumn"));
        QCOMPARE(riskHeading->text(), QStringLiteral("Risiko"));
        QVERIFY(riskHeading->font().underline());
        QCOMPARE(FSection->findChild<QLabel*>(QStringLiteral("lblRiskTotal"))->text(), QStringLiteral(" Gesamtrisiko"));
        QCOMPARE(totalPanel()->text(), QString());
        QCOMPARE(totalPanel()->palette().color(QPalette::Window), White);
        QCOMPARE(FSection->findChild<QLabel*>(QStringLiteral("imgRiskMatrix"))->size(), QSize(441, 329));
        QCOMPARE(FSection->findChild<QLabel*>(QStringLiteral("imgRiskPoints"))->geometry(), QRect(100, 60, 197, 188));
        QCOMPARE(FSection->TotalRisk(), rskNone);
    }

    void redCriterionMakesTotalHighAndBack()
    {
        rate('B', 90, 60);
        QCOMPARE(shownColour('B'), Red);
        // The points lie over the matrix without hiding its zones.
        const QImage shown = FSection->findChild<QLabel*>(QStringLiteral("imgRiskMatrix"))->grab().toImage();
        // Five pixels inside the corner of the points area. An opaque white layer would fail the
        // first check, and any tint over the matrix fails the second.
        QVERIFY(QColor(shown.pixel(RiskMatrix::PointsArea.topLeft() + QPoint(5, 5))) != QColor(Qt::white));
        QCOMPARE(QColor(shown.pixel(RiskMatrix::PointsArea.topLeft() + QPoint(5, 5))),
                 QColor(RiskMatrix::Picture().pixel(RiskMatrix::PointsArea.topLeft() + QPoint(5, 5))));
        QCOMPARE(totalPanel()->text(), QStringLiteral("Hohes Risiko"));
        QCOMPARE(totalPanel()->palette().color(QPalette::Window), Red);
        QCOMPARE(FSection->TotalRisk(), rskHigh);
        // Index 1 is B, the one criterion rated so far; rating it must not colour the others.
        for (int i = 0; i < 12; ++i) {
            if (i != 1)
                QCOMPARE(shownColour(QChar(ushort('A' + i))), White);
        }

        // Back to green: the total falls to the highest colour left.
        rate('A', 38, 50);
        // A is now amber, but B is still red, and the highest colour decides the total.
        QCOMPARE(FSection->TotalRisk(), rskHigh);
        rate('B', 20, 10);
        QCOMPARE(shownColour('B'), Green);
        QCOMPARE(totalPanel()->text(), QStringLiteral("Risiko"));
        QCOMPARE(FSection->TotalColour(), Amber);
        QCOMPARE(FSection->TotalRisk(), rskMedium);
        // Position 0/0 makes A green too, so no amber is left and the total drops to low.
        rate('A', 0, 0);
        QCOMPARE(totalPanel()->text(), QStringLiteral("Geringes Risiko"));
        QCOMPARE(FSection->TotalRisk(), rskLow);
    }

    void changesWithin150msWaitForFocusLoss()
    {
        QSlider* sev = slider("trbSeverity", 'C');
        focus(sev, QEvent::FocusIn); // start at 1000
        FTicks = 1150;
        // 1150 - 1000 = 150, exactly on the limit, so both changes stay unrated.
        sev->setValue(90);
        slider("trbLikelihood", 'C')->setValue(90);
        QCOMPARE(shownColour('C'), White); // 150 ms are not more than 150 ms
        FTicks = 1151;
        // 91 rather than 90 again: a slider reports only a real change, so the same value would
        // trigger nothing.
        sev->setValue(91);
        QCOMPARE(shownColour('C'), Red);
        // Redrawn at 1151: the next change inside 150 ms is not rated yet.
        FTicks = 1200;
        // 1200 - 1151 = 49 ms, so red stays although the sliders already stand at 0/0.
        sev->setValue(0);
        slider("trbLikelihood", 'C')->setValue(0);
        QCOMPARE(shownColour('C'), Red);
        focus(sev, QEvent::FocusOut);
        QCOMPARE(shownColour('C'), Green);
        QCOMPARE(FSection->TotalRisk(), rskLow);
    }

    void tickCountWrapsAround()
    {
        FTicks = 0xFFFFFF00u;
        QSlider* sev = slider("trbSeverity", 'D');
        focus(sev, QEvent::FocusIn);
        FTicks = 0x00000100u; // 512 ms later, past the wrap
        // In unsigned arithmetic 0x100 - 0xFFFFFF00 is 0x200, or 512. No focus loss follows, so
        // red can only come from elapsed time; a signed or wider difference would be negative and
        // leave the panel white.
        sev->setValue(90);
        slider("trbLikelihood", 'D')->setValue(91);
        QCOMPARE(shownColour('D'), Red);
    }

    void pointsLayerShowsEveryCriterion()
    {
        RiskCriteria::TRatings severity, likelihood;
        for (int i = 0; i < 12; ++i) {
            // Steps of 9 spread the twelve points along the diagonal from 0 to 99, the slider
            // maximum.
            severity[std::size_t(i)] = i * 9;
            likelihood[std::size_t(i)] = i * 9;
        }
        FSection->LoadRatings(severity, likelihood, rskNone);
        for (int i = 0; i < 12; ++i) {
            // RatingPixel counts from the corner of the whole matrix, so the area's corner is
            // subtracted to get a position in the layer.
            const QPoint centre = RiskMatrix::RatingPixel(i * 9, i * 9) - RiskMatrix::PointsArea.topLeft();
            QCOMPARE(FSection->PointsLayer().pixel(centre), qRgb(0, 0, 0));
        }
        // The top right pixel of the 197 wide layer must stay white, so a layer painted black all
        // over fails.
        QCOMPARE(FSection->PointsLayer().pixel(196, 0), qRgb(255, 255, 255));
    }

    void loadedRatingsAreRatedAgain()
    {
        RiskCriteria::TRatings severity = RiskCriteria::StartRatings();
        RiskCriteria::TRatings likelihood = RiskCriteria::StartRatings();
        // Index 4 is criterion E; the rest keep their start positions.
        severity[4] = 99;
        likelihood[4] = 99;
        // Stored as low, but the positions say high: the recomputed total wins.
        FSection->LoadRatings(severity, likelihood, rskLow);
        QCOMPARE(FSection->Severity(4), 99);
        QCOMPARE(FSection->Likelihood(4), 99);
        QCOMPARE(shownColour('E'), Red);
        QCOMPARE(shownColour('A'), Amber); // 50/50 is medium
        QCOMPARE(FSection->TotalRisk(), rskHigh);
        // Whole arrays are compared, so loading must not shift or round a position.
        QCOMPARE(FSection->Severities(), severity);
        QCOMPARE(FSection->Likelihoods(), likelihood);
    }
};

QTEST_MAIN(TestRiskSection)
#include "test_risksection.moc"
