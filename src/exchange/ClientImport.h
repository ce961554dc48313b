#pragma once

#include "activities/RiskCriteria.h"
#include "exchange/ExchangeFields.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

#include <functional>

// Reads an exchange file of a whole client (ClientExchange) into a new client: everything is
// checked first, against the rules of docs/vellox-client.schema.json and the program's own
// limits, and nothing is written while any value is refused; then the files are written into a
// working folder in the data folder (ExchangeStaging) through the store, and the folder is
// renamed to the client's name when all of them are on disk. The client's history comes over
// as it was, versions, dates and authors included; client.ini notes the import in
// "date_imported" and "author_imported".
namespace ClientImport {

// The largest exchange file read, and the largest TOM attachment in it.
inline constexpr qint64 MaxFileBytes = qint64(64) << 20;
inline constexpr qint64 MaxRtfBytes = qint64(16) << 20;

struct TSection {
    QString Name;
    ExchangeFields::TStoredValues Values;
};

// A config file of the client, its path relative to the client folder.
struct TIniFile {
    QString Path;
    QVector<TSection> Sections;
};

struct TRawFile {
    QString Path;
    QByteArray Bytes;
};

// The risk picture of a controller activity, drawn from its current version.
struct TPicture {
    int Number = 0;
    RiskCriteria::TRatings Severity = RiskCriteria::StartRatings();
    RiskCriteria::TRatings Likelihood = RiskCriteria::StartRatings();
};

// What an exchange file becomes, checked and ready to write.
struct TPlan {
    QString Name; // the name the file proposes
    QVector<TIniFile> Files;
    QVector<TRawFile> Toms;
    QVector<TPicture> Pictures;
    // Activity files of each side, deleted ones included.
    int RespActivities = 0;
    int ProcessorActivities = 0;
};

// Reads and checks the file. Throws ExchangeFields::EExchangeError: the place is the JSON
// Pointer of the first refused value, or the file itself (too large, no JSON, no exchange file,
// an unknown version of the format).
TPlan Read(const QString& fileName);
TPlan Check(const QByteArray& bytes);
TPlan Check(const QJsonObject& root);

// Why `name` cannot be the new client's name (empty, reserved, taken, characters a client's
// name cannot hold); empty when it can.
QString NameProblem(const QString& dataFolder, const QString& name);

// Writes the client `name` (NameProblem empty) into the data folder, scrambled as asked, the
// stamps of the import by `user`. All or nothing: on any failure the working folder is removed
// and no client folder exists. Throws EVelloxError.
void Write(const TPlan& plan, const QString& dataFolder, const QString& name, const TFileMode& mode,
           const QString& user);

// The refusal of a file, naming the first bad place.
QString RefusalMessage(const QString& fileName, const ExchangeFields::EExchangeError& error);
QString WriteFailedMessage(const QString& reason);
QString DoneMessage(const QString& name, const TPlan& plan);

// Tests: called after each file written into the working folder.
extern std::function<void(const QString& path)> AfterFileWritten;

} // namespace ClientImport
