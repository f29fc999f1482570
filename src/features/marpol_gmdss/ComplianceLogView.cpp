/*
 * Runs a log screen over a filter that narrows the store's collection to the selected vessel.
 * Changes in the filter's rows lead to refresh(), which sets the count, the export button and the
 * empty state; changes of the account's members lead to refreshRights(). Clicks on a row arrive
 * from the delegate with a row index and go to the form, the deletion question or the one-entry
 * PDF. What differs between the logs is asked of Log, so the code here names neither record type
 * until the instantiations at the end. Form and question share one sheet slot, m_sheet.
 */
#include "features/marpol_gmdss/ComplianceLogView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/DeleteConfirmation.h"
#include "app/widgets/FormControls.h"
#include "features/marpol_gmdss/AddGMDSSTestLogView.h"
#include "features/marpol_gmdss/AddMarpolRecordView.h"
#include "features/marpol_gmdss/GMDSSComplianceView.h"
#include "features/marpol_gmdss/GMDSSLog.h"
#include "features/marpol_gmdss/LogRowDelegate.h"
#include "features/marpol_gmdss/MarpolComplianceView.h"
#include "features/marpol_gmdss/MarpolLog.h"
#include "features/marpol_gmdss/VesselLogFilter.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

// Calls neither refresh() nor refreshRights(): showEmpty() is pure virtual and the derived screen
// does not exist yet, so the derived constructor has to make both calls at its end.
template <typename Record>
ComplianceLogView<Record>::ComplianceLogView(AppViewModel &vm, const Heading &heading, QWidget *parent)
    : QWidget(parent), m_vm(vm)
{
    m_filter = new Filter(vm.collection<Record>(), this);
    // Set before the screen listens: it lays itself out once it is built.
    m_filter->setVessel(vm.selectedVesselID());

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 14, 20, 14);
    header->setSpacing(12);
    header->addWidget(new ui::SymbolLabel(heading.symbol, 20, ColorRole::accentText, this));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(heading.title, Text::screenTitle, ColorRole::text, this));
    titles->addWidget(new ui::Label(heading.subtitle, Text::subheadline, ColorRole::secondaryText, this));
    header->addLayout(titles);
    header->addStretch(1);
    m_export = new ui::PillButton(u"Export"_s, ColorRole::secondaryText, ui::Fill::tinted, this);
    m_export->setObjectName(u"exportButton"_s);
    m_export->setSymbol(u"square.and.arrow.up"_s, 12);
    m_export->setTextStyle(Text::subheadline.medium());
    m_export->setRadius(6);
    m_export->setPadding(10, 6);
    // setMenu() does not take ownership, so the button is made the menu's parent to delete it.
    auto *exports = new QMenu(m_export);
    connect(exports->addAction(u"Export CSV…"_s), &QAction::triggered, this, [this] { exportCSV(); });
    connect(exports->addAction(u"Export PDF…"_s), &QAction::triggered, this, [this] { exportPDF(); });
    m_export->setMenu(exports);
    header->addWidget(m_export);
    m_add = new ui::PillButton(heading.addText, ColorRole::accent, ui::Fill::solid, this);
    m_add->setObjectName(u"addButton"_s);
    FormControls::addButtonLabel(m_add, heading.addText, 12);
    m_add->setRadius(6);
    m_add->setPadding(10, 5);
    connect(m_add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    header->addWidget(m_add);
    m_column->addLayout(header);
    m_column->addWidget(new ui::Divider(this));

    // The label and the list below are made here but not added to the column; the derived screen
    // places them.
    m_count = new ui::Label(QString(), Text::footnote, ColorRole::secondaryText, this);
    m_count->setObjectName(u"count"_s);

    m_list = new QListView(this);
    m_list->setModel(m_filter);
    m_list->setFrameShape(QFrame::NoFrame);
    // Lets the view receive mouse moves with no button pressed.
    m_list->setMouseTracking(true);
    // The view may take one row's size for all, so the delegate has to give every row the same
    // height.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Looks are fetched by row whenever the delegate asks, so no copy of them has to be kept up to
    // date here.
    m_delegate = new LogRowDelegate(
        [this](const QModelIndex &index) { return Log::look(m_filter->recordAt(index.row())); }, m_list);
    m_list->setItemDelegate(m_delegate);
    connect(m_delegate, &LogRowDelegate::buttonClicked, this,
        [this](const QModelIndex &index, LogRowDelegate::Button button) {
            // A copy, taken while the index is still valid; the row may move or vanish once a
            // sheet is open.
            const Record entry = m_filter->recordAt(index.row());
            switch (button) {
            case LogRowDelegate::Button::pdf: exportEntryPDF(entry); break;
            case LogRowDelegate::Button::edit: openForm(entry); break;
            case LogRowDelegate::Button::remove: confirmDelete(entry); break;
            }
        });

    // These are the signals after which the number of rows may differ. dataChanged is left out, as
    // it leaves the count as it was.
    const auto changed = [this] { refresh(); };
    connect(m_filter, &QAbstractItemModel::rowsInserted, this, changed);
    connect(m_filter, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(m_filter, &QAbstractItemModel::modelReset, this, changed);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, changed);
    // Refreshes directly as well, so the header is right whatever signals the new vessel causes in
    // the filter.
    connect(&vm, &AppViewModel::selectedVesselIDChanged, this, [this] {
        m_filter->setVessel(m_vm.selectedVesselID());
        refresh();
    });
    connect(&vm, &AppViewModel::accountMembersChanged, this, [this] { refreshRights(); });
}

template <typename Record>
QList<Record> ComplianceLogView<Record>::filteredRecords() const
{
    return m_filter->records();
}

// With 0 entries the export button is hidden and the screen shows its empty state; with 3 the
// button and the list are shown.
template <typename Record>
void ComplianceLogView<Record>::refresh()
{
    const int count = m_filter->rowCount();
    m_count->setText(MarpolLog::countText(count));
    m_export->setVisible(count > 0);
    showEmpty(count == 0);
}

// Pdf is not given a right here, unlike edit and remove. The buttons in the rows are drawn by the
// delegate and are not widgets, so the viewport has to be repainted for a change to show.
template <typename Record>
void ComplianceLogView<Record>::refreshRights()
{
    m_add->setVisible(m_vm.canAdd(Log::permission));
    m_delegate->setRights(m_vm.canEdit(Log::permission), m_vm.canDelete(Log::permission));
    m_list->viewport()->update();
}

template <typename Record>
void ComplianceLogView<Record>::openForm(std::optional<Record> editing)
{
    // Checked here as well as by hiding the buttons, because the method is public and can be
    // called without them. `editing` has to be tested before it is moved into the form.
    if (editing ? !m_vm.canEdit(Log::permission) : !m_vm.canAdd(Log::permission))
        return;
    showSheet(new typename Log::Form(m_vm, std::move(editing), this));
}

// Returns as soon as the question is open; the deletion happens later, from the click on "Delete".
// Cancel has no handler here and just closes the question.
template <typename Record>
void ComplianceLogView<Record>::confirmDelete(const Record &entry)
{
    if (!m_vm.canDelete(Log::permission))
        return;
    const QString question = Log::deleteQuestion();
    auto *alert = new QMessageBox(QMessageBox::Warning, question, question, QMessageBox::NoButton, this);
    alert->setObjectName(u"deleteConfirmation"_s);
    QPushButton *remove = alert->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    addCancelAsDefault(alert);
    // The id is copied because `entry` is a reference that may be gone by the time the user
    // answers.
    const QUuid id = entry.id;
    connect(remove, &QPushButton::clicked, this, [this, id] { deleteRecord(id); });
    showSheet(alert);
}

template <typename Record>
void ComplianceLogView<Record>::deleteRecord(const QUuid &id)
{
    // The collection records the deletion for the server.
    m_vm.collection<Record>().remove(id);
}

template <typename Record>
void ComplianceLogView<Record>::exportCSV()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    // The text is made before the user is asked for a file, so it holds the entries listed at the
    // time of the request. For a vessel "Aurora" and the MARPOL log the suggested name is "Aurora
    // MARPOL Log.csv".
    const QString text = Log::csv(filteredRecords());
    ExportFile::saveText(this, vessel->name + u" "_s + Log::name() + u" Log.csv"_s, [text] { return text; });
}

template <typename Record>
void ComplianceLogView<Record>::exportPDF()
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    // Collected before the destination is asked for, so later changes to the list do not reach the
    // file. The cells of a row have to follow the order of Log::pdfColumns().
    QList<QStringList> rows;
    for (const Record &entry : filteredRecords())
        rows.append(Log::pdfRow(entry));
    const QString title = Log::name() + u" Compliance Log — "_s + vessel->name;
    const QString subtitle = u"Exported "_s + Formatting::mediumDate(Clock::now()) + u"  ·  "_s
        + LocaleFormat::counted(rows.size(), u"entry", u"entries");
    // The screen may be destroyed before a path is chosen; the QPointer is then null and nothing
    // is written.
    ExportFile::askForDestination(this, vessel->name + u" "_s + Log::name() + u" Log.pdf"_s, ExportFile::pdfFilter(),
        [self = QPointer(this), title, subtitle, rows](const QString &path) {
            if (self)
                ExportFile::writePDFTable(self, path, title, subtitle, Log::pdfColumns(), rows);
        });
}

// Uses the same columns as the whole log, with a single row. The entry's date goes into the
// subtitle and the file name.
template <typename Record>
void ComplianceLogView<Record>::exportEntryPDF(const Record &entry)
{
    const std::optional<Vessel> vessel = m_vm.selectedVessel();
    if (!vessel)
        return;
    const QString date = Formatting::mediumDate(entry.date);
    const QString title = Log::name() + u" Compliance Entry — "_s + vessel->name;
    const QString subtitle = Log::kind(entry) + u"  ·  "_s + date;
    const QList<QStringList> rows {Log::pdfRow(entry)};
    ExportFile::askForDestination(this, vessel->name + u" "_s + Log::name() + u" "_s + date + u".pdf"_s,
        ExportFile::pdfFilter(), [self = QPointer(this), title, subtitle, rows](const QString &path) {
            if (self)
                ExportFile::writePDFTable(self, path, title, subtitle, Log::pdfColumns(), rows);
        });
}

// Takes over the sheet. While one is open a second is discarded unseen; closing the first deletes
// it, which sets the QPointer to null and frees the slot.
template <typename Record>
void ComplianceLogView<Record>::showSheet(QDialog *sheet)
{
    if (m_sheet) {
        sheet->deleteLater();
        return;
    }
    m_sheet = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

// The member bodies are in this source file, so each record type needs its line here to link.
// Another log would need one too, besides its ComplianceLog specialisation.
template class ComplianceLogView<MarpolRecord>;
template class ComplianceLogView<GMDSSTestLog>;
