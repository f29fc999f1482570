#pragma once

#include "app/Feature.h"

// The service history: the "Service History" tab and the sheet of one service record.
class ServiceHistoryFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
