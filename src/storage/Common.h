#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// Small text helpers shared by every dialog and file routine.

// Lower-cases A-Z only, as names in files and folders have always been compared.
QString LowerAZ(QString text);
// The program's two orders of text; each is below, equal to or above 0 as `a` sorts before,
// with or after `b`.
// By the letters A-Z only: ordinal, with a-z taken as A-Z and every other character as it is
// ("_" after the letters, "Ä" after "Z"): the main window's lists, TOM titles, the registers.
int CompareTextAZ(const QString& a, const QString& b);
// By the rules of the German language, letter case ignored, as the platform sorts words: "Ä" with
// "A", hyphens and apostrophes counted only between texts that are equal without them. The
// evaluation, the editors' lists, the users, the TOM measures.
int CompareTextLocale(const QString& a, const QString& b);

// Appends to `list`, in order, every piece of `text` that is followed by `separator`; text after
// the last separator is dropped, pieces may be empty. Nothing happens when `separator` or
// `text` is empty. `list` is not cleared.
void Explode(const QString& separator, const QString& text, QStringList& list);
// The same pieces, each cut to its first 255 characters.
QVector<QString> Explode(const QString& separator, const QString& text);

// Keeps only the characters of `text` that occur in `allowed`.
QString TrimEx(const QString& text, const QString& allowed);
// Drops the characters of `text` that occur in `forbidden`.
QString TrimExBlacklist(const QString& text, const QString& forbidden);

// The printed form of an activity's state: "Aktiv", "Pausiert", "Gelöscht", else as stored.
QString TranslateProcessState(const QString& state);

// Text of a plain file: UTF-8 or UTF-16 when it says so by a byte-order mark or decodes without
// error, else Windows-1252.
QString DecodePlainText(const QByteArray& bytes);
