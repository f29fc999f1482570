#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <optional>

namespace ui {
class Label;
class PillButton;
} // namespace ui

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

// The attachment line of a document sheet: "Choose file…" ("Replace file" once there is a file)
// beside the file's name, or "Current: …" and the stored file's path until another is picked; and
// a line, placed by the sheet, for the reason a file was refused. A refused file leaves the earlier
// choice as it was.
class PickedFileRow : public QWidget {
    Q_OBJECT
public:
    explicit PickedFileRow(QWidget *parent = nullptr);

    // Opens the file panel over the sheet (OpenPanel); a chosen file is picked.
    void choose();
    // Reads the file and keeps it, or shows why not.
    void pick(const QString &path);
    // The file the record has now.
    void setCurrent(const QString &path);
    // Shows a reason under the line; an empty one hides it.
    void showError(const QString &text);

    // The picked file's content and name; no content before a file is read.
    const std::optional<QByteArray> &bytes() const { return m_bytes; }
    const QString &fileName() const { return m_fileName; }
    // The reason shown, empty when none is.
    QString error() const;
    // What the line shows of the file.
    QString line() const;

    ui::PillButton *button() const { return m_button; }
    ui::Label *nameLabel() const { return m_name; }
    ui::Label *errorLabel() const { return m_error; }

private:
    void refresh();

    std::optional<QByteArray> m_bytes;
    QString m_fileName;
    QString m_current;
    ui::PillButton *m_button;
    ui::Label *m_name;
    ui::Label *m_error;
};
