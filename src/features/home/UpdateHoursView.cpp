/*
 * Builds a form for the hour meters of one vessel and writes the readings back to the store.
 * m_selectedVesselID is the state the rest follows: whoever changes it must do so first, then
 * bring the picker, the field values and the row visibility in line with it. Store changes refresh
 * the picker and the rows but not the values, so text being typed survives them. save reads the
 * fields, changes a copy of the vessel and hands it to the view model.
 */
#include "features/home/UpdateHoursView.h"

#include "app/AppNotifications.h"
#include "app/Shell.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "features/home/HomeFigures.h"
#include "model/Clock.h"
#include "store/AppViewModel.h"
#include "store/VesselRights.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Sets the order of the rows and of the labels in the error message. The loops below look up
// m_fields and m_rows by these sources, so each one needs the row that the constructor makes for
// it.
constexpr std::array meters {HourSource::engine, HourSource::engine2, HourSource::engine3, HourSource::generator1,
    HourSource::generator2, HourSource::hydraulic};
}

UpdateHoursView::UpdateHoursView(AppViewModel &vm, bool isSheet, std::function<void()> done, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_isSheet(isSheet), m_done(std::move(done))
{
    setObjectName(u"updateHoursView"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 20);
    header->setSpacing(10);
    header->addWidget(new ui::SymbolLabel(u"clock.arrow.circlepath"_s, 20, ui::ColorRole::accentText));
    header->addWidget(new ui::Label(u"Update Hours"_s, ui::Text::title3));
    header->addStretch(1);
    outer->addLayout(header);
    outer->addWidget(new ui::Divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto *vesselBlock = new QVBoxLayout;
    vesselBlock->setSpacing(6);
    vesselBlock->addWidget(new ui::Label(u"VESSEL"_s, ui::Text::caption.bold().spaced(1), ui::ColorRole::secondaryText));
    m_picker = new QComboBox(content);
    m_picker->setObjectName(u"vesselPicker"_s);
    m_picker->setMinimumWidth(240);
    vesselBlock->addWidget(m_picker, 0, Qt::AlignLeft);
    column->addLayout(vesselBlock);
    column->addWidget(new ui::Divider(content));

    // Every meter gets its row once; refreshRows then shows or hides it, so a change of vessel
    // builds no widgets.
    for (HourSource source : meters) {
        auto *row = new QWidget(content);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new ui::Label(HomeFigures::hoursRowLabel(source), ui::Text::body));
        line->addStretch(1);
        auto *field = new ui::NumberField(row);
        field->setBounds(0, std::nullopt);
        field->setPlaceholderText(u"0"_s);
        field->setFixedWidth(100);
        field->setAlignment(Qt::AlignRight);
        field->setAccessibleName(HomeFigures::hoursRowLabel(source));
        line->addWidget(field);
        column->addWidget(row);
        m_fields.insert(source, field);
        m_rows.insert(source, row);
        // Return must not do what the disabled button would refuse. m_save is created further
        // down, which works because the lambda reads it only when the key is pressed.
        connect(field, &QLineEdit::returnPressed, this, [this] {
            if (m_save->isEnabled())
                save();
        });
    }
    column->addWidget(new ui::Label(
        u"Leave a field blank to keep its current value unchanged."_s, ui::Text::footnote, ui::ColorRole::secondaryText));
    m_rightsNote = new ui::Label(u"Only the owner, admins and editors can set hour meters."_s, ui::Text::footnote,
        ui::ColorRole::secondaryText, content);
    column->addWidget(m_rightsNote);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    outer->addWidget(new ui::Divider(this));

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(20, 20, 20, 20);
    bottom->addStretch(1);
    m_save = new ui::PillButton(u"Save Hours"_s, ui::ColorRole::accent, ui::Fill::solid, this);
    m_save->setDefault(true);
    bottom->addWidget(m_save);
    outer->addLayout(bottom);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });

    // Only a choice by the user counts here. rebuildPicker also moves the index, and index -1
    // means that no entry is current.
    connect(m_picker, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_fillingPicker || index < 0)
            return;
        m_selectedVesselID = m_picker->itemData(index).toUuid();
        loadCurrentValues();
        refreshRows();
    });
    // The values are not loaded again here, as that would overwrite readings not yet saved.
    connect(&m_vm, &AppViewModel::vesselsChanged, this, [this] {
        rebuildPicker();
        refreshRows();
    });
    connect(&m_vm, &AppViewModel::selectedVesselIDChanged, this, &UpdateHoursView::followSelectedVessel);
    connect(&m_vm, &AppViewModel::accountMembersChanged, this, &UpdateHoursView::refreshRows);

    // The connections above are already live, so the first fill of the picker depends on
    // m_fillingPicker too.
    const auto &vessels = m_vm.vessels();
    m_selectedVesselID = m_vm.selectedVesselID();
    if (!m_selectedVesselID && !vessels.isEmpty())
        m_selectedVesselID = vessels.first().id;
    rebuildPicker();
    loadCurrentValues();
    refreshRows();
}

// Looks the vessel up afresh at each call, so one that has left the store gives nullopt. The
// result is a copy: changing it leaves the store alone until updateVessel.
std::optional<Vessel> UpdateHoursView::selectedVessel() const
{
    if (!m_selectedVesselID)
        return std::nullopt;
    const Vessel *vessel = m_vm.collection<Vessel>().find(*m_selectedVesselID);
    return vessel ? std::optional<Vessel>(*vessel) : std::nullopt;
}

// Rebuilding the picker does not run its change handler, so the values and rows are brought up to
// date here.
void UpdateHoursView::selectVessel(const std::optional<QUuid> &id)
{
    m_selectedVesselID = id;
    rebuildPicker();
    loadCurrentValues();
    refreshRows();
}

bool UpdateHoursView::isRowShown(HourSource source) const
{
    return HomeFigures::hoursRowShown(source, selectedVessel());
}

void UpdateHoursView::rebuildPicker()
{
    // clear, the first addItem and setCurrentIndex can each change the current index. Without the
    // flag, filling an empty picker would select its first vessel.
    m_fillingPicker = true;
    m_picker->clear();
    int current = -1;
    for (const Vessel &vessel : m_vm.vessels()) {
        // The count before the item is added is the index it will get: with two entries already
        // in, the match becomes index 2. Without a match the picker ends up with no current entry.
        if (m_selectedVesselID && vessel.id == *m_selectedVesselID)
            current = m_picker->count();
        m_picker->addItem(vessel.name, vessel.id);
    }
    m_picker->setCurrentIndex(current);
    m_fillingPicker = false;
}

void UpdateHoursView::loadCurrentValues()
{
    const auto vessel = selectedVessel();
    if (!vessel)
        return;
    for (HourSource source : meters) {
        const double value = vessel->hours(source);
        // A meter at 0 is handed over as no value, not as a reading of 0; save skips a blank
        // field, so the meter stays as it is.
        m_fields.value(source)->setHours(value > 0 ? std::optional<double>(value) : std::nullopt);
    }
}

// Takes over the view model's selection, or its first vessel when nothing is selected. The values
// are loaded even if the vessel is the same, so unsaved text is replaced by what the store holds.
void UpdateHoursView::syncSelection()
{
    std::optional<QUuid> target = m_vm.selectedVesselID();
    if (!target && !m_vm.vessels().isEmpty())
        target = m_vm.vessels().first().id;
    if (target != m_selectedVesselID) {
        m_selectedVesselID = target;
        rebuildPicker();
    }
    loadCurrentValues();
    refreshRows();
}

void UpdateHoursView::followSelectedVessel()
{
    const auto id = m_vm.selectedVesselID();
    // Unlike syncSelection, a cleared selection leaves the form on its vessel, and the same vessel
    // again leaves the typed text alone.
    if (!id || id == m_selectedVesselID)
        return;
    selectVessel(id);
}

// Hiding a row does not clear its field. The rights apply to all fields alike, while saving needs
// a vessel as well.
void UpdateHoursView::refreshRows()
{
    const auto vessel = selectedVessel();
    for (HourSource source : meters)
        m_rows.value(source)->setVisible(HomeFigures::hoursRowShown(source, vessel));
    const bool allowed = VesselRights::canChange(m_vm);
    for (QLineEdit *field : std::as_const(m_fields))
        field->setReadOnly(!allowed);
    m_rightsNote->setVisible(!allowed);
    m_save->setEnabled(vessel.has_value() && allowed);
}

// All or nothing: every field is read before any reading is applied, so one bad field keeps the
// good ones from being stored too.
UpdateHoursView::SaveResult UpdateHoursView::save()
{
    auto vessel = selectedVessel();
    if (!vessel)
        return SaveResult::noVessel;
    // Asked again here, so that the answer does not depend on how recently refreshRows set the
    // button.
    if (!VesselRights::canChange(m_vm))
        return SaveResult::notAllowed;
    QStringList invalid;
    ui::NumberField *firstInvalid = nullptr;
    QList<std::pair<HourSource, double>> readings;
    // With "1250" for the engine, a blank second engine and unreadable text in a visible generator
    // row, readings holds the engine, invalid holds the generator, and nothing is written.
    for (HourSource source : meters) {
        ui::NumberField *field = m_fields.value(source);
        if (field->text().trimmed().isEmpty())
            continue;
        const std::optional<double> reading = field->value();
        if (reading) {
            readings.append({source, *reading});
        } else if (HomeFigures::hoursRowShown(source, vessel)) {
            // Only a visible row is reported; the message would otherwise name a field the user
            // cannot see.
            invalid.append(HomeFigures::hoursRowLabel(source));
            if (!firstInvalid)
                firstInvalid = field;
        }
    }
    if (!invalid.isEmpty()) {
        // The first of them takes the focus, which it has again once the alert is closed.
        firstInvalid->sayWhy();
        showAlert(u"Hours Not Saved"_s, u"These fields are not valid readings: "_s + invalid.join(u", "_s), false);
        return SaveResult::invalid;
    }
    for (const auto &[source, reading] : readings)
        vessel->setHours(source, reading);
    vessel->engineHoursUpdatedAt = Clock::now();
    m_vm.updateVessel(*vessel);
    // A sheet reports back through m_done and shows no alert. The check is needed because calling
    // an empty std::function throws.
    if (m_isSheet) {
        if (m_done)
            m_done();
    } else {
        showAlert(u"Hours Updated"_s, u"Engine and underway hours have been saved."_s, true);
    }
    return SaveResult::saved;
}

void UpdateHoursView::showAlert(const QString &title, const QString &message, bool toTasks)
{
    // Keeps one alert at a time: an earlier one still open is deleted once control is back in the
    // event loop.
    if (m_alert)
        m_alert->deleteLater();
    m_alert = new QMessageBox(toTasks ? QMessageBox::Information : QMessageBox::Warning, title, message,
        QMessageBox::Ok, this);
    // Keeps Qt from reading markup into the message.
    m_alert->setTextFormat(Qt::PlainText);
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    if (toTasks) {
        // Only the success alert leads on to the tasks tab; after a warning the user stays with
        // the fields to correct them.
        connect(m_alert, &QMessageBox::accepted, this, [this] {
            if (Shell *shell = Shell::of(this))
                shell->showTab(AppTab::tasks);
            else
                AppNotifications::postNavigateToTab(AppTab::tasks);
        });
    }
    // open returns at once, so save gives its result while the alert is still on screen.
    m_alert->open();
}

// Values changed in the store while the view was hidden appear only through this reload.
void UpdateHoursView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    syncSelection();
}
