#pragma once

#include "app/Feature.h"

// The Calendar tab: the selected vessel's month of due tasks, ISM checks, birthdays and events.
class CalendarFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
