#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The credits of the icon set the program ships (src/ui/icons), one line per author.
namespace IconCredits {

struct TIconCredit {
    QString Author;
    QString AuthorPage;
    QString Licence;     // "CC BY 3.0", "MIT Licence", "Free for commercial use", ...
    QString LicencePage; // empty when the licence has no page
};

// Every line, in the order shown.
QVector<TIconCredit> Credits();

// Whether the icon file `fileName` (a name in src/ui/icons) belongs to a credited set or is the
// program's own.
bool IsCovered(const QString& fileName);

// A credit line is two links side by side: which one lies `x` pixels from the line's left edge.
enum class TCreditPart { None, Author, Licence };
constexpr int AuthorPartEnd = 165;
constexpr int LicencePartStart = 168;
constexpr int LicencePartEnd = 400;
TCreditPart PartAt(int x);

} // namespace IconCredits
