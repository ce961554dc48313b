/*
 * Turns an activity index into rows of cell texts, marks single entries as deleted and words two
 * messages for the user. Each function that touches an index opens its own TConfigFile and nothing
 * is kept between calls, so rows loaded before a MarkDeleted do not change with it.
 */
#include "shell/ScheduleIndex.h"

#include "activities/ActivityFiles.h"
#include "platform/PendingEvents.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <QFileInfo>

namespace ScheduleIndex {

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

QVector<QStringList> LoadShedule(const QString& indexFile, bool encrypted)
{
    QVector<QStringList> rows;
    if (!QFileInfo::exists(indexFile))
        return rows;
    TConfigFile file(indexFile, encrypted);
    // The walk below only reads; MarkDeleted, which writes, leaves this setting alone.
    file.SetAutoSave(false);
    for (int n : ActivityFiles::IndexEntryNumbers(file)) {
        PendingEvents::Process();
        // Skipped entries leave no gap, so a row's position is not its entry number: with entries
        // 1, 2 and 3 and 2 unlisted, entry 3 becomes rows[1].
        if (ActivityFiles::IsListedEntry(file, n))
            rows << ActivityFiles::ReadProcessRow(file, n).Cells;
    }
    return rows;
}

void MarkDeleted(const QString& indexFile, bool encrypted, const QString& section)
{
    TConfigFile file(indexFile, encrypted);
    Stamps::StampChange(file, 0);
    // The entry is flagged, not removed: its section stays in the index.
    file.WriteString(section, QStringLiteral("state"), QStringLiteral("del"));
}

QString DeleteQuestion(const QString& activityName)
{
    // Blanks around the name would otherwise show inside the quotation marks.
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

} // namespace ScheduleIndex
