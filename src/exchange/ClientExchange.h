#pragma once

#include "storage/ClientFolder.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// A whole client as one exchange file: UTF-8 JSON with a JSON-LD context that maps the fields of
// the record to the W3C Data Privacy Vocabulary. docs/vellox-client.schema.json describes it;
// ExchangeFields holds the keys, ClientImport reads it back.
//
//   {"@context": ..., "@type": "Client", "format": "vellox-client", "formatVersion": 1,
//    "exported": {"date", "author", "program"},   // ignored when read
//    "name": the client's folder name,
//    "client": {"stamp", "versions": [{"version": n, CLIENT<n>}]},        // client.ini
//    "categories": {"stamp", "lists": CATEGORIES, "backup": CATEGORIES-BACKUP},
//    "departments" / "subcontractors": {"stamp", "records": [{"section", keys}]},
//    "toms": [{"kind": "VA"|"AV", "title", "rtf"}],
//    "todo": ["name", ...],
//    "activities": {"controller"|"processor": {
//        "index": {"stamp", "entries": [{"number": n, keys of "<n>"}]},
//        "records": [{"@type": "dpv:Process", "number": n, "stamp",
//                     "versions": [{"@type": "dpv:Process", "version": v, VERSION<v>}]}]}}}
//
// A part is left out when its file (or section) does not exist. Numbers are JSON numbers, dates
// ISO 8601 in local time like the files ("2026-01-15T08:00:00"), an empty stored date null.
namespace ClientExchange {

inline const QString Format = QStringLiteral("vellox-client");
inline constexpr int FormatVersion = 1;
inline const QString Vocabulary = QStringLiteral("https://www.norvane.de/vellox/exchange/1#");

// The JSON-LD context of the file.
QJsonObject Context();

// Reads every file of the client. Throws EVelloxError (ExchangeFields::EExchangeError naming
// the file, section and key of a stored value that does not convert).
QJsonObject Export(const TClientFolder& client, const QString& author);

// The file's bytes: indented UTF-8.
QByteArray Bytes(const QJsonObject& root);

// Exports the client into `fileName`, atomically. Throws EVelloxError; an export larger than
// an import would take is refused.
void WriteFile(const TClientFolder& client, const QString& fileName, const QString& author);

// The message after a successful export.
QString DoneMessage(const QString& fileName);
// A refused export, with the reason.
QString FailedMessage(const QString& reason);

} // namespace ClientExchange
