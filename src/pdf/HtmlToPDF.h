#pragma once

#include "pdf/PrintScale.h"
#include "pdf/WkHtmlToXCore.h"

#include <QByteArray>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

enum THTPDFOrientation : int { htpdfLandscape = 0, htpdfPortrait = 1 };
enum THTPDFColorMode : int { htpdfColor = 0, htpdfGrayscale = 1 };

// Converts one HTML file into a PDF file with the conversion library. The properties are
// plain values handed to the library, all of them, each time Execute runs. The caller makes
// sure the source exists and the target's folder is there.
class THtmlToPDF final : public QObject
{
public:
    using TSettings = QVector<QPair<QByteArray, QString>>;

    explicit THtmlToPDF(QObject* owner = nullptr);

    // Whether the library can be found; loads nothing.
    static bool IsInstalled();

    // True when the PDF was written. Throws EWkHtmlToXError when the library cannot be loaded
    // and EVelloxError with the library's failure otherwise. The event handlers run inside.
    bool Execute(const QString& SourceFile, const QString& TargetPDFFile);

    // The settings Execute hands to the library, in order.
    TSettings GlobalSettings(const QString& targetPath) const;
    // Where the library keeps its cookies ("load.cookieJar"): "cookiejar.jar" in the running
    // program's cache folder, never the current folder; empty (no jar) when there is no cache
    // folder. Execute creates the folder.
    static QString CookieJarFile();
    TSettings ObjectSettings(const QString& sourcePage) const;

    // How the library will scale the document with the page, margin and zoom properties set now.
    TPrintScale Scale() const;
    // The library ignores "load.zoomFactor". When this is set, Execute hands what it returns for
    // Scale() to the library as a user style sheet ("web.userStyleSheet"): rules that override the
    // document's own and so print it at the size and zoom meant.
    std::function<QString(const TPrintScale& scale)> PrintStyleSheet;

    // Global settings of the conversion.
    QString docSizePageSize = QStringLiteral("A4");
    THTPDFOrientation docOrientation = htpdfPortrait;
    THTPDFColorMode docColorMode = htpdfColor;
    int docDPI = 300;
    int docCopies = 1;
    bool docCollate = false;
    bool docOutline = false;
    int docOutlineDepth = 4;
    QString docOutlineDump;
    QString docDocumentTitle;
    bool docUseCompression = false;
    QString docMarginTop = QStringLiteral("2cm");
    QString docMarginBottom = QStringLiteral("2cm");
    QString docMarginLeft = QStringLiteral("2cm");
    QString docMarginRight = QStringLiteral("2cm");
    int docImageDPI = 300;
    int docImageQuality = 90;

    // Settings of the converted page; percentages go to the library as factors.
    bool loadBlockLocalFileAccess = false;
    bool loadStopSlowScript = true;
    bool loadDebugJavascript = false;
    int pdfZoomFactor = 100;
    bool pdfTocUseDottedLines = false;
    QString pdfTocCaptionText;
    bool pdfTocForwardLinks = true;
    bool pdfTocBackLinks = false;
    QString pdfTocIndentation = QStringLiteral("2em");
    int pdfTocFontScale = 80;
    int pdfHeaderFontSize = 13;
    QString pdfHeaderFontName = QStringLiteral("times");
    QString pdfHeaderLeftText;
    QString pdfHeaderCenterText;
    QString pdfHeaderRightText;
    bool pdfHeaderLine = false;
    int pdfHeaderSpacing = 180;
    QString pdfHeaderHtmlUrl;
    int pdfFooterFontSize = 13;
    QString pdfFooterFontName = QStringLiteral("times");
    QString pdfFooterLeftText;
    QString pdfFooterCenterText;
    QString pdfFooterRightText;
    bool pdfFooterLine = false;
    int pdfFooterSpacing = 180;
    QString pdfFooterHtmlUrl;
    bool pdfUseExternalLinks = true;
    bool pdfUseLocalLinks = true;
    bool pdfProduceForms = false;
    bool pdfIncludeInOutline = true;
    bool pdfPagesCount = true;

    // Events of the running conversion; empty handlers are skipped.
    std::function<void(IWkConverter* sender, const QString& message)> OnError;
    std::function<void(IWkConverter* sender, const QString& message)> OnWarning;
    std::function<void(IWkConverter* sender, int progress)> OnProgressChange;
    std::function<void(IWkConverter* sender, int phase)> OnPhaseChange;
    std::function<void(IWkConverter* sender, bool success)> OnFinished;
};
