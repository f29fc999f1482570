#pragma once

#include <QByteArray>
#include <QString>

class UserDefaults;

// Keeping stored data that could not be read.
//
// When a stored blob cannot be decoded, whatever replaces it must not destroy the only copy: the
// bytes are first copied to "<key>.unreadable" and the problem is logged (key, reason and size,
// never the contents, which may hold personal data). Nothing is written over the blob unless this
// copy succeeded.
namespace UnreadableBlob {

QString backupKey(const QString &key);

// Copies `bytes` to "<key>.unreadable" and logs why. False when the copy did not reach the store.
bool keep(UserDefaults &defaults, const QString &key, const QByteArray &bytes, const QString &reason);

} // namespace UnreadableBlob
