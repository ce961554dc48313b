/*
 * Runs the update dialog against a local HTTP server and checks what the user is shown, what the
 * server was asked for and what is left on disk. A typical test puts files on the server, builds
 * the dialog from settings(), queues one answer for each message box it expects and then calls
 * RunCheck(). The answers must be queued beforehand because the boxes come up inside that call.
 * init() gives every test and every data row a new server, folder and key, while the package bytes
 * and the handler for opened URLs are set up once for the whole run. cleanup() then fails a test
 * that left a queued answer unused.
 */
#include "platform/Desktop.h"
#include "storage/AtomicFile.h"
#include "support/FullDisk.h"
#include "support/LocalHttpServer.h"
#include "support/SigningKey.h"
#include "ui/MsgBox.h"
#include "update/UnUpdate.h"
#include "update/UpdateCheck.h"
#include "update/ZelDownload.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QString VersionPath = QStringLiteral("/assets/files/setup/VelloxSetup.version");
const QString SetupPath = QStringLiteral("/assets/files/setup/VelloxSetupLinux_amd64.deb");
const QString Installed = QStringLiteral("1.3.0.131");
const QString ServiceMail = QStringLiteral("service@example.org");
const QString DownloadPage = QStringLiteral("https://example.org/vellox/download/");

// Returns an empty array when the file cannot be opened, so a missing file and an empty one look
// the same. Comparing the result with the non-empty FPackage fails for both.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestUpdateDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> FTemp;
    std::unique_ptr<LocalHttpServer> FServer;
    std::unique_ptr<SigningKey> FMaker;
    // Filled once in initTestCase() and left unchanged afterwards; a test that needs other bytes
    // alters a copy.
    QByteArray FPackage;
    // URLs passed to the open handler, in call order. The handler records a URL before it reports
    // success or failure, so a refused attempt is listed here too.
    QList<QUrl> FOpened;
    bool FOpenSucceeds = true;

    // Builds a new value on each call from the server, key and folder of the running test, so it
    // works only after init(). Within one test repeated calls give the same paths, which lets the
    // checks ask settings() again for the local file names after the dialog has run.
    TUpdateSettings settings() const
    {
        TUpdateSettings s;
        s.Host = FServer->BaseUrl();
        s.VersionPath = VersionPath;
        s.SetupPath = SetupPath;
        s.PublicKey = FMaker->PublicBase64();
        s.ServiceMail = ServiceMail;
        s.DownloadPage = DownloadPage;
        s.InstalledVersion = Installed;
        // A subfolder of the temporary folder that is only named here; init() does not create it.
        s.TempFolder = FTemp->path() + QStringLiteral("/cache");
        return s;
    }

    // A newer, correctly signed package on the server.
    void serveUpdate(const QByteArray& versionFile = "1.3.0.132\r\n")
    {
        FServer->Serve(VersionPath, versionFile);
        FServer->Serve(SetupPath, FPackage);
        // The signature covers exactly the bytes served as the package, and settings() hands the
        // dialog the matching public key. Tests for damaged downloads call serveUpdate() first and
        // then replace or remove one of these entries.
        FServer->Serve(SetupPath + QStringLiteral(".sig"), FMaker->Sign(FPackage));
    }

    // value() yields a default-constructed entry for an index past the end, so a box that never
    // appeared leads to a failed comparison instead of an out-of-range access.
    static MsgBox::Shown box(int index) { return MsgBox::ShownBoxes().value(index); }

    // Expects exactly one box, the "up to date" message, and no request for the package. Failed
    // searches end here as well, so the tests for a missing or oversized version file share these
    // checks. A failing check leaves only this helper; the calling test is marked as failed but
    // runs on.
    void verifyUpToDate(const TfrmUpdate& dialog)
    {
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QCOMPARE(box(0).caption, MsgBox::AppTitle);
        QCOMPARE(box(0).text, MsgBox::AppTitle + QStringLiteral(" ist auf dem neuesten Stand."));
        QCOMPARE(box(0).icon, MsgBox::Icon::Information);
        QCOMPARE(box(0).buttons, MsgBox::Buttons(MsgBox::Ok));
        QCOMPARE(dialog.ProgressBar->value(), dialog.ProgressBar->maximum());
        // A maximum of 0 is the marquee shown while searching. Requiring more than 0 ensures that
        // the equality above describes a full bar and not one still in that state.
        QVERIFY(dialog.ProgressBar->maximum() > 0);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!FServer->Requests().contains(SetupPath));
    }

private slots:
    void initTestCase()
    {
        // sodium_init() returns 0 on the first call, 1 if the library was already initialised and
        // -1 on failure, hence the comparison with 0. It has to run before init() creates the
        // first signing key.
        QVERIFY(sodium_init() >= 0);
        MsgBox::SetTestMode(true);
        Desktop::SetOpenHandler([this](const QUrl& url) {
            FOpened.append(url);
            return FOpenSucceeds;
        });
        // The pattern repeats every 251 bytes and so does not line up with power-of-two blocks:
        // byte 0 is 0, but byte 256 is 5. A block that was lost, repeated or swapped on the way
        // would therefore show up when the saved file is compared.
        FPackage = QByteArray(300 * 1024, '\0');
        for (int i = 0; i < FPackage.size(); ++i)
            FPackage[i] = char(i % 251);
    }
    // The handler captures this object, so it is taken out while the object still exists.
    void cleanupTestCase() { Desktop::SetOpenHandler(nullptr); }

    // Runs before each test function and, for data-driven tests, before each row. Boxes, opened
    // URLs and server requests therefore count from zero, and the new key means that no signature
    // carries over from an earlier row.
    void init()
    {
        MsgBox::ResetTestState();
        FTemp = std::make_unique<QTemporaryDir>();
        QVERIFY(FTemp->isValid());
        FServer = std::make_unique<LocalHttpServer>();
        FMaker = std::make_unique<SigningKey>();
        FOpened.clear();
        FOpenSucceeds = true;
    }
    void cleanup()
    {
        // Together with the box counts in the tests, this catches a dialog that asks fewer
        // questions than expected, since the answer to the question that never came would still be
        // waiting.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
        FServer.reset();
        FTemp.reset();
    }

    void startsSearching()
    {
        TfrmUpdate dialog(nullptr, settings());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Updates suchen"));
        QCOMPARE(dialog.lblInfo->text(), QStringLiteral("Updates werden gesucht..."));
        QCOMPARE(dialog.ProgressBar->maximum(), 0); // marquee
        QCOMPARE(dialog.btnCancel->text(), QStringLiteral("Abbrechen"));
        QVERIFY(dialog.btnCancel->isDefault());
        // The timer is looked up by its object name, so renaming it in the dialog breaks this
        // test. It must be idle here because the dialog has been built but not shown.
        auto* timer = dialog.findChild<QTimer*>(QStringLiteral("TimerCheck"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 1500);
        QVERIFY(timer->isSingleShot());
        QVERIFY(!timer->isActive());
    }

    // The check starts by itself 1.5 seconds after the dialog shows.
    void checkStartsAfterDelay()
    {
        FServer->Serve(VersionPath, Installed.toLatin1());
        TfrmUpdate dialog(nullptr, settings());
        MsgBox::QueueAnswer(MsgBox::Ok);
        QElapsedTimer clock;
        clock.start();
        // Probes the server 300 ms before the delay runs out. The lambda runs inside the event
        // loop of exec(), and a failure in it marks the test as failed without ending exec().
        QTimer::singleShot(1200, &dialog, [&] { QVERIFY(FServer->Requests().isEmpty()); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(clock.elapsed() >= 1500);
        // Comparing the whole list also proves that the version file was requested only once.
        QCOMPARE(FServer->Requests(), QStringList{VersionPath});
        verifyUpToDate(dialog);
    }

    void upToDate_data()
    {
        QTest::addColumn<QByteArray>("versionFile");
        QTest::addColumn<QString>("installed");
        QTest::newRow("same version") << QByteArray("1.3.0.131\r\n") << Installed;
        QTest::newRow("older version") << QByteArray("1.2.9.999\r\nAlt") << Installed;
        QTest::newRow("comparison fails") << QByteArray("1.3\r\n") << Installed;
        QTest::newRow("not a number") << QByteArray("1.3.0.13a\r\n") << Installed;
        QTest::newRow("empty file") << QByteArray() << Installed;
        QTest::newRow("empty first line") << QByteArray("\r\n2.0.0.0\r\n") << Installed;
        QTest::newRow("installed version unknown") << QByteArray("9.0.0.0") << QString();
        // "404" in the installed column is a marker for upToDate() and not a version. That row
        // keeps the normal installed version and changes only what the server has.
        QTest::newRow("version file missing (404)") << QByteArray() << QStringLiteral("404");
    }
    void upToDate()
    {
        QFETCH(QByteArray, versionFile);
        QFETCH(QString, installed);
        TUpdateSettings s = settings();
        // For the marker row something is served under another path, so the request for the
        // version file finds nothing. The other rows also put a signed package on the server, so
        // the check that it was not requested shows the dialog's decision and not a lack of files.
        if (installed == QLatin1String("404"))
            FServer->Serve(QStringLiteral("/other"), versionFile);
        else
            serveUpdate(versionFile);
        if (installed != QLatin1String("404"))
            s.InstalledVersion = installed;
        TfrmUpdate dialog(nullptr, s);
        MsgBox::QueueAnswer(MsgBox::Ok);
        // Calling RunCheck() directly skips the 1.5 second delay and returns once the check has
        // finished, so the results can be read right after it.
        dialog.RunCheck();
        verifyUpToDate(dialog);
    }

    // The first line of the version file is the new version and the rest is details, set off by
    // two line breaks. The row with control characters passes its length, 45, because the text
    // contains a zero byte that would otherwise end it; the count stops after "Zeile". In the long
    // row 5000 characters shrink to 998, which makes 1000 with the two leading breaks.
    void offerDeclined_data()
    {
        QTest::addColumn<QByteArray>("versionFile");
        QTest::addColumn<QString>("newVersion");
        QTest::addColumn<QString>("details");
        // clang-format off
        QTest::newRow("with details") << QByteArray("1.3.0.132\r\nNeue Register und schnellere Berichte\r\n")
                                      << "1.3.0.132" << "\r\rNeue Register und schnellere Berichte";
        QTest::newRow("without details") << QByteArray("2.0\n") << "2.0" << "";
        // The server's text goes into the question without control characters, its line breaks
        // kept, and no longer than a box can show.
        QTest::newRow("control characters dropped")
            << QByteArray("2.0.\x1b[2J\x07\r\nNeu:\x1b[31m rot\x00\xc2\x85 ende\rzweite\tZeile\r\n", 45)
            << "2.0.[2J" << "\r\rNeu:[31m rot ende\rzweiteZeile";
        QTest::newRow("long details cut") << QByteArray("1.3.0.132\n") + QByteArray(5000, 'x') << "1.3.0.132"
                                          << QStringLiteral("\r\r") + QString(998, QLatin1Char('x'));
        // clang-format on
    }
    void offerDeclined()
    {
        QFETCH(QByteArray, versionFile);
        QFETCH(QString, newVersion);
        QFETCH(QString, details);
        serveUpdate(versionFile);
        TfrmUpdate dialog(nullptr, settings());
        MsgBox::QueueAnswer(MsgBox::No);
        dialog.RunCheck();
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QCOMPARE(box(0).caption, MsgBox::AppTitle);
        QCOMPARE(box(0).icon, MsgBox::Icon::Question);
        QCOMPARE(box(0).buttons, MsgBox::Yes | MsgBox::No);
        QCOMPARE(box(0).text,
                 QStringLiteral("Es ist eine neue Version von ") + MsgBox::AppTitle
                     + QStringLiteral(" verfügbar!\r\rMöchten Sie die neue Version jetzt herunterladen und "
                                      "installieren?\r\rDetails zum Update:\rInstallierte Version: 1.3.0.131"
                                      "\rNeue Version: ")
                     + newVersion + details);
        QVERIFY(box(0).text.endsWith(newVersion + details));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Declining must end the check before anything but the version file is fetched.
        QCOMPARE(FServer->Requests(), QStringList{VersionPath});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Updates suchen"));
    }

    // The complete successful path: the offer is answered with Yes, the package and then its
    // signature are loaded, the second question is answered with Ok and the saved package is
    // opened.
    void validSignatureStartsInstaller()
    {
        serveUpdate();
        TfrmUpdate dialog(nullptr, settings());
        // accepted() is the signal that the installer was started. The tests for declined, refused
        // and damaged updates expect it zero times.
        QSignalSpy started(&dialog, &QDialog::accepted);
        MsgBox::QueueAnswer(MsgBox::Yes);
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.RunCheck();

        QCOMPARE(MsgBox::ShownBoxes().size(), 2);
        QCOMPARE(box(1).caption, QStringLiteral("Update jetzt installieren?"));
        QCOMPARE(box(1).icon, MsgBox::Icon::Question);
        QCOMPARE(box(1).buttons, MsgBox::Ok | MsgBox::Cancel);
        QCOMPARE(box(1).text, UpdateCheck::InstallReadyText(MsgBox::AppTitle));
        const QString package = settings().LocalSetupFile();
        QCOMPARE(readFile(package), FPackage);
        QCOMPARE(FOpened, QList<QUrl>{QUrl::fromLocalFile(package)});
        QCOMPARE(started.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Update laden"));
        QCOMPARE(dialog.lblInfo->text(), QStringLiteral("Updates werden geladen..."));
        // "Abbrechen" stays usable while the update loads.
        QVERIFY(dialog.btnCancel->isEnabled());
        QCOMPARE(dialog.ProgressBar->maximum(), 100);
        QCOMPARE(dialog.ProgressBar->value(), 100);
        // The order matters as well as the contents: version file, package, signature.
        QCOMPARE(FServer->Requests(), (QStringList{VersionPath, SetupPath, SetupPath + QStringLiteral(".sig")}));
    }

    // Two ways to stop after a successful signature check: the user cancels the second question,
    // or the user agrees and the open handler returns false. Both must end as rejected and keep
    // the package.
    void installDeclinedOrRefused_data()
    {
        QTest::addColumn<bool>("answerOk");
        QTest::addColumn<bool>("openSucceeds");
        QTest::newRow("Cancel") << false << true;
        QTest::newRow("installer cannot be opened") << true << false;
    }
    void installDeclinedOrRefused()
    {
        QFETCH(bool, answerOk);
        QFETCH(bool, openSucceeds);
        FOpenSucceeds = openSucceeds;
        serveUpdate();
        TfrmUpdate dialog(nullptr, settings());
        QSignalSpy started(&dialog, &QDialog::accepted);
        MsgBox::QueueAnswer(MsgBox::Yes);
        MsgBox::QueueAnswer(answerOk ? MsgBox::Ok : MsgBox::Cancel);
        if (!openSucceeds)
            MsgBox::QueueAnswer(MsgBox::Cancel); // the shell's error, Retry or Cancel
        dialog.RunCheck();
        QCOMPARE(started.count(), 0);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The handler is called even when it is going to refuse, so the count follows the answer
        // and not the success: 0 after Cancel, 1 for the installer that cannot be opened.
        QCOMPARE(FOpened.size(), answerOk ? 1 : 0);
        if (!openSucceeds) {
            QCOMPARE(MsgBox::ShownBoxes().size(), 3);
            QCOMPARE(box(2).icon, MsgBox::Icon::Error);
            QCOMPARE(box(2).buttons, MsgBox::Retry | MsgBox::Cancel);
        }
        // The verified copy stays for the next attempt.
        QCOMPARE(readFile(settings().LocalSetupFile()), FPackage);
    }

    void damagedPackage_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("package changed") << "package";
        QTest::newRow("signature changed") << "signature";
        QTest::newRow("signed by someone else") << "key";
        QTest::newRow("no signature on the server") << "missing";
        QTest::newRow("signature is text") << "text";
    }
    void damagedPackage()
    {
        QFETCH(QString, damage);
        // Starts from an intact set of files so that each branch below spoils exactly one thing.
        serveUpdate();
        if (damage == QLatin1String("package")) {
            QByteArray changed = FPackage;
            // Flips a single bit and keeps the size, so only the signature check can notice it.
            // Byte 1234 holds 1234 % 251 = 230 and becomes 198.
            changed[1234] = char(changed[1234] ^ 0x20);
            FServer->Serve(SetupPath, changed);
        } else if (damage == QLatin1String("signature")) {
            QByteArray sig = FMaker->Sign(FPackage);
            sig[0] = char(sig[0] ^ 1);
            FServer->Serve(SetupPath + QStringLiteral(".sig"), sig);
        } else if (damage == QLatin1String("key")) {
            // A well-formed signature over the right bytes, but from a newly created key that does
            // not match the public key in settings().
            FServer->Serve(SetupPath + QStringLiteral(".sig"), SigningKey().Sign(FPackage));
        } else if (damage == QLatin1String("missing")) {
            FServer->Remove(SetupPath + QStringLiteral(".sig"));
        } else {
            // The right signature, encoded as Base64 text where the other rows serve it as raw
            // bytes. It must be refused, not decoded.
            FServer->Serve(SetupPath + QStringLiteral(".sig"), FMaker->Sign(FPackage).toBase64());
        }
        TfrmUpdate dialog(nullptr, settings());
        QSignalSpy started(&dialog, &QDialog::accepted);
        MsgBox::QueueAnswer(MsgBox::Yes);
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.RunCheck();

        QCOMPARE(MsgBox::ShownBoxes().size(), 2);
        QCOMPARE(box(1).caption, MsgBox::AppTitle);
        QCOMPARE(box(1).icon, MsgBox::Icon::Error);
        QCOMPARE(box(1).text, UpdateCheck::DamagedText(ServiceMail, DownloadPage));
        QVERIFY(box(1).text.contains(ServiceMail));
        // Neither file may remain, so a package that failed the check cannot be found and started
        // later from the folder.
        QVERIFY(!QFile::exists(settings().LocalSetupFile()));
        QVERIFY(!QFile::exists(settings().LocalSetupFile() + QStringLiteral(".sig")));
        QVERIFY(FOpened.isEmpty());
        QCOMPARE(started.count(), 0);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void packageDownloadFails()
    {
        // Only the version file is served. The offer appears, but the package request that follows
        // finds nothing.
        FServer->Serve(VersionPath, "1.3.0.132");
        TfrmUpdate dialog(nullptr, settings());
        MsgBox::QueueAnswer(MsgBox::Yes);
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.RunCheck();
        QCOMPARE(MsgBox::ShownBoxes().size(), 2);
        QCOMPARE(box(1).icon, MsgBox::Icon::Error);
        QCOMPARE(box(1).text, UpdateCheck::DownloadFailedText(ServiceMail, DownloadPage));
        QVERIFY(box(1).text.endsWith(QStringLiteral("Sie können die neue Version auch manuell herunterladen, unter: ")
                                     + DownloadPage));
        QVERIFY(FOpened.isEmpty());
        QVERIFY(!QFile::exists(settings().LocalSetupFile()));
    }

    // "Abbrechen" while the search runs ends it without a verdict.
    void cancelWhileSearching()
    {
        // The version is newer than the installed one, so an answer that still got through would
        // bring up an offer and break the check for no boxes.
        FServer->Serve(VersionPath, "9.0.0.0");
        FServer->Delay(VersionPath, -1);
        TfrmUpdate dialog(nullptr, settings());
        // Without show() the later check that the dialog is no longer visible would pass
        // trivially.
        dialog.show();
        // Set up before RunCheck() because that call does not return until the search ends. The
        // click can arrive only because events are still handled during the wait.
        QTimer::singleShot(200, dialog.btnCancel, &QPushButton::click);
        dialog.RunCheck();
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QVERIFY(!QFile::exists(settings().LocalVersionFile()));
    }

    // "Abbrechen" works while the update loads too: a slow server cannot hold the dialog.
    void cancelWhileLoadingUpdate()
    {
        serveUpdate();
        FServer->Trickle(SetupPath, QByteArray(2000, 'p'), 20);
        TfrmUpdate dialog(nullptr, settings());
        dialog.show();
        QTimer::singleShot(300, dialog.btnCancel, [&] {
            QVERIFY(dialog.btnCancel->isEnabled());
            dialog.btnCancel->click();
        });
        MsgBox::QueueAnswer(MsgBox::Yes);
        dialog.RunCheck();
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        // Fewer bytes than the full 2000 show that the transfer was broken off and not merely
        // ignored until it finished.
        QVERIFY(FServer->BytesStreamed() < 2000);
        QVERIFY(!FServer->Requests().contains(SetupPath + QStringLiteral(".sig")));
        // Lists hidden files too and compares the whole list, so any other leftover of the
        // cancelled download would fail the test.
        QCOMPARE(QDir(settings().TempFolder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("vellox_setup_update.tmp")});
    }

    // The limits of the settings hold for each download: what passes them counts as no answer.
    void downloadLimits_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("atVersion");
        QTest::newRow("version file beyond 64 KiB") << "size" << true;
        QTest::newRow("version file past its deadline") << "deadline" << true;
        QTest::newRow("package beyond its limit") << "size" << false;
        QTest::newRow("package past its deadline") << "deadline" << false;
    }
    void downloadLimits()
    {
        QFETCH(QString, fault);
        QFETCH(bool, atVersion);
        serveUpdate();
        TUpdateSettings s = settings();
        // One byte less than the package, 307199 against 307200, which tests the limit at its
        // edge. It is set for every row but matters only where the package is requested.
        s.SetupMaxBytes = FPackage.size() - 1;
        s.VersionDeadlineMs = 400;
        s.SetupDeadlineMs = 400;
        // Each row breaks one limit. The slow package is cut to 200 bytes, well within the size
        // limit, so only the deadline can stop it. The large version file has 9 + 65536 bytes, 9
        // more than 64 KiB, and starts with a newer version that must not be used.
        if (!atVersion && fault == QLatin1String("size"))
            ; // the package is one byte beyond its limit
        else if (!atVersion)
            FServer->Trickle(SetupPath, FPackage.left(200), 20);
        else if (fault == QLatin1String("size"))
            FServer->Serve(VersionPath, "9.0.0.0\r\n" + QByteArray(64 * 1024, ' '));
        else
            FServer->Trickle(VersionPath, "9.0.0.0\r\nNeu\r\n", 100);
        TfrmUpdate dialog(nullptr, s);
        // The offer appears only if the version file was accepted, so the version rows need one
        // answer and the package rows two.
        if (!atVersion)
            MsgBox::QueueAnswer(MsgBox::Yes);
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.RunCheck();
        if (atVersion) {
            verifyUpToDate(dialog);
            QVERIFY(!QFile::exists(s.LocalVersionFile()));
        } else {
            QCOMPARE(MsgBox::ShownBoxes().size(), 2);
            QCOMPARE(box(1).text, UpdateCheck::DownloadFailedText(ServiceMail, DownloadPage));
            QVERIFY(!QFile::exists(s.LocalSetupFile()));
            QVERIFY(!FServer->Requests().contains(SetupPath + QStringLiteral(".sig")));
        }
        QVERIFY(FOpened.isEmpty());
    }

    // A download that cannot be saved says so, and where; trying later would not help, and the
    // version file is not called up to date.
    void fullDiskIsNamed_data()
    {
        // Selects the download that fails: with 0 the first write, for the version file, is hit;
        // with 1 that write succeeds and the one for the package fails.
        QTest::addColumn<int>("writesToSkip");
        QTest::newRow("version file") << 0;
        QTest::newRow("package") << 1;
    }
    void fullDiskIsNamed()
    {
        QFETCH(int, writesToSkip);
        serveUpdate();
        TfrmUpdate dialog(nullptr, settings());
        const auto disk = std::make_shared<TFullDisk>();
        disk->FailWrite(4, writesToSkip);
        // The fault is placed in the dialog's own download object, found as its child, and must be
        // in place before RunCheck() starts writing.
        dialog.findChild<TZelDownload*>()->WriteGuard.Faults = disk;
        if (writesToSkip > 0)
            MsgBox::QueueAnswer(MsgBox::Yes);
        MsgBox::QueueAnswer(MsgBox::Ok);
        dialog.RunCheck();
        // The error is the first box when the version file fails and the second, after the offer,
        // when the package does. Taking the last one covers both rows.
        const MsgBox::Shown error = MsgBox::ShownBoxes().last();
        QCOMPARE(error.icon, MsgBox::Icon::Error);
        // Only the first 40 characters of the reason are compared, so the rest of its wording may
        // differ. The message must also name the folder that could not be written to.
        QVERIFY2(error.text.startsWith(QStringLiteral("Der Download der Update-Dateien ist fehlgeschlagen!\r\r"
                                                      "Die Update-Dateien können im Ordner \"")
                                       + settings().TempFolder + QStringLiteral("\" nicht gespeichert werden: ")
                                       + AtomicFile::DiskFullReason(QString()).left(40)),
                 qPrintable(error.text));
        QVERIFY(!error.text.contains(QStringLiteral("später")));
        QVERIFY(error.text.endsWith(DownloadPage));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(writesToSkip > 0 ? settings().LocalSetupFile() : settings().LocalVersionFile()));
        QVERIFY(FOpened.isEmpty());
    }
};

// Supplies main() with an application object, which widgets need before they can be created. The
// moc include after it is required because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(TestUpdateDialog)
#include "test_updatedialog.moc"
