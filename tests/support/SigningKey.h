#pragma once

#include <QByteArray>
#include <QString>

#include <sodium.h>

// An Ed25519 key pair of the kind the maker signs release packages with.
class SigningKey
{
public:
    SigningKey();
    QString PublicBase64() const;
    // The detached signature over `message`.
    QByteArray Sign(const QByteArray& message) const;

private:
    unsigned char FPublic[crypto_sign_PUBLICKEYBYTES];
    unsigned char FSecret[crypto_sign_SECRETKEYBYTES];
};
