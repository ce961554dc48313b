/*
 * Makes a fresh Ed25519 key pair for each object: the constructor starts libsodium before it fills
 * both keys, and the other methods only read them.
 */
#include "support/SigningKey.h"

#include <stdexcept>

SigningKey::SigningKey()
{
    if (sodium_init() < 0)
        throw std::runtime_error("SigningKey: libsodium cannot start");
    crypto_sign_keypair(FPublic, FSecret);
}

QString SigningKey::PublicBase64() const
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(FPublic), sizeof FPublic).toBase64());
}

QByteArray SigningKey::Sign(const QByteArray& message) const
{
    QByteArray signature(crypto_sign_BYTES, '\0');
    // The signature length is fixed, so no length is asked back.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.constData()),
                         static_cast<unsigned long long>(message.size()), FSecret);
    return signature;
}
