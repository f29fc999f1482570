#include "features/marpol_gmdss/GMDSSComplianceView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/FormControls.h"
#include "features/marpol_gmdss/AddGMDSSTestLogView.h"
#include "features/marpol_gmdss/GMDSSLog.h"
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
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

ui::Card *summaryCard(const QString &symbol, const QString &title, const QString &subtitle,
    const QList<GMDSSLog::SummaryItem> &items, QWidget *parent)
{
    auto *card = new ui::Card(parent);
    card->setObjectName(u"summaryCard"_s);
    card->setFill(ui::Ink(ColorRole::secondaryText).withAlpha(0.05));
    card->setOutline(std::nullopt);
    card->setRadius(8);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new ui::SymbolLabel(symbol, 14, ColorRole::accentText, card));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(new ui::Label(title, Text::body.medium(), ColorRole::text, card));
    titles->addWidget(new ui::Label(subtitle, Text::caption, ColorRole::secondaryText, card));
    header->addLayout(titles);
    header->addStretch(1);
    auto *count = new ui::Label(QString::number(items.size()), Text::body.semibold(), ColorRole::secondaryText, card);
    count->setObjectName(u"summaryCount"_s);
    header->addWidget(count);
    column->addLayout(header);
    if (items.isEmpty()) {
        auto *none = new ui::Label(u"None on file."_s, Text::footnote, ColorRole::secondaryText, card);
        none->setContentsMargins(26, 0, 0, 0);
        column->addWidget(none);
    }
    for (const GMDSSLog::SummaryItem &item : items) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(26, 0, 0, 0);
        auto *label = new ui::Label(item.label, Text::footnote, ColorRole::text, card);
        label->setTextFormat(Qt::PlainText);
        row->addWidget(label);
        row->addStretch(1);
        if (item.date) {
            const GMDSSLog::DateUrgency urgency = GMDSSLog::urgency(*item.date);
            const ui::Ink ink = urgency == GMDSSLog::DateUrgency::expired ? ui::Ink(Tint::red)
                : urgency == GMDSSLog::DateUrgency::soon                  ? ui::Ink(Tint::orange)
                                                                          : ui::Ink(ColorRole::secondaryText);
            auto *date = new ui::Label(Formatting::mediumDate(*item.date), Text::caption, ink, card);
            date->setObjectName(u"summaryDate"_s);
            row->addWidget(date);
        }
        column->addLayout(row);
    }
    return card;
}

ui::Label *sectionHeading(const QString &text, QWidget *parent)
{
    return new ui::Label(text, Text::footnote.bold().spaced(0.5), ColorRole::secondaryText, parent);
}

} // namespace

GMDSSComplianceView::GMDSSComplianceView(AppViewModel &vm, QWidget *parent) : QWidget(parent), m_vm(vm)
{
    m_filter = new GMDSSFilter(vm.collection<GMDSSTestLog>(), this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 14, 20, 14);
    header->setSpacing(12);
    header->addWidget(new ui::SymbolLabel(u"antenna.radiowaves.left.and.right"_s, 20, ColorRole::accentText, this));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"GMDSS Compliance"_s, Text::screenTitle, ColorRole::text, this));
    titles->addWidget(new ui::Label(u"Radio equipment test logs, licenses, EPIRB/SART, and operator certifications"_s,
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
    connect(exports->addAction(u"Export CSV…"_s), &QAction::triggered, this, &GMDSSComplianceView::exportCSV);
    connect(exports->addAction(u"Export PDF…"_s), &QAction::triggered, this, &GMDSSComplianceView::exportPDF);
    m_export->setMenu(exports);
    header->addWidget(m_export);
    m_add = new ui::PillButton(u"Log Test"_s, ColorRole::accent, ui::Fill::solid, this);
    m_add->setObjectName(u"addButton"_s);
    FormControls::addButtonLabel(m_add, u"Log Test"_s, 12);
    m_add->setRadius(6);
    m_add->setPadding(10, 5);
    connect(m_add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    header->addWidget(m_add);
    column->addLayout(header);
    column->addWidget(new ui::Divider(this));

    m_summary = new QWidget(this);
    m_summaryColumn = new QVBoxLayout(m_summary);
    m_summaryColumn->setContentsMargins(20, 16, 20, 0);
    m_summaryColumn->setSpacing(10);
    column->addWidget(m_summary);
    column->addSpacing(20);
    auto *divider = new ui::Divider(this);
    divider->setContentsMargins(20, 0, 20, 0);
    column->addWidget(divider);
    column->addSpacing(12);

    auto *logHeader = new QHBoxLayout;
    logHeader->setContentsMargins(20, 0, 20, 10);
    logHeader->addWidget(sectionHeading(u"RADIO EQUIPMENT TEST LOG"_s, this));
    logHeader->addStretch(1);
    m_count = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, this);
    m_count->setObjectName(u"count"_s);
    logHeader->addWidget(m_count);
    column->addLayout(logHeader);
    m_emptyText = new ui::Label(u"No test log entries yet."_s, Text::subheadline, ColorRole::secondaryText, this);
    m_emptyText->setContentsMargins(20, 0, 20, 16);
    column->addWidget(m_emptyText);

    m_list = new QListView(this);
    m_list->setModel(m_filter);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_delegate = new LogRowDelegate(
        [this](const QModelIndex &index) {
            const GMDSSTestLog &log = m_filter->logAt(index.row());
            LogRowLook look;
            const bool failed = log.result == GMDSSTestResult::fail;
            look.symbol = failed ? u"xmark.circle.fill"_s : u"checkmark.circle.fill"_s;
            look.symbolInk = failed ? Tint::red : Tint::green;
            look.title = rawValue(log.testType);
            look.details.append({u"calendar"_s, Formatting::mediumDate(log.date)});
            look.details.append({u"checkmark.seal"_s, rawValue(log.result)});
            if (!log.performedBy.isEmpty())
                look.details.append({u"person.fill"_s, log.performedBy});
            return look;
        },
        m_list);
    m_list->setItemDelegate(m_delegate);
    connect(m_delegate, &LogRowDelegate::buttonClicked, this,
        [this](const QModelIndex &index, LogRowDelegate::Button button) {
            const GMDSSTestLog log = m_filter->logAt(index.row());
            switch (button) {
            case LogRowDelegate::Button::pdf:
                exportEntryPDF(log);
                break;
            case LogRowDelegate::Button::edit:
                openForm(log);
                break;
            case LogRowDelegate::Button::remove:
                confirmDelete(log);
                break;
            }
        });
    column->addWidget(m_list, 1);

    connect(m_filter, &QAbstractItemModel::rowsInserted, this, &GMDSSComplianceView::refresh);
    connect(m_filter, &QAbstractItemModel::rowsRemoved, this, &GMDSSComplianceView::refresh);
    connect(m_filter, &QAbstractItemModel::modelReset, this, &GMDSSComplianceView::refresh);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, &GMDSSComplianceView::refresh);
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, [this] {
        m_filter->setVessel(m_vm.selectedVesselID());
        refresh();
        refreshSummary();
    });
    connect(&vm, &AppViewModel::documentsChanged, this, &GMDSSComplianceView::refreshSummary);
    connect(&vm, &AppViewModel::equipmentChanged, this, &GMDSSComplianceView::refreshSummary);
    connect(&vm, &AppViewModel::crewMembersChanged, this, &GMDSSComplianceView::refreshSummary);
    connect(&vm, &AppViewModel::accountMembersChanged, this, &GMDSSComplianceView::refreshRights);
    m_filter->setVessel(vm.selectedVesselID());
    refreshRights();
    refreshSummary();
    refresh();
}

QList<GMDSSTestLog> GMDSSComplianceView::vesselTestLogs() const
{
    return m_filter->logs();
}

void GMDSSComplianceView::refresh()
{
    const int count = m_filter->rowCount();
    m_count->setText(MarpolLog::countText(count));
    m_export->setVisible(count > 0);
    m_emptyText->setVisible(count == 0);
    m_list->setVisible(count > 0);
}

void GMDSSComplianceView::refreshSummary()
{
    while (QLayoutItem *old = m_summaryColumn->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    m_summaryColumn->addWidget(sectionHeading(u"COMPLIANCE SUMMARY"_s, m_summary));
    const QUuid vessel = m_vm.selectedVesselID().value_or(QUuid());
    const bool selected = m_vm.selectedVesselID().has_value();
    const auto items = [selected](QList<GMDSSLog::SummaryItem> list) {
        return selected ? list : QList<GMDSSLog::SummaryItem>();
    };
    m_summaryColumn->addWidget(summaryCard(u"doc.text.fill"_s, u"Radio Licenses & Certificates"_s,
        u"Tracked in Documents → Radio License category"_s,
        items(GMDSSLog::radioLicenses(m_vm.documents(), vessel)), m_summary));
    m_summaryColumn->addWidget(summaryCard(u"antenna.radiowaves.left.and.right.circle.fill"_s,
        u"EPIRB / SART / Radio Equipment"_s, u"Tracked in Equipment → Communications system"_s,
        items(GMDSSLog::radioEquipment(m_vm.equipment(), vessel)), m_summary));
    m_summaryColumn->addWidget(summaryCard(u"person.crop.circle.badge.checkmark"_s,
        u"GMDSS Radio Operator Certifications"_s, u"Tracked in Crew → Certifications"_s,
        items(GMDSSLog::operatorCertifications(m_vm.crewMembers(), vessel)), m_summary));
}

void GMDSSComplianceView::refreshRights()
{
    m_add->setVisible(m_vm.canAdd(AppTabPermissionKey::gmdss));
    m_delegate->setRights(m_vm.canEdit(AppTabPermissionKey::gmdss), m_vm.canDelete(AppTabPermissionKey::gmdss));
    m_list->viewport()->update();
}

void GMDSSComplianceView::openForm(std::optional<GMDSSTestLog> editing)
{
    if (editing ? !m_vm.canEdit(AppTabPermissionKey::gmdss) : !m_vm.canAdd(AppTabPermissionKey::gmdss))
        return;
    showSheet(new AddGMDSSTestLogView(m_vm, std::move(editing), this));
}

void GMDSSComplianceView::confirmDelete(const GMDSSTestLog &log)
{
    if (!m_vm.canDelete(AppTabPermissionKey::gmdss))
        return;
    auto *alert = new QMessageBox(QMessageBox::Warning, u"Delete this log entry?"_s, u"Delete this log entry?"_s,
        QMessageBox::NoButton, this);
    alert->setObjectName(u"deleteConfirmation"_s);
    QPushButton *remove = alert->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    alert->addButton(u"Cancel"_s, QMessageBox::RejectRole);
    const QUuid id = log.id;
    connect(remove, &QPushButton::clicked, this, [this, id] { deleteLog(id); });
    showSheet(alert);
}

void GMDSSComplianceView::deleteLog(const QUuid &id)
{
    // The collection records the deletion for the server.
    m_vm.collection<GMDSSTestLog>().remove(id);
}

void GMDSSComplianceView::exportCSV()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    const QString text = GMDSSLog::csv(vesselTestLogs());
    ExportFile::saveText(this, vessel->name + u" GMDSS Log.csv"_s, [text] { return text; });
}

void GMDSSComplianceView::exportPDF()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    QList<QStringList> rows;
    for (const GMDSSTestLog &log : vesselTestLogs())
        rows.append(GMDSSLog::pdfRow(log));
    const QString title = u"GMDSS Compliance Log — "_s + vessel->name;
    const QString subtitle = u"Exported "_s + Formatting::mediumDate(Clock::now()) + u"  ·  "_s
        + QString::number(rows.size()) + u" entries"_s;
    ExportFile::askForDestination(this, vessel->name + u" GMDSS Log.pdf"_s, ExportFile::pdfFilter(),
        [self = QPointer(this), title, subtitle, rows](const QString &path) {
            if (self)
                ExportFile::writePDFTable(self, path, title, subtitle, GMDSSLog::pdfColumns(), rows);
        });
}

void GMDSSComplianceView::exportEntryPDF(const GMDSSTestLog &log)
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    const QString date = Formatting::mediumDate(log.date);
    const QString title = u"GMDSS Compliance Entry — "_s + vessel->name;
    const QString subtitle = rawValue(log.testType) + u"  ·  "_s + date;
    const QList<QStringList> rows {GMDSSLog::pdfRow(log)};
    ExportFile::askForDestination(this, vessel->name + u" GMDSS "_s + date + u".pdf"_s, ExportFile::pdfFilter(),
        [self = QPointer(this), title, subtitle, rows](const QString &path) {
            if (self)
                ExportFile::writePDFTable(self, path, title, subtitle, GMDSSLog::pdfColumns(), rows);
        });
}

void GMDSSComplianceView::showSheet(QDialog *sheet)
{
    if (m_sheet) {
        sheet->deleteLater();
        return;
    }
    m_sheet = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}
