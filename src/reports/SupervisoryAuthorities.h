#pragma once

#include <QList>
#include <QString>

// The data protection supervisory authorities offered as recipients of the record, with the
// public contact address that each of them publishes.
namespace SupervisoryAuthorities {

struct TAuthority {
    QString Name;
    QString Mail;
};

// The 18 authorities in the order of the recipient list; the first is the default recipient.
const QList<TAuthority>& All();

// The address that goes with a recipient name typed or chosen: the address of the authority
// whose name equals `name` when both are lower-cased, else `current` unchanged.
QString AddressFor(const QString& name, const QString& current);

// What may be typed or pasted into the recipient's address field.
extern const QString AddressChars;

} // namespace SupervisoryAuthorities
