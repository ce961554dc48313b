#pragma once

#include "commondata/TomKind.h"
#include "storage/AtomicFile.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QTextDocument;

// The TOM attachments of a client: RTF files named kind + "_" + title + ".rtf" in the client's
// folder "TOM". Names are matched without regard to letter case everywhere, as the attachments
// were made on file systems that ignore it.
namespace TomFiles {

// ---- the title of a new attachment ----
extern const QString TitleFilter; // the characters the title field accepts
constexpr int TitleMaxLength = 50;
extern const QString DefaultTitle; // "Standard TOM"
// A typed key is kept when it is in the filter or one of the editing keys 3, 8, 17, 22, 24.
bool AcceptsTitleKey(QChar key);
// Pasted text: only the characters of the filter.
QString FilterTitle(const QString& text);

// Upper-cases a-z only; umlauts and "ß" stay.
QString UpperAZ(const QString& text);

// ---- names ----
struct TTomEntry {
    TTomKind Kind;
    QString Title;    // as in the file name
    QString FileName; // full path
};

// The client's TOM folder (an existing one in another letter case is taken as it is).
QString Folder(const QString& clientFolder);
// Folder + kind + "_" + title + ".rtf"; throws EVelloxError for a title that would leave the folder.
QString FileName(const QString& clientFolder, TTomKind kind, const QString& title);
// "VA " + title, a-z upper-cased: the row of an activity editor.
QString Caption(TTomKind kind, const QString& title);
// The file of an activity editor's row: kind + "_" + caption from its fourth character on.
QString FileNameFromCaption(const QString& clientFolder, const QString& caption);

// Every attachment of the folder: files (not folders) with the extension ".rtf" whose name
// begins with "VA_" or "AV_" and has a title before its first point; any letter case. Sorted
// by kind, then title; titles that differ only in letter case count once.
QVector<TTomEntry> List(const QString& clientFolder);
// The captions of one kind, sorted.
QStringList Captions(const QString& clientFolder, TTomKind kind);

// The path of the file as it exists, matching its name (and its folder's) without regard to
// letter case; empty when there is none.
QString FindIgnoringCase(const QString& fileName);
bool Exists(const QString& fileName);

// ---- load and save ----

// Resets the attributes of the file at `path` (a missing write permission is added, not through
// a link or to a file that `guard` keeps out of the data folder) and reads
// it: RTF, or plain text when it holds none. False, with the system's reason in `error`, when it
// cannot be read; the document is left as it was then.
bool ReadDocument(const QString& path, QTextDocument* document, const TWriteGuard& guard, QString* error);
// The same for an attachment named in any letter case. Throws EFileError whose message is the
// text to show.
void Load(const QString& fileName, QTextDocument* document, const TWriteGuard& guard);
// Creates the folder when missing and writes the document as RTF, atomically, over the file
// (an existing one in another letter case is replaced). Throws EFileError whose message is the
// text to show.
void Save(const QString& fileName, const QTextDocument& document, const TWriteGuard& guard);

// ---- texts ----
QString ExistsMessage(const QString& title);
QString MissingMessage(const QString& fileName);
QString OpenErrorMessage(const QString& fileName, const QString& error);
QString FolderErrorMessage(const QString& folder);
QString SaveErrorMessage(const QString& fileName, const QString& error);

} // namespace TomFiles
