#pragma once

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class AppViewModel;
class LogRowDelegate;
class QDialog;
class QListView;
class QVBoxLayout;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// What a compliance log screen needs to know of its entries: each log specialises it with its
// filter, form, right, name ("MARPOL": in file names and PDF titles), the question before a
// deletion, how an entry reads in a row, its kind on its own PDF, and its CSV and PDF rows.
template <typename Record>
struct ComplianceLog;

// The frame the MARPOL and GMDSS screens share: the title bar with the export menu and the add
// button, the selected vessel's entries newest first with the one-entry PDF, edit and delete
// buttons, the entry form, deletion after a confirmation, and the CSV and PDF exports of what is
// shown. The screen lays out the list and the count label, and what it shows for no entries.
// Instantiated, for the two logs, in ComplianceLogView.cpp.
template <typename Record>
class ComplianceLogView : public QWidget {
public:
    using Log = ComplianceLog<Record>;
    using Filter = typename Log::Filter;

    QList<Record> filteredRecords() const;

    // The entry form, new (none) or for an entry; needs the add or edit right.
    void openForm(std::optional<Record> editing);
    // Asks the log's question; on "Delete" removes every entry with that id.
    void confirmDelete(const Record &entry);
    void deleteRecord(const QUuid &id);
    void exportCSV();
    void exportPDF();
    void exportEntryPDF(const Record &entry);

    QDialog *shownSheet() const { return m_sheet; }
    QListView *list() const { return m_list; }
    LogRowDelegate *delegate() const { return m_delegate; }
    ui::PillButton *addButton() const { return m_add; }
    ui::PillButton *exportButton() const { return m_export; }
    ui::Label *countLabel() const { return m_count; }

protected:
    // The title bar's symbol and two lines, and the add button's text.
    struct Heading {
        QString symbol;
        QString title;
        QString subtitle;
        QString addText;
    };

    // Lays out the title bar over a divider in column(), and makes the list and the count label.
    // The screen calls refreshRights() and refresh() once it is built.
    ComplianceLogView(AppViewModel &vm, const Heading &heading, QWidget *parent);

    QVBoxLayout *column() const { return m_column; }
    // Shows the list, or what the screen shows for no entries.
    virtual void showEmpty(bool empty) = 0;
    virtual void refreshRights();
    void refresh();

    AppViewModel &m_vm;
    Filter *m_filter;

private:
    void showSheet(QDialog *sheet);

    QVBoxLayout *m_column;
    ui::PillButton *m_export, *m_add;
    ui::Label *m_count;
    QListView *m_list;
    LogRowDelegate *m_delegate;
    QPointer<QDialog> m_sheet;
};
