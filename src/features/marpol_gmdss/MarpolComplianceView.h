#pragma once

#include "model/MarpolRecord.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppViewModel;
class LogRowDelegate;
class MarpolFilter;
class QDialog;
class QListView;
class QStackedWidget;
namespace ui {
class Chip;
class EmptyState;
class Label;
class PillButton;
} // namespace ui

// The MARPOL record book of the selected vessel: oil and garbage record book entries and port
// reception receipts newest first, filtered by type, with the entry form, deletion after a
// confirmation, and the CSV and PDF exports of what is shown.
class MarpolComplianceView : public QWidget {
    Q_OBJECT
public:
    explicit MarpolComplianceView(AppViewModel &vm, QWidget *parent = nullptr);

    void setType(std::optional<MarpolRecordType> type);
    QList<MarpolRecord> filteredRecords() const;

    // The entry form, new (none) or for an entry; needs the add or edit right.
    void openForm(std::optional<MarpolRecord> editing);
    // Asks "Delete this record?"; on "Delete" removes every entry with that id.
    void confirmDelete(const MarpolRecord &record);
    void deleteRecord(const QUuid &id);
    void exportCSV();
    void exportPDF();
    void exportEntryPDF(const MarpolRecord &record);

    QDialog *shownSheet() const { return m_sheet; }
    QListView *list() const { return m_list; }
    LogRowDelegate *delegate() const { return m_delegate; }
    ui::PillButton *addButton() const { return m_add; }
    ui::PillButton *exportButton() const { return m_export; }
    ui::PillButton *firstEntryButton() const { return m_firstEntry; }
    ui::Label *countLabel() const { return m_count; }
    ui::EmptyState *emptyState() const { return m_empty; }

private:
    void refresh();
    void refreshRights();
    void showSheet(QDialog *sheet);

    AppViewModel &m_vm;
    MarpolFilter *m_filter;
    LogRowDelegate *m_delegate;
    QList<ui::Chip *> m_chips;
    ui::PillButton *m_export, *m_add, *m_firstEntry;
    ui::Label *m_count;
    QStackedWidget *m_stack;
    QListView *m_list;
    ui::EmptyState *m_empty;
    QPointer<QDialog> m_sheet;
};
