#include "activities/ActivityIndex.h"

#include "activities/ActivityFiles.h"
#include "platform/Clock.h"
#include "platform/PendingEvents.h"
#include "storage/DataFolder.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <QFileInfo>

namespace ActivityIndex {

namespace {
const QString ListSeparator = QStringLiteral(", ");
}

const QStringList& Headers()
{
    static const QStringList headers{
        QStringLiteral("Nr."),          QStringLiteral("Verarbeitung"),
        QStringLiteral("Gemeinsam Verantwortliche"), QStringLiteral("Zweck"),
        QStringLiteral("Betroffenengruppe"), QStringLiteral("Datenkategorien"),
        QStringLiteral("Empfänger"),    QStringLiteral("Übermittlung in Drittstaaten"),
        QStringLiteral("Löschfrist"),   QStringLiteral("TOM Anlage"),
    };
    return headers;
}

QVector<QStringList> LoadShedule(const TClientFolder& client, TActivitySide side)
{
    QVector<QStringList> rows;
    const QString indexFile = client.IndexFile(side);
    if (!QFileInfo::exists(indexFile))
        return rows;
    const TConfigFile file = TConfigFile::ForReading(indexFile, client.Encrypted());
    for (int n : ActivityFiles::IndexEntryNumbers(file)) {
        PendingEvents::Process();
        if (ActivityFiles::IsListedEntry(file, n))
            rows << ActivityFiles::ReadProcessRow(file, n).Cells;
    }
    return rows;
}

void MarkDeleted(const TClientFolder& client, TActivitySide side, int number)
{
    const QDateTime now = Clock::Now();
    TConfigFile file(client.IndexFile(side), client.Encrypted());
    Stamps::StampChange(file, 0, false, now);
    const QString section = QString::number(number);
    file.WriteString(section, QStringLiteral("state"), ActivityFiles::StateDeleted);
    // Only the change report and the record as of a date read these: when and by whom the
    // activity left the record.
    file.WriteDate(section, DeletedDateKey, now);
    file.WriteString(section, DeletedAuthorKey, GetCurrentUserName());
}

QString DeleteQuestion(const QString& activityName)
{
    return QStringLiteral("Sind Sie wirklich sicher, dass Sie die Verarbeitungstätigkeit \"") + activityName.trimmed()
        + QStringLiteral("\" jetzt löschen möchten?");
}

QString MissingFileMessage(const QString& path)
{
    return QStringLiteral("Datei \"") + path
        + QStringLiteral("\" wurde nicht gefunden oder kann nicht gelesen werden!\r\rStellen Sie sicher, dass die "
                         "Datei vorhanden ist, Sie die erforderlichen Rechte haben die Datei zu lesen und die Datei "
                         "nicht von einem anderen Programm verwendet wird!");
}

QString ReplaceListEntries(const QString& list, const QString& oldName, const QString& newName, bool* changed)
{
    bool any = false;
    QStringList entries = list.split(ListSeparator);
    if (!oldName.isEmpty() && oldName != newName) {
        for (QString& entry : entries) {
            if (entry == oldName) {
                entry = newName;
                any = true;
            }
        }
    }
    if (changed)
        *changed = any;
    return any ? entries.join(ListSeparator) : list;
}

bool RenameSubcontractor(const TClientFolder& client, const QString& oldName, const QString& newName)
{
    const QString path = client.IndexFile(sideProcessor);
    if (!QFileInfo::exists(path))
        return false;
    TConfigFile index(path, client.Encrypted());
    index.SetAutoSave(false);
    const QString reci = QStringLiteral("reci");
    const int ids = index.ReadInteger(QString::fromLatin1(Stamps::Section), QStringLiteral("ids"), 0);
    bool changed = false;
    for (int n = 1; n <= ids; ++n) {
        const QString section = QString::number(n);
        // Only existing entries: a write would create a missing one.
        if (!index.KeyExists(section, reci))
            continue;
        bool entryChanged = false;
        const QString value = ReplaceListEntries(index.ReadString(section, reci, QString()), oldName, newName,
                                                 &entryChanged);
        if (entryChanged) {
            index.WriteString(section, reci, value);
            changed = true;
        }
    }
    if (changed)
        index.Save();
    return changed;
}

} // namespace ActivityIndex
