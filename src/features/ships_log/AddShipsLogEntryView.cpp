#include "features/ships_log/AddShipsLogEntryView.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/NumberField.h"
#include "app/ui/PillButton.h"
#include "app/ui/SheetHeader.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "app/widgets/SheetRights.h"
#include "model/CrewDutyRole.h"
#include "model/GuestProfile.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"
#include "store/AppViewModel.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

const QString typeAName = u"Type a name…"_s;

// "Type a name…": the name is typed into its field, which takes the cursor with its text chosen.
void addTypeAName(QMenu *menu, QLineEdit *field)
{
    const QPointer<QLineEdit> target(field);
    menu->addAction(typeAName, menu, [target] {
        if (!target)
            return;
        target->setFocus(Qt::OtherFocusReason);
        target->selectAll();
    });
}

// A caption above its control, as every field of the form is labelled.
QWidget *labelled(const QString &caption, QWidget *control, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(new ui::Label(caption, Text::footnote.medium(), ColorRole::secondaryText, box));
    column->addWidget(control);
    return box;
}

QLineEdit *lineEdit(const QString &placeholder, const QString &text, int width, const QString &name)
{
    auto *edit = new QLineEdit(text);
    edit->setPlaceholderText(placeholder);
    edit->setObjectName(name);
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

QHBoxLayout *row(QList<QWidget *> widgets)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(16);
    for (QWidget *widget : widgets)
        line->addWidget(widget, 0, Qt::AlignVCenter);
    return line;
}

// The chevron that opens a library menu beside a name field.
QToolButton *libraryButton(QMenu *menu, const QString &toolTip, QWidget *parent)
{
    auto *button = new ui::SymbolButton(u"chevron.down.circle"_s, 13, ColorRole::accentText, parent);
    button->setFixedWidth(22);
    button->setToolTip(toolTip);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(menu);
    return button;
}

// A number field showing a stored `value` as stored (its shortest text in the locale), reading back
// the value exactly while it is left as shown.
ui::NumberField *numberField(const QString &placeholder, std::optional<double> value, int width,
    const QString &name, ui::NumberField::Kind kind = ui::NumberField::Kind::decimal)
{
    auto *edit = new ui::NumberField(kind);
    edit->setPlaceholderText(placeholder);
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    edit->setValue(value);
    return edit;
}

ui::PillButton *addButton(const QString &text, QWidget *parent)
{
    auto *button = new ui::PillButton(text, ColorRole::accentText, ui::Fill::plain, parent);
    button->setSymbol(u"plus.circle.fill"_s, 12);
    button->setTextStyle(Text::subheadline);
    button->setPadding(0, 0);
    return button;
}

ui::SymbolButton *removeButton(QWidget *parent)
{
    auto *button = new ui::SymbolButton(u"minus.circle.fill"_s, 14, ui::Ink(ui::Tint::statusRed).withAlpha(0.7), parent);
    button->setToolTip(u"Remove"_s);
    return button;
}

} // namespace

AddShipsLogEntryView::AddShipsLogEntryView(AppViewModel &vm, std::optional<ShipsLogEntry> editing, QWidget *parent)
    : QDialog(parent), m_vm(vm),
      m_form(editing ? ShipsLogForm::forEdit(*editing) : ShipsLogForm::forNew(vm.selectedVessel(), Clock::now()))
{
    const QString title = editing ? u"Edit log entry"_s : u"New log entry"_s;
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(620);
    resize(620, 720);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new ui::SheetHeader(title, u"Save"_s, this);
    header->setTitleStyle(Text::title2);
    header->setCompactButtons();
    m_save = header->confirmButton();
    m_save->setObjectName(u"saveButton"_s);
    SheetRights::follow(m_save, m_vm, AppTabPermissionKey::shipslog, editing.has_value());
    connect(m_save, &QPushButton::clicked, this, &AddShipsLogEntryView::save);
    outer->addWidget(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);

    // When, how long, who commanded and how many aboard.
    m_date = new QDateTimeEdit(m_form.date, content);
    m_date->setObjectName(u"date"_s);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(LocaleFormat::dateTimeFormat());
    m_hours = numberField(u"e.g. %1"_s.arg(LocaleFormat::fieldText(4.5)), m_form.hoursUnderway, 90,
        u"hoursUnderway"_s);
    connect(m_hours, &QLineEdit::textChanged, this, &AddShipsLogEntryView::refreshSave);
    auto *captain = new QWidget(content);
    auto *captainRow = new QHBoxLayout(captain);
    captainRow->setContentsMargins(0, 0, 0, 0);
    captainRow->setSpacing(4);
    m_skipper = lineEdit(u"Name"_s, m_form.skipper, 140, u"skipper"_s);
    captainRow->addWidget(m_skipper);
    auto *captainMenu = new QMenu(captain);
    connect(captainMenu, &QMenu::aboutToShow, this, [this, captainMenu] {
        captainMenu->clear();
        addTypeAName(captainMenu, m_skipper);
        const QList<CrewMember> members = captainCandidates(m_vm.crewMembers(), m_vm.selectedVesselID());
        if (!members.isEmpty())
            captainMenu->addSeparator();
        for (const CrewMember &member : members) {
            const QString name = member.fullName();
            captainMenu->addAction(name, this, [this, name] { m_skipper->setText(name); });
        }
    });
    captainRow->addWidget(libraryButton(captainMenu,
        m_vm.crewMembers().isEmpty() ? u"Type a name to the left"_s : u"Pick from crew library or type above"_s,
        captain));
    m_crew = numberField(u"1"_s, m_form.crew, 55, u"crew"_s, ui::NumberField::Kind::whole);
    auto *voyage = row({labelled(u"Date & time"_s, m_date, content), labelled(u"Voyage Hours *"_s, m_hours, content),
        labelled(u"Captain"_s, captain, content), labelled(u"Crew"_s, m_crew, content)});
    voyage->addStretch(1);
    column->addLayout(voyage);
    column->addWidget(new ui::Divider(content));

    // From where to where.
    m_departure = lineEdit(u"e.g. Fort Lauderdale"_s, m_form.departure, 0, u"departure"_s);
    m_arrival = lineEdit(u"e.g. Bimini"_s, m_form.arrival, 0, u"arrival"_s);
    auto *ports = new QHBoxLayout;
    ports->setSpacing(16);
    ports->addWidget(labelled(u"Departure port"_s, m_departure, content), 1);
    auto *arrow = new ui::SymbolLabel(u"arrow.right"_s, 13, ColorRole::secondaryText, content);
    arrow->setContentsMargins(0, 18, 0, 0);
    ports->addWidget(arrow);
    ports->addWidget(labelled(u"Arrival port"_s, m_arrival, content), 1);
    column->addLayout(ports);
    const QString zero = LocaleFormat::fieldText(0, 1);
    m_distance = numberField(zero, m_form.distance, 110, u"distance"_s);
    m_fuel = numberField(zero, m_form.fuelGallons, 110, u"fuelGallons"_s);
    auto *figures
        = row({labelled(u"Distance (NM)"_s, m_distance, content), labelled(u"Fuel Used (gal)"_s, m_fuel, content)});
    figures->addStretch(1);
    column->addLayout(figures);
    column->addWidget(new ui::Divider(content));

    // Conditions.
    m_weather = new QComboBox(content);
    m_weather->setObjectName(u"weather"_s);
    for (const WeatherCondition weather : allCases<WeatherCondition>())
        m_weather->addItem(rawValue(weather));
    m_weather->setCurrentIndex(int(m_form.weather));
    m_sea = new QComboBox(content);
    m_sea->setObjectName(u"seaState"_s);
    for (const SeaState sea : allCases<SeaState>())
        m_sea->addItem(rawValue(sea));
    m_sea->setCurrentIndex(int(m_form.seaState));
    m_wind = numberField(u"0"_s, m_form.windSpeed, 70, u"windSpeed"_s);
    m_windDir = lineEdit(u"NE"_s, m_form.windDirection, 70, u"windDirection"_s);
    m_wave = numberField(u"0"_s, m_form.waveHeight, 70, u"waveHeight"_s);
    auto *conditions = row({labelled(u"Weather"_s, m_weather, content), labelled(u"Sea state"_s, m_sea, content),
        labelled(u"Wind (kts)"_s, m_wind, content), labelled(u"Direction"_s, m_windDir, content),
        labelled(u"Wave (ft)"_s, m_wave, content)});
    conditions->addStretch(1);
    column->addLayout(conditions);
    column->addWidget(new ui::Divider(content));

    // The duty roster and the guest manifest.
    const auto section = [&](const QString &heading, const QString &button, const QString &empty, auto add,
                             QVBoxLayout *&rows, ui::Label *&emptyLabel) {
        auto *box = new QVBoxLayout;
        box->setSpacing(8);
        auto *top = new QHBoxLayout;
        top->addWidget(new ui::Label(heading, Text::body.semibold(), ColorRole::text, content));
        top->addStretch(1);
        auto *adder = addButton(button, content);
        connect(adder, &QPushButton::clicked, this, add);
        top->addWidget(adder);
        box->addLayout(top);
        emptyLabel = new ui::Label(empty, Text::footnote, ColorRole::secondaryText, content);
        box->addWidget(emptyLabel);
        rows = new QVBoxLayout;
        rows->setSpacing(8);
        box->addLayout(rows);
        column->addLayout(box);
    };
    section(u"Crew Duty Roster"_s, u"Add Crew"_s, u"No crew added. Click “Add Crew” to build the duty roster."_s,
        &AddShipsLogEntryView::addCrewRow, m_crewRows, m_crewEmpty);
    column->addWidget(new ui::Divider(content));
    section(u"Guest Passenger Manifest"_s, u"Add Guest"_s,
        u"No guests added. Click “Add Guest” to record the passenger manifest."_s, &AddShipsLogEntryView::addGuestRow,
        m_guestRows, m_guestEmpty);
    column->addWidget(new ui::Divider(content));

    m_notes = new QPlainTextEdit(m_form.notes, content);
    m_notes->setObjectName(u"notes"_s);
    m_notes->setFixedHeight(70);
    column->addWidget(labelled(u"Notes"_s, m_notes, content));
    column->addStretch(1);

    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto *escape = new QAction(this);
    escape->setShortcut(QKeySequence::Cancel);
    connect(escape, &QAction::triggered, this, &QDialog::reject);
    addAction(escape);

    rebuildCrew();
    rebuildGuests();
    refreshSave();
}

ShipsLogForm AddShipsLogEntryView::form() const
{
    ShipsLogForm form = m_form;
    form.date = m_date->dateTime();
    // The picker shows minutes; a date it shows unchanged keeps its seconds.
    if (m_date->dateTime() == QDateTime(m_form.date.date(), QTime(m_form.date.time().hour(), m_form.date.time().minute()), m_form.date.timeZone()))
        form.date = m_form.date;
    form.hoursUnderway = m_hours->value();
    form.hoursFilled = !m_hours->text().isEmpty();
    form.skipper = m_skipper->text();
    form.crew = m_crew->isEnabled() ? m_crew->value() : m_crewAside.second;
    form.departure = m_departure->text();
    form.arrival = m_arrival->text();
    form.distance = m_distance->value();
    form.fuelGallons = m_fuel->value();
    form.windSpeed = m_wind->value();
    form.windDirection = m_windDir->text();
    form.waveHeight = m_wave->value();
    form.weather = WeatherCondition(m_weather->currentIndex());
    form.seaState = SeaState(m_sea->currentIndex());
    form.notes = m_notes->toPlainText();
    return form;
}

void AddShipsLogEntryView::save()
{
    const ShipsLogForm current = form();
    if (!current.canSave() || ui::NumberField::refusesSave(this))
        return;
    if (current.editing) {
        // Written onto the passage as stored now, so a journal note added meanwhile stays.
        if (const ShipsLogEntry *stored = m_vm.collection<ShipsLogEntry>().find(current.editing->id)) {
            if (const std::optional<ShipsLogEntry> entry = current.editedEntry(*stored))
                m_vm.updateShipsLogEntry(*entry);
        }
    } else {
        const std::optional<ShipsLogEntry> entry = current.newEntry();
        if (!entry)
            return; // no vessel was selected when the form opened
        m_vm.addShipsLogEntry(*entry);
    }
    accept();
}

void AddShipsLogEntryView::refreshSave()
{
    m_save->setEnabled(!m_hours->text().isEmpty());
}

QStringList AddShipsLogEntryView::captainMenuItems() const
{
    QStringList items {typeAName};
    for (const CrewMember &member : captainCandidates(m_vm.crewMembers(), m_vm.selectedVesselID()))
        items.append(member.fullName());
    return items;
}

QString AddShipsLogEntryView::libraryToolTip(bool crew) const
{
    const bool empty = crew ? m_vm.crewMembers().isEmpty() : m_vm.guestProfiles().isEmpty();
    if (empty)
        return u"Type a name above"_s;
    return crew ? u"Pick from crew library or type above"_s : u"Pick from guest library or type above"_s;
}

void AddShipsLogEntryView::addCrewRow()
{
    m_form.crewRoster.append(CrewDutyEntry {});
    rebuildCrew();
}

void AddShipsLogEntryView::addGuestRow()
{
    m_form.guests.append(GuestManifestEntry {});
    rebuildGuests();
}

void AddShipsLogEntryView::removeCrewRow(const QUuid &id)
{
    m_form.crewRoster.removeIf([&](const CrewDutyEntry &row) { return row.id == id; });
    rebuildCrew();
}

void AddShipsLogEntryView::removeGuestRow(const QUuid &id)
{
    m_form.guests.removeIf([&](const GuestManifestEntry &row) { return row.id == id; });
    rebuildGuests();
}

void AddShipsLogEntryView::pickCrew(const QUuid &rowID, const CrewMember &member)
{
    for (CrewDutyEntry &row : m_form.crewRoster) {
        if (row.id == rowID)
            pickCrewMember(row, member);
    }
    rebuildCrew();
}

void AddShipsLogEntryView::pickGuest(const QUuid &rowID, const GuestProfile &guest)
{
    for (GuestManifestEntry &row : m_form.guests) {
        if (row.id == rowID)
            row.name = guest.displayName();
    }
    rebuildGuests();
}

void AddShipsLogEntryView::setCrewRow(const CrewDutyEntry &changed)
{
    for (CrewDutyEntry &row : m_form.crewRoster) {
        if (row.id == changed.id)
            row = changed;
    }
    refreshCrewField();
}

void AddShipsLogEntryView::refreshCrewField()
{
    // With a roster, its named rows are the crew count: Crew shows that count and takes no number
    // that would count for nothing. What it held comes back once the roster is empty again.
    const bool counted = !m_form.crewRoster.isEmpty();
    if (counted && m_crew->isEnabled()) {
        m_crewAside = {m_crew->text(), m_crew->value()};
        m_crew->setEnabled(false);
        m_crew->setToolTip(u"The duty roster counts the crew"_s);
    } else if (!counted && !m_crew->isEnabled()) {
        m_crew->setText(m_crewAside.first);
        m_crew->setEnabled(true);
        m_crew->setToolTip(QString());
    }
    if (counted)
        m_crew->setText(QString::number(m_form.crewCount()));
}

void AddShipsLogEntryView::setGuestRow(const GuestManifestEntry &changed)
{
    for (GuestManifestEntry &row : m_form.guests) {
        if (row.id == changed.id)
            row = changed;
    }
}

QMenu *AddShipsLogEntryView::crewMenu(
    QWidget *parent, QLineEdit *field, const std::function<void(const CrewMember &)> &picked) const
{
    auto *menu = new QMenu(parent);
    connect(menu, &QMenu::aboutToShow, menu, [this, menu, field, picked] {
        menu->clear();
        addTypeAName(menu, field);
        const QList<CrewMember> members = crewCandidates(m_vm.crewMembers(), m_vm.selectedVesselID());
        if (!members.isEmpty())
            menu->addSeparator();
        for (const CrewMember &member : members)
            menu->addAction(member.fullName(), menu, [picked, member] { picked(member); });
    });
    return menu;
}

void AddShipsLogEntryView::rebuildCrew()
{
    // Rows are rebuilt only when one is added, removed or picked; typing edits the row in place.
    while (QLayoutItem *item = m_crewRows->takeAt(0)) {
        // The row may be the sender of what rebuilds it (its menu or remove button): it goes later.
        if (QWidget *row = item->widget()) {
            row->hide();
            row->setParent(nullptr);
            row->deleteLater();
        }
        delete item;
    }
    m_crewEmpty->setVisible(m_form.crewRoster.isEmpty());
    refreshCrewField();
    for (const CrewDutyEntry &entry : std::as_const(m_form.crewRoster)) {
        auto *line = new QWidget;
        line->setObjectName(u"crewRow"_s);
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        const QUuid id = entry.id;
        auto *name = lineEdit(u"Name"_s, entry.name, 0, u"crewName"_s);
        auto *role = new QComboBox(line);
        for (const CrewDutyRole value : allCases<CrewDutyRole>())
            role->addItem(rawValue(value));
        role->setCurrentIndex(int(entry.role));
        role->setFixedWidth(120);
        auto *watch = lineEdit(u"Watch (opt.)"_s, entry.watch, 110, u"crewWatch"_s);
        const auto store = [this, id, name, role, watch] {
            setCrewRow(CrewDutyEntry {id, name->text(), CrewDutyRole(role->currentIndex()), watch->text()});
        };
        connect(name, &QLineEdit::textChanged, this, store);
        connect(watch, &QLineEdit::textChanged, this, store);
        connect(role, &QComboBox::currentIndexChanged, this, store);
        layout->addWidget(name, 1);
        layout->addWidget(libraryButton(crewMenu(line, name, [this, id](const CrewMember &member) { pickCrew(id, member); }),
            libraryToolTip(true), line));
        layout->addWidget(role);
        layout->addWidget(watch);
        auto *remove = removeButton(line);
        connect(remove, &QToolButton::clicked, this, [this, id] { removeCrewRow(id); });
        layout->addWidget(remove);
        m_crewRows->addWidget(line);
    }
}

void AddShipsLogEntryView::rebuildGuests()
{
    while (QLayoutItem *item = m_guestRows->takeAt(0)) {
        // The row may be the sender of what rebuilds it (its menu or remove button): it goes later.
        if (QWidget *row = item->widget()) {
            row->hide();
            row->setParent(nullptr);
            row->deleteLater();
        }
        delete item;
    }
    m_guestEmpty->setVisible(m_form.guests.isEmpty());
    for (const GuestManifestEntry &entry : std::as_const(m_form.guests)) {
        auto *line = new QWidget;
        line->setObjectName(u"guestRow"_s);
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        const QUuid id = entry.id;
        auto *name = lineEdit(u"Guest name"_s, entry.name, 0, u"guestName"_s);
        auto *note = lineEdit(u"Note (e.g. VIP, owner’s party)"_s, entry.note, 0, u"guestNote"_s);
        const auto store = [this, id, name, note] { setGuestRow(GuestManifestEntry {id, name->text(), note->text()}); };
        connect(name, &QLineEdit::textChanged, this, store);
        connect(note, &QLineEdit::textChanged, this, store);
        auto *menu = new QMenu(line);
        connect(menu, &QMenu::aboutToShow, menu, [this, menu, id, name] {
            menu->clear();
            addTypeAName(menu, name);
            QList<GuestProfile> candidates;
            for (const GuestProfile &guest : m_vm.guestProfiles()) {
                if (!m_vm.selectedVesselID() || guest.vesselID == *m_vm.selectedVesselID())
                    candidates.append(guest);
            }
            if (!candidates.isEmpty())
                menu->addSeparator();
            for (const GuestProfile &guest : candidates)
                menu->addAction(guest.displayName(), menu, [this, id, guest] { pickGuest(id, guest); });
        });
        layout->addWidget(name, 1);
        layout->addWidget(libraryButton(menu, libraryToolTip(false), line));
        layout->addWidget(note, 1);
        auto *remove = removeButton(line);
        connect(remove, &QToolButton::clicked, this, [this, id] { removeGuestRow(id); });
        layout->addWidget(remove);
        m_guestRows->addWidget(line);
    }
}
