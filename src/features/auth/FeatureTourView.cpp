/*
 * Covers its parent with a dimmed layer and a centred card that walks through a short series of
 * steps. m_step is the only position: advance raises it and refresh redraws the card from the
 * matching entry of steps(). Buttons and keys alike end in advance or finish, and finish records
 * the tour as shown before handing control to the close callback. The view also holds the
 * keyboard, taking focus when shown and keeping Tab among its own buttons.
 */
#include "features/auth/FeatureTourView.h"

#include "app/ui/Card.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "features/auth/AuthControls.h"
#include "platform/UserDefaults.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {
QPushButton *primary(const QString &text, int horizontalPadding, QWidget *parent)
{
    auto *button = new ui::PillButton(text, ColorRole::accent, ui::Fill::solid, parent);
    button->setTextStyle(Text::body);
    button->setRadius(ui::Metrics::radiusCard);
    button->setPadding(horizontalPadding, 8);
    return button;
}
} // namespace

// List order is tour order. The length is repeated elsewhere: the constructor makes 4 dots, and
// advance, refresh and keyPressEvent treat index 3 as the last step. Adding or removing an entry
// means changing all of them together.
QList<FeatureTourView::Step> FeatureTourView::steps()
{
    return {
        {u"⚓"_s, u"Welcome to Corvanta"_s,
            u"Your all-in-one vessel management platform. Let's take a quick look at the key features."_s},
        {u"🔧"_s, u"Tasks & Maintenance"_s,
            u"Track maintenance by date or engine hours. Overdue and due-soon items appear on the Calendar and Home "
            "dashboard automatically."_s},
        {u"📅"_s, u"Calendar"_s,
            u"See all scheduled events and maintenance tasks in one place. Click any day to view details or add a new "
            "event."_s},
        {u"🚀"_s, u"You're Ready"_s, u"Explore Corvanta — add crew, log voyages, manage guests."_s},
    };
}

FeatureTourView::FeatureTourView(UserDefaults &defaults, std::function<void()> close, QWidget *parent)
    : QWidget(parent), m_defaults(defaults), m_close(std::move(close))
{
    setObjectName(u"featureTourView"_s);
    setFocusPolicy(Qt::StrongFocus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(40, 0, 40, 0);
    outer->addStretch(1);

    auto *card = new ui::Card(this);
    card->setObjectName(u"featureTourCard"_s);
    card->setFill(ColorRole::brandBar);
    card->setOutline(std::nullopt);
    card->setRadius(20);
    auto *shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(30);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 84));
    card->setGraphicsEffect(shadow);
    card->setMaximumWidth(520);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(24);

    auto *dots = new QHBoxLayout;
    dots->setSpacing(8);
    dots->addStretch(1);
    for (int i = 0; i < 4; ++i) {
        auto *dot = new ui::Card(card);
        dot->setOutline(std::nullopt);
        dot->setRadius(4);
        dot->setFixedSize(8, 8);
        m_dots.append(dot);
        dots->addWidget(dot);
    }
    dots->addStretch(1);
    column->addLayout(dots);

    m_symbol = new QLabel(card);
    m_symbol->setObjectName(u"tourSymbol"_s);
    QFont emoji(u"Noto Color Emoji"_s);
    emoji.setPixelSize(48);
    m_symbol->setFont(emoji);
    m_symbol->setAlignment(Qt::AlignCenter);
    column->addWidget(m_symbol);
    m_title = new ui::Label(QString(), Text::largeTitle, ColorRole::onBrand, card);
    m_title->setObjectName(u"tourTitle"_s);
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    m_text = new ui::Label(QString(), Text::callout, ColorRole::onBrandSecondary, card);
    m_text->setObjectName(u"tourText"_s);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setContentsMargins(8, 0, 8, 0);
    column->addWidget(m_text);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    m_skip = authTextButton(u"Skip"_s, Text::body, card);
    m_skip->setObjectName(u"tourSkip"_s);
    buttons->addWidget(m_skip);
    // This spacer and the stretch after the Go button have equal weight. On the last step Skip and
    // Next are hidden, so the two centre Go; on earlier steps Go is hidden and they push Skip to
    // the left and Next to the right.
    m_leadingSpace = new QWidget(card);
    m_leadingSpace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    buttons->addWidget(m_leadingSpace, 1);
    m_go = primary(u"Let's Go!"_s, 28, card);
    m_go->setObjectName(u"tourGo"_s);
    buttons->addWidget(m_go);
    buttons->addStretch(1);
    m_next = primary(u"Next →"_s, 20, card);
    m_next->setObjectName(u"tourNext"_s);
    buttons->addWidget(m_next);
    column->addLayout(buttons);

    // The card sits in a row between stretches rather than on an alignment: a layout asks an
    // aligned item for its height at the full row width, and the wrapped text then lost its last
    // line. In the row, the card's height is worked out for the width it really gets.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // A weight of 100 against 1 and 1 lets the card take nearly the whole row until its maximum
    // width stops it. In a row 1020 wide its share would be 1000, but it is held at 520 and each
    // side gets 250.
    row->addWidget(card, 100);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);

    connect(m_next, &QPushButton::clicked, this, &FeatureTourView::advance);
    connect(m_skip, &QPushButton::clicked, this, &FeatureTourView::finish);
    connect(m_go, &QPushButton::clicked, this, &FeatureTourView::finish);
    // Supplies the first texts and hides the buttons that do not belong to the current step; until
    // here the labels are empty.
    refresh();
}

void FeatureTourView::advance()
{
    // Keeps m_step a valid index for steps().at() in refresh, whoever calls this.
    if (m_step >= 3)
        return;
    ++m_step;
    refresh();
}

// Skip, Go and Escape all lead here, so a skipped tour counts as shown too. The flag is written
// before m_close runs, because the callback may destroy this view; nothing touches a member
// afterwards. An empty callback is allowed.
void FeatureTourView::finish()
{
    m_defaults.setBoolean(shownKey, true);
    if (m_close)
        m_close();
}

void FeatureTourView::refresh()
{
    // A copy, not a reference: steps() returns a temporary list that is gone at the end of this
    // statement.
    const Step step = steps().at(m_step);
    // The current dot is drawn at full strength and the others at 0.3. The cast holds because the
    // constructor puts only ui::Card objects into m_dots.
    for (int i = 0; i < m_dots.size(); ++i)
        static_cast<ui::Card *>(m_dots[i])->setFill(
            i == m_step ? ui::Ink(ColorRole::onBrand) : ui::Ink(ColorRole::onBrand).withAlpha(0.3));
    m_symbol->setText(step.symbol);
    m_title->setText(step.title);
    m_text->setText(step.text);
    const bool last = m_step == 3;
    m_skip->setVisible(!last);
    m_next->setVisible(!last);
    m_go->setVisible(last);
}

void FeatureTourView::keyPressEvent(QKeyEvent *event)
{
    // Enter on the numeric keypad arrives with KeypadModifier, so that modifier alone still counts
    // as plain. Shift+Return does not, and falls through to the base class.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && event->key() == Qt::Key_Escape) {
        finish();
        return;
    }
    // Acts like the button on show: Next on the earlier steps, Go on the last. Key events that a
    // focused child ignores also arrive here, since Qt passes them up to the parent.
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (m_step >= 3)
            finish();
        else
            advance();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FeatureTourView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Whatever had the focus behind the tour gives it up, so the tour's keys reach the tour.
    setFocus(Qt::OtherFocusReason);
}

// Replaces Qt's own Tab handling so that focus circles inside the tour rather than moving to
// widgets behind it.
bool FeatureTourView::focusNextPrevChild(bool next)
{
    QList<QWidget *> buttons;
    for (QWidget *button :
        {static_cast<QWidget *>(m_skip), static_cast<QWidget *>(m_go), static_cast<QWidget *>(m_next)}) {
        // Visibility is judged relative to the tour, which picks the buttons refresh has left
        // showing: Skip and Next before the last step, Go alone on it.
        if (button->isVisibleTo(this) && (button->focusPolicy() & Qt::TabFocus))
            buttons.append(button);
    }
    // Returning true reports the key as handled, so focus stays put even with no button to move
    // to.
    if (buttons.isEmpty())
        return true;
    const qsizetype at = buttons.indexOf(focusWidget());
    const qsizetype count = buttons.size();
    // Wraps in both directions. With two buttons, Tab from index 1 gives (1 + 1) % 2 = 0, and
    // Shift+Tab from 0 gives (0 + 1) % 2 = 1. Stepping back adds count - 1 because subtracting 1
    // from 0 would leave a negative remainder in C++. When no listed button has the focus, at is
    // -1 and the move starts at the first or last one.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    buttons.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void FeatureTourView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An alpha of 153 out of 255 is 60 % black, so what lies behind the tour stays faintly
    // visible.
    painter.fillRect(rect(), QColor(0, 0, 0, 153));
}
