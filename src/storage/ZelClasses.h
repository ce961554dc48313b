#pragma once

#include "storage/ConfigLines.h"
#include "storage/StoreContext.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <QVector>

#include <functional>

// The one store for every data and settings file: an INI-like text file held in memory as a
// list of lines, with a marker line at the top and optional per-character scrambling.
//
// An object belongs to one operation of one caller: create it, read or write, release it.
// The file on disk changes only when the object is released with AutoSave on (or when Save()
// is called). Release during stack unwinding does not save, so an operation that fails half
// way leaves the file as it was.
class TConfigFile
{
public:
    using TEncoding = TConfigLines::TEncoding;

    static const QString Marker;
    // The scrambling key used when none is configured ("ScrambleKey" in the settings store).
    static constexpr quint16 DefaultScrambleKey = TScrambleKey::Default;

    // Reads the file when it exists; throws EFileError when it exists but cannot be read.
    // `mode` tells whether it is scrambled, with which key, and what its save respects.
    TConfigFile(const QString& fileName, const TFileMode& mode);
    // Saves when AutoSave is still on; throws EFileError when that save fails.
    ~TConfigFile() noexcept(false); // NOLINT(bugprone-exception-escape): a failed save must reach the caller
    TConfigFile(const TConfigFile&) = delete;
    TConfigFile& operator=(const TConfigFile&) = delete;

    // A reader: auto-save is off and stays off, so that reading never writes the file.
    static TConfigFile ForReading(const QString& fileName, const TFileMode& mode);

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    QDateTime ReadDate(const QString& section, const QString& key, const QDateTime& def) const;
    QString ReadBase64(const QString& section, const QString& key, const QString& def) const;
    // ReadString of several keys of one section in one walk (large index files): the values in
    // the order of `keys`, `def` for a key not found.
    QStringList ReadStrings(const QString& section, const QStringList& keys, const QString& def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteDate(const QString& section, const QString& key, const QDateTime& value);
    void WriteBase64(const QString& section, const QString& key, const QString& value);

    // Many sections of a large file in one walk (the activity index), instead of a lookup per
    // key. `idOf` gives the sections of interest a small number (-1: not of interest; names that
    // differ only in A-Z case must get the same one); `found` is called once for each of them
    // with its number, the values of `keys` as they stand in the file (Unescape gives what
    // ReadString would; empty where a key is missing; valid during the call) and `present`, whose
    // bit k tells that key k is there. As for every lookup, only the first section of a name
    // counts, and a section's keys reach to the first empty line.
    using TSectionId = std::function<int(QStringView name)>;
    using TSectionViews = QVarLengthArray<QStringView, 32>;
    using TSectionValues = std::function<void(int id, const TSectionViews& values, quint32 present)>;
    void ReadSections(const QStringList& keys, const TSectionId& idOf, const TSectionValues& found) const;

    bool SectionExists(const QString& section) const;
    bool KeyExists(const QString& section, const QString& key) const;
    void DeleteSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);
    // Clears `list` and adds every header's name in file order; nothing when `list` is null.
    void GetSections(QStringList* list) const;
    int GetSectionsCount() const;
    QString GetFirstSection() const;

    // Writes the file now, atomically (AtomicFile): scrambled when Encrypted, unless a character
    // of it would scramble to a line break; such a file is written plain, so that it reads back
    // whole. Throws EFileError.
    void Save();

    bool AutoSave() const { return FAutoSave; }
    void SetAutoSave(bool autoSave) { FAutoSave = autoSave && !FReader; }
    bool Encrypted() const { return FMode.Encrypted; }
    const TFileMode& Mode() const { return FMode; }
    const QString& FileName() const { return FFileName; }
    const QStringList& Items() const;
    TEncoding Encoding() const { return FEncoding; }

    // XOR of every UTF-16 code unit with `key`; the same call scrambles and unscrambles.
    static QString EnDecodeStrEx(const QString& text, quint16 key);
    // A key must keep surrogate pairs whole (at most 0x03FF) and must not turn a letter of the
    // code page (U+0020-U+007E, U+00A0-U+00FF) into CR or LF.
    static bool IsValidScrambleKey(uint key);

    // Stored text forms, also used by callers that show stored texts as they stand.
    static QString DateToText(const QDateTime& value);
    // Throws EConvertError when the text is no date.
    static QDateTime TextToDate(const QString& text);
    // A stored whole number as ReadInteger reads it; throws EConvertError when it is none.
    static int TextToInteger(const QString& text);
    static QString Escape(const QString& value);
    static QString Unescape(const QString& stored);
    static QString Unescape(QStringView stored);
    // Whether a value reads back as written. It does not when it holds an escape sequence as
    // text ("|chr:#13|", "|chr:#10|") or builds one with the escape of a line break beside it;
    // the writers refuse such a value (EVelloxError) instead of storing a line break.
    static bool IsStorable(const QString& value);
    // "chr:#13" and "chr:#10": a list entry of exactly this text becomes an escape sequence
    // between the "|" that separate the entries of a stored list.
    static bool IsEscapeWord(const QString& text);
    // What follows the quoted entry when a list refuses such a word.
    static QString EscapeWordRefusal();

private:
    TConfigFile(const QString& fileName, const TFileMode& mode, bool reader);

    void load();
    int lineCount() const;
    QStringView lineAt(int index) const;
    // Index of the first header line of `section`, or -1.
    int findHeader(const QString& section) const;
    // Index of the key line inside the section starting after `header`, or -1.
    int findKey(int header, const QString& key) const;
    bool lookup(const QString& section, const QString& key, QString* value) const;
    void writeValue(const QString& section, const QString& key, const QString& value);
    void appendLine(const QString& line);
    void insertLine(int index, const QString& line);
    void replaceLine(int index, const QString& line);
    void rebuildIndex() const;

    QString FFileName;
    TFileMode FMode;
    bool FAutoSave = true;
    bool FReader = false;
    TEncoding FEncoding = TEncoding::Utf8;
    TConfigLines FLines;
    // What a writer read, for the store's checks (FMode.Store.Checks) at its save.
    TFileStamp FLoaded;
    // Items() as a list, made when asked for.
    mutable QStringList FItems;
    mutable bool FItemsValid = false;
    int FUncaughtAtCreate;

    // Lower-cased (A-Z) header line -> index of its first occurrence.
    mutable QHash<QString, int> FHeaders;
    mutable bool FIndexValid = false;
};
