#pragma once

#include "store/RecordListModelBase.h"

#include <QObject>

// Runs `edit` (an update, modify or remove of one record of `collection`) and, when it left the
// collection as it was, still emits the collection's recordsChanged(). A record operation tells
// the screens to look again each time it ran, changed or not: a record whose file was written
// anew under the same name reads the same, and the screens that show the file rely on the signal.
template <typename Edit>
void editAndAnnounce(RecordListModelBase &collection, Edit &&edit)
{
    bool announced = false;
    const QMetaObject::Connection watch
        = QObject::connect(&collection, &RecordListModelBase::recordsChanged, [&announced] { announced = true; });
    edit();
    QObject::disconnect(watch);
    if (!announced)
        emit collection.recordsChanged();
}
