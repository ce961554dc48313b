/*
 * Checks the info dialog: its texts, its place on the screen, the hints and links of the credit
 * lines and the scrolling of the credits box. Each test builds a dialog of its own, sends it mouse
 * or wheel input directly where needed and then reads its widgets. Links opened by the dialog end
 * in a handler, set once before the first test, that only notes them in a list. QtTest runs init
 * before every test and data row, so that list starts out empty.
 */
#include "platform/Desktop.h"
#include "platform/VersionInfo.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"
#include "update/UnInfo.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

namespace {

// The line break in the address matters: contents expects it unchanged at the end of the legal
// text.
TInfoSettings infoSettings()
{
    TInfoSettings s;
    s.FileVersion = QStringLiteral("1.3.0.131");
    s.MakerName = QStringLiteral("Muster Software GmbH");
    s.MakerAddress = QStringLiteral("Beispielweg 1\n12345 Musterstadt");
    return s;
}

// The event is handled before the call returns, so callers can check the hover state at once. The
// real pointer stays where it is, and the widget visited before gets no leave event.
void moveTo(QWidget* widget, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A delta of 120 is one notch of a common wheel, positive meaning up. The position may lie outside
// the viewport, as the event is handed to it directly.
void wheel(QWidget* viewport, const QPoint& pos, int delta)
{
    QWheelEvent event(QPointF(pos), QPointF(viewport->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

class TestInfo : public QObject
{
    Q_OBJECT

private:
    QList<QUrl> FOpened;

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        MsgBox::SetTestMode(true);
        Desktop::SetOpenHandler([this](const QUrl& url) {
            FOpened.append(url);
            return true;
        });
    }
    // The handler captures this object, so it is taken out before the object goes.
    void cleanupTestCase() { Desktop::SetOpenHandler(nullptr); }
    void init()
    {
        MsgBox::ResetTestState();
        FOpened.clear();
    }
    void cleanup() { QVERIFY(MsgBox::ShownBoxes().isEmpty()); }

    void contents()
    {
        TfrmInfo dialog(nullptr, infoSettings());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Infos über Vellox"));
        QVERIFY(!dialog.imgIcon->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(dialog.lblTitle->text(), QStringLiteral("DS-GVO Vellox Verarbeitungsverzeichnis"));
        QCOMPARE(dialog.lblVersion->text(), QStringLiteral("Version: 1.3.0.131"));
        QVERIFY(dialog.lblLegal->text().contains(QStringLiteral("Lizenzvereinbarung")));
        QVERIFY(
            dialog.lblLegal->text().endsWith(QStringLiteral("Muster Software GmbH\nBeispielweg 1\n12345 Musterstadt")));
        QCOMPARE(dialog.btnOK->text(), QStringLiteral("&OK"));
        QCOMPARE(dialog.btnOK->toolTip(), QStringLiteral("Schließen"));
        QVERIFY(dialog.btnOK->isDefault());

        const auto credits = IconCredits::Credits();
        // A failed size check leaves the test, which keeps at(i) in the loop within both lists.
        QCOMPARE(dialog.CreditLines.size(), credits.size());
        for (int i = 0; i < credits.size(); ++i)
            QCOMPARE(dialog.CreditLines.at(i)->Credit().Author, credits.at(i).Author);

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The dialog is not shown here, so its place must be settled on construction. One pixel of
        // tolerance covers the halving: an odd difference such as 681 gives 340, not 340.5.
        QVERIFY(qAbs(dialog.x() - (screen.width() - dialog.width()) / 2) <= 1);
        QVERIFY(qAbs(dialog.y() - (screen.height() - dialog.height()) / 2) <= 1);

        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void versionOfTheProgram()
    {
        TfrmInfo dialog(nullptr, UpdateSettings::LoadInfo());
        QCOMPARE(dialog.lblVersion->text(), QStringLiteral("Version: ") + VersionInfo::FileVersion());
    }

    void creditHints_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("part");
        // The rows sit on both sides of each boundary: 165 still belongs to the author, 166 and
        // 167 to neither part, 168 already to the licence.
        QTest::newRow("author, left edge") << 0 << "author";
        QTest::newRow("author, 165") << 165 << "author";
        QTest::newRow("gap, 166") << 166 << "";
        QTest::newRow("gap, 167") << 167 << "";
        QTest::newRow("licence, 168") << 168 << "licence";
        QTest::newRow("licence, 400") << 400 << "licence";
    }
    void creditHints()
    {
        QFETCH(int, x);
        QFETCH(QString, part);
        TfrmInfo dialog(nullptr, infoSettings());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        TCreditLine* line = dialog.CreditLines.first();
        QVERIFY(line->width() > IconCredits::LicencePartEnd);
        const QPoint at(x, line->height() / 2);
        moveTo(line, at);

        const QString expected = part == QLatin1String("author")    ? line->Credit().AuthorPage
                                 : part == QLatin1String("licence") ? line->Credit().LicencePage
                                                                    : QString();
        QCOMPARE(line->toolTip(), expected);
        // The gap shares the look of the line: it is hot and shows the hand there too, though its
        // hint is empty and a click opens nothing.
        QVERIFY(line->IsHot());
        QCOMPARE(line->cursor().shape(), Qt::PointingHandCursor);

        QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, at);
        if (expected.isEmpty())
            QVERIFY(FOpened.isEmpty());
        else
            QCOMPARE(FOpened, QList<QUrl>{QUrl(expected)});
    }

    void hoverLookIsReset()
    {
        TfrmInfo dialog(nullptr, infoSettings());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        TCreditLine* first = dialog.CreditLines.at(0);
        TCreditLine* second = dialog.CreditLines.at(1);

        moveTo(first, QPoint(10, 3));
        QVERIFY(first->IsHot());
        // Another line takes over.
        moveTo(second, QPoint(10, 3));
        QVERIFY(second->IsHot());
        QVERIFY(!first->IsHot());

        // The free area of the box.
        QWidget* content = dialog.ScrollBoxCredits->widget();
        // The line itself gets no event here, so the move over the content has to reset it.
        moveTo(content, QPoint(content->width() - 5, 2));
        QVERIFY(!second->IsHot());
        QCOMPARE(second->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(second->toolTip().isEmpty());

        // The wheel, too.
        moveTo(first, QPoint(10, 3));
        QVERIFY(first->IsHot());
        wheel(dialog.ScrollBoxCredits->viewport(), QPoint(20, 20), -120);
        QVERIFY(!first->IsHot());
    }

    void wheelScrollsByAQuarter()
    {
        TfrmInfo dialog(nullptr, infoSettings());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QScrollBar* bar = dialog.ScrollBoxCredits->verticalScrollBar();
        QWidget* viewport = dialog.ScrollBoxCredits->viewport();
        QVERIFY2(bar->maximum() >= 90, "the credits must be longer than the box for this test");
        // Starting at 60 leaves room both ways: 120 / 4 = 30 up gives 30, then 240 / 4 = 60 down
        // gives 90, which is why the maximum must reach 90.
        bar->setValue(60);
        wheel(viewport, QPoint(20, 20), 120);
        QCOMPARE(bar->value(), 30);
        wheel(viewport, QPoint(20, 20), -240);
        QCOMPARE(bar->value(), 90);
        // Outside the box the wheel scrolls nothing.
        wheel(viewport, QPoint(20, viewport->height() + 30), 120);
        QCOMPARE(bar->value(), 90);
    }
};

QTEST_MAIN(TestInfo)
#include "test_info.moc"
