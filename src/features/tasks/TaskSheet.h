#pragma once

#include <functional>

class QDialog;
class QWidget;

// Shows a view as a window-modal sheet over `host`. A view that is a dialog is shown as it is; any
// other view is placed in a plain dialog. The sheet deletes itself when it closes, and `onClosed`
// runs when it is closed (not when it is destroyed with its host). Returns the dialog.
QDialog *presentTaskSheet(QWidget *view, QWidget *host, std::function<void()> onClosed = {});
