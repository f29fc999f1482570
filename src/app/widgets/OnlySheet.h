#pragma once

#include <QPointer>

class QDialog;

// Opens `sheet` as the one sheet of its screen, deleted when it closes, and keeps it in `shown`.
// While `shown` holds a sheet that is still up, `sheet` is deleted unopened: a second click or
// command opens nothing over the first. Returns whether it opened.
bool openAsOnlySheet(QPointer<QDialog> &shown, QDialog *sheet);
