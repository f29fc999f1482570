#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Thin wrappers over libsodium: random tokens, hashes, HMAC and Argon2id password hashes.
// Every comparison of secrets here is constant-time; nothing here logs its inputs.
namespace Crypto {

bool initialise();

QByteArray randomBytes(int count);
// URL-safe random token text of `bytes` random bytes (no padding).
QString randomToken(int bytes = 32);

QByteArray base64Url(const QByteArray &data);
std::optional<QByteArray> fromBase64Url(const QByteArray &text);

QByteArray sha256Hex(const QByteArray &data);
QByteArray hmacSha256(const QByteArray &key, const QByteArray &message);
bool hmacSha256Verify(const QByteArray &key, const QByteArray &message, const QByteArray &mac);
bool constantTimeEqual(const QByteArray &a, const QByteArray &b);

// Argon2id in libsodium's self-describing string form.
QByteArray hashPassword(const QString &password);
bool verifyPassword(const QByteArray &storedHash, const QString &password);

} // namespace Crypto
