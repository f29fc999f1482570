#pragma once

#include "features/equipment_documents/EquipmentRegisterModel.h"

#include <QPointer>
#include <QWidget>

class AppViewModel;
class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QMenu;
class QMessageBox;
class QStackedWidget;
namespace ui {
class EmptyState;
class Label;
class PillButton;
class SymbolButton;
} // namespace ui
class EquipmentColumnHeader;
class RegisterCounter;
class EquipmentRowList;

// The Equipment tab: the selected vessel's equipment register with its counters, filters, sortable
// columns, hover actions on each row, the form sheet, the delete confirmation and the exports.
//
// The rows are the store's equipment collection seen through EquipmentRegisterModel, so an edit
// anywhere reaches the table as one changed row. Adding, editing and deleting follow the member's
// equipment rights; the service history opens for everyone, as the sheet the service history
// feature offers by name.
class EquipmentDatabaseView : public QWidget {
    Q_OBJECT
public:
    explicit EquipmentDatabaseView(AppViewModel &vm, QWidget *parent = nullptr);
    ~EquipmentDatabaseView() override;

    EquipmentRegisterModel &model() const { return *m_model; }
    EquipmentRowList *list() const { return m_list; }

    // The footer's hint: what a click, a double-click and the pointer do for this member.
    static QString hint(bool mayEdit);
    // "1 of 5 items"
    static QString countText(int shown, int total);

    // The row actions; edit and delete do nothing without the member's right.
    void presentAdd();
    void requestEdit(const EquipmentItem &item);
    void requestDelete(const EquipmentItem &item);
    void showHistory(const EquipmentItem &item);
    void deleteItem(const EquipmentItem &item);

    void exportCSV();
    void exportExcel();
    void exportPDF();

    // The item a search result opened (the store's spotlightHighlightID), washed in the accent
    // in the register: the search and filters are cleared if they hide it, and its row is
    // scrolled into view. Null while that id names no item of the selected vessel.
    QUuid highlightedItem() const;

    QDialog *formSheet() const { return m_form; }
    QMessageBox *deleteConfirmation() const { return m_confirm; }

private:
    QWidget *buildHeader();
    QWidget *buildFilterBar();
    QWidget *buildFooter();
    void refresh();
    void refreshRights();
    void openForm(const std::optional<EquipmentItem> &item);
    void showSpotlightItem();
    QString vesselName() const;

    AppViewModel &m_vm;
    EquipmentRegisterModel *m_model;
    EquipmentRowList *m_list = nullptr;
    EquipmentColumnHeader *m_columns = nullptr;
    QStackedWidget *m_body = nullptr;
    ui::EmptyState *m_empty = nullptr;
    ui::PillButton *m_emptyAdd = nullptr;
    ui::Label *m_subtitle = nullptr;
    RegisterCounter *m_total = nullptr;
    RegisterCounter *m_critical = nullptr;
    ui::PillButton *m_export = nullptr;
    ui::PillButton *m_add = nullptr;
    QLineEdit *m_search = nullptr;
    ui::SymbolButton *m_clearSearch = nullptr;
    QComboBox *m_system = nullptr;
    QCheckBox *m_criticalOnly = nullptr;
    ui::Label *m_count = nullptr;
    QWidget *m_footerCritical = nullptr;
    ui::Label *m_footerCriticalCount = nullptr;
    ui::Label *m_hint = nullptr;
    QPointer<QDialog> m_form;
    QPointer<QMessageBox> m_confirm;
};
