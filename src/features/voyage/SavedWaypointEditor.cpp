#include "features/voyage/SavedWaypointEditor.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/OnlySheet.h"
#include "app/widgets/SheetRights.h"
#include "features/voyage/SingleWaypointMapPicker.h"
#include "features/voyage/WaypointLibrary.h"
#include "model/AppTabPermissionKey.h"
#include "model/Clock.h"
#include "model/Coordinates.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

QString trimmedBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from);
}

// A coordinate field: a number in decimal degrees as the locale writes it, within the globe's
// range, or a position in degrees, minutes and seconds ("26°00'32\"N", "26 0 32 N"), read as the
// decimal degrees it stands for.
ui::NumberField *coordinateField(double limit, QWidget *parent)
{
    auto *field = new ui::NumberField(parent);
    field->setBounds(-limit, limit);
    field->setTextRule([field, limit](const QString &text) {
        const std::optional<double> number = LocaleFormat::readNumber(text, field->locale());
        if (number && std::abs(*number) <= limit)
            return text;
        if (const std::optional<double> position = Coordinates::parseCoordinate(text))
            return LocaleFormat::fieldText(*position, field->locale());
        return text;
    });
    return field;
}

// Shows a coordinate in the chosen format, or degrees, minutes and seconds. A stored one shows as
// stored; a point picked on the chart shows six decimals. Either reads back as the value itself
// while left alone.
void showCoordinate(ui::NumberField *field, double value, bool isLatitude, const QString &format, bool stored)
{
    if (format == u"dms"_s)
        field->setText(Coordinates::formatCoordinateDMS(value, isLatitude));
    else if (stored)
        field->setValue(value);
    else
        field->setValue(value, 6);
}

} // namespace

SavedWaypointEditor::SavedWaypointEditor(AppViewModel &vm, std::optional<SavedWaypoint> editing, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_editing(std::move(editing))
{
    m_format = WaypointLibrary::coordinateFormat(vm.defaults());
    setWindowTitle(m_editing ? u"Edit Waypoint"_s : u"Add to Waypoint Library"_s);
    setWindowModality(Qt::WindowModal);
    setFixedSize(480, 460);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 10, 16, 10);
    header->addWidget(new ui::Label(windowTitle(), Text::callout.semibold(), ColorRole::text, this));
    header->addStretch(1);
    auto *cancelTop = new ui::PillButton(u"Cancel"_s, ColorRole::text, ui::Fill::bordered, this);
    cancelTop->setAutoDefault(false);
    cancelTop->setTextStyle(Text::body);
    connect(cancelTop, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(cancelTop);
    outer->addLayout(header);
    outer->addWidget(new ui::Divider(this));

    auto *form = new QVBoxLayout;
    form->setContentsMargins(16, 16, 16, 16);
    form->setSpacing(10);
    const auto caption = [this](const QString &text) {
        return new ui::Label(text, Text::footnote.semibold(), ColorRole::secondaryText, this);
    };
    const auto field = [this](const QString &placeholder) {
        auto *line = new QLineEdit(this);
        line->setPlaceholderText(placeholder);
        connect(line, &QLineEdit::textChanged, this, &SavedWaypointEditor::refresh);
        return line;
    };
    form->addWidget(caption(u"Name"_s));
    m_name = field(u"e.g. Bimini Big Game Club"_s);
    form->addWidget(m_name);
    auto *pickOnMap = new ui::PillButton(u"Pick coordinates on map"_s, ColorRole::text, ui::Fill::bordered, this);
    pickOnMap->setAutoDefault(false);
    pickOnMap->setSymbol(u"map"_s, 11);
    pickOnMap->setTextStyle(Text::subheadline.medium());
    pickOnMap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(pickOnMap, &QPushButton::clicked, this, &SavedWaypointEditor::presentMapPicker);
    form->addWidget(pickOnMap);
    auto *coordinates = new QHBoxLayout;
    coordinates->setSpacing(8);
    const bool dms = m_format == u"dms"_s;
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const auto coordinateColumn = [&](const QString &label, const QString &placeholder, double limit) {
        auto *column = new QVBoxLayout;
        column->setSpacing(4);
        column->addWidget(caption(label));
        ui::NumberField *line = coordinateField(limit, this);
        line->setPlaceholderText(placeholder);
        connect(line, &QLineEdit::textChanged, this, &SavedWaypointEditor::refresh);
        line->setFont(mono);
        column->addWidget(line);
        coordinates->addLayout(column, 1);
        return line;
    };
    m_latitude
        = coordinateColumn(u"Latitude"_s, dms ? u"25°45'43\"N"_s : LocaleFormat::fieldText(25.762, 6, locale()), 90);
    m_longitude = coordinateColumn(
        u"Longitude"_s, dms ? u"80°11'30\"W"_s : LocaleFormat::fieldText(-80.1918, 6, locale()), 180);
    form->addLayout(coordinates);
    m_status = new ui::Label(QString(), Text::caption, ColorRole::secondaryText, this);
    m_status->setTextFormat(Qt::PlainText);
    form->addWidget(m_status);
    form->addWidget(caption(u"Category (optional)"_s));
    m_category = field(u"e.g. Port, Anchorage, Fuel Stop"_s);
    form->addWidget(m_category);
    form->addWidget(caption(u"Notes (optional)"_s));
    m_notes = field(u"e.g. Visa-on-arrival; call Harbour Master VHF 16"_s);
    form->addWidget(m_notes);
    outer->addLayout(form);
    outer->addStretch(1);
    outer->addWidget(new ui::Divider(this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 10, 16, 10);
    footer->addStretch(1);
    auto *cancel = new ui::PillButton(u"Cancel"_s, ColorRole::text, ui::Fill::bordered, this);
    cancel->setAutoDefault(false);
    cancel->setTextStyle(Text::body);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(cancel);
    m_save = new ui::PillButton(u"Save"_s, ColorRole::accent, ui::Fill::solid, this);
    // Return saves (while Save is enabled); it never cancels what was typed.
    m_save->setDefault(true);
    m_save->setTextStyle(Text::body);
    connect(m_save, &QPushButton::clicked, this, &SavedWaypointEditor::save);
    footer->addWidget(m_save);
    outer->addLayout(footer);

    if (m_editing) {
        m_name->setText(m_editing->name);
        showCoordinate(m_latitude, m_editing->latitude, true, m_format, true);
        showCoordinate(m_longitude, m_editing->longitude, false, m_format, true);
        if (dms) {
            m_seededLatitude = m_latitude->text();
            m_seededLongitude = m_longitude->text();
        }
        m_notes->setText(m_editing->notes);
        m_category->setText(m_editing->category);
    }
    refresh();
    SheetRights::follow(m_save, m_vm, AppTabPermissionKey::voyage, m_editing.has_value());
}

std::optional<std::pair<double, double>> SavedWaypointEditor::parsedCoordinates() const
{
    // A field still showing the text it was filled with keeps the stored, unrounded value (a
    // decimal field does so by itself).
    const bool dms = m_format == u"dms"_s;
    const bool keepLatitude = m_editing && dms && m_latitude->text() == m_seededLatitude;
    const bool keepLongitude = m_editing && dms && m_longitude->text() == m_seededLongitude;
    const std::optional<double> latitude
        = keepLatitude ? std::optional<double>(m_editing->latitude) : m_latitude->value();
    const std::optional<double> longitude
        = keepLongitude ? std::optional<double>(m_editing->longitude) : m_longitude->value();
    if (!latitude || !longitude)
        return std::nullopt;
    return std::pair {*latitude, *longitude};
}

bool SavedWaypointEditor::canSave() const
{
    return !trimmedBlanks(m_name->text()).isEmpty() && parsedCoordinates().has_value();
}

void SavedWaypointEditor::refresh()
{
    const auto parsed = parsedCoordinates();
    const bool typed = !m_latitude->text().isEmpty() || !m_longitude->text().isEmpty();
    m_status->setVisible(typed);
    if (!parsed) {
        m_status->setText(u"⚠ Coordinates not recognized — accepts decimal (%1) or DMS (26°00'32\"N)"_s.arg(
            LocaleFormat::fieldText(26.0089, locale())));
        m_status->setInk(ui::Ink(ui::Tint::orange).withAlpha(0.8));
    } else {
        m_status->setText(u"Parsed: "_s + Coordinates::formatCoordinatePair(parsed->first, parsed->second, m_format));
        m_status->setInk(ui::Ink(ui::Tint::green).withAlpha(0.7));
    }
    const bool allowed
        = m_editing ? m_vm.canEdit(AppTabPermissionKey::voyage) : m_vm.canAdd(AppTabPermissionKey::voyage);
    m_save->setEnabled(allowed && canSave());
    // Save held back by coordinates that cannot be read says so.
    m_save->setToolTip(typed && !parsed ? u"The coordinates are not recognized"_s : QString());
}

void SavedWaypointEditor::save()
{
    const auto parsed = parsedCoordinates();
    if (!parsed || !canSave())
        return;
    RecordListModel<SavedWaypoint> &library = m_vm.collection<SavedWaypoint>();
    if (m_editing) {
        if (!m_vm.canEdit(AppTabPermissionKey::voyage))
            return;
        if (const SavedWaypoint *stored = library.find(m_editing->id)) {
            // Only the fields changed here go onto the waypoint as stored now.
            SavedWaypoint edited = *m_editing;
            edited.name = trimmedBlanks(m_name->text());
            edited.latitude = parsed->first;
            edited.longitude = parsed->second;
            edited.notes = m_notes->text();
            edited.category = trimmedBlanks(m_category->text());
            const SavedWaypoint record = RecordEdits::applied(*stored, *m_editing, edited);
            library.update(record);
            m_saved = record;
            accept();
            return;
        }
        // Deleted meanwhile: the waypoint is saved again as a new one, below.
    }
    if (!m_vm.canAdd(AppTabPermissionKey::voyage))
        return;
    SavedWaypoint record;
    record.name = trimmedBlanks(m_name->text());
    record.latitude = parsed->first;
    record.longitude = parsed->second;
    record.notes = m_notes->text();
    record.category = trimmedBlanks(m_category->text());
    record.createdAt = Clock::now();
    library.add(record, library.count());
    m_saved = record;
    accept();
}

void SavedWaypointEditor::presentMapPicker()
{
    if (m_sheet)
        return;
    auto *picker = new SingleWaypointMapPicker(m_name->text(), parsedCoordinates(), m_format, this);
    connect(picker, &QDialog::accepted, this, [this, picker] {
        if (picker->picked())
            applyPickedLocation(*picker->picked());
    });
    openAsOnlySheet(m_sheet, picker);
}

void SavedWaypointEditor::applyPickedLocation(const Waypoint &waypoint)
{
    if (m_name->text().isEmpty())
        m_name->setText(waypoint.name);
    // The pin left where the fields put it: they keep their text.
    if (parsedCoordinates() == std::pair {waypoint.latitude, waypoint.longitude})
        return;
    showCoordinate(m_latitude, waypoint.latitude, true, m_format, false);
    showCoordinate(m_longitude, waypoint.longitude, false, m_format, false);
}
