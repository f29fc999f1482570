#pragma once

#include "app/ui/EmptyState.h"

// The page shown for a tab whose screen does not exist yet: a hammer, the page title and
// "Coming soon", centred in the detail area. It offers nothing to do.
class ComingSoonView : public ui::EmptyState {
    Q_OBJECT
public:
    explicit ComingSoonView(const QString &title, QWidget *parent = nullptr);
    QString title() const { return m_title; }

private:
    QString m_title;
};

// The empty state of the detail area when no vessel is selected: the helm, a line and "Add vessel".
class NoVesselView : public ui::EmptyState {
    Q_OBJECT
public:
    // `canAddVessel`: the member may add one, and the "Add vessel" button is offered.
    explicit NoVesselView(bool canAddVessel, QWidget *parent = nullptr);
signals:
    void addVesselRequested();
};
