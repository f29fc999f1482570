/*
 * Takes an export from a proposed name to a written file. askForDestination() cleans the name,
 * lets the user choose and hands over a path with a suffix; saveText() then builds and writes the
 * text in that same callback, while writePDFTable() takes a path already chosen and works on a
 * pool thread. Failures travel as an optional reason, where nothing means success, and end in an
 * alert and the caller's finished callback.
 */
#include "app/export/ExportFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace ExportFile {

namespace {
// While this function object is empty, askForDestination() opens the real file panel.
Presenter &presenter()
{
    static Presenter p;
    return p;
}
} // namespace

void setPresenter(Presenter p)
{
    presenter() = std::move(p);
}

// Turns a proposed name into one that stays a single path component and is not a hidden file:
// "../a:b" first becomes "..-a-b", then "-a-b" once the leading dots are gone. A name with nothing
// but spaces left becomes "Untitled".
QString safeFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const bool unsafe = c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control;
        safe.append(unsafe ? QChar(u'-') : c);
    }
    qsizetype dots = 0;
    while (dots < safe.size() && safe.at(dots) == u'.')
        ++dots;
    safe.remove(0, dots);
    return safe.trimmed().isEmpty() ? u"Untitled"_s : safe;
}

QString startFolder()
{
    // The location can be empty or name a folder that does not exist, hence the check before the
    // home folder is used instead.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString defaultSuffix(const QString &proposedName, const QString &nameFilter)
{
    // Takes the first plain extension in the filter: "CSV (*.csv *.txt)" gives "csv". A filter
    // such as "*.*" does not match, and the name's own suffix is used.
    static const QRegularExpression pattern(u"\\*\\.([A-Za-z0-9]+)"_s);
    if (const QRegularExpressionMatch match = pattern.match(nameFilter); match.hasMatch())
        return match.captured(1);
    return QFileInfo(proposedName).suffix();
}

QString withDefaultSuffix(const QString &path, const QString &suffix)
{
    // A suffix the user typed wins: with "csv", "list" becomes "list.csv" but "list.txt" stays as
    // it is.
    if (suffix.isEmpty() || path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + suffix;
}

void askForDestination(
    QWidget *parent, const QString &proposedName, const QString &nameFilter, std::function<void(const QString &)> done)
{
    const QString name = safeFileName(proposedName);
    const QString suffix = defaultSuffix(name, nameFilter);
    // The panel adds the suffix itself (and asks before replacing that file); a native panel or a
    // test's presenter may not, so the chosen path gets it here as well.
    auto chosen = [suffix, done = std::move(done)](const QString &path) {
        // An empty path means nothing was chosen; `done` is then not called at all.
        if (!path.isEmpty())
            done(withDefaultSuffix(path, suffix));
    };
    if (presenter()) {
        presenter()(parent, name, nameFilter, std::move(chosen));
        return;
    }
    auto *panel = new QFileDialog(parent);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setNameFilter(nameFilter);
    panel->setDefaultSuffix(suffix);
    // Never the program's working folder: the documents folder, with the proposed name in it.
    panel->setDirectory(startFolder());
    panel->selectFile(QDir(startFolder()).filePath(name));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(panel, &QFileDialog::fileSelected, panel, std::move(chosen));
    // open() returns at once and the choice arrives later, so the callback must own what it uses;
    // the panel deletes itself when closed.
    panel->open();
}

std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place only at commit(), so a failure
    // before that leaves an existing file at `path` untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        // Read before cancelWriting(), which sets an error of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

// Runs `work` on a pool thread and `done` on the GUI thread. `work` runs even if the context is
// deleted meanwhile, so it must own its data and leave widgets alone; `done` is dropped when the
// context is gone or was null.
void runInBackground(QObject *context, std::function<std::optional<QString>()> work,
    std::function<void(const std::optional<QString> &)> done)
{
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([guard, work = std::move(work), done = std::move(done)] {
        const std::optional<QString> error = work();
        // Back on the GUI thread; the context is checked there, where it can be deleted.
        QMetaObject::invokeMethod(
            qApp,
            [guard, error, done] {
                if (guard)
                    done(error);
            },
            Qt::QueuedConnection);
    });
}

// Shows the alert without blocking: the caller goes on while it is open, and the alert deletes
// itself when closed.
void showWriteError(QWidget *parent, const QString &path, const QString &reason)
{
    auto *alert = new QMessageBox(QMessageBox::Warning, u"Export failed"_s,
        u"“%1” could not be written."_s.arg(QFileInfo(path).fileName()), QMessageBox::Ok, parent);
    alert->setInformativeText(reason);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setObjectName(u"exportFailedAlert"_s);
    alert->open();
}

// `content` is called only after a path is chosen, so a cancelled export builds no text. It runs
// in the callback itself, not on a pool thread.
void saveText(QWidget *parent, const QString &proposedName, std::function<QString()> content,
    std::function<void(const QString &path, const QString &error)> finished)
{
    QPointer<QWidget> guard(parent);
    askForDestination(parent, proposedName, csvFilter(),
        [guard, content = std::move(content), finished = std::move(finished)](const QString &path) {
            const std::optional<QString> error = writeAtomically(path, content().toUtf8());
            // The alert needs the parent, which may be gone by now; `finished` is called either
            // way, with an empty error on success.
            if (error && guard)
                showWriteError(guard, path, *error);
            if (finished)
                finished(path, error.value_or(QString()));
        });
}

void writePDFTable(QWidget *parent, const QString &path, const QString &title, const QString &subtitle,
    const QList<PDFTableExporter::Column> &columns, const QList<QStringList> &rows,
    std::function<void(const QString &path, const QString &error)> finished)
{
    QPointer<QWidget> guard(parent);
    // The work captures copies of the title, columns and rows, so the caller's own may change or
    // go while the PDF is written. With `parent` as the context, its deletion drops the alert and
    // `finished` alike.
    runInBackground(
        parent,
        [=]() -> std::optional<QString> {
            QString error;
            if (PDFTableExporter::exportTable(title, subtitle, columns, rows, path, true, std::nullopt, &error))
                return std::nullopt;
            // An empty reason would reach `finished` looking like success, so a general text takes
            // its place.
            return error.isEmpty() ? u"The PDF could not be written."_s : error;
        },
        [guard, path, finished = std::move(finished)](const std::optional<QString> &error) {
            if (error && guard)
                showWriteError(guard, path, *error);
            if (finished)
                finished(path, error.value_or(QString()));
        });
}

} // namespace ExportFile
