#pragma once

#include <QString>

#include <functional>

class QWidget;
namespace ui {
class Card;
class PillButton;
} // namespace ui

// The pieces that open the header of the equipment history and of a service record.
namespace ServiceHeaderParts {

// The round badge before the title: `symbol` in the accent colour on a wash of it.
ui::Card *symbolBadge(const QString &symbol, QWidget *parent);

// "Close", which Escape anywhere in `view` presses too; it runs `close` when there is one.
ui::PillButton *closeButton(QWidget *view, std::function<void()> close, QWidget *parent);

} // namespace ServiceHeaderParts
