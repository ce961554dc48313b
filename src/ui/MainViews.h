#pragma once

#include "ui/CommandHost.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

// What commands ask of the main window's views, and what they let them do: the page that shows,
// the row or entry selected there, the row of activity n, and loading a client. Which
// activities there are and what they hold is the session's (TSession::Activities); the views
// only show it. The main window implements this; commands reach it through ICommandHost::Views().
class IMainViews
{
public:
    virtual ~IMainViews() = default;

    // The side whose page shows; none on the common-data page or without a client.
    virtual std::optional<TActivitySide> CurrentSide() const = 0;
    // The number of the activity selected in the grid of a side; 0 when none.
    virtual int SelectedActivity(TActivitySide side) const = 0;
    // The grid row (1-based) of activity `number`; 0 when the grid does not show it.
    virtual int FindActivityRow(TActivitySide side, int number) const = 0;
    // Selects the row of activity `number` and scrolls it into view; false when there is none.
    virtual bool SelectActivityRow(TActivitySide side, int number) = 0;
    // The texts of the selected entry of a list of the common-data page, column 0 first; empty
    // when none is selected.
    virtual QStringList SelectedEntry(ICommandHost::TPage list) const = 0;
    // Calls `fn` each time the window shows another page, until `context` is destroyed.
    virtual void OnPageShown(QObject* context, std::function<void()> fn) = 0;

    // Builds the views anew for client `client` of the data folder (the first one when empty),
    // and runs the dialogs that loading a client calls for.
    virtual void LoadData(const QString& client) = 0;
};
