#pragma once

#include "app/ui/Card.h"

// A titled panel around any content (a chart, usually). The card takes ownership of `content`.
class ChartCard : public ui::Card {
    Q_OBJECT
public:
    ChartCard(const QString &title, QWidget *content, QWidget *parent = nullptr);
};
