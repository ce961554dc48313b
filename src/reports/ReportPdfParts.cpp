#include "reports/ReportPdfParts.h"

#include "pdf/HtmlToPDF.h"
#include "pdf/PdfJoin.h"
#include "reports/ReportFrame.h"
#include "reports/ReportParts.h"
#include "storage/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>

#include <signal.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ReportPdf {

namespace {

QByteArray readAll(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                             .arg(QDir::toNativeSeparators(file), in.errorString()),
                         file);
    return in.readAll();
}

void writePart(const QString& file, const QByteArray& bytes)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                             .arg(QDir::toNativeSeparators(file), out.errorString()),
                         file);
}

// Enough parts for every worker to take several (the last ones finish close together), none so
// large that the library's layout of it grows slow and big: a worker takes about 500 MB for a part
// of 1.5 MB, 120 MB for one of 512 KB.
int partBytes(qint64 total, int workers)
{
    const qint64 share = total / (qint64(workers) * 6);
    return int(std::clamp<qint64>(share, qint64(192) * 1024, qint64(512) * 1024));
}

PdfJoin::TJob joinJob(const ReportParts::TPlan& plan, const QVector<ReportParts::TRange>& ranges,
                      const QStringList& pdfs, const TConversion& conversion)
{
    PdfJoin::TJob job;
    for (int i = 0; i < ranges.size(); ++i)
        job.Parts.append({pdfs[i], ranges[i].First, ranges[i].Last - ranges[i].First + 1});
    for (const ReportParts::TOutlineEntry& entry : plan.Outline)
        job.Outline.append({entry.Chunk, entry.Level, entry.Title});
    job.Marker = ReportParts::MarkerOperator();
    job.Data = conversion.Data;
    job.PageNumbers = conversion.PageNumbers;
    job.Guard = conversion.Guard;
    return job;
}

} // namespace

QString PartsFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return (cache.isEmpty() ? QDir::tempPath() : cache) + QStringLiteral("/pdf-parts");
}

void RemoveStaleParts()
{
    const QDir folder(PartsFolder());
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        const QString rest = entry.fileName();
        bool ok = false;
        const qint64 pid = rest.left(rest.indexOf(QLatin1Char('-'))).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid())
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

TConverted Convert(const QString& html, const QString& pdf, THtmlToPDF& component, const TConversion& conversion,
                   const PdfWorkers::THooks& hooks)
{
    RemoveStaleParts();
    QDir().mkpath(PartsFolder());
    QTemporaryDir parts(PartsFolder() + QLatin1Char('/') + QString::number(QCoreApplication::applicationPid())
                        + QStringLiteral("-XXXXXX"));
    if (!parts.isValid())
        throw EFileError(QStringLiteral("Im Ordner \"%1\" kann kein Arbeitsordner angelegt werden: %2")
                             .arg(QDir::toNativeSeparators(PartsFolder()), parts.errorString()),
                         PartsFolder());

    ReportParts::TPlan plan = ReportParts::Plan(readAll(html));
    const Hyphenation::TTooWide tooWide = ReportFrame::OverviewTooWide(component.Scale());
    const bool workers = !conversion.Worker.isEmpty() && QFileInfo(conversion.Worker).isExecutable();
    QVector<ReportParts::TRange> ranges;
    QStringList pdfs;
    QVector<int> pages;
    if (!workers) {
        ranges = {{0, plan.ChunkCount() - 1}};
        pdfs = QStringList{parts.filePath(QStringLiteral("teil-1.pdf"))};
        // The overview's soft hyphens and the signature kept with its sheet are in the part only.
        QString source = html;
        if (plan.BodyStart > 0) {
            source = parts.filePath(QStringLiteral("teil-1.html"));
            writePart(source, ReportParts::PartHtml(plan, ranges.first(), QFileInfo(html).absolutePath(), tooWide));
        }
        component.Execute(source, pdfs.first());
    } else {
        ranges = ReportParts::Group(plan, conversion.PartBytes > 0 ? conversion.PartBytes
                                                                   : partBytes(plan.Html.size(), PdfWorkers::Cores()));
        QVector<PdfWorkers::TTask> tasks;
        // Writing the parts of a large record (and finding the overview's syllables) takes a
        // second or two: not in the thread of the window.
        const bool written = PdfWorkers::RunAside(
            [&](const std::atomic<bool>& stop) {
                for (int i = 0; i < ranges.size() && !stop; ++i) {
                    const QString name = parts.filePath(QStringLiteral("teil-%1").arg(i + 1));
                    // The parts find the document's pictures from its own folder.
                    const QByteArray bytes = ReportParts::PartHtml(plan, ranges[i], QFileInfo(html).absolutePath(),
                                                                   tooWide);
                    writePart(name + QStringLiteral(".html"), bytes);
                    tasks.append({name + QStringLiteral(".html"), name + QStringLiteral(".pdf"), bytes.size()});
                    pdfs << name + QStringLiteral(".pdf");
                }
            },
            hooks);
        if (!written)
            return TConverted::Stopped;
        // The parts hold it now; a large record need not stand in memory while they convert.
        plan.Html = QByteArray();
#ifdef __GLIBC__
        // What building the document took goes back to the system, for the workers.
        malloc_trim(0);
#endif
        PdfWorkers::TPool pool(conversion.Worker, component.pdfZoomFactor, component.docOrientation,
                               PdfWorkers::WorkerCount(tasks.size()));
        if (!pool.Run(tasks, hooks))
            return TConverted::Stopped;
        pages = pool.Pages();
    }
    if (hooks.StopRequested && hooks.StopRequested())
        return TConverted::Stopped;
    PdfJoin::TJob job = joinJob(plan, ranges, pdfs, conversion);
    for (int i = 0; i < pages.size() && i < job.Parts.size(); ++i)
        job.Parts[i].Pages = pages[i];
    // Joining a large record takes a while: not in the thread of the window.
    PdfJoin::TControl control;
    bool written = false;
    const bool joined = PdfWorkers::RunAside(
        [&](const std::atomic<bool>& stop) {
            control.Stop = &stop;
            written = PdfJoin::Join(job, pdf, &control);
        },
        hooks,
        [&control] {
            return PdfWorkers::TProgress{control.PagesDone, std::max(1, control.PagesTotal.load()), true};
        });
    if (!joined) {
        // A stop that came as the last page was written discards the document all the same.
        if (written)
            QFile::remove(pdf);
        return TConverted::Stopped;
    }
    return TConverted::Done;
}

} // namespace ReportPdf
