#pragma once

#include "model/GMDSSTestLog.h"

#include <QPointer>
#include <QWidget>

class AppViewModel;
class GMDSSFilter;
class LogRowDelegate;
class QDialog;
class QListView;
class QVBoxLayout;
namespace ui {
class Label;
class PillButton;
} // namespace ui

// The GMDSS screen of the selected vessel: a summary of where its radio licences, radio equipment
// and operator certificates are on file, and the radio equipment test log with its form, deletion
// after a confirmation, and the CSV and PDF exports.
class GMDSSComplianceView : public QWidget {
    Q_OBJECT
public:
    explicit GMDSSComplianceView(AppViewModel &vm, QWidget *parent = nullptr);

    QList<GMDSSTestLog> vesselTestLogs() const;
    void openForm(std::optional<GMDSSTestLog> editing);
    void confirmDelete(const GMDSSTestLog &log);
    void deleteLog(const QUuid &id);
    void exportCSV();
    void exportPDF();
    void exportEntryPDF(const GMDSSTestLog &log);

    QDialog *shownSheet() const { return m_sheet; }
    QListView *list() const { return m_list; }
    LogRowDelegate *delegate() const { return m_delegate; }
    ui::PillButton *addButton() const { return m_add; }
    ui::PillButton *exportButton() const { return m_export; }
    ui::Label *countLabel() const { return m_count; }
    ui::Label *emptyLabel() const { return m_emptyText; }
    QWidget *summary() const { return m_summary; }

private:
    void refresh();
    void refreshSummary();
    void refreshRights();
    void showSheet(QDialog *sheet);

    AppViewModel &m_vm;
    GMDSSFilter *m_filter;
    LogRowDelegate *m_delegate;
    ui::PillButton *m_export, *m_add;
    QWidget *m_summary;
    QVBoxLayout *m_summaryColumn;
    ui::Label *m_count, *m_emptyText;
    QListView *m_list;
    QPointer<QDialog> m_sheet;
};
