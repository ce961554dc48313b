#pragma once

// Shared by the send suites: what a mailed archive holds, read by libzip and by `unzip -l`.

#include "backup/EncryptedZipFile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QtTest>

namespace SendSupport {

// The entry names as libzip reads them, sorted; every entry is checked to be readable without a
// password.
inline QStringList EntriesByLibzip(const QString& archive)
{
    TEncryptedZipFile zip;
    zip.Open(archive, TZipMode::zmRead);
    QStringList names;
    for (int i = 0; i < zip.Count(); ++i) {
        const TZipEntry entry = zip.Entry(i);
        if (entry.Encrypted)
            qFatal("entry %s is encrypted", qPrintable(entry.Name));
        zip.Read(i);
        names << entry.Name;
    }
    names.sort();
    return names;
}

// The entry names `unzip -l` lists, sorted; empty with a failed test when unzip refuses the file.
inline QStringList EntriesByUnzip(const QString& archive)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), archive});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {QStringLiteral("unzip failed: ") + QString::fromLocal8Bit(unzip.readAllStandardError())};
    // Lines of the listing: length, date, time, name.
    static const QRegularExpression line(QStringLiteral("^\\s*\\d+\\s+\\S+\\s+\\S+\\s+(.+)$"));
    QStringList names;
    const QStringList lines = QString::fromUtf8(unzip.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            names << match.captured(1).trimmed();
    }
    names.sort();
    return names;
}

} // namespace SendSupport
