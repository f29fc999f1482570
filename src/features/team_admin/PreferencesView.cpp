/*
 * Builds the preferences page section by section and keeps each part in step with its source.
 * Display name, coordinate format and hidden modules are written as soon as the user changes them.
 * Vessel equipment instead goes through drafts: loadVesselConfig() fills them from the chosen
 * vessel, showDrafts() puts them on the controls, and saveVesselConfig() merges them into the
 * stored vessel. Signals from the store, the sync status and the view options update the widgets
 * without the change being taken for the user's own. The refresh methods need the finished
 * widgets, so the constructor calls them last.
 */
#include "features/team_admin/PreferencesView.h"

#include "app/RightsAlert.h"
#include "app/SyncStatus.h"
#include "app/ViewOptionsStore.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/Spinner.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Typography.h"
#include "features/team_admin/ManageUsersView.h"
#include "features/team_admin/TeamRules.h"
#include "model/Clock.h"
#include "model/CoordinateFormat.h"
#include "model/Coordinates.h"
#include "model/Formatting.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"
#include "store/VesselRights.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The position the coordinate example is written for.
constexpr double exampleLatitude = 26.0089048;
// Degrees are signed, so the minus puts the position west of Greenwich; in degrees, minutes and
// seconds it is about 79, 25 and 53.
constexpr double exampleLongitude = -79.4314156;

ui::Label *helpText(const QString &text, QWidget *parent)
{
    auto *label = new ui::Label(text, ui::Text::footnote, ui::ColorRole::secondaryText, parent);
    label->setWordWrap(true);
    return label;
}

QCheckBox *checkBox(const QString &text, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    ui::setTextStyle(box, ui::Text::subheadline);
    return box;
}

} // namespace

// The order here is the order of the checkboxes in View Options. A module left out has no
// checkbox, so it cannot be hidden from this page. The list is built once, and callers get a
// reference that stays valid.
const QList<AppTab> &PreferencesView::hideableModules()
{
    static const QList<AppTab> modules {AppTab::ism, AppTab::voyage, AppTab::shipslog, AppTab::bunkering,
        AppTab::guests, AppTab::pantry, AppTab::crewBoard, AppTab::crewLeave, AppTab::yardRefit, AppTab::documents,
        AppTab::contacts, AppTab::calendar, AppTab::marpol, AppTab::gmdss};
    return modules;
}

// Compares with the raw value of dms and treats everything else, an unknown string included, as
// decimal. The bool passed to the DMS formatter tells latitude (true) from longitude (false).
QString PreferencesView::coordinateExample(const QString &formatRaw)
{
    if (formatRaw == rawValue(CoordinateFormat::dms))
        return formatCoordinateDMS(exampleLatitude, true) + u"  "_s + formatCoordinateDMS(exampleLongitude, false);
    return Coordinates::formatDecimalPair(exampleLatitude, exampleLongitude, 4);
}

PreferencesView::PreferencesView(AppViewModel &store, std::function<void()> onClose, ViewOptionsStore &viewOptions,
    SyncStatus &syncStatus, QWidget *parent)
    : QWidget(parent), m_store(store), m_onClose(std::move(onClose)), m_viewOptions(viewOptions),
      m_syncStatus(syncStatus)
{
    setObjectName(u"preferencesView"_s);
    // Its natural height, which the body's scrolling gives up on a smaller screen.
    setFixedWidth(480);
    resize(480, 760);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header bar.
    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    headerRow->addWidget(new ui::Label(u"Preferences"_s, ui::Text::title3, ui::ColorRole::text, header));
    headerRow->addStretch();
    auto *done = new ui::PillButton(u"Done"_s, ui::ColorRole::accent, ui::Fill::solid, header);
    done->setObjectName(u"preferencesDone"_s);
    done->setDefault(true);
    // The page is a plain QWidget, which has no Escape handling of its own as a QDialog does.
    done->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(done, &QPushButton::clicked, this, [this] {
        // The page does not close itself: it leaves that to the callback it was given, and without
        // one Done does nothing.
        if (m_onClose)
            m_onClose();
    });
    headerRow->addWidget(done);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *body = new QWidget(scroll);
    auto *sections = new QVBoxLayout(body);
    sections->setContentsMargins(16, 16, 16, 16);
    sections->setSpacing(18);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // Display name.
    {
        auto *content = new QWidget(body);
        auto *box = new QVBoxLayout(content);
        box->addWidget(helpText(u"Your name as shown in greetings and reports."_s, content));
        m_displayName = new QLineEdit(store.displayName(), content);
        m_displayName->setObjectName(u"displayNameField"_s);
        m_displayName->setMaximumWidth(260);
        m_displayName->setPlaceholderText(u"e.g. Alex"_s);
        // textEdited fires for the user's edits and not for setText(), so a name arriving from the
        // store is not sent back to it. Each keystroke is stored.
        connect(m_displayName, &QLineEdit::textEdited, this, [this](const QString &text) {
            m_store.setDisplayName(text);
        });
        box->addWidget(m_displayName);
        sections->addWidget(section(u"Display Name"_s, 8, content));
    }

    // Coordinate format.
    {
        auto *content = new QWidget(body);
        auto *box = new QVBoxLayout(content);
        box->addWidget(
            helpText(u"Choose how latitude and longitude are displayed throughout the app."_s, content));
        m_formats = new QButtonGroup(this);
        // A format that was never stored counts as decimal. A stored string that matches no row
        // leaves the radio buttons unchecked.
        const QString stored = store.defaults().string(QString::fromLatin1(coordinateFormatKey)).value_or(u"decimal"_s);
        int index = 0;
        for (const auto &row : RawEnumTable<CoordinateFormat>::rows) {
            auto *radio = new QRadioButton(QString::fromUtf8(row.label), content);
            ui::setTextStyle(radio, ui::Text::subheadline);
            radio->setChecked(stored == QString::fromUtf8(row.raw));
            // The button's id is its row in the enum table: the first row gets 0, and idClicked
            // hands that number to rows.at() to find the raw value.
            m_formats->addButton(radio, index++);
            box->addWidget(radio);
        }
        connect(m_formats, &QButtonGroup::idClicked, this, [this](int id) {
            chooseFormat(QString::fromUtf8(RawEnumTable<CoordinateFormat>::rows.at(size_t(id)).raw));
        });
        auto *example = new ui::Card(content);
        example->setFill(ui::Ink(ui::ColorRole::secondaryText).withAlpha(0.08));
        example->setOutline(std::nullopt);
        example->setRadius(5);
        auto *exampleColumn = new QVBoxLayout(example);
        exampleColumn->setContentsMargins(8, 8, 8, 8);
        exampleColumn->setSpacing(2);
        exampleColumn->addWidget(new ui::Label(u"Example"_s, ui::Text::caption.semibold(), ui::ColorRole::placeholder,
            example));
        m_example = new ui::Label(coordinateExample(stored), ui::Text::subheadline, ui::ColorRole::text, example);
        m_example->setObjectName(u"coordinateExample"_s);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(12);
        m_example->setCustomFont(mono);
        exampleColumn->addWidget(m_example);
        box->addWidget(example);
        sections->addWidget(section(u"GPS Coordinates"_s, 8, content));
    }

    // Per-vessel equipment.
    {
        auto *content = new QWidget(body);
        auto *box = new QVBoxLayout(content);
        box->addWidget(helpText(u"This is per-vessel, not a system-wide setting \u2014 pick a vessel below and configure "
                                "its equipment. Controls which fields appear on that vessel's Update Hours screen "
                                "(e.g. a tender with no generator)."_s,
            content));
        m_vesselMenu = new QComboBox(content);
        m_vesselMenu->setObjectName(u"equipmentVesselMenu"_s);
        m_vesselMenu->setAccessibleName(u"Vessel"_s);
        // activated comes from the user's choice alone, so rebuilding the menu or setting its
        // index from code does not reload the drafts.
        connect(m_vesselMenu, &QComboBox::activated, this,
            [this](int index) { selectVessel(m_vesselMenu->itemData(index).toUuid()); });
        box->addWidget(m_vesselMenu, 0, Qt::AlignLeft);

        m_equipment = new QWidget(content);
        auto *equipment = new QVBoxLayout(m_equipment);
        equipment->setContentsMargins(0, 0, 0, 0);
        equipment->setSpacing(10);
        auto *enginesRow = new QHBoxLayout;
        auto *enginesLabel = new ui::Label(u"Engines"_s, ui::Text::subheadline, ui::ColorRole::text, m_equipment);
        enginesLabel->setFixedWidth(90);
        enginesRow->addWidget(enginesLabel);
        m_engines = new ui::SegmentedControl(m_equipment);
        // The id of each segment is the count it stands for, so a click on "3" calls
        // setDraftNumberOfEngines(3) without any mapping; the generator segments work the same
        // way.
        for (int n = 1; n <= 6; ++n)
            m_engines->addSegment(QString::number(n), n);
        m_engines->setStretched(true);
        m_engines->setFixedWidth(240);
        connect(m_engines->group(), &QButtonGroup::idClicked, this, &PreferencesView::setDraftNumberOfEngines);
        enginesRow->addWidget(m_engines);
        enginesRow->addStretch();
        equipment->addLayout(enginesRow);

        m_hasGenerator = checkBox(u"Has generator"_s, m_equipment);
        // Switching the generator off hides the count but keeps its draft: a vessel with 2
        // generators is then saved with hasGenerator false and numberOfGenerators still 2, and
        // switching it on again shows 2.
        connect(m_hasGenerator, &QCheckBox::toggled, this, [this](bool on) {
            m_draftHasGenerator = on;
            m_generatorRow->setVisible(on);
        });
        equipment->addWidget(m_hasGenerator);
        m_generatorRow = new QWidget(m_equipment);
        auto *generatorsRow = new QHBoxLayout(m_generatorRow);
        generatorsRow->setContentsMargins(0, 0, 0, 0);
        auto *generatorsLabel
            = new ui::Label(u"Generators"_s, ui::Text::subheadline, ui::ColorRole::text, m_generatorRow);
        generatorsLabel->setFixedWidth(90);
        generatorsRow->addWidget(generatorsLabel);
        m_generators = new ui::SegmentedControl(m_generatorRow);
        m_generators->addSegment(u"1"_s, 1);
        m_generators->addSegment(u"2"_s, 2);
        m_generators->setStretched(true);
        m_generators->setFixedWidth(100);
        connect(m_generators->group(), &QButtonGroup::idClicked, this, &PreferencesView::setDraftNumberOfGenerators);
        generatorsRow->addWidget(m_generators);
        generatorsRow->addStretch();
        equipment->addWidget(m_generatorRow);
        m_hasHydraulic = checkBox(u"Hydraulic system active"_s, m_equipment);
        connect(m_hasHydraulic, &QCheckBox::toggled, this, [this](bool on) { m_draftHasHydraulic = on; });
        equipment->addWidget(m_hasHydraulic);

        auto *saveRow = new QHBoxLayout;
        m_saveEquipment
            = new ui::PillButton(u"Save Vessel Equipment"_s, ui::ColorRole::accent, ui::Fill::solid, m_equipment);
        m_saveEquipment->setObjectName(u"saveVesselEquipment"_s);
        m_saveEquipment->setTextStyle(ui::Text::subheadline.medium());
        connect(m_saveEquipment, &QPushButton::clicked, this, &PreferencesView::saveVesselConfig);
        saveRow->addWidget(m_saveEquipment);
        m_savedLabel = new QWidget(m_equipment);
        auto *savedRow = new QHBoxLayout(m_savedLabel);
        savedRow->setContentsMargins(0, 0, 0, 0);
        savedRow->setSpacing(4);
        savedRow->addWidget(new ui::SymbolLabel(u"checkmark.circle.fill"_s, 11, ui::Tint::green, m_savedLabel));
        savedRow->addWidget(new ui::Label(u"Saved"_s, ui::Text::footnote, ui::Tint::green, m_savedLabel));
        m_savedLabel->hide();
        saveRow->addWidget(m_savedLabel);
        saveRow->addStretch();
        equipment->addLayout(saveRow);
        box->addWidget(m_equipment);
        sections->addWidget(section(u"Per-Vessel Equipment (Update Hours)"_s, 10, content));
    }

    // Users.
    {
        auto *content = new QWidget(body);
        auto *box = new QVBoxLayout(content);
        auto *manage = new ui::PillButton(u"Manage Users"_s, ui::ColorRole::text, ui::Fill::bordered, content);
        manage->setObjectName(u"manageUsersButton"_s);
        manage->setSymbol(u"person.2.badge.gearshape"_s, 12);
        manage->setTextStyle(ui::Text::subheadline.medium());
        connect(manage, &QPushButton::clicked, this, &PreferencesView::manageUsers);
        box->addWidget(manage, 0, Qt::AlignLeft);
        m_usersSection = section(u"Users"_s, 8, content);
        sections->addWidget(m_usersSection);
    }

    // Sync.
    {
        auto *content = new QWidget(body);
        auto *box = new QVBoxLayout(content);
        auto *row = new QHBoxLayout;
        m_syncButton = new ui::PillButton(u"Sync Now"_s, ui::ColorRole::text, ui::Fill::bordered, content);
        m_syncButton->setObjectName(u"syncNowButton"_s);
        m_syncButton->setSymbol(u"arrow.triangle.2.circlepath"_s, 12);
        m_syncButton->setTextStyle(ui::Text::subheadline.medium());
        connect(m_syncButton, &QPushButton::clicked, this, &PreferencesView::syncNow);
        row->addWidget(m_syncButton);
        m_spinner = new ui::Spinner(12, ui::ColorRole::secondaryText, content);
        row->addWidget(m_spinner);
        row->addStretch();
        box->addLayout(row);
        m_lastSynced = new ui::Label(QString(), ui::Text::footnote, ui::ColorRole::secondaryText, content);
        box->addWidget(m_lastSynced);
        m_syncError = new ui::Label(QString(), ui::Text::footnote, ui::Tint::red, content);
        m_syncError->setTextFormat(Qt::PlainText);
        m_syncError->setWordWrap(true);
        box->addWidget(m_syncError);
        sections->addWidget(section(u"Sync"_s, 8, content));
    }

    // View options.
    {
        auto *content = new QWidget(body);
        auto *box = new QVBoxLayout(content);
        box->addWidget(helpText(
            u"Hide modules you don't use or don't subscribe to. All modules are shown by default."_s, content));
        for (AppTab tab : hideableModules()) {
            const auto [symbol, title] = moduleIconAndTitle(tab);
            QCheckBox *moduleBox = checkBox(title, content);
            moduleBox->setIcon(ui::symbolIcon(symbol, ui::ColorRole::secondaryText));
            // Checked means shown while the options keep what is hidden, so reading and writing
            // both negate. The state is set before connecting, otherwise building the page would
            // write it back.
            moduleBox->setChecked(!viewOptions.isHidden(tab));
            connect(moduleBox, &QCheckBox::toggled, this, [this, tab](bool on) { m_viewOptions.setHidden(tab, !on); });
            m_moduleBoxes.insert(tab, moduleBox);
            box->addWidget(moduleBox);
        }
        sections->addWidget(section(u"View Options"_s, 8, content));
    }
    sections->addStretch();

    connect(&store, &AppViewModel::vesselsChanged, this, &PreferencesView::refreshVesselMenu);
    // A change in the members can change the current member's own rights, so it updates both the
    // Users section and the equipment controls.
    connect(&store, &AppViewModel::accountMembersChanged, this, &PreferencesView::refreshUsersSection);
    connect(&store, &AppViewModel::accountMembersChanged, this, &PreferencesView::refreshEquipmentRights);
    connect(&store, &AppViewModel::displayNameChanged, this, [this] {
        // Setting the text moves the cursor to the end, so it is skipped when the text is already
        // equal, as it is when the user's own typing comes back through the store.
        if (m_displayName->text() != m_store.displayName())
            m_displayName->setText(m_store.displayName());
    });
    connect(&syncStatus, &SyncStatus::changed, this, &PreferencesView::refreshSync);
    connect(&viewOptions, &ViewOptionsStore::hiddenChanged, this, [this] {
        for (auto it = m_moduleBoxes.cbegin(); it != m_moduleBoxes.cend(); ++it) {
            // Without the blocker, setChecked() would emit toggled and write the value into the
            // options again while they report their change.
            const QSignalBlocker quiet(it.value());
            it.value()->setChecked(!m_viewOptions.isHidden(it.key()));
        }
    });

    // The vessel menu preselects the selected vessel (else the first) each time the window opens.
    m_configVesselID = store.selectedVesselID();
    // The selected id can name a vessel that is not in the collection; it is dropped so that the
    // first listed vessel is taken. With no vessels the id stays empty and the equipment controls
    // are hidden.
    if (m_configVesselID && !store.collection<Vessel>().find(*m_configVesselID))
        m_configVesselID.reset();
    if (!m_configVesselID && !store.vessels().isEmpty())
        m_configVesselID = store.vessels().first().id;
    refreshVesselMenu();
    loadVesselConfig();
    refreshUsersSection();
    refreshEquipmentRights();
    refreshSync();
}

// Wraps content in a titled card. The content comes in as a child of the scroll body, which
// becomes the section's parent, and is then moved into the card. Its own layout loses its margins,
// as the card already adds 12, and gets the given spacing; the cast limits that to box layouts.
QWidget *PreferencesView::section(const QString &title, int spacing, QWidget *content)
{
    auto *section = new QWidget(content->parentWidget());
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(
        new ui::Label(title.toUpper(), ui::Text::footnote.bold().spaced(0.5), ui::ColorRole::secondaryText, section));
    auto *card = new ui::Card(section);
    card->setFill(ui::Ink(ui::ColorRole::secondaryText).withAlpha(0.05));
    card->setOutline(std::nullopt);
    card->setRadius(8);
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(12, 12, 12, 12);
    content->setParent(card);
    if (auto *layout = qobject_cast<QBoxLayout *>(content->layout())) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(spacing);
    }
    inside->addWidget(content);
    column->addWidget(card);
    return section;
}

QRadioButton *PreferencesView::formatButton(int index) const
{
    return qobject_cast<QRadioButton *>(m_formats->button(index));
}

QString PreferencesView::exampleText() const
{
    return m_example->text();
}

// Takes effect at once, with no save step. The raw string stored here is what the constructor
// compares with the table's rows the next time the page is built.
void PreferencesView::chooseFormat(const QString &raw)
{
    m_store.defaults().setString(QString::fromLatin1(coordinateFormatKey), raw);
    m_example->setText(coordinateExample(raw));
}

// Rebuilds the menu only: the drafts are left as they are, so unsaved equipment changes survive a
// change in the vessel list.
void PreferencesView::refreshVesselMenu()
{
    const QSignalBlocker quiet(m_vesselMenu);
    m_vesselMenu->clear();
    for (const Vessel &vessel : m_store.vessels())
        m_vesselMenu->addItem(vessel.name, vessel.id);
    if (m_configVesselID) {
        // findData() gives -1 for a vessel that has left the list, and the menu then shows no
        // choice.
        const int index = m_vesselMenu->findData(*m_configVesselID);
        m_vesselMenu->setCurrentIndex(index);
    }
    m_equipment->setVisible(m_configVesselID.has_value());
}

// Switches the equipment section to another vessel; once that one is found, its values replace any
// unsaved drafts. The index is set only when it differs, as a choice made in the menu has already
// moved it.
void PreferencesView::selectVessel(const QUuid &id)
{
    m_configVesselID = id;
    const int index = m_vesselMenu->findData(id);
    if (index >= 0 && m_vesselMenu->currentIndex() != index)
        m_vesselMenu->setCurrentIndex(index);
    m_equipment->setVisible(true);
    loadVesselConfig();
}

// Takes a copy of the stored vessel as m_configOpened, the baseline for a later save, and fills
// the drafts from it. When the vessel is not found, the earlier baseline and drafts stay, and
// saveVesselConfig() then stops at its id check.
void PreferencesView::loadVesselConfig()
{
    if (!m_configVesselID)
        return;
    const Vessel *vessel = m_store.collection<Vessel>().find(*m_configVesselID);
    if (!vessel)
        return;
    m_configOpened = *vessel;
    m_draftEngines = vessel->numberOfEngines;
    m_draftHasGenerator = vessel->hasGenerator;
    m_draftGenerators = vessel->numberOfGenerators;
    m_draftHasHydraulic = vessel->hasHydraulic;
    m_saved = false;
    showDrafts();
}

void PreferencesView::showDrafts()
{
    // A stored count outside the segments leaves none chosen; saving untouched writes it back.
    const auto choose = [](ui::SegmentedControl *control, int id) {
        QButtonGroup *group = control->group();
        // An exclusive group refuses to uncheck its checked button. With exclusivity lifted, a
        // count of 8 engines on segments 1 to 6 unchecks them all, where otherwise the previous
        // choice would stay. setChecked() emits no idClicked, so the draft setters are not called
        // from here.
        group->setExclusive(false);
        for (QAbstractButton *button : group->buttons())
            button->setChecked(group->id(button) == id);
        group->setExclusive(true);
    };
    choose(m_engines, m_draftEngines);
    choose(m_generators, m_draftGenerators);
    {
        // The blocker also silences the handler that shows the generator row, so the row's
        // visibility is set separately below.
        const QSignalBlocker quiet(m_hasGenerator);
        m_hasGenerator->setChecked(m_draftHasGenerator);
    }
    m_generatorRow->setVisible(m_draftHasGenerator);
    {
        const QSignalBlocker quiet(m_hasHydraulic);
        m_hasHydraulic->setChecked(m_draftHasHydraulic);
    }
    m_savedLabel->setVisible(m_saved);
}

// Changes the draft only; the vessel is written by saveVesselConfig(). A count outside 1 to 6 is
// kept as the draft and leaves no segment chosen.
void PreferencesView::setDraftNumberOfEngines(int count)
{
    m_draftEngines = count;
    showDrafts();
}

void PreferencesView::setDraftNumberOfGenerators(int count)
{
    m_draftGenerators = count;
    showDrafts();
}

// Checks the rights first, then that the baseline belongs to this vessel, and only then merges,
// writes and confirms. Each early return leaves the stored vessel and the drafts untouched.
void PreferencesView::saveVesselConfig()
{
    if (!m_configVesselID)
        return;
    // The save button is hidden without this right, but a direct call still gets here and is
    // answered with an alert.
    if (!VesselRights::canChange(m_store)) {
        RightsAlert::show(this, u"change the vessel's equipment"_s);
        return;
    }
    // Stops a save when the drafts were loaded from another vessel than the one now chosen, which
    // would put one vessel's counts on the other.
    if (!m_configOpened || m_configOpened->id != *m_configVesselID)
        return;
    // Only the settings changed here go onto the vessel as stored now.
    Vessel vessel = *m_configOpened;
    // The vessel starts as a copy of the baseline, so the two can differ in these four fields at
    // most. If 2 engines became 3 and nothing else was touched, the engine count is the one
    // difference handed to ontoStored().
    vessel.numberOfEngines = m_draftEngines;
    vessel.hasGenerator = m_draftHasGenerator;
    vessel.numberOfGenerators = m_draftGenerators;
    vessel.hasHydraulic = m_draftHasHydraulic;
    const std::optional<Vessel> saved = RecordEdits::ontoStored(m_store.collection<Vessel>(), *m_configOpened, vessel);
    if (!saved)
        return;
    m_store.updateVessel(*saved);
    // Moves the baseline to what is stored now, so the next save is compared with this one and not
    // with the state at opening. The vessel must be in the collection after the update, as the
    // result of find() is dereferenced.
    m_configOpened = *m_store.collection<Vessel>().find(saved->id);
    m_saved = true;
    m_savedLabel->show();
    // Each save clears its own confirmation; an earlier save's timer may clear a later one's.
    QTimer::singleShot(m_savedDuration, this, [this] {
        m_saved = false;
        m_savedLabel->hide();
    });
}

// The vessel menu is left enabled, so a member without the right can still look through each
// vessel's equipment.
void PreferencesView::refreshEquipmentRights()
{
    // The equipment stays readable; only members who may change vessels can change and save it.
    const bool allowed = VesselRights::canChange(m_store);
    m_engines->setEnabled(allowed);
    m_generators->setEnabled(allowed);
    m_hasGenerator->setEnabled(allowed);
    m_hasHydraulic->setEnabled(allowed);
    m_saveEquipment->setVisible(allowed);
}

void PreferencesView::refreshUsersSection()
{
    m_usersSection->setVisible(TeamRules::showsUsersSection(m_store.currentMember()));
}

void PreferencesView::manageUsers()
{
    auto *sheet = new ManageUsersView(m_store, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

// Ignores a request while a sync is running, whether it comes from the button or from a direct
// call.
void PreferencesView::syncNow()
{
    if (m_syncStatus.isSyncing())
        return;
    m_store.syncNow();
}

// Derives the whole section from the sync status each time. Its parts are independent: the
// spinner, the date of the last sync and an error can all be visible together.
void PreferencesView::refreshSync()
{
    const bool syncing = m_syncStatus.isSyncing();
    m_syncButton->setText(syncing ? u"Syncing\u2026"_s : u"Sync Now"_s);
    m_syncButton->setEnabled(!syncing);
    m_spinner->setVisible(syncing);
    const std::optional<QDateTime> last = m_syncStatus.lastSyncDate();
    m_lastSynced->setVisible(last.has_value());
    if (last) {
        // The user's date style and zone: the stamp itself is UTC.
        m_lastSynced->setText(u"Last synced "_s + Formatting::mediumDateShortTime(*last, QLocale(), Clock::timeZone()));
    }
    const std::optional<QString> error = m_syncStatus.lastError();
    m_syncError->setVisible(error.has_value());
    m_syncError->setText(error.value_or(QString()));
}
