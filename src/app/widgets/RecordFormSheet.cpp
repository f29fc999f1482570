/*
 * Assembles the common frame of a record sheet and the controls placed in it. A sheet makes its
 * header first, then hands it to stack together with a finished body, and the header stays in
 * place while the body scrolls. Fields are found again by their accessible name, which ties
 * lineField to fieldLabelled.
 */
#include "app/widgets/RecordFormSheet.h"

#include "app/ui/Label.h"
#include "app/ui/SheetHeader.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Text = ui::Text;
using ui::ColorRole;

namespace RecordFormSheet {

ui::SheetHeader *header(
    QDialog *sheet, const QString &title, const QString &confirmText, const QString &symbol, const QString &vesselName)
{
    auto *header = new ui::SheetHeader(title, confirmText, sheet);
    // Without this the header would not paint the window colour chosen by the next line.
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Window);
    header->row()->setContentsMargins(24, 16, 24, 16);
    header->row()->setSpacing(10);
    header->setSymbol(symbol);
    header->setTitleStyle(Text::sheetTitle.semibold());
    header->setSubtitle(vesselName);
    return header;
}

// Installs the sheet's own layout, so the sheet must not have one yet. The scroll area takes
// ownership of the body.
void stack(QDialog *sheet, QWidget *header, QWidget *body)
{
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    auto *scroll = new QScrollArea(sheet);
    // Lets the body follow the width of the sheet; otherwise it would keep its own size and, with
    // no horizontal bar, a wide body would be cut off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

ui::Label *sectionTitle(const QString &title, QWidget *parent)
{
    return new ui::Label(title.toUpper(), Text::caption.semibold(), ColorRole::secondaryText, parent);
}

QLineEdit *lineField(const QString &label, const QString &placeholder, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    // Screen readers announce this name, and fieldLabelled searches by it, so changing a label
    // also changes the lookup key.
    field->setAccessibleName(label);
    ui::setTextStyle(field, Text::body);
    return field;
}

// The match is exact, including case, and the first of several equal labels wins. The result can
// be null, so callers need to check it.
QLineEdit *fieldLabelled(const QList<QLineEdit *> &fields, const QString &label)
{
    for (QLineEdit *field : fields) {
        if (field->accessibleName() == label)
            return field;
    }
    return nullptr;
}

QPlainTextEdit *notesEditor(const QString &placeholder, int height, QWidget *parent)
{
    auto *editor = new QPlainTextEdit(parent);
    editor->setPlaceholderText(placeholder);
    editor->setFixedHeight(height);
    editor->setTabChangesFocus(true);
    ui::setTextStyle(editor, Text::body);
    return editor;
}

} // namespace RecordFormSheet
