// The record list models of people and compliance: crew, guests, calendar events, ISM records,
// MARPOL records and GMDSS test logs.

#include "store/AppViewModel.h"

template class RecordListModel<CrewMember>;
template class RecordListModel<GuestProfile>;
template class RecordListModel<CalendarEvent>;
template class RecordListModel<ISMRecord>;
template class RecordListModel<MarpolRecord>;
template class RecordListModel<GMDSSTestLog>;
