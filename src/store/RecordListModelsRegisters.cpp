// The record list models of the registers: documents, contacts, equipment, voyage plans and
// saved waypoints.

#include "store/AppViewModel.h"

template class RecordListModel<ShipDocument>;
template class RecordListModel<ShipContact>;
template class RecordListModel<EquipmentItem>;
template class RecordListModel<VoyagePlan>;
template class RecordListModel<SavedWaypoint>;
