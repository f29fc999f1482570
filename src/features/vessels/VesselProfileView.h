#pragma once

#include <QWidget>

class AppViewModel;
class HourMetersSection;
namespace ui {
class Label;
}

// The selected vessel's settings screen: its name over the hour meters and the danger zone.
class VesselSettingsView : public QWidget {
    Q_OBJECT
public:
    explicit VesselSettingsView(AppViewModel &store, QWidget *parent = nullptr);

    HourMetersSection *hourMeters() const { return m_meters; }

private:
    void refresh();

    AppViewModel &m_store;
    ui::Label *m_name = nullptr;
    HourMetersSection *m_meters = nullptr;
};
