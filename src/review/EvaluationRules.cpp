/*
 * Decides which index entries are due for review and turns them into display rows. DueRows walks
 * the numbered sections of one side's index, reads each through ReadEntry, asks IsDue for a
 * verdict and formats the entries that pass. Missing keys take defaults, so an entry without dates
 * still gets a verdict. The caller supplies the current moment and the settings; nothing here
 * reads the clock or keeps state between calls. The remaining functions build the German texts.
 */
#include "review/EvaluationRules.h"

#include "activities/ActivityFiles.h"
#include "activities/Risk.h"
#include "platform/PendingEvents.h"
#include "storage/ZelClasses.h"

#include <QFileInfo>

namespace EvaluationRules {

namespace {

const QString Q = QStringLiteral("\"");

// Days are counted on the wall clock, as the stored dates are: a change of daylight saving time
// neither moves a due date by an hour nor makes a stored time invalid.
QDateTime onClock(const QDateTime& moment)
{
    // Relabels the clock reading instead of converting it: 09:30 local time becomes 09:30 UTC. UTC
    // has no clock changes, so addDays() on the result adds exactly 24 hours per day.
    return QDateTime(moment.date(), moment.time(), Qt::UTC);
}

} // namespace

QDateTime ZeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

TEntry ReadEntry(const TConfigFile& index, int number)
{
    const QString section = QString::number(number);
    TEntry entry;
    entry.State = index.ReadString(section, QStringLiteral("state"), ActivityFiles::StateActive);
    entry.Created = index.ReadDate(section, QStringLiteral("date_created"), ZeroDateTime());
    entry.Edited = index.ReadDate(section, QStringLiteral("date_edited"), ZeroDateTime());
    entry.RiskTotal = index.ReadInteger(section, QStringLiteral("risk_total"), 0);
    return entry;
}

bool IsDue(const TEntry& entry, const QDateTime& now, const TCommonSettings& settings)
{
    if (entry.State != ActivityFiles::StateActive)
        return false;
    const QDateTime created = onClock(entry.Created);
    const QDateTime edited = onClock(entry.Edited);
    const QDateTime at = onClock(now);
    // An unchanged entry created on 1 March 10:00 with EvalAfterCreationDays = 7 is due after 4
    // March 10:00 and before 11 March 10:00, whatever its risk. Outside that window it falls
    // through to the risk interval below.
    if (edited == created && created.addDays(3) < at && at < created.addDays(3 + settings.EvalAfterCreationDays))
        return true;
    switch (entry.RiskTotal) {
    // With EvalHighRiskDays = 30 and a last change on 1 March 10:00, the entry is not yet due at
    // exactly 31 March 10:00, but is right after it.
    case rskHigh: return at > edited.addDays(settings.EvalHighRiskDays);
    case rskMedium: return at > edited.addDays(settings.EvalRiskDays);
    case rskLow:
    case rskNone: return at > edited.addDays(settings.EvalLowRiskDays);
    // A risk value without a case has no interval, so such an entry can be due only through the
    // window above.
    default: return false;
    }
}

std::optional<QVector<TRow>> DueRows(const TClientFolder& client, TActivitySide side, const QDateTime& now,
                                     const TCommonSettings& settings)
{
    const QString path = client.IndexFile(side);
    // A missing file gives nullopt, an index without due entries an empty vector, so the caller
    // can tell the two apart.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const TConfigFile index = TConfigFile::ForReading(path, client.Encrypted());
    QVector<TRow> rows;
    for (int n : ActivityFiles::IndexEntryNumbers(index)) {
        PendingEvents::Process();
        const TEntry entry = ReadEntry(index, n);
        if (!IsDue(entry, now, settings))
            continue;
        const QString section = QString::number(n);
        TRow row;
        row.Id = index.ReadString(section, QStringLiteral("id"), QStringLiteral("-"));
        row.Process = index.ReadString(section, QStringLiteral("process"), QStringLiteral("-"));
        row.Risk = GetRiskLabel(entry.RiskTotal);
        // Qt reads MM as month and mm as minutes, so the case matters. An entry without
        // "date_edited" shows 30.12.1899 00:00.
        row.Edited = entry.Edited.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
        rows << row;
    }
    return rows;
}

QString IntroText()
{
    return QStringLiteral("Nach Art. 5 Datenschutzgrundverordnung (DS-GVO) sind personenbezogene Daten rechtmäßig nach "
                          "Treu und Glauben zu verarbeiten. Zum Nachweis der Rechtmäßigkeit der Verarbeitung gehört "
                          "die regelmäßige Prüfung der Verarbeitungstätigkeiten.\n\n"
                          "Nachfolgende Verarbeitungstätigkeiten stehen zur Überprüfung an.\n\n"
                          "Klicken Sie die Verarbeitungstätigkeit an, die Sie überprüfen möchten. Klicken Sie "
                          "anschließend auf ")
        + Q + QStringLiteral("Evaluieren") + Q
        + QStringLiteral(". Sie können die Evaluieren jederzeit beenden und später fortsetzen.");
}

QString NothingDueMessage()
{
    return QStringLiteral("Es stehen keine Verarbeitungstätigkeiten zur Evaluierung an!\r"
                          "Wenn sich Verarbeitungstätigkeiten außerhalb der Evaluierungszeiträume geändert haben, "
                          "wählen Sie die entsprechende Verarbeitungstätigkeit in der Liste aus und klicken Sie auf ")
        + Q + QStringLiteral("Bearbeiten") + Q
        + QStringLiteral(".\r\rHinweis: Wenn Sie diesen Hinweis nicht mehr erhalten wollen, können Sie die "
                         "Evalierungsprüfung in den Einstellungen deaktivieren.");
}

QString CompletedMessage()
{
    return QStringLiteral("Die Evaluierung ist abgeschlossen!");
}

} // namespace EvaluationRules
