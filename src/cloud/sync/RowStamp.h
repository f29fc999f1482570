#pragma once

#include <QString>

// The `updated_at` a row of the cloud had when this device last pulled it, by the row's id (its
// lower-case text). An empty stamp stands for none: the row left. The sync engine hands its
// stamps to the store in this form and the local copy keeps them in it, so that the stamps of a
// first pull (hundreds of thousands) pass from one to the other without being copied.
struct RowStamp {
    QString id;
    QString updatedAt;
};
