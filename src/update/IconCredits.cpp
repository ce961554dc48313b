/*
 * Produces the credit lines for the icons, tells whether an icon file name is accounted for, and
 * maps a horizontal position to the part of a line found there. Credits and IsCovered read the
 * same table, so a set added there is both credited and accepted.
 */
#include "update/IconCredits.h"

#include <QRegularExpression>

namespace IconCredits {
namespace {

struct TIconSet {
    QStringList Authors;
    const char* AuthorPage;
    const char* Licence;
    const char* LicencePage;
    const char* Files; // pattern of the file names in src/ui/icons
};

// The toolbar and menu icons are Tango's 16 and 22 pixel pictures (see CREDITS.md).
const TIconSet Sets[] = {
    {{QStringLiteral("Ulisse Perusin"), QStringLiteral("Steven Garrity"), QStringLiteral("Lapo Calamandrei"),
      QStringLiteral("Ryan Collier"), QStringLiteral("Rodney Dawes"), QStringLiteral("Andreas Nilsson"),
      QStringLiteral("Tuomas Kuosmanen"), QStringLiteral("Garrett LeSage"), QStringLiteral("Jakub Steiner")},
     "http://tango.freedesktop.org/Tango_Desktop_Project",
     "Public Domain",
     "http://tango.freedesktop.org/Tango_Icon_Library",
     "^[a-z-]+-(16|22)\\.png$"},
};

// The application icon is drawn for Vellox.
const char* const OwnFiles = "^vellox(-[0-9]+)?\\.(png|svg)$";

} // namespace

QVector<TIconCredit> Credits()
{
    QVector<TIconCredit> lines;
    for (const TIconSet& set : Sets) {
        // One line per author, each repeating the pages and licence of the set.
        for (const QString& author : set.Authors)
            lines.append({author, QString::fromLatin1(set.AuthorPage), QString::fromLatin1(set.Licence),
                          QString::fromLatin1(set.LicencePage)});
    }
    return lines;
}

// Expects a bare file name, as the patterns span the whole name and allow no slash.
// "edit-copy-16.png" and "vellox-32.png" are covered, "edit-copy-24.png" is not.
bool IsCovered(const QString& fileName)
{
    if (QRegularExpression(QString::fromLatin1(OwnFiles)).match(fileName).hasMatch())
        return true;
    for (const TIconSet& set : Sets) {
        if (QRegularExpression(QString::fromLatin1(set.Files)).match(fileName).hasMatch())
            return true;
    }
    return false;
}

TCreditPart PartAt(int x)
{
    // Both ends of a range belong to it; a position in neither range, such as a negative one,
    // gives None.
    if (x >= 0 && x <= AuthorPartEnd)
        return TCreditPart::Author;
    if (x >= LicencePartStart && x <= LicencePartEnd)
        return TCreditPart::Licence;
    return TCreditPart::None;
}

} // namespace IconCredits
