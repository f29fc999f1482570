#pragma once

#include "app/export/PDFTableExporter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;
class QWidget;

// How a screen's export asks where the file goes, writes it, and tells the user when the write
// failed. A failed write is always shown; it is never reported as done.
namespace ExportFile {

// A file name proposed from record text or a date that every file system takes: "/", "\\", ":" and
// control characters become "-" and leading dots go (a name such as "M/Y Aurora" would otherwise
// name a folder). A name left empty becomes "Untitled". The panel applies it to every proposal.
[[nodiscard]] QString safeFileName(const QString &name);

// The folder a save panel starts in: the user's documents folder, else the home folder.
[[nodiscard]] QString startFolder();

// The suffix of the format a save panel writes: the first "*.<suffix>" pattern of `nameFilter`,
// else the proposed name's own suffix; empty when neither has one.
[[nodiscard]] QString defaultSuffix(const QString &proposedName, const QString &nameFilter);
// `path`, with "." and `suffix` added when its file name has no suffix of its own (as a save
// panel's default suffix works: "Aurora Tasks" becomes "Aurora Tasks.pdf", "log.txt" stays).
[[nodiscard]] QString withDefaultSuffix(const QString &path, const QString &suffix);

// Asks for a destination with a save panel that does not block its window; `done` runs on the
// GUI thread with the chosen path, never when the panel is cancelled. The panel proposes
// `safeFileName(proposedName)` in `startFolder()`, and a name typed without a suffix gets the
// format's (`defaultSuffix`), whichever panel answered.
using Presenter = std::function<void(QWidget *parent, const QString &proposedName, const QString &nameFilter,
    std::function<void(const QString &)> done)>;
void askForDestination(
    QWidget *parent, const QString &proposedName, const QString &nameFilter, std::function<void(const QString &)> done);
// Replaces the save panel (tests answer it directly); an empty presenter restores the panel.
void setPresenter(Presenter presenter);

inline QString csvFilter()
{
    return QStringLiteral("Comma-separated text (*.csv)");
}
inline QString pdfFilter()
{
    return QStringLiteral("PDF document (*.pdf)");
}

// Writes the bytes to `path`, replacing the file atomically; the reason when it could not.
[[nodiscard]] std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes);

// Runs `work` on a worker thread and hands its error (none on success) to `done` on the thread of
// `context`; `done` is dropped when `context` is gone by then.
void runInBackground(QObject *context, std::function<std::optional<QString>()> work,
    std::function<void(const std::optional<QString> &)> done);

// The alert of a failed export: "Export failed" with the file and the reason.
void showWriteError(QWidget *parent, const QString &path, const QString &reason);

// Asks for a destination, then writes the text made by `content` (UTF-8, atomically); a failed
// write is shown. `finished` gets the path and the error ("" when written).
void saveText(QWidget *parent, const QString &proposedName, std::function<QString()> content,
    std::function<void(const QString &path, const QString &error)> finished = {});

// Writes a landscape table PDF with the shared table writer on a worker thread; a failed write is
// shown over `parent`. `finished` runs on the GUI thread with the path and the error ("" when
// written).
void writePDFTable(QWidget *parent, const QString &path, const QString &title, const QString &subtitle,
    const QList<PDFTableExporter::Column> &columns, const QList<QStringList> &rows,
    std::function<void(const QString &path, const QString &error)> finished = {});

} // namespace ExportFile
