/*
 * Checks how a saved report is packed and handed to a mail program, using a fake in its place so
 * that nothing is really sent. init() gives a test an empty client folder and a fixed clock; the
 * helpers then put files into that folder and fill in a mail. The send tests pass the mail to
 * SendReportAsMail() and compare three things: the returned result, what the fake recorded and
 * what is left in "SEND". HTML reports are expected to travel in a zip archive and PDF reports as
 * they are. The expected file names carry the fixed moment, so the clock must be set before a
 * report or an archive name is made.
 */
#include "send_support.h"

#include "platform/Clock.h"
#include "reports/ReportMail.h"
#include "reports/SupervisoryAuthorities.h"
#include "storage/ClientFolder.h"
#include "support/FakeMailProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace SendSupport;

// The attachment of a mailed record and its hand-over, without a window.
class TestReportMail : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() can make a fresh folder and cleanup() can delete it between
    // tests; destroying the QTemporaryDir removes the folder with its content.
    std::unique_ptr<QTemporaryDir> FDir;
    TClientFolder FClient;

    // Writes a file below the client folder and creates missing parent folders first, since QFile
    // does not. QVERIFY and QCOMPARE return only from the function they stand in: a failure here
    // marks the test as failed, but the caller goes on. The file is closed when the helper
    // returns, so the content is on disk before the code under test reads it.
    void write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = FClient.Path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    // Returns the path the client reports for its reports folder but writes through "REPORTS/", so
    // both must mean the same place. The bytes are the same for ".html" and ".pdf"; only the
    // suffix decides which way a report is sent.
    QString report(const QString& suffix = QStringLiteral(".html"))
    {
        const QString path = FClient.ReportsFolder() + QStringLiteral("/2026-03-05_14-07-09_report") + suffix;
        write(QStringLiteral("REPORTS/") + QFileInfo(path).fileName(), "<html>Bericht</html>");
        return path;
    }

    // Fills a complete mail, so that a test varies only the report file and whether the activities
    // go along. FClient is taken over as it stands, so init() must have run.
    ReportMail::TReportMail mail(const QString& reportFile, bool withActivities)
    {
        ReportMail::TReportMail m;
        m.Client = FClient;
        m.ReportFile = reportFile;
        m.WithActivities = withActivities;
        m.RecipientName = QStringLiteral("Landesbeauftragter Saarland");
        m.RecipientAddress = QStringLiteral("poststelle@datenschutz.saarland.de");
        m.Subject = QStringLiteral("Verarbeitungsverzeichnis der Muster GmbH");
        // The empty middle entry stands for a blank line: the expected body has two CR LF in a row
        // between salutation and name.
        m.Message = QStringList{QStringLiteral("Sehr geehrte Damen und Herren,"), QString(),
                                QStringLiteral("Muster GmbH")};
        return m;
    }

    // File names in "SEND", sorted by name. A missing folder gives an empty list, not an error.
    QStringList sendFolder() const { return QDir(FClient.SendFolder()).entryList(QDir::Files, QDir::Name); }

private slots:
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        // The client folder lies one level below the temporary one, so a test can place files
        // outside the client that are still cleaned up. The space in its name makes the paths
        // under test contain one as well.
        FClient = TClientFolder::AtPath(FDir->filePath(QStringLiteral("Muster GmbH")), false);
        QDir().mkpath(FClient.Path());
        Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    }
    void cleanup()
    {
        // A null date-time takes the place of the fixed moment, so that it does not carry over
        // into the next test.
        Clock::SetFixed(QDateTime());
        FDir.reset();
    }

    void authorities()
    {
        const QList<SupervisoryAuthorities::TAuthority>& all = SupervisoryAuthorities::All();
        QCOMPARE(all.size(), 18);
        // First and last name pin the order of the list as well as its ends.
        QCOMPARE(all.first().Name, QStringLiteral("Bundesbeauftragter für den Datenschutz"));
        QCOMPARE(all.last().Name, QStringLiteral("Landesbeauftragter Thüringen"));
        QStringList addresses;
        for (const SupervisoryAuthorities::TAuthority& authority : all) {
            // Every address gets through the address field's filter and is one of its own.
            for (const QChar c : authority.Mail)
                QVERIFY2(SupervisoryAuthorities::AddressChars.contains(c), qPrintable(authority.Mail));
            QCOMPARE(authority.Mail.count(QLatin1Char('@')), 1);
            QVERIFY(!addresses.contains(authority.Mail));
            addresses << authority.Mail;
        }
    }

    // The name must match as a whole and regardless of case, umlauts included. The last two rows
    // expect the fallback address that addressFor() passes in, one of them for a name that is only
    // the beginning of a longer one.
    void addressFor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("Saarland") << "Landesbeauftragter Saarland" << "poststelle@datenschutz.saarland.de";
        QTest::newRow("Bayern, private sector") << "Landesbeauftragter Bayern (privater Bereich)"
                                                << "poststelle@lda.bayern.de";
        QTest::newRow("Berlin in lower case") << "landesbeauftragter berlin" << "mailbox@datenschutz-berlin.de";
        QTest::newRow("umlaut in capitals") << "LANDESBEAUFTRAGTER THÜRINGEN" << "poststelle@datenschutz.thueringen.de";
        QTest::newRow("unknown name keeps the address") << "Landesbeauftragter Bremerhaven" << "alt@example.org";
        QTest::newRow("part of a name keeps the address") << "Landesbeauftragter Sachsen-" << "alt@example.org";
        // clang-format on
    }
    void addressFor()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(SupervisoryAuthorities::AddressFor(name, QStringLiteral("alt@example.org")), expected);
    }

    // What travels: the report under "REPORTS", the pictures under "PROCS"; no file or folder with
    // ".ini" in its name, nothing a link points to.
    void archiveContent()
    {
        write(QStringLiteral("PROCS/va1.ini"), "[VERSION1]");
        write(QStringLiteral("PROCS/vaindex.ini"), "[INDEX]");
        // ".ini" stands in the middle here, so a test of the file's ending alone would let this
        // leftover through.
        write(QStringLiteral("PROCS/va1.ini.Ab12Cd"), "leftover of a write");
        write(QStringLiteral("PROCS/IMG/va-risk1.jpg"), "jpeg 1");
        write(QStringLiteral("PROCS/IMG/va-risk2.jpg"), "jpeg 2");
        // The picture's own name is harmless; it stays out because its folder has ".ini" in its
        // name.
        write(QStringLiteral("PROCS/old.ini.d/va-risk9.jpg"), "in a folder that is left out");
        write(QStringLiteral("PROCS/IMG/Notes.INI"), "the rule is case-sensitive");
        const QString outside = FDir->filePath(QStringLiteral("secret.txt"));
        QFile secret(outside);
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("not ours");
        secret.close();
        QVERIFY(QFile::link(outside, FClient.ProcsFolder() + QStringLiteral("/IMG/va-risk3.jpg")));
        // This link leads back to a folder that contains the client itself. Following it would
        // come round to the same link again and also bring in files from outside.
        QVERIFY(QFile::link(FDir->path(), FClient.ProcsFolder() + QStringLiteral("/IMG/loop")));

        const QString archive = ReportMail::ArchiveFileName(FClient, Clock::Now());
        QCOMPARE(archive, FClient.Path() + QStringLiteral("/SEND/2026-03-05_14-07-09_report.zip"));
        // WriteArchive() is called directly here, so the test makes the target folder itself.
        QDir().mkpath(FClient.SendFolder());
        ReportMail::WriteArchive(archive, report(), FClient.ProcsFolder());
        // The lists are compared with their order: "Notes.INI" comes first because a capital N
        // sorts before a small v.
        const QStringList expected{"PROCS/IMG/Notes.INI", "PROCS/IMG/va-risk1.jpg", "PROCS/IMG/va-risk2.jpg",
                                   "REPORTS/2026-03-05_14-07-09_report.html"};
        QCOMPARE(EntriesByLibzip(archive), expected);
        QCOMPARE(EntriesByUnzip(archive), expected);
        TEncryptedZipFile zip;
        zip.Open(archive, TZipMode::zmRead);
        for (int i = 0; i < zip.Count(); ++i) {
            // Names alone do not show that the content is right. The two pictures differ in their
            // bytes, so mixed-up entries would be noticed.
            if (zip.Entry(i).Name == QLatin1String("PROCS/IMG/va-risk2.jpg"))
                QCOMPARE(zip.Read(i), QByteArray("jpeg 2"));
        }
    }

    void htmlReportGoesAsArchive_data()
    {
        QTest::addColumn<bool>("withActivities");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("report alone") << false << QStringList{"REPORTS/2026-03-05_14-07-09_report.html"};
        QTest::newRow("with the pictures")
            << true << QStringList{"PROCS/IMG/va-risk1.jpg", "REPORTS/2026-03-05_14-07-09_report.html"};
    }
    void htmlReportGoesAsArchive()
    {
        QFETCH(bool, withActivities);
        QFETCH(QStringList, entries);
        write(QStringLiteral("PROCS/va1.ini"), "[VERSION1]");
        write(QStringLiteral("PROCS/IMG/va-risk1.jpg"), "jpeg 1");
        FakeMailProgram fake;
        const ReportMail::TSendResult sent = ReportMail::SendReportAsMail(mail(report(), withActivities));
        QVERIFY2(sent.Ok, qPrintable(sent.Error));
        QCOMPARE(sent.Attachment, FClient.Path() + QStringLiteral("/SEND/2026-03-05_14-07-09_report.zip"));
        QCOMPARE(EntriesByLibzip(sent.Attachment), entries);
        // The count is checked before first() is called, which must not be used on an empty list.
        QCOMPARE(fake.Mails().size(), 1);
        const FakeMailProgram::TMail seen = fake.Mails().first();
        QCOMPARE(seen.Options, (QStringList{"--utf8", "--attach", sent.Attachment}));
        QCOMPARE(seen.To, QStringLiteral("Landesbeauftragter Saarland <poststelle@datenschutz.saarland.de>"));
        QCOMPARE(seen.Subject, QStringLiteral("Verarbeitungsverzeichnis der Muster GmbH"));
        // The message's lines joined by CR LF, as mails have them.
        QCOMPARE(seen.Body, QStringLiteral("Sehr geehrte Damen und Herren,\r\n\r\nMuster GmbH"));
    }

    // A client without activities has no "PROCS": the report goes alone.
    void noProcsFolder()
    {
        FakeMailProgram fake;
        const ReportMail::TSendResult sent = ReportMail::SendReportAsMail(mail(report(), true));
        QVERIFY2(sent.Ok, qPrintable(sent.Error));
        QCOMPARE(EntriesByLibzip(sent.Attachment), QStringList{"REPORTS/2026-03-05_14-07-09_report.html"});
    }

    void pdfGoesAsItIs()
    {
        FakeMailProgram fake;
        const QString pdf = report(QStringLiteral(".pdf"));
        const ReportMail::TSendResult sent = ReportMail::SendReportAsMail(mail(pdf, true));
        QVERIFY2(sent.Ok, qPrintable(sent.Error));
        // The mail carries the original from the reports folder, not the copy in "SEND". Asking
        // for the activities changes nothing for a PDF.
        QCOMPARE(sent.Attachment, pdf);
        QCOMPARE(fake.Mails().size(), 1);
        QCOMPARE(fake.Mails().first().Attachment, pdf);
        // No archive; the copy in "SEND" records what was handed over and when.
        QCOMPARE(sendFolder(), QStringList{"2026-03-05_14-07-09_report.pdf"});
        QFile copy(FClient.SendFolder() + QStringLiteral("/2026-03-05_14-07-09_report.pdf"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QFile original(pdf);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original.readAll());
    }

    // The mail has gone: a copy that cannot be made ("SEND" is a file) costs the send nothing.
    void pdfCopyBlocked()
    {
        FakeMailProgram fake;
        write(QStringLiteral("SEND"), "in the way");
        const ReportMail::TSendResult sent = ReportMail::SendReportAsMail(mail(report(QStringLiteral(".pdf")), true));
        QVERIFY2(sent.Ok, qPrintable(sent.Error));
        QCOMPARE(fake.Mails().size(), 1);
        // The blocking file must still be there: the send may neither delete it nor replace it
        // with a folder.
        QVERIFY(QFileInfo(FClient.SendFolder()).isFile());
    }

    // A PDF the mail program did not take leaves no copy.
    void refusedPdfLeavesNoCopy()
    {
        FakeMailProgram fake;
        fake.SetExitCodes({4});
        const ReportMail::TSendResult sent = ReportMail::SendReportAsMail(mail(report(QStringLiteral(".pdf")), true));
        QVERIFY(!sent.Ok);
        // Looks for the folder, not just a file in it, so "SEND" may not even be created before
        // the mail program has accepted the mail.
        QVERIFY(!QFileInfo::exists(FClient.SendFolder()));
    }

    // An archive that cannot be made fails the step with its reason; no mail is started and no
    // archive is left.
    void archiveFailure_data()
    {
        // An empty blocker means that the report is deleted; otherwise a file of that name is put
        // in the way. "%1" stands for the client path, which is not known yet, because Qt runs a
        // data function before init().
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("error");
        // clang-format off
        QTest::newRow("report gone") << ""
                                     << "Die Berichtsdatei \"%1/REPORTS/2026-03-05_14-07-09_report.html\" konnte "
                                        "nicht gespeichert werden!";
        QTest::newRow("SEND is a file") << "SEND" << "Der Ordner \"%1/SEND\" kann nicht angelegt werden!";
        // clang-format on
    }
    void archiveFailure()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, error);
        FakeMailProgram fake;
        QString reportFile = report();
        if (blocker.isEmpty())
            QVERIFY(QFile::remove(reportFile));
        else
            write(blocker, "in the way");
        const ReportMail::TSendResult sent = ReportMail::SendReportAsMail(mail(reportFile, false));
        QVERIFY(!sent.Ok);
        QVERIFY2(sent.Error.contains(error.arg(FClient.Path())), qPrintable(sent.Error));
        // The archive's path is returned even on failure, so the result alone does not prove that
        // the file exists.
        QCOMPARE(sent.Attachment, FClient.Path() + QStringLiteral("/SEND/2026-03-05_14-07-09_report.zip"));
        QVERIFY(!QFileInfo(sent.Attachment).isFile());
        // Calls() must be empty, so the mail program was not started at all, which is stricter
        // than finding no mail.
        QVERIFY(fake.Calls().isEmpty());
    }

    void refusedByMailProgram()
    {
        FakeMailProgram fake;
        fake.SetExitCodes({4});
        const ReportMail::TSendResult sent = ReportMail::SendReportAsMail(mail(report(), false));
        QVERIFY(!sent.Ok);
        QCOMPARE(sent.Error, QStringLiteral("Das E-Mail-Programm hat die E-Mail nicht übernommen."));
        // The archive stays for the user to attach by hand.
        QCOMPARE(sendFolder(), QStringList{"2026-03-05_14-07-09_report.zip"});
    }

    void retryText()
    {
        // The path is only text here and no such file exists. The reason passed as second argument
        // must end the message, after "Fehler: ".
        const QString text = ReportMail::RetryText(QStringLiteral("/daten/Muster GmbH/SEND/x.zip"),
                                                   ReportMail::UserCancelled);
        QVERIFY(text.startsWith(QStringLiteral("Das Verzeichnis konnte nicht per E-Mail versandt werden!\r\r")));
        QVERIFY(!text.contains(QStringLiteral("MAPI")));
        QVERIFY(!text.contains(QStringLiteral("Windows")));
        QVERIFY(text.contains(QStringLiteral("im Zip-Format erstellt und unter \"/daten/Muster GmbH/SEND/x.zip\" "
                                             "gespeichert. Fügen Sie in Ihre E-Mail diese Datei als Anhang ein.")));
        QVERIFY(text.endsWith(QStringLiteral("\r\rFehler: Abbruch durch Benutzer")));
    }
};

QTEST_MAIN(TestReportMail)
#include "test_reportmail.moc"
