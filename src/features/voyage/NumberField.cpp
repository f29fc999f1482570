/*
 * Shows a stored number through a read callback and writes an edited one back, using the text last
 * shown to tell whether anything was typed.
 */
#include "features/voyage/NumberField.h"

#include "features/voyage/VoyageFigures.h"

NumberField::NumberField(std::function<double()> read, std::function<void(double)> write, double scale, QWidget *parent)
    : QLineEdit(parent), m_read(std::move(read)), m_write(std::move(write)), m_scale(scale)
{
    setPlaceholderText(QStringLiteral("0"));
    connect(this, &QLineEdit::editingFinished, this, &NumberField::commit);
    refresh();
}

void NumberField::refresh()
{
    if (hasFocus() && isModified())
        return;
    m_shown = VoyageFigures::fieldText(m_read() * m_scale);
    setText(m_shown);
    setModified(false);
}

void NumberField::commit()
{
    const QString typed = text();
    if (typed == m_shown) {
        setModified(false);
        return;
    }
    if (const std::optional<double> value = VoyageFigures::parseTypedNumber(typed)) {
        // Undoes the display scale: with a scale of 100, a typed 12.5 is stored as 0.125.
        const double stored = *value / m_scale;
        setModified(false);
        m_write(stored);
    }
    // Reading back shows what the owner actually stored, or the old value after unreadable text.
    setModified(false);
    m_shown = VoyageFigures::fieldText(m_read() * m_scale);
    setText(m_shown);
}
