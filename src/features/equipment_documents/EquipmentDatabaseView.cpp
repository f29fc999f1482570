/*
 * Builds the equipment register screen for the selected vessel: header with counters and export,
 * filter bar, column titles, list or empty state, and footer. Filter controls write to the model
 * and then call refresh(), which reads the counts back and updates the labels, the export button
 * and the visible page. Row actions arrive as a signal and lead to the history, the form or a
 * delete confirmation. Rights are applied in refreshRights() and tested again when an add, edit or
 * delete is requested. The model and the widgets must exist before the first refresh.
 */
#include "features/equipment_documents/EquipmentDatabaseView.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/export/ExportFile.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/DeleteConfirmation.h"
#include "features/equipment_documents/AddEquipmentView.h"
#include "features/equipment_documents/EquipmentExport.h"
#include "features/equipment_documents/EquipmentRowList.h"
#include "features/equipment_documents/RegisterCounter.h"
#include "features/equipment_documents/RegisterScreenParts.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "platform/gui/Symbols.h"
#include "store/AppViewModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

EquipmentDatabaseView::EquipmentDatabaseView(AppViewModel &vm, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_model(new EquipmentRegisterModel(vm.collection<EquipmentItem>(), this))
{
    setObjectName(u"equipmentDatabaseView"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new ui::Divider(this));
    column->addWidget(buildFilterBar());
    column->addWidget(new ui::Divider(this));
    m_columns = new EquipmentColumnHeader(*m_model, this);
    column->addWidget(m_columns);
    column->addWidget(new ui::Divider(this));

    m_body = new QStackedWidget(this);
    m_list = new EquipmentRowList(*m_model, m_body);
    connect(m_list, &EquipmentRowList::actionTriggered, this, [this](int row, EquipmentRowList::Action action) {
        // Copies the item, because a row number stops being reliable once an edit or deletion
        // changes the list.
        const EquipmentItem item = m_model->itemAt(row);
        switch (action) {
        case EquipmentRowList::Action::history: showHistory(item); break;
        case EquipmentRowList::Action::edit: requestEdit(item); break;
        case EquipmentRowList::Action::remove: requestDelete(item); break;
        }
    });
    m_body->addWidget(m_list);
    m_empty = RegisterScreenParts::emptyState(m_body, u"cpu"_s, u"equipmentEmptyState"_s, 0.4, 360);
    m_emptyAdd = m_empty->addAction(u"Add First Item"_s, true);
    connect(m_emptyAdd, &QPushButton::clicked, this, [this] { presentAdd(); });
    m_body->addWidget(m_empty);
    column->addWidget(m_body, 1);
    column->addWidget(new ui::Divider(this));
    column->addWidget(buildFooter());

    // Hands over three reactions: to refresh the figures, to follow the selected vessel and to
    // apply changed rights. In the second, the model must get the vessel before refresh() reads
    // its counts.
    RegisterScreenParts::keepCurrent(this, vm, *m_model, vm.collection<EquipmentItem>(),
        {[this] { refresh(); },
            [this] {
                m_model->setVessel(m_vm.selectedVesselID());
                refresh();
            },
            [this] { refreshRights(); }});
    connect(&vm, &AppViewModel::spotlightHighlightIDChanged, this, &EquipmentDatabaseView::showSpotlightItem);
    // Brings the screen to its starting state now that the widgets exist. The vessel comes first,
    // since the counts depend on it, and the spotlight last, since it looks for a row in the
    // filled model.
    m_model->setVessel(vm.selectedVesselID());
    refreshRights();
    refresh();
    showSpotlightItem();
}

EquipmentDatabaseView::~EquipmentDatabaseView() = default;

QUuid EquipmentDatabaseView::highlightedItem() const
{
    return m_list->highlightedID();
}

// Highlights the item the view model points to and scrolls to it. No id, an id not in the
// collection, or an item of another vessel clears the highlight instead; a null id stands for
// none.
void EquipmentDatabaseView::showSpotlightItem()
{
    const std::optional<QUuid> id = m_vm.spotlightHighlightID();
    const EquipmentItem *item = id ? m_vm.collection<EquipmentItem>().find(*id) : nullptr;
    if (!item || item->vesselID != m_vm.selectedVesselID()) {
        m_list->setHighlightedID(QUuid());
        return;
    }
    // The id is copied out so that the code below, including the delayed scroll, no longer needs
    // the pointer into the collection.
    const QUuid itemID = item->id;
    // A negative row means the item belongs to this vessel but the filters hide it. Resetting the
    // controls, rather than the model, keeps both in step: their change signals pass the cleared
    // values on.
    if (m_model->rowOf(itemID) < 0) {
        m_search->clear();
        m_system->setCurrentIndex(0);
        m_criticalOnly->setChecked(false);
    }
    m_list->setHighlightedID(itemID);
    // The scroll waits for the event loop, so the list can settle after a filter reset or page
    // change. The row is looked up again because it may have moved or gone by then, and with this
    // as context the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this, itemID] {
        const int row = m_model->rowOf(itemID);
        if (row >= 0)
            m_list->scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtCenter);
    });
}

QWidget *EquipmentDatabaseView::buildHeader()
{
    using namespace RegisterScreenParts;
    const TitleBand band
        = titleBand(this, u"equipmentHeader"_s, u"cpu.fill"_s, u"Equipment"_s, u"equipmentVesselName"_s);
    m_subtitle = band.subtitle;
    m_total = addCounter(band, u"Total"_s, ColorRole::accent, true, u"equipmentTotal"_s);
    m_critical = addCounter(band, u"Critical"_s, Tint::red, true, u"equipmentCritical"_s);
    m_export = addExportButton(band, u"Export"_s, u"equipmentExport"_s, this,
        {[this] { exportCSV(); }, [this] { exportExcel(); }, [this] { exportPDF(); }});
    m_export->menu()->setObjectName(u"equipmentExportMenu"_s);
    m_add = addAddButton(band, u"Add Equipment"_s, u"equipmentAdd"_s, u"Add a new equipment item to the database"_s);
    connect(m_add, &QPushButton::clicked, this, [this] { presentAdd(); });
    return band.widget;
}

QWidget *EquipmentDatabaseView::buildFilterBar()
{
    using namespace RegisterScreenParts;
    const FilterBar bar
        = filterBar(this, u"equipmentFilterBar"_s, u"Search component, make, model, serial…"_s, u"equipmentSearch"_s);
    m_search = bar.search;
    m_clearSearch = bar.clearSearch;
    m_clearSearch->setObjectName(u"equipmentClearSearch"_s);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model->setSearch(text);
        // The setter changes only the model, so the counts and the choice between list and empty
        // state need this refresh. The other two filters do the same.
        refresh();
    });

    m_system = addPicker(bar, u"equipmentSystemFilter"_s, u"System"_s, 160, u"All Systems"_s);
    for (EquipmentSystem system : allCases<EquipmentSystem>())
        m_system->addItem(ui::symbolIcon(icon(system)), rawValue(system), QVariant::fromValue(int(system)));
    // Connected after the systems are added, so filling the picker does not call refresh() while
    // the footer widgets it uses are still to be built.
    connect(m_system, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant data = m_system->itemData(index);
        // An entry without data means no system filter, and so does index -1, for which itemData
        // returns an invalid value. Other entries carry the enumerator as an int, which is turned
        // back here.
        m_model->setSystem(data.isValid() ? std::optional(EquipmentSystem(data.toInt())) : std::nullopt);
        refresh();
    });

    m_criticalOnly
        = addSwitch(bar, u"Critical Only"_s, u"equipmentCriticalOnly"_s, u"exclamationmark.triangle.fill"_s, Tint::red);
    connect(m_criticalOnly, &QCheckBox::toggled, this, [this](bool on) {
        m_model->setCriticalOnly(on);
        refresh();
    });
    return bar.widget;
}

QWidget *EquipmentDatabaseView::buildFooter()
{
    const RegisterScreenParts::Footer footer
        = RegisterScreenParts::footer(this, u"equipmentFooter"_s, u"equipmentCount"_s);
    footer.row->setSpacing(6);
    m_count = footer.count;
    // The separator, symbol and number sit in one widget so that refresh() can hide them together
    // when nothing is critical.
    m_footerCritical = new QWidget(footer.widget);
    auto *critical = new QHBoxLayout(m_footerCritical);
    critical->setContentsMargins(0, 0, 0, 0);
    critical->setSpacing(6);
    critical->addWidget(new ui::Label(u"·"_s, Text::footnote, ColorRole::secondaryText, m_footerCritical));
    critical->addWidget(new ui::SymbolLabel(u"exclamationmark.triangle.fill"_s, 10, Tint::red, m_footerCritical));
    m_footerCriticalCount = new ui::Label(QString(), Text::footnote.medium(), Tint::red, m_footerCritical);
    m_footerCriticalCount->setObjectName(u"equipmentFooterCritical"_s);
    critical->addWidget(m_footerCriticalCount);
    footer.row->addWidget(m_footerCritical);
    // The text is provisional: refreshRights() replaces it according to the member's right to edit
    // before the constructor ends.
    m_hint = RegisterScreenParts::addHint(footer, hint(true));
    m_hint->setObjectName(u"equipmentHint"_s);
    return footer.widget;
}

QString EquipmentDatabaseView::hint(bool mayEdit)
{
    // A member who may not edit is not told to double-click for a form that never opens; the
    // service history is still there on hover.
    return mayEdit ? u"Click a column header to sort  ·  Double-click a row to edit  ·  Hover for actions"_s
                   : u"Click a column header to sort  ·  Hover for actions"_s;
}

// Filtering 12 items down to 3 gives the 3, then " of ", then the total of 12 with its noun.
QString EquipmentDatabaseView::countText(int shown, int total)
{
    return LocaleFormat::count(shown) + u" of "_s + LocaleFormat::counted(total, u"item");
}

QString EquipmentDatabaseView::vesselName() const
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    return vessel ? vessel->name : QString();
}

// Rereads the model and updates everything that depends on it; it changes no filter, so it can be
// called repeatedly. Call it after the model has changed, not before.
void EquipmentDatabaseView::refresh()
{
    const int shown = m_model->rowCount();
    const int total = m_model->vesselCount();
    const int critical = m_model->vesselCriticalCount();
    m_subtitle->setText(vesselName());
    m_total->setCount(total);
    m_critical->setCount(critical);
    m_count->setText(countText(shown, total));
    m_footerCritical->setVisible(critical > 0);
    m_footerCriticalCount->setText(LocaleFormat::count(critical) + u" critical"_s);
    // Exports contain the shown items, so a filter with no matches disables the button even when
    // the vessel has equipment.
    m_export->setEnabled(shown > 0);

    // An empty list has two meanings. If filters are active, the title says nothing matches and
    // the message and add button stay hidden. Otherwise the register itself is empty, and both
    // appear for a member who may add.
    const bool filtering = m_model->isFiltering();
    m_empty->titleLabel()->setText(filtering ? u"No items match your filters"_s : u"No equipment recorded yet"_s);
    m_empty->messageLabel()->setText(
        filtering ? QString() : u"Add components, systems, and equipment to build a complete vessel inventory."_s);
    m_empty->messageLabel()->setVisible(!filtering && m_vm.canAdd(AppTabPermissionKey::equipment));
    m_emptyAdd->setVisible(!filtering && m_vm.canAdd(AppTabPermissionKey::equipment));
    // The two pages are of different classes, so one needs a cast to give the conditional a common
    // type.
    m_body->setCurrentWidget(shown > 0 ? static_cast<QWidget *>(m_list) : m_empty);
}

void EquipmentDatabaseView::refreshRights()
{
    m_add->setVisible(m_vm.canAdd(AppTabPermissionKey::equipment));
    m_list->setOffered(m_vm.canEdit(AppTabPermissionKey::equipment), m_vm.canDelete(AppTabPermissionKey::equipment));
    m_hint->setText(hint(m_vm.canEdit(AppTabPermissionKey::equipment)));
    // The empty state's message and button depend on the right to add, so the rights are not fully
    // applied until refresh() has run.
    refresh();
}

// Reached from the header button and from the empty state; testing the right here covers both,
// whatever their visibility at the time.
void EquipmentDatabaseView::presentAdd()
{
    if (m_vm.canAdd(AppTabPermissionKey::equipment))
        openForm(std::nullopt);
}

void EquipmentDatabaseView::requestEdit(const EquipmentItem &item)
{
    if (m_vm.canEdit(AppTabPermissionKey::equipment))
        openForm(item);
}

// Opens the form for an existing item, or for a new one when given nullopt. A form still open is
// closed first, so a second request replaces it.
void EquipmentDatabaseView::openForm(const std::optional<EquipmentItem> &item)
{
    if (m_form)
        m_form->close();
    // Stays empty for a new item, which has no history to show. For an existing one the callback
    // keeps its own copy of the item, as the reference may not outlive this call, and a guarded
    // pointer in case it runs after the view is gone.
    std::function<void()> onViewHistory;
    if (item) {
        const EquipmentItem shown = *item;
        QPointer<EquipmentDatabaseView> self(this);
        onViewHistory = [self, shown] {
            if (self)
                self->showHistory(shown);
        };
    }
    auto *form = new AddEquipmentView(m_vm, item, std::move(onViewHistory), this);
    // The form frees itself when closed, so nothing here deletes it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    m_form = form;
    form->open();
}

void EquipmentDatabaseView::requestDelete(const EquipmentItem &item)
{
    if (!m_vm.canDelete(AppTabPermissionKey::equipment))
        return;
    // The removal waits for the answer, after this function has returned, so the lambda holds a
    // copy instead of the reference.
    const EquipmentItem target = item;
    askToDelete(m_confirm, this, u"Delete Equipment Item?"_s,
        u"\""_s + item.component + u"\" will be permanently removed from the equipment database."_s,
        u"equipmentDeleteConfirmation"_s, [this, target] { deleteItem(target); });
}

void EquipmentDatabaseView::showHistory(const EquipmentItem &item)
{
    // The service history is another feature's sheet, opened by the item's id; without a shell
    // (or before that feature is there) nothing opens.
    if (Shell *shell = Shell::of(this))
        shell->openSheet(SheetName::equipmentServiceHistory, QVariant::fromValue(item.id), this);
}

void EquipmentDatabaseView::deleteItem(const EquipmentItem &item)
{
    // Only the item goes: its service logs, linked documents and files stay.
    m_vm.collection<EquipmentItem>().remove(item.id);
}

void EquipmentDatabaseView::exportCSV()
{
    // The text is made before the destination is asked for. The file therefore holds the rows
    // shown when the export was chosen, even if the list changes meanwhile.
    const QString text = EquipmentExport::csvText(m_model->shownItems());
    ExportFile::saveText(this, EquipmentExport::csvFileName(vesselName()), [text] { return text; });
}

void EquipmentDatabaseView::exportExcel()
{
    const QString text = EquipmentExport::excelText(m_model->shownItems());
    ExportFile::saveText(this, EquipmentExport::excelFileName(vesselName()), [text] { return text; });
}

// Does nothing without a selected vessel. Items and name are copied now for the later callback, so
// the row count in the subtitle matches the table, while the export time is taken when the file is
// written.
void EquipmentDatabaseView::exportPDF()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    const QList<EquipmentItem> items = m_model->shownItems();
    const QString name = vessel->name;
    QPointer<EquipmentDatabaseView> self(this);
    ExportFile::askForDestination(
        this, EquipmentExport::pdfFileName(name), ExportFile::pdfFilter(), [self, items, name](const QString &path) {
            // The destination may be chosen after this view has been destroyed; the writer needs
            // it as an argument, so the export is then dropped.
            if (!self)
                return;
            ExportFile::writePDFTable(self, path, EquipmentExport::pdfTitle(name),
                EquipmentExport::pdfSubtitle(items.size(), Clock::now()), EquipmentExport::pdfColumns(),
                EquipmentExport::pdfRows(items));
        });
}
