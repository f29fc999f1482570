#include "features/tasks/DetailRow.h"

#include "features/tasks/TaskListStyle.h"

#include <QHBoxLayout>
#include <QLabel>

DetailRow::DetailRow(const QString &icon, const QString &label, const QString &value, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const QColor secondary = TaskListStyle::secondary(palette());
    QLabel *symbol = TaskListStyle::symbolLabel(icon, 12, secondary, this);
    symbol->setFixedWidth(16);
    symbol->setAlignment(Qt::AlignCenter);
    row->addWidget(symbol);
    m_label = TaskListStyle::label(label, 12, QFont::Normal, secondary, this);
    row->addWidget(m_label);
    row->addStretch(1);
    m_value = TaskListStyle::label(value, 12, QFont::Medium, palette().color(QPalette::WindowText), this);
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
