/*
 * Builds the QAction of a command and hands it to the host, which places and enables it. Both
 * functions make the host's window the action's parent and connect triggered() through Guarded, so
 * an exception from `run` ends in ReportError. They differ in the host call and in the conditions
 * passed along with it.
 */
#include "ui/CommandHost.h"

#include "ui/Guard.h"

#include <QAction>
#include <QIcon>

namespace ui {

QAction* AddCommand(ICommandHost& host, ICommandHost::TMenu menu, const QString& name, const QString& text,
                    const QString& icon, std::function<void()> run, ICommandHost::TState state,
                    ICommandHost::TState visible)
{
    QWidget* window = host.Window();
    auto* action = new QAction(text, window);
    action->setObjectName(name);
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    // The window is also the context of the connection, so `run` is not called once the window is
    // gone.
    QObject::connect(action, &QAction::triggered, window, Guarded(window, std::move(run)));
    host.AddMenuCommand(menu, action, state, visible);
    return action;
}

QAction* AddPageCommand(ICommandHost& host, ICommandHost::TPage page, const QString& name, const QString& text,
                        const QString& icon, std::function<void()> run, bool needsSelection, ICommandHost::TRole role)
{
    QWidget* window = host.Window();
    auto* action = new QAction(QIcon(icon), text, window);
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, window, Guarded(window, std::move(run)));
    host.AddPageCommand(page, action, needsSelection, role);
    return action;
}

} // namespace ui
