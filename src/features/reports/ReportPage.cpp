/*
 * Builds the rows of the report catalogue and the page of a chosen report from small factory
 * functions, one per card. The cards that show live data follow one pattern: a refresh lambda
 * reads the view, runs once while the card is built and again on ReportsView::changed. User
 * actions go the other way, through the export buttons into view.startExport(), or through a
 * picker row straight into the PDF export of that one record. The child widgets belong to the
 * page, so deleting the page also ends the cards' connections.
 */
#include "features/reports/ReportPage.h"

#include "app/export/GuestPreferencesPDF.h"
#include "app/export/TripReportPDF.h"
#include "app/ui/Card.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/Spinner.h"
#include "app/ui/Style.h"
#include "app/ui/Theme.h"
#include "features/reports/PickerList.h"
#include "features/reports/ReportSelection.h"
#include "features/reports/ReportsView.h"
#include "features/reports/YardPickers.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "platform/gui/Symbols.h"
#include "store/AppViewModel.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace reports {

ui::Ink reportInk(ReportType type)
{
    const ReportColor color = reports::color(type);
    switch (color.kind) {
    case ReportColor::Kind::tint: return color.tint;
    case ReportColor::Kind::accent: return ColorRole::accent;
    case ReportColor::Kind::rgb: return color.rgb;
    }
    // The switch has no default, so a compiler that checks enum switches can point out a kind
    // added later. This return covers a value that matches none of the cases.
    return ColorRole::accent;
}

// --- Catalogue row ------------------------------------------------------------------------------

CatalogueRow::CatalogueRow(ReportType type, QWidget *parent) : QAbstractButton(parent), m_type(type)
{
    // The button draws itself, so this text is what paintEvent() writes and heightForWidth()
    // measures.
    setText(title(type));
    setToolTip(title(type));
    setObjectName(u"catalogueRow:"_s + title(type));
    setCursor(Qt::PointingHandCursor);
    // The row stretches sideways but not downwards: its height follows from its width, because a
    // narrower column may wrap the name.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Focus comes with the Tab key and not with a click, so choosing a row with the mouse does not
    // bring up the focus ring.
    setFocusPolicy(Qt::TabFocus);
}

namespace {
// Where a catalogue row's name goes in a row of `width`: after the symbol, to the inset.
QRectF catalogueTextRect(int width, int height)
{
    // The text starts at 12 + 20 + 10 = 42 (inset, symbol, gap) and stops 12 before the right
    // edge, so a row 190 wide leaves 136 for the name. The 12 and the 20 have to match the
    // symbol's rectangle in paintEvent().
    return QRectF(12 + 20 + 10, 0, width - 42 - 12, height);
}
// Measuring and painting share these flags. If they differed, a name could wrap when drawn in a
// row that was measured for one line.
constexpr int catalogueTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
} // namespace

void CatalogueRow::setSelected(bool selected)
{
    // Leaving early when nothing changes spares a repaint, so the rows can all be told their state
    // on each change of choice.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize CatalogueRow::sizeHint() const
{
    // The preferred height is the one the name needs at the preferred width, so both halves of the
    // hint agree.
    return {190, heightForWidth(190)};
}

bool CatalogueRow::hasHeightForWidth() const
{
    return true;
}

int CatalogueRow::heightForWidth(int width) const
{
    // A name too long for the column wraps onto a second line rather than being cut.
    const QFontMetrics metrics(ui::font(Text::subheadline.medium()));
    // The height of 1000 merely gives the wrapped text room; the width is what decides where the
    // lines break.
    const QRect bounds = metrics.boundingRect(catalogueTextRect(width, 1000).toRect(), catalogueTextFlags, text());
    return std::max({metrics.height(), 16, bounds.height()}) + 14;
}

void CatalogueRow::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CatalogueRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CatalogueRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The theme is looked up at each paint, so the colours follow a change of theme with the next
    // repaint.
    const ui::Theme theme = ui::Theme::of(this);
    const QColor accent = reportInk(m_type).in(theme);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 7, 7);
    QColor symbolColor;
    QColor textColor;
    if (m_selected) {
        // White reads on the fill: the report's colour darkened just enough.
        painter.fillPath(shape, theme.solidFill(accent));
        symbolColor = textColor = theme.color(ColorRole::onAccent);
    } else {
        if (m_hovered)
            painter.fillPath(shape, theme.color(ColorRole::hover));
        // The symbol's contrast is judged against what lies beneath it, which on a hovered row is
        // the hover colour laid over the surface. Without hover this is the surface composed with
        // itself.
        const QColor under = ui::composite(
            theme.color(m_hovered ? ColorRole::hover : ColorRole::surface), theme.color(ColorRole::surface));
        symbolColor = theme.readable(accent, under);
        textColor = theme.color(ColorRole::text);
    }
    // The ring is drawn after the fill so that it also shows on a selected row.
    if (hasFocus()) {
        painter.setPen(QPen(theme.color(ColorRole::accent), 1.5));
        painter.drawPath(shape);
    }
    // The symbol's box is 20 by 13 and centred vertically: in a row 31 high it starts at y = 9.
    const QRectF symbolRect(12, (height() - 13) / 2.0, 20, 13);
    Symbols::paint(painter, symbolRect, reports::icon(m_type), symbolColor);
    painter.setFont(ui::font(Text::subheadline.medium()));
    painter.setPen(textColor);
    painter.drawText(catalogueTextRect(width(), height()), catalogueTextFlags, text());
}

namespace {

// A report's symbol in its colour, lightened or darkened just enough to stand out from what it
// sits on (the dark purples of some reports would vanish on a dark card).
class ReportSymbol : public QWidget {
public:
    ReportSymbol(const QString &symbol, int size, ReportType type, QWidget *parent)
        : QWidget(parent), m_symbol(symbol), m_size(size), m_type(type)
    {
        // The widget is 4 larger than the symbol, and paintEvent() takes 2 off each side again: a
        // size of 26 makes a widget of 30 with the symbol drawn in the inner 26.
        setFixedSize(size + 4, size + 4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::Theme theme = ui::Theme::of(this);
        // The colour depends on the backdrop, so it is worked out while painting and not in the
        // constructor, where the widget may not yet sit on its final background.
        const QColor color = theme.readable(reportInk(m_type).in(theme), ui::Style::backdrop(this));
        Symbols::paint(painter, QRectF(rect()).adjusted(2, 2, -2, -2), m_symbol, color);
    }

private:
    QString m_symbol;
    int m_size;
    ReportType m_type;
};

// --- Cards --------------------------------------------------------------------------------------

ui::Card *card(QWidget *parent, const ui::Ink &fill, double radius, int inset)
{
    // The parent owns the card, so callers keep a plain pointer and do not delete it.
    auto *box = new ui::Card(parent);
    box->setFill(fill);
    box->setOutline(std::nullopt);
    box->setRadius(radius);
    box->setContentsMargins(inset, inset, inset, inset);
    return box;
}

QWidget *headerCard(ReportType type, const ui::TextStyle &titleStyle, QWidget *parent)
{
    auto *box = card(parent, ColorRole::surface, 12, 20);
    box->setObjectName(u"reportHeader"_s);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(16);

    // The badge is filled with the report's own colour at 12 percent, which leaves the
    // full-strength symbol readable on it. The symbol widget is 30 wide, so centring it in 56
    // leaves 13 around it.
    auto *badge = card(box, reportInk(type).withAlpha(0.12), 12, 0);
    badge->setFixedSize(56, 56);
    auto *badgeLayout = new QHBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(new ReportSymbol(icon(type), 26, type, badge), 0, Qt::AlignCenter);
    row->addWidget(badge);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new ui::Label(title(type), titleStyle, ColorRole::text, box));
    auto *description = new ui::Label(summary(type), Text::body, ColorRole::secondaryText, box);
    description->setWordWrap(true);
    texts->addWidget(description);
    // The stretch gives the texts the width left over by the badge, which is the width the
    // description wraps to.
    row->addLayout(texts, 1);
    return box;
}

// --- Record count ------------------------------------------------------------------------------

QWidget *countCard(ReportsView &view, ReportType type, QWidget *parent)
{
    auto *box = new ui::Card(parent);
    box->setObjectName(u"recordCountCard"_s);
    box->setFill(reportInk(type).withAlpha(0.06));
    box->setOutline(reportInk(type).withAlpha(0.2), 1);
    box->setRadius(10);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(new ReportSymbol(u"number.circle.fill"_s, 20, type, box));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *count = new ui::Label(QString(), Text::headline, ColorRole::text, box);
    count->setObjectName(u"recordCount"_s);
    texts->addWidget(count);
    texts->addWidget(new ui::Label(u"available for export"_s, Text::subheadline, ColorRole::secondaryText, box));
    row->addLayout(texts);
    row->addStretch(1);
    auto *none = new ui::Label(u"No data yet"_s, Text::subheadline, Tint::orange, box);
    none->setObjectName(u"noDataYet"_s);
    row->addWidget(none);

    // The labels are captured as pointers and the view by reference. That holds because the labels
    // are children of the box and the box is the context of the connection below: once the box is
    // gone, the lambda is no longer called.
    const auto refresh = [&view, type, count, none] {
        const qint64 records = view.recordCount(type);
        count->setText(LocaleFormat::counted(records, u"record"));
        none->setVisible(records == 0);
    };
    // The first call fills the labels at once, since no change signal need arrive before the page
    // is shown.
    refresh();
    QObject::connect(&view, &ReportsView::changed, box, refresh);
    return box;
}

// --- Status line and export bar --------------------------------------------------------------------

QWidget *statusLine(ReportsView &view, QWidget *parent)
{
    auto *box = card(parent, ColorRole::surface, 8, 12);
    box->setObjectName(u"statusLine"_s);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    auto *symbol = new ui::SymbolLabel(QString(), 14, Tint::green, box);
    row->addWidget(symbol);
    auto *message = new ui::Label(QString(), Text::body, ColorRole::text, box);
    message->setObjectName(u"statusMessage"_s);
    // Plain text keeps Qt from taking a message that contains angle brackets, for instance in a
    // file name, for rich text and hiding part of it.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(message, 1);

    const auto refresh = [&view, box, symbol, message] {
        const QString &text = view.state().statusMessage;
        box->setVisible(!text.isEmpty());
        // Success is read from the message itself: a text with this mark gets the green check, and
        // a text without it the orange exclamation mark. Code that sets statusMessage has to keep
        // the mark in its success texts, or a finished export will look like a problem.
        const bool success = text.contains(u"✅"_s);
        symbol->setSymbol(success ? u"checkmark.circle.fill"_s : u"exclamationmark.circle.fill"_s);
        symbol->setInk(success ? Tint::green : Tint::orange);
        message->setText(text);
    };
    refresh();
    QObject::connect(&view, &ReportsView::changed, box, refresh);
    return box;
}

QWidget *exportBar(ReportsView &view, ReportType type, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(u"exportBar"_s);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    // Reports exported record by record from a picker have no use for the two general buttons.
    // They still get a bar, holding nothing but the stretch, so the caller can add it to the page
    // without a special case.
    if (isExportedFromPicker(type))
        return bar;

    auto *busy = new QWidget(bar);
    auto *busyRow = new QHBoxLayout(busy);
    busyRow->setContentsMargins(0, 0, 0, 0);
    busyRow->setSpacing(8);
    busyRow->addWidget(new ui::Spinner(14, ColorRole::secondaryText, busy));
    busyRow->addWidget(new ui::Label(u"Generating…"_s, Text::body, ColorRole::secondaryText, busy));
    row->addWidget(busy);

    auto *csv = new ui::PillButton(u"Export CSV"_s, ColorRole::accent, ui::Fill::bordered, bar);
    csv->setObjectName(u"exportCSV"_s);
    csv->setSymbol(u"doc.text"_s);
    auto *pdf = new ui::PillButton(u"Export PDF"_s, ColorRole::accent, ui::Fill::solid, bar);
    pdf->setObjectName(u"exportPDF"_s);
    pdf->setSymbol(u"doc.richtext"_s);
    row->addWidget(csv);
    row->addWidget(pdf);
    // Both buttons start the same export and differ in the format they pass. The type is captured
    // by value, as the parameter is gone by the time of a click.
    QObject::connect(
        csv, &QAbstractButton::clicked, &view, [&view, type] { view.startExport(type, ExportFormat::csv); });
    QObject::connect(
        pdf, &QAbstractButton::clicked, &view, [&view, type] { view.startExport(type, ExportFormat::pdf); });

    // While an export runs, the spinner takes the place of both buttons, so this bar offers no way
    // to start a second one. The buttons come back with the first change signal after isGenerating
    // is cleared.
    const auto refresh = [&view, type, busy, csv, pdf] {
        const bool generating = view.state().isGenerating;
        busy->setVisible(generating);
        csv->setVisible(!generating);
        pdf->setVisible(!generating);
        // A report that needs no vessel stays enabled even when there is none. For the others the
        // selected vessel has to resolve to an actual record, so a selection that leads to no
        // vessel disables both buttons.
        const bool enabled = !exportNeedsVessel(type) || view.state().selectedVessel(view.viewModel()).has_value();
        csv->setEnabled(enabled);
        pdf->setEnabled(enabled);
    };
    refresh();
    QObject::connect(&view, &ReportsView::changed, bar, refresh);
    return bar;
}

// --- Passage and guest pickers -----------------------------------------------------------------------

QString vesselNameForPickers(const ReportsView &view)
{
    const std::optional<Vessel> vessel = view.state().selectedVessel(view.viewModel());
    // The generic word keeps the PDF's vessel name filled when no vessel can be resolved.
    return vessel ? vessel->name : u"Vessel"_s;
}

// The passages the trip report page offers: what its count and the ship's log report select for
// the centre's vessel (the date range and the captain included), newest first.
QList<ShipsLogEntry> pickerPassages(const ReportsView &view)
{
    const std::optional<QUuid> vessel = view.state().effectiveVesselID(view.viewModel());
    // Without a vessel the list is empty and the picker shows its text for none, instead of
    // running the selection with no vessel to match.
    if (!vessel)
        return {};
    // The PDF format is passed for its order: selectShipsLog() sorts newest first for PDF and
    // leaves the store's order for CSV.
    return selectShipsLog(view.state(), view.viewModel(), vessel, ExportFormat::pdf);
}

QList<GuestProfile> pickerGuests(const ReportsView &view)
{
    const std::optional<QUuid> vessel = view.state().effectiveVesselID(view.viewModel());
    if (!vessel)
        return {};
    // Guests are chosen by vessel alone. The centre's other filters are not passed on, so a date
    // range does not shorten this list.
    return selectGuests(view.viewModel(), vessel);
}

PickerRow passageRow(const ShipsLogEntry &entry)
{
    PickerRow row;
    row.symbol = u"point.topleft.down.curvedto.point.bottomright.up"_s;
    row.symbolInk = Tint::purple;
    // An unnamed port becomes a dash, so the title keeps its shape: no departure and an arrival at
    // Nice reads "— → Nice".
    const auto port = [](const QString &name) { return name.isEmpty() ? u"—"_s : name; };
    row.title = port(entry.departurePort) + u" → "_s + port(entry.arrivalPort);
    const QLocale locale;
    // The moment is converted to the zone in which dateWindow() cuts its days. Shown in another
    // zone, a passage near midnight could carry a date outside the range it was selected for.
    const QDateTime local = entry.date.toTimeZone(Clock::timeZone());
    row.subtitle = locale.toString(local.date(), LocaleFormat::dateFormat(locale)) + u", "_s
        + LocaleFormat::timeText(local.time(), locale);
    // A count of zero is left out, so the row shows the crew or guest symbol just when there is
    // something to count.
    if (!entry.crewRoster.isEmpty())
        row.counts.append({entry.crewRoster.size(), u"person.3.fill"_s});
    if (!entry.guests.isEmpty())
        row.counts.append({entry.guests.size(), u"person.crop.circle"_s});
    return row;
}

PickerRow guestRow(const GuestProfile &guest)
{
    PickerRow row;
    row.avatar = true;
    const QString initials = guest.initials();
    // The letter G stands in for a guest without initials, so the avatar is not blank.
    row.initials = initials.isEmpty() ? u"G"_s : initials;
    row.avatarFill = guest.isVIP ? ui::Ink(Tint::yellow).withAlpha(0.25) : ui::Ink(Tint::pink).withAlpha(0.15);
    row.avatarInk = guest.isVIP ? Tint::orange : Tint::pink;
    row.title = guest.displayName();
    // The marks are independent and keep this order: a VIP with a severe allergy shows the star
    // first and then the warning triangle, while lesser severities get no triangle.
    if (guest.isVIP)
        row.marks.append({u"star.fill"_s, Tint::yellow});
    if (guest.allergies.severity == GuestAllergySeverity::severe)
        row.marks.append({u"exclamationmark.triangle.fill"_s, Tint::red});
    row.subtitle = guest.partyGroup;
    return row;
}

// A picker card: its title and note, then one row per record with its Export button, or the text
// for none.
template <typename Record>
QWidget *pickerCard(ReportsView &view, QWidget *parent, const QString &name, const QString &heading,
    const QString &note, std::function<QList<Record>(const ReportsView &)> records,
    std::function<PickerRow(const Record &)> makeRow, std::function<void(ReportsView &, const Record &)> exportOne,
    std::function<QString(const ReportsView &)> emptyText)
{
    // The four function parameters are what sets one picker apart from another: where the records
    // come from, how one becomes a row, what its button does and what an empty list says. They are
    // copied into the lambdas below, because those outlive this call.
    auto *box = card(parent, ui::Ink(ColorRole::surface).withAlpha(0.5), 12, 20);
    box->setObjectName(name + u"Picker"_s);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    column->addWidget(new ui::Label(heading, Text::body.semibold(), ColorRole::text, box));
    auto *noteLabel = new ui::Label(note, Text::footnote, ColorRole::secondaryText, box);
    noteLabel->setWordWrap(true);
    column->addWidget(noteLabel);
    auto *list = new PickerList(box);
    list->setObjectName(name + u"List"_s);
    column->addWidget(list);
    auto *none = new ui::Label(QString(), Text::subheadline, ColorRole::secondaryText, box);
    none->setObjectName(u"pickerEmpty"_s);
    none->setContentsMargins(0, 6, 0, 0);
    none->setWordWrap(true);
    column->addWidget(none);

    // The records the rows show now, for their Export buttons.
    auto shown = std::make_shared<QList<Record>>();
    // The handler receives a row number, not a record, and looks it up in `shown`, the list it
    // shares with refresh(). The shared pointer keeps that list alive for as long as either lambda
    // exists. A number outside the list is ignored.
    QObject::connect(list, &PickerList::exportRequested, box, [&view, shown, exportOne](int row) {
        if (row >= 0 && row < shown->size())
            exportOne(view, shown->at(row));
    });
    const auto refresh = [&view, list, none, records, makeRow, emptyText, shown] {
        QList<Record> fresh = records(view);
        // Unchanged records keep the rows made and the row in focus.
        if (fresh != *shown) {
            *shown = std::move(fresh);
            // The rows read the records they were made for, not those of a later refresh.
            const std::shared_ptr<const QList<Record>> made = std::make_shared<const QList<Record>>(*shown);
            // Rows are made on request from an index, possibly long after this refresh has
            // returned. The closure therefore holds its own constant snapshot, which lives until
            // the list drops the closure.
            list->rows()->setRows(made->size(), [made, makeRow](qsizetype i) { return makeRow(made->at(i)); });
        }
        // These lines run even when the records are unchanged. On the first call an empty result
        // equals the empty `shown`, yet the visibility still has to be set. Later, switching the
        // date filter can change the empty text while the list stays empty.
        list->setVisible(!shown->isEmpty());
        none->setVisible(shown->isEmpty());
        none->setText(shown->isEmpty() ? emptyText(view) : QString());
    };
    refresh();
    QObject::connect(&view, &ReportsView::changed, box, refresh);
    return box;
}

QWidget *passagePicker(ReportsView &view, QWidget *parent)
{
    // The record type is written out because the compiler cannot deduce it from functions and
    // lambdas passed to std::function parameters.
    return pickerCard<ShipsLogEntry>(
        view, parent, u"passage"_s, u"Select a passage to export"_s,
        u"Each trip report includes the voyage summary, crew duty roster, and guest passenger manifest."_s,
        pickerPassages, passageRow,
        [](ReportsView &view, const ShipsLogEntry &entry) {
            // The vessel's name is read at the moment of the click, so the export carries the
            // current name and not the one from when the page was built.
            TripReportPDF::saveWithPanel(entry, vesselNameForPickers(view), &view);
        },
        [](const ReportsView &view) {
            // The sentence names the date range when the filter is on, which hints at why the list
            // may be empty: "No ship's-log passages for this vessel in the selected date range."
            return u"No ship's-log passages for this vessel"_s
                + (view.state().useDateFilter ? u" in the selected date range"_s : QString()) + u"."_s;
        });
}

QWidget *guestPicker(ReportsView &view, QWidget *parent)
{
    return pickerCard<GuestProfile>(
        view, parent, u"guest"_s, u"Select a guest to export"_s,
        u"Each guest report includes basic info, allergy alerts, food, watersports, beverages, sundries, and notes."_s,
        pickerGuests, guestRow,
        [](ReportsView &view, const GuestProfile &guest) {
            GuestPreferencesPDF::exportPDF(&view, guest, vesselNameForPickers(view));
        },
        [](const ReportsView &) {
            return u"No guest profiles for this vessel yet. Go to the Guests tab to add one."_s;
        });
}

// --- Pages --------------------------------------------------------------------------------------

} // namespace

QWidget *makeReportPage(ReportsView &view, ReportType type)
{
    // The page is created without a parent, so the caller takes ownership, usually by placing it
    // in a layout or container.
    auto *page = new QWidget;
    page->setObjectName(u"reportPage:"_s + title(type));
    if (!hasFilterCardAndExportBar(type)) {
        // "Yard & Refit" shows its totals and report cards, the work-order report its list.
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(24);
        column->addWidget(headerCard(type, Text::screenTitle.semibold(), page));
        // The edit has an empty body and changes no field itself. It is run for what edit() does
        // around a change once the picker reports one.
        const auto redraw = [&view] { view.edit([](ReportsState &) {}); };
        if (type == ReportType::yardRefit) {
            auto *picker = new YardReportPicker(view.m_state, view.viewModel(), page);
            QObject::connect(picker, &YardReportPicker::reportChosen, &view,
                [&view](ReportType chosen) { view.chooseYardReport(chosen); });
            QObject::connect(picker, &YardReportPicker::stateChanged, &view, redraw);
            QObject::connect(&view, &ReportsView::changed, picker, &YardReportPicker::refresh);
            // The picker takes the remaining height, so this branch needs no stretch at the end as
            // the filter pages do.
            column->addWidget(picker, 1);
        } else {
            auto *picker = new WorkOrderPicker(view.m_state, view.viewModel(), page);
            QObject::connect(picker, &WorkOrderPicker::stateChanged, &view, redraw);
            QObject::connect(&view, &ReportsView::changed, picker, &WorkOrderPicker::refresh);
            column->addWidget(picker, 1);
        }
        return page;
    }

    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(24);
    column->addWidget(headerCard(type, Text::largeTitle.semibold(), page));

    auto *filters = card(page, ColorRole::surface, 12, 20);
    filters->setObjectName(u"filterCard"_s);
    auto *filtersLayout = new QVBoxLayout(filters);
    filtersLayout->setContentsMargins(20, 20, 20, 20);
    // makeFiltersPanel() is not told about the card. Adding its widget to the card's layout makes
    // it a child of the card, which then deletes it.
    filtersLayout->addWidget(makeFiltersPanel(view, type));
    column->addWidget(filters);

    column->addWidget(countCard(view, type, page));
    // A picker comes between the count and the status line, so the outcome of an export appears
    // below the list it was started from.
    if (type == ReportType::tripReport)
        column->addWidget(passagePicker(view, page));
    if (type == ReportType::guestPreferences)
        column->addWidget(guestPicker(view, page));
    column->addWidget(statusLine(view, page));
    column->addWidget(exportBar(view, type, page));
    // The stretch soaks up spare height and keeps the cards at their natural size at the top of a
    // tall window.
    column->addStretch(1);
    return page;
}

} // namespace reports
