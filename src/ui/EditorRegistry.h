#pragma once

#include <QString>
#include <QStringList>

// The open activity editors, one per kind at most. The common-data dialogs (departments,
// subcontractors, TOM attachments) reach them here to add or change rows of the editor's lists
// while the editor is open. An editor registers itself when it opens and leaves when it closes.
class IActivityEditorLists
{
public:
    virtual ~IActivityEditorLists() = default;

    // A new record: its row is added ticked and selected, and the list sorted.
    virtual void AddDepartment(const QStringList& row) = 0;
    virtual void AddSubcontractor(const QStringList& row) = 0;
    virtual void AddTom(const QString& caption) = 0;
    // An edited record: the selected row of the list takes the new texts.
    virtual void UpdateDepartment(const QStringList& row) = 0;
    virtual void UpdateSubcontractor(const QStringList& row) = 0;
};

namespace EditorRegistry {

enum class TEditorKind { Resp, Processor };

void Register(TEditorKind kind, IActivityEditorLists* editor);
// Clears the entry only when it still names `editor`.
void Unregister(TEditorKind kind, IActivityEditorLists* editor);
// The open editor of that kind, or null.
IActivityEditorLists* Open(TEditorKind kind);

} // namespace EditorRegistry
