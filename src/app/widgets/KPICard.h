#pragma once

#include "app/ui/Card.h"

// The statistics dashboard's tile: a blue symbol, a small label and a pre-formatted value.
class KPICard : public ui::Card {
    Q_OBJECT
public:
    KPICard(const QString &label, const QString &value, const QString &icon, QWidget *parent = nullptr);
};
