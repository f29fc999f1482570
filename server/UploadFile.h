#pragma once

#include "FormData.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The body of an upload, written to a temporary file in the objects' folder as it arrives, so no
// upload is held in memory however large it is and however slowly it comes. A form's file part is
// taken out of the form as the body streams in; any other body is stored as sent. The file is
// renamed to the object's own name once the body is whole and checked (keepAs()); otherwise it is
// removed when the last hold on it goes, so an upload cut short leaves nothing behind.
class UploadFile {
public:
    // A new temporary file in `folder` for a body of `contentType`; nothing when it cannot be made.
    static std::shared_ptr<UploadFile> create(const QString &folder, const QByteArray &contentType, QString *error);
    // Whether `fileName` is the name of such a temporary file.
    static bool isTemporary(const QString &fileName);
    // Removes the temporary files in `folder`: those of a process that stopped before its uploads
    // were whole. Only for a folder no running process takes uploads into. Returns how many went.
    static int removeLeftovers(const QString &folder);
    ~UploadFile();
    UploadFile(const UploadFile &) = delete;
    UploadFile &operator=(const UploadFile &) = delete;

    // The next bytes of the body as sent.
    void append(const char *data, qint64 size);
    // The body is all in.
    void finish();

    // A write failed (the disk is full, say): nothing can be stored.
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    // The write failed for want of space (the disk, or the user's quota, is full).
    bool outOfSpace() const { return m_outOfSpace; }
    // The body was framed as announced: a form that holds exactly one file part, or any body that
    // is no form. Only once finished.
    bool wellFormed() const { return m_wellFormed; }
    // The object's bytes and type: the file part's for a form, the body's for another.
    qint64 size() const { return m_size; }
    QByteArray contentType() const;

    // Puts the bytes on disk and renames the file to `path`; false (and the file still removed
    // when the hold goes) when that fails.
    bool keepAs(const QString &path);

private:
    UploadFile(int descriptor, QString path, const QByteArray &contentType);
    bool write(QByteArrayView bytes);
    bool restart();
    void setError(int error);

    int m_fd;
    QString m_path; // empty once kept
    QByteArray m_contentType;
    std::unique_ptr<FormData::Reader> m_form;
    qint64 m_size = 0;
    bool m_wellFormed = false;
    QString m_error;
    bool m_outOfSpace = false;
};
