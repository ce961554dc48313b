#pragma once

// Shared by the report suites: the fixture client and the golden files.

#include "activities/JpegFile.h"
#include "activities/RiskMatrix.h"
#include "platform/Clock.h"
#include "storage/ClientFolder.h"
#include "reports/ReportRun.h"
#include "support/DataFolderFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QtTest>

#include <memory>

namespace ReportsSupport {

inline const QString ClientName = QStringLiteral("Muster GmbH");
// The moment every report of the suites is made at.
inline const QDateTime Moment(QDate(2026, 3, 5), QTime(14, 7, 9));
inline const QString Version = QStringLiteral("1.3.0.131");

// A copy of tests/data/reports/client with the risk picture of activity 1 drawn as the editor
// saves it (activity 4 has none).
inline std::unique_ptr<DataFolderFixture> MakeClient()
{
    auto folder = std::make_unique<DataFolderFixture>(QStringLiteral("reports/client"));
    RiskCriteria::TRatings severity = RiskCriteria::StartRatings();
    RiskCriteria::TRatings likelihood = RiskCriteria::StartRatings();
    severity[0] = 90;
    likelihood[0] = 60;
    const QString picture = folder->FilePath(ClientName + QStringLiteral("/PROCS/IMG/va-risk1.jpg"));
    QDir().mkpath(QFileInfo(picture).absolutePath());
    QString error;
    if (!JpegFile::Write(picture, RiskMatrix::RenderRiskPicture(severity, likelihood), JpegFile::RiskPictureQuality, TWriteGuard(),
                         &error))
        qFatal("fixture: %s", qPrintable(error));
    return folder;
}

inline TClientFolder Client(const DataFolderFixture& folder)
{
    return TClientFolder::AtPath(folder.FilePath(ClientName), false);
}

// The client of the registers (tests/data/reports/registers): activities of every state and
// risk, software of several activities, departments, subcontractors and TOM attachments.
inline const QString RegisterClientName = QStringLiteral("Register GmbH");

inline std::unique_ptr<DataFolderFixture> MakeRegisterClient()
{
    return std::make_unique<DataFolderFixture>(QStringLiteral("reports/registers"));
}

inline TClientFolder RegisterClient(const DataFolderFixture& folder)
{
    return TClientFolder::AtPath(folder.FilePath(RegisterClientName), false);
}

// A run over the fixture client with the given boxes ticked.
inline TReportRunOptions RecordOptions(const DataFolderFixture& folder, TSheduleType side, const QList<int>& boxes,
                                       const QString& selected = QString())
{
    TReportRunOptions options;
    options.Folder = Client(folder);
    options.Side = side;
    for (int box : boxes)
        options.Selection.Set(TReportBox(box), true);
    options.SelectedActivity = selected;
    options.Application = QStringLiteral("DS-GVO - Vellox Verarbeitungverzeichnis");
    options.Version = Version;
    return options;
}

// Every file below `folder` with the hash of its bytes and its modification time.
inline QMap<QString, QString> Snapshot(const QString& folder)
{
    QMap<QString, QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        files.insert(QDir(folder).relativeFilePath(path),
                     QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex())
                         + QLatin1Char(' ') + QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

// Compares `text` byte for byte with tests/data/reports/golden/<name>; with VELLOX_UPDATE_GOLDEN=1
// the file is written instead (review the difference before committing it).
inline void CompareGolden(const QString& name, const QString& text)
{
    const QString path = QStringLiteral(VELLOX_TEST_DATA "/reports/golden/") + name;
    const QByteArray actual = text.toUtf8();
    if (qEnvironmentVariable("VELLOX_UPDATE_GOLDEN") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(actual) == actual.size(), qPrintable(path));
        qInfo("golden file written: %s", qPrintable(path));
        return;
    }
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("missing golden file ") + path));
    const QByteArray expected = file.readAll();
    if (actual == expected)
        return;
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (int i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QByteArray al = i < a.size() ? a[i] : QByteArray("<end>");
        const QByteArray el = i < e.size() ? e[i] : QByteArray("<end>");
        if (al != el) {
            QFAIL(qPrintable(QStringLiteral("%1 differs in line %2:\n  actual:   %3\n  expected: %4")
                                 .arg(name)
                                 .arg(i + 1)
                                 .arg(QString::fromUtf8(al), QString::fromUtf8(el))));
        }
    }
    QFAIL(qPrintable(name + QStringLiteral(" differs")));
}

} // namespace ReportsSupport
