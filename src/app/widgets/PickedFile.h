#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A file the user picked to attach: checked for size before a byte is read, then read whole.
// The caller shows `error` when there is one and keeps nothing of the file.
struct PickedFile {
    static constexpr qint64 maximumBytes = 20'000'000;

    QString fileName; // the last part of the path
    QByteArray bytes;
    QString error; // "File is too large (max 20 MB).", "Could not read file: …"; empty when read

    bool isRead() const { return error.isEmpty(); }

    static PickedFile read(const QString &path, qint64 maximum = maximumBytes);
};
