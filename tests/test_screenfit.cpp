#include "ui/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QtTest>

#include <memory>

// Every window fits into the available area of its screen, frame included.
class TestScreenFit : public QObject
{
    Q_OBJECT

private:
    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    void initTestCase() { ScreenFit::KeepWindowsOnScreen(); }

    void fitted_data()
    {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<bool>("centre");
        QTest::addColumn<QRect>("expected");
        // On a screen of 1024 x 736 with a frame of 1 pixel around and a title of 20.
        QTest::newRow("too wide and left of the screen")
            << QRect(-37, 30, 1100, 760) << QSize(600, 600) << false << QRect(0, 0, 1024, 736);
        QTest::newRow("fits: stays") << QRect(101, 121, 400, 300) << QSize() << false << QRect(100, 101, 402, 321);
        QTest::newRow("beyond the right edge")
            << QRect(901, 21, 400, 300) << QSize() << false << QRect(622, 1, 402, 321);
        QTest::newRow("below the bottom") << QRect(11, 700, 400, 300) << QSize() << false << QRect(10, 415, 402, 321);
        QTest::newRow("centred") << QRect(1, 21, 1100, 760) << QSize() << true << QRect(0, 0, 1024, 736);
        QTest::newRow("centred, smaller") << QRect(1, 21, 400, 300) << QSize() << true << QRect(311, 207, 402, 321);
        QTest::newRow("minimum too large: title stays on the screen")
            << QRect(500, 500, 1100, 900) << QSize(1100, 800) << false << QRect(0, 0, 1102, 821);
    }
    void fitted()
    {
        QFETCH(QRect, geometry);
        QFETCH(QSize, minimum);
        QFETCH(bool, centre);
        QFETCH(QRect, expected);
        QCOMPARE(ScreenFit::Fitted(geometry, QMargins(1, 20, 1, 1), minimum, QRect(0, 0, 1024, 736), centre), expected);
        // On a second screen to the right, the same, moved.
        QCOMPARE(ScreenFit::Fitted(geometry.translated(1280, 0), QMargins(1, 20, 1, 1), minimum,
                                   QRect(1280, 0, 1024, 736), centre),
                 expected.translated(1280, 0));
    }

    // Windows as they are shown: a window placed off the screen, a dialog larger than the
    // screen that centres itself on its parent, a dialog placed by the program.
    void shownWindowsFit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("main window left of the screen") << "main";
        QTest::newRow("dialog taller than the screen") << "dialog";
        QTest::newRow("dialog placed below the screen") << "placed";
    }
    void shownWindowsFit()
    {
        QFETCH(QString, kind);
        QMainWindow main;
        main.resize(300, 200);
        main.move(available().topLeft() + QPoint(20, 20));
        std::unique_ptr<QWidget> window;
        if (kind == QLatin1String("main")) {
            main.resize(1100, 760);
            main.move(-37, 4);
            main.show();
        } else {
            main.show();
            auto dialog = std::make_unique<QDialog>(&main);
            dialog->resize(1060, 760);
            if (kind == QLatin1String("placed"))
                dialog->move(available().bottomLeft() + QPoint(50, 20));
            dialog->show();
            window = std::move(dialog);
        }
        QWidget* shown = window ? window.get() : &main;
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QVERIFY2(available().contains(shown->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                              .arg(shown->frameGeometry().x())
                                                                              .arg(shown->frameGeometry().y())
                                                                              .arg(shown->frameGeometry().width())
                                                                              .arg(shown->frameGeometry().height())));
        // As large as the area allows.
        QVERIFY(shown->width() > available().width() - 40);
    }

    // The room of a window of a fixed size: the area less the frame.
    void room()
    {
        QDialog dialog;
        const QSize room = ScreenFit::Room(&dialog);
        QVERIFY(room.width() <= available().width() && room.height() < available().height());
        QVERIFY(room.height() > available().height() - 60);
    }
};

QTEST_MAIN(TestScreenFit)
#include "test_screenfit.moc"
