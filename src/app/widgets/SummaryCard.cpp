#include "app/widgets/SummaryCard.h"

#include "app/ShellStyle.h"
#include "platform/gui/Symbols.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QString rgba(const QColor &c, double alpha)
{
    return u"rgba(%1, %2, %3, %4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

} // namespace

SummaryCard::SummaryCard(QString labelText, int count, QColor color, std::optional<QString> subtitle,
    QList<std::pair<QString, int>> categories, std::function<void()> onTap, QWidget *parent)
    : QFrame(parent), m_label(std::move(labelText)), m_color(color), m_categories(std::move(categories)),
      m_onTap(std::move(onTap))
{
    setObjectName(u"summaryCard"_s);
    setAttribute(Qt::WA_Hover);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(6);

    auto *names = new QVBoxLayout;
    names->setSpacing(1);
    names->addWidget(
        ShellStyle::styledLabel(m_label.toUpper(), 10, QFont::DemiBold, u"color: palette(placeholder-text);"_s, this));
    if (subtitle)
        names->addWidget(
            ShellStyle::styledLabel(*subtitle, 9, QFont::Normal, u"color: palette(placeholder-text);"_s, this));
    col->addLayout(names);

    auto *countRow = new QHBoxLayout;
    countRow->setSpacing(6);
    countRow->addWidget(
        ShellStyle::styledLabel(QString::number(count), 28, QFont::Bold, u"color: %1;"_s.arg(m_color.name()), this), 0,
        Qt::AlignBaseline);
    if (hasExpander()) {
        m_expander = new QToolButton(this);
        m_expander->setAutoRaise(true);
        m_expander->setStyleSheet(u"QToolButton { border: none; padding: 5px; }"_s);
        connect(m_expander, &QToolButton::clicked, this, [this] { setExpanded(!m_isExpanded); });
        countRow->addWidget(m_expander, 0, Qt::AlignVCenter);
    }
    countRow->addStretch();
    col->addLayout(countRow);

    if (hasExpander()) {
        m_breakdown = new QWidget(this);
        auto *list = new QVBoxLayout(m_breakdown);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(3);
        auto *rule = new QFrame(m_breakdown);
        rule->setFrameShape(QFrame::HLine);
        rule->setStyleSheet(u"color: %1;"_s.arg(rgba(palette().color(QPalette::Mid), 0.5)));
        list->addWidget(rule);
        for (const auto &[name, n] : m_categories) {
            auto *row = new QHBoxLayout;
            row->addWidget(
                ShellStyle::styledLabel(name, 10, QFont::Normal, u"color: %1;"_s.arg(rgba(m_color, 0.7)), m_breakdown));
            row->addStretch();
            row->addWidget(ShellStyle::styledLabel(QString::number(n), 10, QFont::DemiBold,
                u"color: %1; background: %2; border-radius: 7px; padding: 1px 5px;"_s.arg(
                    m_color.name(), rgba(m_color, 0.12)),
                m_breakdown));
            list->addLayout(row);
        }
        m_breakdown->setVisible(false);
        col->addWidget(m_breakdown);
    }

    if (isTappable()) {
        auto *footer = new QHBoxLayout;
        footer->setContentsMargins(0, 2, 0, 0);
        footer->setSpacing(3);
        footer->addWidget(ShellStyle::styledLabel(
            u"View details"_s, 9, QFont::Medium, u"color: %1;"_s.arg(rgba(m_color, 0.7)), this));
        auto *chevron = new QLabel(this);
        QColor faded = m_color;
        faded.setAlphaF(0.7f);
        chevron->setPixmap(Symbols::pixmap(u"chevron.right"_s, 8, faded, devicePixelRatioF()));
        footer->addWidget(chevron);
        footer->addStretch();
        col->addLayout(footer);
        setCursor(Qt::PointingHandCursor);
    }
    setToolTip(tooltipText());
    restyle();
}

QString SummaryCard::tooltipText() const
{
    return isTappable() ? u"Click to view "_s + m_label + u" tasks"_s : QString();
}

void SummaryCard::setExpanded(bool expanded)
{
    m_isExpanded = expanded;
    restyle();
}

void SummaryCard::enterEvent(QEnterEvent *event)
{
    m_isHovered = true;
    restyle();
    QFrame::enterEvent(event);
}

void SummaryCard::leaveEvent(QEvent *event)
{
    m_isHovered = false;
    restyle();
    QFrame::leaveEvent(event);
}

void SummaryCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
    QFrame::mouseReleaseEvent(event);
}

void SummaryCard::restyle()
{
    const bool hot = isTappable() && m_isHovered;
    setStyleSheet(u"QFrame#summaryCard { background: %1; border: %2px solid %3; border-radius: 8px; }"_s.arg(
        rgba(m_color, hot ? 0.13 : 0.07), u"1"_s, rgba(m_color, hot ? 0.45 : 0.20)));
    if (m_expander) {
        QColor faded = m_color;
        faded.setAlphaF(0.7f);
        QPixmap chevron = Symbols::pixmap(u"chevron.down"_s, 11, faded, devicePixelRatioF());
        if (m_isExpanded)
            chevron = chevron.transformed(QTransform().rotate(180));
        m_expander->setIcon(QIcon(chevron));
        m_expander->setToolTip(m_isExpanded ? u"Hide categories"_s : u"Show categories"_s);
    }
    if (m_breakdown)
        m_breakdown->setVisible(m_isExpanded);
}
