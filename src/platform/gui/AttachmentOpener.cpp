/*
 * Attachment bytes pass through three steps: the name's extension decides whether they may be
 * opened, a copy is written into the run's folder, and its local URL goes to the launcher. Showing
 * a file in its folder is a separate path that asks the file manager over D-Bus and falls back to
 * the same launcher. That launcher is shared state for the whole process.
 */
#include "platform/gui/AttachmentOpener.h"

#include "platform/SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtDebug>

using namespace Qt::Literals::StringLiterals;

namespace AttachmentOpener {

namespace {

// Returned by reference so that setLauncher() can assign to it. An empty function means the
// desktop is used.
std::function<bool(const QUrl &)> &launcher()
{
    static std::function<bool(const QUrl &)> current;
    return current;
}

bool launch(const QUrl &url)
{
    if (launcher())
        return launcher()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace

Kind kindOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"pdf"_s)
        return Kind::pdf;
    static const QStringList pictures {
        u"png"_s, u"jpg"_s, u"jpeg"_s, u"gif"_s, u"heic"_s, u"heif"_s, u"tif"_s, u"tiff"_s, u"bmp"_s, u"webp"_s};
    return pictures.contains(suffix) ? Kind::image : Kind::other;
}

QString plainName(const QString &name, const QString &fallback)
{
    QString last = name;
    // Both separators count on every platform, so "a/b\scan.pdf" becomes "scan.pdf".
    const qsizetype slash = std::max(last.lastIndexOf(u'/'), last.lastIndexOf(u'\\'));
    if (slash >= 0)
        last = last.mid(slash + 1);
    QString plain;
    plain.reserve(last.size());
    for (const QChar c : last)
        plain.append(c == u':' || c.category() == QChar::Other_Control ? QChar(u'-') : c);
    // Without this step ".." would survive as a name that means the parent folder. Here it becomes
    // empty and the fallback takes over.
    qsizetype dots = 0;
    while (dots < plain.size() && plain.at(dots) == u'.')
        ++dots;
    plain = plain.mid(dots);
    return plain.isEmpty() ? fallback : plain;
}

QString folder()
{
    // One folder per run, made on first use and removed when the application exits.
    static QTemporaryDir dir(QDir::tempPath() + u"/corvanta-XXXXXX"_s);
    return dir.isValid() ? dir.path() : QString();
}

std::optional<QString> writeCopy(const QByteArray &bytes, const QString &name, const QString &prefix, QString *error)
{
    const QString base = folder();
    if (base.isEmpty()) {
        if (error)
            *error = u"The private folder for opened files could not be made."_s;
        return std::nullopt;
    }
    // The prefix has an empty fallback, so no prefix adds nothing, while an unusable name still
    // becomes "document.bin". With prefix "7_" and name "../a.pdf" the file is "7_a.pdf".
    const QString path = QDir(base).filePath(plainName(plainName(prefix, QString()) + plainName(name)));
    if (QFileInfo(path).absolutePath() != QFileInfo(base).absoluteFilePath()) {
        if (error)
            *error = u"The file name is not a plain name."_s;
        qWarning().noquote() << "AttachmentOpener: refused the name" << name;
        return std::nullopt;
    }
    // QSaveFile writes to a temporary file and renames it in commit(), so a failed write leaves an
    // older copy intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return path;
}

Outcome open(const QByteArray &bytes, const QString &name, const QString &prefix, QString *error)
{
    if (bytes.isEmpty()) {
        if (error)
            *error = u"The file holds no data."_s;
        return Outcome::failed;
    }
    // Decided before anything is written, so a refused kind leaves no copy behind and `error`
    // untouched.
    if (kindOf(name) == Kind::other)
        return Outcome::notOpenable;
    const std::optional<QString> path = writeCopy(bytes, name, prefix, error);
    if (!path)
        return Outcome::failed;
    if (!launch(QUrl::fromLocalFile(*path))) {
        if (error)
            *error = u"No application could open the file."_s;
        return Outcome::failed;
    }
    return Outcome::opened;
}

void reveal(const QString &path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s,
        u"/org/freedesktop/FileManager1"_s, u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
    call << QStringList {QUrl::fromLocalFile(path).toString()} << QString();
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    // Neither the bus nor the file manager is waited for: the answer comes back to the event loop.
    QObject *app = QCoreApplication::instance();
    SessionBus::whenConnected(app, [app, call, folder](QDBusConnection bus) {
        if (!bus.isConnected()) {
            launch(folder);
            return;
        }
        // The call gives up after 3000 ms and then finishes as an error, which leads to the folder
        // fallback below.
        auto *answer = new QDBusPendingCallWatcher(bus.asyncCall(call, 3000), app);
        QObject::connect(answer, &QDBusPendingCallWatcher::finished, app, [answer, folder] {
            // The watcher is still emitting its signal here, so its deletion has to wait for the
            // event loop.
            answer->deleteLater();
            if (answer->isError())
                launch(folder);
        });
    });
}

void setLauncher(std::function<bool(const QUrl &)> value)
{
    launcher() = std::move(value);
}

} // namespace AttachmentOpener
