#pragma once

#include "commondata/TomKind.h"

#include <QString>

class ICommandHost;
class QWidget;
class TSession;
class TfrmTOMsAdd;
class TfrmTOMsEdit;

// The main window's TOM commands: "Neue Anlage", "Anlage bearbeiten", double click and Enter on
// the list.
void InstallTomCommands(ICommandHost& host, TSession& session);

namespace TomCommands {

// Opens the wizard for the session's current client, modal; it frees itself when closed. It
// saves through the session, whose signal brings the main window's list and the open activity
// editor of the kind up to date. Null when there is no client.
//   responsible party's editors: NewTom(session, this, TTomOpener::toRespEditor)
//   processor editors:           NewTom(session, this, TTomOpener::toProcessorEditor)
TfrmTOMsAdd* NewTom(TSession& session, QWidget* parent, TTomOpener opener);

// Opens the editor of an attachment file, modal; it frees itself when closed. An activity
// editor passes TomFiles::FileNameFromCaption(folder, caption) for the selected row.
TfrmTOMsEdit* EditTom(TSession& session, QWidget* parent, const QString& fileName);

// The file of the main window's selected row; empty when none is selected.
QString SelectedFileName(const ICommandHost& host, const TSession& session);

} // namespace TomCommands
