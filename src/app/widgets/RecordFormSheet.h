#pragma once

#include <QList>
#include <QString>

class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
namespace ui {
class Label;
class SheetHeader;
} // namespace ui

// The frame and the small parts of the sheets that add or edit one record (an equipment item, a
// ship document, a contact, a subscription, a compliance document): the header over a scrolling
// body, the section titles, one-line fields and notes editors. Each sheet keeps
// its own fields, sizes and texts.
namespace RecordFormSheet {

// A record form's header: the symbol, the title in the sheet-title weight and the vessel's name
// under it, 24 by 16 pixels in from the edges on the window colour. The sheet names and connects
// the buttons.
ui::SheetHeader *header(
    QDialog *sheet, const QString &title, const QString &confirmText, const QString &symbol, const QString &vesselName);
// Lays the sheet out: `header` across the top, `body` under it in a frameless scroll area that
// takes the rest of the height and scrolls only up and down.
void stack(QDialog *sheet, QWidget *header, QWidget *body);

// A section's title: upper case, in the caption size, semibold, in secondary text.
ui::Label *sectionTitle(const QString &title, QWidget *parent);
// A one-line field in body text whose accessible name is its label.
QLineEdit *lineField(const QString &label, const QString &placeholder, QWidget *parent = nullptr);
// The field among `fields` whose accessible name is `label`; none when no field has it.
QLineEdit *fieldLabelled(const QList<QLineEdit *> &fields, const QString &label);
// A notes editor `height` pixels high in body text, where Tab moves to the next control.
QPlainTextEdit *notesEditor(const QString &placeholder, int height, QWidget *parent = nullptr);

} // namespace RecordFormSheet
