#include "features/vessels/ProfileForms.h"

#include "app/ui/Badge.h"
#include "app/ui/Label.h"
#include "app/ui/Theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

using Field = ProfileForm::Field;

// One line of a group: a labelled field, the Port/Center/Starboard titles, or a row of three.
struct Line {
    enum Kind { field, columnTitles, triple } kind = field;
    const char *label = "";
    Field one = nullptr; // also the port field of a triple
    const char *unit = "";
    const char *placeholder = "";
    Field center = nullptr;
    Field starboard = nullptr;
};

struct Group {
    const char *title;
    std::vector<Line> lines;
};

Line row(const char *label, Field f, const char *unit = "", const char *placeholder = "")
{
    return {Line::field, label, f, unit, placeholder, nullptr, nullptr};
}

Line titles()
{
    return {Line::columnTitles, "", nullptr, "", "", nullptr, nullptr};
}

Line triple(const char *label, Field port, Field center, Field starboard)
{
    return {Line::triple, label, port, "", "", center, starboard};
}

std::vector<Group> generator(bool first)
{
    using P = VesselProfile;
    const auto g = [first](Field one, Field two) { return first ? one : two; };
    return {
        {"Identification",
            {row("Make", g(&P::gen1Make, &P::gen2Make)), row("Model", g(&P::gen1Model, &P::gen2Model)),
                row("Serial number", g(&P::gen1Serial, &P::gen2Serial)),
                row("Controller", g(&P::gen1Controller, &P::gen2Controller))}},
        {"Electrical specs",
            {row("Phase", g(&P::gen1Phase, &P::gen2Phase)), row("KW", g(&P::gen1KW, &P::gen2KW), "kW"),
                row("Voltage", g(&P::gen1Voltage, &P::gen2Voltage), "V"),
                row("Amps", g(&P::gen1Amps, &P::gen2Amps), "A"), row("Hz", g(&P::gen1Hz, &P::gen2Hz), "Hz")}},
        {"Engine specs",
            {row("Engine HP", g(&P::gen1EngineHP, &P::gen2EngineHP), "HP"),
                row("Battery", g(&P::gen1Battery, &P::gen2Battery)),
                row("RPM rating", g(&P::gen1RPMRating, &P::gen2RPMRating), "RPM"),
                row("Fuel", g(&P::gen1Fuel, &P::gen2Fuel)), row("Weight", g(&P::gen1Weight, &P::gen2Weight), "kg")}},
        {"Filters & consumables",
            {row("Oil filter", g(&P::gen1OilFilter, &P::gen2OilFilter)),
                row("Fuel filter primary", g(&P::gen1FuelFilterPrimary, &P::gen2FuelFilterPrimary)),
                row("Fuel filter secondary", g(&P::gen1FuelFilterSecondary, &P::gen2FuelFilterSecondary)),
                row("Impeller", g(&P::gen1Impeller, &P::gen2Impeller)), row("Belt", g(&P::gen1Belt, &P::gen2Belt)),
                row("Anode", g(&P::gen1Anode, &P::gen2Anode)),
                row("Air intake filter", g(&P::gen1AirIntakeFilter, &P::gen2AirIntakeFilter))}},
        {"Fluids",
            {row("Oil type", g(&P::gen1OilType, &P::gen2OilType)),
                row("Oil quantity", g(&P::gen1OilQty, &P::gen2OilQty), "qts"),
                row("Coolant type", g(&P::gen1Coolant, &P::gen2Coolant)),
                row("Coolant qty", g(&P::gen1CoolantQty, &P::gen2CoolantQty), "qts")}},
    };
}

std::vector<Group> groupsOf(ProfileSection section)
{
    using P = VesselProfile;
    switch (section) {
    case ProfileSection::registration:
        return {{"Identity",
                    {row("MMSI Number", &P::mmsi), row("Registration / DOC No.", &P::registrationNumber),
                        row("Home Port", &P::homePort), row("CE Certificate", &P::ceCertificate)}},
            {"Build history",
                {row("Designer", &P::designer), row("Builder", &P::builder),
                    row("Construction", &P::construction, "", "e.g. GRP, Aluminium, Steel"),
                    row("Launched", &P::launched, "", "e.g. 2004"),
                    row("Commissioned", &P::commissioned, "", "e.g. 2005")}}};
    case ProfileSection::dimensions:
        return {{"Hull dimensions",
                    {row("LOA", &P::loaFt, "ft"), row("LWL", &P::lwlFt, "ft"), row("Beam", &P::beamFt, "ft"),
                        row("Draft", &P::draftFt, "ft"), row("Deadrise", &P::deadriseDeg, "°"),
                        row("Freeboard", &P::freeboardFt, "ft"),
                        row("Height above waterline", &P::heightAboveWaterline, "ft")}},
            {"Weight & performance",
                {row("Displacement", &P::displacementLbs, "lbs"), row("Ballast", &P::ballastLbs, "lbs"),
                    row("Hull speed", &P::hullSpeedKts, "kts")}}};
    case ProfileSection::capacities:
        return {{"Tank capacities",
            {row("Fuel capacity", &P::fuelCapacityGal, "gal"), row("Fresh water capacity", &P::waterCapacityGal, "gal"),
                row("Black water capacity", &P::blackWaterCapacityGal, "gal"),
                row("Black water crew capacity", &P::blackWaterCrew, "gal")}}};
    case ProfileSection::engine:
        return {{"Engine family & specs (shared across all engines)",
                    {row("Engine family", &P::engineFamily), row("Model", &P::engineModel),
                        row("Year built", &P::engineYearBuilt), row("Cylinders", &P::engineCylinders),
                        row("Bore", &P::engineBore, "mm"), row("Stroke", &P::engineStroke, "mm"),
                        row("Displacement", &P::engineDisplacement, "L"), row("Speed", &P::engineSpeedRPM, "RPM"),
                        row("Horse power", &P::engineHP, "HP"), row("KW output", &P::engineKW, "kW"),
                        row("Maximum torque", &P::engineMaxTorque, "Nm"), row("Weight dry", &P::engineWeightDry, "kg"),
                        row("Raw water pump", &P::rawWaterPump), row("Starter", &P::engineStarter)}},
            {"Engine serial numbers",
                {titles(),
                    triple("Serial number", &P::engineSerialPort, &P::engineSerialCenter, &P::engineSerialStarboard)}},
            {"Transmissions",
                {titles(), row("Transmission make/model", &P::transmission),
                    triple("Transmission serial", &P::transmissionSerialPort, &P::transmissionSerialCenter,
                        &P::transmissionSerialStarboard)}}};
    case ProfileSection::engineFilters:
        return {{"Filters",
                    {row("Oil filter", &P::engineOilFilter),
                        row("Fuel filter primary / oil-water sep", &P::fuelFilterPrimaryOilWaterSep),
                        row("Fuel filter secondary", &P::fuelFilterSecondary),
                        row("Fuel water block filter", &P::fuelWaterBlockFilter),
                        row("Fuel transfer filter", &P::fuelTransferFilter), row("Fuel polisher", &P::fuelPolisher),
                        row("Transmission filter", &P::transmissionFilter)}},
            {"Fluids",
                {row("Oil type", &P::engineOilType), row("Oil quantity", &P::engineOilQty, "qts"),
                    row("Coolant quantity", &P::engineCoolantQty, "qts"), row("Trans oil type", &P::transOilType),
                    row("Trans oil quantity", &P::transOilQty, "qts")}}};
    case ProfileSection::generator1: return generator(true);
    case ProfileSection::generator2: return generator(false);
    case ProfileSection::hours:
    case ProfileSection::history: break;
    }
    return {};
}

ui::Label *groupTitle(const QString &title, QWidget *parent)
{
    auto *label = new ui::Label(title.toUpper(), ui::Text::caption.semibold(), ui::Tint::referenceGreen, parent);
    label->setContentsMargins(0, 16, 0, 6);
    return label;
}

} // namespace

ProfileForm::ProfileForm(ProfileSection section, VesselProfile &profile, QWidget *parent)
    : QWidget(parent), m_profile(profile)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const Group &group : groupsOf(section)) {
        column->addWidget(groupTitle(QString::fromUtf8(group.title), this));
        for (const Line &line : group.lines) {
            auto *layout = new QHBoxLayout;
            const QString label = QString::fromUtf8(line.label);
            switch (line.kind) {
            case Line::field: {
                auto *name = new ui::Label(label, ui::Text::body, ui::ColorRole::text, this);
                name->setMinimumWidth(220);
                layout->addWidget(name);
                const QString placeholder = QString::fromUtf8(line.placeholder);
                layout->addWidget(bind(line.one, placeholder.isEmpty() ? label : placeholder), 1);
                if (*line.unit) {
                    auto *unit = new ui::Label(
                        QString::fromUtf8(line.unit), ui::Text::subheadline, ui::ColorRole::secondaryText, this);
                    unit->setFixedWidth(40);
                    layout->addWidget(unit);
                }
                break;
            }
            case Line::columnTitles: {
                layout->addStretch();
                // Port in a sea blue, center in purple, starboard in a dark red, each on a faint wash.
                const std::pair<const char *, ui::Tint> columns[]
                    = {{"Port", ui::Tint::blue}, {"Center", ui::Tint::purple}, {"Starboard", ui::Tint::red}};
                for (const auto &[title, tint] : columns) {
                    auto *header = new ui::Badge(QString::fromUtf8(title), tint, this);
                    header->setTextStyle(ui::Text::caption.bold());
                    header->setRadius(5);
                    header->setWash(0.08);
                    header->setPadding(0, 4);
                    header->setFixedWidth(140);
                    layout->addSpacing(3);
                    layout->addWidget(header);
                    layout->addSpacing(3);
                }
                break;
            }
            case Line::triple: {
                auto *name = new ui::Label(label, ui::Text::body, ui::ColorRole::text, this);
                name->setFixedWidth(220);
                layout->addWidget(name);
                layout->addStretch();
                const std::pair<Field, const char *> cells[]
                    = {{line.one, "Port"}, {line.center, "Center"}, {line.starboard, "Starboard"}};
                for (const auto &[field, prompt] : cells) {
                    QLineEdit *editor = bind(field, QString::fromUtf8(prompt));
                    editor->setFixedWidth(130);
                    layout->addSpacing(5);
                    layout->addWidget(editor);
                    layout->addSpacing(5);
                }
                break;
            }
            }
            column->addLayout(layout);
        }
    }
    column->addStretch();
    reload();
}

QLineEdit *ProfileForm::bind(Field field, const QString &prompt)
{
    auto *editor = new QLineEdit(this);
    editor->setPlaceholderText(prompt);
    connect(editor, &QLineEdit::textEdited, this, [this, field](const QString &text) {
        m_profile.*field = text;
        emit edited();
    });
    m_editors.append({field, editor});
    return editor;
}

void ProfileForm::reload()
{
    for (const auto &[field, editor] : std::as_const(m_editors)) {
        if (editor->text() != m_profile.*field)
            editor->setText(m_profile.*field);
    }
}

void ProfileForm::setEditable(bool editable)
{
    for (const auto &[field, editor] : std::as_const(m_editors))
        editor->setReadOnly(!editable);
}

QLineEdit *ProfileForm::editorOf(Field field) const
{
    for (const auto &[f, editor] : m_editors) {
        if (f == field)
            return editor;
    }
    return nullptr;
}

QList<ProfileForm::Field> ProfileForm::fields() const
{
    QList<Field> out;
    for (const auto &entry : m_editors)
        out << entry.first;
    return out;
}
