/*
 * Builds a sheet for one service record: a fixed header above a scrolling body of sections. The
 * record is a copy taken when the view is made; the linked equipment, the original task and the
 * right to edit are looked up in the store, and the body is thrown away and built again when the
 * store reports a change. Choosing an entry in the link menu writes to the stored record and then
 * asks the owner to close the view. Export gathers what the page needs into one value, asks for a
 * path and hands over the writing.
 */
#include "features/service_history/ServiceLogDetailView.h"

#include "app/RightsAlert.h"
#include "app/SheetNames.h"
#include "app/Shell.h"
#include "app/export/ExportFile.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "features/service_history/ServiceHeaderParts.h"
#include "features/service_history/ServiceLogTexts.h"
#include "model/Clock.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The labels of this view are made here or through the two helpers below. Plain text format
// matters because titles, names and notes are typed by people: angle brackets in them must show as
// typed and not be read as rich text.
ui::Label *plain(const QString &text, const ui::TextStyle &style, const ui::Ink &ink, QWidget *parent)
{
    auto *label = new ui::Label(text, style, ink, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

ui::Label *sectionHeader(const QString &title, QWidget *parent)
{
    return plain(title.toUpper(), ui::Text::caption.semibold().spaced(0.5), ui::ColorRole::secondaryText, parent);
}

// Stands in for a section's content when there is none, in italics to set it apart from recorded
// text.
ui::Label *missing(const QString &text, QWidget *parent)
{
    auto *label = plain(text, ui::Text::body, ui::ColorRole::secondaryText, parent);
    QFont font = label->font();
    font.setItalic(true);
    label->setCustomFont(font);
    return label;
}

ui::Card *card(QWidget *parent, int margin)
{
    auto *box = new ui::Card(parent);
    box->setFill(ui::Ink(ui::ColorRole::secondaryText).withAlpha(0.06));
    box->setOutline(std::nullopt);
    box->setRadius(8);
    box->setContentsMargins(margin, margin, margin, margin);
    return box;
}

// The moment is moved to the clock's zone before the date is taken from it, since the day can
// differ: 23:30 UTC on 4 March is 01:30 on 5 March in a zone two hours ahead.
QString detailDate(const QDateTime &date)
{
    const QLocale locale;
    const QDateTime local = date.toTimeZone(Clock::timeZone());
    return locale.toString(local.date(), QLocale::LongFormat) + u" at "_s
        + LocaleFormat::timeText(local.time(), locale);
}

} // namespace

ServiceLogDetailView::ServiceLogDetailView(
    AppViewModel &store, ServiceLog log, std::function<void()> close, QWidget *parent)
    : QWidget(parent), m_store(store), m_log(std::move(log)), m_close(std::move(close))
{
    setMinimumSize(540, 480);
    resize(620, 580);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header is built once, from the record's copy alone, so rebuild() leaves it as it is.
    column->addWidget(buildHeader());
    column->addWidget(new ui::Divider(this));
    auto *scroll = new QScrollArea(this);
    // The body follows the width of the scroll area, which lets long values and notes wrap instead
    // of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_body = new QWidget(scroll);
    m_sections = new QVBoxLayout(m_body);
    m_sections->setContentsMargins(20, 20, 20, 20);
    m_sections->setSpacing(18);
    // A scroll area needs its widget's layout in place before setWidget, or the widget may not
    // show. From here the scroll area owns the body.
    scroll->setWidget(m_body);
    column->addWidget(scroll, 1);

    // The body shows equipment, a task and controls that depend on the user's rights, so each of
    // these signals builds it anew. The first call below fills it and needs m_body and m_sections
    // to exist.
    connect(&store, &AppViewModel::equipmentChanged, this, &ServiceLogDetailView::rebuild);
    connect(&store, &AppViewModel::tasksChanged, this, &ServiceLogDetailView::rebuild);
    connect(&store, &AppViewModel::accountMembersChanged, this, &ServiceLogDetailView::rebuild);
    rebuild();
}

QWidget *ServiceLogDetailView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(14);
    row->addWidget(ServiceHeaderParts::symbolBadge(icon(m_log.category), header), 0, Qt::AlignTop);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *title = plain(m_log.taskTitle, ui::Text::sheetTitle, ui::ColorRole::text, header);
    title->setWordWrap(true);
    titles->addWidget(title);
    const QDateTime local = m_log.completedDate.toTimeZone(Clock::timeZone());
    titles->addWidget(
        plain(rawValue(m_log.category) + u"  ·  "_s + QLocale().toString(local.date(), QLocale::LongFormat),
            ui::Text::subheadline, ui::ColorRole::secondaryText, header));
    row->addLayout(titles, 1);

    auto *exportButton = new ui::PillButton(u"Export"_s, ui::ColorRole::text, ui::Fill::bordered, header);
    exportButton->setSymbol(u"square.and.arrow.up"_s, 12);
    exportButton->setToolTip(u"Export this service record as a PDF"_s);
    connect(exportButton, &QPushButton::clicked, this, &ServiceLogDetailView::exportPDF);
    row->addWidget(exportButton, 0, Qt::AlignTop);
    // The button gets its own copy of the close function; m_close stays set for saveLink().
    row->addWidget(ServiceHeaderParts::closeButton(this, m_close, header), 0, Qt::AlignTop);
    return header;
}

// Empties the body and fills it from the top again, so no section has to be updated in place.
// Sections appear in the order of the calls below, with dividers between them.
void ServiceLogDetailView::rebuild()
{
    // takeAt hands the item over but leaves its widget a child of the body, so both must be
    // deleted; otherwise the old sections would stay behind the new ones.
    while (QLayoutItem *item = m_sections->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
    // The button and its menu went with their section. Without the edit right they are not made
    // again, so the pointers must not keep the old addresses.
    m_link = nullptr;
    m_linkMenu = nullptr;
    QWidget *body = m_body;
    // Adds a titled box to the body and returns its column for the caller to fill. An optional
    // widget goes at the right end of the heading and has to be made before the call, as the link
    // button is.
    const auto section = [&](const QString &title, QWidget *beside = nullptr) {
        auto *box = new QWidget(body);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        auto *head = new QHBoxLayout;
        head->addWidget(sectionHeader(title, box));
        head->addStretch();
        if (beside)
            head->addWidget(beside);
        column->addLayout(head);
        m_sections->addWidget(box);
        return column;
    };
    // The labels start as children of the body; adding the finished line to the column moves them
    // into the section's box, so they are deleted along with it.
    const auto detailRow = [&](QVBoxLayout *column, const QString &label, const QString &value, bool emphasised) {
        auto *line = new QHBoxLayout;
        line->addWidget(plain(label, ui::Text::body, ui::ColorRole::secondaryText, body));
        line->addStretch();
        auto *text = plain(value, emphasised ? ui::Text::body.semibold() : ui::Text::body, ui::ColorRole::text, body);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(text, 1);
        column->addLayout(line);
    };

    // Service details.
    QVBoxLayout *details = section(u"Service Details"_s);
    detailRow(details, u"Completed"_s, detailDate(m_log.completedDate), false);
    detailRow(
        details, u"Engine hours at service"_s, LocaleFormat::hours(m_log.engineHoursAtService) + u" hrs"_s, false);
    // Values are emphasised only when they say something: a name here rather than the dash, and in
    // the cost row a total above zero.
    detailRow(details, u"Completed by"_s, m_log.completedBy.isEmpty() ? u"—"_s : m_log.completedBy,
        !m_log.completedBy.isEmpty());
    detailRow(details, u"Cost"_s, ServiceLogTexts::totalCostText(m_log), m_log.totalCost() > 0);
    // The breakdown is optional, and without one the cost row stands alone.
    if (const auto breakdown = ServiceLogTexts::costBreakdownText(m_log)) {
        auto *label = plain(*breakdown, ui::Text::footnote, ui::ColorRole::secondaryText, body);
        QFont font = label->font();
        font.setItalic(true);
        label->setCustomFont(font);
        details->addWidget(label, 0, Qt::AlignRight);
    }
    m_sections->addWidget(new ui::Divider(body));

    // Equipment serviced, with the link menu for those who may edit tasks.
    const EquipmentItem *linked
        = m_log.equipmentID ? m_store.collection<EquipmentItem>().find(*m_log.equipmentID) : nullptr;
    // The link counts as a task edit. A link whose equipment is no longer in the store leaves
    // `linked` null, just like no link at all, so the button then offers to link rather than
    // change.
    if (m_store.canEdit(AppTabPermissionKey::tasks)) {
        m_link = new ui::PillButton(
            linked ? u"Change"_s : u"Link to equipment"_s, ui::ColorRole::accent, ui::Fill::plain, body);
        m_link->setSymbol(u"link"_s, 11);
        m_link->setTextStyle(ui::Text::footnote);
        m_link->setToolTip(
            u"Associate this service log with an equipment item so it shows in that equipment's service history"_s);
        // setMenu does not take ownership, so the button is made the menu's parent and deletes it.
        m_linkMenu = new QMenu(m_link);
        connect(
            m_linkMenu->addAction(u"Not linked"_s), &QAction::triggered, this, &ServiceLogDetailView::unlinkEquipment);
        m_linkMenu->addSeparator();
        bool any = false;
        // Only equipment of the record's own vessel is offered.
        for (const EquipmentItem &item : m_store.equipment()) {
            if (item.vesselID != m_log.vesselID)
                continue;
            any = true;
            // An "&" in a name is text, not a menu shortcut.
            const QString title
                = item.component.isEmpty() ? u"Unnamed Component"_s : QString(item.component).replace(u'&', u"&&"_s);
            // The ampersand is doubled in the title, so "Pump & Hose" goes in as "Pump && Hose"
            // and is drawn with one. The check mark goes to the item with the record's id; a
            // record without a link has an empty optional, which equals no id, so nothing is
            // marked.
            QAction *action = item.id == m_log.equipmentID
                ? m_linkMenu->addAction(ui::symbolIcon(u"checkmark"_s), title)
                : m_linkMenu->addAction(title);
            // The action keeps the id by value because the item belongs to the store's list, which
            // may change before the menu is used.
            const QUuid id = item.id;
            connect(action, &QAction::triggered, this, [this, id] { linkEquipment(id); });
        }
        // A disabled entry explains the empty list; "Not linked" above it can still be chosen.
        if (!any)
            m_linkMenu->addAction(u"No equipment for this vessel"_s)->setEnabled(false);
        m_link->setMenu(m_linkMenu);
    }
    QVBoxLayout *equipment = section(u"Equipment Serviced"_s, m_link);
    if (linked) {
        ui::Card *box = card(body, 10);
        auto *lines = new QVBoxLayout(box);
        lines->setSpacing(6);
        auto *top = new QHBoxLayout;
        top->setSpacing(8);
        top->addWidget(new ui::SymbolLabel(icon(linked->system), 14, ui::ColorRole::accent, box));
        top->addWidget(plain(linked->component.isEmpty() ? u"Unnamed Component"_s : linked->component,
            ui::Text::callout.medium(), ui::ColorRole::text, box));
        top->addStretch();
        lines->addLayout(top);
        // Empty parts are dropped before joining, so make "A" with model "B" gives "A · B", and
        // "A" alone carries no stray dot.
        QStringList makeModel;
        for (const QString &part : {linked->make, linked->model}) {
            if (!part.isEmpty())
                makeModel << part;
        }
        if (!makeModel.isEmpty())
            lines->addWidget(plain(makeModel.join(u" · "_s), ui::Text::subheadline, ui::ColorRole::secondaryText, box));
        if (!linked->serialNumber.isEmpty())
            lines->addWidget(plain(
                u"S/N: "_s + linked->serialNumber, ui::Text::footnote.medium(), ui::ColorRole::secondaryText, box));
        equipment->addWidget(box);
    } else {
        equipment->addWidget(missing(u"No equipment assigned to this service"_s, body));
    }

    // Parts used.
    if (!m_log.partsUsed.isEmpty()) {
        // This divider belongs to the parts section, so a record without parts shows neither an
        // empty heading nor two dividers in a row.
        m_sections->addWidget(new ui::Divider(body));
        QVBoxLayout *parts = section(u"Parts Used"_s);
        ui::Card *box = card(body, 10);
        auto *rows = new QVBoxLayout(box);
        rows->setSpacing(0);
        // Dividers go between rows and not after the last, which is recognised by its id; this
        // relies on part ids being unique within the record. last() needs a list that is not
        // empty, as the check above ensures.
        const QUuid lastID = m_log.partsUsed.last().id;
        for (const PartUsage &part : m_log.partsUsed) {
            auto *line = new QHBoxLayout;
            line->setContentsMargins(0, 6, 0, 6);
            line->setSpacing(10);
            auto *names = new QVBoxLayout;
            names->setSpacing(2);
            names->addWidget(plain(part.name.isEmpty() ? u"Unnamed part"_s : part.name, ui::Text::body.medium(),
                ui::ColorRole::text, box));
            if (!part.partNumber.isEmpty())
                names->addWidget(
                    plain(u"P/N "_s + part.partNumber, ui::Text::footnote, ui::ColorRole::secondaryText, box));
            line->addLayout(names, 1);
            auto *quantity = plain(
                ServiceLogTexts::quantityText(part.quantity), ui::Text::subheadline, ui::ColorRole::secondaryText, box);
            // Each row is a layout of its own, so fixed widths here and for the cost are what line
            // the figures up in columns from row to row.
            quantity->setFixedWidth(60);
            quantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            line->addWidget(quantity);
            auto *lineCost
                = plain(ServiceLogTexts::lineCostText(part), ui::Text::body.medium(), ui::ColorRole::text, box);
            lineCost->setFixedWidth(80);
            lineCost->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            line->addWidget(lineCost);
            rows->addLayout(line);
            if (part.id != lastID)
                rows->addWidget(new ui::Divider(box));
        }
        parts->addWidget(box);
    }
    m_sections->addWidget(new ui::Divider(body));

    // Technician notes.
    QVBoxLayout *notes = section(u"Technician Notes"_s);
    if (!m_log.technicianNotes.isEmpty()) {
        ui::Card *box = card(body, 12);
        auto *inside = new QVBoxLayout(box);
        auto *text = plain(m_log.technicianNotes, ui::Text::body, ui::ColorRole::text, box);
        text->setWordWrap(true);
        // Read-only, but the notes can be selected and copied.
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        inside->addWidget(text);
        notes->addWidget(box);
    } else {
        notes->addWidget(missing(u"No notes recorded"_s, body));
    }
    m_sections->addWidget(new ui::Divider(body));

    // The task the record came from.
    QVBoxLayout *original = section(u"Original Task"_s);
    // The record holds only the task's id, and the task can be gone while its record remains.
    const MaintenanceTask *task = m_store.collection<MaintenanceTask>().find(m_log.taskID);
    if (!task) {
        original->addWidget(missing(u"The original task has been deleted"_s, body));
    } else {
        ui::Card *box = card(body, 10);
        auto *line = new QHBoxLayout(box);
        line->setSpacing(10);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(plain(task->title, ui::Text::body.medium(), ui::ColorRole::text, box));
        auto *status = new QHBoxLayout;
        status->setSpacing(6);
        // The completed flag alone picks the symbol, colour and wording, so a task that is not
        // completed reads "Active / recurring" whether it repeats or not.
        const bool done = task->isCompleted;
        const ui::Ink statusInk = done ? ui::Ink(ui::Tint::green) : ui::Ink(ui::Tint::blue);
        status->addWidget(new ui::SymbolLabel(
            done ? u"checkmark.circle.fill"_s : u"arrow.triangle.2.circlepath"_s, 11, statusInk, box));
        status->addWidget(plain(done ? u"Completed"_s : u"Active / recurring"_s, ui::Text::footnote, statusInk, box));
        status->addStretch();
        texts->addLayout(status);
        line->addLayout(texts, 1);
        auto *view = new ui::PillButton(u"View Task"_s, ui::ColorRole::text, ui::Fill::bordered, box);
        view->setSymbol(u"arrow.up.right.square"_s, 11);
        view->setTextStyle(ui::Text::subheadline.medium());
        // The id is copied because the task pointer leads into the store and may no longer hold
        // when the button is pressed.
        const QUuid taskID = task->id;
        connect(view, &QPushButton::clicked, this, [this, taskID] {
            // Outside a shell there is nothing to open the sheet in, and the button does nothing.
            if (Shell *shell = Shell::of(this))
                shell->openSheet(SheetName::taskDetail, taskID, window());
        });
        line->addWidget(view);
        original->addWidget(box);
    }
    // Takes up the spare height, so a short record keeps its sections at the top instead of
    // spreading them out.
    m_sections->addStretch();
}

// Both menu paths end here, with an id to link or an empty optional to unlink. The right is
// checked again at the moment of saving; without it a message is shown, nothing is written and the
// view stays open.
void ServiceLogDetailView::saveLink(std::optional<QUuid> equipmentID)
{
    if (!m_store.canEdit(AppTabPermissionKey::tasks)) {
        RightsAlert::show(this, u"change service records"_s);
        return;
    }
    // Only the link changes, on the record as it is stored now.
    if (const ServiceLog *stored = m_store.collection<ServiceLog>().find(m_log.id)) {
        // The store gives a read-only pointer, so a copy is changed and handed back. Starting from
        // m_log instead would undo other edits made to the record since the view opened.
        ServiceLog changed = *stored;
        changed.equipmentID = equipmentID;
        m_store.updateServiceLog(changed);
    }
    // Also reached when the record is no longer stored: nothing is written then, but the view is
    // still asked to close.
    if (m_close)
        m_close();
}

void ServiceLogDetailView::linkEquipment(const QUuid &equipmentID)
{
    saveLink(equipmentID);
}

void ServiceLogDetailView::unlinkEquipment()
{
    saveLink(std::nullopt);
}

// The fallback word ends up both on the exported page and in the proposed file name.
QString ServiceLogDetailView::vesselName() const
{
    if (const Vessel *vessel = m_store.collection<Vessel>().find(m_log.vesselID))
        return vessel->name;
    return u"Vessel"_s;
}

// Collects copies of all the page needs, so that writing it later calls for neither the view nor
// the store. The equipment stays unset when the record has no link or the linked item is gone.
ServiceLogPage::Content ServiceLogDetailView::pageContent() const
{
    ServiceLogPage::Content content;
    content.log = m_log;
    content.vesselName = vesselName();
    if (m_log.equipmentID) {
        if (const EquipmentItem *item = m_store.collection<EquipmentItem>().find(*m_log.equipmentID))
            content.equipment = *item;
    }
    content.costText = ServiceLogTexts::totalCostText(m_log);
    const QLocale locale;
    // One reading of the clock serves both date and time, so the stamp cannot mix two moments
    // around midnight.
    const QDateTime now = Clock::now().toTimeZone(Clock::timeZone());
    content.exportStamp
        = Formatting::mediumDate(now, locale, Clock::timeZone()) + u", "_s + LocaleFormat::timeText(now.time(), locale);
    return content;
}

void ServiceLogDetailView::exportPDF()
{
    const ServiceLogPage::Content content = pageContent();
    // The view can be closed while the destination is being chosen or the file written, so each
    // callback tests this pointer before using the view.
    QPointer<ServiceLogDetailView> self(this);
    ExportFile::askForDestination(this, ServiceLogTexts::proposedPDFName(content.vesselName, m_log),
        ExportFile::pdfFilter(), [self, content](const QString &path) {
            if (!self)
                return;
            // The writing step holds only its own copies of the content and path. The closing step
            // speaks up only if there is an error and the view still exists; success passes
            // silently.
            ExportFile::runInBackground(
                self, [content, path] { return ServiceLogPage::write(content, path); },
                [self, path](const std::optional<QString> &error) {
                    if (self && error)
                        ExportFile::showWriteError(self, path, *error);
                });
        });
}
