#pragma once

#include "commondata/RecordFile.h"

#include <QString>

#include <initializer_list>

class QGridLayout;
class QLabel;
class QWidget;

// Pieces the department and subcontractor dialogs share.
namespace RecordForm {

// The red "*" beside the label of a required field.
QLabel* RequiredStar(QWidget* parent);
// "Angaben mit einem Sternchen sind erforderlich" beside a red "*", in `row` of `grid`.
void AddRequiredNote(QGridLayout* grid, int row, QWidget* parent);

// Trims the texts of the fields (line edits, editable drop-downs, multi-line fields) as leaving
// them does; OK reached by Enter has not left the field being typed in.
void TrimFields(std::initializer_list<QWidget*> fields);

// A refused input: the warning, the field yellow, the focus on it.
void Refuse(QWidget* dialog, QWidget* field, const QString& message);

// The warning of a refused save; true when it was refused (the dialog then stays open).
bool Refused(QWidget* dialog, RecordFile::TSaveResult result);

} // namespace RecordForm
