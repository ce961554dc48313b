#pragma once

// Shared by the export suites: the fixture client and the peers that open the files.

#include "activities/JpegFile.h"
#include "activities/RiskMatrix.h"
#include "export/ExportRun.h"
#include "storage/ClientFolder.h"
#include "support/DataFolderFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QtTest>

#include <memory>

namespace ExportSupport {

// Both sides, departments, subcontractors, a deleted activity, umlauts, "€", the values
// =HYPERLINK("x") and "Kunden <b>& Interessenten", TOM attachments of both kinds.
inline const QString ClientName = QStringLiteral("Export GmbH");
inline const QDateTime Moment(QDate(2026, 3, 5), QTime(14, 7, 9));
inline const QString Python = QStringLiteral("/usr/bin/python3");

inline void drawRiskPicture(const DataFolderFixture& folder, int number, int severity, int likelihood)
{
    RiskCriteria::TRatings s = RiskCriteria::StartRatings();
    RiskCriteria::TRatings l = RiskCriteria::StartRatings();
    s[0] = severity;
    l[0] = likelihood;
    const QString picture = folder.FilePath(ClientName + QStringLiteral("/PROCS/IMG/va-risk%1.jpg").arg(number));
    QDir().mkpath(QFileInfo(picture).absolutePath());
    QString error;
    if (!JpegFile::Write(picture, RiskMatrix::RenderRiskPicture(s, l), JpegFile::RiskPictureQuality, TWriteGuard(),
                         &error))
        qFatal("fixture: %s", qPrintable(error));
}

// A copy of tests/data/export/client with the risk pictures of activities 1 and 3.
inline std::unique_ptr<DataFolderFixture> MakeClient()
{
    auto folder = std::make_unique<DataFolderFixture>(QStringLiteral("export/client"));
    drawRiskPicture(*folder, 1, 90, 60);
    drawRiskPicture(*folder, 3, 95, 95);
    return folder;
}

inline TClientFolder Client(const DataFolderFixture& folder)
{
    return TClientFolder::AtPath(folder.FilePath(ClientName), false);
}

inline TExportRunOptions Options(const TClientFolder& client, TSheduleType side, TExportFormat format,
                                 const QList<TReportBox>& boxes)
{
    TExportRunOptions options;
    options.Record.Folder = client;
    options.Record.Side = side;
    options.Record.Author = QStringLiteral("Dr. Jürgen Schutz");
    for (TReportBox box : boxes)
        options.Record.Selection.Set(box, true);
    options.Format = format;
    return options;
}

// Every section of the record, as the export dialog offers them.
inline QList<TReportBox> AllSections()
{
    return {boxGeneralForm, boxOverview, boxShedules, boxTOMs,        boxEvaluate,      boxProfiling,
            boxScoring,     boxRisks,    boxSoftware, boxDepartments, boxSubcontractors};
}

// What tests/export_peers.py sees in `file` ("docx", "odt", "xlsx", "csv"); an empty object
// with the reason in `error` when the peer failed.
inline QJsonObject Peer(const QString& kind, const QString& file, QString* error = nullptr)
{
    QProcess process;
    process.start(Python, {QStringLiteral(VELLOX_TEST_DATA "/../export_peers.py"), kind, file});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(process.readAllStandardError());
        return QJsonObject();
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

inline bool HasPythonModule(const char* module)
{
    QProcess process;
    process.start(Python, {QStringLiteral("-c"), QStringLiteral("import ") + QString::fromLatin1(module)});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace ExportSupport
