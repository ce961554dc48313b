#pragma once

#include "activities/ActivityLists.h"
#include "activities/EditorRules.h"
#include "commondata/TomKind.h"
#include "storage/ClientFolder.h"

#include <QString>
#include <array>

// The lists an activity editor shows when it opens.
namespace EditorLists {

using TRespSelectionLists = std::array<TCheckList, EditorRules::SelectionListCount>;
using TProcessorSelectionLists = std::array<TCheckList, EditorRules::ProcessorListCount>;

// Rows of `text` ("entry|entry|"), unticked, each with `flags`.
TCheckList ListFromText(const QString& text, int flagCount, const QStringList& flags);

// The nine selection lists from "CATEGORIES" of categories.ini; a missing file or key gives the
// built-in list. Every list but the legal bases is sorted by its captions.
TRespSelectionLists LoadRespSelectionLists(const TClientFolder& client);

// The seven selection lists of the processor's editors from the same file, each sorted.
TProcessorSelectionLists LoadProcessorSelectionLists(const TClientFolder& client);

// departments.ini as rows (department; salutation, title, first name, last name, id), sorted.
TCheckList LoadDepartments(const TClientFolder& client);
// subcontractors.ini as rows (name; zip, town, service, id), sorted.
TCheckList LoadSubcontractors(const TClientFolder& client);

// The TOM attachments of one kind as rows "VA " / "AV " + title, sorted.
TCheckList LoadToms(const TClientFolder& client, TTomKind kind);

// Ascending by `column` (0 the caption), by the rules of the language; equal rows keep their order.
void SortList(TCheckList& list, int column);

} // namespace EditorLists
