/*
 * Draws one country field as a button whose menu lists the country table. The text in m_value
 * decides the label, the accessible name and the check mark. A pick in the menu runs choose(),
 * which stores through setValue() and then emits; a direct setValue() stores in silence. The
 * button paints itself whole, so sizeHint() has to leave room for what paintEvent() draws.
 */
#include "features/crew/CountryMenu.h"

#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "features/crew/CrewRules.h"
#include "platform/gui/Symbols.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

CountryMenu::CountryMenu(const QString &placeholder, QWidget *parent)
    : QPushButton(parent), m_placeholder(placeholder), m_menu(new QMenu(this))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setTextStyle(this, ui::Text::subheadline);
    setMenu(m_menu);
    // Triggering a checkable action flips its own mark, and setValue() leaves the menu alone, so
    // the marks are made anew from m_value at each opening.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { rebuildMenu(); });
    rebuildMenu();
}

void CountryMenu::setValue(const QString &value)
{
    m_value = value;
    setAccessibleName(shownText());
    update();
}

void CountryMenu::choose(const QString &code)
{
    if (code == m_value)
        return;
    // Stored before the signal, so a slot that reads value() already gets the new code.
    setValue(code);
    emit chosen(code);
}

std::optional<QString> CountryMenu::checkedEntry() const
{
    // An empty string inside the optional means the "—" entry, nullopt means no entry; the two
    // must stay apart.
    if (m_value.isEmpty())
        return QString();
    if (const auto country = CrewRules::lookupCountry(m_value))
        return country->code;
    return std::nullopt;
}

QString CountryMenu::shownText() const
{
    return m_value.isEmpty() ? m_placeholder : CrewRules::countryDisplay(m_value);
}

void CountryMenu::rebuildMenu()
{
    m_menu->clear();
    const std::optional<QString> checked = checkedEntry();
    QAction *none = m_menu->addAction(u"—"_s, this, [this] { choose(QString()); });
    none->setCheckable(true);
    none->setChecked(checked && checked->isEmpty());
    m_menu->addSeparator();
    for (const CrewRules::CrewCountry &country : CrewRules::allCountries()) {
        const QString code = country.code;
        QAction *action = m_menu->addAction(country.name, this, [this, code] { choose(code); });
        action->setCheckable(true);
        action->setChecked(checked && *checked == code);
    }
}

QSize CountryMenu::sizeHint() const
{
    const QFontMetrics metrics(font());
    // paintEvent() keeps 8 px left and 24 px right of the text, 32 in all, so the 40 added here
    // leaves 8 to spare.
    return {metrics.horizontalAdvance(shownText()) + 40, metrics.height() + 10};
}

void CountryMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::Theme theme = ui::Theme::of(this);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.fillPath(path, ui::withAlpha(theme.color(ui::ColorRole::secondaryText), 0.10));
    const QRectF text = QRectF(rect()).adjusted(8, 0, -24, 0);
    painter.setFont(font());
    painter.setPen(theme.color(m_value.isEmpty() ? ui::ColorRole::placeholder : ui::ColorRole::text));
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(shownText(), Qt::ElideRight, int(text.width())));
    Symbols::paint(painter, QRectF(width() - 20, (height() - 9) / 2.0, 9, 9), u"chevron.down",
        theme.color(ui::ColorRole::secondaryText));
}
