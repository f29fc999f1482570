#pragma once

#include "model/CrewBoardPost.h"

#include <QDateTime>
#include <QList>

class AppViewModel;
class QWidget;

// The sections of the home dashboard, each built from the store and the page's clock reading. The
// page lays them out in its column and builds them again on every redraw; none keeps state.
namespace HomeSections {

struct Context {
    AppViewModel &vm;
    QDateTime now;
    QList<CrewBoardPost> crewBoardPosts;
    QWidget *page = nullptr; // the dashboard, whose shell the buttons ask for tabs
};

QWidget *staleNotices(const Context &context); // null when no vessel is stale
QWidget *weatherCard(const Context &context);
QWidget *fleetTiles(const Context &context);
QWidget *summaryCards(const Context &context);
QWidget *vesselStatistics(const Context &context);
QWidget *maintenanceRow(const Context &context);
QWidget *expiringDocuments(const Context &context);
QWidget *fuelBunkering(const Context &context);
QWidget *ismStatus(const Context &context);

} // namespace HomeSections
