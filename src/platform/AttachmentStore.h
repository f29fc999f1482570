#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Attached files (photos, certificates, documents) on the local disk: one folder per user and kind
// of record ("<root>/<user part>/<kind folder>/<file name>"), no folder per record. Records keep
// only the bare file name; the folder follows from the kind and the signed-in user.
//
// Names that come from records are untrusted: a file name must be a plain name (no "/", "\\",
// "..", leading ".", control characters) and the resolved path must lie inside its folder;
// anything else is refused and logged, never touched. Writes are atomic (a reader sees the old
// file or the new one, never half a file) and report failure, so a caller can keep the bytes in
// its record until they have reached a file.
class AttachmentStore {
public:
    virtual ~AttachmentStore() = default;

    // The folder of a kind for a user, created with its parents when missing; nothing (and the
    // reason in `error`) when it cannot be made or a name is not plain.
    virtual std::optional<QString> attachmentDirectory(
        const QString &folder, const QString &userPart, QString *error = nullptr)
        = 0;
    // The bytes of a file; nothing for an empty or refused name, a missing or unreadable file.
    virtual std::optional<QByteArray> loadAttachmentFile(
        const QString &fileName, const QString &folder, const QString &userPart)
        = 0;
    // Removes a file when it exists; an empty or refused name, or a failed removal, does nothing.
    virtual void deleteAttachmentFile(const QString &fileName, const QString &folder, const QString &userPart) = 0;
    // The path of a certificate document when the file exists.
    virtual std::optional<QString> certificateAttachmentURL(const QString &fileName, const QString &userPart) = 0;
    // Writes the whole file atomically, replacing one of the same name. False (reason in `error`)
    // when the name is refused, the folder cannot be made or the write fails.
    virtual bool writeAttachmentFile(const QString &fileName, const QString &folder, const QString &userPart,
        const QByteArray &bytes, QString *error = nullptr)
        = 0;

    // The same write as writeAttachmentFile, made ready to run on another thread: once made it
    // needs nothing of this store. Empty when this store's writes must stay on the caller's thread.
    using DetachedWrite = std::function<bool(QString *error)>;
    virtual DetachedWrite detachedAttachmentWrite(
        const QString &fileName, const QString &folder, const QString &userPart, const QByteArray &bytes);

    // True for a name that may be used as one path component of an attachment.
    static bool isPlainFileName(const QString &name);

    // The application's store, rooted in the data folder; replaceable by tests.
    static AttachmentStore &shared();
    static void setShared(std::unique_ptr<AttachmentStore> store);
};

// The attachment store in a folder of the disk (the application's data folder by default).
class FolderAttachmentStore final : public AttachmentStore {
public:
    explicit FolderAttachmentStore(QString root);

    std::optional<QString> attachmentDirectory(
        const QString &folder, const QString &userPart, QString *error = nullptr) override;
    std::optional<QByteArray> loadAttachmentFile(
        const QString &fileName, const QString &folder, const QString &userPart) override;
    void deleteAttachmentFile(const QString &fileName, const QString &folder, const QString &userPart) override;
    std::optional<QString> certificateAttachmentURL(const QString &fileName, const QString &userPart) override;
    bool writeAttachmentFile(const QString &fileName, const QString &folder, const QString &userPart,
        const QByteArray &bytes, QString *error = nullptr) override;
    DetachedWrite detachedAttachmentWrite(const QString &fileName, const QString &folder, const QString &userPart,
        const QByteArray &bytes) override;

    const QString &root() const { return m_root; }

private:
    // The checked path of an existing-or-not file; nothing when a name is refused.
    std::optional<QString> filePath(const QString &fileName, const QString &folder, const QString &userPart);

    QString m_root;
};
