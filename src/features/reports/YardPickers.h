#pragma once

#include "features/reports/ReportCatalog.h"
#include "model/YardPeriod.h"

#include <QLocale>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <utility>

class AppViewModel;
class QListView;
class QStackedWidget;

namespace reports {

struct ReportsState;
class WorkOrderListModel;
class YardStatTile;

// The figures at the top of the yard page.
struct YardTotals {
    int periods = 0;
    int workOrders = 0;
    int punchItems = 0;
    int openPunchItems = 0;
    // Quoted costs per currency, in order of first appearance.
    QList<std::pair<QString, double>> quoted;

    static YardTotals of(const QList<YardPeriod> &periods);
    // "3 open / 10".
    QString punchText() const;
    // The quoted total in its currency as every screen shows money; one amount per currency joined
    // by "  ·  " when they are in several ("$1,200.00  ·  €800.00"); zero dollars for none.
    QString quotedText(const QLocale &locale = QLocale()) const;
};

// The page of the umbrella yard report: four totals over the yard periods of the vessel the
// centre exports for, the caption "SELECT A REPORT" and six cards, each of which chooses one yard
// report. Choosing a card writes the state's selected report and says so; nothing else changes.
// The totals follow the view model's yard periods and the centre's vessel (call refresh() after
// the vessel choice changes).
class YardReportPicker : public QWidget {
    Q_OBJECT
public:
    YardReportPicker(ReportsState &state, AppViewModel &vm, QWidget *parent = nullptr);

    // The periods the totals cover: those of the centre's export vessel.
    QList<YardPeriod> periods() const;
    // The value texts of the four tiles, in order.
    QStringList tileValues() const;
    // The card that chooses `type`; null for a type without a card.
    QWidget *cardFor(ReportType type) const;

public slots:
    void refresh();

signals:
    void reportChosen(reports::ReportType type);
    void stateChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ReportsState &m_state;
    AppViewModel &m_vm;
    QList<YardStatTile *> m_tiles;
    QList<std::pair<ReportType, QWidget *>> m_cards;
};

// The page of the work-order detail report: every work order of the view model's yard periods,
// each with a "View Report" button that opens its detail sheet (the sheet the yard feature
// registers, by the work order's id). No filter narrows the list.
class WorkOrderPicker : public QWidget {
    Q_OBJECT
public:
    WorkOrderPicker(ReportsState &state, AppViewModel &vm, QWidget *parent = nullptr);

    // Remembers the work order and opens its sheet; the state's sheet flag drops when it closes
    // (or at once when no sheet could open).
    void openWorkOrderDetail(const QUuid &workOrderID);

    int entryCount() const;
    // The work order of a listed row.
    const WorkOrder &orderAt(int row) const;
    QListView *list() const { return m_list; }

public slots:
    void refresh();

signals:
    void stateChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<YardPeriod> listedPeriods() const;

    ReportsState &m_state;
    AppViewModel &m_vm;
    WorkOrderListModel *m_model;
    QStackedWidget *m_body;
    QListView *m_list;
};

} // namespace reports
