#pragma once

#include "app/ui/Theme.h"

#include "model/TaskCategory.h"
#include "model/TaskTemplate.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

class AppViewModel;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The template library sheet: browse the built-in task templates, narrow them by a search text
// and a category, tick any number and add them in one step as open tasks of the selected vessel,
// counted from one start date.
//
// The selection survives every change of search and filter (templates keep their ids for the
// whole run). The sheet makes no task itself: the store does, and the sheet then closes.
class TaskLibraryView : public QDialog {
    Q_OBJECT
public:
    explicit TaskLibraryView(AppViewModel &vm, QWidget *parent = nullptr);

    struct Chip {
        QString text;
        ui::Tint tint;
    };
    // "Every 30d" / "Every 1yr" in blue for recurring days, "Every 100h" in orange for hours,
    // days first; none without either value.
    static QList<Chip> intervalChips(const TaskTemplate &tmpl);

    // The library templates, in library order, that pass the search and the category filter.
    QList<TaskTemplate> filteredTemplates() const;
    // filteredTemplates() by category, in category order; no group for an empty category.
    QList<std::pair<TaskCategory, QList<TaskTemplate>>> groupedTemplates() const;

    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    std::optional<TaskCategory> filterCategory() const { return m_filterCategory; }
    void setFilterCategory(std::optional<TaskCategory> category);
    const QSet<QUuid> &selected() const { return m_selected; }
    void toggleSelection(const QUuid &templateID);
    QDateTime startDate() const { return m_startDate; }
    void setStartDate(const QDateTime &date);

    // Replaces the selection with the templates on display.
    void selectAll();
    void clearSelection();
    // Adds the ticked templates, in library order (hidden ones included), and closes.
    void addSelected();

    QLineEdit *searchField() const { return m_searchField; }
    QToolButton *clearSearchButton() const { return m_clearSearch; }
    QToolButton *categoryButton() const { return m_categoryButton; }
    QPushButton *selectAllButton() const { return m_selectAll; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *addButton() const { return m_add; }
    QLabel *selectedCountLabel() const { return m_selectedCount; }
    QListView *templateList() const { return m_list; }
    bool showsEmptyState() const;

private:
    class Model;
    class Delegate;
    void refresh();
    void refreshFooter();

    AppViewModel &m_vm;
    QSet<QUuid> m_selected;
    QDateTime m_startDate;
    QString m_searchText;
    std::optional<TaskCategory> m_filterCategory;

    QLineEdit *m_searchField = nullptr;
    QToolButton *m_clearSearch = nullptr;
    QToolButton *m_categoryButton = nullptr;
    QDateEdit *m_datePicker = nullptr;
    QStackedWidget *m_body = nullptr;
    QListView *m_list = nullptr;
    Model *m_model = nullptr;
    QPushButton *m_selectAll = nullptr;
    QPushButton *m_clear = nullptr;
    QLabel *m_selectedCount = nullptr;
    QPushButton *m_add = nullptr;
};
