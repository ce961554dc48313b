/*
 * Picks the activities whose periodic review is due and turns them into rows for a dialog. DueRows
 * walks the index entries, ReadEntry reduces each to its state, dates and overall risk with
 * defaults for absent keys, and IsDue weighs these against a given moment and the intervals in the
 * settings. The moment comes in as a parameter, so the rule does not read the clock itself, and no
 * state is kept between calls. The other functions supply the German texts.
 */
#include "review/EvaluationRules.h"

#include "activities/ActivityFiles.h"
#include "activities/Risk.h"
#include "platform/PendingEvents.h"
#include "session/ActivityList.h"

namespace EvaluationRules {

namespace {

const QString Q = QStringLiteral("\"");

// Days are counted on the wall clock, as the stored dates are: a change of daylight saving time
// neither moves a due date by an hour nor makes a stored time invalid.
QDateTime onClock(const QDateTime& moment)
{
    return QDateTime(moment.date(), moment.time(), Qt::UTC);
}

} // namespace

QDateTime ZeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

TEntry ReadEntry(const ActivityIndex::TActivityEntry& stored)
{
    using E = ActivityIndex::TActivityEntry;
    TEntry entry;
    // Only an absent key takes the default; a stored state that differs from it in any way keeps
    // the entry from being due.
    entry.State = stored.Has(E::keyState) ? stored.State : ActivityFiles::StateActive;
    // Without either date both become the same 1899 moment: the entry counts as never changed, but
    // its first window is long past, so the risk interval decides.
    entry.Created = stored.Created.At(ZeroDateTime());
    entry.Edited = stored.Edited.At(ZeroDateTime());
    entry.RiskTotal = stored.Risk();
    return entry;
}

bool IsDue(const TEntry& entry, const QDateTime& now, const TCommonSettings& settings)
{
    if (entry.State != ActivityFiles::StateActive)
        return false;
    const QDateTime created = onClock(entry.Created);
    const QDateTime edited = onClock(entry.Edited);
    const QDateTime at = onClock(now);
    // With EvalAfterCreationDays = 14, an entry created on 1 March at 10:00 and not changed since
    // is due after 4 March 10:00 and before 18 March 10:00.
    if (edited == created && created.addDays(3) < at && at < created.addDays(3 + settings.EvalAfterCreationDays))
        return true;
    // An unchanged entry outside its first window gets here too; its interval then runs from its
    // creation, as both dates are equal.
    switch (entry.RiskTotal) {
    case rskHigh:
        return at > edited.addDays(settings.EvalHighRiskDays);
    case rskMedium:
        return at > edited.addDays(settings.EvalRiskDays);
    case rskLow:
    case rskNone:
        return at > edited.addDays(settings.EvalLowRiskDays);
    // A total outside the four levels has no interval, so such an entry can be due only in its
    // first window.
    default:
        return false;
    }
}

std::optional<QVector<TRow>> DueRows(const TActivityList& activities, const QDateTime& now,
                                     const TCommonSettings& settings)
{
    using E = ActivityIndex::TActivityEntry;
    // No value means there is no index, an empty vector that nothing is due; callers can tell the
    // two apart.
    if (!activities.IndexExists())
        return std::nullopt;
    QVector<TRow> rows;
    for (const E& stored : activities.Entries()) {
        PendingEvents::Process();
        const TEntry entry = ReadEntry(stored);
        if (!IsDue(entry, now, settings))
            continue;
        TRow row;
        row.Id = stored.Has(E::keyId) ? stored.Id : QStringLiteral("-");
        row.Process = stored.Has(E::keyProcess) ? stored.Process : QStringLiteral("-");
        row.Risk = GetRiskLabel(entry.RiskTotal);
        // In Qt's format "MM" is the month and "mm" the minutes; "hh" runs to 23 as no AM/PM mark
        // is given.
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
