#include "features/voyage/PlanNumberField.h"

#include <QFocusEvent>

#include <cmath>

PlanNumberField::PlanNumberField(
    std::function<double()> read, std::function<void(double)> write, double scale, QWidget *parent)
    : ui::NumberField(parent), m_read(std::move(read)), m_write(std::move(write)), m_scale(scale)
{
    setPlaceholderText(QStringLiteral("0"));
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (m_windowLeft)
            return;
        commit();
        emit edited();
    });
    refresh();
}

void PlanNumberField::focusOutEvent(QFocusEvent *event)
{
    m_windowLeft = event->reason() == Qt::ActiveWindowFocusReason;
    ui::NumberField::focusOutEvent(event);
    m_windowLeft = false;
}

void PlanNumberField::showStored()
{
    const double shown = m_read() * m_scale;
    // Three decimals at most; the untouched text never writes, so the stored value stays exact.
    const double rounded = std::round(shown * 1000) / 1000;
    if (std::isfinite(rounded))
        setValue(rounded);
    else
        setValue(std::isfinite(shown) ? std::optional<double>(shown) : std::nullopt);
    m_shown = text();
    setModified(false);
}

void PlanNumberField::refresh()
{
    if (isModified())
        return;
    showStored();
}

void PlanNumberField::commit()
{
    if (text() == m_shown) {
        setModified(false);
        return;
    }
    // A text it cannot read stays as typed, saying so, rather than giving way to the old value.
    if (!isAcceptable())
        return;
    if (const std::optional<double> typed = value()) {
        setModified(false);
        m_write(*typed / m_scale);
    }
    showStored();
}

void PlanNumberField::discardTyped()
{
    setModified(false);
    showStored();
}
