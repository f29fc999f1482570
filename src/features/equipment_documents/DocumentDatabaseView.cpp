#include "features/equipment_documents/DocumentDatabaseView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Band.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "features/equipment_documents/AddDocumentView.h"
#include "features/equipment_documents/DocumentDetailView.h"
#include "features/equipment_documents/DocumentExport.h"
#include "features/equipment_documents/DocumentRowList.h"
#include "features/equipment_documents/RegisterCounter.h"
#include "model/Clock.h"
#include "store/AppViewModel.h"
#include "store/ShipDocuments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

DocumentDatabaseView::DocumentDatabaseView(AppViewModel &vm, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_model(new DocumentRegisterModel(vm.collection<ShipDocument>(), this))
{
    setObjectName(u"documentDatabaseView"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new ui::Divider(this));
    column->addWidget(buildFilterBar());
    column->addWidget(new ui::Divider(this));
    column->addWidget(new DocumentColumnHeader(*m_model, this));
    column->addWidget(new ui::Divider(this));

    m_body = new QStackedWidget(this);
    m_list = new DocumentRowList(*m_model, m_body);
    connect(m_list, &DocumentRowList::actionTriggered, this, [this](int row, DocumentRowList::Action action) {
        const ShipDocument document = m_model->documentAt(row);
        if (action == DocumentRowList::Action::remove)
            requestDelete(document);
        else if (action == DocumentRowList::Action::edit)
            requestEdit(document);
        else if (action == DocumentRowList::Action::open)
            openDetail(document);
    });
    m_body->addWidget(m_list);
    m_empty = new ui::EmptyState(u"folder.badge.plus"_s, QString(), QString(), m_body);
    m_empty->setObjectName(u"documentEmptyState"_s);
    m_empty->setSymbolStyle(44, ui::Ink(ColorRole::secondaryText).withAlpha(0.35));
    m_empty->setTitleStyle(Text::headline.medium(), ColorRole::secondaryText);
    m_empty->setMessageStyle(Text::body, ColorRole::secondaryText);
    m_empty->setMessageWidth(380);
    m_empty->setSpacing(14);
    m_emptyAdd = m_empty->addAction(u"Add First Document"_s, true);
    m_emptyAdd->setObjectName(u"documentAddFirst"_s);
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
    connect(&vm.collection<ShipDocument>(), &RecordListModelBase::recordsChanged, this, redraw);
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, [this] {
        m_model->setVessel(m_vm.selectedVesselID());
        refresh();
    });
    connect(&vm, &AppViewModel::vesselsChanged, this, redraw);
    connect(&vm, &AppViewModel::accountMembersChanged, this, [this] { refreshRights(); });
    connect(&vm, &AppViewModel::isAuthenticatedChanged, this, [this] { refreshRights(); });
    m_model->setVessel(vm.selectedVesselID());
    refreshRights();
}

DocumentDatabaseView::~DocumentDatabaseView() = default;

QWidget *DocumentDatabaseView::buildHeader()
{
    QWidget *header = ui::band(this, QPalette::Window, u"documentHeader"_s);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(12);
    row->addWidget(new ui::SymbolLabel(u"folder.fill.badge.person.crop"_s, 20, ColorRole::accentText, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Documents"_s, Text::screenTitle, ColorRole::text, header));
    m_subtitle = new ui::Label(QString(), Text::body, ColorRole::secondaryText, header);
    m_subtitle->setObjectName(u"documentVesselName"_s);
    titles->addWidget(m_subtitle);
    row->addLayout(titles);
    row->addStretch();
    m_total = new RegisterCounter(u"Total"_s, ColorRole::accent, false, header);
    m_total->setObjectName(u"documentTotal"_s);
    row->addWidget(m_total);
    m_expiring = new RegisterCounter(u"Expiring"_s, Tint::orange, false, header);
    m_expiring->setObjectName(u"documentExpiring"_s);
    row->addWidget(m_expiring);
    m_expired = new RegisterCounter(u"Expired"_s, Tint::red, false, header);
    m_expired->setObjectName(u"documentExpired"_s);
    row->addWidget(m_expired);
    auto *divider = new ui::Divider(header, Qt::Vertical);
    divider->setFixedHeight(28);
    row->addWidget(divider);

    m_export = new ui::PillButton(u"Export Register"_s, ColorRole::accentText, ui::Fill::tinted, header);
    m_export->setObjectName(u"documentExport"_s);
    m_export->setSymbol(u"square.and.arrow.up"_s, 12);
    m_export->setTextStyle(Text::subheadline.medium());
    m_export->setRadius(ui::Metrics::radiusPill);
    m_export->setWash(ui::Metrics::tintWash, ui::Metrics::tintOutline);
    auto *menu = new QMenu(m_export);
    menu->addAction(ui::symbolIcon(u"doc.text"_s), u"Export CSV"_s, this, [this] { exportCSV(); });
    menu->addAction(ui::symbolIcon(u"tablecells"_s), u"Export for Excel (.csv)"_s, this, [this] { exportExcel(); });
    menu->addAction(ui::symbolIcon(u"doc.richtext"_s), u"Export PDF"_s, this, [this] { exportPDF(); });
    m_export->setMenu(menu);
    row->addWidget(m_export);

    m_add = new ui::PillButton(u"Add Document"_s, ColorRole::accent, ui::Fill::solid, header);
    m_add->setObjectName(u"documentAdd"_s);
    m_add->setSymbol(u"plus"_s, 12);
    m_add->setTextStyle(Text::subheadline.medium());
    m_add->setRadius(ui::Metrics::radiusPill);
    m_add->setToolTip(u"Upload a new vessel document"_s);
    connect(m_add, &QPushButton::clicked, this, [this] { presentAdd(); });
    row->addWidget(m_add);
    return header;
}

QWidget *DocumentDatabaseView::buildFilterBar()
{
    QWidget *bar = ui::band(this, QPalette::Base, u"documentFilterBar"_s);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 9, 14, 9);
    row->setSpacing(10);
    row->addWidget(new ui::SymbolLabel(u"magnifyingglass"_s, 13, ColorRole::secondaryText, bar));
    m_search = new QLineEdit(bar);
    m_search->setObjectName(u"documentSearch"_s);
    m_search->setPlaceholderText(u"Search title, category, document number…"_s);
    ui::makePlain(m_search);
    ui::setTextStyle(m_search, Text::body);
    row->addWidget(m_search, 1);
    m_clearSearch = new ui::SymbolButton(u"xmark.circle.fill"_s, 13, ColorRole::secondaryText, bar);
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

    m_category = new QComboBox(bar);
    m_category->setObjectName(u"documentCategoryFilter"_s);
    m_category->setAccessibleName(u"Category"_s);
    m_category->setFixedWidth(180);
    m_category->addItem(u"All Categories"_s);
    for (DocumentCategory category : allCases<DocumentCategory>())
        m_category->addItem(ui::symbolIcon(icon(category)), rawValue(category), QVariant::fromValue(int(category)));
    connect(m_category, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant data = m_category->itemData(index);
        m_model->setCategory(data.isValid() ? std::optional(DocumentCategory(data.toInt())) : std::nullopt);
        refresh();
    });
    row->addWidget(m_category);

    m_expiringOnly = new QCheckBox(u"Expiring / Expired"_s, bar);
    m_expiringOnly->setObjectName(u"documentExpiringOnly"_s);
    m_expiringOnly->setIcon(ui::symbolIcon(u"clock.badge.exclamationmark"_s, Tint::orange));
    m_expiringOnly->setIconSize(QSize(11, 11));
    ui::setTextStyle(m_expiringOnly, Text::subheadline);
    connect(m_expiringOnly, &QCheckBox::toggled, this, [this](bool on) {
        m_model->setExpiringOnly(on);
        refresh();
    });
    row->addWidget(m_expiringOnly);
    return bar;
}

QWidget *DocumentDatabaseView::buildFooter()
{
    QWidget *footer = ui::band(this, QPalette::Base, u"documentFooter"_s);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 8, 20, 8);
    m_count = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, footer);
    m_count->setObjectName(u"documentCount"_s);
    row->addWidget(m_count);
    row->addStretch();
    row->addWidget(new ui::Label(u"Click a row to view details  ·  Click a column header to sort"_s, Text::footnote,
        ColorRole::secondaryText, footer));
    return footer;
}

QString DocumentDatabaseView::countText(int shown, int total)
{
    return QString::number(shown) + u" of "_s + QString::number(total)
        + (total == 1 ? u" document"_s : u" documents"_s);
}

QString DocumentDatabaseView::vesselName() const
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    return vessel ? vessel->name : QString();
}

void DocumentDatabaseView::refresh()
{
    const int shown = m_model->rowCount();
    const int total = m_model->vesselCount();
    const int expiring = m_model->vesselCount(DocumentExpiryStatus::expiring);
    const int expired = m_model->vesselCount(DocumentExpiryStatus::expired);
    m_subtitle->setText(vesselName());
    m_total->setCount(total);
    m_expiring->setCount(expiring);
    m_expiring->setVisible(expiring > 0);
    m_expired->setCount(expired);
    m_expired->setVisible(expired > 0);
    m_count->setText(countText(shown, total));
    m_export->setEnabled(shown > 0);
    // Only the search text decides which empty state shows.
    const bool searching = !m_model->search().isEmpty();
    m_empty->titleLabel()->setText(searching ? u"No matches"_s : u"No documents yet"_s);
    m_empty->messageLabel()->setText(
        searching ? QString() : u"Store registrations, permits, insurance, and other vessel documents here."_s);
    m_empty->messageLabel()->setVisible(!searching);
    m_emptyAdd->setVisible(!searching && m_vm.canAdd(AppTabPermissionKey::documents));
    m_body->setCurrentWidget(shown > 0 ? static_cast<QWidget *>(m_list) : m_empty);
}

void DocumentDatabaseView::openDetail(const ShipDocument &document)
{
    if (m_detail)
        m_detail->close();
    auto *detail = new DocumentDetailView(m_vm, document, this);
    detail->setAttribute(Qt::WA_DeleteOnClose);
    m_detail = detail;
    detail->open();
}

void DocumentDatabaseView::refreshRights()
{
    m_add->setVisible(m_vm.canAdd(AppTabPermissionKey::documents));
    refresh();
}

void DocumentDatabaseView::presentAdd()
{
    if (m_vm.canAdd(AppTabPermissionKey::documents))
        openForm(std::nullopt);
}

void DocumentDatabaseView::requestEdit(const ShipDocument &document)
{
    if (m_vm.canEdit(AppTabPermissionKey::documents))
        openForm(document);
}

void DocumentDatabaseView::openForm(const std::optional<ShipDocument> &document)
{
    if (m_form)
        m_form->close();
    auto *form = new AddDocumentView(m_vm, document, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    m_form = form;
    form->open();
}

void DocumentDatabaseView::requestDelete(const ShipDocument &document)
{
    if (!m_vm.canDelete(AppTabPermissionKey::documents))
        return;
    if (m_confirm)
        m_confirm->close();
    const QString title = document.title.isEmpty() ? u"Untitled Document"_s : document.title;
    auto *confirm = new QMessageBox(QMessageBox::Warning, u"Delete Document?"_s,
        u"\""_s + title + u"\" and its attached file will be permanently removed."_s, QMessageBox::NoButton, this);
    confirm->setObjectName(u"documentDeleteConfirmation"_s);
    confirm->setTextFormat(Qt::PlainText);
    confirm->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *remove = confirm->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    confirm->addButton(QMessageBox::Cancel);
    confirm->setDefaultButton(QMessageBox::Cancel);
    const ShipDocument target = document;
    connect(remove, &QPushButton::clicked, this, [this, target] { deleteShipDocument(m_vm, target); });
    m_confirm = confirm;
    confirm->open();
}

void DocumentDatabaseView::exportCSV()
{
    const QString text = DocumentExport::csvText(m_model->shownDocuments());
    ExportFile::saveText(this, DocumentExport::csvFileName(vesselName()), [text] { return text; });
}

void DocumentDatabaseView::exportExcel()
{
    const QString text = DocumentExport::excelText(m_model->shownDocuments());
    ExportFile::saveText(this, DocumentExport::excelFileName(vesselName()), [text] { return text; });
}

void DocumentDatabaseView::exportPDF()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    const QList<ShipDocument> documents = m_model->shownDocuments();
    const QString name = vessel->name;
    QPointer<DocumentDatabaseView> self(this);
    ExportFile::askForDestination(
        this, DocumentExport::pdfFileName(name), ExportFile::pdfFilter(), [self, documents, name](const QString &path) {
            if (!self)
                return;
            ExportFile::writePDFTable(self, path, DocumentExport::pdfTitle(name),
                DocumentExport::pdfSubtitle(documents.size(), Clock::now()), DocumentExport::pdfColumns(),
                DocumentExport::pdfRows(documents));
        });
}
