#pragma once

#include "model/ISMCheckDefinition.h"

#include <QDateTime>
#include <QUuid>
#include <QtGlobal>

#include <optional>

// One check of a vessel's safety-management schedule: when it was last done, when it is next due and
// how many whole days remain. Computed afresh whenever it is needed; never stored or compared.
struct ISMScheduleItem {
    QUuid id = QUuid::createUuid();
    ISMCheckDefinition definition;
    std::optional<QDateTime> lastCompleted;
    std::optional<QDateTime> nextDue;
    qint64 daysDue = 0;
};
