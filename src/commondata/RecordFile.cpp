/*
 * Supplies the steps that the add and edit templates of the header build on: stamping, counting
 * ids, listing records and comparing section names. The stamping and the id counter change only
 * the TConfigFile passed in; with automatic saving off, the caller's Save() writes both together
 * with the record.
 */
#include "commondata/RecordFile.h"

#include "storage/Common.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

namespace RecordFile {

void StampSave(TConfigFile& file, bool existed, const QDateTime& now)
{
    if (existed)
        Stamps::StampChange(file, 1, false, now);
    else
        Stamps::StampNew(file, Stamps::TNewStamp::Plain, now);
}

int TakeNextId(TConfigFile& file)
{
    const QString section = QString::fromLatin1(Stamps::Section);
    // A file without "ids" gives 0 + 1, so the first record gets id 1.
    const int id = file.ReadInteger(section, QStringLiteral("ids"), 0) + 1;
    file.WriteInteger(section, QStringLiteral("ids"), id);
    return id;
}

QString SaveFailedMessage(const QString& systemMessage)
{
    return QStringLiteral("Der Eintrag konnte nicht gespeichert werden! Versuchen Sie es erneut und wenden Sie "
                          "sich an den Support, wenn das Problem weiterhin besteht!\r\rSystemmeldung:\r")
           + systemMessage;
}

QStringList Sections(const TConfigFile& file)
{
    QStringList sections;
    file.GetSections(&sections);
    // This section holds the stamps and the "ids" counter and is not a record.
    sections.removeAll(QString::fromLatin1(Stamps::Section));
    return sections;
}

bool IsSameSectionIgnoringCase(const QString& a, const QString& b)
{
    // Both sides are lowered, so "IT-Anna-Muster" and "it-anna-muster" count as the same entry.
    return LowerAZ(a) == LowerAZ(b);
}

} // namespace RecordFile
