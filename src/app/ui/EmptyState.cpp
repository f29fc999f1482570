#include "app/ui/EmptyState.h"

#include "app/ui/Label.h"
#include "app/ui/Metrics.h"
#include "app/ui/PillButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ui {

EmptyState::EmptyState(const QString &symbol, const QString &title, const QString &message, QWidget *parent)
    : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(Metrics::spaceMedium);
    m_column->addStretch(1);
    m_symbol = new SymbolLabel(symbol, 28, ColorRole::secondaryText, this);
    m_column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    m_title = new Label(title, Text::callout.medium(), ColorRole::text, this);
    m_title->setAlignment(Qt::AlignHCenter);
    m_column->addWidget(m_title, 0, Qt::AlignHCenter);
    m_message = new Label(message, Text::subheadline, ColorRole::secondaryText, this);
    m_message->setAlignment(Qt::AlignHCenter);
    m_message->setVisible(!message.isEmpty());
    m_column->addWidget(m_message, 0, Qt::AlignHCenter);
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(Metrics::spaceMedium);
    m_actions->addStretch(1);
    m_actions->addStretch(1);
    m_column->addLayout(m_actions);
    m_column->addStretch(1);
}

void EmptyState::setSymbolStyle(int size, const Ink &ink)
{
    m_symbol->setFixedSize(size, size);
    m_symbol->setInk(ink);
}

void EmptyState::setTitleStyle(const TextStyle &style, const Ink &ink)
{
    m_title->setTextStyle(style);
    m_title->setInk(ink);
}

void EmptyState::setMessageStyle(const TextStyle &style, const Ink &ink)
{
    m_message->setTextStyle(style);
    m_message->setInk(ink);
}

void EmptyState::setSpacing(int spacing)
{
    m_column->setSpacing(spacing);
}

void EmptyState::setMessageWidth(int width)
{
    m_message->setWordWrap(true);
    m_message->setMaximumWidth(width);
    // A wrapped label centred by an alignment flag is given the height of its text at the
    // column's whole width, which cuts a long message to one line. Between two spacers the row
    // asks for the height at the width the label really gets: up to `width`, the rest shared by
    // the spacers.
    const int index = m_column->indexOf(m_message);
    if (index < 0)
        return; // in its row already
    m_column->removeWidget(m_message);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch(0);
    row->addWidget(m_message, 1);
    row->addStretch(0);
    m_column->insertLayout(index, row);
}

PillButton *EmptyState::addAction(const QString &text, bool prominent)
{
    auto *button = prominent ? new PillButton(text, ColorRole::accent, Fill::solid, this)
                             : new PillButton(text, ColorRole::text, Fill::bordered, this);
    button->setTextStyle(Text::body.medium());
    button->setRadius(Metrics::radiusControl);
    button->setPadding(16, 6);
    m_actions->insertWidget(m_actions->count() - 1, button);
    return button;
}

} // namespace ui
