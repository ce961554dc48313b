#include <QtTest>
class TestCli : public QObject { Q_OBJECT private slots: void none() {} };
QTEST_MAIN(TestCli)
#include "test_cli.moc"
