/*
 * Reads a line edit's text as a number and keeps a verdict on it: an empty reason while the text
 * is taken, a short phrase otherwise. A change of text, kind, bounds, rule or locale leads to
 * judge(), which renews the reason and, with it, the tooltip, outline and signal. value() reads
 * the text the same way but gives none outside the bounds. A form asks refusesSave() before
 * saving, which finds a refused field and makes it show itself.
 */
#include "app/ui/NumberField.h"

#include "app/ui/Theme.h"
#include "model/LocaleFormat.h"
#include "model/TypedNumber.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolTip>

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
    // The text has not changed, so textChanged will not bring a new verdict.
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
    // Value and text are stored before setText(), whose textChanged runs judge() at once: read()
    // must already find the new pair.
    m_shownValue = value;
    m_shownText = value ? LocaleFormat::fieldText(*value, locale()) : QString();
    m_hasShown = true;
    setText(m_shownText);
}

void NumberField::setValue(std::optional<double> value, int decimals)
{
    // Given 2.34 and one decimal, the field shows 2.3 as the locale writes it, yet value() gives
    // 2.34 while that text stands.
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

std::optional<double> NumberField::read(std::optional<std::pair<double, double>> *meanings) const
{
    // Text equal to what was shown skips the rule, the locale's reading and the whole-number test.
    // Retyping it after an edit brings the stored value back too.
    if (m_hasShown && text() == m_shownText)
        return m_shownValue;
    const QString typed = m_rule ? m_rule(text()) : text();
    const LocaleFormat::TypedNumber reading = LocaleFormat::readTypedNumber(typed, locale());
    if (meanings)
        *meanings = reading.meanings;
    // In a whole field 12.5 truncates to 12 and is refused, while 12.0 passes.
    if (reading.value && m_kind == Kind::whole && std::trunc(*reading.value) != *reading.value)
        return std::nullopt;
    return reading.value;
}

std::optional<double> NumberField::value() const
{
    // The bounds are inclusive and hold for shown values too: with -90 and 90, 90 is returned and
    // 90.5 gives none.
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
    // Blank text is acceptable although value() gives none, so a form that requires a number must
    // check for that itself.
    if (!text().trimmed().isEmpty()) {
        std::optional<std::pair<double, double>> meanings;
        const std::optional<double> value = read(&meanings);
        const auto shown = [this](double number) { return LocaleFormat::compactNumber(number, 6, locale()); };
        if (meanings) {
            problem = tr("Is it %1 or %2?").arg(shown(meanings->first), shown(meanings->second));
        } else if (!value) {
            // read() gives none both for text that is no number and for a fraction in a whole
            // field. Reading again without the whole-number test tells them apart.
            const QString typed = m_rule ? m_rule(text()) : text();
            problem = m_kind == Kind::whole && LocaleFormat::readNumber(typed, locale()) ? tr("Not a whole number")
                                                                                         : tr("Not a number");
        } else if ((m_minimum && *value < *m_minimum) || (m_maximum && *value > *m_maximum)) {
            if (m_minimum && m_maximum)
                problem = tr("Between %1 and %2").arg(shown(*m_minimum), shown(*m_maximum));
            else if (m_minimum)
                problem = tr("At least %1").arg(shown(*m_minimum));
            else
                problem = tr("At most %1").arg(shown(*m_maximum));
        }
    }
    if (problem == m_problem)
        return;
    // The reason can change without the verdict: going from "Not a number" to "At least 0" renews
    // the tooltip but emits nothing.
    const bool wasAcceptable = m_problem.isEmpty();
    m_problem = problem;
    // setToolTip() sends ToolTipChange at once; the flag keeps event() from storing the reason as
    // the form's own tooltip.
    m_settingToolTip = true;
    setToolTip(m_problem.isEmpty() ? m_ownToolTip : m_problem);
    m_settingToolTip = false;
    update();
    if (wasAcceptable != m_problem.isEmpty())
        emit acceptableChanged(m_problem.isEmpty());
}

NumberField *NumberField::refusingField(const QWidget *form)
{
    const auto reachable = [form](const QWidget *field) {
        // isHidden() tells only of a widget hidden itself, not through a parent, so the ancestors
        // below the form are checked one by one.
        for (const QWidget *w = field; w && w != form; w = w->parentWidget()) {
            // A page of a stack or tabs is only out of sight; anything else hidden is set aside.
            if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
                return false;
        }
        return true;
    };
    for (NumberField *field : form->findChildren<NumberField *>()) {
        if (!field->isAcceptable() && !field->isFilter() && field->isEnabled() && !field->isReadOnly()
            && reachable(field))
            return field;
    }
    return nullptr;
}

bool NumberField::refusesSave(QWidget *form)
{
    NumberField *field = refusingField(form);
    if (!field)
        return false;
    field->sayWhy();
    return true;
}

void NumberField::sayWhy()
{
    if (m_problem.isEmpty())
        return;
    // Pages are turned before scrolling and focusing, which need the field to be on show. A tab
    // widget is switched itself, since its tab bar would not follow a change made on its inner
    // stack.
    for (QWidget *w = this; w && !w->isWindow(); w = w->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (!stack || stack->currentWidget() == w)
            continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
    for (QWidget *w = parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
            scroll->ensureWidgetVisible(this);
            break;
        }
    }
    setFocus(Qt::OtherFocusReason);
    selectAll();
    QToolTip::showText(mapToGlobal(QPoint(0, height())), m_problem, this);
}

bool NumberField::event(QEvent *event)
{
    // A tooltip the form sets while the text is refused is kept for later, and the reason is put
    // back over it.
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
    // The pen is centred on its path, so the box is inset by half its width, 0.75, to keep the
    // outline from being clipped.
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.drawRoundedRect(box, 5, 5);
}

} // namespace ui
