#pragma once

#include "model/ShipDocument.h"

#include <QDateTime>
#include <QDialog>
#include <QUuid>

#include <optional>

class AppViewModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The sheet that registers a ship document for the selected vessel or edits one: title,
// category, number, issuing authority, the two dates behind their check boxes, one attached file
// (a PDF or a picture, kept byte for byte) and notes.
//
// A new document takes the vessel selected when the sheet opens; an edit keeps its own vessel and
// needs no selection. Saving an edit whose stored file was not replaced hands over no bytes, so
// nothing is written or uploaded again; removing the file of an edit detaches it from the record,
// and the store deletes the stored file and its uploaded copy.
class AddDocumentView : public QDialog {
    Q_OBJECT
public:
    AddDocumentView(AppViewModel &vm, std::optional<ShipDocument> editing = std::nullopt, QWidget *parent = nullptr);

    bool isEditing() const { return m_editing.has_value(); }
    // A title with something besides blanks and tabs.
    bool canSave() const;
    // Builds the record and hands it to the store, then closes. Does nothing while it cannot
    // save, and for a new document when no vessel was selected as the sheet opened. When the
    // file cannot be written the store keeps the record with the bytes; the sheet then stays
    // open on it, shows "Could not save file: " with the reason, and Save tries again.
    void save();
    // The record Save would hand over now, without storing it.
    ShipDocument builtDocument() const;

    // Asks for a file with the open panel over the sheet; the answer goes to acceptChosenFile().
    void chooseFile();
    // Reads the picked file: over 20,000,000 bytes or unreadable, the reason shows under the
    // attachment and the sheet's file stays as it was; an empty file attaches nothing.
    void acceptChosenFile(const QString &path);
    void removeFile();

    bool hasFile() const { return m_fileData.has_value() && !m_fileName.isEmpty(); }
    const QString &fileName() const { return m_fileName; }
    DocFileType fileType() const { return m_fileType; }
    const std::optional<QByteArray> &fileData() const { return m_fileData; }
    QString fileError() const;
    // "2 KB": a size as the file card shows it.
    static QString sizeText(qint64 bytes);

    QLineEdit *titleField() const { return m_title; }
    QComboBox *categoryPicker() const { return m_category; }
    QLineEdit *numberField() const { return m_number; }
    QLineEdit *authorityField() const { return m_authority; }
    QCheckBox *issueDateSwitch() const { return m_hasIssue; }
    QCheckBox *expiryDateSwitch() const { return m_hasExpiry; }
    QDateEdit *issueDatePicker() const { return m_issue; }
    QDateEdit *expiryDatePicker() const { return m_expiry; }
    QPlainTextEdit *notesEditor() const { return m_notes; }
    ui::PillButton *saveButton() const { return m_save; }
    QWidget *fileCard() const { return m_fileCard; }
    QWidget *attachArea() const { return m_attachArea; }

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    QWidget *buildAttachment(QWidget *parent);
    QWidget *dateColumn(const QString &label, QCheckBox **toggle, QDateEdit **picker, QDateTime *value);
    void load();
    void refreshFile();
    void setFileError(const QString &error);

    AppViewModel &m_vm;
    std::optional<ShipDocument> m_editing;
    std::optional<QUuid> m_vessel;
    QDateTime m_issueValue;
    QDateTime m_expiryValue;
    QString m_fileName;
    std::optional<QByteArray> m_fileData;
    DocFileType m_fileType = DocFileType::other;
    // The user removed the file this edit had.
    bool m_fileRemoved = false;

    QLineEdit *m_title = nullptr;
    QComboBox *m_category = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_authority = nullptr;
    QCheckBox *m_hasIssue = nullptr;
    QCheckBox *m_hasExpiry = nullptr;
    QDateEdit *m_issue = nullptr;
    QDateEdit *m_expiry = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QStackedWidget *m_attachment = nullptr;
    QWidget *m_fileCard = nullptr;
    QWidget *m_attachArea = nullptr;
    ui::Label *m_cardName = nullptr;
    ui::Label *m_cardSize = nullptr;
    ui::Label *m_cardSymbol = nullptr;
    ui::Label *m_error = nullptr;
    ui::PillButton *m_save = nullptr;
};
