#pragma once

#include "app/Feature.h"

#include <QString>

// The Home tab (the fleet dashboard), the Update Hours tab and the update-hours sheet with its
// menu command.
class HomeFeature : public Feature {
public:
    // The update-hours form as a sheet over the dashboard; no subject.
    static inline const QString updateHoursSheet = QStringLiteral("updateHours");

    void registerWith(Shell &shell) override;
};
