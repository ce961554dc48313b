/*
 * Checks how a mail becomes a call of xdg-email and how the outcome of that call is reported. Two
 * table-driven tests compare plain results, the recipient text and the argument list; the others
 * go through MailClient::Send while a FakeMailProgram object is alive. What the fake recorded is
 * compared with the argument list built for the same mail and then decoded back into its texts.
 * The last test runs the installed xdg-email instead and reads the address its hook script
 * received. The tests share one attachment in a temporary folder and the hand-over wait, which is
 * set anew after each test.
 */
#include "platform/MailClient.h"
#include "support/FakeMailProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

// The hand-over of a mail to the desktop's mail program through xdg-email.
class TestMailClient : public QObject
{
    Q_OBJECT

private:
    // Belongs to the test object, so the attachment keeps one path for the whole run and the
    // folder is removed at the end.
    QTemporaryDir FDir;

    // Writes the attachment on the first call and finds it on later ones. A failure ends the run
    // with qFatal, because QVERIFY returns without a value and cannot be used in a function that
    // returns a string.
    QString attachment()
    {
        const QString path = FDir.filePath(QStringLiteral("2026-03-05_14-07-09_report.zip"));
        QFile file(path);
        // The order of the tests matters: an existing file is not opened again, and a missing one
        // counts as written only if both bytes went out.
        if (!file.exists() && (!file.open(QIODevice::WriteOnly) || file.write("PK") != 2))
            qFatal("cannot write the attachment");
        return path;
    }

    // The texts carry umlauts and the characters that mean something in an address or a shell:
    // ampersand, percent, quotes, plus, equals sign and question mark.
    MailClient::TMail mail()
    {
        MailClient::TMail m;
        m.RecipientName = QStringLiteral("Landesbeauftragter Thüringen");
        m.RecipientAddress = QStringLiteral("poststelle@datenschutz.thueringen.de");
        m.Subject = QStringLiteral("Verarbeitungsverzeichnis der Müller & Söhne GmbH");
        // The path holds a backslash before "n" and before "c". A script that expands escapes
        // would turn the first into a line break and stop its output at the second, so the body
        // comparison would show it.
        m.Body = QStringLiteral("Sehr geehrte Damen und Herren,\n\nanbei 100% \"unser\" Verzeichnis (Ablage "
                                "C:\\neu\\cloud, a+b=c?).\n\nMüller & Söhne");
        m.Attachment = attachment();
        return m;
    }

private slots:
    // Runs after each test and data row, also after a failed one, so that the 100 ms of
    // programStillRunningCountsAsHandedOver do not reach the next test.
    void cleanup() { MailClient::SetHandOverWait(15000); }

    void recipient_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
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
        QTest::newRow("colon") << "Amt: Nord" << "a@b.de" << "\"Amt: Nord\" <a@b.de>";
        // The tab turns into a blank, while the line break at the end leaves nothing behind: the
        // name is trimmed as well.
        QTest::newRow("control characters become blanks") << "Amt\tNord\n" << "a@b.de" << "Amt Nord <a@b.de>";
        // A name of blanks counts as no name, and the address then stands without angle brackets.
        QTest::newRow("no name") << "  " << "support@norvane.de" << "support@norvane.de";
    }
    void recipient()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(MailClient::Recipient(name, address), expected);
    }

    void arguments_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected");
        // The order is fixed: the encoding option, the attachment with its path, and the address
        // last. In the address the blank becomes %20 and the angle brackets %3C and %3E, while "@"
        // stays.
        QTest::newRow("everything") << true << "Betreff" << "a\nb" << "/tmp/x.zip"
                                    << QStringList{"--utf8", "--attach", "/tmp/x.zip",
                                                   "mailto:Amt%20%3Ca@b.de%3E?subject=Betreff&body=a%0D%0Ab"};
        // CR LF must stay one break. Replacing each CR and each LF by itself would give two breaks
        // between a and b.
        QTest::newRow("every line break becomes CR LF") << true << "S" << "a\r\nb\rc\nd" << ""
                                                        << QStringList{"--utf8", "mailto:Amt%20%3Ca@b.de%3E?subject=S&"
                                                                                 "body=a%0D%0Ab%0D%0Ac%0D%0Ad"};
        // Encoding works on UTF-8 bytes, so "ä" becomes the two groups %C3%A4. The plus sign must
        // become %2B, because some readers take a bare "+" for a blank. The characters of the body
        // stay as they are.
        QTest::newRow("characters of addresses and shells encoded")
            << true << "ä & = ? # % + \\c" << "/x/-._~" << ""
            << QStringList{"--utf8", "mailto:Amt%20%3Ca@b.de%3E?subject=%C3%A4%20%26%20%3D%20%3F%20%23%20%25%20%2B%20"
                                     "%5Cc&body=/x/-._~"};
        // With neither subject nor body the question mark goes too, and an empty attachment drops
        // "--attach" together with its value.
        QTest::newRow("empty texts left out") << true << "" << "" << "" << QStringList{"--utf8", "mailto:Amt%20%3Ca@b.de%3E"};
        QTest::newRow("locale not UTF-8") << false << "" << "" << "/tmp/x.zip"
                                          << QStringList{"--attach", "/tmp/x.zip", "mailto:Amt%20%3Ca@b.de%3E"};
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
        FakeMailProgram fake;
        const MailClient::TMail m = mail();
        const MailClient::TResult result = MailClient::Send(m);
        QVERIFY2(result.Ok, qPrintable(result.Error));
        QVERIFY(result.Error.isEmpty());
        const QList<QStringList> calls = fake.Calls();
        QCOMPARE(calls.size(), 1);
        // Passing true states that Send has to choose the UTF-8 form in this run.
        QCOMPARE(calls.first(), MailClient::Arguments(m, true));
        // Arguments() belongs to the code under test, so an error in it would pass the comparison
        // above. Decoding the recorded call checks the texts independently.
        const FakeMailProgram::TMail seen = FakeMailProgram::Decode(calls.first());
        QCOMPARE(seen.Options, (QStringList{"--utf8", "--attach", m.Attachment}));
        QCOMPARE(seen.To, QStringLiteral("Landesbeauftragter Thüringen <poststelle@datenschutz.thueringen.de>"));
        QCOMPARE(seen.Subject, m.Subject);
        // Replace() changes the string it is called on, hence the copy of the constant mail's
        // body.
        QCOMPARE(seen.Body, QString(m.Body).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    }

    // The "%1" in an expected text stands for the attachment's path, which is known only at run
    // time and filled in by refusal().
    void refusal_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("errorOutput");
        QTest::addColumn<QString>("expected");
        // Of the two lines of error output only the first is added to the message, in brackets.
        QTest::newRow("syntax") << 1 << QByteArray("xdg-email: unexpected option '-x'\nTry 'xdg-email --help'\n")
                                << "Das Programm \"xdg-email\" hat die Angaben der E-Mail nicht angenommen. "
                                   "(xdg-email: unexpected option '-x')";
        QTest::newRow("attachment missing") << 2 << QByteArray()
                                            << "Die Anlage \"%1\" wurde nicht gefunden.";
        // The empty first line and the indent are skipped, so the message quotes the first line
        // that has text.
        QTest::newRow("no mail program") << 3 << QByteArray("\n  xdg-email: no method available\n")
                                         << "Es ist kein E-Mail-Programm eingerichtet, das die E-Mail übernehmen kann. "
                                            "(xdg-email: no method available)";
        QTest::newRow("mail program failed") << 4 << QByteArray()
                                             << "Das E-Mail-Programm hat die E-Mail nicht übernommen.";
        QTest::newRow("attachment unreadable") << 5 << QByteArray()
                                               << "Die Anlage \"%1\" kann nicht gelesen werden (keine Leserechte).";
        // A status without a text of its own is reported by its number.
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
        // QString::arg warns when the text has no place marker, so it is called only for rows that
        // have one.
        QCOMPARE(result.Error, expected.contains(QStringLiteral("%1")) ? expected.arg(m.Attachment) : expected);
        // A refusal must not lead to a second attempt.
        QCOMPARE(fake.Calls().size(), 1);
    }

    void programMissing()
    {
        FakeMailProgram fake;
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
        // The shell sends the signal to itself, so the process ends by a signal and not with an
        // exit status that could be looked up.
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
        fake.SetSleepSeconds(3);
        // Status 4 is a refusal in refusal_data. Send can report success here only if it stops
        // waiting before the program ends.
        fake.SetExitCodes({4});
        MailClient::SetHandOverWait(100);
        const MailClient::TResult result = MailClient::Send(mail());
        QVERIFY(result.Ok);
        // Checked directly after Send: the program sleeps for 3 seconds and the wait is 100 ms, so
        // the sleep must still be going on.
        QVERIFY(!fake.SleepDone());
        // Send may return before the script has recorded its call, so the record is polled for.
        QTRY_COMPARE(fake.Calls().size(), 1);
        // The limit is well above the 3 seconds of sleep, so that a slow machine does not fail the
        // test.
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
        // The hook writes its first argument to a file beside itself. The format '%s' keeps
        // backslashes and percent signs as they are and adds no line break.
        const QString hook = fake.PutScript(QStringLiteral("xdg-email-hook.sh"),
                                            "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/mailto.txt\"\n");
        const MailClient::TMail m = mail();
        const MailClient::TResult result = MailClient::Send(m);
        QVERIFY2(result.Ok, qPrintable(result.Error));
        // An empty record shows that the installed program ran and not the fake.
        QVERIFY(fake.Calls().isEmpty());

        QFile recorded(QFileInfo(hook).absolutePath() + QStringLiteral("/mailto.txt"));
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        // Latin-1 is enough for reading, because a percent-encoded address consists of ASCII
        // characters.
        const QUrl url(QString::fromLatin1(recorded.readAll()));
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(QUrl::FullyDecoded),
                 QStringLiteral("Landesbeauftragter Thüringen <poststelle@datenschutz.thueringen.de>"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), m.Subject);
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 QString(m.Body).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
        // The address is expected to hold the resolved path, which differs from the mail's own
        // when the temporary folder lies behind a symbolic link.
        QCOMPARE(query.queryItemValue(QStringLiteral("attach"), QUrl::FullyDecoded),
                 QFileInfo(m.Attachment).canonicalFilePath());
    }
};

// The moc include has to follow the class, because a class with Q_OBJECT defined in a .cpp file
// needs its generated code in the same translation unit.
QTEST_MAIN(TestMailClient)
#include "test_mailclient.moc"
