#pragma once

#include "app/Feature.h"

// The reports centre: the Reports tab and the sheet of the Reports menu, with the catalogue of
// report types, their filters and counts, and CSV and PDF exports of every collection.
class ReportsFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
