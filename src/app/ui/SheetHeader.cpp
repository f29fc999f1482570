/*
 * Stacks a row (symbol, titles, stretch, accessories, Cancel, confirm) above a divider. Later
 * additions find their place from fixed neighbours, the row's start, the Cancel button or the
 * divider, so the optional parts can be added in any order. Cancel is wired to the sheet's
 * reject() here, while the confirm button is only created and made the default when asked.
 */
#include "app/ui/SheetHeader.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/Metrics.h"
#include "app/ui/PillButton.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

SheetHeader::SheetHeader(const QString &title, const QString &confirmText, QDialog *sheet, ReturnKey returnKey)
    : QWidget(sheet)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(20, 20, 20, 20);
    m_column->addLayout(m_row);
    m_column->addWidget(new Divider(this));

    m_titles = new QVBoxLayout;
    m_titles->setSpacing(1);
    m_title = new Label(title, Text::title3, ColorRole::text, this);
    m_titles->addWidget(m_title);
    m_row->addLayout(m_titles);
    m_row->addStretch(1);

    m_cancel = new PillButton(u"Cancel"_s, ColorRole::text, Fill::bordered, this);
    connect(m_cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    m_row->addWidget(m_cancel);
    m_confirm = new PillButton(confirmText, ColorRole::accent, Fill::solid, this);
    m_confirm->setDefault(returnKey == ReturnKey::confirms);
    m_row->addWidget(m_confirm);
}

void SheetHeader::setTitleStyle(const TextStyle &style)
{
    m_title->setTextStyle(style);
}

SymbolLabel *SheetHeader::setSymbol(const QString &symbol, int size)
{
    if (m_symbol) {
        m_symbol->setSymbol(symbol);
        return m_symbol;
    }
    m_symbol = new SymbolLabel(symbol, size, ColorRole::accentText, this);
    m_row->insertWidget(0, m_symbol);
    return m_symbol;
}

Label *SheetHeader::setSubtitle(const QString &text, const TextStyle &style)
{
    if (!m_subtitle) {
        m_subtitle = new Label(QString(), style, ColorRole::secondaryText, this);
        // Set before any text arrives, so that a subtitle such as "<b>x" shows as typed and is not
        // read as markup.
        m_subtitle->setTextFormat(Qt::PlainText);
        m_titles->addWidget(m_subtitle);
    }
    m_subtitle->setTextStyle(style);
    m_subtitle->setText(text);
    return m_subtitle;
}

void SheetHeader::addAccessory(QWidget *widget, int gap)
{
    widget->setParent(this);
    m_row->insertWidget(m_row->indexOf(m_cancel), widget);
    // The index is looked up again because the inserted widget has pushed Cancel one place on. The
    // row then reads widget, gap, Cancel.
    if (gap > 0)
        m_row->insertSpacing(m_row->indexOf(m_cancel), gap);
    // The buttons exist since the constructor and would come before a newer accessory in the tab
    // order. Cancel is moved behind the accessory, then confirm behind Cancel; in the other order
    // confirm would be left ahead of Cancel. After adding A, then B, the order is A, B, Cancel,
    // confirm.
    QWidget::setTabOrder(widget, m_cancel);
    QWidget::setTabOrder(m_cancel, m_confirm);
}

void SheetHeader::addBelow(QWidget *widget)
{
    // The divider stays the column's last item, so count() - 1 is its index: 1 at first, 2 after
    // one widget. Several widgets stack in call order.
    m_column->insertWidget(m_column->count() - 1, widget);
}

void SheetHeader::setCompactButtons()
{
    for (PillButton *button : {m_cancel, m_confirm}) {
        button->setTextStyle(Text::body);
        button->setRadius(Metrics::radiusBadge);
    }
    m_cancel->setPadding(8, 4);
    m_confirm->setPadding(9, 4);
}

} // namespace ui
