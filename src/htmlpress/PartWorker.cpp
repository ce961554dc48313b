/*
 * Answers conversion tasks read from standard input, one after another with a single converter, by
 * progress, done or error lines on standard output. The converter's handlers share phase, sent and
 * error with the loop, which resets them before each conversion. A task that fails with
 * EVelloxError is answered and the loop goes on.
 */
#include "htmlpress/PartWorker.h"

#include "htmlpress/ParamData.h"
#include "pdf/HtmlToPDF.h"
#include "pdf/PdfJoin.h"
#include "pdf/PdfWorkers.h"
#include "reports/ReportPdf.h"
#include "storage/Errors.h"

#include <QFile>

#include <cstdio>

#ifdef __linux__
#include <signal.h>
#include <sys/prctl.h>
#endif

namespace Htmlpress {

namespace {

void send(QFile& out, const QByteArray& line)
{
    out.write(line);
    // Without the flush a line could wait in the buffer while the reading process waits for it.
    out.flush();
}

} // namespace

int RunPartWorker(const QStringList& arguments)
{
#ifdef __linux__
    // A worker never outlives the run that started it, also when that one is killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
        return 1;
    // Two empty strings take the places of the paths, so that zoom and orientation land at the
    // indexes 2 and 3 that ReadParamData reads.
    const TParamData params = ReadParamData(QStringList{QString(), QString()} + arguments);
    THtmlToPDF pdf;
    ReportPdf::Prepare(pdf);
    pdf.pdfZoomFactor = params.pdfZoom;
    pdf.docOrientation = params.pdfOrientation;
    // Loading is the first half of a file's work, printing the second.
    int phase = 0;
    int sent = -1;
    QString error;
    pdf.OnPhaseChange = [&phase](IWkConverter*, int now) { phase = now; };
    pdf.OnProgressChange = [&](IWkConverter*, int progress) {
        // Progress 40 becomes 20 while loading (phase 0) and 70 in a later phase.
        const int percent = phase == 0 ? progress / 2 : 50 + progress / 2;
        if (percent > sent) {
            sent = percent;
            send(out, PdfWorkers::ProgressLine(percent));
        }
    };
    pdf.OnError = [&error](IWkConverter*, const QString& message) { error = message; };
    for (;;) {
        // A blank line still holds its line break, so an empty result means the input has ended or
        // cannot be read.
        const QByteArray line = in.readLine();
        if (line.isEmpty())
            break;
        QString html;
        QString target;
        if (!PdfWorkers::ReadTaskLine(line, &html, &target)) {
            send(out, PdfWorkers::ErrorLine(QStringLiteral("Ungültiger Auftrag")));
            continue;
        }
        phase = 0;
        sent = -1;
        error.clear();
        try {
            pdf.Execute(html, target);
            send(out, PdfWorkers::DoneLine(PdfJoin::PageCount(target)));
        } catch (const EVelloxError& e) {
            send(out,
                 PdfWorkers::ErrorLine(error.isEmpty() ? e.Message() : e.Message() + QStringLiteral(": ") + error));
        }
    }
    return 0;
}

} // namespace Htmlpress
