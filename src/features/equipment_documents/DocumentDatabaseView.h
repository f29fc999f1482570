#pragma once

#include "features/equipment_documents/DocumentRegisterModel.h"

#include <QPointer>
#include <QWidget>

class AppViewModel;
class DocumentColumnHeader;
class DocumentRowList;
class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QMessageBox;
class QStackedWidget;
class RegisterCounter;
namespace ui {
class EmptyState;
class Label;
class PillButton;
class SymbolButton;
} // namespace ui

// The Documents tab: the selected vessel's ship documents with expiry counters, filters, sortable
// columns, status badges, the delete confirmation (the document goes with its file) and the
// exports. The rows are the store's document collection through DocumentRegisterModel.
class DocumentDatabaseView : public QWidget {
    Q_OBJECT
public:
    explicit DocumentDatabaseView(AppViewModel &vm, QWidget *parent = nullptr);
    ~DocumentDatabaseView() override;

    DocumentRegisterModel &model() const { return *m_model; }
    DocumentRowList *list() const { return m_list; }

    // "1 of 5 documents"
    static QString countText(int shown, int total);

    // Opens the document's detail sheet, for every member.
    void openDetail(const ShipDocument &document);
    QDialog *detailSheet() const { return m_detail; }
    // The document form, new or for `document`; each does nothing without the member's right.
    void presentAdd();
    void requestEdit(const ShipDocument &document);
    QDialog *formSheet() const { return m_form; }
    ui::PillButton *addButton() const { return m_add; }
    ui::PillButton *addFirstButton() const { return m_emptyAdd; }
    // Does nothing without the member's delete right.
    void requestDelete(const ShipDocument &document);
    QMessageBox *deleteConfirmation() const { return m_confirm; }

    void exportCSV();
    void exportExcel();
    void exportPDF();

private:
    QWidget *buildHeader();
    QWidget *buildFilterBar();
    QWidget *buildFooter();
    void refresh();
    void refreshRights();
    void openForm(const std::optional<ShipDocument> &document);
    QString vesselName() const;

    AppViewModel &m_vm;
    DocumentRegisterModel *m_model;
    DocumentRowList *m_list = nullptr;
    QStackedWidget *m_body = nullptr;
    ui::EmptyState *m_empty = nullptr;
    ui::Label *m_subtitle = nullptr;
    RegisterCounter *m_total = nullptr;
    RegisterCounter *m_expiring = nullptr;
    RegisterCounter *m_expired = nullptr;
    ui::PillButton *m_export = nullptr;
    ui::PillButton *m_add = nullptr;
    ui::PillButton *m_emptyAdd = nullptr;
    QLineEdit *m_search = nullptr;
    ui::SymbolButton *m_clearSearch = nullptr;
    QComboBox *m_category = nullptr;
    QCheckBox *m_expiringOnly = nullptr;
    ui::Label *m_count = nullptr;
    QPointer<QMessageBox> m_confirm;
    QPointer<QDialog> m_detail;
    QPointer<QDialog> m_form;
};
