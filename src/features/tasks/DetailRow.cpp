#include "features/tasks/DetailRow.h"

#include "app/ui/Label.h"

#include <QHBoxLayout>

DetailRow::DetailRow(const QString &icon, const QString &label, const QString &value, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *symbol = new ui::SymbolLabel(icon, 12, ui::ColorRole::secondaryText, this);
    symbol->setFixedWidth(16);
    row->addWidget(symbol);
    m_label = new ui::Label(label, ui::Text::subheadline, ui::ColorRole::secondaryText, this);
    row->addWidget(m_label);
    row->addStretch(1);
    m_value = new ui::Label(value, ui::Text::subheadline.medium(), ui::ColorRole::text, this);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_value);
}

QString DetailRow::label() const
{
    return m_label->text();
}

QString DetailRow::value() const
{
    return m_value->text();
}
