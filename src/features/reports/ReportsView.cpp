/*
 * Builds the reports window, then keeps it current through one signal. An edit of the state emits
 * changed at once, a change in the view model emits it through a queued refresh, and the handler
 * connected in the constructor updates the header, the selected row and, if another report was
 * chosen, the page. An export passes through startExport, the save panel's answer, completeExport,
 * a worker and exportEnded; a cancelled panel goes straight to exportEnded. The busy flag is set
 * along that whole path and keeps a second export from starting.
 */
#include "features/reports/ReportsView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/SymbolButton.h"
#include "features/reports/ReportCounts.h"
#include "features/reports/ReportOutput.h"
#include "features/reports/ReportPage.h"
#include "features/reports/ReportWriter.h"
#include "features/reports/ReportsActions.h"
#include "model/Clock.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace reports {

namespace {

// Runs `dropped` when the last copy of the save panel's answer goes without having been called:
// the user cancelled the panel.
class PanelAnswer {
public:
    explicit PanelAnswer(std::function<void()> dropped) : m_dropped(std::move(dropped)) { }
    ~PanelAnswer()
    {
        // An empty std::function throws when called, and a throw leaving a destructor ends the
        // program, hence the second test.
        if (!m_answered && m_dropped)
            m_dropped();
    }
    // A copy would carry its own flag and could report a cancel for a panel that was answered.
    PanelAnswer(const PanelAnswer &) = delete;
    PanelAnswer &operator=(const PanelAnswer &) = delete;
    void answered() { m_answered = true; }

private:
    std::function<void()> m_dropped;
    bool m_answered = false;
};

} // namespace

// The view model is held by reference, so it must outlive the view.
ReportsView::ReportsView(AppViewModel &vm, std::function<void()> dismiss, QWidget *parent)
    : QWidget(parent), m_vm(vm), m_state(Clock::now()), m_dismiss(std::move(dismiss))
{
    setObjectName(u"reportsView"_s);
    setMinimumSize(820, 560);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header bar.
    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 20, 14);
    headerRow->addWidget(new ui::SymbolLabel(u"doc.text.magnifyingglass"_s, 16, ColorRole::accentText, header));
    headerRow->addWidget(new ui::Label(u"Reports"_s, Text::title3, ColorRole::text, header));
    m_headerVessel = new ui::Label(QString(), Text::body, ColorRole::secondaryText, header);
    m_headerVessel->setObjectName(u"headerVessel"_s);
    // Markup characters in a vessel name are shown as typed, not interpreted as rich text.
    m_headerVessel->setTextFormat(Qt::PlainText);
    headerRow->addWidget(m_headerVessel);
    headerRow->addStretch(1);
    // The click handler calls m_dismiss unchecked, which is sound only because the button exists
    // just when the function is set.
    if (m_dismiss) {
        auto *close = new ui::SymbolButton(u"xmark.circle.fill"_s, 18, ColorRole::placeholder, header);
        close->setObjectName(u"closeReports"_s);
        close->setToolTip(u"Close Reports"_s);
        connect(close, &QAbstractButton::clicked, this, [this] { m_dismiss(); });
        headerRow->addWidget(close);
    }
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    column->addLayout(body, 1);

    // Catalogue column.
    auto *catalogue = new QScrollArea(this);
    catalogue->setObjectName(u"catalogue"_s);
    catalogue->setFixedWidth(210);
    catalogue->setFrameShape(QFrame::NoFrame);
    catalogue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    catalogue->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    catalogue->setWidgetResizable(true);
    catalogue->viewport()->setBackgroundRole(QPalette::Base);
    auto *list = new QWidget;
    list->setBackgroundRole(QPalette::Base);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(10, 10, 10, 10);
    rows->setSpacing(2);
    for (ReportType type : catalogueListTypes()) {
        auto *row = new CatalogueRow(type, list);
        connect(row, &QAbstractButton::clicked, this, [this, type] { selectReport(type); });
        rows->addWidget(row);
        m_rows.append(row);
    }
    rows->addStretch(1);
    catalogue->setWidget(list);
    body->addWidget(catalogue);
    body->addWidget(new ui::Divider(this, Qt::Vertical));

    // Page area.
    m_pages = new QStackedWidget(this);
    auto *empty = new ui::EmptyState(u"doc.text.magnifyingglass"_s, u"Select a Report"_s,
        u"Choose a report from the list to configure and export it."_s, m_pages);
    empty->setObjectName(u"emptyPage"_s);
    empty->setSymbolStyle(48, ui::Ink(ColorRole::secondaryText).withAlpha(0.4));
    empty->setTitleStyle(Text::sheetTitle);
    empty->setMessageStyle(Text::body);
    empty->setSpacing(16);
    // This page must be added first: rebuildPage switches by number, 0 for the empty page and 1
    // for the scroll area.
    m_pages->addWidget(empty);
    m_pageScroll = new QScrollArea(m_pages);
    m_pageScroll->setObjectName(u"reportPageScroll"_s);
    m_pageScroll->setFrameShape(QFrame::NoFrame);
    m_pageScroll->setWidgetResizable(true);
    m_pageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pages->addWidget(m_pageScroll);
    body->addWidget(m_pages, 1);

    // Every list the pages read, and the vessel selection, redraw the centre.
    const auto data = [this] { scheduleDataRefresh(); };
    // A list that a page starts to read needs its signal here, or the page keeps old figures until
    // something else changes. The signals must share one signature, since the braces hold a single
    // pointer type.
    for (auto signal :
        {&AppViewModel::vesselsChanged, &AppViewModel::tasksChanged, &AppViewModel::logsChanged,
            &AppViewModel::shipsLogChanged, &AppViewModel::vesselProfilesChanged,
            &AppViewModel::bunkeringRecordsChanged, &AppViewModel::equipmentChanged,
            &AppViewModel::subscriptionsChanged, &AppViewModel::documentsChanged, &AppViewModel::contactsChanged,
            &AppViewModel::voyagePlansChanged, &AppViewModel::ismRecordsChanged, &AppViewModel::marpolRecordsChanged,
            &AppViewModel::gmdssTestLogsChanged, &AppViewModel::crewMembersChanged, &AppViewModel::guestProfilesChanged,
            &AppViewModel::yardPeriodsChanged, &AppViewModel::selectedVesselIDChanged})
        connect(&m_vm, signal, this, data);

    // Qt calls slots in the order they were connected, so this one, connected before any page
    // exists, runs ahead of the pages' own. Controls that connect while a new page is built are
    // not called for the same emission, so a page has to show the current state as it is built.
    connect(this, &ReportsView::changed, this, [this] {
        refreshHeader();
        for (CatalogueRow *row : std::as_const(m_rows))
            row->setSelected(m_state.selectedReport == row->type());
        // An ordinary edit, such as a filter change, leaves the page's widgets in place; only
        // another report replaces them.
        if (m_state.selectedReport != m_shownReport)
            rebuildPage();
    });
    // Nothing has emitted changed yet, so the first header text is set directly.
    refreshHeader();
}

ReportsView::~ReportsView() = default;

void ReportsView::edit(const std::function<void(ReportsState &)> &change)
{
    // The signal goes out before edit returns, even if the change altered nothing, so a control
    // that calls edit may find its page replaced when the call comes back.
    change(m_state);
    emit changed();
}

void ReportsView::selectReport(ReportType type)
{
    // This also works during an export: the export keeps the report it was started with, and its
    // outcome is later written into the message cleared here.
    edit([type](ReportsState &state) {
        state.selectedReport = type;
        state.statusMessage.clear();
    });
}

void ReportsView::chooseYardReport(ReportType type)
{
    edit([type](ReportsState &state) { state.selectedReport = type; });
}

void ReportsView::scheduleDataRefresh()
{
    // A pull changes many lists at once: redraw once after it.
    if (m_dataRefreshQueued)
        return;
    m_dataRefreshQueued = true;
    // A zero timer fires once control is back in the event loop, so five list signals in a row
    // give one redraw. With the view as context, the call is dropped if the view is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        // Lowered before the signal, so that a list changed during the redraw queues another one
        // and is not missed.
        m_dataRefreshQueued = false;
        emit changed();
    });
}

void ReportsView::refreshHeader()
{
    const std::optional<Vessel> vessel = m_state.selectedVessel(m_vm);
    m_headerVessel->setText(vessel ? u"·  "_s + vessel->name : QString());
    m_headerVessel->setVisible(vessel.has_value());
}

void ReportsView::rebuildPage()
{
    // Recorded before the page is built, so a changed signal sent meanwhile does not start a
    // second rebuild.
    m_shownReport = m_state.selectedReport;
    if (!m_shownReport) {
        m_pages->setCurrentIndex(0);
        return;
    }
    // takeWidget passes ownership to this function; setWidget below would otherwise delete the old
    // page at once.
    QWidget *old = m_pageScroll->takeWidget();
    if (old) {
        // The old page may hold the control whose signal brought us here, so it goes later; it
        // stops following the state now, or the change that replaced it would redraw it first.
        disconnect(this, nullptr, old, nullptr);
        // disconnect matches one receiver and not its children, so each object inside the page is
        // cut off separately.
        for (QObject *part : old->findChildren<QObject *>())
            disconnect(this, nullptr, part, nullptr);
        old->hide();
        old->deleteLater();
    }
    m_pageScroll->setWidget(makeReportPage(*this, *m_shownReport));
    m_pages->setCurrentIndex(1);
}

qint64 ReportsView::recordCount(ReportType report) const
{
    // The qualified name is needed: inside the class, plain recordCount finds this member and
    // hides the free function.
    return reports::recordCount(report, m_state, m_vm);
}

void ReportsView::startExport(ReportType report, ExportFormat format)
{
    if (m_state.isGenerating)
        return;
    edit([](ReportsState &state) {
        state.isGenerating = true;
        state.statusMessage.clear();
    });
    // The vessel and names are fixed before the panel opens. The filters are not: completeExport
    // reads them from the state when the answer arrives.
    const ExportPlan plan = planExport(m_state, m_vm, report, format);

    QPointer<ReportsView> self(this);
    // Shared because the callback may be copied, and only the loss of the last copy means a
    // cancel. The queued call lets the code that destroys the callback finish before the view
    // redraws.
    auto answer = std::make_shared<PanelAnswer>([self] {
        // Cancelled: only the busy flag goes back; the message stays empty.
        if (self)
            QMetaObject::invokeMethod(
                self, [self] { self->exportEnded(std::nullopt); }, Qt::QueuedConnection);
    });
    ExportFile::askForDestination(
        this, plan.proposedFileName, plan.nameFilter, [self, answer, plan, report, format](const QString &destination) {
            // Marked even if the view is gone, since the panel was answered; without the view
            // nothing is written.
            answer->answered();
            if (self)
                self->completeExport(destination, report, format, plan.vesselID, plan.vesselName);
        });
}

void ReportsView::completeExport(const QString &destination, ReportType report, ExportFormat format,
    std::optional<QUuid> vesselID, const QString &vesselName)
{
    ReportRequest request;
    request.report = report;
    request.format = format;
    request.vesselID = vesselID;
    request.vesselName = vesselName;
    // The moment the destination was chosen, not the click on the export button.
    request.exportDate = Clock::now();
    request.locale = QLocale();
    request.timeZone = Clock::timeZone();
    // These pointers lead to live objects of this thread, so the writer must hold its own rows and
    // not read through them later.
    request.state = &m_state;
    request.vm = &m_vm;
    // The rows are taken now, on this thread; the file is written on a worker.
    ReportWriter writer = writeReport(request);
    // The writer and destination are captured by value because this function returns while the
    // worker may still need them.
    ExportFile::runInBackground(
        this, [writer, destination] { return writer(destination); },
        [this, destination](
            const std::optional<QString> &error) { exportEnded(exportStatusMessage(destination, error)); });
}

void ReportsView::exportEnded(const std::optional<QString> &message)
{
    // Message and flag change in one edit, so the parts redraw once and never show the outcome
    // with the export still marked as running.
    edit([&message](ReportsState &state) {
        if (message)
            state.statusMessage = *message;
        state.isGenerating = false;
    });
}

} // namespace reports
