/*
 * Turns the page shown in the main window into a schedule side, and derives from that side the
 * page's caption and the action of the toolbar's print button.
 */
#include "reports/PrintCommands.h"

namespace PrintCommands {

TSheduleType SideOf(const std::optional<TActivitySide>& shown)
{
    if (!shown)
        return shtNone;
    return *shown == sideProcessor ? shtPC : shtResp;
}

QString PageCaption(TSheduleType side)
{
    switch (side) {
    case shtResp:
        return QStringLiteral("Verantwortlicher");
    case shtPC:
        return QStringLiteral("Auftragsverarbeitung");
    case shtNone:
        break;
    }
    return QStringLiteral("Gemeinsame Daten");
}

TToolBarPrint ToolBarPrint(bool noDropDown, bool noPopup, TSheduleType side)
{
    if (!noDropDown && side != shtNone)
        return {false, prComplete};
    if (!noPopup)
        return {true, prComplete};
    // With noDropDown and noPopup both set, shtResp gives {false, prComplete}.
    return {false, side == shtNone ? prCoreData : prComplete};
}

} // namespace PrintCommands
