#pragma once

#include <QString>

// The two kinds of TOM attachments: for the client as responsible party ("VA") or as
// processor ("AV"). The kind is the first part of the file name and of every caption.
enum class TTomKind { tkVA, tkAV };

inline QString TomKindText(TTomKind kind)
{
    return kind == TTomKind::tkVA ? QStringLiteral("VA") : QStringLiteral("AV");
}

// Where the wizard is opened from decides the kind it offers.
enum class TTomOpener {
    toMainWindow,      // both kinds selectable, "VA" preset
    toRespEditor,      // the responsible party's activity editors: "VA" only
    toProcessorEditor, // the processor activity editors: "AV" only
};

struct TTomKindChoice {
    TTomKind Kind;
    bool Fixed; // the other kind's choice is disabled
};

inline TTomKindChoice TomKindChoice(TTomOpener opener)
{
    switch (opener) {
    case TTomOpener::toRespEditor:
        return {TTomKind::tkVA, true};
    case TTomOpener::toProcessorEditor:
        return {TTomKind::tkAV, true};
    case TTomOpener::toMainWindow:
        break;
    }
    return {TTomKind::tkVA, false};
}
