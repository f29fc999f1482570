/*
 * Builds the shared widgets and layouts of the home dashboard and opens tabs from it. The pieces
 * stack: `row` and `column` supply layouts without margins, `frame` supplies the filled and
 * outlined card, and the bands, panels, bars and summary cards are made from those. The functions
 * keep no state. They return raw pointers, so a widget belongs to the caller until a layout or a
 * parent takes it over.
 */
#include "features/home/HomeKit.h"

#include "app/AppNotifications.h"
#include "app/Shell.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::ColorRole;

namespace HomeKit {

void navigate(QWidget *page, AppTab tab)
{
    // The null test comes first, so `Shell::of` is only asked about a real page; a null page takes
    // the notification path, as does a page without a shell.
    if (Shell *shell = page ? Shell::of(page) : nullptr)
        shell->showTab(tab);
    else
        AppNotifications::postNavigateToTab(tab);
}

ui::Label *plainLabel(const QString &text, const ui::TextStyle &style, const ui::Ink &ink)
{
    auto *label = new ui::Label(text, style, ink);
    // QLabel's default format guesses from the text, so a name typed as "<b>Ada</b>" would
    // otherwise show in bold without its tags.
    label->setTextFormat(Qt::PlainText);
    return label;
}

ui::Label *oneLine(ui::Label *label)
{
    label->setWordWrap(false);
    label->setMinimumWidth(0);
    // With the Ignored policy the layout takes no notice of the text's own width, so a long title
    // cannot push its row wider than the panel.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QHBoxLayout *row(int spacing, QWidget *host)
{
    auto *layout = new QHBoxLayout(host);
    // A layout given a host starts with the style's margins; clearing them means that callers add
    // just the spacing they ask for.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout *column(int spacing, QWidget *host)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

ui::Card *frame(const ui::Ink &fill, std::optional<ui::Ink> outline, double radius)
{
    auto *card = new ui::Card;
    card->setFill(fill);
    card->setOutline(outline, 1);
    card->setRadius(radius);
    return card;
}

ui::Card *band()
{
    return frame(ColorRole::surface, std::nullopt, 0);
}

QWidget *accentBar(const ui::Ink &colour, QWidget *panel)
{
    auto *host = new QWidget;
    auto *layout = row(8, host);
    // A radius of 2 is half the width of 4, which rounds the bar's ends completely.
    auto *bar = frame(colour, std::nullopt, 2);
    bar->setFixedWidth(4);
    layout->addWidget(bar);
    layout->addWidget(panel, 1);
    return host;
}

ui::Card *panelFrame(const ui::Ink &outline, QVBoxLayout **content)
{
    // `content` is written without a check, so the caller must pass the address of a pointer. The
    // column is already installed on the card.
    auto *card = frame(ColorRole::window, outline, 10);
    *content = column(0, card);
    return card;
}

QWidget *panelHeader(const QString &title)
{
    auto *header = band();
    auto *layout = row(8, header);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->addWidget(new ui::Label(title, ui::Text::callout.semibold()));
    layout->addStretch(1);
    return header;
}

ui::Label *panelEmptyMessage(const QString &text)
{
    auto *label = new ui::Label(text, ui::Text::callout, ColorRole::secondaryText);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(16, 16, 16, 16);
    return label;
}

ui::Divider *divider(double alpha)
{
    auto *line = new ui::Divider;
    line->setInk(ui::Ink(ColorRole::separator).withAlpha(alpha));
    return line;
}

ui::Card *summaryFrame()
{
    auto *card = frame(ColorRole::window, ui::Ink(ColorRole::secondaryText).withAlpha(0.08), 14);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return card;
}

QWidget *cardHeader(const QString &symbol, const QString &title, const QString &button, std::function<void()> action,
    QMargins margins)
{
    auto *header = new QWidget;
    auto *layout = row(6, header);
    layout->setContentsMargins(margins);
    layout->addWidget(new ui::SymbolLabel(symbol, 15, ColorRole::text));
    layout->addWidget(new ui::Label(title, ui::Text::headline));
    layout->addStretch(1);
    // An empty button text means a heading without a button; `action` is then dropped unused.
    if (!button.isEmpty()) {
        auto *link = new ui::PillButton(button, ColorRole::accentText, ui::Fill::plain);
        link->setTextStyle(ui::Text::footnote);
        link->setPadding(0, 0);
        link->setCursor(Qt::PointingHandCursor);
        // The button is also the connection's context, so the action goes away together with it.
        QObject::connect(link, &QPushButton::clicked, link, std::move(action));
        layout->addWidget(link);
    }
    return header;
}

QWidget *cardEmptyState(const QString &symbol, const QString &text)
{
    auto *host = new QWidget;
    auto *layout = column(6, host);
    layout->setContentsMargins(0, 24, 0, 24);
    auto *icon = new ui::SymbolLabel(symbol, 22, ColorRole::secondaryText);
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto *label = new ui::Label(text, ui::Text::footnote, ColorRole::secondaryText);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return host;
}

} // namespace HomeKit
