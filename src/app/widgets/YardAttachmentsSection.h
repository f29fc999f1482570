#pragma once

#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <optional>

class AttachmentStore;
class QHBoxLayout;
class QVBoxLayout;
namespace ui {
class Label;
}

// The photos-and-documents section of a record being edited (crew board posts, yard work orders
// and punch-list items): "Add Photo" and "Add Document" copy the picked files into the user's
// folders of the given kinds under new names ("<UUID>.<extension>", "bin" without one) and list
// those bare names; a remove mark drops a name and leaves its file.
//
// A picked file is checked by size before it is read (20 MB at most) and must be readable; a file
// that cannot be copied is never skipped silently: the files that failed are named, with the
// reason, in one "Not attached" alert. Photos and PDFs open in the desktop's viewer; other
// documents are offered for saving, never run.
class YardAttachmentsSection : public QWidget {
    Q_OBJECT
public:
    struct Folders {
        QString photos; // "crew_board_photos", "yard_photos"
        QString documents; // "crew_board_docs", "yard_docs"
    };
    // `userKey` is the user part of the folders (the signed-in user's id, or "local").
    YardAttachmentsSection(const QString &label, const QString &userKey, const QUuid &itemID, Folders folders,
        AttachmentStore &store, QWidget *parent = nullptr);

    const QStringList &photoPaths() const { return m_photoPaths; }
    const QStringList &documentPaths() const { return m_documentPaths; }
    void setPhotoPaths(const QStringList &names);
    void setDocumentPaths(const QStringList &names);
    // Without editing, the files are listed and open, and nothing adds or removes one.
    void setEditable(bool editable);

    enum class Kind { photo, document };
    // Copies the files in order and lists each one copied. The failures, "<file>: <reason>", are
    // returned and shown in the "Not attached" alert.
    QStringList importFiles(const QStringList &paths, Kind kind);
    // Like importFiles, without the alert (tests and callers that report themselves).
    QStringList importFilesQuietly(const QStringList &paths, Kind kind);
    void removeEntry(const QString &name, Kind kind);
    // The file a name stands for in its folder, when it exists.
    std::optional<QString> resolve(const QString &name, Kind kind) const;

signals:
    void pathsChanged();

private:
    void pick(Kind kind);
    void open(const QString &name, Kind kind);
    void rebuild();

    QString m_userKey;
    QUuid m_itemID;
    Folders m_folders;
    AttachmentStore &m_store;
    QStringList m_photoPaths;
    QStringList m_documentPaths;
    bool m_editable = true;
    QWidget *m_addPhoto = nullptr;
    QWidget *m_addDocument = nullptr;
    QWidget *m_photoStrip = nullptr;
    QHBoxLayout *m_photoRow = nullptr;
    ui::Label *m_noPhotos = nullptr;
    QVBoxLayout *m_documentList = nullptr;
    ui::Label *m_noDocuments = nullptr;
};
