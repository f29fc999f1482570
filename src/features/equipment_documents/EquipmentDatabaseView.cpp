#include "features/equipment_documents/EquipmentDatabaseView.h"

#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/export/ExportFile.h"
#include "app/ui/Band.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "features/equipment_documents/AddEquipmentView.h"
#include "features/equipment_documents/EquipmentExport.h"
#include "features/equipment_documents/EquipmentRowList.h"
#include "features/equipment_documents/RegisterCounter.h"
#include "model/Clock.h"
#include "platform/gui/Symbols.h"
#include "store/AppViewModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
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
        const EquipmentItem item = m_model->itemAt(row);
        switch (action) {
        case EquipmentRowList::Action::history: showHistory(item); break;
        case EquipmentRowList::Action::edit: requestEdit(item); break;
        case EquipmentRowList::Action::remove: requestDelete(item); break;
        }
    });
    m_body->addWidget(m_list);
    m_empty = new ui::EmptyState(u"cpu"_s, QString(), QString(), m_body);
    m_empty->setObjectName(u"equipmentEmptyState"_s);
    m_empty->setSymbolStyle(44, ui::Ink(ColorRole::secondaryText).withAlpha(0.4));
    m_empty->setTitleStyle(Text::headline.medium(), ColorRole::secondaryText);
    m_empty->setMessageStyle(Text::body, ColorRole::secondaryText);
    m_empty->setMessageWidth(360);
    m_empty->setSpacing(14);
    m_emptyAdd = m_empty->addAction(u"Add First Item"_s, true);
    connect(m_emptyAdd, &QPushButton::clicked, this, [this] { presentAdd(); });
    m_body->addWidget(m_empty);
    column->addWidget(m_body, 1);
    column->addWidget(new ui::Divider(this));
    column->addWidget(buildFooter());

    const auto redraw = [this] { refresh(); };
    connect(m_model, &QAbstractItemModel::rowsInserted, this, redraw);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, redraw);
    connect(m_model, &QAbstractItemModel::modelReset, this, redraw);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, redraw);
    // The header counts every item of the vessel, also those the filters hide.
    connect(&vm.collection<EquipmentItem>(), &RecordListModelBase::recordsChanged, this, redraw);
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, [this] {
        m_model->setVessel(m_vm.selectedVesselID());
        refresh();
    });
    connect(&vm, &AppViewModel::vesselsChanged, this, redraw);
    connect(&vm, &AppViewModel::accountMembersChanged, this, [this] { refreshRights(); });
    connect(&vm, &AppViewModel::isAuthenticatedChanged, this, [this] { refreshRights(); });
    m_model->setVessel(vm.selectedVesselID());
    refreshRights();
    refresh();
}

EquipmentDatabaseView::~EquipmentDatabaseView() = default;

QWidget *EquipmentDatabaseView::buildHeader()
{
    QWidget *header = ui::band(this, QPalette::Window, u"equipmentHeader"_s);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(12);
    row->addWidget(new ui::SymbolLabel(u"cpu.fill"_s, 20, ColorRole::accentText, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Equipment"_s, Text::screenTitle, ColorRole::text, header));
    m_subtitle = new ui::Label(QString(), Text::body, ColorRole::secondaryText, header);
    m_subtitle->setObjectName(u"equipmentVesselName"_s);
    titles->addWidget(m_subtitle);
    row->addLayout(titles);
    row->addStretch();
    m_total = new RegisterCounter(u"Total"_s, ColorRole::accent, true, header);
    m_total->setObjectName(u"equipmentTotal"_s);
    row->addWidget(m_total);
    m_critical = new RegisterCounter(u"Critical"_s, Tint::red, true, header);
    m_critical->setObjectName(u"equipmentCritical"_s);
    row->addWidget(m_critical);
    auto *divider = new ui::Divider(header, Qt::Vertical);
    divider->setFixedHeight(28);
    row->addWidget(divider);

    m_export = new ui::PillButton(u"Export"_s, ColorRole::accentText, ui::Fill::tinted, header);
    m_export->setObjectName(u"equipmentExport"_s);
    m_export->setSymbol(u"square.and.arrow.up"_s, 12);
    m_export->setTextStyle(Text::subheadline.medium());
    m_export->setRadius(ui::Metrics::radiusPill);
    m_export->setWash(ui::Metrics::tintWash, ui::Metrics::tintOutline);
    auto *menu = new QMenu(m_export);
    menu->setObjectName(u"equipmentExportMenu"_s);
    menu->addAction(ui::symbolIcon(u"doc.text"_s), u"Export CSV"_s, this, [this] { exportCSV(); });
    menu->addAction(ui::symbolIcon(u"tablecells"_s), u"Export for Excel (.csv)"_s, this, [this] { exportExcel(); });
    menu->addAction(ui::symbolIcon(u"doc.richtext"_s), u"Export PDF"_s, this, [this] { exportPDF(); });
    m_export->setMenu(menu);
    row->addWidget(m_export);

    m_add = new ui::PillButton(u"Add Equipment"_s, ColorRole::accent, ui::Fill::solid, header);
    m_add->setObjectName(u"equipmentAdd"_s);
    m_add->setSymbol(u"plus"_s, 12);
    m_add->setTextStyle(Text::subheadline.medium());
    m_add->setRadius(ui::Metrics::radiusPill);
    m_add->setToolTip(u"Add a new equipment item to the database"_s);
    connect(m_add, &QPushButton::clicked, this, [this] { presentAdd(); });
    row->addWidget(m_add);
    return header;
}

QWidget *EquipmentDatabaseView::buildFilterBar()
{
    QWidget *bar = ui::band(this, QPalette::Base, u"equipmentFilterBar"_s);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 9, 14, 9);
    row->setSpacing(10);
    row->addWidget(new ui::SymbolLabel(u"magnifyingglass"_s, 13, ColorRole::secondaryText, bar));
    m_search = new QLineEdit(bar);
    m_search->setObjectName(u"equipmentSearch"_s);
    m_search->setPlaceholderText(u"Search component, make, model, serial…"_s);
    ui::makePlain(m_search);
    ui::setTextStyle(m_search, Text::body);
    row->addWidget(m_search, 1);
    m_clearSearch = new ui::SymbolButton(u"xmark.circle.fill"_s, 13, ColorRole::secondaryText, bar);
    m_clearSearch->setObjectName(u"equipmentClearSearch"_s);
    m_clearSearch->hide();
    connect(m_clearSearch, &QToolButton::clicked, m_search, &QLineEdit::clear);
    row->addWidget(m_clearSearch);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clearSearch->setVisible(!text.isEmpty());
        m_model->setSearch(text);
        refresh();
    });
    auto *divider = new ui::Divider(bar, Qt::Vertical);
    divider->setFixedHeight(18);
    row->addWidget(divider);

    m_system = new QComboBox(bar);
    m_system->setObjectName(u"equipmentSystemFilter"_s);
    m_system->setAccessibleName(u"System"_s);
    m_system->setFixedWidth(160);
    m_system->addItem(u"All Systems"_s);
    for (EquipmentSystem system : allCases<EquipmentSystem>())
        m_system->addItem(ui::symbolIcon(icon(system)), rawValue(system), QVariant::fromValue(int(system)));
    connect(m_system, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant data = m_system->itemData(index);
        m_model->setSystem(data.isValid() ? std::optional(EquipmentSystem(data.toInt())) : std::nullopt);
        refresh();
    });
    row->addWidget(m_system);

    m_criticalOnly = new QCheckBox(u"Critical Only"_s, bar);
    m_criticalOnly->setObjectName(u"equipmentCriticalOnly"_s);
    m_criticalOnly->setIcon(ui::symbolIcon(u"exclamationmark.triangle.fill"_s, Tint::red));
    m_criticalOnly->setIconSize(QSize(11, 11));
    ui::setTextStyle(m_criticalOnly, Text::subheadline);
    connect(m_criticalOnly, &QCheckBox::toggled, this, [this](bool on) {
        m_model->setCriticalOnly(on);
        refresh();
    });
    row->addWidget(m_criticalOnly);
    return bar;
}

QWidget *EquipmentDatabaseView::buildFooter()
{
    QWidget *footer = ui::band(this, QPalette::Base, u"equipmentFooter"_s);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 8, 20, 8);
    row->setSpacing(6);
    m_count = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, footer);
    m_count->setObjectName(u"equipmentCount"_s);
    row->addWidget(m_count);
    m_footerCritical = new QWidget(footer);
    auto *critical = new QHBoxLayout(m_footerCritical);
    critical->setContentsMargins(0, 0, 0, 0);
    critical->setSpacing(6);
    critical->addWidget(new ui::Label(u"·"_s, Text::footnote, ColorRole::secondaryText, m_footerCritical));
    critical->addWidget(new ui::SymbolLabel(u"exclamationmark.triangle.fill"_s, 10, Tint::red, m_footerCritical));
    m_footerCriticalCount = new ui::Label(QString(), Text::footnote.medium(), Tint::red, m_footerCritical);
    m_footerCriticalCount->setObjectName(u"equipmentFooterCritical"_s);
    critical->addWidget(m_footerCriticalCount);
    row->addWidget(m_footerCritical);
    row->addStretch();
    row->addWidget(
        new ui::Label(u"Click a column header to sort  ·  Double-click a row to edit  ·  Hover for actions"_s,
            Text::footnote, ColorRole::secondaryText, footer));
    return footer;
}

QString EquipmentDatabaseView::countText(int shown, int total)
{
    return QString::number(shown) + u" of "_s + QString::number(total) + (total == 1 ? u" item"_s : u" items"_s);
}

QString EquipmentDatabaseView::vesselName() const
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    return vessel ? vessel->name : QString();
}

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
    m_footerCriticalCount->setText(QString::number(critical) + u" critical"_s);
    m_export->setEnabled(shown > 0);

    const bool filtering = m_model->isFiltering();
    m_empty->titleLabel()->setText(filtering ? u"No items match your filters"_s : u"No equipment recorded yet"_s);
    m_empty->messageLabel()->setText(
        filtering ? QString() : u"Add components, systems, and equipment to build a complete vessel inventory."_s);
    m_empty->messageLabel()->setVisible(!filtering);
    m_emptyAdd->setVisible(!filtering && m_vm.canAdd(AppTabPermissionKey::equipment));
    m_body->setCurrentWidget(shown > 0 ? static_cast<QWidget *>(m_list) : m_empty);
}

void EquipmentDatabaseView::refreshRights()
{
    m_add->setVisible(m_vm.canAdd(AppTabPermissionKey::equipment));
    refresh();
}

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

void EquipmentDatabaseView::openForm(const std::optional<EquipmentItem> &item)
{
    if (m_form)
        m_form->close();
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
    form->setAttribute(Qt::WA_DeleteOnClose);
    m_form = form;
    form->open();
}

void EquipmentDatabaseView::requestDelete(const EquipmentItem &item)
{
    if (!m_vm.canDelete(AppTabPermissionKey::equipment))
        return;
    if (m_confirm)
        m_confirm->close();
    auto *confirm = new QMessageBox(QMessageBox::Warning, u"Delete Equipment Item?"_s,
        u"\""_s + item.component + u"\" will be permanently removed from the equipment database."_s,
        QMessageBox::NoButton, this);
    confirm->setObjectName(u"equipmentDeleteConfirmation"_s);
    confirm->setTextFormat(Qt::PlainText);
    confirm->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *remove = confirm->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    confirm->addButton(QMessageBox::Cancel);
    confirm->setDefaultButton(QMessageBox::Cancel);
    const EquipmentItem target = item;
    connect(remove, &QPushButton::clicked, this, [this, target] { deleteItem(target); });
    m_confirm = confirm;
    confirm->open();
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
    const QString text = EquipmentExport::csvText(m_model->shownItems());
    ExportFile::saveText(this, EquipmentExport::csvFileName(vesselName()), [text] { return text; });
}

void EquipmentDatabaseView::exportExcel()
{
    const QString text = EquipmentExport::excelText(m_model->shownItems());
    ExportFile::saveText(this, EquipmentExport::excelFileName(vesselName()), [text] { return text; });
}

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
            if (!self)
                return;
            ExportFile::writePDFTable(self, path, EquipmentExport::pdfTitle(name),
                EquipmentExport::pdfSubtitle(items.size(), Clock::now()), EquipmentExport::pdfColumns(),
                EquipmentExport::pdfRows(items));
        });
}
