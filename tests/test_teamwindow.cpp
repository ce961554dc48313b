#include <QtTest>
class TestTeamWindow : public QObject { Q_OBJECT };
QTEST_MAIN(TestTeamWindow)
#include "test_teamwindow.moc"
