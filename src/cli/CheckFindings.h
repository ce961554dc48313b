#pragma once

#include <QString>
#include <QVector>

// What "vellox-cli pruefen" finds in a data folder: each finding names its file (relative to the
// data folder, "/" between folders), the line when it has one, its kind and what is wrong.
namespace FolderCheck {

enum class TKind {
    Unreadable,  // "unlesbar": not a regular file, no read permission, too large to check
    Marker,      // "kennung": the first line is not the marker of the program's files
    Encoding,    // "kodierung": bytes that are no text of the file's encoding, control characters
    Structure,   // "aufbau": lines that are neither section, key nor empty; keys outside a
                 // section; a section or key twice; a missing empty line; a cut-off last line
    Value,       // "wert": a number, truth value or date that does not convert, or out of range
    EscapeWord,  // "escapewort": a list entry or one-line text that holds "chr:#13"/"chr:#10"
    MissingFile, // "datei-fehlt": an index entry without its activity file
    Orphan,      // "verwaist": an activity file without an index entry
    Number,      // "nummer": a number given twice in an index, or an entry naming another number
    Ids,         // "ids": "ids" below the highest number in use
    Gap,         // "luecke": a missing entry hides the entries after it
    Version,     // "fassung": the version that "FILE"/"version" names is not in the file
    Reference,   // "verweis": a department, subcontractor or TOM attachment that is not there
    RiskPicture, // "risikobild": the risk picture of an active activity is missing or no JPEG
    Leftover,    // "rest": temporary files, working folders of a restore or an import
    Link,        // "verknuepfung": a symbolic link, which the check does not follow
    Name,        // "name": a client folder whose name the program refuses
};

// The stable name of a kind, as the JSON output and the text output's brackets carry it.
QString KindName(TKind kind);

struct TFinding {
    QString File;
    int Line = 0; // 0: the finding concerns the file as a whole
    TKind Kind = TKind::Structure;
    QString Text;
};

class TFindings
{
public:
    void Add(const QString& file, int line, TKind kind, const QString& text)
    {
        FItems.append({file, line, kind, text});
    }
    const QVector<TFinding>& Items() const { return FItems; }

private:
    QVector<TFinding> FItems;
};

} // namespace FolderCheck
