#pragma once

#include "backup/EncryptedZipFile.h"

#include <QString>

// What a restore refuses to unpack before it writes a byte: more than the target's file system
// has room for, and entries that no data folder holds (a decompression bomb). While extracting,
// TEncryptedZipFile stops an entry that inflates beyond its declared size.
namespace RestoreLimits {

// Room that a restore leaves free on the data folder's file system.
constexpr qint64 SpaceReserve = qint64(16) * 1024 * 1024;
// Files of a data folder compress about 5-10:1 (text) or not at all (pictures); an entry larger
// than SuspectSize that compresses better than MaxRatio:1 is none of them.
constexpr qint64 SuspectSize = qint64(100) * 1024 * 1024;
constexpr qint64 MaxRatio = 100;

// Throws EZipError (in German) for an entry that looks like a decompression bomb.
void CheckEntry(const TZipEntry& entry);
// What `size` bytes take on disk (whole blocks).
qint64 SpaceFor(qint64 size);
// Throws EVelloxError with the needed and the free space when `needed` bytes do not fit on the
// file system of `folder` with SpaceReserve left.
void CheckSpace(qint64 needed, const QString& folder);

// "1,5 GB" and the like.
QString SizeText(qint64 bytes);

} // namespace RestoreLimits
