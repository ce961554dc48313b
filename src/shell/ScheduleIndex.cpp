#include "shell/ScheduleIndex.h"

#include "platform/PendingEvents.h"
#include "storage/DataFolder.h"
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

const QStringList& RowKeys()
{
    static const QStringList keys{
        QStringLiteral("process"), QStringLiteral("agent"),    QStringLiteral("purpose"),
        QStringLiteral("victims"), QStringLiteral("cat"),      QStringLiteral("reci"),
        QStringLiteral("transfer"), QStringLiteral("del"),     QStringLiteral("tom"),
    };
    return keys;
}

QString IndexFileName(const QString& clientFolder, TSide side)
{
    return DataFolder::Join(DataFolder::Join(clientFolder, DataFolder::ProcsFolder),
                            side == TSide::Resp ? DataFolder::RespIndexFile : DataFolder::ProcessorIndexFile);
}

QString ActivityFileName(const QString& clientFolder, TSide side, int number)
{
    return DataFolder::Join(DataFolder::Join(clientFolder, DataFolder::ProcsFolder),
                            QStringLiteral("%1%2.ini").arg(side == TSide::Resp ? QStringLiteral("va") : QStringLiteral("av"))
                                .arg(number));
}

QVector<QStringList> LoadShedule(const QString& indexFile, bool encrypted)
{
    QVector<QStringList> rows;
    if (!QFileInfo::exists(indexFile))
        return rows;
    TConfigFile file(indexFile, encrypted);
    file.SetAutoSave(false);
    for (int n = 1;; ++n) {
        const QString section = QString::number(n);
        if (!file.SectionExists(section))
            break;
        PendingEvents::Process();
        if (file.ReadString(section, QStringLiteral("state"), QString()) != QLatin1String("active"))
            continue;
        QStringList row{section};
        for (const QString& key : RowKeys())
            row << file.ReadString(section, key, QString()) + QLatin1Char(' ');
        rows << row;
    }
    return rows;
}

void MarkDeleted(const QString& indexFile, bool encrypted, const QString& section)
{
    TConfigFile file(indexFile, encrypted);
    Stamps::StampChange(file, 0);
    file.WriteString(section, QStringLiteral("state"), QStringLiteral("del"));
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

} // namespace ScheduleIndex
