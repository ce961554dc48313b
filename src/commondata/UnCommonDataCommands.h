#pragma once

#include "commondata/CommonDataLists.h"

class ICommandHost;
class QWidget;
class TSession;

// Adds "Neu" and "Bearbeiten" of the departments and of the subcontractors to the main window's
// common-data page; a double click or Enter on an entry edits it.
void InstallCommonDataCommands(ICommandHost& host, TSession& session);

// The department and subcontractor dialogs as the main window and the activity editors open
// them. They save through the session, whose signals bring the lists up to date: the main
// window's list, and the lists of an open activity editor (departments reach the responsible
// party's editor, subcontractors the processor's). Each returns whether something was saved.
// Nothing opens while no client is selected.
namespace CommonDataCommands {

// A new department: its row (caption "Fachabteilung", then "Anrede", "Titel", "Vorname",
// "Nachname", "ID") is added to the lists.
bool NewDepartment(TSession& session, QWidget* parent);
// Edits the department of `row`, a row of the opener's list as above (the section is built
// from its caption, "Vorname" and "Nachname"); the rows of its id take the new texts.
bool EditDepartment(TSession& session, QWidget* parent, const CommonDataLists::TRow& row);

// The same for subcontractors; rows are "Name", "PLZ", "Ort", "Leistung", "ID", the section is
// built from "Name" and "Leistung". A rename also renames the subcontractor in the "reci"
// column of the processor index and grid.
bool NewSubcontractor(TSession& session, QWidget* parent);
bool EditSubcontractor(TSession& session, QWidget* parent, const CommonDataLists::TRow& row);

} // namespace CommonDataCommands
