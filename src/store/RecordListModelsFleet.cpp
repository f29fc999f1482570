// The record list models of the fleet: vessels, their profiles, tasks, service and ship's logs,
// bunkering and the subscription accounts.

#include "store/AppViewModel.h"

template class RecordListModel<Vessel>;
template class RecordListModel<VesselProfile>;
template class RecordListModel<MaintenanceTask>;
template class RecordListModel<ServiceLog>;
template class RecordListModel<ShipsLogEntry>;
template class RecordListModel<BunkeringRecord>;
template class RecordListModel<SubscriptionAccount>;
