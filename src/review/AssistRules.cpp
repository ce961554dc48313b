/*
 * Supplies the fixed choices, texts and time estimate for an assistant that records standard
 * activities, and keeps the list of those still to do in a file of the client. The functions hold
 * no changing state: the file is the only memory between calls. WriteTodoList and ReadTodoList
 * must agree on the section and on keys counted from 1, and DeleteTodoList removes the file.
 */
#include "review/AssistRules.h"

#include "storage/Errors.h"
#include "storage/ZelClasses.h"

#include <QFile>
#include <QFileInfo>

namespace AssistRules {

namespace {
const QString TodoSection = QStringLiteral("todo");
const QString Q = QStringLiteral("\"");

// Seconds left over are dropped and hours do not wrap at a day: 5400 gives "01:30", 59 gives
// "00:00" and 90000 gives "25:00".
QString clockText(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

// The list is built on the first call and then shared, so the returned reference stays valid. The
// last group has an empty second text, which callers must be ready for.
const QVector<TGroup>& Groups()
{
    static const QString owner = QStringLiteral("Inhaber");
    static const QString board = QStringLiteral("Vorstand");
    static const QVector<TGroup> groups{
        {QStringLiteral("...ein Arzt, Apotheker"), owner},
        {QStringLiteral("...ein Freiberufler"), owner},
        {QStringLiteral("...ein privater Webseitenbetreiber oder Blogger"), owner},
        {QStringLiteral("...ein Einzelunternehmer, Kleinstunternehmer oder eingetragener Kaufmann"), owner},
        {QStringLiteral("...ein Verein"), board},
        {QStringLiteral("...eine Bürgerinitiative"), board},
        {QStringLiteral("...eine Wohnungseigentümergemeinschaft (WEG)"), board},
        {QStringLiteral("...ein Unternehmen juristischer Person (AG, eG, GmbH, KG, OHG, etc.)"),
         QStringLiteral("Geschäftsführung")},
        {QStringLiteral("...eine Schule oder Bildungseinrichtung"), QStringLiteral("Rektorat")},
        {QStringLiteral("...eine sonstige Person"), QString()},
    };
    return groups;
}

const QStringList& Titles()
{
    static const QStringList titles{
        QStringLiteral("B.A."),   QStringLiteral("B.Ed."),  QStringLiteral("B.Eng."),     QStringLiteral("B.Sc."),
        QStringLiteral("BBA"),    QStringLiteral("Dr."),    QStringLiteral("Dr.-Ing."),   QStringLiteral("Graf"),
        QStringLiteral("Gräfin"), QStringLiteral("LL.M."),  QStringLiteral("M. Res."),    QStringLiteral("M.A."),
        QStringLiteral("M.A."),   QStringLiteral("M.B.A."), QStringLiteral("Dipl.-Ing."), QStringLiteral("M.B.Eng."),
        QStringLiteral("M.Ed."),  QStringLiteral("M.Eng."), QStringLiteral("M.Sc."),      QStringLiteral("MPH"),
        QStringLiteral("PD"),     QStringLiteral("PhD"),    QStringLiteral("Priv.Doz."),  QStringLiteral("Prof."),
        QStringLiteral("SJ")};
    return titles;
}

QString EstimateText(int activities, const QDateTime& now)
{
    // The cast comes before the multiplication, so the product is computed in 64 bits and cannot
    // overflow an int.
    const qint64 seconds = qint64(activities) * SecondsPerActivity;
    // The end shows the time of day without a date: 5400 seconds from 23:00 give "01:30 h" and an
    // end of "00:30 Uhr". The current time is passed in, so the same input gives the same text.
    return clockText(seconds) + QStringLiteral(" h\n\nEnde ca.\n")
           + now.addSecs(seconds).toString(QStringLiteral("hh:mm")) + QStringLiteral(" Uhr");
}

// A fixed text that reads no clock. EstimateText() with 0 activities differs: it shows the current
// time as the end and adds the units.
QString InitialEstimateText()
{
    return QStringLiteral("00:00\n\nEnde ca.\n00:00");
}

// Blanks at both ends are ignored, but case counts: " Archiv " matches "Archiv", "archiv" does
// not.
bool IsTaken(const QString& standardName, const QStringList& activityNames)
{
    const QString name = standardName.trimmed();
    for (const QString& activity : activityNames) {
        if (activity.trimmed() == name)
            return true;
    }
    return false;
}

QStringList ReadTodoList(const TClientFolder& client)
{
    QStringList names;
    // A missing file is not an error; it means that nothing is left to do.
    const QString path = client.TodoFile();
    if (!QFileInfo::exists(path))
        return names;
    const TConfigFile file = TConfigFile::ForReading(path, client.FileMode());
    // Reading stops at the first missing number: with the keys 1, 2 and 4 only two names come
    // back. The keys must therefore be written without gaps.
    for (int n = 1; file.KeyExists(TodoSection, QString::number(n)); ++n)
        names << file.ReadString(TodoSection, QString::number(n), QString());
    return names;
}

void WriteTodoList(const TClientFolder& client, const QStringList& names)
{
    TConfigFile file(client.TodoFile(), client.FileMode());
    // Automatic saving is off, so the section is not stored half written; the single Save() at the
    // end writes the whole change.
    file.SetAutoSave(false);
    // Old keys must go first. If five names were stored and three are written now, keys 4 and 5
    // would otherwise remain and ReadTodoList() would return them too.
    file.DeleteSection(TodoSection);
    for (int i = 0; i < names.size(); ++i)
        file.WriteString(TodoSection, QString::number(i + 1), names[i]);
    file.Save();
}

void DeleteTodoList(const TClientFolder& client)
{
    const QString path = client.TodoFile();
    const QFileInfo info(path);
    // exists() follows a link and is false when the target is missing, so isSymLink() is asked as
    // well; otherwise a dangling link would stay behind. With neither file nor link there is
    // nothing to do and no error.
    if (!info.exists() && !info.isSymLink())
        return;
    // A link goes itself; what it leads to is not touched.
    if (!info.isSymLink())
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Removal goes through an object rather than the static function, because the message below
    // needs its errorString().
    QFile file(path);
    if (!file.remove()) {
        throw EFileError(QStringLiteral("Die Datei ") + Q + path + Q
                             + QStringLiteral(" kann nicht gelöscht werden!\r\rSystemmeldung:\r") + file.errorString(),
                         path);
    }
}

// The text quotes the captions of two buttons, so a button that is renamed needs a change here
// too.
QString ActivitiesText()
{
    return QStringLiteral("Wählen Sie alle Standard-Verarbeitungstätigkeiten, bei denen Sie personenbezogene Daten "
                          "verarbeiten. Klicken Sie anschließend auf ")
           + Q + QStringLiteral("Fertigstellen") + Q
           + QStringLiteral(
               ", um mit der Erstellung des Verzeichnisses zu beginnen. Dazu werden Ihnen Erfassungsdialoge "
               "für jede Verarbeitungstätigkeit angezeigt. Sie können die Erfassung der "
               "Verarbeitungstätigkeiten jederzeit beenden und später fortsetzen. Klicken Sie dazu auf ")
           + Q + QStringLiteral("Unterbrechen") + Q
           + QStringLiteral(" (erscheint nach dem Beginn der Erfassung). Die voraussichtliche Restzeit wird rechts "
                            "angezeigt.");
}

QString NoGroupMessage()
{
    return QStringLiteral("Wählen Sie die Gruppe, zu der Sie sich zählen!");
}

QString NoDepartmentMessage()
{
    return QStringLiteral("Geben Sie den Namen der Hauptabeteilung ein!");
}

QString NoFirstNameMessage()
{
    return QStringLiteral("Geben Sie den Vornamen des Ansprechpartners ein!");
}

QString NoLastNameMessage()
{
    return QStringLiteral("Geben Sie den Nachnamen des Ansprechpartners ein!");
}

QString CancelQuestion()
{
    return QStringLiteral("Bearbeitung wirklich abbrechen?");
}

} // namespace AssistRules
