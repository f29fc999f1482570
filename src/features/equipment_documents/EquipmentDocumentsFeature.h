#pragma once

#include "app/Feature.h"

// The selected vessel's equipment register and ship documents: the Equipment and Documents tabs
// with their forms, detail sheets and exports.
class EquipmentDocumentsFeature : public Feature {
public:
    void registerWith(Shell &shell) override;
};
