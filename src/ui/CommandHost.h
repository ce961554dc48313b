#pragma once

#include "storage/ClientFolder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class IMainViews;
class QAction;
class QMenu;
class QObject;
class QWidget;

// Where a subsystem puts its commands: the main window implements this, and each subsystem adds
// its commands from one Install...Commands(ICommandHost&, TSession&) function. A command is a
// QAction whose object name is the program's control name of it ("toolbtnRespAdd"); the host
// places it, enables it as its state asks and leaves the action's triggered() to the subsystem,
// which connects it through ui::Guarded. What the commands ask of the views (the page that
// shows, the selected row) is IMainViews (ui/MainViews.h); the data they work on is the
// session's.
class ICommandHost
{
public:
    virtual ~ICommandHost() = default;

    // The pages of the main window and the lists of the common-data page.
    enum class TPage { Resp, Processor, Departments, Toms, Subcontractors };

    // The menus of the main window, its toolbar, the pop-up menu of the toolbar's "Drucken", and
    // the client pop-up menu (of the button at the client tabs and of "Neuer Mandant"), whose
    // commands stand above the clients.
    enum class TMenu { File, Client, Activity, View, Extras, Help, ToolBar, Print, ClientPopup };

    // When a command of a menu or the toolbar is enabled; checked each time a menu opens and
    // whenever the client, the page or the selected row changes.
    enum class TState {
        Always,
        Client,       // a client exists
        ActivityPage, // a client exists and an activity page shows
        RespPage,     // a client exists and the responsible party's page shows
        SelectedRow,  // a client exists and the grid of the page that shows has a data row selected
        DataRows,     // a client exists and the grid of the page that shows has data rows
    };

    // What else triggers a page command.
    enum class TRole {
        Plain,
        New,  // activity pages: also the key Insert in the grid and "Verarbeitungstätigkeit" > "Neu"
        Edit, // common-data lists: also a double click and Enter on an entry of the list
    };

    // Adds a command to a page's toolbar (and, on an activity page, to the grid's pop-up menu);
    // the page takes it over. With `needsSelection` it is enabled only while a row (an entry)
    // of that page is selected. A `dropDown` menu makes its toolbar button a drop-down button
    // whose arrow opens that menu; the grid's pop-up menu shows the plain command.
    virtual void AddPageCommand(TPage page, QAction* action, bool needsSelection, TRole role = TRole::Plain,
                                QMenu* dropDown = nullptr) = 0;

    // Adds a command to a menu, the toolbar or the print pop-up menu, enabled while `state` holds
    // and shown while `visible` holds. Known object names ("mnuFileSend", "toolbtnPrint",
    // "popPrintSep1", ...) take their place in the order of the program's menus; others go to the
    // end of the menu. A separator is an action with isSeparator().
    virtual void AddMenuCommand(TMenu menu, QAction* action, TState state = TState::Always,
                                TState visible = TState::Always) = 0;

    // The toolbar button of `toolBarCommand` becomes a drop-down button whose arrow opens `menu`
    // (the print or the client pop-up); a click still triggers the command. While the settings
    // ask for plain toolbar buttons (FixItToolBarNoDropDown) it has no arrow.
    virtual void SetDropDownMenu(QAction* toolBarCommand, TMenu menu) = 0;
    // Opens `menu` (a pop-up) below the toolbar button of `toolBarCommand`.
    virtual void PopupMenu(TMenu menu, QAction* toolBarCommand) = 0;

    // The views of the window the commands are placed in.
    virtual IMainViews& Views() = 0;
    const IMainViews& Views() const { return const_cast<ICommandHost*>(this)->Views(); }
    // The window that dialogs of the commands belong to.
    virtual QWidget* Window() = 0;
};

namespace ui {

// A command for a menu or the toolbar: an action named `name` with `text` and the icon of the
// resource `icon` (none when empty), added through the host; `run` runs guarded.
QAction* AddCommand(ICommandHost& host, ICommandHost::TMenu menu, const QString& name, const QString& text,
                    const QString& icon, std::function<void()> run,
                    ICommandHost::TState state = ICommandHost::TState::Always,
                    ICommandHost::TState visible = ICommandHost::TState::Always);

// The same for a page's toolbar and pop-up menu.
QAction* AddPageCommand(ICommandHost& host, ICommandHost::TPage page, const QString& name, const QString& text,
                        const QString& icon, std::function<void()> run, bool needsSelection,
                        ICommandHost::TRole role = ICommandHost::TRole::Plain);

} // namespace ui
