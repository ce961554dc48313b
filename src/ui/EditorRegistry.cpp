/*
 * Keeps one non-owning editor pointer per kind in static variables; slot() returns a reference to
 * it, through which Register and Unregister assign and Open reads.
 */
#include "ui/EditorRegistry.h"

namespace EditorRegistry {
namespace {
IActivityEditorLists*& slot(TEditorKind kind)
{
    static IActivityEditorLists* resp = nullptr;
    static IActivityEditorLists* processor = nullptr;
    return kind == TEditorKind::Resp ? resp : processor;
}
} // namespace

void Register(TEditorKind kind, IActivityEditorLists* editor)
{
    slot(kind) = editor;
}

void Unregister(TEditorKind kind, IActivityEditorLists* editor)
{
    // When a second editor has registered in the meantime, the late leave of the first must not
    // remove it.
    if (slot(kind) == editor)
        slot(kind) = nullptr;
}

IActivityEditorLists* Open(TEditorKind kind)
{
    return slot(kind);
}

} // namespace EditorRegistry
