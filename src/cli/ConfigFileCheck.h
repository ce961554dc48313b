#pragma once

#include "cli/CheckFindings.h"
#include "exchange/ExchangeFields.h"
#include "storage/StoreContext.h"

#include <QString>
#include <QVector>

#include <functional>

// The check of one file of the program's own kind: that it can be read, that its bytes are text
// of its encoding, the marker, the lines (sections, keys, empty lines as the store reads them),
// and the values that the keys' tables give a kind (numbers, truth values, dates, lists). It
// only reads, through the store's reader.
namespace FolderCheck {

// Larger files are reported, not read: no file of a data folder comes near it.
inline constexpr qint64 MaxCheckedSize = qint64(64) * 1024 * 1024;

struct TKeyLine {
    QString Key;
    QString Value; // as stored, escapes and all
    int Line = 0;
};

struct TSectionLines {
    QString Name;
    int Line = 0;
    // The keys as the store finds them: the first line of each key.
    QVector<TKeyLine> Keys;

    const TKeyLine* Key(const QString& key) const;
};

struct TConfigLines {
    bool Read = false;
    // The sections as the store finds them: the first of each name (A-Z case ignored).
    QVector<TSectionLines> Sections;
    // Sections given again, with the line of the repeated header.
    QVector<TSectionLines> Repeated;

    const TSectionLines* Section(const QString& name) const;
};

// The table of a section's keys; null for a section whose keys are not checked.
using TSchema = std::function<const ExchangeFields::TTable*(const QString& section)>;

struct TConfigCheck {
    QString Path;
    QString Relative;
    TFileMode Mode;
    TSchema Schema;
    // The sections are index entries named by their number: a repeated one is a number given
    // twice (reported by the caller), not a repeated section.
    bool NumberedSections = false;
};

// Whether `path` may be opened: a regular file (not a link, a pipe or a device) of at most
// MaxCheckedSize bytes. Otherwise the reason is added to `findings` and it returns false.
bool MayOpen(const QString& path, const QString& relative, TFindings& findings);

// Checks one file; a missing file gives no finding and Read false.
TConfigLines CheckConfigFile(const TConfigCheck& check, TFindings& findings);

} // namespace FolderCheck
