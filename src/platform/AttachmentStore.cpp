/*
 * Keeps attachment bytes in files under a root folder, with one subfolder per user and kind.
 * Reads, deletes and writes all get their path from filePath(), which checks the names, creates
 * the directory and refuses links leading out of it. Writes go through QSaveFile, so the old file
 * stays until the new bytes are complete. The application-wide store is created on first use and
 * can be swapped through setShared().
 */
#include "platform/AttachmentStore.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcAttachments, "corvanta.attachments")

std::unique_ptr<AttachmentStore> &sharedInstance()
{
    static std::unique_ptr<AttachmentStore> instance;
    return instance;
}

// Always returns false, so a bool caller can return the call directly. Callers returning an
// optional ignore the result and return nullopt themselves.
bool refuse(const QString &what, const QString &name, QString *error)
{
    // The name itself may be hostile; log it quoted and bounded.
    const QString reason = u"refused %1 name \"%2\""_s.arg(what, name.left(80));
    qCCritical(lcAttachments).noquote() << "❌" << reason;
    if (error)
        *error = reason;
    return false;
}
} // namespace

bool AttachmentStore::isPlainFileName(const QString &name)
{
    // The leading-dot test rules out "." and hidden files as well as "..".
    if (name.isEmpty() || name.startsWith(u'.') || name == u".."_s)
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    // Stricter than a path component needs: "scan..pdf" is refused too, although it has no
    // separator.
    return !name.contains(u".."_s);
}

AttachmentStore::DetachedWrite AttachmentStore::detachedAttachmentWrite(
    const QString &, const QString &, const QString &, const QByteArray &)
{
    // An empty std::function throws when called, so callers must test the result before running
    // it.
    return {};
}

AttachmentStore &AttachmentStore::shared()
{
    auto &instance = sharedInstance();
    // The data folder is read once, here. AppPaths::configureDataDir must therefore run before the
    // first call, or the store stays rooted in the default location.
    if (!instance)
        instance = std::make_unique<FolderAttachmentStore>(AppPaths::dataDir() + u"/attachments"_s);
    return *instance;
}

void AttachmentStore::setShared(std::unique_ptr<AttachmentStore> store)
{
    // The previous store is destroyed at once, so no reference from shared() may be kept across
    // this call. Passing null makes the next shared() build a fresh folder store.
    sharedInstance() = std::move(store);
}

FolderAttachmentStore::FolderAttachmentStore(QString root) : m_root(std::move(root))
{
}

std::optional<QString> FolderAttachmentStore::attachmentDirectory(
    const QString &folder, const QString &userPart, QString *error)
{
    if (!isPlainFileName(folder)) {
        refuse(u"folder"_s, folder, error);
        return std::nullopt;
    }
    if (!isPlainFileName(userPart)) {
        refuse(u"user"_s, userPart, error);
        return std::nullopt;
    }
    // Both parts have passed the plain-name check, so the only separator is the one added here.
    // User "u1" and folder "photos" give "<root>/u1/photos".
    const QString path = QDir(m_root).filePath(userPart + u'/' + folder);
    // mkpath also succeeds when the folder already exists, so repeated calls are harmless.
    if (!QDir().mkpath(path)) {
        if (error)
            *error = u"cannot create the folder %1"_s.arg(path);
        qCWarning(lcAttachments).noquote() << "❌ cannot create the attachment folder" << path;
        return std::nullopt;
    }
    return path;
}

std::optional<QString> FolderAttachmentStore::filePath(
    const QString &fileName, const QString &folder, const QString &userPart)
{
    // An empty name means there is no attachment, so it returns quietly and is not logged as a
    // refusal.
    if (fileName.isEmpty())
        return std::nullopt;
    if (!isPlainFileName(fileName)) {
        refuse(u"file"_s, fileName, nullptr);
        return std::nullopt;
    }
    // The folder is created even for a load or a delete, so looking up a missing file can leave an
    // empty directory behind.
    const std::optional<QString> directory = attachmentDirectory(folder, userPart);
    if (!directory)
        return std::nullopt;
    const QString path = QDir(*directory).filePath(fileName);
    // Belt and braces: the resolved file must sit directly in its folder.
    if (QFileInfo(path).absoluteDir().absolutePath() != QDir(*directory).absolutePath()) {
        refuse(u"file"_s, fileName, nullptr);
        return std::nullopt;
    }
    // A link planted in the folder would carry reads and writes elsewhere: what the name resolves
    // to must itself lie in the folder.
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        // The canonical path is empty for a dangling link, which is refused as well. The directory
        // is compared in canonical form because the root itself may be reached through a link; a
        // link to a sibling file in the same folder passes.
        if (target.isEmpty() || QFileInfo(target).absolutePath() != QDir(*directory).canonicalPath()) {
            refuse(u"file"_s, fileName, nullptr);
            return std::nullopt;
        }
    }
    return path;
}

std::optional<QByteArray> FolderAttachmentStore::loadAttachmentFile(
    const QString &fileName, const QString &folder, const QString &userPart)
{
    const std::optional<QString> path = filePath(fileName, folder, userPart);
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file yields an empty array, which differs from the nullopt of a missing one.
    return file.readAll();
}

void FolderAttachmentStore::deleteAttachmentFile(
    const QString &fileName, const QString &folder, const QString &userPart)
{
    if (const std::optional<QString> path = filePath(fileName, folder, userPart); path && QFile::exists(*path))
        QFile::remove(*path);
}

std::optional<QString> FolderAttachmentStore::certificateAttachmentURL(const QString &fileName, const QString &userPart)
{
    const std::optional<QString> path = filePath(fileName, u"cert_attachments"_s, userPart);
    if (!path || !QFile::exists(*path))
        return std::nullopt;
    // The result is a plain file system path, not a URL with a scheme.
    return path;
}

bool FolderAttachmentStore::writeAttachmentFile(
    const QString &fileName, const QString &folder, const QString &userPart, const QByteArray &bytes, QString *error)
{
    // Checked before filePath() because that method takes no error string; here the refusal
    // reaches the caller, and an empty name is an error.
    if (fileName.isEmpty() || !isPlainFileName(fileName))
        return refuse(u"file"_s, fileName, error);
    const std::optional<QString> path = filePath(fileName, folder, userPart);
    if (!path) {
        // The folder's own reason ("cannot create the folder …") tells the user more.
        if (error && error->isEmpty())
            attachmentDirectory(folder, userPart, error);
        if (error && error->isEmpty())
            *error = u"no folder for %1"_s.arg(folder);
        return false;
    }
    QSaveFile file(*path);
    // The short-circuit order matters: commit() replaces the target only after every byte was
    // accepted. On an earlier failure the QSaveFile is destroyed uncommitted and the existing file
    // is left as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        qCWarning(lcAttachments).noquote() << "❌ attachment write failed:" << folder << fileName << file.errorString();
        return false;
    }
    return true;
}

AttachmentStore::DetachedWrite FolderAttachmentStore::detachedAttachmentWrite(
    const QString &fileName, const QString &folder, const QString &userPart, const QByteArray &bytes)
{
    // A store of the same folder does the write: this one may be gone by the time it runs.
    return [root = m_root, fileName, folder, userPart, bytes](QString *error) {
        FolderAttachmentStore store(root);
        return store.writeAttachmentFile(fileName, folder, userPart, bytes, error);
    };
}
