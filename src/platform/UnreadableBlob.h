#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class UserDefaults;

// Keeping stored data that could not be read.
//
// When a stored blob cannot be decoded, whatever replaces it must not destroy the only copy: the
// bytes are first copied aside and the problem is logged (key, reason and size, never the
// contents, which may hold personal data). Nothing is written over the blob unless this copy
// succeeded.
//
// Every incident is kept on its own: the first under "<key>.unreadable", later ones under
// "<key>.unreadable.2", ".3" and so on, numbered in the order they happened; an earlier copy is
// never overwritten. Bytes already kept for the key are not kept twice (a blob that is read again
// before it was replaced is the same incident). At most `maxKeptPerKey` copies stay per key: when
// a new one is added beyond that, the oldest is dropped, and the drop is logged first.
namespace UnreadableBlob {

inline constexpr int maxKeptPerKey = 10;

// Where the first incident of `key` is kept: "<key>.unreadable".
QString backupKey(const QString &key);
// The keys holding the kept copies of `key`, oldest first.
QStringList keptKeys(const UserDefaults &defaults, const QString &key);

// Copies `bytes` aside for `key` and logs why. False when the copy did not reach the store.
bool keep(UserDefaults &defaults, const QString &key, const QByteArray &bytes, const QString &reason);

} // namespace UnreadableBlob
