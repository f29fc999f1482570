/*
 * Builds a fixed announcement page: a header, an introduction and a grid of cards inside a scroll
 * area. The constructor makes everything once; it turns each entry that cards() returns into a
 * frame, keeps the frames in m_cards in that order and then has layOutCards() place them in the
 * grid that belongs to m_grid.
 */
#include "features/galley/PantryView.h"

#include "app/ui/Badge.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The list order is the reading order on the page: the first entry lands top left, the second
// beside it, and the six entries fill three rows of two.
QList<PantryView::Card> PantryView::cards()
{
    return {
        {u"list.bullet.rectangle.portrait"_s, u"Menu planning"_s,
            u"Build charter menus from a vessel-specific recipe library. Filter by allergies, dietary preferences, "
            "and prior guest favorites."_s},
        {u"person.crop.circle.badge.exclamationmark"_s, u"Dietary safety"_s,
            u"Auto-flag dishes against guests' allergies and restrictions. No more accidental nut exposure or "
            "gluten cross-contamination."_s},
        {u"cart.fill"_s, u"Provisioning lists"_s,
            u"Generate shopping lists from selected menus. Group by supplier, port, and shelf life. Reconcile "
            "against deliveries onboard."_s},
        {u"books.vertical.fill"_s, u"Recipe library"_s,
            u"Save and reuse signature dishes across charters. Photo, ingredients, prep notes, plating guide — all "
            "in one card."_s},
        {u"checkmark.seal.fill"_s, u"Charter history"_s,
            u"What did the Wrenholt family eat last June? What wine pairing worked for the silver anniversary "
            "charter? It's all logged and searchable."_s},
        {u"fork.knife.circle.fill"_s, u"Galley inventory"_s,
            u"Stock tracking with shelf-life alerts, freezer/dry-store separation, and per-charter consumption "
            "summaries."_s},
    };
}

using ui::ColorRole;
namespace Text = ui::Text;

namespace {
// The label belongs to `parent`, so callers need not delete it; `secondary` picks the quieter of
// the page's two text colours.
QLabel *text(const QString &value, const ui::TextStyle &style, QWidget *parent, bool secondary = false)
{
    return new ui::Label(value, style, secondary ? ColorRole::secondaryText : ColorRole::text, parent);
}
} // namespace

PantryView::PantryView(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"pantryView"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(22, 14, 22, 14);
    header->setSpacing(12);
    header->addWidget(new ui::SymbolLabel(u"fork.knife"_s, 22, ColorRole::accentText, this));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(text(u"Galley & Pantry"_s, Text::largeTitle.semibold(), this));
    titles->addWidget(
        text(u"Menu planning, recipes, dietary tracking, and provisioning"_s, Text::subheadline, this, true));
    header->addLayout(titles);
    header->addStretch(1);
    auto *badge = new ui::Badge(u"Coming Soon"_s, ColorRole::accent, this);
    badge->setObjectName(u"comingSoonBadge"_s);
    badge->setTextStyle(Text::footnote.semibold().spaced(0.8));
    badge->setSolid(true);
    badge->setPadding(10, 4);
    badge->setRadius(9);
    header->addWidget(badge, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addWidget(new ui::Divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, which lets the wrapped texts reflow. With the
    // vertical bar switched off the page still scrolls by wheel. Sideways, two cards of at least
    // 220 need 22 + 220 + 16 + 220 + 22 = 500 pixels with margins and gap, so a narrower viewport
    // brings up the horizontal bar.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Made without a parent: setWidget() further down gives the body to the scroll area, and it
    // comes after the layout is in place, as QScrollArea requires.
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 22);
    bodyLayout->setSpacing(32);

    auto *intro = new QVBoxLayout;
    intro->setContentsMargins(0, 40, 0, 8);
    intro->setSpacing(18);
    intro->addWidget(
        new ui::SymbolLabel(u"leaf.circle.fill"_s, 64, ui::Ink(ColorRole::accentText).withAlpha(0.85), body));
    QLabel *heading = text(u"Stewardess & Galley, integrated."_s, Text::hero.semibold(), body);
    heading->setAlignment(Qt::AlignCenter);
    intro->addWidget(heading);
    QLabel *paragraph = text(u"Galley & Pantry is the upcoming Corvanta module for chefs and stewardesses. It links charter "
                             "dates, guest preferences, dietary requirements, and provisioning into one workflow — so "
                             "the galley knows what's needed before the boat ever leaves the dock."_s,
        Text::callout, body, true);
    paragraph->setObjectName(u"pantryIntroduction"_s);
    paragraph->setAlignment(Qt::AlignCenter);
    paragraph->setWordWrap(true);
    paragraph->setMaximumWidth(560);
    // Centred by stretches, not by an alignment flag, so the wrapped height follows the width.
    auto *paragraphRow = new QHBoxLayout;
    paragraphRow->addStretch(1);
    // With stretch 100 against 1 on either side the paragraph gets about 98% of the row until it
    // reaches its maximum of 560; the side stretches share whatever is left.
    paragraphRow->addWidget(paragraph, 100);
    paragraphRow->addStretch(1);
    intro->addLayout(paragraphRow);
    bodyLayout->addLayout(intro);

    m_grid = new QWidget(body);
    auto *grid = new QGridLayout(m_grid);
    grid->setContentsMargins(22, 0, 22, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    for (const Card &card : cards()) {
        auto *frame = new ui::Card(m_grid);
        frame->setObjectName(u"pantryCard"_s);
        frame->setMinimumWidth(220);
        frame->setFill(ui::Ink(ui::Tint::gray).withAlpha(0.10));
        frame->setOutline(ui::Ink(ui::Tint::gray).withAlpha(0.12), 1);
        auto *cardLayout = new QVBoxLayout(frame);
        cardLayout->setContentsMargins(16, 16, 16, 16);
        cardLayout->setSpacing(10);
        auto *tile = new ui::Card(frame);
        tile->setFill(ui::Ink(ColorRole::accent).withAlpha(0.12));
        tile->setOutline(std::nullopt);
        tile->setRadius(ui::Metrics::radiusCard);
        // 34 pixels square: the 18-pixel symbol plus the 8-pixel margin that tileLayout puts on
        // each side.
        tile->setFixedSize(18 + 16, 18 + 16);
        auto *tileLayout = new QVBoxLayout(tile);
        tileLayout->setContentsMargins(8, 8, 8, 8);
        tileLayout->addWidget(new ui::SymbolLabel(card.symbol, 18, ColorRole::accentText, tile));
        cardLayout->addWidget(tile, 0, Qt::AlignLeft);
        cardLayout->addWidget(text(card.title, Text::callout.semibold(), frame));
        // Inside this loop `body` is the card's text label and hides the page's `body` widget,
        // which is meant again after the loop.
        QLabel *body = text(card.text, Text::subheadline, frame, true);
        body->setWordWrap(true);
        cardLayout->addWidget(body);
        // Cards in one grid row get the same height; the stretch takes the surplus, so a shorter
        // text stays at the top.
        cardLayout->addStretch(1);
        m_cards.append(frame);
    }
    layOutCards();
    bodyLayout->addWidget(m_grid);
    bodyLayout->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

// Places the frames two to a row by their index: frame 3 goes to row 3 / 2 = 1, column 3 % 2 = 1.
void PantryView::layOutCards()
{
    // The cast holds because the constructor gave m_grid a QGridLayout, so this may run only after
    // that.
    auto *grid = static_cast<QGridLayout *>(m_grid->layout());
    for (int i = 0; i < m_cards.size(); ++i)
        grid->addWidget(m_cards[i], i / 2, i % 2);
    // Equal stretch keeps both columns equally wide when there is room beyond the minimum.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}
