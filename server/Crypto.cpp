/*
 * Each function turns Qt types into the pointers and lengths libsodium expects and returns the
 * result as bytes or text. initialise() has to succeed before the rest is used. No state is kept
 * between calls.
 */
#include "Crypto.h"

#include <sodium.h>

namespace Crypto {

bool initialise()
{
    // sodium_init() gives 1 when it has already run, so only a negative result is a failure.
    return sodium_init() >= 0;
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    randombytes_buf(bytes.data(), static_cast<size_t>(bytes.size()));
    return bytes;
}

QString randomToken(int bytes)
{
    // The default 32 bytes give 43 characters.
    return QString::fromLatin1(base64Url(randomBytes(bytes)));
}

QByteArray base64Url(const QByteArray &data)
{
    return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

std::optional<QByteArray> fromBase64Url(const QByteArray &text)
{
    // Without the abort flag Qt skips invalid characters and decodes the rest. Empty text is valid
    // and gives empty bytes, not nothing.
    auto result = QByteArray::fromBase64Encoding(
        text, QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return result.decoded;
}

QByteArray sha256Hex(const QByteArray &data)
{
    QByteArray digest(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256(reinterpret_cast<unsigned char *>(digest.data()),
        reinterpret_cast<const unsigned char *>(data.constData()), static_cast<unsigned long long>(data.size()));
    return digest.toHex();
}

QByteArray hmacSha256(const QByteArray &key, const QByteArray &message)
{
    QByteArray mac(crypto_auth_hmacsha256_BYTES, Qt::Uninitialized);
    crypto_auth_hmacsha256_state state;
    // The init, update, final form takes a key of any length; the one-call form is fixed to 32
    // bytes.
    crypto_auth_hmacsha256_init(
        &state, reinterpret_cast<const unsigned char *>(key.constData()), static_cast<size_t>(key.size()));
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char *>(message.constData()),
        static_cast<unsigned long long>(message.size()));
    crypto_auth_hmacsha256_final(&state, reinterpret_cast<unsigned char *>(mac.data()));
    return mac;
}

bool constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    // sodium_memcmp() reads the same count from both sides, so lengths must match first; only the
    // length can show in the timing.
    if (a.size() != b.size())
        return false;
    return sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

bool hmacSha256Verify(const QByteArray &key, const QByteArray &message, const QByteArray &mac)
{
    return constantTimeEqual(hmacSha256(key, message), mac);
}

QByteArray hashPassword(const QString &password)
{
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Fails chiefly when the memory for the hash cannot be had. The result is then empty, which a
    // caller must check before storing it.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    // The string ends at its NUL and carries salt and cost limits, so verifyPassword() needs
    // nothing else.
    return QByteArray(out);
}

bool verifyPassword(const QByteArray &storedHash, const QString &password)
{
    // An empty hash matches no password, not even an empty one.
    if (storedHash.isEmpty())
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(
               storedHash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
        == 0;
}

} // namespace Crypto
