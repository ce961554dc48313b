#include <QtTest>
class TestTeamNetwork : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestTeamNetwork)
#include "test_teamnetwork.moc"
