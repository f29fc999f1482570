#pragma once

#include "model/EquipmentItem.h"

#include <QWidget>

#include <functional>

class AppViewModel;
class HistoryProxyModel;
class QStackedWidget;
class QTableView;
class ServiceLogTable;
namespace ui {
class Label;
}

// The service records of one equipment item: the item's header, four figures (services, spend,
// first and last service) and a sortable table; a row opens the record's sheet. It only reads.
class EquipmentServiceHistoryView : public QWidget {
    Q_OBJECT
public:
    EquipmentServiceHistoryView(
        AppViewModel &store, EquipmentItem item, std::function<void()> close, QWidget *parent = nullptr);

    HistoryProxyModel &proxy() const { return *m_proxy; }
    QTableView *table() const { return m_table; }
    // The four figures as shown: services, spend, first and last service.
    QStringList figures() const;

private:
    void refresh();

    AppViewModel &m_store;
    EquipmentItem m_item;
    std::function<void()> m_close;
    ServiceLogTable *m_source = nullptr;
    HistoryProxyModel *m_proxy = nullptr;
    QList<ui::Label *> m_values;
    QStackedWidget *m_body = nullptr;
    QTableView *m_table = nullptr;
};
