#pragma once

#include "model/HourSource.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class AppViewModel;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QPushButton;
class QToolButton;
class SortHeaderButton;
class TaskRowList;

// What the two task-list sheets (the recurring-task summary and the status list) have in common:
// the store they read, the controls every such sheet has (export menu, search field, sort
// headings, the rows or the empty state, the footer) and the signal of a finished export. Each
// sheet builds and fills the controls itself; this class never changes a task.
class TaskListSheet : public QDialog {
    Q_OBJECT
public:
    TaskRowList *rows() const { return m_rows; }
    QPushButton *exportButton() const { return m_export; }
    QToolButton *clearSearchButton() const { return m_clearSearch; }
    QLineEdit *searchField() const { return m_searchField; }
    QList<SortHeaderButton *> headerButtons() const { return m_headers; }
    // True while the body shows the empty state in place of the rows.
    bool showsEmptyState() const;

signals:
    // An export ended: the path written and the error ("" when the file was written).
    void exportFinished(const QString &path, const QString &error);

protected:
    TaskListSheet(AppViewModel &vm, QWidget *parent);

    // The current reading of a meter, as the statuses are read.
    double hoursFor(HourSource source) const;
    // The `finished` of an export: emits exportFinished unless the sheet is gone by then.
    std::function<void(const QString &path, const QString &error)> exportReporter();
    // The footer band with the count label (m_footer) on the left; more may follow in its layout.
    QWidget *makeFooter(const QString &objectName);

    AppViewModel &m_vm;
    QPushButton *m_export = nullptr;
    QLineEdit *m_searchField = nullptr;
    QToolButton *m_clearSearch = nullptr;
    QList<SortHeaderButton *> m_headers;
    QStackedWidget *m_body = nullptr; // page 0 the rows, page 1 the empty state
    TaskRowList *m_rows = nullptr;
    QLabel *m_footer = nullptr;
};
