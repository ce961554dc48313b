#include "pdf_support.h"

#include "pdf/HtmlToPDF.h"
#include "pdf/WkHtmlToXConsts.h"
#include "pdf/WkHtmlToXCore.h"
#include "pdf/WkHtmlToXSearch.h"
#include "platform/SettingsStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <clocale>
#include <dlfcn.h>
#include <functional>
#include <thread>

using namespace WkHtmlToXConsts;
using Setup = std::function<void(THtmlToPDF&)>;
using Settings = QVector<QPair<QString, QString>>;
// Lets a QVariant hold the function, which addColumn<Setup> and QFETCH need to carry it from the
// data rows to the test.
Q_DECLARE_METATYPE(Setup)

namespace {

void setLibPath(const QString& path)
{
    // An empty path removes the entry instead of storing an empty text, so the component searches
    // its usual places again.
    if (path.isEmpty())
        SettingsStore::Remove(SettingsStore::Store::Wkhtmltopdf, QStringLiteral("LibPath"));
    else
        SettingsStore::Write(SettingsStore::Store::Wkhtmltopdf, QStringLiteral("LibPath"), path);
}

// Creates missing parent folders and replaces an existing file. A failing QVERIFY leaves only this
// helper: the test is marked as failed, but its caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Records what the component's events report, one line each.
struct EventLog {
    QStringList lines;
    // The handlers keep a pointer to this log, so it has to outlive the conversions run on that
    // component.
    void Attach(THtmlToPDF& pdf)
    {
        // The line is added before the converter is checked, so the event appears in the log even
        // if the check fails.
        pdf.OnPhaseChange = [this](IWkConverter* c, int phase) {
            lines << QStringLiteral("phase %1").arg(phase);
            QVERIFY(c);
        };
        pdf.OnProgressChange = [this](IWkConverter*, int p) { lines << QStringLiteral("progress %1").arg(p); };
        pdf.OnWarning = [this](IWkConverter*, const QString& m) { lines << "warning " + m; };
        pdf.OnError = [this](IWkConverter*, const QString& m) { lines << "error " + m; };
        pdf.OnFinished = [this](IWkConverter*, bool ok) {
            lines << (ok ? QStringLiteral("finished true") : QStringLiteral("finished false"));
        };
    }
};

// Implements the interface without being made by the factory, so there is no library handle behind
// it. The converter has to refuse such an object; otherwise it would look for a handle that is not
// there.
class ForeignGlobalSettings final : public IWkGlobalSettings
{
public:
    void SetValue(const QString&, const QString&) override {}
    QString GetValue(const QString&) override { return QString(); }
};

class ForeignObjectSettings final : public IWkObjectSettings
{
public:
    void SetValue(const QString&, const QString&) override {}
    QString GetValue(const QString&) override { return QString(); }
};

// Runs f and turns its error into text that QCOMPARE can show. "(no error)" keeps a missing
// exception apart from one with an empty message. Exceptions of other types pass through and fail
// the test.
template <typename F>
QString errorOf(F f)
{
    try {
        f();
    } catch (const EVelloxError& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

// The first group runs against a stand-in library that records what it is given; the
// process then finalizes it and the second group converts with the installed library.
class TestHtmlToPdf : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;
    QString FSource;
    // Handle of the test's own dlopen. It is not closed, so the functions below stay callable even
    // after the component has finalized the library.
    void* FFake = nullptr;
    // Once the installed library is in use it stays: it cannot be initialised a second time.
    bool FInstalledInUse = false;
    // The arguments are the result of the next conversions, whether they write the output file,
    // and the error and warning to report. The call also empties the log.
    void (*fakeReset)(int, int, const char*, const char*) = nullptr;
    const char* (*fakeLog)() = nullptr;

    // The defaults stand for a conversion that succeeds and writes its file. An empty error or
    // warning arrives as an empty C string, not as a null pointer.
    void resetFake(int result = 1, bool writeOut = true, const QByteArray& error = {}, const QByteArray& warning = {})
    {
        fakeReset(result, writeOut ? 1 : 0, error.constData(), warning.constData());
    }

    // Every test names the library it runs against, so that each also runs on its own.
    void useFake()
    {
        if (FInstalledInUse)
            QSKIP("the installed library is already in use in this process");
        // The path is set before anything loads the library. The reset then drops the log of the
        // previous test, so counts such as one "convert" refer to the current test alone.
        setLibPath(QStringLiteral(FAKE_WKHTMLTOX));
        resetFake();
    }

    bool useInstalled()
    {
        // The switch happens at the first call that finds the library. If it is not installed, the
        // flag stays false and a later call tries again.
        if (!FInstalledInUse) {
            FinalizeWkHtmlToX();
            setLibPath(QString());
            WkLibraryPlaces() = DefaultWkLibraryPlaces();
            if (!THtmlToPDF::IsInstalled())
                return false;
            FInstalledInUse = true;
        }
        return true;
    }

    // One entry for each logged call. A setting with an empty value is not lost by SkipEmptyParts,
    // since its line still holds the kind, the name and "=".
    QStringList fakeLines() const { return QString::fromUtf8(fakeLog()).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

    // The settings of one kind ("global", "object") as the library received them.
    Settings received(const QString& kind) const
    {
        Settings result;
        const QString prefix = kind + QLatin1Char(' ');
        for (const QString& line : fakeLines()) {
            // The blank in the prefix belongs to the match: "object " does not fit "add_object
            // (file)", so calls of that name are left out.
            if (!line.startsWith(prefix))
                continue;
            // For "global margin.top=2cm" the prefix has 7 characters and "=" stands at 17, so the
            // name is the 10 characters between them. Splitting at the first "=" keeps values
            // whole that contain one themselves, such as "charset=utf-8" in a data address.
            const int eq = line.indexOf(QLatin1Char('='));
            result.append({line.mid(prefix.size(), eq - prefix.size()), line.mid(eq + 1)});
        }
        return result;
    }

    QString received(const QString& kind, const QString& name) const
    {
        for (const auto& [key, value] : received(kind)) {
            if (key == name)
                return value;
        }
        // Differs from an empty text, because a setting passed with an empty value and one not
        // passed at all are separate results.
        return QStringLiteral("(not passed)");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        // Value texts must not follow the user's number format.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Sets the C library's number format as well as Qt's. With a decimal comma in force, a
        // careless conversion would write "0,8" where the library needs "0.8".
        std::setlocale(LC_ALL, "de_DE.UTF-8");

        // Loading the same file twice in a process gives the same library, so the log read through
        // this handle is the one filled by the component's calls.
        FFake = dlopen(FAKE_WKHTMLTOX, RTLD_NOW);
        QVERIFY2(FFake, dlerror());
        fakeReset = reinterpret_cast<decltype(fakeReset)>(dlsym(FFake, "fake_reset"));
        fakeLog = reinterpret_cast<decltype(fakeLog)>(dlsym(FFake, "fake_log"));
        QVERIFY(fakeReset && fakeLog);

        FSource = FDir.filePath(QStringLiteral("Quelle ä/bericht.html"));
        writeFile(FSource, "<html><body>Bericht</body></html>");
    }

    void cleanupTestCase()
    {
        // The setting and the places live outside this object, so they are put back at the end,
        // whatever the last test left there.
        setLibPath(QString());
        WkLibraryPlaces() = DefaultWkLibraryPlaces();
    }

    // ---- with the stand-in library ----

    void passesEverySettingInOrder()
    {
        // This has to stay the first slot that converts. The library is initialised once, and with
        // another conversion before it the reset would already have removed the "init 0" line
        // counted at the end.
        useFake();
        const QString target = FDir.filePath(QStringLiteral("Berichte Müller/Verzeichnis ÄÖÜ.pdf"));
        // The test makes the target folder itself; the component does not, as the row "target
        // folder missing" in reportsFailures shows.
        QDir().mkpath(QFileInfo(target).absolutePath());
        THtmlToPDF pdf;
        QVERIFY(pdf.Execute(FSource, target));

        // The lists are compared whole, so an added, missing or moved setting fails just like a
        // wrong value. Whoever changes a default or a new setting in the component has to adapt
        // them in the same place and order.
        const Settings global{
            {"out", target},
            {"load.cookieJar", THtmlToPDF::CookieJarFile()},
            {"size.pageSize", "A4"},
            {"orientation", "Portrait"},
            {"colorMode", "Color"},
            {"dpi", "300"},
            {"copies", "1"},
            {"collate", "false"},
            {"outline", "false"},
            {"outlineDepth", "4"},
            {"dumpOutline", ""},
            {"documentTitle", ""},
            {"useCompression", "false"},
            {"margin.top", "2cm"},
            {"margin.bottom", "2cm"},
            {"margin.left", "2cm"},
            {"margin.right", "2cm"},
            {"imageDPI", "300"},
            {"imageQuality", "90"},
        };
        // There is no "web.userStyleSheet" here because no PrintStyleSheet is set; the component
        // leaves that setting out instead of passing it empty.
        const Settings object{
            {"page", QFileInfo(FSource).absoluteFilePath()},
            {"load.blockLocalFileAccess", "false"},
            {"load.stopSlowScript", "true"},
            {"load.debugJavascript", "false"},
            {"load.zoomFactor", "1"},
            {"toc.useDottedLines", "false"},
            {"toc.captionText", ""},
            {"toc.forwardLinks", "true"},
            {"toc.backLinks", "false"},
            {"toc.indentation", "2em"},
            {"toc.fontScale", "0.8"},
            {"header.fontSize", "13"},
            {"header.fontName", "times"},
            {"header.left", ""},
            {"header.center", ""},
            {"header.right", ""},
            {"header.line", "false"},
            {"header.spacing", "1.8"},
            {"header.htmlUrl", ""},
            {"footer.fontSize", "13"},
            {"footer.fontName", "times"},
            {"footer.left", ""},
            {"footer.center", ""},
            {"footer.right", ""},
            {"footer.line", "false"},
            {"footer.spacing", "1.8"},
            {"footer.htmlUrl", ""},
            {"useExternalLinks", "true"},
            {"useLocalLinks", "true"},
            {"produceForms", "false"},
            {"includeInOutline", "true"},
            {"pagesCount", "true"},
            {"load.jsdelay", "0"},
        };
        QCOMPARE(received(QStringLiteral("global")), global);
        QCOMPARE(received(QStringLiteral("object")), object);
        // "(file)" marks an object added without HTML text. The wrapper test shows the other form,
        // where the text itself follows "add_object".
        QVERIFY(fakeLines().contains(QStringLiteral("add_object (file)")));
        // The first conversion of the process initialised the library, without graphics.
        QCOMPARE(fakeLines().count(QStringLiteral("init 0")), 1);
    }

    void valueTexts_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");

        // Builds the setup function for a zoom row. The percentage is captured by value, as the
        // function runs later, in valueTexts.
        const auto zoom = [](int percent) { return Setup([percent](THtmlToPDF& p) { p.pdfZoomFactor = percent; }); };
        const QString existing = QStringLiteral("Quelle ä/bericht.html");
        // clang-format off
        QTest::newRow("zoom 120") << zoom(120) << existing << "object" << "load.zoomFactor" << "1.2";
        // The percentage is divided by 100 and written without needless decimals: 100 gives "1",
        // not "1.00".
        QTest::newRow("zoom 100") << zoom(100) << existing << "object" << "load.zoomFactor" << "1";
        QTest::newRow("zoom 80") << zoom(80) << existing << "object" << "load.zoomFactor" << "0.8";
        QTest::newRow("zoom 250") << zoom(250) << existing << "object" << "load.zoomFactor" << "2.5";
        // Two decimals must survive and the leading zero must stay: 5 / 100 is "0.05", and in the
        // next row 1234 / 100 is "12.34".
        QTest::newRow("zoom 5") << zoom(5) << existing << "object" << "load.zoomFactor" << "0.05";
        QTest::newRow("zoom 1234") << zoom(1234) << existing << "object" << "load.zoomFactor" << "12.34";
        // Spacing uses the same hundredths as the zoom, 150 / 100 = "1.5".
        QTest::newRow("header spacing 150")
            << Setup([](THtmlToPDF& p) { p.pdfHeaderSpacing = 150; }) << existing << "object"
            << "header.spacing" << "1.5";
        QTest::newRow("landscape") << Setup([](THtmlToPDF& p) { p.docOrientation = htpdfLandscape; })
                                   << existing << "global" << "orientation" << "Landscape";
        // The value is outside the enum and gives an empty text, neither of the two names. It can
        // occur, because htmlpress hands on an orientation of 2 from its command line unchanged.
        QTest::newRow("orientation 2 is empty")
            << Setup([](THtmlToPDF& p) { p.docOrientation = static_cast<THTPDFOrientation>(2); })
            << existing << "global" << "orientation" << "";
        QTest::newRow("grayscale") << Setup([](THtmlToPDF& p) { p.docColorMode = htpdfGrayscale; })
                                   << existing << "global" << "colorMode" << "Grayscale";
        QTest::newRow("outline on") << Setup([](THtmlToPDF& p) { p.docOutline = true; })
                                    << existing << "global" << "outline" << "true";
        QTest::newRow("title with umlauts")
            << Setup([](THtmlToPDF& p) { p.docDocumentTitle = QStringLiteral("Verzeichnis für Ärzte"); })
            << existing << "global" << "documentTitle" << "Verzeichnis für Ärzte";
        // clang-format on
        // The print form of a document's style sheet goes inline, made for the component's scale.
        const auto dataUrl = [](const char* css) {
            // The expected setting carries the style sheet inside the address itself, encoded as
            // base64, so no extra file has to exist during the conversion.
            return QStringLiteral("data:text/css;charset=utf-8;base64,")
                   + QString::fromLatin1(QByteArray(css).toBase64());
        };
        // Used as PrintStyleSheet, this returns the scale it was given as text, so the rows can
        // check the numbers. arg writes the factor with a decimal point, whatever the default
        // locale is.
        const auto scaleText = [](const TPrintScale& s) {
            return QStringLiteral("%1 %2x%3")
                .arg(s.Zoomed / s.Paper)
                .arg(qRound(s.Printable.width()))
                .arg(qRound(s.Printable.height()));
        };
        // clang-format off
        QTest::newRow("no print style sheet") << Setup([](THtmlToPDF&) {}) << existing << "object"
                                              << "web.userStyleSheet" << "(not passed)";
        // Zoom 150 gives the factor 1.5. The printable size is in points and does not change with
        // the zoom: A4 less 2 cm left and right is 170 mm, or 482, and less 10 mm above and below
        // it is 277 mm, or 785.
        QTest::newRow("print style sheet, portrait")
            << Setup([scaleText](THtmlToPDF& p) {
                   p.pdfZoomFactor = 150;
                   p.docMarginTop = p.docMarginBottom = QStringLiteral("10mm");
                   p.PrintStyleSheet = scaleText;
               })
            << existing << "object" << "web.userStyleSheet" << dataUrl("1.5 482x785");
        // Turned, the width is 297 - 2 * 15 = 267 mm, or 757 points, and the height 210 - 2 * 20 =
        // 170 mm, or 482. This shows that the margins are taken off after the sides are swapped.
        QTest::newRow("print style sheet, landscape")
            << Setup([scaleText](THtmlToPDF& p) {
                   p.docOrientation = htpdfLandscape;
                   p.docMarginLeft = p.docMarginRight = QStringLiteral("1.5cm");
                   p.PrintStyleSheet = scaleText;
               })
            << existing << "object" << "web.userStyleSheet" << dataUrl("1 757x482");
        // A missing source goes as a file address, so the library does not look up a host.
        QTest::newRow("missing source") << Setup([](THtmlToPDF&) {}) << "fehlt ü.html" << "object"
                                        << "page" << "file://" + FDir.path() + "/fehlt ü.html";
        // clang-format on
    }

    void valueTexts()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, source);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        useFake();
        const QString target = FDir.filePath(QStringLiteral("wert.pdf"));
        // The rows share this target. Removing it means that the success of Execute rests on the
        // file written for the current row.
        QFile::remove(target);
        THtmlToPDF pdf;
        setup(pdf);
        QVERIFY(pdf.Execute(FDir.filePath(source), target));
        // An expected "(not passed)" fits too: it is what received returns for a name that is not
        // in the log.
        QCOMPARE(received(kind, name), expected);
    }

    void isInstalled_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("expected");
        QTest::newRow("nowhere") << "" << false;
        QTest::newRow("working directory") << "cwd" << true;
        QTest::newRow("system directory") << "system" << true;
        QTest::newRow("loader cache") << "cache" << true;
        QTest::newRow("loader cache, file gone") << "stale cache" << false;
        QTest::newRow("LibPath") << "libpath" << true;
        QTest::newRow("LibPath missing file") << "libpath missing" << false;
        QTest::newRow("LibPath is a folder") << "libpath folder" << false;
    }

    void isInstalled()
    {
        QFETCH(QString, place);
        QFETCH(bool, expected);
        QTemporaryDir dir;
        // The working directory belongs to the whole process and is changed below, so it is kept
        // for restoring.
        const QString cwd = QDir::currentPath();
        const QString library = dir.filePath(QStringLiteral("lib/") + LibraryFileName);
        // The literal is split because "E" is a hex digit and would otherwise become part of the
        // escape. Four bytes cannot be loaded as a library, so a true result shows that
        // IsInstalled looks for the file and does not load it.
        writeFile(library, "\x7f"
                           "ELF");
        QDir().mkpath(dir.filePath(QStringLiteral("work")));
        if (place == QLatin1String("cwd"))
            writeFile(dir.filePath(QStringLiteral("work/") + LibraryFileName), "\x7f"
                                                                               "ELF");
        // The folder is empty except in the "cwd" row, so a library lying in the real working
        // directory cannot affect the other rows.
        QVERIFY(QDir::setCurrent(dir.filePath(QStringLiteral("work"))));

        TWkLibraryPlaces places;
        // This folder is never created, so the search has to get past a place that does not exist
        // before it reaches the next one.
        places.SystemDirs << dir.filePath(QStringLiteral("empty"));
        if (place == QLatin1String("system"))
            places.SystemDirs << dir.filePath(QStringLiteral("lib"));
        places.LoaderCacheFile = dir.filePath(QStringLiteral("ld.so.cache"));
        // The stale entry names a folder that was never made. An entry in the cache is therefore
        // not enough; the file it points to has to exist.
        const QByteArray cached = place == QLatin1String("stale cache")
                                      ? QFile::encodeName(dir.filePath(QStringLiteral("gone/")) + LibraryFileName)
                                      : QFile::encodeName(library);
        // Imitates the strings of a loader cache, separated by zero bytes. The size is passed
        // because a plain C string would end at the first zero; the 1 taken off is the terminator
        // added by the compiler.
        static const char head[] = "ld.so-1.7.0\0glibc-ld.so.cache1.1\0libc.so.6\0/usr/lib/libc.so.6\0";
        QByteArray cache(head, sizeof head - 1);
        // True for "cache" and "stale cache". The other rows get a cache file without an entry for
        // the library.
        if (place.endsWith(QLatin1String("cache")))
            cache += cached + '\0' + "libz.so.1\0";
        writeFile(places.LoaderCacheFile, cache);
        WkLibraryPlaces() = places;

        // The three rows stand for an existing file, a file that is not there and a folder. Only
        // the first counts as installed, so a path that merely exists does not suffice.
        if (place == QLatin1String("libpath"))
            setLibPath(library);
        else if (place == QLatin1String("libpath missing"))
            setLibPath(dir.filePath(QStringLiteral("nicht da.so")));
        else if (place == QLatin1String("libpath folder"))
            setLibPath(dir.filePath(QStringLiteral("lib")));
        else
            setLibPath(QString());

        // The result is taken first and compared last. A failing QCOMPARE leaves the function at
        // once and would otherwise hand the changed directory, setting and places on to the tests
        // that follow.
        const bool installed = THtmlToPDF::IsInstalled();
        QDir::setCurrent(cwd);
        setLibPath(QString());
        WkLibraryPlaces() = DefaultWkLibraryPlaces();
        QCOMPARE(installed, expected);
    }

    void eventsAndOutcome_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("writeOut");
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QByteArray>("warning");
        QTest::addColumn<bool>("oldTarget");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("events");

        // The full sequence of a plain success. A warning or an error comes between progress 50
        // and 100, and "finished" is last in both outcomes.
        const QStringList ok{"phase 1", "progress 50", "progress 100", "finished true"};
        QTest::newRow("success") << 1 << true << QByteArray() << QByteArray() << false << "" << ok;
        QTest::newRow("old target rewritten") << 1 << true << QByteArray() << QByteArray() << true << "" << ok;
        QTest::newRow("warning") << 1 << true << QByteArray() << QByteArray("Warnung: Bild fehlt ä") << false << ""
                                 << QStringList{"phase 1", "progress 50", "warning Warnung: Bild fehlt ä",
                                                "progress 100", "finished true"};
        // The library's own text goes to OnError, while the exception carries the general
        // ErrConvertFailed.
        QTest::newRow("library error") << 0 << false << QByteArray("Fehler ö") << QByteArray() << false
                                       << ErrConvertFailed
                                       << QStringList{"phase 1", "progress 50", "error Fehler ö", "progress 100",
                                                      "finished false"};
        // The library's success alone is not enough: the file must be there.
        QTest::newRow("success without file")
            << 1 << false << QByteArray() << QByteArray() << false << ErrConvertFailed << ok;
        // The old file is still there after the conversion, so its existence alone must not pass
        // as success: the component has to notice that it was not written anew. The events still
        // end with "finished true", because they report the library's result.
        QTest::newRow("success, old target untouched")
            << 1 << false << QByteArray() << QByteArray() << true << ErrConvertFailed << ok;
    }

    void eventsAndOutcome()
    {
        QFETCH(int, result);
        QFETCH(bool, writeOut);
        QFETCH(QByteArray, error);
        QFETCH(QByteArray, warning);
        QFETCH(bool, oldTarget);
        QFETCH(QString, failure);
        QFETCH(QStringList, events);

        const QString target = FDir.filePath(QStringLiteral("ergebnis.pdf"));
        // The rows share one target, so a file from the row before is removed; the old content is
        // then put there on purpose where a row asks for it.
        QFile::remove(target);
        if (oldTarget)
            writeFile(target, "alt");
        useFake();
        resetFake(result, writeOut, error, warning);
        THtmlToPDF pdf;
        EventLog log;
        log.Attach(pdf);
        QString raised;
        // Without an exception "raised" stays empty, which equals the empty "failure" of the
        // successful rows. Execute must then also return true.
        try {
            QVERIFY(pdf.Execute(FSource, target));
        } catch (const EVelloxError& e) {
            raised = e.Message();
        }
        QCOMPARE(raised, failure);
        QCOMPARE(log.lines, events);
        // Checked for the failing rows too: the converter has to be released even when Execute
        // ends with an exception.
        QVERIFY(fakeLines().contains(QStringLiteral("destroy_converter")));
    }

    void refusesConversionInsideConversion()
    {
        useFake();
        THtmlToPDF pdf;
        QString inner;
        pdf.OnProgressChange = [&](IWkConverter*, int progress) {
            // The handler runs while the outer conversion is still inside the library. Testing for
            // 50 limits it to one attempt, as progress is also reported at 100.
            if (progress == 50)
                inner = errorOf([&] { pdf.Execute(FSource, FDir.filePath(QStringLiteral("innen.pdf"))); });
        };
        QVERIFY(pdf.Execute(FSource, FDir.filePath(QStringLiteral("aussen.pdf"))));
        QCOMPARE(inner, ErrBusy);
        // The refusal comes before the library is reached, so it logged the outer conversion and
        // no second one.
        QCOMPARE(fakeLines().count(QStringLiteral("convert")), 1);
        QVERIFY(!QFile::exists(FDir.filePath(QStringLiteral("innen.pdf"))));
    }

    void handlerErrorReachesCaller()
    {
        useFake();
        THtmlToPDF pdf;
        // The exception starts in a callback that the library calls. It must not run through the
        // library's frames, so it has to be held back and raised again after the call has
        // returned.
        pdf.OnProgressChange = [](IWkConverter*, int) { throw EVelloxError(QStringLiteral("Abbruch")); };
        QCOMPARE(errorOf([&] { pdf.Execute(FSource, FDir.filePath(QStringLiteral("x.pdf"))); }),
                 QStringLiteral("Abbruch"));
        // The conversion ran to its end inside the library before the error was passed on.
        QVERIFY(fakeLines().contains(QStringLiteral("destroy_converter")));
    }

    void wrapperRefusesForeignAndReusedSettings()
    {
        useFake();
        auto factory = WkHtmlToPdf();
        QCOMPARE(factory->GetVersion(), QStringLiteral("0.0.0-fake"));
        // The settings object is of a foreign class, so the factory has to recognise its own kind
        // before using the handle.
        QCOMPARE(errorOf([&] { factory->CreateConverter(std::make_shared<ForeignGlobalSettings>()); }),
                 ErrInvalidGlobalSettings);

        auto global = factory->CreateGlobalSettings();
        global->SetValue(QStringLiteral("documentTitle"), QStringLiteral("Prüfung"));
        QCOMPARE(global->GetValue(QStringLiteral("documentTitle")), QStringLiteral("Prüfung"));
        auto converter = factory->CreateConverter(global);
        // The library's converter owns the handle now; a second converter must not get it.
        QCOMPARE(errorOf([&] { factory->CreateConverter(global); }), ErrInvalidGlobalSettings);

        QCOMPARE(errorOf([&] { converter->AddObject(std::make_shared<ForeignObjectSettings>()); }),
                 ErrInvalidObjectSettings);
        auto object = factory->CreateObjectSettings();
        converter->AddObject(object, QStringLiteral("<p>Grüße</p>"));
        // The same rule as for the global settings: after being added once, the object is used up.
        QCOMPARE(errorOf([&] { converter->AddObject(object); }), ErrInvalidObjectSettings);
        QVERIFY(fakeLines().contains(QStringLiteral("add_object <p>Grüße</p>")));

        converter->Convert();
        // No "out" was set, so the PDF stays in memory, from where GetOutput returns it.
        QCOMPARE(converter->GetOutput(), QByteArray("%PDF-1.4 fake"));
        QCOMPARE(converter->GetPhaseDescription(1), QStringLiteral("Seiten laden"));
    }

    // The PDF into a device: whole, or an error when the device does not take all of it.
    void outputIntoADevice()
    {
        useFake();
        auto factory = WkHtmlToPdf();
        auto converter = factory->CreateConverter(factory->CreateGlobalSettings());
        converter->AddObject(factory->CreateObjectSettings(), QStringLiteral("<p>PDF</p>"));
        converter->Convert();
        QBuffer whole;
        QVERIFY(whole.open(QIODevice::WriteOnly));
        converter->GetOutput(whole);
        QCOMPARE(whole.data(), QByteArray("%PDF-1.4 fake"));
        QBuffer readOnly;
        QVERIFY(readOnly.open(QIODevice::ReadOnly));
        // The warning is expected and has to be announced before the call that causes it. If it
        // does not come, the test fails.
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
        // The result can be fetched again after the first device took it. A device that accepts
        // nothing must lead to an error and not to a silently shortened PDF.
        const QString error = errorOf([&] { converter->GetOutput(readOnly); });
        QVERIFY2(error.startsWith(ErrConvertFailed + QStringLiteral(" (die PDF-Datei kann nicht geschrieben werden: ")),
                 qPrintable(error));
    }

    void deInitOnlyOnInitialisingThread()
    {
        useFake();
        auto factory = WkHtmlToPdf();
        QString message;
        // errorOf catches the exception within the thread, since one that left the thread function
        // would end the program. The join makes it safe to read "message" afterwards.
        std::thread other([&] { message = errorOf([&] { factory->DeInit(); }); });
        other.join();
        QCOMPARE(message, ErrInitThread);
        // The refusal must come before the library is called, so its log holds no "deinit".
        QVERIFY(!fakeLines().contains(QStringLiteral("deinit")));
    }

    void programEndDeInitialisesThenLibPathIsLoaded()
    {
        useFake();
        // The reset in useFake emptied the log, so "deinit" has to be its sole line: finalizing
        // calls nothing else in the library.
        FinalizeWkHtmlToX();
        QCOMPARE(fakeLines(), QStringList{"deinit"});

        // "LibPath" naming an existing file is loaded exactly: no fallback to the system's copy.
        const QString notALibrary = FDir.filePath(QStringLiteral("kaputt.so"));
        // The file exists but cannot be loaded. The error expected below shows that the component
        // does not go on to search other places, even where a usable library is installed.
        writeFile(notALibrary, "kein ELF");
        setLibPath(notALibrary);
        THtmlToPDF pdf;
        QString message;
        try {
            pdf.Execute(FSource, FDir.filePath(QStringLiteral("nie.pdf")));
        } catch (const EWkHtmlToXError& e) {
            message = e.Message();
        }
        QCOMPARE(message, ErrLibraryNotFound);
        setLibPath(QString());
    }

    // ---- with the installed library ----

    void convertsWindows1252PageWithPageBreak()
    {
        if (!useInstalled())
            QSKIP("libwkhtmltox.so.0 is not installed");
        const QString source = PdfSupport::WriteReportPage(FDir.filePath(QStringLiteral("Bericht Ä")),
                                                           QStringLiteral("verzeichnis.html"));
        const QString target = FDir.filePath(QStringLiteral("Ausgabe Ö/Verzeichnis ü.pdf"));
        QDir().mkpath(QFileInfo(target).absolutePath());
        THtmlToPDF pdf;
        EventLog log;
        log.Attach(pdf);
        QVERIFY(pdf.Execute(source, target));

        QCOMPARE(log.lines.last(), QStringLiteral("finished true"));
        QVERIFY(log.lines.contains(QStringLiteral("progress 100")));
        // The two pages come from the page break in the source; the checks below look for one text
        // in front of it and one behind it.
        QCOMPARE(PdfSupport::PageCount(target), 2);
        QVERIFY2(PdfSupport::PageText(target, 1).contains(PdfSupport::Umlauts),
                 qPrintable(PdfSupport::PageText(target, 1)));
        QVERIFY(PdfSupport::PageText(target, 2).contains(QStringLiteral("Löschfristen")));
        // The relative image was read, as the page's local files must be.
        const QString images = PdfSupport::Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), target});
        // pdfimages -list prints two heading lines even without images, so three lines mean at
        // least one image in the PDF.
        QVERIFY2(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() >= 3, qPrintable(images));
    }

    // The library's cookie jar goes to the program's cache folder; the current folder, often a
    // client's, gets nothing.
    void leavesNothingInTheCurrentFolder()
    {
        if (!useInstalled())
            QSKIP("libwkhtmltox.so.0 is not installed");
        const QString jar = THtmlToPDF::CookieJarFile();
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        QVERIFY2(!cache.isEmpty() && jar.startsWith(cache + QLatin1Char('/')), qPrintable(jar));
        QVERIFY(jar.endsWith(QStringLiteral("/cookiejar.jar")));
        // Removes the jar of earlier conversions, so that the check at the end proves that this
        // one wrote it there.
        QFile::remove(jar);
        const QString source = PdfSupport::WriteReportPage(FDir.filePath(QStringLiteral("jar")),
                                                           QStringLiteral("seite.html"));
        QTemporaryDir current;
        QVERIFY(current.isValid());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(current.path()));
        // Goes back even when a failing QVERIFY leaves the function early. As it is declared after
        // "current", it runs before that folder is deleted, so the process never stands in a
        // removed directory.
        const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
        THtmlToPDF pdf;
        QVERIFY(pdf.Execute(source, FDir.filePath(QStringLiteral("jar/seite.pdf"))));
        // Hidden files count as well, as a library might leave its data under a dot name.
        QCOMPARE(QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QVERIFY(QFileInfo::exists(jar));
    }

    void secondConversionInSameProcess()
    {
        if (!useInstalled())
            QSKIP("libwkhtmltox.so.0 is not installed");
        const QString source = PdfSupport::WriteReportPage(FDir.filePath(QStringLiteral("zwei")),
                                                           QStringLiteral("seite.html"));
        const QString target = FDir.filePath(QStringLiteral("zwei/quer.pdf"));
        THtmlToPDF pdf;
        // A different orientation from the first conversion shows that the settings are taken
        // anew: the page size has to come out swapped, 842 x 595.
        pdf.docOrientation = htpdfLandscape;
        QVERIFY(pdf.Execute(source, target));
        QCOMPARE(PdfSupport::PageCount(target), 2);
        const QString info = PdfSupport::Run(QStringLiteral("pdfinfo"), {target});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595"))), qPrintable(info));
    }

    void reportsFailures_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("libraryError");
        // clang-format off
        QTest::newRow("missing source") << "fehlt.html" << "fehlt.pdf" << true;
        QTest::newRow("target folder missing") << "Quelle ä/bericht.html" << "gibt es nicht/x.pdf" << false;
        QTest::newRow("target is a folder") << "Quelle ä/bericht.html" << "Quelle ä" << false;
        // clang-format on
    }

    void reportsFailures()
    {
        if (!useInstalled())
            QSKIP("libwkhtmltox.so.0 is not installed");
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, libraryError);
        THtmlToPDF pdf;
        QStringList errors;
        pdf.OnError = [&](IWkConverter*, const QString& m) { errors << m; };
        QCOMPARE(errorOf([&] { pdf.Execute(FDir.filePath(source), FDir.filePath(target)); }), ErrConvertFailed);
        // Compared in both directions: for the two target rows an unexpected library error fails
        // the test as well.
        QCOMPARE(!errors.isEmpty(), libraryError);
        if (libraryError) {
            // The text of a local file error. A name taken for a web address would end in a host
            // lookup and another message.
            QVERIFY2(errors.join(QLatin1Char('\n')).contains(QLatin1String("No such file")),
                     qPrintable(errors.join(QLatin1Char('\n'))));
        }
        // Asks for a file, not for mere existence, because in the last row the target is a folder
        // that stays where it is.
        QVERIFY(!QFileInfo(FDir.filePath(target)).isFile());
    }

    void convertsHtmlTextInMemory()
    {
        if (!useInstalled())
            QSKIP("libwkhtmltox.so.0 is not installed");
        auto factory = WkHtmlToPdf();
        QVERIFY(!factory->GetVersion().isEmpty());
        auto global = factory->CreateGlobalSettings();
        global->SetValue(QStringLiteral("documentTitle"), QStringLiteral("Prüfung"));
        QCOMPARE(global->GetValue(QStringLiteral("documentTitle")), QStringLiteral("Prüfung"));
        auto object = factory->CreateObjectSettings();
        object->SetValue(QStringLiteral("load.jsdelay"), QStringLiteral("0"));
        auto converter = factory->CreateConverter(global);
        // The HTML is handed over as text, so there is no page file. The charset in its head tells
        // the library how to read the umlauts.
        converter->AddObject(object, QStringLiteral("<html><head><meta charset=\"utf-8\"></head>"
                                                    "<body><p>Grüße aus dem Speicher</p></body></html>"));
        converter->Convert();
        const QByteArray pdf = converter->GetOutput();
        QVERIFY(pdf.startsWith("%PDF"));
        const QString file = FDir.filePath(QStringLiteral("speicher.pdf"));
        // PageText reads from a file, so the PDF from memory is written out first.
        writeFile(file, pdf);
        QVERIFY(PdfSupport::PageText(file, 1).contains(QStringLiteral("Grüße aus dem Speicher")));
    }
};

QTEST_MAIN(TestHtmlToPdf)
#include "test_htmltopdf.moc"
