#include "features/tasks/TaskSheet.h"

#include <QDialog>
#include <QVBoxLayout>

QDialog *presentTaskSheet(QWidget *view, QWidget *host, std::function<void()> onClosed)
{
    auto *dialog = qobject_cast<QDialog *>(view);
    if (!dialog) {
        dialog = new QDialog(host);
        auto *layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        dialog->setWindowTitle(view->windowTitle());
        // A view that closes itself closes its sheet.
        view->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::connect(view, &QObject::destroyed, dialog, [dialog] { dialog->reject(); });
    } else if (dialog->parentWidget() != host) {
        dialog->setParent(host, dialog->windowFlags() | Qt::Dialog);
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    if (onClosed)
        QObject::connect(dialog, &QDialog::finished, dialog, [onClosed] { onClosed(); });
    dialog->open();
    return dialog;
}
