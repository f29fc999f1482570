#include "app/widgets/DeleteConfirmation.h"

#include <QMessageBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

QMessageBox *askToDelete(QPointer<QMessageBox> &shown, QWidget *parent, const QString &title, const QString &text,
    const QString &objectName, std::function<void()> remove)
{
    if (shown)
        shown->close();
    auto *confirm = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    confirm->setObjectName(objectName);
    confirm->setTextFormat(Qt::PlainText);
    confirm->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *deleteButton = confirm->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    addCancelAsDefault(confirm);
    QObject::connect(deleteButton, &QPushButton::clicked, parent, std::move(remove));
    shown = confirm;
    confirm->open();
    return confirm;
}

QPushButton *addCancelAsDefault(QMessageBox *box)
{
    QPushButton *cancel = box->addButton(QMessageBox::Cancel);
    // Without a default of its own, the box would make its first button the default (the
    // destructive one, where the platform lays it out first).
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return cancel;
}
