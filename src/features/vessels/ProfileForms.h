#pragma once

#include "model/RawEnum.h"
#include "model/VesselProfile.h"

#include <QList>
#include <QWidget>

#include <utility>

class QLineEdit;

// The sections of the vessel profile screen, in the sidebar's order; the raw value is the title.
enum class ProfileSection {
    registration,
    dimensions,
    capacities,
    engine,
    engineFilters,
    generator1,
    generator2,
    hours,
    history
};

struct ProfileSectionRow {
    ProfileSection value;
    const char *raw;
    const char *symbol;
};

template <>
struct RawEnumTable<ProfileSection> {
    static constexpr std::array rows {
        ProfileSectionRow {ProfileSection::registration, "Registration", "doc.text"},
        ProfileSectionRow {ProfileSection::dimensions, "Dimensions", "ruler"},
        ProfileSectionRow {ProfileSection::capacities, "Capacities", "drop.fill"},
        ProfileSectionRow {ProfileSection::engine, "Main Engine", "engine.combustion"},
        ProfileSectionRow {ProfileSection::engineFilters, "Engine Fluids", "flask"},
        ProfileSectionRow {ProfileSection::generator1, "Generator 1", "bolt.fill"},
        ProfileSectionRow {ProfileSection::generator2, "Generator 2", "bolt.circle.fill"},
        ProfileSectionRow {ProfileSection::hours, "Hour Meters", "clock"},
        ProfileSectionRow {ProfileSection::history, "Operating History", "clock.arrow.2.circlepath"},
    };
};

// One text section of the profile (every section but the hour meters and the history): groups of
// labelled fields bound to the screen's working copy. A typed change writes the field and says
// so with edited(); reload() shows the working copy again.
class ProfileForm : public QWidget {
    Q_OBJECT
public:
    using Field = QString VesselProfile::*;

    ProfileForm(ProfileSection section, VesselProfile &profile, QWidget *parent = nullptr);

    void reload();
    // Read-only for a member who may not change the profile.
    void setEditable(bool editable);
    // The text field bound to `field` (none when this section does not show it).
    QLineEdit *editorOf(Field field) const;
    // The fields this section shows, in screen order.
    QList<Field> fields() const;

signals:
    void edited();

private:
    QLineEdit *bind(Field field, const QString &prompt);

    VesselProfile &m_profile;
    QList<std::pair<Field, QLineEdit *>> m_editors;
};
