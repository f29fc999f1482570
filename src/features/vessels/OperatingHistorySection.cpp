#include "features/vessels/OperatingHistorySection.h"

#include "app/ui/Badge.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/RecordFormParts.h"
#include "features/vessels/HistoryEventEditSheet.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The left column of a row: the type's symbol in a tinted circle and, below it unless the row is
// the oldest, the line that joins it to the next event.
class TimelineMarker : public QWidget {
public:
    TimelineMarker(VesselHistoryEventType type, bool isLast, QWidget *parent)
        : QWidget(parent), m_type(type), m_isLast(isLast)
    {
        setFixedWidth(16 + 36);
        setMinimumHeight(14 + 36);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ui::Theme theme = ui::Theme::of(this);
        const ui::Tint tint = OperatingHistorySection::typeTint(m_type);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(16, 14, 36, 36);
        if (!m_isLast) {
            QColor line = theme.color(ui::ColorRole::secondaryText);
            line.setAlphaF(0.15f);
            painter.fillRect(QRectF(circle.center().x() - 0.5, circle.bottom(), 1, height() - circle.bottom()), line);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::Ink(tint).withAlpha(0.15).in(theme));
        painter.drawEllipse(circle);
        const QRect symbol(QPoint(0, 0), QSize(16, 16));
        ui::symbolIcon(icon(m_type), tint).paint(&painter, symbol.translated(circle.center().toPoint() - symbol.center()));
    }

private:
    VesselHistoryEventType m_type;
    bool m_isLast;
};

// A symbol and a text, both small and secondary.
QWidget *detailLabel(const QString &symbol, const QString &text, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new ui::SymbolLabel(symbol, 11, ui::ColorRole::secondaryText, box));
    auto *label = new ui::Label(text, ui::Text::footnote, ui::ColorRole::secondaryText, box);
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label);
    return box;
}

} // namespace

OperatingHistorySection::OperatingHistorySection(VesselProfile &profile, QWidget *parent)
    : QWidget(parent), m_profile(profile)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new ui::Label(u"Operating History"_s, ui::Text::headline, ui::ColorRole::text, this));
    titles->addWidget(new ui::Label(u"Major events — refits, ownership changes, incidents, surveys"_s,
        ui::Text::footnote, ui::ColorRole::secondaryText, this));
    header->addLayout(titles);
    header->addStretch();
    m_add = RecordFormParts::addButton(u"Add Event"_s, 12, this);
    connect(m_add, &QPushButton::clicked, this, &OperatingHistorySection::startAdd);
    header->addWidget(m_add, 0, Qt::AlignTop);
    column->addLayout(header);

    m_empty = new ui::EmptyState(u"clock.arrow.2.circlepath"_s, u"No history recorded yet"_s,
        u"Add refits, ownership changes, incidents, surveys and other major events."_s, this);
    m_empty->setSymbolStyle(32, ui::ColorRole::secondaryText);
    m_empty->setTitleStyle(ui::Text::body.medium(), ui::ColorRole::secondaryText);
    m_empty->setMessageStyle(ui::Text::footnote);
    m_empty->setSpacing(10);
    auto *emptyPanel = new ui::Card(this);
    emptyPanel->setFill(ui::Ink(ui::ColorRole::secondaryText).withAlpha(0.04));
    emptyPanel->setOutline(std::nullopt);
    emptyPanel->setRadius(10);
    auto *emptyColumn = new QVBoxLayout(emptyPanel);
    emptyColumn->setContentsMargins(40, 40, 40, 40);
    emptyColumn->addWidget(m_empty);
    column->addWidget(emptyPanel);

    m_timeline = new ui::Card(this);
    m_timeline->setFill(ui::ColorRole::window);
    m_timeline->setOutline(ui::Ink(ui::ColorRole::secondaryText).withAlpha(0.15));
    m_timeline->setRadius(10);
    m_timelineRows = new QVBoxLayout(m_timeline);
    m_timelineRows->setContentsMargins(0, 0, 0, 0);
    m_timelineRows->setSpacing(0);
    column->addWidget(m_timeline);
    column->addStretch();
    reload();
}

QList<VesselHistoryEvent> OperatingHistorySection::displayOrder(const QList<VesselHistoryEvent> &events)
{
    QList<VesselHistoryEvent> sorted = events;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const VesselHistoryEvent &a, const VesselHistoryEvent &b) { return a.date > b.date; });
    return sorted;
}

QString OperatingHistorySection::costText(const VesselHistoryEvent &event)
{
    return event.cost ? LocaleFormat::money(*event.cost, event.currency) : QString();
}

ui::Tint OperatingHistorySection::typeTint(VesselHistoryEventType type)
{
    switch (type) {
    case VesselHistoryEventType::refit: return ui::Tint::blue;
    case VesselHistoryEventType::ownershipChange: return ui::Tint::purple;
    case VesselHistoryEventType::incident: return ui::Tint::red;
    case VesselHistoryEventType::survey: return ui::Tint::teal;
    case VesselHistoryEventType::purchase: return ui::Tint::green;
    case VesselHistoryEventType::launch: return ui::Tint::cyan;
    case VesselHistoryEventType::drydock:
    case VesselHistoryEventType::majorRepair: return ui::Tint::orange;
    case VesselHistoryEventType::upgrade: return ui::Tint::indigo;
    case VesselHistoryEventType::nameChange: return ui::Tint::pink;
    case VesselHistoryEventType::other: break;
    }
    return ui::Tint::gray;
}

void OperatingHistorySection::reload()
{
    // The rows go later: reload() may run from a click on one of their buttons.
    m_rows.clear();
    while (QLayoutItem *item = m_timelineRows->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<VesselHistoryEvent> events = displayOrder(m_profile.operatingHistory);
    m_empty->parentWidget()->setVisible(events.isEmpty());
    // The hint asks for what only a member who may edit can do.
    m_empty->messageLabel()->setVisible(m_editable);
    m_timeline->setVisible(!events.isEmpty());
    for (qsizetype n = 0; n < events.size(); ++n) {
        const VesselHistoryEvent &event = events.at(n);
        const bool isLast = n == events.size() - 1;
        auto *row = new QWidget(m_timeline);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        line->addWidget(new TimelineMarker(event.type, isLast, row));

        auto *texts = new QVBoxLayout;
        texts->setContentsMargins(14, 14, 14, 14);
        texts->setSpacing(6);
        auto *top = new QHBoxLayout;
        top->setSpacing(8);
        const ui::Tint tint = typeTint(event.type);
        auto *badge = new ui::Badge(rawValue(event.type), tint, row);
        badge->setTextStyle(ui::Text::caption.semibold());
        top->addWidget(badge);
        top->addWidget(new ui::Label(Formatting::mediumDate(event.date), ui::Text::footnote,
            ui::ColorRole::secondaryText, row));
        top->addStretch();
        const QUuid id = event.id;
        auto *edit = RecordFormParts::secondarySymbolButton(u"pencil"_s, 11, row);
        edit->setToolTip(u"Edit"_s);
        edit->setVisible(m_editable);
        connect(edit, &QToolButton::clicked, this, [this, id] { startEdit(id); });
        top->addWidget(edit);
        auto *remove = new ui::SymbolButton(u"trash"_s, 11, ui::Ink(ui::Tint::red).withAlpha(0.7), row);
        remove->setToolTip(u"Delete"_s);
        remove->setVisible(m_editable);
        connect(remove, &QToolButton::clicked, this, [this, id] { deleteEvent(id); });
        top->addWidget(remove);
        texts->addLayout(top);
        if (!event.title.isEmpty()) {
            auto *title = new ui::Label(event.title, ui::Text::callout.semibold(), ui::ColorRole::text, row);
            title->setTextFormat(Qt::PlainText);
            title->setWordWrap(true);
            texts->addWidget(title);
        }
        if (!event.description.isEmpty()) {
            auto *description
                = new ui::Label(event.description, ui::Text::subheadline, ui::ColorRole::secondaryText, row);
            description->setTextFormat(Qt::PlainText);
            description->setWordWrap(true);
            texts->addWidget(description);
        }
        auto *details = new QHBoxLayout;
        details->setSpacing(12);
        if (!event.location.isEmpty())
            details->addWidget(detailLabel(u"mappin"_s, event.location, row));
        if (!event.contractor.isEmpty())
            details->addWidget(detailLabel(u"person.fill"_s, event.contractor, row));
        if (event.cost)
            details->addWidget(detailLabel(u"dollarsign"_s, costText(event), row));
        details->addStretch();
        texts->addLayout(details);
        line->addLayout(texts, 1);
        m_timelineRows->addWidget(row);
        m_rows.append(row);
        if (!isLast) {
            auto *divider = new QWidget(m_timeline);
            auto *inset = new QHBoxLayout(divider);
            inset->setContentsMargins(68, 0, 0, 0);
            inset->addWidget(new ui::Divider(divider));
            m_timelineRows->addWidget(divider);
        }
    }
}

void OperatingHistorySection::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    m_add->setVisible(editable);
    reload();
}

void OperatingHistorySection::startAdd()
{
    if (!m_editable)
        return;
    m_sheet = new HistoryEventEditSheet(std::nullopt, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_sheet, &HistoryEventEditSheet::saved, this, &OperatingHistorySection::saveEvent);
    m_sheet->open();
}

void OperatingHistorySection::startEdit(const QUuid &eventID)
{
    if (!m_editable)
        return;
    const auto &events = m_profile.operatingHistory;
    const auto found
        = std::find_if(events.cbegin(), events.cend(), [&](const VesselHistoryEvent &e) { return e.id == eventID; });
    if (found == events.cend())
        return;
    m_sheet = new HistoryEventEditSheet(*found, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_sheet, &HistoryEventEditSheet::saved, this, &OperatingHistorySection::saveEvent);
    m_sheet->open();
}

void OperatingHistorySection::saveEvent(const VesselHistoryEvent &event)
{
    auto &events = m_profile.operatingHistory;
    const auto found
        = std::find_if(events.begin(), events.end(), [&](const VesselHistoryEvent &e) { return e.id == event.id; });
    if (found != events.end())
        *found = event;
    else
        events.append(event);
    changed();
}

void OperatingHistorySection::deleteEvent(const QUuid &eventID)
{
    if (!m_editable)
        return;
    m_profile.operatingHistory.removeIf([&](const VesselHistoryEvent &e) { return e.id == eventID; });
    changed();
}

void OperatingHistorySection::changed()
{
    reload();
    emit edited();
}

HistoryEventEditSheet *OperatingHistorySection::openSheet() const
{
    return m_sheet;
}
