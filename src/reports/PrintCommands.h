#pragma once

#include "reports/PrintTypes.h"

#include <QString>

#include <optional>

// What the main window's print and send commands ask of the report dialog.
namespace PrintCommands {

// The side the page showing stands for: none on the common-data page.
TSheduleType SideOf(const std::optional<TActivitySide>& shown);
// The caption of that page, which the report dialog's caption repeats.
QString PageCaption(TSheduleType side);

// The toolbar's "Drucken" (and "Datei" > "Drucken"): either the print pop-up menu below the
// button, or the report dialog for `Mode`.
struct TToolBarPrint {
    bool ShowPopup = false;
    TPrintMode Mode = prComplete;
};
// A drop-down button prints the complete record on an activity page; elsewhere, and as a plain
// button, it opens the pop-up menu unless pop-ups are switched off. Without the pop-up the common
// data are printed on their page and the complete record on the others.
TToolBarPrint ToolBarPrint(bool noDropDown, bool noPopup, TSheduleType side);

} // namespace PrintCommands
