/*
 * Builds a card with a label, a count and, depending on what it is given, an expandable list of
 * categories and a footer that invites a click. The constructor creates all the widgets once;
 * hovering and expanding only set a flag and call restyle(), which derives the look from both
 * flags. The compact form is the one later change to the layout itself, and it moves the count's
 * row instead of rebuilding it.
 */
#include "app/widgets/SummaryCard.h"

#include "app/ui/Badge.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/SymbolButton.h"
#include "model/LocaleFormat.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

SummaryCard::SummaryCard(QString labelText, int count, QColor color, std::optional<QString> subtitle,
    QList<std::pair<QString, int>> categories, std::function<void()> onTap, QWidget *parent)
    : ui::Card(parent), m_label(std::move(labelText)), m_color(color), m_categories(std::move(categories)),
      m_onTap(std::move(onTap))
{
    setObjectName(u"summaryCard"_s);
    setAttribute(Qt::WA_Hover);
    setRadius(ui::Metrics::radiusCard);
    const ui::Ink ink = ui::Ink::fixed(m_color);
    const ui::Ink faded = ink.withAlpha(0.7);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(10, 10, 10, 10);
    col->setSpacing(6);

    auto *names = new QVBoxLayout;
    names->setSpacing(1);
    // Reads the member, since `labelText` has already been moved from. Only this shown copy is
    // upper-cased; the tooltip uses the label as given.
    names->addWidget(new ui::Label(m_label.toUpper(), Text::caption.semibold(), ColorRole::secondaryText, this));
    // A card without a subtitle keeps its line free, so that the cards of a row share one height.
    auto *subtitleLabel = new ui::Label(subtitle.value_or(u" "_s), Text::caption2, ColorRole::secondaryText, this);
    if (!subtitle) {
        QSizePolicy keep = subtitleLabel->sizePolicy();
        // A hidden widget normally gives up its place in the layout; with this its line, sized by
        // the single space, stays reserved.
        keep.setRetainSizeWhenHidden(true);
        subtitleLabel->setSizePolicy(keep);
        subtitleLabel->hide();
    }
    names->addWidget(subtitleLabel);
    m_column = col;
    m_top = new QHBoxLayout;
    m_top->setSpacing(8);
    m_top->addLayout(names, 1);
    col->addLayout(m_top);

    auto *countRow = new QHBoxLayout;
    m_countRow = countRow;
    countRow->setSpacing(6);
    countRow->addWidget(new ui::Label(LocaleFormat::count(count), Text::count, ink, this), 0, Qt::AlignBaseline);
    if (hasExpander()) {
        m_expander = new ui::SymbolButton(u"chevron.down"_s, 11, faded, this);
        m_expander->setFixedSize(11 + 10, 11 + 10);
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
        auto *rule = new ui::Divider(m_breakdown);
        rule->setInk(ui::Ink(ColorRole::separator).withAlpha(0.5));
        list->addWidget(rule);
        for (const auto &[name, n] : m_categories) {
            auto *row = new QHBoxLayout;
            row->addWidget(new ui::Label(name, Text::caption, faded, m_breakdown));
            row->addStretch();
            auto *countBadge = new ui::Badge(LocaleFormat::count(n), ink, m_breakdown);
            countBadge->setTextStyle(Text::caption.semibold());
            countBadge->setPadding(5, 1);
            row->addWidget(countBadge);
            list->addLayout(row);
        }
        m_breakdown->setVisible(false);
        col->addWidget(m_breakdown);
    }

    if (isTappable()) {
        auto *footer = new QHBoxLayout;
        footer->setContentsMargins(0, 2, 0, 0);
        footer->setSpacing(3);
        footer->addWidget(new ui::Label(u"View details"_s, Text::caption2.medium(), faded, this));
        footer->addWidget(new ui::SymbolLabel(u"chevron.right"_s, 8, faded, this));
        footer->addStretch();
        col->addLayout(footer);
        setCursor(Qt::PointingHandCursor);
    }
    setToolTip(tooltipText());
    // Comes last, when the expander and the breakdown exist, so that both get their starting
    // state.
    restyle();
}

void SummaryCard::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    // The number's row moves between the top row and its own line under the names.
    QLayout *from = compact ? static_cast<QLayout *>(m_column) : m_top;
    // removeItem() takes the row out without deleting it, and a layout can join another only while
    // it has no parent, so the row is detached before it is added again.
    from->removeItem(m_countRow);
    m_countRow->setParent(nullptr);
    // In the column, index 1 puts the row right after the top row and ahead of the breakdown and
    // the footer, where the constructor had it.
    if (compact)
        m_top->addLayout(m_countRow);
    else
        m_column->insertLayout(1, m_countRow);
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
    ui::Card::enterEvent(event);
}

void SummaryCard::leaveEvent(QEvent *event)
{
    m_isHovered = false;
    restyle();
    ui::Card::leaveEvent(event);
}

// The left button must be released inside the card, so dragging off before letting go cancels the
// click. The callback runs before the base handler, so the card has to outlive the call.
void SummaryCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
    ui::Card::mouseReleaseEvent(event);
}

// Turns the hover and expanded flags into fill, outline, arrow and list, and can be called
// repeatedly. On a tappable card hovering raises the fill from 0.07 to 0.13 and the outline from
// 0.20 to 0.45; other cards keep the lower values and a hairline outline.
void SummaryCard::restyle()
{
    const bool hot = isTappable() && m_isHovered;
    const ui::Ink ink = ui::Ink::fixed(m_color);
    setFill(ink.withAlpha(hot ? 0.13 : 0.07));
    setOutline(ink.withAlpha(hot ? 0.45 : 0.20), isTappable() ? 1.0 : ui::Metrics::hairline);
    if (m_expander) {
        m_expander->setRotation(m_isExpanded ? 180 : 0);
        m_expander->setToolTip(m_isExpanded ? u"Hide categories"_s : u"Show categories"_s);
    }
    if (m_breakdown)
        m_breakdown->setVisible(m_isExpanded);
}
