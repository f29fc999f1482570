#pragma once

#include "cloud/sync/SyncTableStep.h"

namespace SyncTable {

// A run step of a plain record table; `after` runs with the applied records (downloads).
template <typename Record, typename Row>
SyncSteps::Step makeStep(SyncManager &manager, const QString &userID, Spec spec,
    std::function<void(SyncManager &, QList<Record>)> after = {})
{
    SyncManager *m = &manager;
    return [m, userID, spec, after](SyncSteps::Context ctx) -> QCoro::Task<> {
        std::function<void(const QList<Record> &)> then;
        if (after)
            then = [m, after](const QList<Record> &records) { after(*m, records); };
        return tableStep<Record, Row>(m->store(), m->client(), ctx, spec, userID, m->currentAccountID(), then);
    };
}

} // namespace SyncTable
