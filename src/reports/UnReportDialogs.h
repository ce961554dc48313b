#pragma once

#include "reports/ReportSections.h"

#include <QString>

#include <array>

class QCheckBox;
class QGroupBox;
class QWidget;

// What the report dialog and the export dialog share.
namespace ReportDialogs {

// The section boxes under their headings "Pflichtbestandteile", "Zusatzbestandteile" and
// "Besondere Bestandteile", each option indented under its section; "Nur ausgewählte
// Verarbeitungstätigkeit" below a line at the end. A null box is left out.
void LayoutSections(QGroupBox* group, const std::array<QCheckBox*, boxCount>& boxes);

// A contact option just ticked asks for the consent of the persons named; any answer but Yes
// unticks it again. Unticking asks nothing.
void AskContactConsent(QWidget* parent, TReportBox box, QCheckBox* check);

} // namespace ReportDialogs
