#pragma once

#include "storage/ClientFolder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// The assistant that sets up a client's record: the groups a client can belong to with the
// name of their main department, the estimate of the time the chosen standard activities take,
// and the to-do list ("todo.ini") of the activities not yet done.
namespace AssistRules {

struct TGroup {
    QString Caption;
    // The name the choice puts into "Hauptabteilung"; empty: the field stays as it is.
    QString MainDepartment;
};
// The ten groups of "Sie sind...", in their order.
const QVector<TGroup>& Groups();

// The suggestions of "Titel", in their order ("M.A." twice, as the list has always been).
const QStringList& Titles();

// Every field of the department page holds at most this many characters.
constexpr int FieldMaxLength = 50;

// What one activity takes: 7 minutes 42 seconds.
constexpr int SecondsPerActivity = 7 * 60 + 42;

// The estimate of `activities` activities from `now`: the time they take as "hh:mm h" (hours
// not wrapped at a day), a blank line, "Ende ca." and the time of day they end as "hh:mm Uhr";
// both to the minute, seconds cut off.
QString EstimateText(int activities, const QDateTime& now);
// What the estimate shows before anything is counted.
QString InitialEstimateText();

// Whether a standard activity is taken by one of the activities shown (names compared trimmed).
bool IsTaken(const QString& standardName, const QStringList& activityNames);

// Section "todo" of "todo.ini": "1", "2", ... up to the first missing key; nothing when the file
// does not exist. Throws EFileError when it cannot be read.
QStringList ReadTodoList(const TClientFolder& client);
// Writes the names under "1", "2", ... of section "todo" (scrambled as the client's files are);
// entries of an older list beyond them go, so that the list holds exactly these names. The
// file has no section "FILE". Throws EFileError; the old list then stays as it was.
void WriteTodoList(const TClientFolder& client, const QStringList& names);
// Removes "todo.ini" (made writable first); nothing when it does not exist. Throws EFileError
// when it stays.
void DeleteTodoList(const TClientFolder& client);

// The texts of the dialog and its messages.
inline const QString Caption = QStringLiteral("Verarbeitungsverzeichnis einrichten");
QString ActivitiesText();
QString NoGroupMessage();
QString NoDepartmentMessage();
QString NoFirstNameMessage();
QString NoLastNameMessage();
QString CancelQuestion();

} // namespace AssistRules
