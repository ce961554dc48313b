// The TOM attachments of the record: each rich-text file of the folder "TOM" converted to HTML on
// its own page.
#include "reports/RegisterDocuments.h"

#include "commondata/TomFiles.h"
#include "commondata/ZelHTML.h"
#include "reports/ReportFrame.h"
#include "reports/SheetParts.h"
#include "storage/Common.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

#include <algorithm>

namespace RegisterDocuments {

namespace {

// The side an attachment belongs to by its name ("va_"/"av_", ".rtf", any letter case);
// shtNone for any other entry.
TSheduleType attachmentSide(const QString& name)
{
    if (QFileInfo(name).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) != 0)
        return shtNone;
    const QString lower = LowerAZ(name);
    if (lower.startsWith(QLatin1String("va_")))
        return shtResp;
    if (lower.startsWith(QLatin1String("av_")))
        return shtPC;
    return shtNone;
}

bool shown(TSheduleType attachment, TSheduleType page)
{
    // The common data show both kinds.
    return attachment != shtNone && (page == shtNone || page == attachment);
}

QStringList attachmentBlock(const QString& html, const QDateTime& now)
{
    const QString comment = QStringLiteral("TOM ANLAGEN");
    QStringList lines{SheetParts::Begin(comment), QStringLiteral("<div class=\"page\">")};
    lines << SheetParts::TitleBand(QStringLiteral("Anhang technischer und organisatorischer Ma&szlig;nahmen"), now,
                                   SheetParts::TBand::Attachment);
    lines << QStringLiteral("</div><br />") << QStringLiteral("<div class=\"page\">")
          << QStringLiteral("\t<div>")
          // Made by the program from the attachment, text escaped there: inserted as it is.
          << QStringLiteral("\t\t<div>") + html + QStringLiteral("</div>") << QStringLiteral("\t</div>")
          << QStringLiteral("</div>") << SheetParts::End(comment);
    return lines;
}

} // namespace

QString TomFailureMessage(const QString& fileName, const QString& error)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(fileName)
           + QStringLiteral(
               "\" kann nicht gedruckt werden!\r\rStellen Sie sicher, dass die Datei verfügbar ist, Sie die "
               "erforderlichen Rechte habe die Datei zu lesen, die Datei beschreibbar ist und die Datei "
               "nicht von einem anderen Programm verwendet wird. Versuchen Sie es dann erneut!\r\rFehler: ")
           + error;
}

int addTOMs(TReportDocument& doc, TReportContext& ctx)
{
    const QDir folder(TomFiles::Folder(ctx.Folder().Path()));
    // Files only: folders, links to nothing and special files (a pipe would never end) are no
    // attachments. Name order, as the file systems the attachments come from deliver them.
    QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = CompareTextAZ(a, b);
        return folded != 0 ? folded < 0 : a < b;
    });

    QTextDocument richText;
    int printed = 0;
    for (const QString& name : names) {
        ctx.ProcessEvents();
        if (ctx.Stopped())
            break;
        const TSheduleType side = attachmentSide(name);
        if (!shown(side, ctx.Side()))
            continue;
        const QString path = folder.filePath(name);
        QString error;
        if (!TomFiles::ReadDocument(path, &richText, ctx.Folder().Store().Guard, &error)) {
            if (ctx.OnAttachmentFailure)
                ctx.OnAttachmentFailure(TomFailureMessage(path, error));
            return printed;
        }
        if (printed > 0)
            ReportFrame::addPagebreak(doc);
        doc.AddLines(attachmentBlock(rtfToHtml(&richText, ctx.Application), ctx.Now));
        ReportFrame::addSignature(doc, side);
        ++printed;
    }
    if (printed == 0 && !ctx.Stopped())
        doc.Add(QStringLiteral("Es sind keine Anlagen technischer und organisatorischer Maßnahmen vorhanden"));
    return printed;
}

} // namespace RegisterDocuments
