#include "app/ui/NumberField.h"

#include "app/ui/Theme.h"
#include "model/LocaleFormat.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ui {

NumberField::NumberField(QWidget *parent) : NumberField(Kind::decimal, parent) { }

NumberField::NumberField(Kind kind, QWidget *parent) : QLineEdit(parent), m_kind(kind)
{
    connect(this, &QLineEdit::textChanged, this, &NumberField::judge);
}

void NumberField::setKind(Kind kind)
{
    m_kind = kind;
    judge();
}

void NumberField::setBounds(std::optional<double> minimum, std::optional<double> maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    judge();
}

void NumberField::setTextRule(std::function<QString(const QString &)> rule)
{
    m_rule = std::move(rule);
    judge();
}

void NumberField::setValue(std::optional<double> value)
{
    m_shownValue = value;
    m_shownText = value ? LocaleFormat::fieldText(*value, locale()) : QString();
    m_hasShown = true;
    setText(m_shownText);
}

void NumberField::setValue(std::optional<double> value, int decimals)
{
    m_shownValue = value;
    m_shownText = value ? LocaleFormat::fieldText(*value, decimals, locale()) : QString();
    m_hasShown = true;
    setText(m_shownText);
}

void NumberField::setHours(std::optional<double> value)
{
    m_shownValue = value;
    m_shownText = value ? LocaleFormat::hours(*value, locale()) : QString();
    m_hasShown = true;
    setText(m_shownText);
}

std::optional<double> NumberField::read() const
{
    if (m_hasShown && text() == m_shownText)
        return m_shownValue;
    const QString typed = m_rule ? m_rule(text()) : text();
    const std::optional<double> value = LocaleFormat::readNumber(typed, locale());
    if (value && m_kind == Kind::whole && std::trunc(*value) != *value)
        return std::nullopt;
    return value;
}

std::optional<double> NumberField::value() const
{
    const std::optional<double> value = read();
    if (!value || (m_minimum && *value < *m_minimum) || (m_maximum && *value > *m_maximum))
        return std::nullopt;
    return value;
}

bool NumberField::isAcceptable() const
{
    return m_problem.isEmpty();
}

QString NumberField::problem() const
{
    return m_problem;
}

void NumberField::judge()
{
    QString problem;
    if (!text().trimmed().isEmpty()) {
        const std::optional<double> value = read();
        if (!value) {
            const QString typed = m_rule ? m_rule(text()) : text();
            problem = m_kind == Kind::whole && LocaleFormat::readNumber(typed, locale()) ? tr("Not a whole number")
                                                                                         : tr("Not a number");
        } else if ((m_minimum && *value < *m_minimum) || (m_maximum && *value > *m_maximum)) {
            const auto shown = [this](std::optional<double> bound) {
                return LocaleFormat::compactNumber(*bound, 6, locale());
            };
            if (m_minimum && m_maximum)
                problem = tr("Between %1 and %2").arg(shown(m_minimum), shown(m_maximum));
            else if (m_minimum)
                problem = tr("At least %1").arg(shown(m_minimum));
            else
                problem = tr("At most %1").arg(shown(m_maximum));
        }
    }
    if (problem == m_problem)
        return;
    const bool wasAcceptable = m_problem.isEmpty();
    m_problem = problem;
    m_settingToolTip = true;
    setToolTip(m_problem.isEmpty() ? m_ownToolTip : m_problem);
    m_settingToolTip = false;
    update();
    if (wasAcceptable != m_problem.isEmpty())
        emit acceptableChanged(m_problem.isEmpty());
}

bool NumberField::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTipChange && !m_settingToolTip) {
        m_ownToolTip = toolTip();
        if (!m_problem.isEmpty()) {
            m_settingToolTip = true;
            setToolTip(m_problem);
            m_settingToolTip = false;
        }
    } else if (event->type() == QEvent::LocaleChange) {
        judge();
    }
    return QLineEdit::event(event);
}

void NumberField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (m_problem.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = 1.5;
    painter.setPen(QPen(Theme::of(this).tint(Tint::red), width));
    painter.setBrush(Qt::NoBrush);
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.drawRoundedRect(box, 5, 5);
}

} // namespace ui
