#pragma once

#include "commondata/CommonDataLists.h"

class QWidget;
class TfrmMain;

// Adds "Neu" and "Bearbeiten" of the departments and of the subcontractors to the main window's
// common-data page; a double click or Enter on an entry edits it.
void InstallCommonDataCommands(TfrmMain* main);

// The department and subcontractor dialogs as the main window and the activity editors open
// them. After a save they bring the lists up to date: the main window's list, and the list of
// the open activity editor (EditorRegistry): departments go to the responsible party's editor,
// subcontractors to the processor's. Each returns whether something was saved. Nothing opens
// while no client is selected.
namespace CommonDataCommands {

enum class TOpener { MainWindow, ActivityEditor };

// A new department: its row (caption "Fachabteilung", then "Anrede", "Titel", "Vorname",
// "Nachname", "ID") is added and selected in the main window's list, which is sorted by its
// first column, and handed to the editor's AddDepartment.
bool NewDepartment(TfrmMain* main, QWidget* parent);
// Edits the department of `row`, a row of the opener's list as above (the section is built
// from its caption, "Vorname" and "Nachname"). Opened from an editor, the main window's row
// with the same caption, first and last name is selected first. The main window's selected
// row takes the new texts (and the list is sorted); the editor's UpdateDepartment gets them too.
bool EditDepartment(TfrmMain* main, QWidget* parent, const CommonDataLists::TRow& row, TOpener opener);

// The same for subcontractors; rows are "Name", "PLZ", "Ort", "Leistung", "ID", the section is
// built from "Name" and "Leistung". A rename also renames the subcontractor in the "reci"
// column of the main window's processor grid when the index held it.
bool NewSubcontractor(TfrmMain* main, QWidget* parent);
bool EditSubcontractor(TfrmMain* main, QWidget* parent, const CommonDataLists::TRow& row, TOpener opener);

} // namespace CommonDataCommands
