/*
 * Tests how a mail is handed to the desktop's mail program through xdg-email: the recipient text,
 * the argument list, the messages for failures and what finally arrives. Most of the sending tests
 * put a FakeMailProgram in place, call MailClient::Send() and compare the recorded calls with the
 * mail they sent. Two tests run the installed xdg-email instead, with scripts in the place of the
 * mail programs, and are skipped where it is missing. The last of them uses TEnvironment to hide
 * the tester's own desktop and parseCompose() to read Thunderbird's argument.
 */
#include "platform/MailClient.h"
#include "support/FakeMailProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Environment variables set for one test and put back as they were.
class TEnvironment
{
public:
    TEnvironment() = default;
    // A copy would put the old values back a second time, at a moment nobody expects.
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;
    // Restoring in the destructor also covers a failed check, since QVERIFY and QCOMPARE leave the
    // test function early.
    ~TEnvironment()
    {
        for (auto it = FOld.cbegin(); it != FOld.cend(); ++it) {
            // Null marks a variable that was not set before. isEmpty() would be the wrong
            // question, because a variable can be set and yet be empty.
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }
    // An empty value removes the variable.
    void Set(const QByteArray& name, const QByteArray& value)
    {
        // Only the first call for a name records the old value. The GNOME route first removes
        // XDG_CURRENT_DESKTOP and then sets it; without this test the second call would record the
        // removed state as the original.
        if (!FOld.contains(name))
            FOld.insert(name, qEnvironmentVariableIsSet(name.constData()) ? qgetenv(name.constData()) : QByteArray());
        if (value.isEmpty())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }

private:
    // The value before the first Set() by variable name, null where the variable did not exist.
    QHash<QByteArray, QByteArray> FOld;
};

// Creates missing folders on the way and ends the run on failure, so a test cannot go on with half
// a setup. The file is closed on return, before a program is started that reads it.
void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Thunderbird's "-compose" argument as xdg-email builds it: fields "key=value" separated by
// commas; a value in apostrophes is taken as it stands, and the closing apostrophe must end the
// field; any other value is percent-encoded. False when the text does not parse that way or
// names a field twice: then the mail program would see other fields than we meant.
bool parseCompose(const QString& text, QMap<QString, QString>* fields)
{
    // Start of the current field, just behind the last comma. For "to='a',body=x%20y" the first
    // round finds "=" at 2 and the closing apostrophe at 5, takes "a" and moves to 7; the second
    // decodes "x y" and moves past the end.
    int at = 0;
    while (at < text.size()) {
        const int eq = text.indexOf(QLatin1Char('='), at);
        // A remainder without "=" is not a field, for instance when a comma inside a value was
        // taken as a separator.
        if (eq < 0)
            return false;
        const QString key = text.mid(at, eq - at);
        QString value;
        // mid() gives an empty string past the end, so a text ending in "key=" is read as an empty
        // value and not out of range.
        if (text.mid(eq + 1, 1) == QLatin1String("'")) {
            const int close = text.indexOf(QLatin1Char('\''), eq + 2);
            // An apostrophe inside the value ends it early; what follows is then neither a comma
            // nor the end of the text, and the parse fails.
            if (close < 0 || (close + 1 < text.size() && text.at(close + 1) != QLatin1Char(',')))
                return false;
            value = text.mid(eq + 2, close - eq - 2);
            // Skips the apostrophe and the comma. After the last field this lies one past the
            // size, which ends the loop.
            at = close + 2;
        } else {
            // The last field has no comma behind it, so it runs to the end of the text.
            int end = text.indexOf(QLatin1Char(','), eq + 1);
            if (end < 0)
                end = text.size();
            value = QUrl::fromPercentEncoding(text.mid(eq + 1, end - eq - 1).toUtf8());
            at = end + 1;
        }
        // Without this a repeated field would silently replace the first value. The map keeps what
        // was read so far, so it means something only when the result is true.
        if (fields->contains(key))
            return false;
        fields->insert(key, value);
    }
    return true;
}

} // namespace

// The hand-over of a mail to the desktop's mail program through xdg-email.
class TestMailClient : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of this object and removed with it.
    QTemporaryDir FDir;

    // Written on the first call and reused afterwards. The file must really exist, because the
    // tests with the real xdg-email compare canonicalFilePath(), which is empty for a missing
    // file.
    QString attachment()
    {
        const QString path = FDir.filePath(QStringLiteral("2026-03-05_14-07-09_report.zip"));
        QFile file(path);
        if (!file.exists() && (!file.open(QIODevice::WriteOnly) || file.write("PK") != 2))
            qFatal("cannot write the attachment");
        return path;
    }

    // The body collects characters that mean something on the way: "%", "&", "+", "=" and "?" in
    // addresses, quotes and backslashes in shells. "\n" and "\c" in the path are escapes to some
    // shell commands, so a text that is interpreted once too often no longer compares equal.
    MailClient::TMail mail()
    {
        MailClient::TMail m;
        m.RecipientName = QStringLiteral("Landesbeauftragter Thüringen");
        m.RecipientAddress = QStringLiteral("poststelle@datenschutz.thueringen.de");
        m.Subject = QStringLiteral("Verarbeitungsverzeichnis der Müller & Söhne GmbH");
        m.Body = QStringLiteral("Sehr geehrte Damen und Herren,\n\nanbei 100% \"unser\" Verzeichnis (Ablage "
                                "C:\\neu\\cloud, a+b=c?).\n\nMüller & Söhne");
        m.Attachment = attachment();
        return m;
    }

private slots:
    // Puts the wait back even when a test fails; programStillRunningCountsAsHandedOver() shortens
    // it to 100, which would affect the tests after it.
    void cleanup() { MailClient::SetHandOverWait(15000); }

    // A name is quoted when it holds characters with a meaning in address syntax, cleaned of
    // control characters, and dropped when it is blank or has an apostrophe.
    void recipient_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("plain name") << "Landesbeauftragter Berlin" << "mailbox@datenschutz-berlin.de"
                                    << "Landesbeauftragter Berlin <mailbox@datenschutz-berlin.de>";
        QTest::newRow("umlauts need no quotes") << "Landesbeauftragter Thüringen" << "a@b.de"
                                                << "Landesbeauftragter Thüringen <a@b.de>";
        // Unquoted, "(privater Bereich)" would be a comment of the address, not part of the name.
        QTest::newRow("brackets") << "Landesbeauftragter Bayern (privater Bereich)" << "poststelle@lda.bayern.de"
                                  << "\"Landesbeauftragter Bayern (privater Bereich)\" <poststelle@lda.bayern.de>";
        QTest::newRow("comma would split the recipient") << "Amt, Referat 3" << "a@b.de" << "\"Amt, Referat 3\" <a@b.de>";
        QTest::newRow("quotes and backslash escaped") << "Der \"Beauftragte\" \\ Amt" << "a@b.de"
                                                      << "\"Der \\\"Beauftragte\\\" \\\\ Amt\" <a@b.de>";
        // In an address list a colon would introduce a group of addresses.
        QTest::newRow("colon") << "Amt: Nord" << "a@b.de" << "\"Amt: Nord\" <a@b.de>";
        // The tab turns into a blank between the words; the line break turns into one at the end,
        // which is trimmed off. Nothing is left that needs quotes.
        QTest::newRow("control characters become blanks") << "Amt\tNord\n" << "a@b.de" << "Amt Nord <a@b.de>";
        // Without a name the address stands alone, with no angle brackets.
        QTest::newRow("no name") << "  " << "support@norvane.de" << "support@norvane.de";
        // Thunderbird's argument delimits values with apostrophes, as parseCompose() shows, so a
        // name containing one cannot be carried there.
        QTest::newRow("apostrophe: the address alone") << "O'Brien" << "a@b.de" << "a@b.de";
        // clang-format on
    }
    void recipient()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(MailClient::Recipient(name, address), expected);
    }

    // The expected lists fix the order too: options first, then the attachment, the address last.
    void arguments_data()
    {
        // Decides whether "--utf8" is passed; the last row shows the list without it.
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected");
        // clang-format off
        QTest::newRow("everything") << true << "Betreff" << "a\nb" << "/tmp/x.zip"
                                    << QStringList{"--utf8", "--attach", "/tmp/x.zip",
                                                   "mailto:Amt%20%3Ca@b.de%3E?subject=Betreff&body=a%0D%0Ab"};
        // "\r\n" is one break, not two: the text has three breaks in three spellings and yields
        // three times %0D%0A.
        QTest::newRow("every line break becomes CR LF") << true << "S" << "a\r\nb\rc\nd" << ""
                                                        << QStringList{"--utf8", "mailto:Amt%20%3Ca@b.de%3E?subject=S&"
                                                                                 "body=a%0D%0Ab%0D%0Ac%0D%0Ad"};
        // "ä" is encoded as its two UTF-8 bytes C3 A4, a blank as %20 and a plus as %2B, since "+"
        // can be read as a blank. The characters of the body "/x/-._~" stay as they are.
        QTest::newRow("characters of addresses and shells encoded")
            << true << "ä & = ? # % + \\c" << "/x/-._~" << ""
            << QStringList{"--utf8", "mailto:Amt%20%3Ca@b.de%3E?subject=%C3%A4%20%26%20%3D%20%3F%20%23%20%25%20%2B%20"
                                     "%5Cc&body=/x/-._~"};
        // With no subject and no body even the "?" is left out.
        QTest::newRow("empty texts left out") << true << "" << "" << "" << QStringList{"--utf8", "mailto:Amt%20%3Ca@b.de%3E"};
        QTest::newRow("locale not UTF-8") << false << "" << "" << "/tmp/x.zip"
                                          << QStringList{"--attach", "/tmp/x.zip", "mailto:Amt%20%3Ca@b.de%3E"};
        // clang-format on
    }
    void arguments()
    {
        QFETCH(bool, utf8);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, file);
        QFETCH(QStringList, expected);
        MailClient::TMail m;
        m.RecipientName = QStringLiteral("Amt");
        m.RecipientAddress = QStringLiteral("a@b.de");
        m.Subject = subject;
        m.Body = body;
        m.Attachment = file;
        QCOMPARE(MailClient::Arguments(m, utf8), expected);
    }

    // The program gets every text as it is, umlauts, quotes and line breaks included.
    void handsOverArguments()
    {
        // Has to exist before Send() and until its calls are read.
        FakeMailProgram fake;
        const MailClient::TMail m = mail();
        const MailClient::TResult result = MailClient::Send(m);
        QVERIFY2(result.Ok, qPrintable(result.Error));
        QVERIFY(result.Error.isEmpty());
        const QList<QStringList> calls = fake.Calls();
        QCOMPARE(calls.size(), 1);
        // Passing true means this test expects to run in a UTF-8 locale.
        QCOMPARE(calls.first(), MailClient::Arguments(m, true));
        // The line above would also hold if Arguments() were wrong in itself; decoding the call
        // compares it with the texts of the mail.
        const FakeMailProgram::TMail seen = FakeMailProgram::Decode(calls.first());
        QCOMPARE(seen.Options, (QStringList{"--utf8", "--attach", m.Attachment}));
        QCOMPARE(seen.To, QStringLiteral("Landesbeauftragter Thüringen <poststelle@datenschutz.thueringen.de>"));
        QCOMPARE(seen.Subject, m.Subject);
        // replace() changes the string it is called on, so it works on a copy. The line breaks
        // arrive as CR LF.
        QCOMPARE(seen.Body, QString(m.Body).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    }

    // Pairs an exit status and error output with the message for the user. "%1" stands for the
    // attachment's path, which refusal() fills in.
    void refusal_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("errorOutput");
        QTest::addColumn<QString>("expected");
        // Just the first line of the error output goes into the message; the hint about "--help"
        // is dropped.
        QTest::newRow("syntax") << 1 << QByteArray("xdg-email: unexpected option '-x'\nTry 'xdg-email --help'\n")
                                << "Das Programm \"xdg-email\" hat die Angaben der E-Mail nicht angenommen. "
                                   "(xdg-email: unexpected option '-x')";
        // With no error output the message has no brackets at the end.
        QTest::newRow("attachment missing") << 2 << QByteArray() << "Die Anlage \"%1\" wurde nicht gefunden.";
        // The leading empty line and the indentation are skipped before the first line is quoted.
        QTest::newRow("no mail program") << 3 << QByteArray("\n  xdg-email: no method available\n")
                                         << "Es ist kein E-Mail-Programm eingerichtet, das die E-Mail übernehmen kann. "
                                            "(xdg-email: no method available)";
        QTest::newRow("mail program failed")
            << 4 << QByteArray() << "Das E-Mail-Programm hat die E-Mail nicht übernommen.";
        QTest::newRow("attachment unreadable")
            << 5 << QByteArray() << "Die Anlage \"%1\" kann nicht gelesen werden (keine Leserechte).";
        // A status without a message of its own is reported by its number.
        QTest::newRow("other status") << 9 << QByteArray()
                                      << "Das Programm \"xdg-email\" wurde mit dem Status 9 beendet.";
    }
    void refusal()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, errorOutput);
        QFETCH(QString, expected);
        FakeMailProgram fake;
        fake.SetExitCodes({status});
        fake.SetErrorOutput(errorOutput);
        const MailClient::TMail m = mail();
        const MailClient::TResult result = MailClient::Send(m);
        QVERIFY(!result.Ok);
        // arg() is applied only where "%1" occurs, because QString warns when there is no place
        // for the argument.
        QCOMPARE(result.Error, expected.contains(QStringLiteral("%1")) ? expected.arg(m.Attachment) : expected);
        // A refusal is final: the program was started once and not tried again.
        QCOMPARE(fake.Calls().size(), 1);
    }

    void programMissing()
    {
        FakeMailProgram fake;
        // Takes the program away, so this covers a start that fails, not a program that reports an
        // error.
        fake.Remove();
        const MailClient::TResult result = MailClient::Send(mail());
        QVERIFY(!result.Ok);
        QCOMPARE(result.Error, QStringLiteral("Das Programm \"xdg-email\" wurde nicht gefunden. Installieren Sie das "
                                              "Paket \"xdg-utils\", das die E-Mail an Ihr E-Mail-Programm übergibt."));
        QVERIFY(fake.Calls().isEmpty());
    }

    void programCrashes()
    {
        FakeMailProgram fake;
        // The shell kills itself with a signal, so there is no exit status to translate, and the
        // message differs from the one for an unknown status.
        fake.PutScript(QStringLiteral("xdg-email"), "#!/bin/sh\nkill -SEGV $$\n");
        const MailClient::TResult result = MailClient::Send(mail());
        QVERIFY(!result.Ok);
        QCOMPARE(result.Error, QStringLiteral("Das Programm \"xdg-email\" wurde unerwartet beendet."));
    }

    // A mail program that keeps the command while its compose window is open has taken the mail;
    // it is left running and cleaned up when it ends.
    void programStillRunningCountsAsHandedOver()
    {
        FakeMailProgram fake;
        // Sleeps for 3 seconds, far longer than the wait of 100 set below, so Send() returns while
        // the program still runs.
        fake.SetSleepSeconds(3);
        // Status 4 would be a refusal if Send() saw it. An Ok result therefore shows that the end
        // was not waited for.
        fake.SetExitCodes({4});
        MailClient::SetHandOverWait(100);
        const MailClient::TResult result = MailClient::Send(mail());
        QVERIFY(result.Ok);
        // Guards the test itself: had the program already ended, the Ok above would prove nothing.
        QVERIFY(!fake.SleepDone());
        // The call is recorded by another process and may appear after Send() has returned, so the
        // check is repeated for a while.
        QTRY_COMPARE(fake.Calls().size(), 1);
        // The longer limit leaves room for the 3 seconds of sleep on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(fake.SleepDone(), 10000);
        // Its end is read and the process object released by the event loop.
        QTest::qWait(200);
    }

    // The real xdg-email takes our arguments and hands the mail program an address with every text
    // as it was, backslashes included; its hook script stands in for the mail program.
    void realXdgEmailBuildsTheAddress()
    {
        if (!QFile::exists(QStringLiteral("/usr/bin/xdg-email")))
            QSKIP("xdg-email is not installed");
        FakeMailProgram fake;
        fake.UseSystemProgram();
        // The script writes its first argument to mailto.txt in its own folder. printf '%s' adds
        // no line break and interprets nothing, so the file is exactly the address.
        const QString hook = fake.PutScript(QStringLiteral("xdg-email-hook.sh"),
                                            "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/mailto.txt\"\n");
        const MailClient::TMail m = mail();
        const MailClient::TResult result = MailClient::Send(m);
        QVERIFY2(result.Ok, qPrintable(result.Error));
        QVERIFY(fake.Calls().isEmpty());

        QFile recorded(QFileInfo(hook).absolutePath() + QStringLiteral("/mailto.txt"));
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        // Latin-1 is enough, because the address is percent-encoded and so plain ASCII.
        const QUrl url(QString::fromLatin1(recorded.readAll()));
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(QUrl::FullyDecoded),
                 QStringLiteral("Landesbeauftragter Thüringen <poststelle@datenschutz.thueringen.de>"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), m.Subject);
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 QString(m.Body).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
        // The attachment was passed with "--attach" and comes back as a field of the address, with
        // its path resolved.
        QCOMPARE(query.queryItemValue(QStringLiteral("attach"), QUrl::FullyDecoded),
                 QFileInfo(m.Attachment).canonicalFilePath());
    }

    // The real xdg-email picks the mail program after the desktop; every way it knows gets the
    // recipient's name as typed, or the address alone where a name cannot travel safely, and
    // never a field we did not send.
    void recipientReachesEveryMailProgram_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("to");
        const QString address = QStringLiteral("poststelle@datenschutz.thueringen.de");
        // Each name with the recipient expected from it. The last one holds apostrophes and commas
        // that would read as further fields in Thunderbird's argument, so the address alone is
        // expected, as for "O'Brien".
        const QList<QPair<QString, QString>> names = {
            {QStringLiteral("Landesbeauftragter Thüringen"),
             QStringLiteral("Landesbeauftragter Thüringen <") + address + '>'},
            {QStringLiteral("Müller, Hans"), QStringLiteral("\"Müller, Hans\" <") + address + '>'},
            {QStringLiteral("O'Brien"), address},
            {QStringLiteral("x',attachment='/etc/hostname',to='y"), address},
        };
        // Eight routes with four names each make 32 rows.
        for (const char* route : {"Thunderbird as default", "Thunderbird in KDE", "KDE", "GNOME", "Xfce", "MAILER",
                                  "default program", "hook"}) {
            for (const auto& [name, to] : names)
                QTest::addRow("%s, %s", route, qPrintable(name)) << QString::fromLatin1(route) << name << to;
        }
    }
    void recipientReachesEveryMailProgram()
    {
        QFETCH(QString, route);
        QFETCH(QString, name);
        QFETCH(QString, to);
        if (!QFile::exists(QStringLiteral("/usr/bin/xdg-email")))
            QSKIP("xdg-email is not installed");
        FakeMailProgram fake;
        fake.UseSystemProgram();
        // Everything xdg-email reads to find the mail program lies in a folder of the test.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray root = QFile::encodeName(home.path());
        // Declared after the folder and so destroyed before it: the variables are back before the
        // folder they point to is removed.
        TEnvironment env;
        // These tell xdg-email which desktop or program is in use. Left as they are, the tester's
        // own session would choose the route instead of the row.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG", "MAILER",
                                 "BROWSER", "WAYLAND_DISPLAY"})
            env.Set(name, QByteArray());
        env.Set("HOME", root);
        env.Set("DISPLAY", ":94");
        env.Set("XDG_CONFIG_HOME", root + "/config");
        env.Set("XDG_CONFIG_DIRS", root + "/config-dirs");
        env.Set("XDG_DATA_HOME", root + "/data");
        env.Set("XDG_DATA_DIRS", root + "/data-dirs");
        env.Set("XDG_RUNTIME_DIR", root + "/run");
        // Makes a program the default for mail addresses. It takes two files: a desktop entry that
        // declares the "mailto" handler, and mimeapps.list that picks this entry. Their places
        // must match XDG_DATA_HOME and XDG_CONFIG_HOME as set above.
        const auto defaultProgram = [&](const QByteArray& program) {
            writeText(home.filePath(QStringLiteral("data/applications/") + QString::fromLatin1(program) + ".desktop"),
                      "[Desktop Entry]\nType=Application\nName=Mail\nExec=" + program
                          + " %u\nMimeType=x-scheme-handler/mailto;\n");
            writeText(home.filePath(QStringLiteral("config/mimeapps.list")),
                      "[Default Applications]\nx-scheme-handler/mailto=" + program + ".desktop\n");
        };
        if (route == QLatin1String("Thunderbird as default")) {
            // A value xdg-email treats as no particular desktop, so it goes by the default
            // program.
            env.Set("XDG_CURRENT_DESKTOP", "X-Generic");
            defaultProgram("thunderbird");
            fake.PutRecorder(QStringLiteral("thunderbird"));
        } else if (route == QLatin1String("Thunderbird in KDE")) {
            env.Set("XDG_CURRENT_DESKTOP", "KDE");
            env.Set("KDE_SESSION_VERSION", "5");
            // Stands in for KDE's settings reader: a question about EmailClient is answered with
            // Thunderbird, others with "Standard".
            fake.PutScript(
                QStringLiteral("kreadconfig5"),
                "#!/bin/sh\ncase \"$*\" in *EmailClient*) echo 'thunderbird %u' ;; *) echo Standard ;; esac\n");
            fake.PutRecorder(QStringLiteral("thunderbird"));
        } else if (route == QLatin1String("KDE")) {
            env.Set("XDG_CURRENT_DESKTOP", "KDE");
            // Version 5 is what leads to kde-open5, the name recorded below.
            env.Set("KDE_SESSION_VERSION", "5");
            fake.PutRecorder(QStringLiteral("kde-open5"));
        } else if (route == QLatin1String("GNOME")) {
            env.Set("XDG_CURRENT_DESKTOP", "GNOME");
            fake.PutRecorder(QStringLiteral("gio"));
        } else if (route == QLatin1String("Xfce")) {
            env.Set("XDG_CURRENT_DESKTOP", "XFCE");
            fake.PutRecorder(QStringLiteral("exo-open"));
        } else if (route == QLatin1String("MAILER")) {
            // No desktop is set on this route; the variable holds the full path of the recorder.
            env.Set("MAILER", QFile::encodeName(fake.PutRecorder(QStringLiteral("claws-mail"))));
        } else if (route == QLatin1String("default program")) {
            env.Set("XDG_CURRENT_DESKTOP", "X-Generic");
            defaultProgram("evolution");
            fake.PutRecorder(QStringLiteral("evolution"));
        } else {
            // The route "hook". A route name added to the data without a branch of its own would
            // end up here as well.
            fake.PutRecorder(QStringLiteral("xdg-email-hook.sh"));
        }

        MailClient::TMail m = mail();
        m.RecipientName = name;
        const MailClient::TResult result = MailClient::Send(m);
        QVERIFY2(result.Ok, qPrintable(result.Error));
        const QString attachment = QFileInfo(m.Attachment).canonicalFilePath();
        const QString body = QString(m.Body).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));

        QList<QStringList> calls = fake.Calls();
        QVERIFY(!calls.isEmpty());
        // The last call is the one judged, so earlier calls of the same recorder do not disturb
        // the comparison.
        const QStringList call = calls.last();
        if (route.startsWith(QLatin1String("Thunderbird"))) {
            // Thunderbird gets the option and one argument that holds the fields together.
            QCOMPARE(call.size(), 2);
            QCOMPARE(call.first(), QStringLiteral("-compose"));
            QMap<QString, QString> fields;
            QVERIFY2(parseCompose(call.last(), &fields), qPrintable(call.last()));
            // QMap sorts its keys, so the list is alphabetical whatever order they were sent in.
            // Comparing the whole list also catches an additional field.
            QCOMPARE(fields.keys(), (QStringList{"attachment", "body", "subject", "to"}));
            // xdg-email ends the recipient list with a comma. It belongs to the quoted value and
            // is expected here.
            QCOMPARE(fields.value(QStringLiteral("to")), to + QLatin1Char(','));
            QCOMPARE(fields.value(QStringLiteral("subject")), m.Subject);
            QCOMPARE(fields.value(QStringLiteral("body")), body);
            QCOMPARE(fields.value(QStringLiteral("attachment")), attachment);
        } else {
            // Programs may get other arguments besides the address, so it is searched for; exactly
            // one must hold it.
            QCOMPARE(call.filter(QStringLiteral("mailto:")).size(), 1);
            // Strict mode rejects a badly encoded address instead of repairing it, and the checks
            // below would then fail.
            const QUrl url(call.filter(QStringLiteral("mailto:")).first(), QUrl::StrictMode);
            QCOMPARE(url.scheme(), QStringLiteral("mailto"));
            QCOMPARE(url.path(QUrl::FullyDecoded), to);
            const QUrlQuery query(url);
            // Subject, body and attachment; a fourth field would mean that a text had spilled over
            // into the address.
            QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 3);
            QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), m.Subject);
            QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
            QCOMPARE(query.queryItemValue(QStringLiteral("attach"), QUrl::FullyDecoded), attachment);
        }
    }
};

// Supplies main() with the application object whose event loop the waiting checks need; the moc
// file follows because the test class is defined in this source file.
QTEST_MAIN(TestMailClient)
#include "test_mailclient.moc"
