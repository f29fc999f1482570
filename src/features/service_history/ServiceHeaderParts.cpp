/*
 * Builds two header widgets and hands them back unplaced: the parent passed in owns them, and the
 * caller adds them to a layout.
 */
#include "features/service_history/ServiceHeaderParts.h"

#include "app/ui/Card.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"

#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ServiceHeaderParts {

ui::Card *symbolBadge(const QString &symbol, QWidget *parent)
{
    auto *badge = new ui::Card(parent);
    badge->setFill(ui::Ink(ui::ColorRole::accent).withAlpha(0.15));
    badge->setOutline(std::nullopt);
    // Half of the 44 pixel side, which turns the square card into a circle.
    badge->setRadius(22);
    badge->setFixedSize(44, 44);
    auto *badgeLayout = new QVBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(new ui::SymbolLabel(symbol, 18, ui::ColorRole::accent, badge), 0, Qt::AlignCenter);
    return badge;
}

ui::PillButton *closeButton(QWidget *view, std::function<void()> close, QWidget *parent)
{
    auto *button = new ui::PillButton(u"Close"_s, ui::ColorRole::text, ui::Fill::bordered, parent);
    QObject::connect(button, &QPushButton::clicked, view, [close = std::move(close)] {
        // An empty std::function throws when called, so the button does nothing without one.
        if (close)
            close();
    });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), view);
    // Going through click() gives Escape the button's own handler, and a disabled button ignores
    // the key as well.
    QObject::connect(escape, &QShortcut::activated, button, &QPushButton::click);
    return button;
}

} // namespace ServiceHeaderParts
