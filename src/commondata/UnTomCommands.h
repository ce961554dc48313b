#pragma once

#include "commondata/TomKind.h"

#include <QString>

class QWidget;
class TfrmMain;
class TfrmTOMsAdd;
class TfrmTOMsEdit;

// The main window's TOM commands: "Neue Anlage", "Anlage bearbeiten", double click and Enter on
// the list. Also remembers the window, so that the activity editors open the dialogs below.
void InstallTomCommands(TfrmMain* main);

namespace TomCommands {

// Opens the wizard for the current client, modal; it frees itself when closed. After its save
// the main window's list is read again and the open activity editor of the kind gets the row
// (EditorRegistry). Null when there is no main window or no client.
//   responsible party's editors: NewTom(this, TTomOpener::toRespEditor)
//   processor editors:           NewTom(this, TTomOpener::toProcessorEditor)
TfrmTOMsAdd* NewTom(QWidget* parent, TTomOpener opener);

// Opens the editor of an attachment file, modal; it frees itself when closed. An activity
// editor passes TomFiles::FileNameFromCaption(folder, caption) for the selected row.
TfrmTOMsEdit* EditTom(QWidget* parent, const QString& fileName);

// The file of the main window's selected row; empty when none is selected.
QString SelectedFileName(TfrmMain* main);

} // namespace TomCommands
