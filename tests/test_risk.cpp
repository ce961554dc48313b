/*
 * Checks how a severity and a likelihood become a risk level by way of a picture: the pair is
 * mapped to a pixel of the risk matrix, and the colour there is matched by hue against the three
 * level colours. The tests go from the parts to the whole, from colour conversion and hue
 * comparison over the position and drawing of points to the zones of the finished matrix. The last
 * ones render a picture with all ratings, encode it as JPEG and decode it again. The pictures are
 * made in memory, and no test leaves state behind for another.
 */
#include "activities/JpegFile.h"
#include "activities/Risk.h"
#include "activities/RiskMatrix.h"
#include "activities/ZelColors.h"

#include <QtTest>

namespace {

// Passes the colours in the order low, medium, high, the reference against which the pixel is
// compared.
TRisk rate(const QImage& picture, int x, int y)
{
    return GetRisk(picture, x, y, GetRiskColor(rskLow), GetRiskColor(rskMedium), GetRiskColor(rskHigh));
}

TRisk rateMatrix(int severity, int likelihood)
{
    // Severity comes first here, while DrawPoint() takes the likelihood first, as its x value.
    const QPoint at = RiskMatrix::RatingPixel(severity, likelihood);
    return rate(RiskMatrix::Picture(), at.x(), at.y());
}

// The zones of the matrix for the rated rows: last green likelihood, first red likelihood.
TRisk expectedZone(int greenUpTo, int redFrom, int likelihood)
{
    // The limits -1 and 100 lie outside the likelihoods 0 to 99 and so switch a zone off. Severity
    // 50 with limits -1 and 83 gives medium up to 82 and high from 83.
    if (likelihood <= greenUpTo)
        return rskLow;
    if (likelihood >= redFrom)
        return rskHigh;
    return rskMedium;
}

// JPEG is lossy, so a black point does not come back as exactly 0, 0, 0; each channel may reach
// 69.
bool isDark(QRgb rgb)
{
    return qRed(rgb) < 70 && qGreen(rgb) < 70 && qBlue(rgb) < 70;
}

} // namespace

class TestRisk : public QObject
{
    Q_OBJECT

private slots:
    void levels_data()
    {
        QTest::addColumn<int>("risk");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << 0 << QColor(255, 255, 255) << QString();
        QTest::newRow("low") << 1 << QColor(102, 152, 0) << QStringLiteral("Geringes Risiko");
        QTest::newRow("medium") << 2 << QColor(255, 192, 0) << QStringLiteral("Risiko");
        QTest::newRow("high") << 3 << QColor(192, 0, 0) << QStringLiteral("Hohes Risiko");
    }
    void levels()
    {
        QFETCH(int, risk);
        QFETCH(QColor, colour);
        QFETCH(QString, label);
        QCOMPARE(GetRiskColor(risk), colour);
        QCOMPARE(GetRiskLabel(risk), label);
        // Colour and level must map back to each other, so the four colours have to differ. White
        // stands for no risk.
        QCOMPARE(int(GetRiskByColor(colour)), risk);
    }

    void riskByColourNeedsExactColour()
    {
        // A single step in one channel is enough to lose the level. This exact lookup differs from
        // IsSimilarColor(), which allows a range of hues.
        QCOMPARE(GetRiskByColor(QColor(192, 0, 1)), rskNone);
        QCOMPARE(GetRiskByColor(QColor(255, 192, 1)), rskNone);
        QCOMPARE(GetRiskByColor(QColor(0, 0, 0)), rskNone);
        // Values outside 0 to 3 fall back to no risk, and an unknown level has an empty label.
        QCOMPARE(RiskFromOrdinal(4), rskNone);
        QCOMPARE(RiskFromOrdinal(-1), rskNone);
        QCOMPARE(GetRiskLabel(7), QString());
    }

    void rgbToHsv_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("hue");
        QTest::addColumn<int>("saturation");
        QTest::addColumn<int>("value");
        QTest::newRow("white") << 255 << 255 << 255 << 0 << 0 << 255;
        QTest::newRow("black") << 0 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("grey") << 128 << 128 << 128 << 0 << 0 << 128;
        // The maximum is 152 and the minimum 0, so the hue is 60 * (2 - 102 / 152) = 79.7, rounded
        // to 80.
        QTest::newRow("low green") << 102 << 152 << 0 << 80 << 255 << 152;
        QTest::newRow("amber") << 255 << 192 << 0 << 45 << 255 << 255;
        QTest::newRow("dark red") << 192 << 0 << 0 << 0 << 255 << 192;
        QTest::newRow("blue") << 0 << 0 << 255 << 240 << 255 << 255;
        // The raw hue is 60 * (0 - 128) / 192 = -40; negative hues are raised by 360.
        QTest::newRow("purple wraps") << 192 << 0 << 128 << 320 << 255 << 192;
        // 50 / 200 * 255 = 63.75, so the saturation is rounded and not cut.
        QTest::newRow("saturation rounds") << 200 << 150 << 150 << 0 << 64 << 200;
        // h * 60 exactly at a half: to the even neighbour.
        QTest::newRow("0.5 to 0") << 120 << 1 << 0 << 0 << 255 << 120;
        QTest::newRow("1.5 to 2") << 120 << 3 << 0 << 2 << 255 << 120;
        QTest::newRow("2.5 to 2") << 120 << 5 << 0 << 2 << 255 << 120;
        // A raw hue of -0.5 becomes 0 and must not turn into 360, so rounding comes before the
        // wrap.
        QTest::newRow("-0.5 to 0") << 120 << 0 << 1 << 0 << 255 << 120;
        QTest::newRow("-1.5 to 358") << 120 << 0 << 3 << 358 << 255 << 120;
        QTest::newRow("green 120.5 to 120") << 0 << 120 << 1 << 120 << 255 << 120;
        // With two equal maxima either channel's formula gives the same hue: 60 * 1 from red and
        // 60 * (2 - 1) from green.
        QTest::newRow("tie red green") << 200 << 200 << 0 << 60 << 255 << 200;
        QTest::newRow("tie green blue") << 0 << 200 << 200 << 180 << 255 << 200;
    }
    void rgbToHsv()
    {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        const THSV hsv = RGBtoHSV(quint8(r), quint8(g), quint8(b));
        QTEST(hsv.Hue, "hue");
        QTEST(int(hsv.Saturation), "saturation");
        QTEST(int(hsv.Value), "value");
        const TRGB rgb = TColorToRGB(QColor(r, g, b));
        QCOMPARE(int(rgb.Red), r);
        QCOMPARE(int(rgb.Green), g);
        QCOMPARE(int(rgb.Blue), b);
    }

    void similarity_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<bool>("similar");
        const QColor green(102, 152, 0), amber(255, 192, 0), red(192, 0, 0);
        QTest::newRow("green itself") << green << green << 50 << true;
        QTest::newRow("amber is not green") << amber << green << 50 << false;
        QTest::newRow("green is not amber") << green << amber << 50 << false;
        QTest::newRow("red is not amber") << red << amber << 50 << false;
        // Only the hue is compared. White and black have hue 0, the same as red, so saturation and
        // brightness do not keep them apart.
        QTest::newRow("white counts as red") << QColor(Qt::white) << red << 50 << true;
        QTest::newRow("black counts as red") << QColor(Qt::black) << red << 50 << true;
        QTest::newRow("purple matches nothing") << QColor(192, 0, 128) << red << 50 << false;
        // The hue is 320, so the window would start at 295. Since it is cut at 255, nothing is
        // left of it, not even the colour's own hue.
        QTest::newRow("purple not even itself") << QColor(192, 0, 128) << QColor(192, 0, 128) << 50 << false;
        QTest::newRow("dark blue is no level") << QColor(0, 0, 128) << red << 50 << false;
        // Window of green (hue 80): 55 to 105.
        QTest::newRow("hue 54") << QColor(255, 230, 0) << green << 50 << false;
        QTest::newRow("hue 55") << QColor(255, 234, 0) << green << 50 << true;
        QTest::newRow("hue 105") << QColor(64, 255, 0) << green << 50 << true;
        QTest::newRow("hue 106") << QColor(60, 255, 0) << green << 50 << false;
        // An odd tolerance is halved downwards: 51 -> 25.
        QTest::newRow("odd tolerance") << QColor(64, 255, 0) << green << 51 << true;
        // Half of 51 is taken as 25, which leaves the upper limit at 105. Rounding up to 26 would
        // let hue 106 in.
        QTest::newRow("odd tolerance edge") << QColor(60, 255, 0) << green << 51 << false;
        // The window is cut at 255: blue (240) reaches 255 but not 256.
        QTest::newRow("hue 255") << QColor(64, 0, 255) << QColor(0, 0, 255) << 50 << true;
        QTest::newRow("hue 256") << QColor(68, 0, 255) << QColor(0, 0, 255) << 50 << false;
    }
    void similarity()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(int, tolerance);
        QTEST(IsSimilarColor(a, b, quint8(tolerance)), "similar");
    }

    void circlePos_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QPoint>("textPos");
        // Points layer 197 x 188.
        QTest::newRow("S0 P0") << 0 << 0 << 0 << 0 << 0 << 0 << QRect(2, 180, 7, 7) << QPoint(2, 166);
        QTest::newRow("S99 P99, label below") << 99 << 99 << 0 << 0 << 0 << 0 << QRect(187, 3, 7, 7) << QPoint(187, 13);
        // 180 - 1.78 * 95 = 10.9, cut to 10. From a top of 10 on, the label sits 14 pixels higher,
        // even if that is partly outside the picture; below 10 it goes 10 pixels under the top
        // instead.
        QTest::newRow("top 10, label above") << 0 << 95 << 0 << 0 << 0 << 0 << QRect(2, 10, 7, 7) << QPoint(2, -4);
        QTest::newRow("top 9, label below") << 0 << 96 << 0 << 0 << 0 << 0 << QRect(2, 9, 7, 7) << QPoint(2, 19);
        QTest::newRow("larger size cut to picture")
            << 50 << 50 << 500 << 500 << 0 << 0 << QRect(95, 91, 7, 7) << QPoint(95, 77);
        // (110 - 10) / 100 is exactly one pixel per point, so 50 lands at 2 + 50 = 52.
        QTest::newRow("smaller size") << 50 << 50 << 110 << 110 << 0 << 0 << QRect(52, 52, 7, 7) << QPoint(52, 38);
        QTest::newRow("negative size") << 50 << 50 << -1 << -5 << 0 << 0 << QRect(95, 91, 7, 7) << QPoint(95, 77);
        QTest::newRow("offset into matrix")
            << 0 << 0 << 197 << 188 << 100 << 60 << QRect(102, 240, 7, 7) << QPoint(102, 226);
        QTest::newRow("truncated 1.87 * 37") << 37 << 0 << 0 << 0 << 0 << 0 << QRect(71, 180, 7, 7) << QPoint(71, 166);
    }
    void circlePos()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QRect, rect);
        // Left unfilled on purpose of the test data: the expected values depend on its size alone.
        const QImage layer(197, 188, QImage::Format_RGB32);
        const QRect circle = GetCirclePos(layer, x, y, width, height, left, top);
        QCOMPARE(circle, rect);
        QTEST(GetTextPos(circle), "textPos");
    }

    void drawPointFillsDiscAndLabel_data()
    {
        QTest::addColumn<int>("severity");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<bool>("labelAbove");
        QTest::newRow("bottom, label above") << 0 << QStringLiteral("A") << QPoint(5, 183) << true;
        QTest::newRow("top, label below") << 99 << QStringLiteral("L") << QPoint(5, 6) << false;
        QTest::newRow("no label") << 0 << QString() << QPoint(5, 183) << true;
    }
    void drawPointFillsDiscAndLabel()
    {
        QFETCH(int, severity);
        QFETCH(QString, label);
        QFETCH(QPoint, centre);
        QFETCH(bool, labelAbove);
        QImage layer(197, 188, QImage::Format_RGB32);
        layer.fill(Qt::white);
        // The likelihood is fixed at 0, so every disc sits at the left edge, and the severity
        // moves it up. The return value is the centre, 3 pixels right of and below the circle's
        // corner.
        QCOMPARE(DrawPoint(layer, 0, severity, label, 0, 0, 0, 0, Qt::black, Qt::black), centre);

        // A disc of 7 by 7: the middle row and column reach its edges, the corners stay free.
        const QRect disc(centre - QPoint(3, 3), QSize(7, 7));
        QCOMPARE(layer.pixel(centre), qRgb(0, 0, 0));
        QCOMPARE(layer.pixel(disc.left(), centre.y()), qRgb(0, 0, 0));
        QCOMPARE(layer.pixel(disc.right(), centre.y()), qRgb(0, 0, 0));
        QCOMPARE(layer.pixel(centre.x(), disc.top()), qRgb(0, 0, 0));
        QCOMPARE(layer.pixel(centre.x(), disc.bottom()), qRgb(0, 0, 0));
        QCOMPARE(layer.pixel(disc.left() - 1, centre.y()), qRgb(255, 255, 255));
        QCOMPARE(layer.pixel(disc.right() + 1, centre.y()), qRgb(255, 255, 255));
        QCOMPARE(layer.pixel(disc.topLeft()), qRgb(255, 255, 255));
        QCOMPARE(layer.pixel(disc.bottomRight()), qRgb(255, 255, 255));

        int above = 0, below = 0;
        for (int y = 0; y < layer.height(); ++y) {
            for (int x = 0; x < layer.width(); ++x) {
                // Skips the disc and the white background, so what is counted can only come from
                // the label. Rows beside the disc count as below.
                if (disc.contains(x, y) || layer.pixel(x, y) == qRgb(255, 255, 255))
                    continue;
                (y < disc.top() ? above : below)++;
            }
        }
        if (label.isEmpty()) {
            QCOMPARE(above + below, 0);
        } else {
            QVERIFY(labelAbove ? above > 0 : below > 0);
            QCOMPARE(labelAbove ? below : above, 0);
        }
    }

    void ratingPixelIsDrawnCentreInMatrix()
    {
        // The layer has only the size of the points area, so its coordinates start at the area's
        // corner. RatingPixel() counts from the corner of the whole picture, hence the shift by
        // (100, 60) in the comparison.
        QImage layer(RiskMatrix::PointsArea.size(), QImage::Format_RGB32);
        for (const auto& [s, p] : {std::pair{0, 0}, {99, 99}, {37, 63}, {50, 50}}) {
            const QPoint centre = DrawPoint(layer, p, s, QString(), 0, 0, 0, 0, Qt::black, Qt::black);
            QCOMPARE(RiskMatrix::RatingPixel(s, p), centre + QPoint(100, 60));
        }
    }

    void zoneTable_data()
    {
        QTest::addColumn<int>("severity");
        QTest::addColumn<int>("greenUpTo"); // -1: no green
        QTest::addColumn<int>("redFrom");   // 100: no red
        // A sample of the severities, denser between 34 and 40, where green ends and a band that
        // is medium throughout begins. Red first appears in the row for 45.
        const struct {
            int s, green, red;
        } rows[] = {{0, 37, 100},  {10, 27, 100}, {20, 17, 100}, {30, 5, 100},  {34, 1, 100},  {35, -1, 100},
                    {36, -1, 100}, {37, -1, 100}, {38, -1, 100}, {39, -1, 100}, {40, -1, 100}, {45, -1, 90},
                    {50, -1, 83},  {60, -1, 71},  {70, -1, 59},  {80, -1, 49},  {90, -1, 39},  {99, -1, 29}};
        for (const auto& row : rows)
            QTest::addRow("S %d", row.s) << row.s << row.green << row.red;
    }
    void zoneTable()
    {
        QFETCH(int, severity);
        QFETCH(int, greenUpTo);
        QFETCH(int, redFrom);
        for (int p = 0; p <= 99; ++p) {
            const TRisk expected = expectedZone(greenUpTo, redFrom, p);
            // Compared by hand so that the message can name the exact severity and likelihood;
            // QFAIL then leaves the method at the first mismatch.
            if (rateMatrix(severity, p) != expected)
                QFAIL(qPrintable(QStringLiteral("S %1 P %2 rates %3, expected %4")
                                     .arg(severity)
                                     .arg(p)
                                     .arg(rateMatrix(severity, p))
                                     .arg(expected)));
        }
    }

    void examplesOfTheZones()
    {
        QCOMPARE(rateMatrix(20, 10), rskLow);
        QCOMPARE(rateMatrix(90, 60), rskHigh);
        for (int p = 0; p <= 99; ++p)
            QCOMPARE(rateMatrix(38, p), rskMedium);
    }

    // Every position rates a level (no point falls on a grid line or a text), and the zones are
    // ordered: more severity or likelihood never lowers the level.
    void everyPositionRatesAndZonesAreMonotone()
    {
        for (int s = 0; s <= 99; ++s) {
            // Restarts for each severity, as the likelihood begins at 0 again. The comparisons
            // rely on the enumerators rising from none over low and medium to high.
            TRisk previous = rskLow;
            for (int p = 0; p <= 99; ++p) {
                const TRisk risk = rateMatrix(s, p);
                QVERIFY2(risk != rskNone, qPrintable(QStringLiteral("S %1 P %2").arg(s).arg(p)));
                QVERIFY(risk >= previous);
                // The neighbour with one severity less must not rate higher. Together with the
                // check along the likelihood this covers both directions of the matrix.
                if (s > 0)
                    QVERIFY(risk >= rateMatrix(s - 1, p));
                previous = risk;
            }
        }
    }

    void matrixPictureHoldsOnlyLevelColoursAndLines()
    {
        const QImage& picture = RiskMatrix::Picture();
        QCOMPARE(picture.size(), QSize(433, 322));
        // The mask drops the alpha byte, so that only red, green and blue take part in the
        // comparison.
        const QRgb line = qRgb(0, 0, 128) & RGB_MASK;
        int lineColumns = 0;
        for (int y = RiskMatrix::PointsArea.top(); y <= RiskMatrix::PointsArea.bottom(); ++y) {
            for (int x = RiskMatrix::PointsArea.left(); x <= RiskMatrix::PointsArea.right(); ++x) {
                const QRgb pixel = picture.pixel(x, y) & RGB_MASK;
                const bool level = GetRiskByColor(QColor(pixel)) != rskNone;
                QVERIFY2(level || pixel == line, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
        // The middle row is sampled at each of the three columns, so a line that is missing or
        // drawn in another colour lowers the sum.
        for (const int x : RiskMatrix::GridColumns())
            lineColumns += picture.pixel(x, RiskMatrix::PointsArea.center().y()) == qRgb(0, 0, 128);
        QCOMPARE(lineColumns, 3);
        QCOMPARE(RiskMatrix::GridRows().size(), 3);
        // A title above the square, and a legend beside it with each level's exact colour.
        int titlePixels = 0;
        QSet<int> legend;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (y < RiskMatrix::PointsArea.top() - 5 && pixel != qRgb(255, 255, 255))
                    ++titlePixels;
                // The lookup needs exact colours, so background, text and blended edges all count
                // as none. The set is complete only if each level's colour occurs unblended.
                if (x > RiskMatrix::PointsArea.right() + 2)
                    legend.insert(GetRiskByColor(QColor(pixel)));
            }
        }
        QVERIFY(titlePixels > 100);
        QCOMPARE(legend, (QSet<int>{rskNone, rskLow, rskMedium, rskHigh}));
    }

    void purplishPixelRatesNone()
    {
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(QColor(192, 0, 128));
        // Hue 320 lies in no level's window, so a valid pixel can still give no risk.
        QCOMPARE(rate(picture, 5, 5), rskNone);
        picture.fill(QColor(255, 192, 0));
        // (19, 9) is the last pixel of the 20 by 10 picture. One step further in either direction,
        // or a negative coordinate, rates none instead of reading outside.
        QCOMPARE(rate(picture, 19, 9), rskMedium);
        QCOMPARE(rate(picture, 20, 9), rskNone);
        QCOMPARE(rate(picture, 19, 10), rskNone);
        QCOMPARE(rate(picture, -1, 0), rskNone);
    }

    void savedPictureDecodes()
    {
        RiskCriteria::TRatings severity, likelihood;
        for (int i = 0; i < RiskCriteria::Count; ++i) {
            // The factors keep both ratings within 0 to 99 for up to twelve criteria: the twelfth
            // gets 99 and 11. A thirteenth would get a severity of 108.
            severity[std::size_t(i)] = i * 9;
            likelihood[std::size_t(i)] = 99 - i * 8;
        }
        const QImage rendered = RiskMatrix::RenderRiskPicture(severity, likelihood);
        QCOMPARE(rendered.format(), QImage::Format_RGB888);
        const QByteArray jpeg = JpegFile::Encode(rendered, 90);
        // FF D8 is the marker every JPEG stream starts with.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        const QImage decoded = JpegFile::Decode(jpeg);
        QCOMPARE(decoded.size(), QSize(433, 322));
        QCOMPARE(decoded.format(), QImage::Format_RGB888);
        QCOMPARE(decoded.depth(), 24);
        for (int i = 0; i < RiskCriteria::Count; ++i) {
            const QPoint centre = RiskMatrix::RatingPixel(severity[std::size_t(i)], likelihood[std::size_t(i)]);
            // Each criterion's point must survive the compression at its rating's pixel, and the
            // message names the letter of the one that did not.
            QVERIFY2(isDark(decoded.pixel(centre)), qPrintable(QString(RiskCriteria::Letter(i))));
        }
        // Away from points and lines the zones keep their colour closely.
        const QColor zone = decoded.pixelColor(RiskMatrix::RatingPixel(0, 0) + QPoint(0, -20));
        QVERIFY(qAbs(zone.red() - 102) < 20 && qAbs(zone.green() - 152) < 20 && zone.blue() < 30);
        // Bytes that are no JPEG give a null image and no exception.
        QVERIFY(JpegFile::Decode(QByteArray("not a jpeg")).isNull());
    }
};

// Drawing text into an image needs fonts and therefore a GUI application object, which the guiless
// variant would not create.
QTEST_MAIN(TestRisk)
#include "test_risk.moc"
