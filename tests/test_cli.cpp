// vellox-cli run as a process from the test: help and wrong calls, "mandanten", the login with a
// password that never shows, "drucken" in every format (opened by the programs users open them
// with), the PDF against the print dialog's, "sichern" and "wiederherstellen".

#include "cli_support.h"
#include "pdf_support.h"

#include "backup/BackupFiles.h"
#include "backup/EncryptedZipFile.h"
#include "pdf/HtmlToPDF.h"
#include "platform/Desktop.h"
#include "platform/SettingsStore.h"
#include "platform/VersionInfo.h"
#include "reports/UnPrint.h"
#include "shell/Accounts.h"
#include "storage/DataFolder.h"
#include "support/SmallDisk.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace CliSupport;

namespace {

// The account the login tests sign in with; one row of login_data gives the same name in lower
// case and expects it to be accepted too.
const QString UserName = QStringLiteral("Erika Muster");
// The wrong password in login_data differs from this one in a single digit near the end. The two
// share their beginning, and login() searches the output for that shared part as well, so an echo
// of either is noticed.
const QString Password = QStringLiteral("Geheim-Kennwort-7!");
// Long enough to be accepted for an archive, while the eleven characters used in backup() are
// refused. The wrong password in restore() begins the same way, and that shared beginning must not
// turn up in the error output there.
const QString ArchivePassword = QStringLiteral("Sicherung-2026-Nord");

// A bare braced list can't stand as an operand of << or +, so this turns it into a real
// QStringList. The test tables need exactly that type, since a value's type has to match the type
// its column was declared with.
QStringList args(std::initializer_list<QString> list)
{
    return QStringList(list);
}

// The accounts file with one user and the hash of `Password` (and one without a password yet).
void writeAccounts(const QString& dataFolder)
{
    // Once this file holds a user, a command without --user ends with status 2, as the row "no
    // user" shows. Tests that run commands without logging in, such as clients(), therefore must
    // not call this helper.
    TConfigFile file(Accounts::GetUserConfigFile(dataFolder), TStoreContext().Mode(true));
    file.WriteString(UserName, QStringLiteral("pwd"), Accounts::HashPassword(Password));
    // An empty hash marks an account whose password was never set. The row "first login" signs in
    // with this name and expects a refusal with status 1, with the accounts file left as it was.
    file.WriteString(QStringLiteral("Neu Ling"), QStringLiteral("pwd"), QString());
}

// Runs the script with the file as sys.argv[1] and returns standard output followed by the error
// output. The exit code is not looked at: when the script fails, its traceback takes the place of
// the expected text, so the caller's search fails and prints the reason.
QString pythonOpens(const QString& script, const QString& file)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
    if (!python.waitForFinished(60000))
        return QStringLiteral("python3 did not finish");
    return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError());
}

// Tries the import in a fresh interpreter, which exits with 0 when the module loads and with
// another status when it raises. If python3 can't be started, waitForFinished returns false and
// the exit code is not asked for. Callers use the answer to skip a row.
bool hasPython(const char* module)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import %1").arg(QLatin1String(module))});
    return python.waitForFinished(30000) && python.exitCode() == 0;
}

// The processes whose parent is `pid`.
QVector<qint64> childrenOf(qint64 pid)
{
    // Finds direct children, not grandchildren, by walking over /proc once and comparing the
    // parent stored with each process. The result is a snapshot: a process started during the walk
    // may be missing, so the caller repeats the call until it gets a result.
    QVector<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        // The folder /proc also holds names that are no process numbers, such as "sys" or "net";
        // the failed conversion sorts them out. A process may also end between the listing and the
        // open, and is then passed over.
        bool ok = false;
        const qint64 child = entry.toLongLong(&ok);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!ok || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, not a ")" followed by a blank.
        const QByteArray line = stat.readAll();
        // Cut behind the last bracket, "4712 (sh) S 4711 ..." becomes "S 4711 ...", so field 0 is
        // the state and field 1 the parent's number. Splitting the whole line would shift the
        // fields as soon as the name held a blank.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(") ") + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid)
            children << child;
    }
    return children;
}

// Counts a zombie as ended. A process that has died keeps its entry in /proc with state Z until
// its parent collects it, and workers that lost their parent may wait a while for that.
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // Without an entry in /proc the process is gone altogether.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    return !line.mid(line.lastIndexOf(") ") + 2).startsWith('Z');
}

// Returns raw bytes, because "cmdline" and "environ" separate their entries with NUL characters. A
// file that can't be opened gives an empty result, so a caller that looks for the absence of
// something must first make sure that it read anything.
QByteArray procFile(qint64 pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test calls init and cleanup around each row of a test table, so no row sees what another left
// in its data folder. The statuses expected throughout are 0 for success, 1 for a refused login or
// action and for findings of "pruefen", and 2 for wrong calls, failed writes and a run stopped by
// a signal.
class TestCli : public QObject
{
    Q_OBJECT

private:
    // Exists between init and cleanup. The _data slots run before init, so they must use neither
    // this pointer nor the helpers data() and out() that follow it.
    std::unique_ptr<TCliClient> FClient;
    // Outside the data folder, where a backup or restore would take it along.
    std::unique_ptr<QTemporaryDir> FOut;

    QString data() const { return FClient->Path(); }
    QString out(const QString& name) const { return FOut->filePath(name); }
    // Puts a file, such as one holding a password, where the program can be pointed at it. A
    // failure ends the whole test run through qFatal: QVERIFY would merely return from this
    // helper, and the test would go on without its file.
    void writeOut(const QString& name, const QByteArray& bytes) const
    {
        QFile file(out(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
    }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        // The tests run with nobody there to click a message box; pdfAsThePrintDialog queues the
        // answer it needs beforehand.
        MsgBox::SetTestMode(true);
        QCoreApplication::setApplicationVersion(VersionInfo::FileVersion());
    }
    // Makes a new client and a new output folder before each row, so that accounts, locks, backups
    // and changed files start from the same state.
    void init()
    {
        FClient = std::make_unique<TCliClient>();
        FOut = std::make_unique<QTemporaryDir>();
    }
    // Removes both folders right after the row, whether it passed or failed; QTemporaryDir deletes
    // its folder when it is destroyed.
    void cleanup()
    {
        FClient.reset();
        FOut.reset();
    }

    void helpAndVersion()
    {
        const TRun help = Run(args({QStringLiteral("--help")}));
        QCOMPARE(help.Exit, 0);
        // Checked at the very start of the text, so nothing may be printed ahead of the usage
        // line.
        QVERIFY(help.Out.startsWith(QStringLiteral("Aufruf: vellox-cli BEFEHL")));
        // Both password options have to be explained: --password-file belongs to the login of a
        // user, --kennwort-datei to the password of an archive.
        for (const char* word : {"mandanten", "drucken MANDANT", "pruefen", "sichern", "wiederherstellen DATEI",
                                 "--password-file", "--kennwort-datei", "Exit-Status:"})
            QVERIFY2(help.Out.contains(QLatin1String(word)), word);
        const TRun version = Run(args({QStringLiteral("--version")}));
        QCOMPARE(version.Exit, 0);
        // The expected version comes from the build as a string literal and is joined to its
        // neighbours by the compiler. The whole output is compared, so it has to be this one line
        // and nothing else.
        QCOMPARE(version.Out, QStringLiteral("vellox-cli " VELLOX_EXPECTED_VERSION "\n"));
    }

    // Wrong calls end with status 2 and say why on the error output, before anything is read.
    void wrongCalls_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString d = QStringLiteral("--data");
        QTest::newRow("no command") << QStringList() << QStringLiteral("Es fehlt der Befehl");
        QTest::newRow("unknown command") << args({QStringLiteral("loeschen")})
                                         << QStringLiteral("Unbekannter Befehl \"loeschen\"");
        QTest::newRow("unknown option") << args({QStringLiteral("mandanten"), QStringLiteral("--passwort")})
                                        << QStringLiteral("Unbekannte Option");
        // The option exists, but for another command. That must give a message of its own,
        // different from the one for an option nobody knows.
        QTest::newRow("option of another command")
            << args({QStringLiteral("mandanten"), QStringLiteral("--json")})
            << QStringLiteral("Die Option --json gehört nicht zum Befehl \"mandanten\"");
        // The message gives the position instead of the text: "pruefen" is the first argument and
        // the surplus word the second. Someone may have typed a password there, which is why
        // wrongCalls() looks for this very word in the error output.
        QTest::newRow("surplus argument") << args({QStringLiteral("pruefen"), QStringLiteral("geheim")})
                                          << QStringLiteral("überzählig ist das 2. Argument");
        QTest::newRow("no client") << args({QStringLiteral("drucken")}) << QStringLiteral("fehlt der Mandant");
        QTest::newRow("no output") << args({QStringLiteral("drucken"), ClientName})
                                   << QStringLiteral("Es fehlt --ausgabe");
        // The format is normally taken from the ending of the output file, as the other tests rely
        // on. The ending "txt" names none of the formats, so the program has to ask for --format.
        QTest::newRow("unknown format") << args(
            {QStringLiteral("drucken"), ClientName, QStringLiteral("--ausgabe"), QStringLiteral("x.txt")})
                                        << QStringLiteral("Es fehlt --format");
        // The part name is a valid one in itself but doesn't belong to the chosen side, so the two
        // options have to be checked against each other.
        QTest::newRow("part of the other side")
            << args({QStringLiteral("drucken"), ClientName, QStringLiteral("--seite"),
                     QStringLiteral("auftragsverarbeiter"), QStringLiteral("--teile"), QStringLiteral("profiling"),
                     QStringLiteral("--ausgabe"), QStringLiteral("x.pdf")})
            << QStringLiteral("Den Teil \"profiling\" gibt es für die Seite \"auftragsverarbeiter\" nicht");
        // The text has the shape of a date, but February has no 31st day; checking the digits and
        // dots alone would let it pass.
        QTest::newRow("date") << args({QStringLiteral("drucken"), ClientName, QStringLiteral("--stichtag"),
                                       QStringLiteral("31.02.2026"), QStringLiteral("--ausgabe"),
                                       QStringLiteral("x.html")})
                              << QStringLiteral("\"31.02.2026\" ist kein Datum");
        // The date is valid here, so the refusal can come from nothing but the pairing of
        // --stichtag with a spreadsheet.
        QTest::newRow("as of date as a spreadsheet")
            << args({QStringLiteral("drucken"), ClientName, QStringLiteral("--stichtag"), QStringLiteral("01.02.2026"),
                     QStringLiteral("--ausgabe"), QStringLiteral("x.xlsx")})
            << QStringLiteral("als html oder pdf, nicht als xlsx");
        QTest::newRow("missing data folder") << args({QStringLiteral("mandanten"), d, QStringLiteral("/nicht/da")})
                                             << QStringLiteral("Der Datenordner \"/nicht/da\" existiert nicht!");
        // A path that ends in the name of an existing client is still not that client's name. It
        // has to be refused like any unknown name and not be followed out of the data folder.
        QTest::newRow("unknown client") << args({QStringLiteral("drucken"), QStringLiteral("../Audit GmbH"),
                                                 QStringLiteral("--ausgabe"), QStringLiteral("x.html")})
                                        << QStringLiteral("Den Mandanten \"../Audit GmbH\" gibt es im Datenordner");
    }
    void wrongCalls()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const TRun run = Run(arguments);
        QVERIFY2(run.Exit == 2 && run.Err.contains(message), qPrintable(Describe(run)));
        // Errors belong on the error output alone, so a script that reads the standard output of a
        // failed call gets nothing it could mistake for a result.
        QVERIFY(run.Out.isEmpty());
        // A mistaken argument (a password, say) is never repeated.
        QVERIFY(!run.Err.contains(QStringLiteral("geheim")));
    }

    // The clients with their active activities per side and their last change (the newest stamp,
    // not the time of a file, which a copy changes); neither the backup folder, nor the working
    // folder of an import, nor a folder the program does not load.
    void clients()
    {
        // An empty client.ini is enough for a folder to count as a client. It is listed with no
        // activities on either side and a dash, as there is no stamp to take a last change from.
        FClient->Write(QStringLiteral("Zweite GmbH/client.ini"), "");
        FClient->Write(QStringLiteral("Backup/alt.zrk"), "");
        FClient->Write(QStringLiteral(".vellox_import_Ab12Cd/client.ini"), "");
        // On Linux the backslash is an ordinary character, so this makes one folder and not two.
        // It is left out of the table but named on the error output, while the exit status stays
        // 0.
        FClient->Write(QStringLiteral("Alt\\Neu/client.ini"), "");
        // The widths follow the contents: the longest name has 11 letters, two blanks follow, and
        // the count sits right-aligned under the 16 letters of "Verantwortlicher", which puts its
        // last digit in column 29. A longer client name in this test would move all the columns
        // behind it.
        const QString expected = QStringLiteral("Mandant      Verantwortlicher  Auftragsverarbeiter  Letzte Änderung\n"
                                                "Audit GmbH                  3                    1  20.03.2026 09:00\n"
                                                "Zweite GmbH                 0                    0  -\n");
        const TRun run = Run(args({QStringLiteral("mandanten"), QStringLiteral("--data"), data()}));
        QCOMPARE(run.Exit, 0);
        QCOMPARE(run.Out, expected);
        QVERIFY(run.Err.contains(QStringLiteral("Alt\\Neu")));
        // Without --data: the data folder of Vellox's settings (the fixture points "SaveDir" at it).
        const TRun saved = Run(args({QStringLiteral("mandanten")}));
        QCOMPARE(saved.Exit, 0);
        QCOMPARE(saved.Out, expected);
    }

    // With accounts, every command logs in; the password comes from a file or the standard input.
    void login_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("message");
        const QString user = QStringLiteral("--user");
        // Leaving out --user when accounts exist is a wrong call and gives 2; a login that was
        // tried and refused gives 1 in the rows further down.
        QTest::newRow("no user") << QStringList() << QByteArray() << 2 << QStringLiteral("Benutzerkonten angelegt");
        QTest::newRow("password on the input")
            << args({user, UserName}) << (Password + QStringLiteral("\n")).toUtf8() << 0 << QString();
        // This row also sends the password without a line ending, unlike the row before it. Both
        // forms have to work, since input from a pipe often lacks the final line break.
        QTest::newRow("name in other letter case")
            << args({user, QStringLiteral("erika muster")}) << Password.toUtf8() << 0 << QString();
        // PWFILE stands for a path that isn't known yet: the output folder is made in init(),
        // which runs after this table is filled. login() puts the real path in.
        QTest::newRow("password file") << args(
            {user, UserName, QStringLiteral("--password-file"), QStringLiteral("PWFILE")})
                                       << QByteArray() << 0 << QString();
        QTest::newRow("wrong password") << args({user, UserName}) << QByteArrayLiteral("Geheim-Kennwort-8!\n") << 1
                                        << QStringLiteral("Das Kennwort ist falsch!");
        // Input that ends without a single character has to be refused at once instead of leaving
        // the program waiting for a password.
        QTest::newRow("no password") << args({user, UserName}) << QByteArray() << 1
                                     << QStringLiteral("Geben Sie ein Kennwort ein!");
        // The password given is a valid one of another account, so the refusal rests on the name
        // alone.
        QTest::newRow("unknown user") << args({user, QStringLiteral("Max Muster")}) << Password.toUtf8() << 1
                                      << QStringLiteral("Der Nutzer \"Max Muster\" existiert nicht!");
        QTest::newRow("first login") << args({user, QStringLiteral("Neu Ling")}) << Password.toUtf8() << 1
                                     << QStringLiteral("hat noch kein Kennwort");
    }
    void login()
    {
        QFETCH(QStringList, extra);
        QFETCH(QByteArray, input);
        QFETCH(int, exit);
        QFETCH(QString, message);
        writeAccounts(data());
        const QString file = out(QStringLiteral("kennwort"));
        // The password is the first line without its line ending, whether that is CR LF or LF
        // alone. The second line shows that the rest of the file is ignored; if it were read too,
        // the row "password file" would fail to log in.
        writeOut(QStringLiteral("kennwort"), (Password + QStringLiteral("\r\nzweite Zeile\n")).toUtf8());
        extra.replaceInStrings(QStringLiteral("PWFILE"), file);
        // Read after writeAccounts and before the run, so the comparison further down sees any
        // byte the program itself changes.
        const auto accounts = FClient->Read(DataFolder::AccountsFile);
        const TRun run = Run(args({QStringLiteral("mandanten"), QStringLiteral("--data"), data()}) + extra, input);
        QVERIFY2(run.Exit == exit && run.Err.contains(message), qPrintable(Describe(run)));
        // The client appears exactly when the login succeeded; a refused login must not show what
        // the data folder holds.
        QCOMPARE(run.Out.contains(ClientName), exit == 0);
        // The command line does not store a password, not even the hash of a clear one.
        QCOMPARE(FClient->Read(DataFolder::AccountsFile), accounts);
        QVERIFY(!run.Out.contains(Password) && !run.Err.contains(Password));
        // The whole password wouldn't find an echo of the mistyped one, which ends differently.
        // The beginning they share finds both.
        QVERIFY(!run.Out.contains(QStringLiteral("Geheim-Kennwort"))
                && !run.Err.contains(QStringLiteral("Geheim-Kennwort")));
    }

    // While the program waits for the password, neither its command line nor its environment
    // hold it, and no output does afterwards: from a pipe given as file, and from the input.
    void passwordNeverShows_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("password file (a pipe)") << true;
        QTest::newRow("standard input") << false;
    }
    void passwordNeverShows()
    {
        QFETCH(bool, fromFile);
        writeAccounts(data());
        const QString fifo = out(QStringLiteral("pipe"));
        // Opening a pipe for reading blocks until someone opens it for writing. That holds the
        // program at the point where it wants its password, for as long as the test needs to look
        // at the process.
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QStringList arguments = args(
            {QStringLiteral("pruefen"), QStringLiteral("--data"), data(), QStringLiteral("--user"), UserName});
        if (fromFile)
            arguments << QStringLiteral("--password-file") << fifo;
        QByteArray seen;
        // The function given last runs while the program is alive and receives its process number.
        // With the standard input, the password is handed to Run; with the pipe, the function
        // itself has to deliver it.
        const TRun run = Run(arguments, fromFile ? QByteArray() : (Password + QStringLiteral("\n")).toUtf8(),
                             [&](qint64 pid) {
                                 // Gives the new process time to start and to reach the point
                                 // where it asks for the password.
                                 QTest::qWait(300);
                                 seen = procFile(pid, "cmdline") + procFile(pid, "environ");
                                 // Proves that the bytes really are the program's command line. An
                                 // empty read would otherwise pass the search for the password
                                 // below without having shown anything.
                                 QVERIFY(seen.contains("pruefen"));
                                 if (fromFile) {
                                     // Opening the writing end releases the waiting program. The
                                     // pipe closes at the end of this block, which gives the
                                     // reader its end of file.
                                     QFile pipe(fifo);
                                     QVERIFY(pipe.open(QIODevice::WriteOnly));
                                     pipe.write((Password + QStringLiteral("\n")).toUtf8());
                                 }
                             });
        QVERIFY(!seen.contains(Password.toUtf8()));
        // Status 1 alone would not do, because a refused login gives it too. The heading of the
        // report shows that the login worked and that the 1 comes from what the check found in the
        // test data.
        QVERIFY2(run.Exit == 1 && run.Out.contains(QStringLiteral("Prüfung des Datenordners")),
                 qPrintable(Describe(run)));
        QVERIFY(!run.Out.contains(Password) && !run.Err.contains(Password));
    }

    // Every format from the same builders as the dialogs, opened by what users open it with.
    void printFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("extra");
        // Names the reader whose absence skips the row or which chooses the check. Where it is
        // empty, the test examines the bytes of the file itself.
        QTest::addColumn<QString>("peer");
        QTest::newRow("html") << QStringLiteral("html") << QStringList() << QString();
        QTest::newRow("pdf") << QStringLiteral("pdf") << QStringList() << QStringLiteral("pdftotext");
        QTest::newRow("docx") << QStringLiteral("docx") << QStringList() << QStringLiteral("docx");
        // The zipfile module is part of Python's standard library, so this row needs no test for
        // an installed package, unlike those for docx and openpyxl.
        QTest::newRow("odt") << QStringLiteral("odt") << QStringList() << QStringLiteral("zipfile");
        QTest::newRow("xlsx") << QStringLiteral("xlsx") << QStringList() << QStringLiteral("openpyxl");
        // Prints the other side, whose text differs from the default one: printFormats() expects
        // the activity of the processor side and not the one of the controller side.
        QTest::newRow("csv") << QStringLiteral("csv")
                             << args({QStringLiteral("--seite"), QStringLiteral("auftragsverarbeiter")}) << QString();
        QTest::newRow("json") << QStringLiteral("json") << QStringList() << QString();
    }
    void printFormats()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, extra);
        QFETCH(QString, peer);
        if (format == QLatin1String("pdf") && !THtmlToPDF::IsInstalled())
            QSKIP("the conversion library is not installed");
        if (peer == QLatin1String("docx") && !hasPython("docx"))
            QSKIP("python3-docx is not installed");
        if (peer == QLatin1String("openpyxl") && !hasPython("openpyxl"))
            QSKIP("python3-openpyxl is not installed");
        // No --format is passed, so this ending decides the format in each row.
        const QString target = out(QStringLiteral("verzeichnis.") + format);
        const TRun run = Run(args({QStringLiteral("drucken"), ClientName, QStringLiteral("--data"), data(),
                                   QStringLiteral("--ausgabe"), target})
                             + extra);
        QVERIFY2(run.Exit == 0, qPrintable(Describe(run)));
        QCOMPARE(run.Out, QStringLiteral("Geschrieben: %1\n").arg(target));
        // The dialogs' file in "REPORTS" is not made, nor does a PDF's HTML stay there.
        QVERIFY(QDir(FClient->Client().ReportsFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (format == QLatin1String("html")) {
            // The third name belongs to data the default print has to leave out, so finding it
            // would mean that too much was printed.
            QVERIFY(bytes.contains("Lohnabrechnung") && bytes.contains("Newsletter")
                    && !bytes.contains("Altverfahren"));
            // The pictures by their full address, since the file lies outside "REPORTS".
            const QByteArray picture =
                QUrl::fromLocalFile(FClient->Client().RiskPicture(1)).toString(QUrl::FullyEncoded).toUtf8();
            QVERIFY2(bytes.contains("src=\"" + picture + "\""), picture.constData());
            // The address alone could still point to nothing, so the picture itself has to exist
            // once the document is written.
            QVERIFY(QFileInfo::exists(FClient->Client().RiskPicture(1)));
        } else if (format == QLatin1String("pdf")) {
            // The dash sends the text to the standard output instead of a file. The words "Seite 1
            // von" show that the page numbering reached the PDF.
            const QString text = PdfSupport::Run(QStringLiteral("pdftotext"), {target, QStringLiteral("-")});
            QVERIFY(text.contains(QStringLiteral("Lohnabrechnung")) && text.contains(QStringLiteral("Seite 1 von")));
            const QString info = PdfSupport::Run(QStringLiteral("pdfinfo"), {target});
            // The pattern runs to the line break, so the title has to be exactly this word, with
            // nothing such as a path or file name behind it.
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Verarbeitungsverzeichnis\n"))),
                     qPrintable(info));
            // The author depends on who runs the test, so it is asked for and not written down
            // here. Escaping keeps a dot or bracket in that name from acting as part of the
            // pattern.
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Author:\\s+")
                                                      + QRegularExpression::escape(TStoreContext().Author()))),
                     qPrintable(info));
        } else if (peer == QLatin1String("docx")) {
            // The list of paragraphs in python-docx leaves out text inside tables, so the name
            // must also stand in the running text of the document.
            const QString text = pythonOpens(
                QStringLiteral(
                    "import docx,sys\nprint('\\n'.join(p.text for p in docx.Document(sys.argv[1]).paragraphs))"),
                target);
            QVERIFY2(text.contains(QStringLiteral("Lohnabrechnung")), qPrintable(text));
        } else if (peer == QLatin1String("zipfile")) {
            // An OpenDocument file is a zip archive whose entry "mimetype" states its kind. The
            // script prints that entry first, which is why the check looks at the start of the
            // output and then for the activity in content.xml.
            const QString text = pythonOpens(
                QStringLiteral(
                    "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\nprint(z.read('mimetype').decode())\nprint(z.read('content.xml').decode())"),
                target);
            QVERIFY2(text.startsWith(QStringLiteral("application/vnd.oasis.opendocument.text"))
                         && text.contains(QStringLiteral("Lohnabrechnung")),
                     qPrintable(text.left(300)));
        } else if (peer == QLatin1String("openpyxl")) {
            // Prints the title and the second row of each sheet, the row below the headings. The
            // two names belong to different sides, so the workbook has to carry both, although no
            // side was asked for.
            const QString text = pythonOpens(
                QStringLiteral(
                    "import openpyxl,sys\nb=openpyxl.load_workbook(sys.argv[1])\nfor s in b.worksheets:\n  print(s.title, [c.value for c in s[2]])"),
                target);
            QVERIFY2(text.contains(QStringLiteral("Lohnabrechnung"))
                         && text.contains(QStringLiteral("Lohnbuchhaltung für Kunden")),
                     qPrintable(text));
        } else if (format == QLatin1String("csv")) {
            // The UTF-8 mark at the start lets spreadsheet programs read the umlauts correctly;
            // without it they may assume another character set.
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
            QVERIFY(bytes.contains("Lohnbuchhaltung für Kunden") && !bytes.contains("Lohnabrechnung"));
            QVERIFY(bytes.contains(";") && bytes.contains("\r\n"));
        } else if (format == QLatin1String("json")) {
            // Bytes that are not valid JSON give an empty object here, so the comparisons below
            // fail instead of passing by accident.
            const QJsonObject root = QJsonDocument::fromJson(bytes).object();
            QCOMPARE(root.value(QStringLiteral("format")).toString(), QStringLiteral("vellox-client"));
            QCOMPARE(root.value(QStringLiteral("name")).toString(), ClientName);
        }
    }

    // The change report, the record as of a date and the completeness report of the audit window.
    void auditDocuments_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The "<" belongs to the following tag and pins the end of the name, so a longer word
        // beginning with the same letters doesn't count. The absent names must not show in the
        // record as it stood on this day.
        QTest::newRow("as of 20.01.") << args({QStringLiteral("--stichtag"), QStringLiteral("20.01.2026")})
                                      << args({QStringLiteral("Löhne<"), QStringLiteral("Bewerbermanagement")})
                                      << args({QStringLiteral("Newsletter"), QStringLiteral("Reisekosten")});
        // The two ends of the period are written in different ways on purpose: 2026-03-01 and
        // 31.03.2026 both have to be understood.
        QTest::newRow("changes in March")
            << args({QStringLiteral("--aenderungen"), QStringLiteral("--von"), QStringLiteral("2026-03-01"),
                     QStringLiteral("--bis"), QStringLiteral("31.03.2026")})
            << args({QStringLiteral("Newsletter"), QStringLiteral("Bewerbermanagement"), QStringLiteral("Reisekosten")})
            << args({QStringLiteral("Videoüberwachung")});
        // An activity with something missing is listed together with what it lacks, and one that
        // must not be listed serves as the counter-check.
        QTest::newRow("completeness") << args({QStringLiteral("--vollstaendigkeit")})
                                      << args({QStringLiteral("Videoüberwachung"),
                                               QStringLiteral("Löschfristen fehlen")})
                                      << args({QStringLiteral("Bewerbermanagement")});
    }
    void auditDocuments()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const QString target = out(QStringLiteral("bericht.html"));
        const TRun run = Run(args({QStringLiteral("drucken"), ClientName, QStringLiteral("--data"), data(),
                                   QStringLiteral("--ausgabe"), target})
                             + options);
        QVERIFY2(run.Exit == 0, qPrintable(Describe(run)));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        for (const QString& text : present)
            QVERIFY2(html.contains(text), qPrintable(text));
        for (const QString& text : absent)
            QVERIFY2(!html.contains(text), qPrintable(text));
    }

    // "drucken --format pdf" gives the print dialog's PDF: the same text on the same pages.
    void pdfAsThePrintDialog()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("the conversion library is not installed");
        const QString cli = out(QStringLiteral("cli.pdf"));
        // The five parts have to match what the dialog prints below: its preset parts plus the two
        // boxes clicked there. Changing one side without the other makes the texts differ.
        const TRun run = Run(
            args({QStringLiteral("drucken"), ClientName, QStringLiteral("--data"), data(), QStringLiteral("--teile"),
                  QStringLiteral("vorblatt,uebersicht,taetigkeiten,tom,risiken"), QStringLiteral("--ausgabe"), cli}));
        QVERIFY2(run.Exit == 0, qPrintable(Describe(run)));

        // Holds the time still for the dialog. This acts on the test process alone; the program
        // has already finished its own run by the real clock.
        Clock::SetFixed(QDateTime::currentDateTime());
        QStringList opened;
        // Catches the file the dialog would open, so no viewer starts, and reports success. The
        // path recorded here is the only way the test learns where the dialog's PDF lies.
        Desktop::SetOpenHandler([&opened](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
        TPrintRequest request;
        request.Client = FClient->Client();
        request.Settings.FixItHtmlpressExists = true;
        request.Settings.FixItHtmlpressPath = QStringLiteral(HTMLPRESS_BIN);
        request.PageCaption = QStringLiteral("Verantwortlicher");
        request.Side = shtResp;
        request.Mode = prComplete;
        {
            TfrmPrint dialog(nullptr, request);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // A click toggles a box, so this adds the two parts as long as both boxes start out
            // empty.
            for (const char* name : {"chbOverview", "chbRisks"})
                dialog.findChild<QCheckBox*>(QLatin1String(name))->click();
            dialog.findChild<QRadioButton*>(QStringLiteral("rbPDF"))->click();
            // Has to be queued before the click: the message appears while the click is still
            // being handled, when the test has no chance to answer it.
            MsgBox::QueueAnswer(MsgBox::Ok);
            dialog.findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
            // The click returns after the whole print is done, so the PDF can be compared right
            // away.
            QVERIFY(!dialog.Processing());
        }
        // The fixed time is shared by the whole process; an invalid date gives the tests that
        // follow the real clock again.
        Clock::SetFixed(QDateTime());
        QCOMPARE(opened.size(), 1);
        // Cuts the rest of the line behind "Pages:" out of pdfinfo's output. The padding blanks
        // stay in, which does no harm as the other side is cut in the same way.
        const QString pages = PdfSupport::Run(QStringLiteral("pdfinfo"), {cli})
                                  .section(QStringLiteral("Pages:"), 1)
                                  .section(QLatin1Char('\n'), 0, 0);
        QCOMPARE(pages, PdfSupport::Run(QStringLiteral("pdfinfo"), {opened.first()})
                            .section(QStringLiteral("Pages:"), 1)
                            .section(QLatin1Char('\n'), 0, 0));
        const QString cliText = PdfSupport::Run(QStringLiteral("pdftotext"),
                                                {QStringLiteral("-layout"), cli, QStringLiteral("-")});
        // Two empty texts would also be equal, so the text is first shown to hold the list of
        // risks and an activity.
        QVERIFY(cliText.contains(QStringLiteral("Risikoverzeichnis"), Qt::CaseInsensitive)
                && cliText.contains(QStringLiteral("Lohnabrechnung")));
        // With -layout the text keeps its place on the page, and pdftotext puts a form feed
        // between pages, so a moved column or page break shows up as well as a changed word.
        QCOMPARE(cliText, PdfSupport::Run(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-layout"), opened.first(), QStringLiteral("-")}));
    }

    // Output goes through the checked writer: on a full disk and into a read-only folder the
    // command fails with status 2, and an existing file stays as it was.
    void printWritesWhole_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("format");
        QTest::newRow("full disk, html") << false << QStringLiteral("html");
        QTest::newRow("full disk, pdf") << false << QStringLiteral("pdf");
        QTest::newRow("full disk, xlsx") << false << QStringLiteral("xlsx");
        QTest::newRow("read-only, html") << true << QStringLiteral("html");
        QTest::newRow("read-only, pdf") << true << QStringLiteral("pdf");
    }
    void printWritesWhole()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, format);
        if (format == QLatin1String("pdf") && !THtmlToPDF::IsInstalled())
            QSKIP("the conversion library is not installed");
        TSmallDisk disk(QStringLiteral("256k"));
        if (!disk.Mounted())
            QSKIP("mounting a small tmpfs needs root");
        const QString target = disk.FilePath(QStringLiteral("verzeichnis.") + format);
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("alt") == 3);
        // Closed before the remount, since Linux refuses to make a file system read-only while a
        // file on it is open for writing.
        old.close();
        if (readOnly) {
            QVERIFY(disk.RemountReadOnly());
        } else {
            QFile filler(disk.FilePath(QStringLiteral("filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            // Fills the disk in pieces of 4096 bytes, the usual size of a page in a tmpfs. QFile
            // buffers what it is given, so a full disk may show itself only in the flush; that is
            // why both calls are part of the loop's condition.
            const QByteArray page(4096, 'x');
            while (filler.write(page) == page.size() && filler.flush()) {
            }
        }
        const TRun run = Run(args({QStringLiteral("drucken"), ClientName, QStringLiteral("--data"), data(),
                                   QStringLiteral("--ausgabe"), target}));
        QVERIFY2(run.Exit == 2
                     && run.Err.contains(readOnly ? QStringLiteral("schreibgeschützt")
                                                  : QStringLiteral("Datenträger ist voll")),
                 qPrintable(Describe(run)));
        // The line "Geschrieben: ..." must not appear when nothing was written.
        QVERIFY(run.Out.isEmpty());
        QFile again(target);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("alt"));
        // On the read-only disk the old file is alone; on the full one the filler lies beside it,
        // which makes two. One more would be a temporary file left behind by the failed write.
        QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), readOnly ? 1 : 2);
        // The HTML made on the way to a PDF has to go as well when the write fails.
        QVERIFY(QDir(FClient->Client().ReportsFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // Stopped by a signal while htmlpress converts: the workers end, nothing is written and
    // nothing stays. Killed, the run leaves its HTML in "REPORTS", which the next run removes.
    void stoppedWhileConverting_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGKILL") << int(SIGKILL);
    }
    void stoppedWhileConverting()
    {
        QFETCH(int, signal);
        if (!THtmlToPDF::IsInstalled())
            QSKIP("the conversion library is not installed");
        // A vellox-cli without htmlpress beside it takes the one the settings name: here one whose
        // workers never answer.
        QTemporaryDir bin;
        // The copy lies in a folder of its own, so it finds no htmlpress beside it.
        const QString program = bin.filePath(QStringLiteral("vellox-cli"));
        QVERIFY(QFile::copy(QStringLiteral(VELLOX_CLI), program));
        const QString worker = bin.filePath(QStringLiteral("langsam"));
        QFile script(worker);
        // With exec the shell turns into the sleep and keeps its process number, so a signal to
        // that number ends the sleeper itself. The 120 seconds outlast the waits of 30 seconds
        // below, so the worker can't end by itself while the test watches.
        QVERIFY(script.open(QIODevice::WriteOnly) && script.write("#!/bin/sh\nexec sleep 120\n") > 0);
        // Has to be closed before the program starts it: Linux refuses to execute a file that is
        // still open for writing.
        script.close();
        QVERIFY(QFile::setPermissions(worker, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QVERIFY(SettingsStore::Write(SettingsStore::Store::Htmlpress, QStringLiteral("AppPath"), worker));
        // The setting outlives the test function unless it is removed. A destructor does that on
        // every way out, including the early return of a failed QVERIFY.
        struct TForget {
            ~TForget() { SettingsStore::Remove(SettingsStore::Store::Htmlpress, QStringLiteral("AppPath")); }
        } forget;

        const QString target = out(QStringLiteral("verzeichnis.pdf"));
        QProcess process;
        process.start(program, args({QStringLiteral("drucken"), ClientName, QStringLiteral("--data"), data(),
                                     QStringLiteral("--ausgabe"), target}));
        QVERIFY(process.waitForStarted());
        QVector<qint64> workers;
        // Fills the list as part of the condition and repeats until a child shows up, for up to 30
        // seconds. A child means that the conversion has begun, which is the moment the signal is
        // meant to hit.
        QTRY_VERIFY_WITH_TIMEOUT(!(workers = childrenOf(process.processId())).isEmpty(), 30000);
        const QString reports = FClient->Client().ReportsFolder();
        // The name begins with a dot, so it is found only with QDir::Hidden. It carries the number
        // of the process that made it, which is checked below.
        const QStringList runs = QDir(reports).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(runs.size(), 1);
        QVERIFY(runs.first().startsWith(QStringLiteral(".vellox-cli-%1-").arg(process.processId())));
        QVERIFY(::kill(pid_t(process.processId()), signal) == 0);
        QVERIFY(process.waitForFinished(30000));
        QVERIFY(!QFileInfo::exists(target));
        // Apart from the missing PDF there must be no half-written file beside it either. This
        // works because the test puts nothing of its own into the output folder.
        QVERIFY(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        if (signal != SIGKILL) {
            // The program has to handle the signal and leave by itself with status 2; dying from
            // the signal would be reported as a crash.
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), 2);
            QVERIFY(QString::fromUtf8(process.readAllStandardError())
                        .contains(QStringLiteral("Abgebrochen: es wurde nichts geschrieben.")));
            QVERIFY(QDir(reports).entryList(QDir::Files | QDir::Hidden).isEmpty());
            // The workers may need a moment longer than the program to disappear, so this is
            // repeated for a while instead of being asked once.
            for (const qint64 pid : workers)
                QTRY_VERIFY(!running(pid));
            return;
        }
        // SIGKILL can't be caught, so the program had no chance to stop its workers. The test ends
        // them here, or they would sleep on after it.
        for (const qint64 pid : workers)
            ::kill(pid_t(pid), SIGKILL);
        QCOMPARE(QDir(reports).entryList(QDir::Files | QDir::Hidden), runs);
        const TRun check = Run(args({QStringLiteral("pruefen"), QStringLiteral("--data"), data()}));
        // "pruefen" has to name the file left behind by its path below the data folder. Passing
        // both values to one arg call fills the two places in a single step, so a percent sign in
        // a name isn't taken for a placeholder.
        QVERIFY2(
            check.Out.contains(
                QStringLiteral("%1/REPORTS/%2: Das Dokument eines abgebrochenen Laufs").arg(ClientName, runs.first())),
            qPrintable(check.Out));
        // Uses the same target as the killed run and has to succeed although the settings still
        // name the sleeping worker. Afterwards neither the old HTML nor this run's own may be in
        // the folder.
        const TRun next = Run(args({QStringLiteral("drucken"), ClientName, QStringLiteral("--data"), data(),
                                    QStringLiteral("--ausgabe"), target}));
        QVERIFY2(next.Exit == 0, qPrintable(Describe(next)));
        QVERIFY(QDir(reports).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // Goes through the ways to make a backup: the default name and folder, a chosen file with a
    // password, and two refusals that end with status 1.
    void backup()
    {
        // Into the backup folder under the dialog's name, without a password.
        const TRun plain = Run(args({QStringLiteral("sichern"), QStringLiteral("--data"), data()}));
        QVERIFY2(plain.Exit == 0
                     && plain.Out.startsWith(
                         QStringLiteral("Die Datensicherung wurde erfolgreich erstellt!\nSicherungsdatei: ")),
                 qPrintable(Describe(plain)));
        const QString archive = plain.Out.section(QStringLiteral("Sicherungsdatei: "), 1).trimmed();
        QCOMPARE(QFileInfo(archive).absolutePath(), BackupFiles::DefaultFolder(data()));
        // Allows for example 2026-03-20_09-00-00.zrk, and the same with _1 before the ending, a
        // form for a name that is already taken.
        QVERIFY(QFileInfo(archive).fileName().contains(
            QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(_\\d+)?\\.zrk$"))));
        const QString listing = PdfSupport::Run(QStringLiteral("unzip"), {QStringLiteral("-l"), archive});
        // The blanks are the gap unzip leaves before a name and the line break ends it, so whole
        // paths are compared from their start. The backup folder must stay out, or each archive
        // would contain the earlier ones.
        QVERIFY2(listing.contains(QStringLiteral("   Audit GmbH/PROCS/va1.ini\n"))
                     && !listing.contains(QStringLiteral("   Backup/")),
                 qPrintable(listing));

        // With a password from a file: 7-Zip's AES, which the program opens with it only.
        writeOut(QStringLiteral("archiv-kennwort"), (ArchivePassword + QStringLiteral("\n")).toUtf8());
        // Given without an ending; the program adds ".zrk", which is the name the archive is
        // opened by below.
        const QString protectedArchive = out(QStringLiteral("gesichert"));
        const TRun withPassword = Run(
            args({QStringLiteral("sichern"), QStringLiteral("--data"), data(), QStringLiteral("--ausgabe"),
                  protectedArchive, QStringLiteral("--kennwort-datei"), out(QStringLiteral("archiv-kennwort"))}));
        QVERIFY2(withPassword.Exit == 0, qPrintable(Describe(withPassword)));
        QVERIFY(!withPassword.Out.contains(ArchivePassword));
        TEncryptedZipFile zip(ArchivePassword);
        zip.Open(protectedArchive + QStringLiteral(".zrk"), TZipMode::zmRead);
        QVERIFY(zip.Count() > 10);
        bool encrypted = false;
        // Folder entries have no content to encrypt and are passed over; the loop looks for an
        // encrypted file among the rest.
        for (int i = 0; i < zip.Count(); ++i)
            encrypted = encrypted || (!zip.Entry(i).IsFolder && zip.Entry(i).Encrypted);
        QVERIFY(encrypted);

        // Refused: an archive that exists, a password too short.
        const TRun exists = Run(args({QStringLiteral("sichern"), QStringLiteral("--data"), data(),
                                      QStringLiteral("--ausgabe"), protectedArchive + QStringLiteral(".zrk")}));
        QVERIFY2(exists.Exit == 1 && exists.Err.contains(QStringLiteral("existiert bereits!")),
                 qPrintable(Describe(exists)));
        // Eleven characters, as the text itself says; the line break at the end doesn't count
        // towards the length.
        writeOut(QStringLiteral("kurz"), "elf Zeichen\n");
        const TRun tooShort = Run(
            args({QStringLiteral("sichern"), QStringLiteral("--data"), data(), QStringLiteral("--ausgabe"),
                  out(QStringLiteral("kurz.zrk")), QStringLiteral("--kennwort-datei"), out(QStringLiteral("kurz"))}));
        QVERIFY2(tooShort.Exit == 1 && tooShort.Err.contains(BackupFiles::PasswordTooShortMessage),
                 qPrintable(Describe(tooShort)));
        // The refusal has to come before the archive is created, so not even an empty file may
        // remain.
        QVERIFY(!QFileInfo::exists(out(QStringLiteral("kurz.zrk"))));
    }

    void backupOnFullDisk_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("full disk") << false;
        QTest::newRow("read-only") << true;
    }
    void backupOnFullDisk()
    {
        QFETCH(bool, readOnly);
        // At 64 KB the disk is too small for the backup from the start, so it needs no filler as
        // in printWritesWhole().
        TSmallDisk disk(QStringLiteral("64k"));
        if (!disk.Mounted())
            QSKIP("mounting a small tmpfs needs root");
        if (readOnly)
            QVERIFY(disk.RemountReadOnly());
        const TRun run = Run(args({QStringLiteral("sichern"), QStringLiteral("--data"), data(),
                                   QStringLiteral("--ausgabe"), disk.FilePath(QStringLiteral("voll.zrk"))}));
        QVERIFY2(run.Exit == 2 && run.Err.contains(QStringLiteral("Die Datensicherung konnte nicht erstellt werden!")),
                 qPrintable(Describe(run)));
        // The file "x" is never made; its path merely leads to the folder of the disk. The folder
        // has to be empty, so a backup broken off halfway may not leave a partial archive.
        QCOMPARE(
            QDir(QFileInfo(disk.FilePath(QStringLiteral("x"))).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            QStringList());
    }

    // A wrong password changes nothing at all and ends with 1; the right one restores, after a
    // safety backup of the data as they were.
    void restore()
    {
        writeOut(QStringLiteral("archiv-kennwort"), (ArchivePassword + QStringLiteral("\n")).toUtf8());
        const QString archive = out(QStringLiteral("stand.zrk"));
        QCOMPARE(Run(args({QStringLiteral("sichern"), QStringLiteral("--data"), data(), QStringLiteral("--ausgabe"),
                           archive, QStringLiteral("--kennwort-datei"), out(QStringLiteral("archiv-kennwort"))}))
                     .Exit,
                 0);
        // Both changes come after the backup: one client's file is overwritten and a client is
        // added. The first shows that old contents return, the second that newer clients go.
        FClient->Write(ClientName + QStringLiteral("/PROCS/va1.ini"), "danach geändert");
        FClient->Write(QStringLiteral("Neu GmbH/client.ini"), "neu");
        // From here on the name means this string and hides the method data() used above, so the
        // lines below write it without brackets.
        const QString data = FClient->Path();
        // The restore takes the clients' locks and lets go of them: that touches the folders' times.
        const auto changed = Snapshot(data, false);

        // Long enough not to be refused for its length, so it is the comparison with the archive
        // that fails. It also holds an umlaut, which has to be read as UTF-8.
        writeOut(QStringLiteral("falsch"), "Sicherung-2026-Süd\n");
        const TRun wrong = Run(args({QStringLiteral("wiederherstellen"), archive, QStringLiteral("--data"), data,
                                     QStringLiteral("--kennwort-datei"), out(QStringLiteral("falsch"))}));
        QVERIFY2(wrong.Exit == 1 && wrong.Err.contains(QStringLiteral("Das Kennwort ist falsch"))
                     && wrong.Err.contains(QStringLiteral("Die Wiederherstellung ist fehlgeschlagen!")),
                 qPrintable(Describe(wrong)));
        QVERIFY(!wrong.Err.contains(QStringLiteral("Sicherung-2026")));
        QCOMPARE(Snapshot(data, false), changed);

        const TRun right = Run(args({QStringLiteral("wiederherstellen"), archive, QStringLiteral("--data"), data,
                                     QStringLiteral("--kennwort-datei"), out(QStringLiteral("archiv-kennwort"))}));
        QVERIFY2(right.Exit == 0 && right.Out.startsWith(BackupFiles::RestoredMessage), qPrintable(Describe(right)));
        // The original file starts with the UTF-8 mark and the text written over it doesn't, so
        // the first three bytes tell which of the two is there.
        QVERIFY(FClient->Read(ClientName + QStringLiteral("/PROCS/va1.ini")).startsWith("\xEF\xBB\xBF"));
        // A restore puts the saved state in place of the present one and doesn't merge them: a
        // client missing from the archive is gone afterwards.
        QVERIFY(!QFileInfo::exists(FClient->File(QStringLiteral("Neu GmbH"))));
        // The safety backup holds the data of before.
        const QStringList safety =
            QDir(BackupFiles::DefaultFolder(data)).entryList({QStringLiteral("*.zrk")}, QDir::Files);
        // Exactly one also shows that the failed attempt with the wrong password had made no
        // safety backup.
        QCOMPARE(safety.size(), 1);
        // Opened without a password, although the archive being restored has one.
        TEncryptedZipFile zip;
        zip.Open(BackupFiles::DefaultFolder(data) + QLatin1Char('/') + safety.first(), TZipMode::zmRead);
        QStringList names;
        for (int i = 0; i < zip.Count(); ++i)
            names << zip.Entry(i).Name;
        // The client the restore removed is in here, so nothing of the replaced state is lost.
        QVERIFY(names.contains(QStringLiteral("Neu GmbH/client.ini")));
    }

    // Someone working in a client: the backup is taken and names them, the restore refuses before
    // anything changes, and the check reports the lock only once its heartbeat has stopped.
    void locksOfOthers()
    {
        const QString lockFile = FClient->File(ClientName + QLatin1Char('/') + DataFolder::LockFile);
        // Writes a lock as another computer would leave it. Start and heartbeat get the same time,
        // in UTC, so one argument decides whether the lock looks alive or abandoned.
        const auto writeLock = [&lockFile](const QDateTime& heartbeatUtc) {
            const QString when = heartbeatUtc.toString(Qt::ISODate);
            const QString text = TConfigFile::Marker
                                 + "\r\n\r\n[LOCK]\r\nuser=carla\r\nhost=pc-carla\r\npid=4711\r\n"
                                   "token=fremd\r\nsince="
                                 + when + "\r\nheartbeat=" + when + "\r\n\r\n";
            QFile file(lockFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        };
        writeLock(QDateTime::currentDateTimeUtc());
        const QString archive = out(QStringLiteral("waehrend.zrk"));
        const TRun backup = Run(
            args({QStringLiteral("sichern"), QStringLiteral("--data"), data(), QStringLiteral("--ausgabe"), archive}));
        QVERIFY2(backup.Exit == 0 && backup.Out.contains(QStringLiteral("carla auf pc-carla")),
                 qPrintable(Describe(backup)));
        // A lock inside the archive would come back with a restore and block the client in the
        // name of someone no longer working in it.
        QVERIFY(
            !PdfSupport::Run(QStringLiteral("unzip"), {QStringLiteral("-l"), archive}).contains(DataFolder::LockFile));
        QVERIFY(QFileInfo::exists(lockFile)); // the other's lock stays theirs

        const auto before = Snapshot(data(), false);
        const TRun restore = Run(args({QStringLiteral("wiederherstellen"), archive, QStringLiteral("--data"), data()}));
        QVERIFY2(restore.Exit == 1 && restore.Err.contains(QStringLiteral("carla auf pc-carla")),
                 qPrintable(Describe(restore)));
        // The refusal has to come before the first change, so a safety backup or a lock of the
        // program's own would be noticed here too.
        QCOMPARE(Snapshot(data(), false), before);

        const TRun fresh = Run(args({QStringLiteral("pruefen"), QStringLiteral("--data"), data()}));
        // Looks for the name of the lock file and not at the exit status, since the check already
        // finds other things in the test data and gives 1 for them.
        QVERIFY2(!fresh.Out.contains(DataFolder::LockFile), qPrintable(Describe(fresh)));
        // Sets the heartbeat back by 600 seconds, ten minutes, which the check takes as a sign
        // that the holder is gone.
        writeLock(QDateTime::currentDateTimeUtc().addSecs(-600));
        const TRun stale = Run(args({QStringLiteral("pruefen"), QStringLiteral("--data"), data()}));
        // The status would be 1 even without the lock, so what counts is the file's name together
        // with the word for an abandoned lock.
        QVERIFY2(stale.Exit == 1 && stale.Out.contains(DataFolder::LockFile)
                     && stale.Out.contains(QStringLiteral("verwaist")),
                 qPrintable(Describe(stale)));
    }
};

// Creates a QApplication, which the print dialog needs as a widget; a main function without GUI
// support would not do. The moc file is included below because the class with Q_OBJECT is declared
// in this source file and not in a header.
QTEST_MAIN(TestCli)
#include "test_cli.moc"
