#pragma once

#include "model/YardPeriod.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <QCoroTask>

class AppViewModel;

// Writing yard periods to the cloud on behalf of the yard screens, through the store's cloud
// client: the period row, then each work order, punch-list item and log entry, with the
// children's files; and the yard rows removed locally, recorded per user until the server
// confirmed their delete.

// Stores a period and its children in the yard tables and uploads the children's files; sends
// nothing until the account is known.
QCoro::Task<> pushYardPeriod(AppViewModel &store, YardPeriod period);
// Deletes a period row (its children go with it on the server).
QCoro::Task<> deleteYardPeriodFromCloud(AppViewModel &store, QUuid periodID);
// Records a yard row removed locally ("yard_periods", "work_orders", "punch_list_items",
// "yard_log_entries"); the mark stays until the server confirmed the delete.
void recordYardDeletion(AppViewModel &store, const QString &table, const QUuid &id);
// The recorded yard deletions of the signed-in user, as "table/ID" texts.
QStringList pendingYardDeletions(const AppViewModel &store);
// Sends the recorded yard deletions; each confirmed one is cleared.
QCoro::Task<> flushYardDeletions(AppViewModel &store);
