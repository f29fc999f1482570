#include "features/voyage/VoyagePlannerView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/OnlySheet.h"
#include "app/widgets/ScreenTitleRow.h"
#include "features/voyage/FuelPanel.h"
#include "features/voyage/LegCard.h"
#include "features/voyage/PlanNumberField.h"
#include "features/voyage/RoutePlannerSheet.h"
#include "features/voyage/VoyageFigures.h"
#include "features/voyage/VoyagePlanCSV.h"
#include "features/voyage/VoyagePlanPDF.h"
#include "features/voyage/VoyagePlanSearchView.h"
#include "features/voyage/WaypointLibraryView.h"
#include "model/AppTabPermissionKey.h"
#include "model/Clock.h"
#include "store/AppViewModel.h"
#include "store/RecordEdits.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

constexpr int mostLegsByButton = 4;
constexpr int recentPlansShown = 5;

ui::PillButton *headerButton(const QString &text, const QString &symbol, const QString &help, QWidget *parent)
{
    auto *button = new ui::PillButton(text, ColorRole::text, ui::Fill::bordered, parent);
    button->setSymbol(symbol, 12);
    button->setTextStyle(Text::subheadline.medium());
    button->setToolTip(help);
    return button;
}

} // namespace

VoyagePlannerView::VoyagePlannerView(AppViewModel &vm, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_plan(VoyageFigures::placeholderPlan())
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    content->setMinimumWidth(900);
    scroll->setWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header bar.
    const ScreenTitleRow title(content, u"map.fill"_s, 20, u"Voyage Planner"_s);
    m_vesselName = title.line;
    QHBoxLayout *header = title.row;
    m_name = new QLineEdit(content);
    m_name->setPlaceholderText(u"Plan name"_s);
    m_name->setFixedWidth(200);
    ui::setTextStyle(m_name, Text::body);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_plan.planName = text;
        emit planChanged();
    });
    header->addWidget(m_name);
    m_load = headerButton(u"Load Plan"_s, u"folder"_s, u"Load one of the 5 most recent plans"_s, content);
    m_load->setFill(ui::Fill::plain);
    m_loadMenu = new QMenu(m_load);
    connect(m_loadMenu, &QMenu::aboutToShow, this, [this] {
        m_loadMenu->clear();
        const QList<VoyagePlan> plans = vesselPlans().mid(0, recentPlansShown);
        for (const VoyagePlan &plan : plans) {
            QAction *item = m_loadMenu->addAction(plan.planName);
            connect(item, &QAction::triggered, this, [this, id = plan.id] {
                if (const VoyagePlan *stored = m_vm.collection<VoyagePlan>().find(id))
                    loadPlan(*stored);
            });
        }
    });
    m_load->setMenu(m_loadMenu);
    header->addWidget(m_load);
    auto *library = headerButton(
        u"Waypoint Library"_s, u"mappin.and.ellipse"_s, u"Browse saved waypoints and add to plan"_s, content);
    connect(library, &QPushButton::clicked, this, &VoyagePlannerView::presentWaypointLibrary);
    header->addWidget(library);
    m_save = headerButton(u"Save"_s, u"square.and.arrow.down"_s, u"Save this voyage plan"_s, content);
    connect(m_save, &QPushButton::clicked, this, &VoyagePlannerView::savePlan);
    header->addWidget(m_save);
    m_new = headerButton(u"New"_s, u"plus"_s, u"Start a new voyage plan"_s, content);
    connect(m_new, &QPushButton::clicked, this, &VoyagePlannerView::startNewPlan);
    header->addWidget(m_new);
    auto *search = headerButton(
        u"Search"_s, u"magnifyingglass"_s, u"Search past voyage plans and export selected ones"_s, content);
    connect(search, &QPushButton::clicked, this, &VoyagePlannerView::presentSearch);
    header->addWidget(search);
    auto *exportButton = headerButton(u"Export"_s, u"square.and.arrow.up"_s, u"Export voyage plan"_s, content);
    exportButton->setFill(ui::Fill::plain);
    auto *exportMenu = new QMenu(exportButton);
    exportMenu->addAction(ui::symbolIcon(u"doc.text"_s), u"Export CSV"_s, this, &VoyagePlannerView::exportCSV);
    exportMenu->addAction(ui::symbolIcon(u"doc.richtext"_s), u"Export PDF"_s, this, &VoyagePlannerView::exportPDF);
    exportButton->setMenu(exportMenu);
    header->addWidget(exportButton);
    column->addLayout(header);
    column->addWidget(new ui::Divider(content));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 16, 0, 0);
    body->setSpacing(12);
    column->addLayout(body);

    m_fuel = new FuelPanel([this]() -> VoyagePlan & { return m_plan; }, content);
    connect(m_fuel, &FuelPanel::changed, this, [this] {
        // A default burn rate may have filled the legs.
        for (LegCard *card : std::as_const(m_cards))
            card->refresh();
        emit planChanged();
    });
    auto *fuelRow = new QHBoxLayout;
    fuelRow->setContentsMargins(20, 0, 20, 0);
    fuelRow->addWidget(m_fuel);
    body->addLayout(fuelRow);

    m_legColumn = new QVBoxLayout;
    m_legColumn->setContentsMargins(20, 0, 20, 0);
    m_legColumn->setSpacing(12);
    body->addLayout(m_legColumn);

    auto *legButtons = new QHBoxLayout;
    legButtons->setContentsMargins(20, 0, 20, 0);
    legButtons->setSpacing(12);
    m_addLeg = headerButton(u"Add Leg"_s, u"plus.circle"_s, QString(), content);
    connect(m_addLeg, &QPushButton::clicked, this, &VoyagePlannerView::addLeg);
    legButtons->addWidget(m_addLeg);
    m_removeLeg = headerButton(u"Remove Last Leg"_s, u"minus.circle"_s, QString(), content);
    m_removeLeg->setInk(ui::Tint::red);
    connect(m_removeLeg, &QPushButton::clicked, this, &VoyagePlannerView::removeLastLeg);
    legButtons->addWidget(m_removeLeg);
    legButtons->addStretch(1);
    body->addLayout(legButtons);

    auto *notes = new QVBoxLayout;
    notes->setContentsMargins(20, 0, 20, 20);
    notes->setSpacing(6);
    notes->addWidget(new ui::Label(u"NOTES"_s, Text::body.semibold(), ColorRole::secondaryText, content));
    m_notes = new QPlainTextEdit(content);
    m_notes->setPlaceholderText(u"Passage notes, waypoints, weather observations…"_s);
    m_notes->setFixedHeight(60);
    ui::setTextStyle(m_notes, Text::body);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (m_notes->toPlainText() != m_plan.notes) {
            m_plan.notes = m_notes->toPlainText();
            emit planChanged();
        }
    });
    notes->addWidget(m_notes);
    body->addLayout(notes);
    body->addStretch(1);

    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, &VoyagePlannerView::onSelectedVesselChanged);
    connect(&vm, &AppViewModel::vesselsChanged, this, &VoyagePlannerView::refreshHeader);
    connect(&vm, &AppViewModel::accountMembersChanged, this, &VoyagePlannerView::refreshRights);
    connect(&vm, &AppViewModel::isAuthenticatedChanged, this, &VoyagePlannerView::refreshRights);
    connect(&vm.collection<VoyagePlan>(), &RecordListModelBase::recordsChanged, this, [this] {
        refreshHeader();
        refreshRights();
    });

    replacePlan(m_plan);
}

void VoyagePlannerView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_didLoad)
        return;
    m_didLoad = true;
    initializeForVessel();
}

void VoyagePlannerView::initializeForVessel()
{
    const std::optional<QUuid> vessel = m_vm.selectedVesselID();
    if (!vessel)
        return;
    replacePlan(VoyageFigures::freshPlan(*vessel));
    m_lastVesselID = vessel;
}

void VoyagePlannerView::onSelectedVesselChanged()
{
    refreshHeader();
    if (m_vm.selectedVesselID() == m_lastVesselID)
        return;
    initializeForVessel();
}

QList<VoyagePlan> VoyagePlannerView::vesselPlans() const
{
    const std::optional<QUuid> vessel = m_vm.selectedVesselID();
    if (!vessel)
        return {};
    return VoyageFigures::plansOfVessel(m_vm.voyagePlans(), *vessel);
}

QStringList VoyagePlannerView::loadMenuTitles() const
{
    QStringList titles;
    for (const VoyagePlan &plan : vesselPlans().mid(0, recentPlansShown))
        titles << plan.planName;
    return titles;
}

void VoyagePlannerView::loadPlan(const VoyagePlan &plan)
{
    // A default burn rate that differs from the one shown fills the loaded plan's legs that have
    // no rate of their own, as typing it would.
    m_opened = plan;
    VoyagePlan loaded = plan;
    if (loaded.defaultEngineBurnGPH != m_plan.defaultEngineBurnGPH)
        VoyageFigures::prefillEngineBurn(loaded, loaded.defaultEngineBurnGPH);
    if (loaded.defaultGeneratorGPH != m_plan.defaultGeneratorGPH)
        VoyageFigures::prefillGeneratorBurn(loaded, loaded.defaultGeneratorGPH);
    replacePlan(loaded);
}

void VoyagePlannerView::exportCSV()
{
    // The text is fixed now: edits made while the panel is open do not reach the file.
    QString vesselName;
    for (const Vessel &vessel : m_vm.vessels())
        if (vessel.id == m_plan.vesselID)
            vesselName = vessel.name;
    const QString text = VoyagePlanCSV::text(m_plan, vesselName);
    ExportFile::saveText(this, m_plan.planName + u".csv"_s, [text] { return text; });
}

void VoyagePlannerView::exportPDF()
{
    if (!m_vm.selectedVesselID())
        return;
    // The plan and vessel as they are now: edits made while the panel is open do not reach the file.
    const VoyagePlan plan = m_plan;
    QString vesselName;
    for (const Vessel &vessel : m_vm.vessels())
        if (vessel.id == plan.vesselID)
            vesselName = vessel.name;
    QPointer<VoyagePlannerView> self(this);
    ExportFile::askForDestination(
        this, plan.planName + u".pdf"_s, ExportFile::pdfFilter(), [self, plan, vesselName](const QString &path) {
            if (!self)
                return;
            const QDateTime now = Clock::now();
            ExportFile::runInBackground(
                self,
                [plan, vesselName, path, now]() -> std::optional<QString> {
                    const QByteArray bytes = VoyagePlanPDF::render(plan, vesselName, now);
                    if (bytes.isEmpty())
                        return u"The voyage plan PDF could not be drawn; nothing was written."_s;
                    return ExportFile::writeAtomically(path, bytes);
                },
                [self, path](const std::optional<QString> &error) {
                    if (self && error)
                        ExportFile::showWriteError(self, path, *error);
                });
        });
}

void VoyagePlannerView::presentSearch()
{
    if (m_sheet)
        return;
    auto *sheet = new VoyagePlanSearchView(
        m_vm, [this](const VoyagePlan &plan) { loadPlan(plan); }, this);
    openAsOnlySheet(m_sheet, sheet);
}

void VoyagePlannerView::presentWaypointLibrary()
{
    if (m_sheet)
        return;
    // A plan the member may not save takes no waypoints: the library is only browsed.
    WaypointLibraryView *sheet = nullptr;
    if (planEditable()) {
        sheet = new WaypointLibraryView(
            m_vm, WaypointLibraryView::Mode::pick,
            [this](const SavedWaypoint &w) { addLibraryWaypoint(w.name, w.latitude, w.longitude); }, this);
    } else {
        sheet = new WaypointLibraryView(m_vm, WaypointLibraryView::Mode::browse, {}, this);
    }
    openAsOnlySheet(m_sheet, sheet);
}

bool VoyagePlannerView::storesPlan(const QUuid &id) const
{
    return m_vm.collection<VoyagePlan>().find(id) != nullptr;
}

void VoyagePlannerView::savePlan()
{
    // Make sure a number still being edited counts.
    const QList<PlanNumberField *> fields = findChildren<PlanNumberField *>();
    for (PlanNumberField *field : fields)
        field->commit();
    if (!fields.isEmpty())
        refreshFigures();
    // A figure typed that cannot be read is never saved as the old one.
    if (ui::NumberField::refusesSave(this))
        return;
    if (storesPlan(m_plan.id)) {
        // A stored plan keeps the vessel it belongs to, whatever is selected now.
        if (!m_vm.canEdit(AppTabPermissionKey::voyage))
            return;
        // What changed here since the plan was loaded (or last saved) goes onto the plan as
        // stored now; what another device changed in its other fields stays.
        const VoyagePlan *stored = m_vm.collection<VoyagePlan>().find(m_plan.id);
        m_vm.updateVoyagePlan(
            RecordEdits::applied(*stored, m_opened && m_opened->id == m_plan.id ? *m_opened : *stored, m_plan));
    } else {
        const std::optional<QUuid> vessel = m_vm.selectedVesselID();
        if (!vessel || !m_vm.canAdd(AppTabPermissionKey::voyage))
            return;
        m_plan.vesselID = *vessel;
        m_vm.addVoyagePlan(m_plan);
    }
    if (const VoyagePlan *saved = m_vm.collection<VoyagePlan>().find(m_plan.id)) {
        m_opened = *saved;
        // The plan shown becomes the plan stored, with what came from elsewhere.
        if (encodeJSON(*saved) != encodeJSON(m_plan))
            replacePlan(*saved);
    }
    refreshRights();
}

void VoyagePlannerView::startNewPlan()
{
    const std::optional<QUuid> vessel = m_vm.selectedVesselID();
    if (!vessel)
        return;
    replacePlan(VoyageFigures::freshPlan(*vessel));
}

void VoyagePlannerView::addLeg()
{
    if (m_plan.legs.size() >= mostLegsByButton || !m_vm.canAdd(AppTabPermissionKey::voyage))
        return;
    VoyageFigures::addLeg(m_plan);
    rebuildLegCards();
    refreshFigures();
}

void VoyagePlannerView::removeLastLeg()
{
    if (m_plan.legs.size() < 2 || !planEditable())
        return;
    VoyageFigures::removeLastLeg(m_plan);
    rebuildLegCards();
    refreshFigures();
}

void VoyagePlannerView::addLibraryWaypoint(const QString &name, double latitude, double longitude)
{
    if (!planEditable())
        return;
    const bool hadLegs = !m_plan.legs.isEmpty();
    VoyageFigures::addLibraryWaypoint(m_plan, name, latitude, longitude);
    if (!hadLegs)
        rebuildLegCards();
    refreshFigures();
}

void VoyagePlannerView::setLegRoute(const QUuid &legID, const QList<Waypoint> &route)
{
    for (VoyageLeg &leg : m_plan.legs) {
        if (leg.id != legID)
            continue;
        leg.waypoints = route;
        refreshFigures();
        return;
    }
}

void VoyagePlannerView::presentRoutePlanner(const QUuid &legID)
{
    if (m_sheet)
        return;
    for (const VoyageLeg &leg : std::as_const(m_plan.legs)) {
        if (leg.id != legID)
            continue;
        auto *sheet = new RoutePlannerSheet(m_vm, leg.legNumber, leg.waypoints, this);
        sheet->setEditable(planEditable());
        connect(sheet, &QDialog::accepted, this, [this, sheet, legID] {
            if (sheet->isEditable())
                setLegRoute(legID, sheet->route());
        });
        openAsOnlySheet(m_sheet, sheet);
        return;
    }
}

void VoyagePlannerView::replacePlan(VoyagePlan plan)
{
    m_plan = std::move(plan);
    m_name->setText(m_plan.planName);
    {
        const QSignalBlocker block(m_notes);
        m_notes->setPlainText(m_plan.notes);
    }
    rebuildLegCards();
    m_fuel->discardTyped();
    refreshFigures();
    refreshHeader();
}

void VoyagePlannerView::rebuildLegCards()
{
    for (LegCard *card : std::as_const(m_cards)) {
        card->disconnect(this);
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    for (const VoyageLeg &leg : std::as_const(m_plan.legs)) {
        const QUuid id = leg.id;
        auto *card = new LegCard(
            [this, id]() -> VoyageLeg & {
                for (VoyageLeg &l : m_plan.legs)
                    if (l.id == id)
                        return l;
                // A card on its way out (its leg went) edits a leg that belongs to no plan.
                m_detachedLeg = VoyageLeg {};
                return m_detachedLeg;
            },
            this);
        card->setRouteRequestHandler([this](const QUuid &legID) { presentRoutePlanner(legID); });
        connect(card, &LegCard::changed, this, [this] {
            m_fuel->refresh();
            emit planChanged();
        });
        m_legColumn->addWidget(card);
        m_cards << card;
    }
}

void VoyagePlannerView::refreshFigures()
{
    for (LegCard *card : std::as_const(m_cards))
        card->refresh();
    m_fuel->refresh();
    refreshRights();
    emit planChanged();
}

void VoyagePlannerView::refreshHeader()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    m_vesselName->setText(vessel ? vessel->name : QString());
    m_load->setVisible(!vesselPlans().isEmpty());
}

bool VoyagePlannerView::planEditable() const
{
    return storesPlan(m_plan.id) ? m_vm.canEdit(AppTabPermissionKey::voyage) : m_vm.canAdd(AppTabPermissionKey::voyage);
}

void VoyagePlannerView::refreshRights()
{
    // A plan the member may not save is shown read-only: typing into it would be thrown away.
    const bool editable = planEditable();
    m_name->setReadOnly(!editable);
    m_notes->setReadOnly(!editable);
    m_fuel->setEditable(editable);
    for (LegCard *card : std::as_const(m_cards))
        card->setEditable(editable);
    m_addLeg->setVisible(m_plan.legs.size() < mostLegsByButton && m_vm.canAdd(AppTabPermissionKey::voyage));
    m_removeLeg->setVisible(editable && m_plan.legs.size() >= 2);
    m_save->setEnabled(editable && (storesPlan(m_plan.id) || m_vm.selectedVesselID().has_value()));
}
