#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stderr) << "htmlpress: Die Umwandlung nach PDF ist in diesem Build noch nicht enthalten.\n";
    return 1;
}
