/*
 * Shows the ship documents of the selected vessel as a register that can be searched, filtered,
 * sorted and exported. Filter controls write to one DocumentRegisterModel, which the column header
 * and row list also use, and then call refresh(), which reads the counts back and updates the
 * counters, footer, export button and empty state. Clicks on rows come back as a row number and an
 * action, are turned into a document, and lead to the detail, edit or delete dialogs. Rights are
 * applied twice: refreshRights() decides which controls are offered, and the methods that add,
 * edit or delete ask again when they run.
 */
#include "features/equipment_documents/DocumentDatabaseView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/DeleteConfirmation.h"
#include "features/equipment_documents/AddDocumentView.h"
#include "features/equipment_documents/DocumentDetailView.h"
#include "features/equipment_documents/DocumentExport.h"
#include "features/equipment_documents/DocumentRowList.h"
#include "features/equipment_documents/RegisterCounter.h"
#include "features/equipment_documents/RegisterScreenParts.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"
#include "store/ShipDocuments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;

// Header, filter bar, body and footer must all exist before the first refresh(), which writes to
// widgets from each of them. That is why the model gets its vessel only at the end, followed by
// refreshRights(), which finishes with a refresh() of its own.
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
        // The row number is valid only for the model's present order, so it is exchanged for a
        // copy of the document at once. The dialogs opened from here then keep their document even
        // if sorting or filtering moves the rows.
        const ShipDocument document = m_model->documentAt(row);
        if (action == DocumentRowList::Action::remove)
            requestDelete(document);
        else if (action == DocumentRowList::Action::edit)
            requestEdit(document);
        else if (action == DocumentRowList::Action::open)
            openDetail(document);
    });
    m_body->addWidget(m_list);
    m_empty = RegisterScreenParts::emptyState(m_body, u"folder.badge.plus"_s, u"documentEmptyState"_s, 0.35, 380);
    m_emptyAdd = m_empty->addAction(u"Add First Document"_s, true);
    m_emptyAdd->setObjectName(u"documentAddFirst"_s);
    connect(m_emptyAdd, &QPushButton::clicked, this, [this] { presentAdd(); });
    m_body->addWidget(m_empty);
    column->addWidget(m_body, 1);
    column->addWidget(new ui::Divider(this));
    column->addWidget(buildFooter());

    // The vessel handler sets the model's vessel before refreshing; the other way round, the
    // counters would still describe the previous vessel under the new vessel's name.
    RegisterScreenParts::keepCurrent(this, vm, *m_model, vm.collection<ShipDocument>(),
        {[this] { refresh(); },
            [this] {
                m_model->setVessel(m_vm.selectedVesselID());
                refresh();
            },
            [this] { refreshRights(); }});
    m_model->setVessel(vm.selectedVesselID());
    refreshRights();
}

DocumentDatabaseView::~DocumentDatabaseView() = default;

QWidget *DocumentDatabaseView::buildHeader()
{
    using namespace RegisterScreenParts;
    const TitleBand band = titleBand(
        this, u"documentHeader"_s, u"folder.fill.badge.person.crop"_s, u"Documents"_s, u"documentVesselName"_s);
    m_subtitle = band.subtitle;
    m_total = addCounter(band, u"Total"_s, ColorRole::accent, false, u"documentTotal"_s);
    m_expiring = addCounter(band, u"Expiring"_s, Tint::orange, false, u"documentExpiring"_s);
    m_expired = addCounter(band, u"Expired"_s, Tint::red, false, u"documentExpired"_s);
    m_export = addExportButton(band, u"Export Register"_s, u"documentExport"_s, this,
        {[this] { exportCSV(); }, [this] { exportExcel(); }, [this] { exportPDF(); }});
    m_add = addAddButton(band, u"Add Document"_s, u"documentAdd"_s, u"Upload a new vessel document"_s);
    connect(m_add, &QPushButton::clicked, this, [this] { presentAdd(); });
    return band.widget;
}

// Each control follows the same two steps: change the model, then call refresh(). The handlers
// must not fire while the constructor is still running, because refresh() uses the body and
// footer, which are built after this bar.
QWidget *DocumentDatabaseView::buildFilterBar()
{
    using namespace RegisterScreenParts;
    const FilterBar bar
        = filterBar(this, u"documentFilterBar"_s, u"Search title, category, document number…"_s, u"documentSearch"_s);
    m_search = bar.search;
    m_clearSearch = bar.clearSearch;
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model->setSearch(text);
        refresh();
    });

    m_category = addPicker(bar, u"documentCategoryFilter"_s, u"Category"_s, 180, u"All Categories"_s);
    // The category travels as item data, so its position in the box is free to differ from its
    // enum value. The signal is connected after this loop, so filling the box doesn't reach the
    // handler.
    for (DocumentCategory category : allCases<DocumentCategory>())
        m_category->addItem(ui::symbolIcon(icon(category)), rawValue(category), QVariant::fromValue(int(category)));
    connect(m_category, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant data = m_category->itemData(index);
        // An entry without data, or an index of -1, yields an invalid QVariant and clears the
        // category filter. Validity has to be checked first, because toInt() on an invalid value
        // returns 0, which would be taken for a category.
        m_model->setCategory(data.isValid() ? std::optional(DocumentCategory(data.toInt())) : std::nullopt);
        refresh();
    });

    m_expiringOnly = addSwitch(
        bar, u"Expiring / Expired"_s, u"documentExpiringOnly"_s, u"clock.badge.exclamationmark"_s, Tint::orange);
    connect(m_expiringOnly, &QCheckBox::toggled, this, [this](bool on) {
        m_model->setExpiringOnly(on);
        refresh();
    });
    return bar.widget;
}

QWidget *DocumentDatabaseView::buildFooter()
{
    const RegisterScreenParts::Footer footer
        = RegisterScreenParts::footer(this, u"documentFooter"_s, u"documentCount"_s);
    m_count = footer.count;
    RegisterScreenParts::addHint(footer, u"Click a row to view details  ·  Click a column header to sort"_s);
    return footer.widget;
}

QString DocumentDatabaseView::countText(int shown, int total)
{
    return LocaleFormat::count(shown) + u" of "_s + LocaleFormat::counted(total, u"document");
}

QString DocumentDatabaseView::vesselName() const
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    return vessel ? vessel->name : QString();
}

// The one place where the widgets are brought in line with the model; it only reads the model, so
// calling it more often than needed does no harm. The expiring and expired counters disappear at
// zero, while the total stays visible.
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
    // Depends on the rows shown, not on the vessel's total: with 12 documents and a search that
    // matches none, export is disabled because the file would have no rows.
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
    // An open detail is closed before the next one appears. open() returns at once instead of
    // waiting for the user, so the dialog lives on the heap and deletes itself on closing.
    if (m_detail)
        m_detail->close();
    auto *detail = new DocumentDetailView(m_vm, document, this);
    detail->setAttribute(Qt::WA_DeleteOnClose);
    m_detail = detail;
    detail->open();
}

// Called when the screen is built and again through keepCurrent(). The refresh() at the end is
// needed because the button in the empty state also depends on the right to add.
void DocumentDatabaseView::refreshRights()
{
    m_add->setVisible(m_vm.canAdd(AppTabPermissionKey::documents));
    m_list->setOffered(m_vm.canEdit(AppTabPermissionKey::documents), m_vm.canDelete(AppTabPermissionKey::documents));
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

// Shared by adding and editing: no document means a new one. The callers check the matching right
// first, so a new caller has to do the same.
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
    const QString title = document.title.isEmpty() ? u"Untitled Document"_s : document.title;
    // The question is answered later, when the reference passed in may no longer be valid, so the
    // callback keeps its own copy and deletes exactly the document named in the question.
    const ShipDocument target = document;
    askToDelete(m_confirm, this, u"Delete Document?"_s,
        u"\""_s + title + u"\" and its attached file will be permanently removed."_s, u"documentDeleteConfirmation"_s,
        [this, target] { deleteShipDocument(m_vm, target); });
}

void DocumentDatabaseView::exportCSV()
{
    // The text is made before the destination is asked for, so the file holds the rows shown at
    // the moment of the click, even if the register changes while the panel is open.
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
    // The PDF needs a vessel for its title and stops without one, whereas the CSV and Excel
    // exports go on with an empty vessel name.
    if (!vessel)
        return;
    const QList<ShipDocument> documents = m_model->shownDocuments();
    const QString name = vessel->name;
    QPointer<DocumentDatabaseView> self(this);
    ExportFile::askForDestination(
        this, DocumentExport::pdfFileName(name), ExportFile::pdfFilter(), [self, documents, name](const QString &path) {
            // The rows and vessel name were captured at the click, but the time in the subtitle is
            // read here, once a destination is chosen. If the screen has been destroyed by then,
            // nothing is written.
            if (!self)
                return;
            ExportFile::writePDFTable(self, path, DocumentExport::pdfTitle(name),
                DocumentExport::pdfSubtitle(documents.size(), Clock::now()), DocumentExport::pdfColumns(),
                DocumentExport::pdfRows(documents));
        });
}
