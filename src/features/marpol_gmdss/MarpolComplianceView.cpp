#include "features/marpol_gmdss/MarpolComplianceView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/FormControls.h"
#include "features/marpol_gmdss/AddMarpolRecordView.h"
#include "features/marpol_gmdss/LogRowDelegate.h"
#include "features/marpol_gmdss/MarpolLog.h"
#include "model/AppTabPermissionKey.h"
#include "model/Formatting.h"
#include "model/RawEnum.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

MarpolComplianceView::MarpolComplianceView(AppViewModel &vm, QWidget *parent) : QWidget(parent), m_vm(vm)
{
    m_filter = new MarpolFilter(vm.collection<MarpolRecord>(), this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 14, 20, 14);
    header->setSpacing(12);
    header->addWidget(new ui::SymbolLabel(u"drop.triangle.fill"_s, 20, ColorRole::accentText, this));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"MARPOL Compliance"_s, Text::screenTitle, ColorRole::text, this));
    titles->addWidget(new ui::Label(u"Oil Record Book · Garbage Record Book · Port Reception Facility Receipts"_s,
        Text::subheadline, ColorRole::secondaryText, this));
    header->addLayout(titles);
    header->addStretch(1);
    m_export = new ui::PillButton(u"Export"_s, ColorRole::secondaryText, ui::Fill::tinted, this);
    m_export->setObjectName(u"exportButton"_s);
    m_export->setSymbol(u"square.and.arrow.up"_s, 12);
    m_export->setTextStyle(Text::subheadline.medium());
    m_export->setRadius(6);
    m_export->setPadding(10, 6);
    auto *exports = new QMenu(m_export);
    connect(exports->addAction(u"Export CSV…"_s), &QAction::triggered, this, &MarpolComplianceView::exportCSV);
    connect(exports->addAction(u"Export PDF…"_s), &QAction::triggered, this, &MarpolComplianceView::exportPDF);
    m_export->setMenu(exports);
    header->addWidget(m_export);
    m_add = new ui::PillButton(u"Log Entry"_s, ColorRole::accent, ui::Fill::solid, this);
    m_add->setObjectName(u"addButton"_s);
    FormControls::addButtonLabel(m_add, u"Log Entry"_s, 12);
    m_add->setRadius(6);
    m_add->setPadding(10, 5);
    connect(m_add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    header->addWidget(m_add);
    column->addLayout(header);
    column->addWidget(new ui::Divider(this));

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(20, 10, 20, 10);
    bar->setSpacing(8);
    QList<std::optional<MarpolRecordType>> types {std::nullopt};
    for (const MarpolRecordType type : allCases<MarpolRecordType>())
        types.append(type);
    for (const std::optional<MarpolRecordType> &type : types) {
        auto *chip = new ui::Chip(type ? rawValue(*type) : u"All"_s, ColorRole::accent, this);
        chip->setObjectName(u"chip:"_s + (type ? rawValue(*type) : u"All"_s));
        chip->setCheckable(true);
        chip->setTextStyle(Text::footnote);
        connect(chip, &QPushButton::clicked, this, [this, type] { setType(type); });
        m_chips.append(chip);
        bar->addWidget(chip);
    }
    bar->addStretch(1);
    m_count = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, this);
    m_count->setObjectName(u"count"_s);
    bar->addWidget(m_count);
    column->addLayout(bar);
    column->addWidget(new ui::Divider(this));

    m_stack = new QStackedWidget(this);
    m_list = new QListView(m_stack);
    m_list->setModel(m_filter);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_delegate = new LogRowDelegate(
        [this](const QModelIndex &index) {
            const MarpolRecord &r = m_filter->recordAt(index.row());
            LogRowLook look;
            look.symbol = MarpolLog::typeSymbol(r.recordType);
            look.title = r.displayCategory();
            look.badge = rawValue(r.recordType);
            look.details.append({u"calendar"_s, Formatting::mediumDate(r.date)});
            if (!r.quantity.isEmpty())
                look.details.append({u"scalemass"_s, r.quantity});
            look.details.append({u"arrow.triangle.branch"_s, rawValue(r.disposalMethod)});
            if (!r.port.isEmpty())
                look.details.append({u"mappin.and.ellipse"_s, r.port});
            if (!r.receiptNumber.isEmpty())
                look.extra = u"Receipt #"_s + r.receiptNumber;
            return look;
        },
        m_list);
    m_list->setItemDelegate(m_delegate);
    connect(m_delegate, &LogRowDelegate::buttonClicked, this,
        [this](const QModelIndex &index, LogRowDelegate::Button button) {
            const MarpolRecord record = m_filter->recordAt(index.row());
            switch (button) {
            case LogRowDelegate::Button::pdf:
                exportEntryPDF(record);
                break;
            case LogRowDelegate::Button::edit:
                openForm(record);
                break;
            case LogRowDelegate::Button::remove:
                confirmDelete(record);
                break;
            }
        });
    m_stack->addWidget(m_list);
    m_empty = new ui::EmptyState(u"drop.triangle"_s, u"No MARPOL records yet"_s, QString(), m_stack);
    m_empty->setSymbolStyle(40, ui::Ink(ColorRole::secondaryText).withAlpha(0.3));
    m_empty->setTitleStyle(Text::callout, ColorRole::secondaryText);
    m_empty->setSpacing(10);
    m_firstEntry = m_empty->addAction(u"Log your first entry"_s);
    m_firstEntry->setObjectName(u"firstEntryButton"_s);
    connect(m_firstEntry, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    m_stack->addWidget(m_empty);
    column->addWidget(m_stack, 1);

    connect(m_filter, &QAbstractItemModel::rowsInserted, this, &MarpolComplianceView::refresh);
    connect(m_filter, &QAbstractItemModel::rowsRemoved, this, &MarpolComplianceView::refresh);
    connect(m_filter, &QAbstractItemModel::modelReset, this, &MarpolComplianceView::refresh);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, &MarpolComplianceView::refresh);
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, [this] {
        m_filter->setVessel(m_vm.selectedVesselID());
        refresh();
    });
    connect(&vm, &AppViewModel::accountMembersChanged, this, &MarpolComplianceView::refreshRights);
    m_filter->setVessel(vm.selectedVesselID());
    refreshRights();
    setType(std::nullopt);
}

void MarpolComplianceView::setType(std::optional<MarpolRecordType> type)
{
    m_filter->setType(type);
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const bool current = i == 0 ? !type : type && int(*type) == int(i - 1);
        m_chips[i]->setChecked(current);
        m_chips[i]->setTextStyle(current ? Text::footnote.semibold() : Text::footnote);
    }
    refresh();
}

QList<MarpolRecord> MarpolComplianceView::filteredRecords() const
{
    return m_filter->records();
}

void MarpolComplianceView::refresh()
{
    const int count = m_filter->rowCount();
    m_count->setText(MarpolLog::countText(count));
    m_export->setVisible(count > 0);
    m_stack->setCurrentWidget(count > 0 ? static_cast<QWidget *>(m_list) : m_empty);
}

void MarpolComplianceView::refreshRights()
{
    const bool add = m_vm.canAdd(AppTabPermissionKey::marpol);
    m_add->setVisible(add);
    m_firstEntry->setVisible(add);
    m_delegate->setRights(m_vm.canEdit(AppTabPermissionKey::marpol), m_vm.canDelete(AppTabPermissionKey::marpol));
    m_list->viewport()->update();
}

void MarpolComplianceView::openForm(std::optional<MarpolRecord> editing)
{
    if (editing ? !m_vm.canEdit(AppTabPermissionKey::marpol) : !m_vm.canAdd(AppTabPermissionKey::marpol))
        return;
    showSheet(new AddMarpolRecordView(m_vm, std::move(editing), this));
}

void MarpolComplianceView::confirmDelete(const MarpolRecord &record)
{
    if (!m_vm.canDelete(AppTabPermissionKey::marpol))
        return;
    auto *alert = new QMessageBox(QMessageBox::Warning, u"Delete this record?"_s, u"Delete this record?"_s,
        QMessageBox::NoButton, this);
    alert->setObjectName(u"deleteConfirmation"_s);
    QPushButton *remove = alert->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    alert->addButton(u"Cancel"_s, QMessageBox::RejectRole);
    const QUuid id = record.id;
    connect(remove, &QPushButton::clicked, this, [this, id] { deleteRecord(id); });
    showSheet(alert);
}

void MarpolComplianceView::deleteRecord(const QUuid &id)
{
    // The collection records the deletion for the server.
    m_vm.collection<MarpolRecord>().remove(id);
}

void MarpolComplianceView::exportCSV()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    const QString text = MarpolLog::csv(filteredRecords());
    ExportFile::saveText(this, vessel->name + u" MARPOL Log.csv"_s, [text] { return text; });
}

void MarpolComplianceView::exportPDF()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    QList<QStringList> rows;
    for (const MarpolRecord &record : filteredRecords())
        rows.append(MarpolLog::pdfRow(record));
    const QString title = u"MARPOL Compliance Log — "_s + vessel->name;
    const QString subtitle = u"Exported "_s + Formatting::mediumDate(Clock::now()) + u"  ·  "_s
        + QString::number(rows.size()) + u" entries"_s;
    ExportFile::askForDestination(this, vessel->name + u" MARPOL Log.pdf"_s, ExportFile::pdfFilter(),
        [self = QPointer(this), title, subtitle, rows](const QString &path) {
            if (self)
                ExportFile::writePDFTable(self, path, title, subtitle, MarpolLog::pdfColumns(), rows);
        });
}

void MarpolComplianceView::exportEntryPDF(const MarpolRecord &record)
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    const QString date = Formatting::mediumDate(record.date);
    const QString title = u"MARPOL Compliance Entry — "_s + vessel->name;
    const QString subtitle = rawValue(record.recordType) + u"  ·  "_s + date;
    const QList<QStringList> rows {MarpolLog::pdfRow(record)};
    ExportFile::askForDestination(this, vessel->name + u" MARPOL "_s + date + u".pdf"_s, ExportFile::pdfFilter(),
        [self = QPointer(this), title, subtitle, rows](const QString &path) {
            if (self)
                ExportFile::writePDFTable(self, path, title, subtitle, MarpolLog::pdfColumns(), rows);
        });
}

void MarpolComplianceView::showSheet(QDialog *sheet)
{
    if (m_sheet) {
        sheet->deleteLater();
        return;
    }
    m_sheet = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}
