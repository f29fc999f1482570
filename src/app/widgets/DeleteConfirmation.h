#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QMessageBox;
class QPushButton;
class QWidget;

// Asks before something is deleted: a warning over `parent` titled `title`, with `text` shown as
// typed, and the buttons Delete and Cancel (the default, so Return keeps the record). Only Delete
// runs `remove`, in `parent`'s context. The box deletes itself when it closes. One still open in
// `shown` is closed first; `shown` then holds the new one, which is open.
QMessageBox *askToDelete(QPointer<QMessageBox> &shown, QWidget *parent, const QString &title, const QString &text,
    const QString &objectName, std::function<void()> remove);

// Adds Cancel to a box that asks before something is deleted, discarded or reset, as its default
// and its escape button: Return and Escape both keep what the destructive button would take
// away. Gives the button.
QPushButton *addCancelAsDefault(QMessageBox *box);
