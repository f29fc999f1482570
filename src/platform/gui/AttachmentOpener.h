#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Hands attachment bytes to the desktop. A copy is written under a plain file name into one
// private folder the application makes per run (readable by the user only, removed at exit), and
// only PDFs and pictures are opened; any other file is left for the caller to offer for saving,
// never run. File names come from records and are not trusted: the copy's name is reduced to a
// plain name inside that folder.
namespace AttachmentOpener {

enum class Kind { pdf, image, other };
// By the name's extension, whatever its case ("SCAN.PDF" is a PDF).
Kind kindOf(const QString &fileName);

// The last component of `name` with "/", "\", ":" and control characters replaced by "-" and
// leading dots removed; `fallback` when nothing is left.
QString plainName(const QString &name, const QString &fallback = QStringLiteral("document.bin"));

// The run's private folder; empty when it could not be made.
QString folder();

// Writes `bytes` to `<folder>/<prefix><plain name>`, replacing an older copy. The path, or none
// with the reason in `error`.
std::optional<QString> writeCopy(
    const QByteArray &bytes, const QString &name, const QString &prefix = QString(), QString *error = nullptr);

enum class Outcome {
    opened, // handed to the desktop
    notOpenable, // neither a PDF nor a picture: offer saving instead
    failed, // no bytes, the copy could not be written or the desktop refused; see `error`
};
Outcome open(const QByteArray &bytes, const QString &name, const QString &prefix = QString(), QString *error = nullptr);

// Shows a file in the desktop's file manager (its FileManager1 D-Bus service), else (no file
// manager on the bus, or none answering within 3 s) opens the folder holding it. Returns at once.
void reveal(const QString &path);

// Replaces the desktop hand-over (tests record what would open); an empty launcher restores it.
void setLauncher(std::function<bool(const QUrl &)> launcher);

} // namespace AttachmentOpener
