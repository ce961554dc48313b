/*
 * Hands the properties of a conversion to the library as named text settings, runs it and checks
 * on disk that a PDF came out. Execute notes the target's state, fills the global and object
 * settings, connects the events and converts, then compares the target with the state noted
 * before. The scale for the optional print style sheet is derived from the same page, margin and
 * zoom properties, so these must be set before Execute runs.
 */
#include "pdf/HtmlToPDF.h"

#include "pdf/WkHtmlToXSearch.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cstdlib>

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// percent / 100 in its shortest decimal form with a point, whatever the locale: 120 -> "1.2".
QString factorText(int percent)
{
    // Widened before the sign is dropped, since the absolute value of the smallest int does not
    // fit into an int.
    const long long value = std::llabs(static_cast<long long>(percent));
    QString text = QString::number(value / 100);
    const int hundredths = static_cast<int>(value % 100);
    if (hundredths != 0) {
        // Padding keeps the place value: 105 gives "1" and 5, which becomes "1.05" and not "1.5".
        text += QLatin1Char('.') + QString::number(hundredths).rightJustified(2, QLatin1Char('0'));
        // One zero at most can go, as hundredths is not 0 here: 120 gives "1.20" and then "1.2".
        if (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    // The sign is put back at the end, so that -50 becomes "-0.5" although its whole part is 0.
    return percent < 0 ? QLatin1Char('-') + text : text;
}

QString orientationText(THTPDFOrientation orientation)
{
    switch (orientation) {
    case htpdfLandscape:
        return QStringLiteral("Landscape");
    case htpdfPortrait:
        return QStringLiteral("Portrait");
    }
    // Reached by a number outside the enum, which ReadParamData can cast from the command line;
    // the library then gets an empty text.
    return QString();
}

QString colorModeText(THTPDFColorMode mode)
{
    switch (mode) {
    case htpdfColor:
        return QStringLiteral("Color");
    case htpdfGrayscale:
        return QStringLiteral("Grayscale");
    }
    return QString();
}

// A path the library takes literally: a missing file as a file address, since the library
// takes an unknown local path for a web address and starts a host lookup.
QString sourcePage(const QString& sourceFile)
{
    const QFileInfo info(sourceFile);
    if (info.exists())
        return info.absoluteFilePath();
    // A relative name is made absolute first, because a file address needs the full path.
    return QUrl::fromLocalFile(info.absoluteFilePath()).toString();
}

// What can be seen of the target from outside. Execute takes one before the conversion, and
// targetWritten compares it with a second one taken afterwards.
struct TargetState {
    bool IsFile = false;
    qint64 Size = 0;
    QDateTime Modified;

    static TargetState Of(const QString& path)
    {
        // A new QFileInfo for each state, because an existing one may answer from its cache and
        // miss the change.
        const QFileInfo info(path);
        return {info.isFile(), info.isFile() ? info.size() : 0, info.lastModified()};
    }
};

// The library reports success also when it could not open the target, so the file itself
// tells: it must be there, not empty, and rewritten when it was there before.
bool targetWritten(const TargetState& before, const QString& path)
{
    const TargetState after = TargetState::Of(path);
    if (!after.IsFile || after.Size <= 0)
        return false;
    // A target that was not there before needs no comparison. One that was there must differ in
    // time or size: 5000 bytes before and after count as written when the time has changed.
    return !before.IsFile || after.Modified != before.Modified || after.Size != before.Size;
}

} // namespace

THtmlToPDF::THtmlToPDF(QObject* owner)
    : QObject(owner)
{
}

bool THtmlToPDF::IsInstalled()
{
    return WkHtmlToXInstalled();
}

QString THtmlToPDF::CookieJarFile()
{
    // The library writes the jar at every conversion; the current folder is the user's (or a
    // client's) and no place for it.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Without a cache folder the name stays empty rather than becoming "/cookiejar.jar" in the
    // root folder.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/cookiejar.jar");
}

// Every value goes out as text, whatever its type, under the library's own dotted names. The
// properties are read at the time of the call, so a later change needs a new call.
THtmlToPDF::TSettings THtmlToPDF::GlobalSettings(const QString& targetPath) const
{
    return {
        {"out", targetPath},
        {"load.cookieJar", CookieJarFile()},
        {"size.pageSize", docSizePageSize},
        {"orientation", orientationText(docOrientation)},
        {"colorMode", colorModeText(docColorMode)},
        {"dpi", QString::number(docDPI)},
        {"copies", QString::number(docCopies)},
        {"collate", boolText(docCollate)},
        {"outline", boolText(docOutline)},
        {"outlineDepth", QString::number(docOutlineDepth)},
        {"dumpOutline", docOutlineDump},
        {"documentTitle", docDocumentTitle},
        {"useCompression", boolText(docUseCompression)},
        {"margin.top", docMarginTop},
        {"margin.bottom", docMarginBottom},
        {"margin.left", docMarginLeft},
        {"margin.right", docMarginRight},
        {"imageDPI", QString::number(docImageDPI)},
        {"imageQuality", QString::number(docImageQuality)},
    };
}

// `sourcePage` is passed on as it is; Execute has already turned the file name into a path or file
// address. Percentages pass through factorText: the default font scale 80 becomes "0.8", the
// default spacing 180 becomes "1.8".
THtmlToPDF::TSettings THtmlToPDF::ObjectSettings(const QString& sourcePage) const
{
    TSettings settings{
        {"page", sourcePage},
        {"load.blockLocalFileAccess", boolText(loadBlockLocalFileAccess)},
        {"load.stopSlowScript", boolText(loadStopSlowScript)},
        {"load.debugJavascript", boolText(loadDebugJavascript)},
        {"load.zoomFactor", factorText(pdfZoomFactor)},
        {"toc.useDottedLines", boolText(pdfTocUseDottedLines)},
        {"toc.captionText", pdfTocCaptionText},
        {"toc.forwardLinks", boolText(pdfTocForwardLinks)},
        {"toc.backLinks", boolText(pdfTocBackLinks)},
        {"toc.indentation", pdfTocIndentation},
        {"toc.fontScale", factorText(pdfTocFontScale)},
        {"header.fontSize", QString::number(pdfHeaderFontSize)},
        {"header.fontName", pdfHeaderFontName},
        {"header.left", pdfHeaderLeftText},
        {"header.center", pdfHeaderCenterText},
        {"header.right", pdfHeaderRightText},
        {"header.line", boolText(pdfHeaderLine)},
        {"header.spacing", factorText(pdfHeaderSpacing)},
        {"header.htmlUrl", pdfHeaderHtmlUrl},
        {"footer.fontSize", QString::number(pdfFooterFontSize)},
        {"footer.fontName", pdfFooterFontName},
        {"footer.left", pdfFooterLeftText},
        {"footer.center", pdfFooterCenterText},
        {"footer.right", pdfFooterRightText},
        {"footer.line", boolText(pdfFooterLine)},
        {"footer.spacing", factorText(pdfFooterSpacing)},
        {"footer.htmlUrl", pdfFooterHtmlUrl},
        {"useExternalLinks", boolText(pdfUseExternalLinks)},
        {"useLocalLinks", boolText(pdfUseLocalLinks)},
        {"produceForms", boolText(pdfProduceForms)},
        {"includeInOutline", boolText(pdfIncludeInOutline)},
        {"pagesCount", boolText(pdfPagesCount)},
        // Our documents have no scripts; the library would wait 200 ms for them on every page.
        {"load.jsdelay", QStringLiteral("0")},
    };
    // An empty std::function counts as false, and then no style sheet is handed over. Otherwise it
    // is called anew each time, with the scale of the properties as they are now.
    if (PrintStyleSheet) {
        // Inline, so that no file has to be written and cleaned up for it.
        settings.append(
            {"web.userStyleSheet", QStringLiteral("data:text/css;charset=utf-8;base64,")
                                       + QString::fromLatin1(PrintStyleSheet(Scale()).toUtf8().toBase64())});
    }
    return settings;
}

TPrintScale THtmlToPDF::Scale() const
{
    // Only htpdfLandscape asks for the sheet turned; other values are measured upright.
    const QSizeF paper = TPrintScale::PaperSize(docSizePageSize, docOrientation == htpdfLandscape);
    // Paper less its margins: upright A4 with the default 2cm on each side leaves 21 - 4 = 17 cm
    // by 29.7 - 4 = 25.7 cm.
    const QSizeF printable(paper.width() - TPrintScale::Length(docMarginLeft) - TPrintScale::Length(docMarginRight),
                           paper.height() - TPrintScale::Length(docMarginTop) - TPrintScale::Length(docMarginBottom));
    return TPrintScale::Of(pdfZoomFactor, printable);
}

bool THtmlToPDF::Execute(const QString& SourceFile, const QString& TargetPDFFile)
{
    // Paths need no short form here: they reach the library as UTF-8.
    const TargetState before = TargetState::Of(TargetPDFFile);
    // Outside the try block below, so an error raised while the library is loaded reaches the
    // caller with its own type.
    std::shared_ptr<IWkHtmlToPdf> factory = WkHtmlToPdf();
    // The folder is made before the conversion, since the library writes the jar into it. With an
    // empty name there is nothing to make.
    if (const QString jar = CookieJarFile(); !jar.isEmpty())
        QDir().mkpath(QFileInfo(jar).absolutePath());

    // Filled completely before the converter is created from it.
    std::shared_ptr<IWkGlobalSettings> global = factory->CreateGlobalSettings();
    for (const auto& [name, value] : GlobalSettings(TargetPDFFile))
        global->SetValue(QString::fromLatin1(name), value);
    std::shared_ptr<IWkObjectSettings> object = factory->CreateObjectSettings();
    for (const auto& [name, value] : ObjectSettings(sourcePage(SourceFile)))
        object->SetValue(QString::fromLatin1(name), value);

    std::shared_ptr<IWkConverter> converter = factory->CreateConverter(global);
    // The handlers are looked up when an event arrives, not here. Calling an empty std::function
    // would throw, hence the test in each of these forwarders.
    converter->OnProgressChanged = [this](IWkConverter* sender, int progress) {
        if (OnProgressChange)
            OnProgressChange(sender, progress);
    };
    converter->OnPhaseChanged = [this](IWkConverter* sender, int phase) {
        if (OnPhaseChange)
            OnPhaseChange(sender, phase);
    };
    converter->OnError = [this](IWkConverter* sender, const QString& message) {
        if (OnError)
            OnError(sender, message);
    };
    converter->OnWarning = [this](IWkConverter* sender, const QString& message) {
        if (OnWarning)
            OnWarning(sender, message);
    };
    converter->OnFinished = [this](IWkConverter* sender, bool success) {
        if (OnFinished)
            OnFinished(sender, success);
    };
    converter->AddObject(object);

    try {
        converter->Convert();
    } catch (const EVelloxError& e) {
        // Rebuilt from the message alone, so a derived type leaves here as a plain EVelloxError.
        throw EVelloxError(e.Message());
    } catch (const std::exception& e) {
        // Other exceptions are translated as well, so callers need to handle only EVelloxError
        // from the conversion itself.
        throw EVelloxError(QString::fromUtf8(e.what()));
    }
    // Convert() returning without an exception does not settle it; the file on disk decides.
    if (!targetWritten(before, TargetPDFFile))
        throw EVelloxError(WkHtmlToXConsts::ErrConvertFailed);
    return true;
}
