/*
 * Covers the update path from the version comparison to the signature check, together with the
 * settings, the message texts and the icon credits. Most rules are tested as tables, where a _data
 * function fills rows and the function of the same name runs once per row. Downloads run against a
 * local HTTP server and write into a temporary folder, both created anew for every test function
 * and row, so request lists and leftover files can be checked from an empty start. TZelDownload
 * reports through callbacks while Download is running, and the tests record these to check order
 * and content.
 */
#include "platform/SettingsStore.h"
#include "platform/VersionInfo.h"
#include "support/LocalHttpServer.h"
#include "support/SigningKey.h"
#include "update/IconCredits.h"
#include "update/UpdateCheck.h"
#include "update/UpdateSettings.h"
#include "update/ZelDownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace UpdateCheck;

// Both enums are used as column types in test tables, which store their values in QVariant;
// addColumn and QFETCH do not compile for them without this. The declaration has to stand outside
// any namespace and before the first use.
Q_DECLARE_METATYPE(UpdateCheck::TVersionOrder)
Q_DECLARE_METATYPE(TCompLanguage)

namespace {

// The check macros return only from this helper. A failed write marks the test as failed, but the
// calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// A file that cannot be opened gives the same empty result as an empty one, so the callers compare
// with content that is not empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts with the closing quotation mark: the tests put the opening words and the address in front
// of it. Paragraphs are separated by \r, not \n.
const QString DownloadFailedGerman = QStringLiteral(
    "\" konnte nicht heruntergeladen werden!\r\rStellen Sie sicher, dass eine Verbindung zum Internet besteht und "
    "der gewählte Host erreichbar ist! Möglicherweise ist die Verbindung abgebrochen, eine Firewall hat die "
    "Verbindung getrennt, es ist nicht mehr genügend Platz zum Speichern vorhanden oder die Datei wurde nicht auf "
    "dem Server gefunden!");

// One call of OnStateChange, copied so that the whole sequence can be checked after the download
// has ended.
struct StateEvent {
    QString state;
    qint64 received;
    qint64 total;
    int percent;
};

} // namespace

class TestUpdate : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<LocalHttpServer> FServer;

    QString path(const QString& name) const { return FDir->filePath(name); }
    // The name has to start with a slash, because it is appended to the base address as it stands.
    QString url(const QString& name) const { return FServer->BaseUrl() + name; }

private slots:
    void initTestCase()
    {
        // sodium_init returns 1 when the library is already initialised and a negative number on
        // failure, so 0 and 1 both count as success. It has to run before the signature functions
        // are used.
        QVERIFY(sodium_init() >= 0);
        // The size and percentage texts are expected with a decimal comma; without a fixed default
        // locale they would depend on the machine.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        FServer = std::make_unique<LocalHttpServer>();
    }

    void cleanup()
    {
        FServer.reset();
        FDir.reset();
    }

    // ---- version information and comparison ----

    void fileVersion()
    {
        // The macro must be a string literal, since QStringLiteral takes nothing else.
        QCOMPARE(VersionInfo::FileVersion(), QStringLiteral(VELLOX_EXPECTED_VERSION));
        // Four numeric components are more than a matter of form: CompareVersions fails when the
        // installed version lacks a component it needs, as the row "installed unreadable" shows.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(VersionInfo::FileVersion())
                    .hasMatch());
        QCOMPARE(CompareVersions(VersionInfo::FileVersion(), VersionInfo::FileVersion()), TVersionOrder::NotNewer);
    }

    // Components are compared as numbers from the left, and the first difference decides. A
    // component is read only when it is needed, so a fault further right does no harm, while one
    // that is reached gives Failed instead of a guess.
    void compareVersions_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<TVersionOrder>("expected");
        const QString mine = QStringLiteral("1.3.0.131");
        // clang-format off
        QTest::newRow("last component higher") << mine << "1.3.0.132" << TVersionOrder::Newer;
        QTest::newRow("equal") << mine << "1.3.0.131" << TVersionOrder::NotNewer;
        QTest::newRow("older") << mine << "1.2.9.999" << TVersionOrder::NotNewer;
        QTest::newRow("first component decides") << mine << "2.0" << TVersionOrder::Newer;
        QTest::newRow("second component decides") << mine << "1.4" << TVersionOrder::Newer;
        // 1 and 3 are equal, so the third component is needed, and the offered version has none.
        QTest::newRow("third needed but missing") << mine << "1.3" << TVersionOrder::Failed;
        // 10 is greater than 9 as a number, whereas a comparison of the texts would put "1.10"
        // before "1.9".
        QTest::newRow("numbers, not text") << "1.9.0.0" << "1.10.0.0" << TVersionOrder::Newer;
        QTest::newRow("needed component not a number") << mine << "1.3.x.140" << TVersionOrder::Failed;
        // 4 against 3 decides at the second component, so the "x" behind it is not read.
        QTest::newRow("later rubbish not needed") << mine << "1.4.x" << TVersionOrder::Newer;
        QTest::newRow("negative") << mine << "1.3.-1.0" << TVersionOrder::Failed;
        QTest::newRow("empty") << mine << "" << TVersionOrder::Failed;
        QTest::newRow("installed unreadable") << "1.3" << "1.3.0.1" << TVersionOrder::Failed;
        // The first four components are equal, and the comparison ends there; the 9 does not make
        // the version newer.
        QTest::newRow("fifth component ignored") << mine << "1.3.0.131.9" << TVersionOrder::NotNewer;
        // clang-format on
    }
    void compareVersions()
    {
        QFETCH(QString, installed);
        QFETCH(QString, offered);
        QFETCH(TVersionOrder, expected);
        QCOMPARE(CompareVersions(installed, offered), expected);
    }

    // The first line is the version with surrounding blanks removed, the second line the details,
    // and what follows is dropped. Details that are not blank get "\r\r" in front, which sets them
    // off as a paragraph of their own in the update question.
    void readVersionFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("details");
        // clang-format off
        QTest::newRow("two lines, CRLF") << QByteArray("1.3.0.132\r\nNeue Berichte\r\n") << "1.3.0.132"
                                         << "\r\rNeue Berichte";
        QTest::newRow("one line") << QByteArray("1.3.0.132\n") << "1.3.0.132" << "";
        QTest::newRow("no line end") << QByteArray("1.3.0.132") << "1.3.0.132" << "";
        // Three blanks come back unchanged and without the leading "\r\r".
        QTest::newRow("blank details kept as read") << QByteArray("1.3.0.132\n   \n") << "1.3.0.132" << "   ";
        QTest::newRow("further lines ignored") << QByteArray("2.0.0.0\nA\nB\n") << "2.0.0.0" << "\r\rA";
        QTest::newRow("UTF-8") << QByteArray("1.3.0.132\nGrößere Änderungen\n") << "1.3.0.132"
                               << QStringLiteral("\r\rGrößere Änderungen");
        // F6, DF and C4 do not form valid UTF-8 here, so the content is read as Windows-1252 and
        // gives the same text as the row above. The literal is split after \xdf because the next
        // letter "e" is also a hex digit.
        QTest::newRow("Windows-1252") << QByteArray("1.3.0.132\nGr\xf6\xdf" "ere \xc4nderungen\n") << "1.3.0.132"
                                      << QStringLiteral("\r\rGrößere Änderungen");
        QTest::newRow("version padded") << QByteArray("  1.3.0.132 \n") << "1.3.0.132" << "";
        QTest::newRow("empty") << QByteArray() << "" << "";
        // The length is given because the first byte is zero and would otherwise end the string.
        // The null strings tell the test that the exact text does not matter for this row.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe", 4) << QString() << QString();
        // clang-format on
    }
    void readVersionFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, version);
        QFETCH(QString, details);
        writeFile(path(QStringLiteral("v.tmp")), content);
        const TVersionFile file = ReadVersionFile(path(QStringLiteral("v.tmp")));
        QVERIFY(file.Ok);
        // Null and empty differ here: the row "empty" expects an empty but non-null string and is
        // compared exactly, while the row "binary" carries a null string and takes the other
        // branch.
        if (!version.isNull()) {
            QCOMPARE(file.Version, version);
            QCOMPARE(file.Details, details);
        } else {
            // Whatever text comes out of binary content, it must not compare as a version, so it
            // can never look like a newer one.
            QCOMPARE(CompareVersions(QStringLiteral("1.0.0.0"), file.Version), TVersionOrder::Failed);
        }
    }

    void readVersionFileMissingOrHuge()
    {
        QVERIFY(!ReadVersionFile(path(QStringLiteral("none.tmp"))).Ok);
        // A huge file is read only at its start.
        QByteArray huge("9.0.0.0\nx");
        // The second line grows to more than 4 MiB. Details below 70 KiB then show that reading
        // stopped early, while the version at the start is still complete.
        huge.append(QByteArray(4 * 1024 * 1024, 'x'));
        writeFile(path(QStringLiteral("huge.tmp")), huge);
        const TVersionFile file = ReadVersionFile(path(QStringLiteral("huge.tmp")));
        QVERIFY(file.Ok);
        QCOMPARE(file.Version, QStringLiteral("9.0.0.0"));
        QVERIFY(file.Details.size() < 70 * 1024);
    }

    void texts()
    {
        // The details are passed in with their leading "\r\r", as ReadVersionFile returns them;
        // UpdateQuestion adds no separator of its own.
        const QString title = QStringLiteral("DS-GVO - Vellox Verarbeitungverzeichnis");
        QCOMPARE(UpdateQuestion(title, QStringLiteral("1.3.0.131"), QStringLiteral("1.3.0.132"),
                                QStringLiteral("\r\rMehr Berichte")),
                 QStringLiteral("Es ist eine neue Version von DS-GVO - Vellox Verarbeitungverzeichnis verfügbar!\r\r"
                                "Möchten Sie die neue Version jetzt herunterladen und installieren?\r\r"
                                "Details zum Update:\rInstallierte Version: 1.3.0.131\rNeue Version: 1.3.0.132"
                                "\r\rMehr Berichte"));
        QCOMPARE(UpToDateText(title), title + QStringLiteral(" ist auf dem neuesten Stand."));
        // Both failure texts end with this paragraph, so it is written once and appended to the
        // two different beginnings.
        const QString service = QStringLiteral(
            "\r\rVersuchen Sie es später noch einmal oder wenden Sie sich an den Service, unter s@example.org, wenn "
            "das Problem weiterhin besteht.\r\rSie können die neue Version auch manuell herunterladen, unter: "
            "https://example.org/dl");
        QCOMPARE(DownloadFailedText(QStringLiteral("s@example.org"), QStringLiteral("https://example.org/dl")),
                 QStringLiteral("Der Download der Update-Dateien ist fehlgeschlagen!") + service);
        QCOMPARE(DamagedText(QStringLiteral("s@example.org"), QStringLiteral("https://example.org/dl")),
                 QStringLiteral("Die heruntergeladenen Update-Dateien sind beschädigt oder wurden von einem anderen "
                                "Prozess aus dem System gelöscht!")
                     + service);
        QCOMPARE(InstallReadyText(title),
                 QStringLiteral("Das Update steht nun zur Installation bereit. Klicken Sie auf \"OK\", um die "
                                "Installation zu starten. Beachten Sie, dass DS-GVO - Vellox Verarbeitungverzeichnis "
                                "zur Installation beendet wird."));
    }

    void settingsDefaults()
    {
        // Stored values take precedence over the defaults, so they have to be gone before the
        // first Load.
        for (const char* name : {"UpdateHost", "UpdateVersionPath", "UpdateSetupPath", "UpdatePublicKey", "MakerName"})
            SettingsStore::Remove(SettingsStore::Store::Vellox, QLatin1String(name));
        TUpdateSettings s = UpdateSettings::Load();
        QCOMPARE(s.VersionUrl(), QStringLiteral("https://www.norvane.de/assets/files/setup/VelloxSetup.version"));
        QCOMPARE(s.SetupUrl(), QStringLiteral("https://www.norvane.de/assets/files/setup/VelloxSetupLinux_amd64.deb"));
        // The built-in key must decode to exactly the length libsodium expects for a public
        // signing key; otherwise no signature could pass.
        QCOMPARE(QByteArray::fromBase64(s.PublicKey.toLatin1()).size(), int(crypto_sign_PUBLICKEYBYTES));
        QCOMPARE(s.InstalledVersion, VersionInfo::FileVersion());
        QVERIFY(s.LocalVersionFile().endsWith(QStringLiteral("/vellox_setup_update.tmp")));
        QVERIFY(s.LocalSetupFile().endsWith(QStringLiteral("/vellox_setup.deb")));
        // The user's own cache, not the shared temporary folder (wherever HOME lies).
        QCOMPARE(s.TempFolder, QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                                   + QStringLiteral("/Norvane/Vellox"));
        QVERIFY(QDir(s.TempFolder) != QDir(QDir::tempPath()));
        QCOMPARE(UpdateSettings::LoadInfo().MakerName, QStringLiteral("Norvane"));
        // The structure holds bytes and milliseconds, whereas the stored deadlines are seconds, as
        // limitSettings shows with 120 becoming 120000.
        QCOMPARE(s.SetupMaxBytes, qint64(512) * 1024 * 1024);
        QCOMPARE(s.SetupDeadlineMs, 600 * 1000);
        QCOMPARE(s.VersionDeadlineMs, 30 * 1000);

        // The host is stored with a slash at its end, and the paths begin with one in the finished
        // address. The expected address has a single slash there, so the two must be joined
        // without doubling it.
        QVERIFY(SettingsStore::Write(SettingsStore::Store::Vellox, QStringLiteral("UpdateHost"),
                                     QStringLiteral("https://mirror.example.org/")));
        QVERIFY(SettingsStore::Write(SettingsStore::Store::Vellox, QStringLiteral("MakerName"),
                                     QStringLiteral("Muster GmbH")));
        // The settings are a copy taken at the time of Load; the new host is seen only after
        // loading again.
        s = UpdateSettings::Load();
        QCOMPARE(s.VersionUrl(), QStringLiteral("https://mirror.example.org/assets/files/setup/VelloxSetup.version"));
        QCOMPARE(UpdateSettings::LoadInfo().MakerName, QStringLiteral("Muster GmbH"));
        SettingsStore::Remove(SettingsStore::Store::Vellox, QStringLiteral("UpdateHost"));
        SettingsStore::Remove(SettingsStore::Store::Vellox, QStringLiteral("MakerName"));
    }

    // The limits of the downloads are settings of their own; what is no positive number keeps
    // the default.
    void limitSettings_data()
    {
        QTest::addColumn<QString>("maxBytes");
        QTest::addColumn<QString>("setupDeadline");
        QTest::addColumn<QString>("versionDeadline");
        QTest::addColumn<qint64>("expectedBytes");
        QTest::addColumn<int>("expectedSetupMs");
        QTest::addColumn<int>("expectedVersionMs");
        // clang-format off
        QTest::newRow("set") << "1048576" << "120" << "5" << qint64(1048576) << 120000 << 5000;
        // 4294967296 is 2^32 and does not fit into 32 bits, so the size limit needs a 64-bit value
        // all the way from the stored text. The deadline of 86400 seconds becomes 86400000 ms,
        // which still fits into an int.
        QTest::newRow("beyond 2 GiB") << "4294967296" << "86400" << "1" << qint64(4294967296LL) << 86400000 << 1000;
        // Deadlines are capped at one day. Without the cap, 999999999 seconds would be
        // 999999999000 ms and overflow the int that holds them.
        QTest::newRow("more than a day") << "1" << "999999999" << "100000" << qint64(1) << 86400000 << 86400000;
        // Zero is treated like text and negative numbers, so a stored 0 gives the default of 30000
        // ms and does not switch the deadline off.
        QTest::newRow("not numbers") << "viel" << "-5" << "0" << qint64(512) * 1024 * 1024 << 600000 << 30000;
        // clang-format on
    }
    void limitSettings()
    {
        QFETCH(QString, maxBytes);
        QFETCH(QString, setupDeadline);
        QFETCH(QString, versionDeadline);
        // Set up before the first write, so the stored values are removed even when a check below
        // returns from the function early.
        const auto remove = qScopeGuard([] {
            for (const char* name : {"UpdateSetupMaxBytes", "UpdateSetupDeadline", "UpdateVersionDeadline"})
                SettingsStore::Remove(SettingsStore::Store::Vellox, QLatin1String(name));
        });
        QVERIFY(SettingsStore::Write(SettingsStore::Store::Vellox, QStringLiteral("UpdateSetupMaxBytes"), maxBytes));
        QVERIFY(
            SettingsStore::Write(SettingsStore::Store::Vellox, QStringLiteral("UpdateSetupDeadline"), setupDeadline));
        QVERIFY(SettingsStore::Write(SettingsStore::Store::Vellox, QStringLiteral("UpdateVersionDeadline"),
                                     versionDeadline));
        const TUpdateSettings s = UpdateSettings::Load();
        // QTEST looks up the expected value by column name, which is why these three columns are
        // not fetched above.
        QTEST(s.SetupMaxBytes, "expectedBytes");
        QTEST(s.SetupDeadlineMs, "expectedSetupMs");
        QTEST(s.VersionDeadlineMs, "expectedVersionMs");
    }

    // ---- TZelDownload texts ----

    void byteToAutoFormat_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0 Byte";
        QTest::newRow("999") << qint64(999) << "999 Byte";
        // The unit changes to KB at 1000, but the division is by 1024: 1000 / 1024 is 0.98 and is
        // rounded to "1,0".
        QTest::newRow("1000 already KB") << qint64(1000) << "1,0 KB";
        QTest::newRow("1 KiB") << qint64(1024) << "1,0 KB";
        QTest::newRow("1.5 KiB") << qint64(1536) << "1,5 KB";
        // MB starts only at 1048576 bytes. One byte less is 1023.999 KB, which is rounded to
        // 1024.0 and written with the German thousands separator.
        QTest::newRow("just below 1 MiB") << qint64(1048575) << "1.024,0 KB";
        QTest::newRow("1.5 MiB") << qint64(1572864) << "1,5 MB";
        QTest::newRow("just below 1 GiB") << qint64(1073741823) << "1.024,0 MB";
        QTest::newRow("2 GiB") << qint64(2147483648LL) << "2,0 GB";
    }
    void byteToAutoFormat()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ByteToAutoFormat(bytes), text);
        // Turns the German text into the form of the C locale, which has no thousands separator:
        // "1.024,0 KB" becomes "1024,0 KB" and then "1024.0 KB". The dots have to go first, or the
        // new decimal point would be removed with them.
        QCOMPARE(ByteToAutoFormat(bytes, QLocale::c()),
                 QString(text).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')));
    }

    void progressTexts_data()
    {
        QTest::addColumn<TCompLanguage>("language");
        QTest::addColumn<QString>("url");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("connecting");
        QTest::addColumn<QString>("downloading");
        const QString deb = QStringLiteral("https://www.norvane.de/assets/files/setup/VelloxSetupLinux_amd64.deb");
        // clang-format off
        QTest::newRow("German") << claGerman << deb << qint64(1572864) << qint64(3145728)
                                << "Verbinde mit https://www.norvane.de..."
                                << "Datei VelloxSetupLinux_amd64.deb wird heruntergeladen\r50,0 % [1,5 MB von 3,0 MB]...";
        // 512 stays in bytes because it is below 1000, and 512 of 1536 is 33.3 percent. The
        // numbers keep the decimal comma, since they follow the default locale and not the
        // language of the text.
        QTest::newRow("English") << claEnglish << deb << qint64(512) << qint64(1536)
                                 << "Connecting with https://www.norvane.de..."
                                 << "Downloading VelloxSetupLinux_amd64.deb (33,3 % [512 Byte from 1,5 KB])...";
        // The port belongs to the host text, and the slash at the end does not lead to an empty
        // file name. A total of 0 must give 0,0 % without a division by zero.
        QTest::newRow("port, trailing slash") << claGerman << "http://127.0.0.1:8080/files/" << qint64(0) << qint64(0)
                                              << "Verbinde mit http://127.0.0.1:8080..."
                                              << "Datei files wird heruntergeladen\r0,0 % [0 Byte von 0 Byte]...";
        // clang-format on
    }
    void progressTexts()
    {
        QFETCH(TCompLanguage, language);
        QFETCH(QString, url);
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, connecting);
        QFETCH(QString, downloading);
        QCOMPARE(TZelDownload::ConnectingText(language, url), connecting);
        QCOMPARE(TZelDownload::DownloadingText(language, url, received, total), downloading);
    }

    // HTTPS is allowed to any named host, plain HTTP only to this computer, and other schemes not
    // at all.
    void allowedAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://www.norvane.de/a" << true;
        QTest::newRow("HTTPS upper case") << "HTTPS://www.norvane.de/a" << true;
        QTest::newRow("http to a server") << "http://www.norvane.de/a" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:4000/a" << true;
        QTest::newRow("http localhost") << "http://localhost/a" << true;
        QTest::newRow("http lookalike") << "http://127.0.0.1.example.org/a" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://www.norvane.de/a" << false;
        QTest::newRow("no host") << "https:///a" << false;
        QTest::newRow("not an address") << "Vellox" << false;
    }
    void allowedAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(TZelDownload::IsAllowedAddress(url), allowed);
    }

    // ---- TZelDownload against a local server ----

    void downloadStages()
    {
        const QByteArray body(200 * 1024, 'v');
        FServer->Serve(QStringLiteral("/files/setup.deb"), body);
        // Neither "sub" nor "dir" exists yet, so Download has to create the whole path.
        const QString target = path(QStringLiteral("sub/dir/setup.deb"));
        writeFile(path(QStringLiteral("old.deb")), "old");

        TZelDownload download;
        QList<StateEvent> states;
        QList<int> codes;
        bool processingSeen = false;
        download.OnStateChange = [&](TZelDownload* sender, const QString& state, qint64 r, qint64 t, int p) {
            QCOMPARE(sender, &download);
            // IsProcessing is a static flag shared by all instances. It can be seen set only from
            // inside a callback, since Download has cleared it again by the time it returns.
            processingSeen = processingSeen || TZelDownload::IsProcessing();
            states.append({state, r, t, p});
        };
        // The same function serves four callbacks, so the codes land in one list and their order
        // across the callbacks can be checked.
        const auto status = [&](TZelDownload*, int code, const QString&) { codes.append(code); };
        download.OnFindingResource = status;
        download.OnConnecting = status;
        download.OnBeginDownload = status;
        download.OnEndDownload = status;

        // Download returns when the transfer is over, with the callbacks run during the call, so
        // both lists are complete here. The last argument, true, keeps errors away from
        // OnShowError; downloadFailures tries both values.
        QVERIFY(download.Download(url(QStringLiteral("/files/setup.deb")), target, true));
        QVERIFY(download.LastError().isEmpty());
        QVERIFY(!TZelDownload::IsProcessing());
        QVERIFY(processingSeen);
        QCOMPARE(readFile(target), body);
        QCOMPARE(codes, (QList<int>{dstFindingResource, dstConnecting, dstBeginDownload, dstEndDownload}));

        // Three states come before the transfer, at least one during it and one at the end. This
        // check also protects the fixed indexes below.
        QVERIFY(states.size() >= 5);
        QCOMPARE(states.at(0).state, QStringLiteral("Datei wird im Internet gesucht..."));
        QCOMPARE(states.at(1).state, TZelDownload::ConnectingText(claGerman, url(QStringLiteral("/files/setup.deb"))));
        QCOMPARE(states.at(2).state, QStringLiteral("Datei gefunden, starte Download..."));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(states.at(i).percent, 0);
        // Starts after the three opening states and leaves out the final one, so only progress
        // reports are checked.
        for (int i = 3; i < states.size() - 1; ++i) {
            QVERIFY2(states.at(i).state.startsWith(QStringLiteral("Datei setup.deb wird heruntergeladen\r")),
                     qPrintable(states.at(i).state));
            // The percentage is rounded half up, not cut off: 1024 of 204800 bytes is 0.5 percent
            // and is reported as 1.
            QCOMPARE(states.at(i).percent, int(std::lround(states.at(i).received * 100.0 / body.size())));
            QCOMPARE(states.at(i).total, qint64(body.size()));
        }
        QCOMPARE(states.last().state, QStringLiteral("Download abgeschlossen"));
        QCOMPARE(states.last().percent, 100);
    }

    void downloadReplacesExistingFile()
    {
        FServer->Serve(QStringLiteral("/v"), "new");
        const QString target = path(QStringLiteral("v.tmp"));
        // The old content is longer than the new one, so overwriting without shortening would
        // leave a visible remainder. The file is then made read-only, which must not prevent its
        // replacement.
        writeFile(target, "old and longer");
        QFile::setPermissions(target, QFile::ReadOwner);
        TZelDownload download;
        QVERIFY(download.Download(url(QStringLiteral("/v")), target, true));
        QCOMPARE(readFile(target), QByteArray("new"));
    }

    void downloadFailures_data()
    {
        QTest::addColumn<QString>("name");
        // A negative number stands for no cut; the other row ends the connection after 100 of the
        // 50000 bytes.
        QTest::addColumn<int>("cutAfter");
        QTest::newRow("not on the server") << "/missing" << -1;
        QTest::newRow("connection cut") << "/cut" << 100;
    }
    void downloadFailures()
    {
        QFETCH(QString, name);
        QFETCH(int, cutAfter);
        FServer->Serve(QStringLiteral("/cut"), QByteArray(50000, 'c'));
        if (cutAfter >= 0)
            FServer->CutAfter(name, cutAfter);
        const QString target = path(QStringLiteral("f.bin"));
        // A failed download removes the older file at the target as well. A caller that finds a
        // file there can therefore not mistake an outdated copy for the new one.
        writeFile(target, "previous copy");

        TZelDownload download;
        QString lastState;
        download.OnStateChange = [&](TZelDownload*, const QString& state, qint64, qint64, int) { lastState = state; };
        QStringList shown;
        download.OnShowError = [&](TZelDownload*, const QString& caption, const QString& text) {
            shown << caption << text;
        };
        const QString expected = QStringLiteral("Die Datei \"") + url(name) + DownloadFailedGerman;
        QVERIFY(!download.Download(url(name), target, true));
        QCOMPARE(download.LastError(), expected);
        // With the last argument true the error is available from LastError alone. The second
        // attempt below passes false and expects OnShowError once, with caption and text.
        QVERIFY(shown.isEmpty());
        QCOMPARE(lastState, QStringLiteral("Download zur Zeit nicht möglich"));
        QVERIFY(!QFile::exists(target));
        // Hidden files are included, so a partly written temporary file would be found too.
        QVERIFY(QDir(FDir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

        QVERIFY(!download.Download(url(name), target, false));
        QCOMPARE(shown, (QStringList{QStringLiteral("Download"), expected}));

        // The language is read at each call, so the same object reports the next failure in
        // English. StartDownload fails with the same kind of message and leaves it in LastError.
        download.Language = claEnglish;
        QVERIFY(!download.StartDownload(url(name), target));
        QCOMPARE(download.LastError(),
                 QStringLiteral("Sorry, could not download file \"") + url(name)
                     + QStringLiteral("\". Ensure that there is a connection to the Internet and the host of the file "
                                      "is connectible. Possibility the connection was destroyed, a firewall closed the "
                                      "connection or there is not enouph space on disk for save!"));
        QCOMPARE(lastState, QStringLiteral("Sorry, download ist not available"));
    }

    void refusedArguments_data()
    {
        QTest::addColumn<TCompLanguage>("language");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        // clang-format off
        QTest::newRow("empty URL") << claGerman << "" << "x" << "URL ist ungültig!";
        QTest::newRow("empty URL, English") << claEnglish << "" << "x" << "Invalid URL!";
        QTest::newRow("plain HTTP to a server") << claGerman << "http://www.norvane.de/x" << "x" << "URL ist ungültig!";
        QTest::newRow("file address") << claGerman << "file:///etc/hostname" << "x" << "URL ist ungültig!";
        QTest::newRow("empty file name") << claGerman << "https://www.norvane.de/x" << "" << "Speicherort ist ungültig!";
        QTest::newRow("empty file name, English") << claEnglish << "https://www.norvane.de/x" << "" << "Invalid FILENAME!";
        // clang-format on
    }
    void refusedArguments()
    {
        QFETCH(TCompLanguage, language);
        QFETCH(QString, url);
        QFETCH(QString, file);
        QFETCH(QString, error);
        TZelDownload download;
        download.Language = language;
        bool stateSent = false;
        download.OnStateChange = [&](TZelDownload*, const QString&, qint64, qint64, int) { stateSent = true; };
        // An empty name is passed on unchanged, because path() would turn it into the path of the
        // temporary folder and the check for an empty name would not be reached.
        QVERIFY(!download.Download(url, file.isEmpty() ? file : path(file), true));
        QCOMPARE(download.LastError(), error);
        // The arguments are checked before the first state is sent and before the server is
        // contacted, so a refused call leaves no trace but LastError.
        QVERIFY(!stateSent);
        QVERIFY(FServer->Requests().isEmpty());
    }

    void folderCannotBeCreated_data()
    {
        QTest::addColumn<TCompLanguage>("language");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("suffix");
        // clang-format off
        QTest::newRow("German") << claGerman << "\""
                                << "\" konnte nicht erstellt werden, da nicht auf das Laufwerk geschrieben werden kann!";
        QTest::newRow("English") << claEnglish << "Could not create \"" << "\", because I could not write on disk!";
        // clang-format on
    }
    void folderCannotBeCreated()
    {
        QFETCH(TCompLanguage, language);
        QFETCH(QString, prefix);
        QFETCH(QString, suffix);
        FServer->Serve(QStringLiteral("/v"), "1.0.0.0");
        // A plain file takes the place of a parent folder, so creating "plain/sub" has to fail
        // even for a user with full rights.
        writeFile(path(QStringLiteral("plain")), "a file, not a folder");
        const QString target = path(QStringLiteral("plain/sub/v.tmp"));
        TZelDownload download;
        download.Language = language;
        QVERIFY(!download.Download(url(QStringLiteral("/v")), target, true));
        // The message names the complete target file, not the folder that could not be created.
        QCOMPARE(download.LastError(), prefix + target + suffix);
        // The folder is prepared before the request goes out, so nothing is loaded that could not
        // be stored.
        QVERIFY(FServer->Requests().isEmpty());
    }

    void stopWhileDownloading()
    {
        // The size keeps the transfer going long enough for a stop to arrive in the middle of it.
        FServer->Serve(QStringLiteral("/big"), QByteArray(4 * 1024 * 1024, 'b'));
        const QString target = path(QStringLiteral("big.bin"));
        TZelDownload download;
        QStringList states;
        download.OnStateChange = [&](TZelDownload* sender, const QString& state, qint64, qint64, int) {
            states << state;
            // The stop comes from inside the progress callback, so Download must cope with being
            // ended while it is reporting. The limit on the number of states confines the calls to
            // the start of the transfer.
            if (state.startsWith(QStringLiteral("Datei big wird heruntergeladen")) && states.size() < 10)
                sender->StopDownload();
        };
        QVERIFY(!download.Download(url(QStringLiteral("/big")), target, true));
        // A stop by the user has its own state text and makes Download return false. Afterwards
        // there is no target file, and the shared flag is free for the next download.
        QVERIFY(states.contains(QStringLiteral("Abbruch durch Benutzer")));
        QVERIFY(!states.contains(QStringLiteral("Download abgeschlossen")));
        QVERIFY(!QFile::exists(target));
        QVERIFY(!TZelDownload::IsProcessing());
    }

    void stopBeforeConnecting()
    {
        FServer->Serve(QStringLiteral("/v"), "1.0.0.0");
        TZelDownload download;
        QStringList states;
        // Cancels at the first stage, before the connecting state, where there is no transfer to
        // abort yet.
        download.OnFindingResource = [](TZelDownload* sender, int, const QString&) { sender->CancelDownload(); };
        download.OnStateChange = [&](TZelDownload*, const QString& state, qint64, qint64, int) { states << state; };
        QVERIFY(!download.Download(url(QStringLiteral("/v")), path(QStringLiteral("v")), true));
        // Not yet loading: no stop text, and nothing asked of the server.
        QVERIFY(!states.contains(QStringLiteral("Abbruch durch Benutzer")));
        QVERIFY(FServer->Requests().isEmpty());
    }

    void oneDownloadAtATime()
    {
        FServer->Serve(QStringLiteral("/a"), QByteArray(64 * 1024, 'a'));
        FServer->Serve(QStringLiteral("/b"), "b");
        TZelDownload first;
        TZelDownload second;
        // Starts as true, so the check below also fails if the callback was not called at all.
        bool secondResult = true;
        first.OnBeginDownload = [&](TZelDownload*, int, const QString&) {
            // Started from within the first download, because Download does not return before the
            // end and the two could not overlap in one thread otherwise.
            secondResult = second.Download(url(QStringLiteral("/b")), path(QStringLiteral("b")), true);
        };
        QVERIFY(first.Download(url(QStringLiteral("/a")), path(QStringLiteral("a")), true));
        QVERIFY(!secondResult);
        QCOMPARE(second.LastError(), QStringLiteral("Es läuft bereits ein Download."));
        QVERIFY(!QFile::exists(path(QStringLiteral("b"))));
        // The refusal holds only while the other download is running; afterwards the same object
        // works without being reset.
        QVERIFY(second.Download(url(QStringLiteral("/b")), path(QStringLiteral("b")), true));
    }

    void stalledServerTimesOut()
    {
        FServer->Serve(QStringLiteral("/slow"), "late");
        FServer->Delay(QStringLiteral("/slow"), -1);
        TZelDownload download;
        // Ends a transfer on which nothing arrives. Deadline, tested further down, limits the
        // whole duration instead, even when data keeps coming.
        download.TransferTimeout = 300;
        QVERIFY(!download.Download(url(QStringLiteral("/slow")), path(QStringLiteral("slow")), true));
        QVERIFY(!QFile::exists(path(QStringLiteral("slow"))));
    }

    // Every hop of a redirect is checked: only to HTTPS, or on from plain HTTP of this computer
    // to the same host, at most five times. The foreign host is another loopback address.
    void redirectsAreCheckedOnEveryHop_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("five hops on this host") << 5 << "/file" << true;
        // The answer names just "file", which has to be resolved against the address of the hop,
        // /r1, and so gives /file on the same server.
        QTest::newRow("relative address") << 1 << "file" << true;
        // One more than the permitted five, although every single hop would be allowed.
        QTest::newRow("six hops") << 6 << "/file" << false;
        QTest::newRow("to a foreign plain-HTTP host") << 1 << "foreign" << false;
        QTest::newRow("to another name of this computer") << 1 << "localhost" << false;
    }
    void redirectsAreCheckedOnEveryHop()
    {
        QFETCH(int, hops);
        QFETCH(QString, last);
        QFETCH(bool, loaded);
        std::unique_ptr<LocalHttpServer> foreign;
        try {
            // The second address makes a foreign host without a network. Where it cannot be bound,
            // the constructor throws and the test is skipped.
            foreign = std::make_unique<LocalHttpServer>(nullptr, QStringLiteral("127.0.0.2"));
        } catch (const std::exception&) {
            QSKIP("cannot listen on 127.0.0.2");
        }
        // The two servers deliver different content under the same path, so the loaded file shows
        // which of them answered.
        foreign->Serve(QStringLiteral("/file"), "fremd");
        FServer->Serve(QStringLiteral("/file"), "echt");
        QString target = last;
        if (last == QLatin1String("foreign"))
            target = foreign->BaseUrl() + QStringLiteral("/file");
        else if (last == QLatin1String("localhost"))
            target = url(QStringLiteral("/file")).replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
        // Builds the chain from its end, because each hop needs the address of the next one. With
        // two hops, /r2 leads to the target and /r1 to /r2; afterwards the variable holds /r1,
        // where the download begins.
        for (int hop = hops; hop >= 1; --hop) {
            FServer->Redirect(QStringLiteral("/r%1").arg(hop), target);
            target = url(QStringLiteral("/r%1").arg(hop));
        }
        const QString file = path(QStringLiteral("v.tmp"));
        TZelDownload download;
        QCOMPARE(download.Download(target, file, true), loaded);
        // Checking a refused address must happen before it is requested, so the foreign server may
        // not see a single request.
        QVERIFY(foreign->Requests().isEmpty());
        if (loaded) {
            QCOMPARE(readFile(file), QByteArray("echt"));
        } else {
            QCOMPARE(download.LastFailure(), TZelDownload::TFailure::Redirect);
            // The file at the end of the chain must not have been requested from the own server
            // either, which matters for the row with six hops.
            QVERIFY(!FServer->Requests().contains(QStringLiteral("/file")));
            QVERIFY(QDir(FDir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
    }

    // Tries the rule for a single step by itself, with no server involved; the number of hops
    // plays no part here.
    void redirectRules_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        // clang-format off
        QTest::newRow("https to https") << "https://a.example/x" << "https://b.example/y" << true;
        QTest::newRow("local http to https") << "http://127.0.0.1:4000/x" << "https://b.example/y" << true;
        QTest::newRow("https down to http") << "https://a.example/x" << "http://a.example/y" << false;
        // An HTTPS address may not lead down to HTTP, not even on this computer, although
        // IsAllowedAddress would accept the new address taken alone.
        QTest::newRow("https down to local http") << "https://a.example/x" << "http://127.0.0.1/y" << false;
        // Only the host has to stay the same; the port may change from 4000 to 4001.
        QTest::newRow("local http, same host") << "http://127.0.0.1:4000/x" << "http://127.0.0.1:4001/y" << true;
        QTest::newRow("local http to foreign http") << "http://127.0.0.1/x" << "http://a.example/y" << false;
        QTest::newRow("to a file") << "https://a.example/x" << "file:///etc/hostname" << false;
        // clang-format on
    }
    void redirectRules()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        QCOMPARE(TZelDownload::IsAllowedRedirect(QUrl(from), QUrl(to)), allowed);
    }

    // An answer larger than the limit is refused when announced or, without a length, when the
    // limit is reached; nothing of it stays on disk.
    void oversizedAnswersAreRefused_data()
    {
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("loaded");
        // 8 MiB are announced against a limit of 64 KiB, so the length in the header is enough to
        // refuse the answer.
        QTest::newRow("announced beyond the limit") << qint64(8 * 1024 * 1024) << qint64(64 * 1024) << false;
        // -1 stands for an answer without a length. The excess shows only while data arrives, so
        // the received bytes have to be counted as well.
        QTest::newRow("endless, no length") << qint64(-1) << qint64(1024 * 1024) << false;
        // The limit itself is still allowed: 65536 bytes pass with a limit of 65536.
        QTest::newRow("exactly the limit") << qint64(64 * 1024) << qint64(64 * 1024) << true;
    }
    void oversizedAnswersAreRefused()
    {
        QFETCH(qint64, announced);
        QFETCH(qint64, limit);
        QFETCH(bool, loaded);
        FServer->Stream(QStringLiteral("/big"), announced);
        const QString file = path(QStringLiteral("big.bin"));
        TZelDownload download;
        download.MaxBytes = limit;
        QCOMPARE(download.Download(url(QStringLiteral("/big")), file, true), loaded);
        if (loaded) {
            QCOMPARE(QFileInfo(file).size(), limit);
            return;
        }
        // The reason is kept apart from the message text, so a caller can tell an oversized answer
        // from a broken connection.
        QCOMPARE(download.LastFailure(), TZelDownload::TFailure::TooLarge);
        QVERIFY(QDir(FDir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // The transfer stopped near the limit, not at the end of the stream.
        QVERIFY2(FServer->BytesStreamed() < 32 * 1024 * 1024, qPrintable(QString::number(FServer->BytesStreamed())));
    }

    // A server that sends a byte now and then never trips the stall timer; the deadline ends it.
    void trickleMeetsTheDeadline()
    {
        // Sent byte by byte at steps of 50, the 200 bytes would add up to 10000, far beyond the
        // deadline of 700 set below.
        const QByteArray body(200, 't');
        FServer->Trickle(QStringLiteral("/slow"), body, 50);
        const QString file = path(QStringLiteral("slow.bin"));
        TZelDownload download;
        // Set far above the deadline, so that the stall limit cannot be what ends this transfer.
        download.TransferTimeout = 30000;
        download.Deadline = 700;
        QVERIFY(!download.Download(url(QStringLiteral("/slow")), file, true));
        QCOMPARE(download.LastFailure(), TZelDownload::TFailure::Deadline);
        // Fewer bytes than the body has show that the download was really broken off and did not
        // just fail after its end.
        QVERIFY(FServer->BytesStreamed() < body.size());
        QVERIFY(QDir(FDir->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(!TZelDownload::IsProcessing());
    }

    void freshCopyRequested()
    {
        FServer->Serve(QStringLiteral("/v"), "1");
        TZelDownload download;
        QVERIFY(download.Download(url(QStringLiteral("/v")), path(QStringLiteral("v")), true));
        // ClearCache is on unless it is changed, and it asks for an uncached copy by this header.
        // Header names are not case-sensitive, hence the lower case.
        QVERIFY(FServer->LastHeaders().toLower().contains("cache-control: no-cache"));
        // The setting counts for each call anew, so the second request must go out without the
        // header.
        download.ClearCache = false;
        QVERIFY(download.Download(url(QStringLiteral("/v")), path(QStringLiteral("v")), true));
        QVERIFY(!FServer->LastHeaders().toLower().contains("cache-control: no-cache"));
    }

    // ---- signature of the maker ----

    void signature_data()
    {
        // Names the one thing that is altered in the row. The empty text leaves everything intact
        // and is the only row in which the signature may pass.
        QTest::addColumn<QString>("tamper");
        QTest::newRow("valid") << "";
        QTest::newRow("file changed") << "file";
        QTest::newRow("signature changed") << "signature";
        QTest::newRow("other key") << "key";
        QTest::newRow("signature short") << "short";
        QTest::newRow("signature long") << "long";
        QTest::newRow("no signature") << "missing";
        QTest::newRow("key not base64") << "garbage key";
        QTest::newRow("no package") << "no file";
    }
    void signature()
    {
        QFETCH(QString, tamper);
        // One pair signs the package; the other only supplies a well-formed public key that does
        // not belong to the signature.
        const SigningKey maker;
        const SigningKey other;
        QByteArray package(100000, '\0');
        for (int i = 0; i < package.size(); ++i)
            package[i] = char(i * 7);
        // Signed before anything is altered, so in the row "file" the signature still belongs to
        // the original bytes. Signing after the changes would make that row valid.
        QByteArray sig = maker.Sign(package);
        QString key = maker.PublicBase64();
        // The changes are as small as possible: a single flipped bit in the package or signature,
        // or one signature byte less or more. A longer signature must fail too, even though its
        // beginning is correct.
        if (tamper == QLatin1String("file"))
            package[5000] = char(package[5000] ^ 1);
        else if (tamper == QLatin1String("signature"))
            sig[10] = char(sig[10] ^ 1);
        else if (tamper == QLatin1String("key"))
            key = other.PublicBase64();
        else if (tamper == QLatin1String("short"))
            sig.chop(1);
        else if (tamper == QLatin1String("long"))
            sig.append('\0');
        else if (tamper == QLatin1String("garbage key"))
            key = QStringLiteral("not a key!");
        // In the rows "no file" and "missing" one of the two files is not written at all;
        // VerifySignature has to answer false for it like for a wrong signature.
        if (tamper != QLatin1String("no file"))
            writeFile(path(QStringLiteral("p.deb")), package);
        if (tamper != QLatin1String("missing"))
            writeFile(path(QStringLiteral("p.deb.sig")), sig);
        QCOMPARE(VerifySignature(path(QStringLiteral("p.deb")), path(QStringLiteral("p.deb.sig")), key),
                 tamper.isEmpty());
    }

    void signatureOfEmptyFile()
    {
        const SigningKey maker;
        writeFile(path(QStringLiteral("empty")), QByteArray());
        writeFile(path(QStringLiteral("empty.sig")), maker.Sign(QByteArray()));
        // An empty package is not refused for its size: the signature over zero bytes is valid,
        // while one made for "x" has to fail.
        QVERIFY(
            VerifySignature(path(QStringLiteral("empty")), path(QStringLiteral("empty.sig")), maker.PublicBase64()));
        writeFile(path(QStringLiteral("empty.sig")), maker.Sign(QByteArray("x")));
        QVERIFY(
            !VerifySignature(path(QStringLiteral("empty")), path(QStringLiteral("empty.sig")), maker.PublicBase64()));
    }

    // The release script signs with OpenSSL; what it writes must pass the program's check.
    void releaseScriptSignature()
    {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        // Without the program there is nothing to compare with, so the test is skipped and does
        // not count as failed.
        if (openssl.isEmpty())
            QSKIP("openssl is not installed");
        const QString script = QStringLiteral(VELLOX_SOURCE_DIR "/scripts/sign-release.sh");
        const QString keyFile = path(QStringLiteral("release.pem"));
        // Creates a key just for this run inside the temporary folder, so no real signing key is
        // needed.
        QCOMPARE(QProcess::execute(openssl, {QStringLiteral("genpkey"), QStringLiteral("-algorithm"),
                                             QStringLiteral("ed25519"), QStringLiteral("-out"), keyFile}),
                 0);
        const QString package = path(QStringLiteral("vellox_9.0.0.0_amd64.deb"));
        writeFile(package, QByteArray(300000, 'p'));
        // execute returns the exit code and a negative number if the program cannot be started or
        // crashes, so 0 covers these cases as well. The script writes the signature beside the
        // package, with ".sig" added to its name.
        QCOMPARE(QProcess::execute(QStringLiteral("bash"), {script, keyFile, package}), 0);
        // This call needs the script's output, which execute would pass on to the console instead
        // of returning it. The line end behind the key is removed by trimmed().
        QProcess publicKey;
        publicKey.start(QStringLiteral("bash"), {script, QStringLiteral("--public-key"), keyFile});
        QVERIFY(publicKey.waitForFinished(30000));
        QCOMPARE(publicKey.exitCode(), 0);
        const QString key = QString::fromLatin1(publicKey.readAllStandardOutput()).trimmed();
        // The file holds the bare signature bytes; a text form such as Base64 would be longer and
        // be refused by VerifySignature.
        QCOMPARE(QFile(package + QStringLiteral(".sig")).size(), qint64(crypto_sign_BYTES));
        QVERIFY(VerifySignature(package, package + QStringLiteral(".sig"), key));
        // The cross-check with an unrelated key shows that the success above depends on the key
        // the script printed.
        QVERIFY(!VerifySignature(package, package + QStringLiteral(".sig"), SigningKey().PublicBase64()));
    }

    // ---- icon credits ----

    void everyShippedIconIsCredited()
    {
        const QStringList icons = QDir(QStringLiteral(VELLOX_SOURCE_DIR "/src/ui/icons")).entryList(QDir::Files);
        // A folder that is not found gives an empty list, and the loop below would then pass
        // without checking a single icon.
        QVERIFY(icons.size() > 10);
        for (const QString& icon : icons)
            QVERIFY2(IconCredits::IsCovered(icon), qPrintable(icon + QStringLiteral(" has no credit")));
        // Makes sure that IsCovered does not simply accept every name.
        QVERIFY(!IconCredits::IsCovered(QStringLiteral("someone-elses.svg")));
        const auto credits = IconCredits::Credits();
        QVERIFY(!credits.isEmpty());
        for (const auto& credit : credits) {
            QVERIFY(!credit.Author.isEmpty());
            QVERIFY(!credit.Licence.isEmpty());
            // The page must be a complete address; a relative one has no host and would lead
            // nowhere when opened.
            QVERIFY(!QUrl(credit.AuthorPage).host().isEmpty());
        }
    }

    void creditHitRanges_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("part");
        // The enum values go into the table as int, which needs no metatype declaration like the
        // ones at the top.
        const int none = int(IconCredits::TCreditPart::None);
        const int author = int(IconCredits::TCreditPart::Author);
        const int licence = int(IconCredits::TCreditPart::Licence);
        QTest::newRow("left of the line") << -1 << none;
        QTest::newRow("left edge") << 0 << author;
        // Both ends of a range belong to it: 0 to 165 is the author and 168 to 400 the licence.
        // The two positions between them, and those outside, hit nothing, so the rows test each
        // edge and its neighbour.
        QTest::newRow("end of author") << 165 << author;
        QTest::newRow("gap 166") << 166 << none;
        QTest::newRow("gap 167") << 167 << none;
        QTest::newRow("start of licence") << 168 << licence;
        QTest::newRow("end of licence") << 400 << licence;
        QTest::newRow("beyond") << 401 << none;
    }
    void creditHitRanges()
    {
        QFETCH(int, x);
        QFETCH(int, part);
        QCOMPARE(int(IconCredits::PartAt(x)), part);
    }
};

// Nothing here opens a window, so a core application is enough and the test runs without a
// display. The application object is still needed, because network and processes depend on Qt's
// event handling.
QTEST_GUILESS_MAIN(TestUpdate)
#include "test_update.moc"
