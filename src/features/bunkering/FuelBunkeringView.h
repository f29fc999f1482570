#pragma once

#include "features/bunkering/BunkeringExport.h"
#include "features/bunkering/BunkeringModels.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <array>
#include <optional>

class AppViewModel;
class BunkeringRowDelegate;
class QStackedWidget;
class QTableView;
namespace ui {
class EmptyState;
class Label;
class PillButton;
class SearchField;
} // namespace ui

// The Fuel Bunkering tab: the selected vessel's fuel purchases with a strip of totals over the
// shown ones, a search, a fuel-type filter, the sort order, the exports and the ways to add, open,
// edit and delete a record. It keeps no records: it shows the store's collection through its
// filter and changes it one record at a time.
class FuelBunkeringView : public QWidget {
    Q_OBJECT
public:
    explicit FuelBunkeringView(AppViewModel &vm, QWidget *parent = nullptr);

    // A new record's form (needs the add right), a record's form (the edit right), its detail.
    void presentAdd();
    void presentEdit(const QUuid &id);
    void presentDetail(const QUuid &id);
    // Removes the record at once (the delete right); an unknown id changes nothing.
    void deleteRecord(const QUuid &id);
    // Opens the export sheet for that report.
    void presentExport(BunkeringExport::Format format);
    // What the export sheet's Export runs: the shown records in the range and of the fuel type.
    void runExport(BunkeringExport::Format format, const ExportDateRange &range, const std::optional<QString> &fuel);

    QDialog *shownSheet() const { return m_sheet; }
    BunkeringFilter &shown() const { return *m_filter; }
    void setSearchText(const QString &text);
    // The value of the strip's statistic with that label ("Records", "Total (Gallons)", "Total Cost").
    QString totalText(const QString &label) const;
    QString fuelMenuText() const;
    QString sortText() const;
    void toggleSort();

    QTableView *table() const { return m_table; }
    ui::PillButton *addButton() const { return m_add; }
    ui::PillButton *emptyAddButton() const { return m_emptyAdd; }
    ui::EmptyState *emptyState() const { return m_empty; }
    bool showsEditButtons() const;
    bool showsDeleteButtons() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Widens the text columns into the table's spare room as far as their texts need: the shown
    // records' texts measured again, or only those of the shown rows first to last (an edit), or
    // none (the table resized).
    void fitTextColumns();
    void fitEditedTextColumns(int first, int last);
    void applyTextColumnWidths();
    void refreshVessel();
    // The totals strip and the table or the empty state, then the text columns fitted.
    void refreshTotals();
    void refreshEdited(const QModelIndex &first, const QModelIndex &last);
    void showTotals();
    void refreshRights();
    void refreshFilterBar();
    void showSheet(QDialog *sheet);

    AppViewModel &m_vm;
    BunkeringFilter *m_filter;
    ui::Label *m_vesselName;
    QList<QPair<QString, ui::Label *>> m_stats;
    ui::SearchField *m_search;
    ui::PillButton *m_fuelMenu;
    ui::PillButton *m_sort;
    ui::PillButton *m_export;
    ui::PillButton *m_add;
    ui::PillButton *m_emptyAdd;
    QStackedWidget *m_stack;
    QTableView *m_table;
    ui::EmptyState *m_empty;
    BunkeringRowDelegate *m_delegate;
    QPointer<QDialog> m_sheet;
    std::optional<QUuid> m_editAfterDetail;
    // The widths of texts the text columns showed, per column (captions share one style).
    QList<QHash<QString, double>> m_lineWidths;
    QHash<QString, double> m_captionWidths;
    // Per shown record, the width of its widest text in each text column; and the widest of all.
    static constexpr int textColumnCount = 4;
    using TextWidths = std::array<double, textColumnCount>;
    QHash<QUuid, TextWidths> m_recordWidths;
    TextWidths m_widest {};
};
