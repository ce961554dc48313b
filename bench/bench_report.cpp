// The record (cover sheets, overviews, activity sheets; both sides) of a generated client with
// 1,000 activities on each side: the HTML document built and saved, and the PDF of the
// responsible party's document converted once through the component. Then the whole document
// with every section, registers and TOM attachments included, on the responsible party's page.
#include "activities/JpegFile.h"
#include "pdf/HtmlToPDF.h"
#include "pdf/WkHtmlToXCore.h"
#include "platform/Clock.h"
#include "reports/ReportRun.h"
#include "storage/Errors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Activities = 1000;

QTemporaryDir* gDir = nullptr;
QString gClient;
QString gRespHtml;
qint64 gHtmlBytes = 0;

void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
}

QString activity(int n, bool resp)
{
    QString text = QStringLiteral("[FILE]\nversion=2\nrevision=1\n\n[VERSION1]\nprocess_id=%1\nprocess_name=alt\n\n"
                                  "[VERSION2]\nauthor=erste\ncreated=01.02.2026 10:00:00\nprocess_id=%1\n"
                                  "process_name=Verarbeitungstätigkeit Nr. %1\nprocess_start=15.01.2026 08:00:00\n"
                                  "process_changed=01.02.2026 10:00:00\n")
                       .arg(n);
    if (resp) {
        text += QStringLiteral("responsible=%1|%2|\npurpose=Zweck der Verarbeitung %1|chr:#13||chr:#10|zweite Zeile\n"
                               "profiling=0\nscoring=1\nmethod=Verfahren mit Portal\n"
                               "processing_law=Art. 6 Abs. 1 lit. b DS-GVO|Art. 88 DS-GVO, § 26 BDSG|\n"
                               "reci_internal=Buchhaltung;x;x;;|Personal;x;x;x;|\nreci_external=Steuerberater;x;;;|\n")
                    .arg(n % 20 + 1)
                    .arg((n + 7) % 20 + 1);
    } else {
        text += QStringLiteral("responsible=Kunde %1 AG|chr:#13||chr:#10|Kundenweg 1\npurpose=Lohnabrechnung|Datensicherung|\n"
                               "subcontractors=%2|%3|\n")
                    .arg(n)
                    .arg(n % 10 + 1)
                    .arg((n + 3) % 10 + 1);
    }
    text += QStringLiteral("victims=Mitarbeiter|Bewerber|Kunden|\ncat_normal=Bankverbindungen|Adressdaten|\n"
                           "cat_special=Gesundheitsdaten|\ntransfer=1\ntransfer_desc=Dienstleister in der Schweiz\n"
                           "transfer_reci=Lohn AG, Zürich\ntransfer_reason=Auslagerung\ntransfer_law=Angemessenheitsbeschluss|\n"
                           "transfer_law_4911=0\ntransfer_law_4912=1\ntransfer_waranties=Standardvertragsklauseln\n"
                           "del_deadline=10 Jahre nach Ablauf des Kalenderjahres|\n"
                           "software=DATEV;x;x;;;x;;|Excel;x;x;x;;x;;|\nrisk_total=%1\ntoms=VA DATENSICHERUNG|VA ZUTRITT|\n")
                .arg(n % 4);
    return text;
}

QString index(bool resp)
{
    QString text = QStringLiteral("[FILE]\nversion=1\nids=%1\n").arg(Activities);
    for (int n = 1; n <= Activities; ++n) {
        text += QStringLiteral("\n[%1]\nstate=active\nid=%1\nprocess=Verarbeitungstätigkeit Nr. %1\nagent=%2\n"
                               "purpose=Zweck %1\nvictims=Mitarbeiter, Bewerber, Kunden\n"
                               "cat=Bankverbindungen, Adressdaten, Gesundheitsdaten\nreci=Buchhaltung, Personal\n"
                               "transfer=Dienstleister in der Schweiz\ndel=10 Jahre\ntom=VA DATENSICHERUNG, VA ZUTRITT\n")
                    .arg(n)
                    .arg(resp ? QString() : QStringLiteral("Kunde %1 AG").arg(n));
    }
    return text;
}

// A TOM attachment of some pages as the wizard makes them: headings, measures, bullets.
QByteArray attachment(const QString& title)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}\n"
                     "\\pard\\qc\\b\\i\\ul\\fs20 ANLAGE "
                     + title.toUpper().toLatin1() + "\\b0\\i0\\ulnone\\par\n\\pard\\par\n";
    for (int chapter = 1; chapter <= 6; ++chapter) {
        rtf += "\\pard\\b\\fs18 " + QByteArray::number(chapter) + ". Kapitel\\b0\\par\n\\fs16 ";
        for (int measure = 1; measure <= 25; ++measure)
            rtf += "\\'95 Ma\\'dfnahme " + QByteArray::number(measure) + " mit einer l\\'e4ngeren Beschreibung\\par\n";
    }
    return rtf + "}\n";
}

void makeClient(const QString& folder)
{
    QString departments = QStringLiteral("[FILE]\nversion=1\nids=20\n");
    for (int id = 1; id <= 20; ++id) {
        departments += QStringLiteral("\n[Abteilung %1-Erika-Muster]\nid=%1\ndepartment=Abteilung %1\nresp_salutation=Frau\n"
                                      "resp_title=Dr.\nresp_firstname=Erika\nresp_lastname=Muster\n")
                           .arg(id);
    }
    writeText(folder + QStringLiteral("/departments.ini"), departments);
    QString subcontractors = QStringLiteral("[FILE]\nversion=1\nids=10\n");
    for (int id = 1; id <= 10; ++id) {
        subcontractors += QStringLiteral("\n[Dienstleister %1-]\nid=%1\nsubcontractor=Dienstleister %1 GmbH\n"
                                         "street=Weg %1\nzip=10115\ntown=Berlin\ncountry=Deutschland\nservice=Hosting\n")
                              .arg(id);
    }
    writeText(folder + QStringLiteral("/subcontractors.ini"), subcontractors);
    writeText(folder + QStringLiteral("/client.ini"),
              QStringLiteral("[FILE]\nversion=1\n\n[CLIENT1]\nresp_group=1\nresp_data=Muster GmbH|chr:#13||chr:#10|"
                             "Hauptstraße 1\npc_data=Muster GmbH\n"));
    for (const QString& name : {QStringLiteral("VA_Datensicherung"), QStringLiteral("VA_Zutritt"),
                                QStringLiteral("AV_Kunden")}) {
        QDir().mkpath(folder + QStringLiteral("/TOM"));
        QFile file(folder + QStringLiteral("/TOM/") + name + QStringLiteral(".rtf"));
        if (file.open(QIODevice::WriteOnly))
            file.write(attachment(name.mid(3)));
    }
    writeText(folder + QStringLiteral("/PROCS/vaindex.ini"), index(true));
    writeText(folder + QStringLiteral("/PROCS/avindex.ini"), index(false));
    // A stand-in for the risk matrix of the size the editor saves.
    QImage picture(433, 322, QImage::Format_RGB32);
    picture.fill(QColor(255, 192, 0));
    QString error;
    for (int n = 1; n <= Activities; ++n) {
        writeText(folder + QStringLiteral("/PROCS/va%1.ini").arg(n), activity(n, true));
        writeText(folder + QStringLiteral("/PROCS/av%1.ini").arg(n), activity(n, false));
        JpegFile::Write(folder + QStringLiteral("/PROCS/IMG/va-risk%1.jpg").arg(n), picture, 90, TWriteGuard(), &error);
    }
}

TReportRunOptions options(TSheduleType side)
{
    TReportRunOptions o;
    o.Folder = TClientFolder::AtPath(gClient, false);
    o.Side = side;
    for (TReportBox box : {boxGeneralForm, boxOverview, boxShedules, boxShedulesWithContact,
                           boxSubcontractorsWithContact})
        o.Selection.Set(box, true);
    o.Application = QStringLiteral("DS-GVO - Vellox Verarbeitungverzeichnis");
    o.Version = QStringLiteral("1.0.0.0");
    return o;
}

void buildBothSides()
{
    for (TSheduleType side : {shtResp, shtPC}) {
        TReportRun run(options(side));
        const std::optional<TReportDocument> doc = run.Build();
        const QString file = gDir->filePath(side == shtResp ? QStringLiteral("Muster/REPORTS/resp.html")
                                                            : QStringLiteral("Muster/REPORTS/pc.html"));
        ReportOutput::Save(*doc, file, TWriteGuard());
        if (side == shtResp) {
            gRespHtml = file;
            gHtmlBytes = doc->ToUtf8().size();
        }
    }
}

void BM_RecordHtml(benchmark::State& state)
{
    for (auto _ : state)
        buildBothSides();
}

// The documents in memory only, without writing them.
void BM_RecordHtmlInMemory(benchmark::State& state)
{
    for (auto _ : state) {
        for (TSheduleType side : {shtResp, shtPC}) {
            TReportRun run(options(side));
            benchmark::DoNotOptimize(run.Build());
        }
    }
}

void BM_RecordPdf(benchmark::State& state)
{
    const QString target = gDir->filePath(QStringLiteral("Muster/REPORTS/resp.pdf"));
    if (gRespHtml.isEmpty())
        buildBothSides();
    for (auto _ : state) {
        THtmlToPDF pdf;
        pdf.pdfZoomFactor = 120;
        try {
            pdf.Execute(gRespHtml, target);
        } catch (const EVelloxError& e) {
            state.SkipWithError(qPrintable(e.Message()));
            return;
        }
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {target});
    info.waitForFinished(30000);
    for (const QByteArray& line : info.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Pages:"))
            state.counters["pages"] = line.mid(6).trimmed().toDouble();
    }
}

// Every section of the dialog on the responsible party's page, saved as the dialog saves it.
void BM_EverySectionHtml(benchmark::State& state)
{
    TReportRunOptions o = options(shtResp);
    for (int box = 0; box < boxCount; ++box)
        o.Selection.Set(TReportBox(box), true);
    o.Selection.Set(boxShedule, false);
    const QString file = gDir->filePath(QStringLiteral("Muster/REPORTS/all.html"));
    for (auto _ : state) {
        TReportRun run(o);
        const std::optional<TReportDocument> doc = run.Build();
        ReportOutput::Save(*doc, file, TWriteGuard());
    }
    state.counters["bytes"] = double(QFileInfo(file).size());
}

// The registers alone (evaluation, profiling, scoring, risks, software, departments,
// subcontractors, TOM attachments), in memory.
void BM_RegistersInMemory(benchmark::State& state)
{
    TReportRunOptions o = options(shtResp);
    o.Selection = TReportSelection();
    for (TReportBox box : {boxTOMs, boxEvaluate, boxProfiling, boxScoring, boxRisks, boxSoftware, boxDepartments,
                           boxSubcontractors})
        o.Selection.Set(box, true);
    for (auto _ : state) {
        TReportRun run(o);
        benchmark::DoNotOptimize(run.Build());
    }
}

BENCHMARK(BM_RecordHtml)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_RecordHtmlInMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_RecordPdf)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EverySectionHtml)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_RegistersInMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    // The TOM attachments are read into text documents, which need the GUI's font database.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    gClient = dir.filePath(QStringLiteral("Muster"));
    Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    makeClient(gClient);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("responsible party's record: %lld bytes of HTML\n", static_cast<long long>(gHtmlBytes));

    FinalizeWkHtmlToX();
    return 0;
}
