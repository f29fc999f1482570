#include "features/home/HomeSections.h"

#include "app/AppNotificationNames.h"
#include "app/AppNotifications.h"
#include "app/Shell.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "features/home/HomeFigures.h"
#include "features/home/TaskDonutRing.h"
#include "features/weather/WeatherWidget.h"
#include "model/Clock.h"
#include "model/RawEnum.h"
#include "platform/AttachmentStore.h"
#include "platform/NotificationCenter.h"
#include "store/AppViewModel.h"
#include "store/ISMCheckLibrary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::ColorRole;
using ui::Tint;

namespace HomeSections {

namespace {

namespace Text = ui::Text;

void navigate(QWidget *page, AppTab tab)
{
    if (Shell *shell = page ? Shell::of(page) : nullptr)
        shell->showTab(tab);
    else
        AppNotifications::postNavigateToTab(tab);
}

// Record text (names, titles) shows as typed, never as markup.
ui::Label *plainLabel(const QString &text, const ui::TextStyle &style, const ui::Ink &ink = ColorRole::text)
{
    auto *label = new ui::Label(text, style, ink);
    label->setTextFormat(Qt::PlainText);
    return label;
}

ui::Label *oneLine(ui::Label *label)
{
    label->setWordWrap(false);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QHBoxLayout *row(int spacing, QWidget *host = nullptr)
{
    auto *layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout *column(int spacing, QWidget *host = nullptr)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

ui::Card *frame(const ui::Ink &fill, std::optional<ui::Ink> outline, double radius)
{
    auto *card = new ui::Card;
    card->setFill(fill);
    card->setOutline(outline, 1);
    card->setRadius(radius);
    return card;
}

// A band across the panel in the surface colour (header rows and table headers).
ui::Card *band()
{
    return frame(ColorRole::surface, std::nullopt, 0);
}

// The coloured bar left of a panel, with the panel.
QWidget *accentBar(const ui::Ink &colour, QWidget *panel)
{
    auto *host = new QWidget;
    auto *layout = row(8, host);
    auto *bar = frame(colour, std::nullopt, 2);
    bar->setFixedWidth(4);
    layout->addWidget(bar);
    layout->addWidget(panel, 1);
    return host;
}

// A panel of the dashboard: the window colour, rounded 10, a 1-point outline.
ui::Card *panelFrame(const ui::Ink &outline, QVBoxLayout **content)
{
    auto *card = frame(ColorRole::window, outline, 10);
    *content = column(0, card);
    return card;
}

QWidget *panelHeader(const QString &title)
{
    auto *header = band();
    auto *layout = row(8, header);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->addWidget(new ui::Label(title, Text::callout.semibold()));
    layout->addStretch(1);
    return header;
}

QWidget *panelEmptyMessage(const QString &text)
{
    auto *label = new ui::Label(text, Text::callout, ColorRole::secondaryText);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(16, 16, 16, 16);
    return label;
}

ui::Divider *divider(double alpha = 1.0)
{
    auto *line = new ui::Divider;
    line->setInk(ui::Ink(ColorRole::separator).withAlpha(alpha));
    return line;
}

// The heading of a summary card: symbol and title, a spacer and a small plain button.
QWidget *cardHeader(const QString &symbol, const QString &title, const QString &button, std::function<void()> action,
    QMargins margins)
{
    auto *header = new QWidget;
    auto *layout = row(6, header);
    layout->setContentsMargins(margins);
    layout->addWidget(new ui::SymbolLabel(symbol, 15, ColorRole::text));
    layout->addWidget(new ui::Label(title, Text::headline));
    layout->addStretch(1);
    if (!button.isEmpty()) {
        auto *link = new ui::PillButton(button, ColorRole::accentText, ui::Fill::plain);
        link->setTextStyle(Text::footnote);
        link->setPadding(0, 0);
        link->setCursor(Qt::PointingHandCursor);
        QObject::connect(link, &QPushButton::clicked, link, std::move(action));
        layout->addWidget(link);
    }
    return header;
}

QWidget *cardEmptyState(const QString &symbol, const QString &text)
{
    auto *host = new QWidget;
    auto *layout = column(6, host);
    layout->setContentsMargins(0, 24, 0, 24);
    auto *icon = new ui::SymbolLabel(symbol, 22, ColorRole::secondaryText);
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto *label = new ui::Label(text, Text::footnote, ColorRole::secondaryText);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return host;
}

// A table cell: leading-aligned text with 10 points either side and a separator line at its end.
class TableCell : public QWidget {
public:
    TableCell(ui::Label *label, int width) : m_label(label)
    {
        auto *layout = row(0, this);
        layout->setContentsMargins(10, 0, 10, 0);
        label->setWordWrap(false);
        layout->addWidget(label);
        if (width > 0) {
            setFixedWidth(width + 20);
        } else {
            label->setMinimumWidth(0);
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            setMinimumWidth(80);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(width() - 1, 4, 1, height() - 8), ui::Theme::of(this).color(ColorRole::separator));
    }

private:
    ui::Label *m_label;
};

struct Column {
    QString title;
    int width; // 0: takes the width left over
};

QWidget *tableRow(const QList<Column> &columns, const QList<ui::Label *> &cells, int height, std::optional<ui::Ink> fill)
{
    auto *rowWidget = frame(fill.value_or(ui::Ink(ColorRole::window).withAlpha(0)), std::nullopt, 0);
    rowWidget->setFixedHeight(height);
    auto *layout = row(0, rowWidget);
    for (qsizetype i = 0; i < columns.size(); ++i)
        layout->addWidget(new TableCell(cells.value(i), columns[i].width), columns[i].width == 0 ? 1 : 0);
    return rowWidget;
}

QWidget *tableHeader(const QList<Column> &columns, int height)
{
    QList<ui::Label *> cells;
    for (const Column &c : columns)
        cells.append(new ui::Label(c.title, Text::callout.semibold(), ColorRole::secondaryText));
    auto *header = tableRow(columns, cells, height, std::nullopt);
    static_cast<ui::Card *>(header)->setFill(ColorRole::surface);
    return header;
}

ui::Label *cell(const QString &text, bool semibold = false, const ui::Ink &ink = ColorRole::text)
{
    return plainLabel(text, semibold ? Text::callout.semibold() : Text::callout, ink);
}

std::optional<ui::Ink> stripe(qsizetype position, double alpha)
{
    if (position % 2 == 0)
        return ui::Ink(ColorRole::surface).withAlpha(alpha);
    return std::nullopt;
}

// --- Summary cards --------------------------------------------------------------------------------

// The selected vessel's photo, scaled to fill and cropped; the placeholder when there is none.
class VesselPhoto : public QWidget {
public:
    explicit VesselPhoto(QImage image) : m_image(std::move(image))
    {
        setMinimumSize(160, 120);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = rect();
        QPainterPath clip;
        clip.addRoundedRect(area, 6, 6);
        painter.setClipPath(clip);
        const ui::Theme theme = ui::Theme::of(this);
        if (m_image.isNull()) {
            painter.fillRect(area, ui::withAlpha(theme.color(ColorRole::accent), 0.08));
            return; // the symbol is a child label
        }
        const QSizeF scaled = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(area.center().x() - scaled.width() / 2, area.center().y() - scaled.height() / 2,
            scaled.width(), scaled.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
};

QWidget *vesselCard(const Context &context, const Vessel &vessel)
{
    auto *card = frame(ColorRole::window, std::nullopt, 14);
    card->setObjectName(u"vesselCard"_s);
    auto *layout = column(0, card);
    auto *header = new QWidget;
    auto *headerRow = row(6, header);
    headerRow->setContentsMargins(16, 14, 16, 6);
    headerRow->addWidget(new ui::SymbolLabel(u"ferry.fill"_s, 15, ColorRole::text));
    headerRow->addWidget(new ui::Label(u"Vessel"_s, Text::headline));
    headerRow->addStretch(1);
    auto *profile = new ui::PillButton(u"Vessel Profile"_s, ColorRole::accentText, ui::Fill::plain);
    profile->setTextStyle(Text::footnote);
    profile->setPadding(0, 0);
    QWidget *page = context.page;
    QObject::connect(profile, &QPushButton::clicked, profile, [page] { navigate(page, AppTab::settings); });
    headerRow->addWidget(profile);
    layout->addWidget(header);

    auto *name = oneLine(plainLabel(vessel.name, Text::title3));
    name->setContentsMargins(16, 0, 16, 6);
    layout->addWidget(name);

    // The counter ties the card to downloaded photos: a new value means a new file to read.
    (void)context.vm.vesselPhotoCacheVersion();
    QImage image;
    const auto bytes = context.vm.attachments().loadAttachmentFile(
        vessel.id.toString(QUuid::WithoutBraces).toLower() + u".jpg"_s, u"vessel_photos"_s,
        context.vm.currentStorageUserKey());
    if (bytes)
        image.loadFromData(*bytes);
    auto *photoHost = new QWidget;
    auto *photoLayout = column(0, photoHost);
    photoLayout->setContentsMargins(16, 0, 16, 14);
    auto *photo = new VesselPhoto(image);
    photo->setObjectName(image.isNull() ? u"vesselPhotoPlaceholder"_s : u"vesselPhoto"_s);
    if (image.isNull()) {
        auto *symbol = new ui::SymbolLabel(u"ferry.fill"_s, 40, ui::Ink(ColorRole::accentText).withAlpha(0.4));
        symbol->setAlignment(Qt::AlignCenter);
        column(0, photo)->addWidget(symbol);
    }
    photoLayout->addWidget(photo, 1);
    layout->addWidget(photoHost, 1);
    return card;
}

ui::Card *summaryFrame()
{
    auto *card = frame(ColorRole::window, ui::Ink(ColorRole::secondaryText).withAlpha(0.08), 14);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return card;
}

Tint overviewTint(HomeFigures::OverviewItem::Kind kind)
{
    switch (kind) {
    case HomeFigures::OverviewItem::Kind::event: return Tint::blue;
    case HomeFigures::OverviewItem::Kind::agenda: return Tint::indigo;
    case HomeFigures::OverviewItem::Kind::overdueTask: return Tint::red;
    case HomeFigures::OverviewItem::Kind::dueSoonTask: return Tint::orange;
    }
    return Tint::blue;
}

// The dot of a timeline row and, below it, the line to the next row's dot.
class TimelineMarker : public QWidget {
public:
    TimelineMarker(Tint tint, bool connects) : m_tint(tint), m_connects(connects) { setFixedWidth(8); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor colour = ui::Theme::of(this).tint(m_tint);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(0, 4, 8, 8));
        if (m_connects)
            painter.fillRect(QRectF(3.25, 12, 1.5, height() - 12), ui::withAlpha(colour, 0.25));
    }

private:
    Tint m_tint;
    bool m_connects;
};

QWidget *todayOverview(const Context &context)
{
    auto *card = summaryFrame();
    card->setObjectName(u"todayOverview"_s);
    auto *layout = column(0, card);
    QWidget *page = context.page;
    layout->addWidget(cardHeader(u"calendar"_s, u"Today's Overview"_s, u"View Full Schedule"_s,
        [page] { navigate(page, AppTab::calendar); }, {16, 14, 16, 10}));
    const auto items = HomeFigures::todayItems(context.vm.calendarEvents(), context.crewBoardPosts,
        context.vm.tasks(), context.vm.selectedVesselID(), context.vm.selectedVessel(), context.now, Clock::timeZone());
    if (items.isEmpty()) {
        layout->addWidget(cardEmptyState(u"calendar.badge.clock"_s, u"Nothing scheduled today"_s));
        layout->addStretch(1);
        return card;
    }
    auto *list = new QWidget;
    auto *rows = column(0, list);
    rows->setContentsMargins(16, 0, 16, 14);
    const QLocale locale;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto &item = items[i];
        const bool last = i == items.size() - 1;
        auto *line = new QWidget;
        auto *lineLayout = row(10, line);
        lineLayout->setContentsMargins(0, 0, 0, last ? 0 : 6);
        auto *marker = new TimelineMarker(overviewTint(item.kind), !last);
        marker->setMinimumHeight(last ? 12 : 34);
        lineLayout->addWidget(marker);
        auto *texts = column(1);
        QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
        timeFormat.remove(u":ss"_s); // a time of day, to the minute
        texts->addWidget(new ui::Label(locale.toString(item.time.toTimeZone(Clock::timeZone()).time(), timeFormat),
            Text::caption.semibold(), ColorRole::secondaryText));
        texts->addWidget(oneLine(plainLabel(item.title, Text::subheadline.medium())));
        texts->addWidget(oneLine(plainLabel(item.subtitle, Text::caption, ColorRole::secondaryText)));
        lineLayout->addLayout(texts, 1);
        rows->addWidget(line);
    }
    layout->addWidget(list);
    layout->addStretch(1);
    return card;
}

// A crew board notice: the whole row answers a click by opening the board.
class NoticeRow : public ui::Card {
public:
    NoticeRow() { setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            NotificationCenter::shared().post(AppNotificationName::openCrewBoard);
    }
};

QWidget *crewBoardCard(const Context &context)
{
    auto *card = summaryFrame();
    card->setObjectName(u"crewBoardCard"_s);
    auto *layout = column(0, card);
    layout->addWidget(cardHeader(u"pin.fill"_s, u"Crew Board"_s, u"View All"_s,
        [] { NotificationCenter::shared().post(AppNotificationName::openCrewBoard); }, {16, 14, 16, 10}));
    const auto posts = HomeFigures::crewBoardCardPosts(context.crewBoardPosts, context.now);
    if (posts.isEmpty()) {
        layout->addWidget(cardEmptyState(u"pin.slash"_s, u"No active announcements"_s));
        layout->addStretch(1);
        return card;
    }
    auto *list = new QWidget;
    auto *rows = column(6, list);
    rows->setContentsMargins(12, 0, 12, 14);
    for (const CrewBoardPost &post : posts) {
        auto *notice = new NoticeRow;
        notice->setFill(ui::Ink(ColorRole::secondaryText).withAlpha(0.04));
        notice->setOutline(std::nullopt);
        notice->setRadius(8);
        auto *line = row(8, notice);
        line->setContentsMargins(8, 6, 8, 6);
        const Tint tint = ui::tintNamed(QString::fromUtf8(enumRow(post.type).color));
        auto *badge = frame(ui::Ink(tint).withAlpha(0.12), std::nullopt, 7);
        badge->setFixedSize(28, 28);
        auto *symbol = new ui::SymbolLabel(QString::fromUtf8(enumRow(post.type).icon), 12, tint);
        symbol->setAlignment(Qt::AlignCenter);
        column(0, badge)->addWidget(symbol);
        line->addWidget(badge);
        auto *texts = column(1);
        texts->addWidget(oneLine(plainLabel(post.title.isEmpty() ? post.body : post.title, Text::subheadline.medium())));
        texts->addWidget(new ui::Label(rawValue(post.type), Text::caption, ColorRole::secondaryText));
        line->addLayout(texts, 1);
        if (HomeFigures::isNewPost(post, context.now)) {
            auto *mark = new ui::Label(u"NEW"_s, ui::TextStyle {8, QFont::Bold}, Tint::blue);
            mark->setObjectName(u"newMark"_s);
            line->addWidget(mark);
        }
        if (post.isPinned)
            line->addWidget(new ui::SymbolLabel(u"pin.fill"_s, 10, Tint::orange));
        rows->addWidget(notice);
    }
    layout->addWidget(list);
    layout->addStretch(1);
    return card;
}

QWidget *legendLine(Tint tint, int count, const QString &label)
{
    auto *host = new QWidget;
    auto *layout = row(6, host);
    auto *dot = frame(tint, std::nullopt, 4);
    dot->setFixedSize(8, 8);
    layout->addWidget(dot);
    layout->addWidget(new ui::Label(QString::number(count), Text::body.bold()));
    layout->addWidget(new ui::Label(label, Text::footnote, ColorRole::secondaryText));
    layout->addStretch(1);
    return host;
}

QWidget *tasksCard(const Context &context)
{
    auto *card = summaryFrame();
    card->setObjectName(u"tasksCard"_s);
    auto *layout = column(0, card);
    QWidget *page = context.page;
    layout->addWidget(cardHeader(u"checkmark.circle.fill"_s, u"Tasks"_s, u"View All"_s,
        [page] { navigate(page, AppTab::tasks); }, {16, 14, 16, 6}));
    const auto counts = HomeFigures::fleetTaskCounts(context.vm.vessels(), context.vm.tasks());
    if (counts.total == 0) {
        layout->addWidget(cardEmptyState(u"checkmark.circle"_s, u"No open tasks"_s));
        layout->addStretch(1);
        return card;
    }
    auto *body = new QWidget;
    auto *bodyRow = row(16, body);
    bodyRow->setContentsMargins(16, 0, 16, 16);
    auto *ring = new TaskDonutRing(counts);
    auto *centre = column(0, ring);
    centre->addStretch(1);
    auto *total = new ui::Label(QString::number(counts.total), Text::heroSmall.bold());
    total->setAlignment(Qt::AlignCenter);
    centre->addWidget(total);
    auto *open = new ui::Label(u"Open"_s, Text::caption, ColorRole::secondaryText);
    open->setAlignment(Qt::AlignCenter);
    centre->addWidget(open);
    centre->addStretch(1);
    bodyRow->addWidget(ring);
    auto *legend = column(8);
    legend->addWidget(legendLine(Tint::red, counts.overdue, u"Overdue"_s));
    legend->addWidget(legendLine(Tint::orange, counts.dueSoon, u"Due Soon"_s));
    legend->addWidget(legendLine(Tint::green, counts.onTrack, u"On Track"_s));
    bodyRow->addLayout(legend, 1);
    layout->addWidget(body);
    layout->addStretch(1);
    return card;
}

// --- Tiles ----------------------------------------------------------------------------------------

QWidget *tile(const QString &symbol, const ui::Ink &tint, const QString &value, const QString &label)
{
    auto *card = frame(tint.withAlpha(0.07), tint.withAlpha(0.20), 10);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card->setMinimumWidth(0);
    auto *layout = column(8, card);
    layout->setContentsMargins(8, 16, 8, 16);
    auto *icon = new ui::SymbolLabel(symbol, 22, tint);
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto *number = new ui::Label(value, Text::heroSmall.bold(), tint);
    number->setObjectName(u"tileValue"_s);
    number->setAlignment(Qt::AlignCenter);
    layout->addWidget(number);
    auto *caption = new ui::Label(label, Text::callout.medium(), ColorRole::secondaryText);
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    layout->addWidget(caption);
    return card;
}

// --- Count badges ---------------------------------------------------------------------------------

QWidget *countBadge(int value, const ui::Ink &colour, const QString &label)
{
    auto *badge = frame(colour.withAlpha(0.08), std::nullopt, 5);
    badge->setFixedWidth(56);
    auto *layout = column(1, badge);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *number = new ui::Label(QString::number(value), Text::headline.bold(), colour);
    number->setAlignment(Qt::AlignCenter);
    layout->addWidget(number);
    auto *caption = new ui::Label(label, Text::caption2.semibold().spaced(0.3), ColorRole::secondaryText);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    return badge;
}

// The stacked bar of one vessel's task status.
class TaskStatusBar : public QWidget {
public:
    explicit TaskStatusBar(HomeFigures::TaskCounts counts) : m_counts(counts) { setFixedHeight(8); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ui::Theme theme = ui::Theme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 3, 3);
        painter.setClipPath(clip);
        const double w = width();
        if (m_counts.total == 0) {
            painter.fillRect(QRectF(0, 0, w, 8), ui::withAlpha(theme.color(ColorRole::secondaryText), 0.12));
            return;
        }
        const double m = std::max(m_counts.total, 1);
        double x = 0;
        const std::array<std::pair<int, QColor>, 3> parts {std::pair {m_counts.overdue, theme.tint(Tint::statusRed)},
            std::pair {m_counts.dueSoon, theme.tint(Tint::statusAmber)},
            std::pair {m_counts.onTrack, theme.color(ColorRole::accent)}};
        for (const auto &[count, colour] : parts) {
            if (count <= 0)
                continue;
            const double segment = count * w / m;
            painter.fillRect(QRectF(x, 0, segment, 8), colour);
            x += segment + 1;
        }
    }

private:
    HomeFigures::TaskCounts m_counts;
};

QWidget *documentRow(const ShipDocument &document, const ui::Ink &colour)
{
    auto *host = new QWidget;
    auto *layout = row(10, host);
    layout->setContentsMargins(14, 5, 14, 5);
    auto *symbol = new ui::SymbolLabel(icon(document.category), 14, colour);
    symbol->setFixedWidth(18);
    layout->addWidget(symbol);
    auto *titles = column(1);
    titles->addWidget(oneLine(
        plainLabel(document.title.isEmpty() ? u"Untitled Document"_s : document.title, Text::callout.medium())));
    titles->addWidget(new ui::Label(rawValue(document.category), Text::callout, ColorRole::secondaryText));
    layout->addLayout(titles, 1);
    auto *expiry = column(1);
    auto *date = new ui::Label(document.expiryDateText(), Text::callout.medium(), colour);
    date->setAlignment(Qt::AlignRight);
    expiry->addWidget(date);
    if (const auto days = document.daysUntilExpiry()) {
        auto *count = new ui::Label(HomeFigures::dayCountText(*days), Text::callout, colour);
        count->setAlignment(Qt::AlignRight);
        expiry->addWidget(count);
    }
    layout->addLayout(expiry);
    return host;
}

ui::Label *sectionCaption(const QString &text, const ui::Ink &colour)
{
    auto *label = new ui::Label(text, Text::callout.semibold(), colour);
    label->setContentsMargins(14, 8, 14, 4);
    return label;
}

ui::Label *overflowLine(const QString &text, const ui::Ink &colour, int bottom)
{
    auto *label = new ui::Label(text, Text::callout, colour);
    label->setContentsMargins(14, 0, 14, bottom);
    return label;
}

} // namespace

QWidget *staleNotices(const Context &context)
{
    const auto stale = HomeFigures::staleVessels(context.vm.vessels(), context.now);
    if (stale.isEmpty())
        return nullptr;
    auto *host = new QWidget;
    auto *layout = column(6, host);
    layout->setContentsMargins(20, 0, 20, 0);
    AppViewModel &vm = context.vm;
    QWidget *page = context.page;
    for (const Vessel &vessel : stale) {
        auto *notice = frame(ui::Ink(Tint::orange).withAlpha(0.08), ui::Ink(Tint::orange).withAlpha(0.25), 8);
        notice->setObjectName(u"staleNotice"_s);
        auto *line = row(10, notice);
        line->setContentsMargins(14, 8, 14, 8);
        line->addWidget(new ui::SymbolLabel(u"gauge.with.needle"_s, 13, Tint::orange));
        auto *message = new ui::Label(HomeFigures::staleHoursMessage(vessel, context.now), Text::subheadline);
        message->setTextFormat(Qt::RichText);
        line->addWidget(message, 1);
        auto *update = new ui::PillButton(u"Update"_s, Tint::orange, ui::Fill::solid);
        update->setTextStyle(Text::footnote.medium());
        update->setPadding(10, 4);
        const QUuid id = vessel.id;
        QObject::connect(update, &QPushButton::clicked, update, [&vm, page, id] {
            vm.setSelectedVesselID(id); // stores the selection and asks for a sync
            navigate(page, AppTab::updateHours);
        });
        line->addWidget(update);
        layout->addWidget(notice);
    }
    return host;
}

QWidget *weatherCard(const Context &context)
{
    auto *host = new QWidget;
    auto *layout = row(0, host);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->addWidget(new WeatherWidget(context.vm.defaults()));
    return host;
}

QWidget *fleetTiles(const Context &context)
{
    const auto totals = HomeFigures::fleetTotals(context.vm.vessels(), context.vm.tasks(), context.vm.shipsLog());
    auto *host = new QWidget;
    auto *layout = row(12, host);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->addWidget(tile(u"helm"_s, ColorRole::accent, QString::number(totals.vessels), u"Total Vessels"_s));
    layout->addWidget(tile(u"wrench.and.screwdriver.fill"_s, totals.openTasks == 0 ? Tint::green : Tint::orange,
        QString::number(totals.openTasks), u"Open Maintenance"_s));
    layout->addWidget(tile(u"map.fill"_s, Tint::blue, QString::number(totals.trips), u"Trips Logged"_s));
    layout->addWidget(tile(
        u"location.north.fill"_s, Tint::teal, HomeFigures::formatNumber(0, totals.distanceNM), u"Total NM"_s));
    layout->addWidget(tile(u"fuelpump.fill"_s, Tint::orange, HomeFigures::formatNumber(0, totals.fuelUsedGallons),
        u"Fuel Used (gal)"_s));
    layout->addWidget(tile(
        u"clock.fill"_s, Tint::purple, HomeFigures::formatNumber(1, totals.underwayHours), u"Underway Hours"_s));
    return host;
}

QWidget *summaryCards(const Context &context)
{
    auto *host = new QWidget;
    auto *layout = row(12, host);
    layout->setContentsMargins(20, 0, 20, 0);
    if (const auto vessel = context.vm.selectedVessel())
        layout->addWidget(vesselCard(context, *vessel), 1);
    layout->addWidget(todayOverview(context), 1, Qt::AlignTop);
    layout->addWidget(crewBoardCard(context), 1, Qt::AlignTop);
    layout->addWidget(tasksCard(context), 1, Qt::AlignTop);
    return host;
}

QWidget *vesselStatistics(const Context &context)
{
    QVBoxLayout *content = nullptr;
    auto *panel = panelFrame(ui::Ink(ColorRole::secondaryText).withAlpha(0.15), &content);
    auto *title = band();
    auto *titleRow = row(12, title);
    titleRow->setContentsMargins(16, 10, 16, 10);
    titleRow->addWidget(new ui::SymbolLabel(u"tablecells.fill"_s, 14, ColorRole::accentText));
    titleRow->addWidget(new ui::Label(u"Vessel Statistics"_s, Text::callout.semibold()));
    titleRow->addStretch(1);
    content->addWidget(title);
    content->addWidget(divider());
    const QList<Column> columns {{u"Vessel"_s, 0}, {u"Type"_s, 100}, {u"Eng Hours"_s, 100}, {u"Trips"_s, 70},
        {u"NM Logged"_s, 100}, {u"Underway Hrs"_s, 100}, {u"Fuel Used (gal)"_s, 110}};
    content->addWidget(tableHeader(columns, 30));
    content->addWidget(divider());
    const auto rows = HomeFigures::vesselLogFigures(context.vm.vessels(), context.vm.shipsLog());
    HomeFigures::VesselLogFigures totals;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto &r = rows[i];
        totals.trips += r.trips;
        totals.distanceNM += r.distanceNM;
        totals.underwayHours += r.underwayHours;
        totals.fuelUsedGallons += r.fuelUsedGallons;
        totals.engineHours += r.engineHours;
        content->addWidget(tableRow(columns,
            {cell(r.name, true), cell(r.type), cell(QString::asprintf("%.1f hrs", r.engineHours)),
                cell(QString::number(r.trips)), cell(HomeFigures::formatNumber(0, r.distanceNM) + u" NM"_s),
                cell(HomeFigures::formatNumber(1, r.underwayHours)),
                cell(HomeFigures::formatNumber(0, r.fuelUsedGallons), false,
                    r.fuelUsedGallons > 0 ? ui::Ink(Tint::statusAmber) : ui::Ink(ColorRole::text))},
            36, stripe(i, 0.5)));
        if (i != rows.size() - 1)
            content->addWidget(divider(0.5));
    }
    if (rows.size() >= 2) {
        content->addWidget(divider());
        // "Eng Hours" adds up the vessels' engine meters, as the column's label says.
        auto *totalsRow = tableRow(columns,
            {cell(u"TOTAL ALL VESSELS"_s, true, ColorRole::accentText), cell(QString()),
                cell(QString::asprintf("%.1f hrs", totals.engineHours), true), cell(QString::number(totals.trips), true),
                cell(HomeFigures::formatNumber(0, totals.distanceNM) + u" NM"_s, true),
                cell(HomeFigures::formatNumber(1, totals.underwayHours), true),
                cell(HomeFigures::formatNumber(0, totals.fuelUsedGallons), true)},
            36, ui::Ink(ColorRole::accent).withAlpha(0.05));
        totalsRow->setObjectName(u"totalsRow"_s);
        content->addWidget(totalsRow);
    }
    return accentBar(ColorRole::accent, panel);
}

QWidget *maintenanceRow(const Context &context)
{
    const auto &vessels = context.vm.vessels();
    const auto &tasks = context.vm.tasks();
    QList<HomeFigures::TaskCounts> counts;
    for (const Vessel &vessel : vessels)
        counts.append(HomeFigures::vesselTaskCounts(vessel, tasks));

    QVBoxLayout *open = nullptr;
    auto *openPanel = panelFrame(ui::Ink(Tint::statusAmber).withAlpha(0.2), &open);
    openPanel->setObjectName(u"openMaintenance"_s);
    open->addWidget(panelHeader(u"🔧  Open Maintenance & Squawks"_s));
    if (vessels.isEmpty())
        open->addWidget(panelEmptyMessage(u"No vessels added yet"_s));
    for (qsizetype i = 0; i < vessels.size(); ++i) {
        const auto &c = counts[i];
        auto *line = new QWidget;
        line->setFixedHeight(44);
        auto *layout = row(10, line);
        layout->setContentsMargins(14, 0, 14, 0);
        layout->addWidget(oneLine(plainLabel(vessels[i].name, Text::body.semibold())), 1);
        layout->addWidget(countBadge(c.total, c.total > 0 ? ui::Ink(Tint::statusAmber) : ColorRole::secondaryText,
            u"OPEN"_s));
        layout->addWidget(countBadge(c.overdue, c.overdue > 0 ? ui::Ink(Tint::statusRed) : ColorRole::secondaryText,
            u"OVERDUE"_s));
        layout->addWidget(countBadge(c.dueSoon, c.dueSoon > 0 ? ui::Ink(Tint::statusAmber) : ColorRole::secondaryText,
            u"DUE SOON"_s));
        open->addWidget(line);
        open->addWidget(divider(0.4));
    }
    open->addStretch(1);

    QVBoxLayout *status = nullptr;
    auto *statusPanel = panelFrame(ui::Ink(Tint::statusAmber).withAlpha(0.2), &status);
    statusPanel->setObjectName(u"taskStatus"_s);
    status->addWidget(panelHeader(u"📊  Task Status"_s));
    auto *legend = new QWidget;
    auto *legendRow = row(10, legend);
    legendRow->setContentsMargins(14, 8, 14, 6);
    const std::array<std::pair<ui::Ink, QString>, 3> items {std::pair {ui::Ink(Tint::statusRed), u"Overdue"_s},
        std::pair {ui::Ink(Tint::statusAmber), u"Due Soon"_s}, std::pair {ui::Ink(ColorRole::accent), u"On Track"_s}};
    for (const auto &[colour, label] : items) {
        auto *dot = frame(colour, std::nullopt, 3.5);
        dot->setFixedSize(7, 7);
        legendRow->addWidget(dot);
        legendRow->addWidget(new ui::Label(label, Text::caption, ColorRole::secondaryText));
    }
    legendRow->addStretch(1);
    status->addWidget(legend);
    status->addWidget(divider(0.4));
    if (vessels.isEmpty())
        status->addWidget(panelEmptyMessage(u"No vessels added yet"_s));
    for (qsizetype i = 0; i < vessels.size(); ++i) {
        auto *line = new QWidget;
        line->setFixedHeight(44);
        auto *layout = column(6, line);
        layout->setContentsMargins(14, 8, 14, 8);
        layout->addWidget(oneLine(plainLabel(vessels[i].name, Text::body.semibold())));
        layout->addWidget(new TaskStatusBar(counts[i]));
        status->addWidget(line);
        status->addWidget(divider(0.4));
    }
    status->addStretch(1);

    auto *host = new QWidget;
    auto *layout = row(12, host);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->addWidget(accentBar(Tint::statusAmber, openPanel), 1);
    auto *right = accentBar(Tint::statusAmber, statusPanel);
    right->setFixedWidth(280);
    layout->addWidget(right);
    return host;
}

QWidget *expiringDocuments(const Context &context)
{
    QVBoxLayout *content = nullptr;
    auto *panel = panelFrame(ui::Ink(Tint::statusRed).withAlpha(0.2), &content);
    content->addWidget(panelHeader(u"📄  Expiring Documents (next 90 days)"_s));
    const auto &documents = context.vm.documents();
    const auto expired = HomeFigures::expiredDocuments(documents, context.now, Clock::timeZone());
    const auto expiring = HomeFigures::expiringDocuments(documents, context.now, Clock::timeZone());
    if (expired.isEmpty() && expiring.isEmpty()) {
        content->addWidget(panelEmptyMessage(u"All documents are current ✓"_s));
        return accentBar(Tint::statusRed, panel);
    }
    if (!expired.isEmpty()) {
        content->addWidget(sectionCaption(u"EXPIRED"_s, Tint::statusRed));
        for (qsizetype i = 0; i < std::min<qsizetype>(3, expired.size()); ++i)
            content->addWidget(documentRow(expired[i], Tint::statusRed));
        if (expired.size() > 3)
            content->addWidget(overflowLine(u"+ %1 more expired"_s.arg(expired.size() - 3), Tint::statusRed, 6));
        content->addWidget(divider(0.4));
    }
    if (!expiring.isEmpty()) {
        content->addWidget(sectionCaption(u"EXPIRING SOON"_s, Tint::orange));
        for (qsizetype i = 0; i < std::min<qsizetype>(5, expiring.size()); ++i)
            content->addWidget(documentRow(expiring[i], Tint::orange));
        if (expiring.size() > 5)
            content->addWidget(overflowLine(u"+ %1 more expiring"_s.arg(expiring.size() - 5), Tint::orange, 8));
    }
    return accentBar(Tint::statusRed, panel);
}

QWidget *fuelBunkering(const Context &context)
{
    QVBoxLayout *content = nullptr;
    auto *panel = panelFrame(ui::Ink(ColorRole::secondaryText).withAlpha(0.15), &content);
    auto *header = new QWidget;
    auto *headerRow = row(8, header);
    headerRow->setContentsMargins(14, 12, 14, 12);
    headerRow->addWidget(new ui::SymbolLabel(u"fuelpump.fill"_s, 14, Tint::orange));
    headerRow->addWidget(new ui::Label(u"Fuel Bunkering"_s, Text::headline));
    headerRow->addStretch(1);
    content->addWidget(header);
    const QList<Column> columns {
        {u"Vessel"_s, 0}, {u"Total Gal"_s, 100}, {u"Total Cost"_s, 110}, {u"Avg $/Gal"_s, 100}, {u"Records"_s, 80}};
    content->addWidget(tableHeader(columns, 28));
    content->addWidget(divider());
    const auto rows = HomeFigures::fuelFigures(context.vm.vessels(), context.vm.bunkeringRecords());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto &r = rows[i];
        content->addWidget(tableRow(columns,
            {cell(r.name), cell(HomeFigures::formatNumber(0, r.gallons)), cell(HomeFigures::costText(r.costs)),
                cell(HomeFigures::averagePriceText(r, false)), cell(QString::number(r.records))},
            32, stripe(i, 0.4)));
        if (i != rows.size() - 1)
            content->addWidget(divider(0.4));
    }
    if (rows.size() >= 2) {
        const auto totals = HomeFigures::fuelTotals(rows);
        content->addWidget(divider());
        content->addWidget(tableRow(columns,
            {cell(u"ALL VESSELS"_s, true, ColorRole::accentText), cell(HomeFigures::formatNumber(0, totals.gallons), true),
                cell(HomeFigures::costText(totals.costs), true), cell(HomeFigures::averagePriceText(totals, true)),
                cell(QString::number(totals.records), true)},
            32, ui::Ink(ColorRole::accent).withAlpha(0.05)));
    }
    return accentBar(Tint::purple, panel);
}

QWidget *ismStatus(const Context &context)
{
    const auto &vessels = context.vm.vessels();
    auto *panel = frame(ColorRole::window, ui::Ink(ColorRole::secondaryText).withAlpha(0.15), 10);
    auto *content = column(8, panel);
    content->setContentsMargins(16, 16, 16, 16);
    auto *header = new QWidget;
    auto *headerRow = row(8, header);
    headerRow->setContentsMargins(0, 0, 0, 12);
    headerRow->addWidget(new ui::SymbolLabel(u"shield.lefthalf.filled"_s, 14, ColorRole::accentText));
    headerRow->addWidget(new ui::Label(u"ISM Safety Status"_s, Text::headline));
    headerRow->addStretch(1);
    qsizetype using_ = 0;
    for (const Vessel &vessel : vessels)
        using_ += vessel.useISM ? 1 : 0;
    if (using_ < vessels.size())
        headerRow->addWidget(
            new ui::Label(u"%1 excluded"_s.arg(vessels.size() - using_), Text::footnote, ColorRole::secondaryText));
    content->addWidget(header);
    if (using_ == 0) {
        auto *message = new ui::Label(u"No vessels currently use ISM. Enable 'Use ISM' on a vessel's edit sheet to "
                                      u"track safety checks."_s,
            Text::subheadline, ColorRole::secondaryText);
        message->setWordWrap(true);
        message->setContentsMargins(0, 8, 0, 8);
        content->addWidget(message);
        return accentBar(Tint::statusGreen, panel);
    }
    const auto stats = HomeFigures::ismStats(
        vessels, context.vm.ismRecords(), ISMCheckLibrary::shared().scheduledChecks(), context.now, Clock::timeZone());
    auto *table = new QWidget;
    auto *rows = column(0, table);
    const QList<Column> columns {
        {u"Vessel"_s, 0}, {u"Overdue"_s, 80}, {u"Due Soon"_s, 80}, {u"Open NCs"_s, 80}, {u"Last 30d"_s, 80}};
    rows->addWidget(tableHeader(columns, 28));
    rows->addWidget(divider());
    HomeFigures::VesselISMStats totals;
    for (qsizetype i = 0; i < stats.size(); ++i) {
        const auto &s = stats[i];
        totals.overdue += s.overdue;
        totals.dueSoon += s.dueSoon;
        totals.openNCs += s.openNCs;
        totals.last30 += s.last30;
        rows->addWidget(tableRow(columns,
            {cell(s.name, true), cell(QString::number(s.overdue), false, s.overdue > 0 ? ui::Ink(Tint::statusRed) : ui::Ink(ColorRole::text)),
                cell(QString::number(s.dueSoon), false, s.dueSoon > 0 ? ui::Ink(Tint::statusAmber) : ui::Ink(ColorRole::text)),
                cell(QString::number(s.openNCs), false, s.openNCs > 0 ? ui::Ink(Tint::statusRed) : ui::Ink(ColorRole::text)),
                cell(QString::number(s.last30), false, s.last30 > 0 ? ui::Ink(Tint::statusGreen) : ui::Ink(ColorRole::text))},
            32, stripe(i, 0.4)));
        if (i != stats.size() - 1)
            rows->addWidget(divider(0.4));
    }
    if (stats.size() >= 2) {
        rows->addWidget(divider());
        rows->addWidget(tableRow(columns,
            {cell(u"ALL VESSELS"_s, true, ColorRole::accentText), cell(QString::number(totals.overdue), true),
                cell(QString::number(totals.dueSoon), true), cell(QString::number(totals.openNCs), true),
                cell(QString::number(totals.last30), true)},
            32, ui::Ink(ColorRole::accent).withAlpha(0.05)));
    }
    content->addWidget(table);
    return accentBar(Tint::statusGreen, panel);
}

} // namespace HomeSections
