#pragma once

#include "features/task_library/CSVPreview.h"

#include <QDialog>
#include <QString>

class AppViewModel;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The CSV task import sheet: CSV text typed, pasted, loaded from a file or filled with a sample,
// a live preview that marks each data row as imported or skipped, and the import into the
// selected vessel's tasks.
//
// The preview reads the text exactly as the store's import does, so the count on the import
// button is the number of tasks the import makes. Rows the import could not use fully (a
// recurrence of 0 or less, no vessel) are listed after the import; nothing fails silently.
class CSVImportView : public QDialog {
    Q_OBJECT
public:
    CSVImportView(AppViewModel &vm, QString formatNote, QString sampleCSV, QWidget *parent = nullptr);

    // The format reference and the sample the task screen hands to the sheet.
    static QString defaultFormatNote();
    static QString defaultSampleCSV();
    // The format reference laid out for a fixed-width font `columns` characters wide: a long line
    // breaks between its values ("Engine 1  |  Engine 2", "title, category"), never inside one, and
    // goes on under the first value; prose breaks between words.
    static QString wrapReference(const QString &note, int columns);

    QString csvText() const;
    void setCSVText(const QString &text);
    const CSVPreview &preview() const { return m_preview; }
    const QList<CSVPreviewRow> &previewRows() const { return m_preview.rows; }

    void loadSample();
    // Reads the file into the editor as UTF-8 text, else in the Windows code page of the user's
    // locale (the read note says which); a file that gives no CSV text changes nothing and says why.
    void loadPickedFile(const QString &path);
    // Imports the text into the selected vessel, reports rows it could not use, and closes.
    void runImport();

    QPushButton *importButton() const { return m_import; }
    QLabel *validLabel() const { return m_valid; }
    QLabel *skippedLabel() const { return m_skipped; }
    QLabel *problemsLabel() const { return m_problems; }
    // How the picked file was read ("Read as Windows-1250 text") and the columns the import does not
    // read; hidden when there is nothing to say.
    QLabel *readNoteLabel() const { return m_readNote; }
    bool showsEmptyPreview() const;
    QPlainTextEdit *editor() const { return m_editor; }

private:
    void parseCSVPreview();
    void chooseFile();

    AppViewModel &m_vm;
    QString m_formatNote;
    QString m_sampleCSV;
    CSVPreview m_preview;

    QPlainTextEdit *m_editor = nullptr;
    QPushButton *m_import = nullptr;
    QLabel *m_valid = nullptr;
    QLabel *m_skipped = nullptr;
    QLabel *m_problems = nullptr;
    QLabel *m_readNote = nullptr;
    QString m_loadProblem; // why the last picked file gave no text; cleared by the next text
    QString m_fileNote; // how the picked file was read; cleared by the next text
    QStackedWidget *m_previewBody = nullptr;
    QWidget *m_rowsHolder = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
};
