/*
 * Adds a search field and its clear button to an existing row and wires the two to each other. The
 * button empties the field, and the field's change of text in turn hides the button, so the two
 * stay in step without help from the caller.
 */
#include "app/widgets/SearchLine.h"

#include "app/ui/Label.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"

#include <QHBoxLayout>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace SearchLine {

Parts add(QHBoxLayout *row, QWidget *bar, int symbolSize, const QString &placeholder, const QString &objectName)
{
    row->addWidget(new ui::SymbolLabel(u"magnifyingglass"_s, symbolSize, ui::ColorRole::secondaryText, bar));
    Parts parts;
    parts.field = new QLineEdit(bar);
    parts.field->setObjectName(objectName);
    parts.field->setPlaceholderText(placeholder);
    ui::makePlain(parts.field);
    ui::setTextStyle(parts.field, ui::Text::body);
    row->addWidget(parts.field, 1);
    parts.clear = new ui::SymbolButton(u"xmark.circle.fill"_s, symbolSize, ui::ColorRole::secondaryText, bar);
    parts.clear->setToolTip(u"Clear search"_s);
    // The field starts empty and textChanged comes only with a change, so the first state has to
    // be set by hand.
    parts.clear->hide();
    QObject::connect(parts.clear, &QToolButton::clicked, parts.field, &QLineEdit::clear);
    row->addWidget(parts.clear);
    // A copy of the pointer lets the lambda outlive the local struct.
    ui::SymbolButton *clear = parts.clear;
    QObject::connect(parts.field, &QLineEdit::textChanged, clear,
        [clear](const QString &text) { clear->setVisible(!text.isEmpty()); });
    return parts;
}

} // namespace SearchLine
