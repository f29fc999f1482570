/*
 * Builds four cards of the home page: the selected vessel with its photo, today's timeline, the
 * crew board notices and the task counts. Constructors lay out the widgets once, and later calls
 * to showVessel, setItems, setPosts and setCounts put new content into them. The vessel and crew
 * board cards remember what they last showed, so a repeated call with the same data skips reading
 * the photo or rebuilding the rows. The other two write their values on every call and switch
 * between an empty message and their content. Clicks lead out of the cards either through navigate
 * with the page pointer or through a posted openCrewBoard notification.
 */
#include "features/home/HomeSummaryCards.h"

#include "app/AppNotificationNames.h"
#include "app/ui/Card.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "features/home/HomeKit.h"
#include "features/home/TaskDonutRing.h"
#include "features/home/TodayOverviewModel.h"
#include "model/LocaleFormat.h"
#include "model/RawEnum.h"
#include "platform/AttachmentStore.h"
#include "platform/NotificationCenter.h"
#include "store/AppViewModel.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace HomeKit;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

// --- The selected vessel ----------------------------------------------------------------------------

// The vessel's photo, scaled to fill and cropped; the placeholder's wash when there is none (its
// symbol is a child label).
class VesselPhoto : public QWidget {
public:
    // Ends with setImage({}), so a new widget starts in the placeholder state, with the symbol in
    // view and the object name already set.
    VesselPhoto()
    {
        setMinimumSize(160, 120);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_symbol = new ui::SymbolLabel(u"ferry.fill"_s, 40, ui::Ink(ColorRole::accentText).withAlpha(0.4));
        m_symbol->setAlignment(Qt::AlignCenter);
        column(0, this)->addWidget(m_symbol);
        setImage({});
    }

    // A null image is the signal for the placeholder. The symbol, the object name and the painting
    // all follow from m_image, so change the picture through here and not by setting the member.
    void setImage(QImage image)
    {
        m_image = std::move(image);
        m_symbol->setVisible(m_image.isNull());
        setObjectName(m_image.isNull() ? u"vesselPhotoPlaceholder"_s : u"vesselPhoto"_s);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = rect();
        QPainterPath clip;
        clip.addRoundedRect(area, 6, 6);
        // The clip is set before either branch paints, so the wash and the photo get the same
        // rounded corners, and the parts of the photo outside the area are cut off.
        painter.setClipPath(clip);
        if (m_image.isNull()) {
            painter.fillRect(area, ui::withAlpha(ui::Theme::of(this).color(ColorRole::accent), 0.08));
            return;
        }
        // The larger of the two scale factors wins, so no gap is left. A 400 by 200 image in a 160
        // by 120 area scales by 0.6 to 240 by 120; centred, it starts at x = -40 and loses 40 on
        // the left and 40 on the right.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(area.center().x() - scaled.width() / 2, area.center().y() - scaled.height() / 2,
            scaled.width(), scaled.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
    ui::SymbolLabel *m_symbol;
};

// Keeps a reference to the view model and hands the raw page pointer to the button's click
// handler, so both must outlive the card. The photo's host is added with stretch 1 and takes the
// height that the header and the name leave.
VesselCard::VesselCard(AppViewModel &vm, QWidget *page, QWidget *parent) : QWidget(parent), m_vm(vm)
{
    setObjectName(u"vesselCard"_s);
    auto *outer = column(0, this);
    auto *card = frame(ColorRole::window, std::nullopt, 14);
    outer->addWidget(card);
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
    connect(profile, &QPushButton::clicked, profile, [page] { navigate(page, AppTab::settings); });
    headerRow->addWidget(profile);
    layout->addWidget(header);

    m_name = oneLine(plainLabel(QString(), Text::title3));
    m_name->setContentsMargins(16, 0, 16, 6);
    layout->addWidget(m_name);

    auto *photoHost = new QWidget;
    auto *photoLayout = column(0, photoHost);
    photoLayout->setContentsMargins(16, 0, 16, 14);
    m_photo = new VesselPhoto;
    photoLayout->addWidget(m_photo, 1);
    layout->addWidget(photoHost, 1);
}

// The name is set on every call, since a vessel can be renamed while its id and the photo counter
// stay the same. The photo is read again only when that pair changes.
void VesselCard::showVessel(const Vessel &vessel)
{
    m_name->setText(vessel.name);
    // The counter ties the card to downloaded photos: a new value means a new file to read.
    const std::pair<QUuid, int> wanted {vessel.id, m_vm.vesselPhotoCacheVersion()};
    if (m_photoFor == wanted)
        return;
    // Remembered before the read, so a vessel with no photo file is not looked up again on each
    // refresh; the next attempt comes with another vessel or a new counter value.
    m_photoFor = wanted;
    QImage image;
    const auto bytes = m_vm.attachments().loadAttachmentFile(
        vessel.id.toString(QUuid::WithoutBraces).toLower() + u".jpg"_s, u"vessel_photos"_s,
        m_vm.currentStorageUserKey());
    // Without bytes, or with bytes that do not decode, the image stays null. It is still passed on
    // below, so the previous vessel's photo gives way to the placeholder.
    if (bytes)
        image.loadFromData(*bytes);
    m_photo->setImage(std::move(image));
}

// --- Today's overview -------------------------------------------------------------------------------

namespace {

// Takes an int because the kind comes out of the model as a QVariant. The return after the switch
// covers a number that matches no enumerator.
Tint overviewTint(int kind)
{
    switch (HomeFigures::OverviewItem::Kind(kind)) {
    case HomeFigures::OverviewItem::Kind::event: return Tint::blue;
    case HomeFigures::OverviewItem::Kind::agenda: return Tint::indigo;
    case HomeFigures::OverviewItem::Kind::overdueTask: return Tint::red;
    case HomeFigures::OverviewItem::Kind::dueSoonTask: return Tint::orange;
    }
    return Tint::blue;
}

// These styles and the spacing are used both to measure a row and to paint it, so a change here
// keeps the two in step.
const ui::TextStyle timeStyle = Text::caption.semibold();
const ui::TextStyle titleStyle = Text::subheadline.medium();
const ui::TextStyle subtitleStyle = Text::caption;
constexpr int rowSpacing = 6;

// A row of the timeline: the dot in the item's colour with the line down to the next row's dot
// (none after the last), then the time, the title and the subtitle, one line each.
class TimelineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height of three text lines with 1 between them, rounded up so that fractions do not cut
    // the last line, plus the spacing below. With line heights of 14, 18 and 14 that is 48 + 6 =
    // 54. It must agree with the steps paint takes, and the card sizes its list from it.
    static int rowHeight()
    {
        const auto height = [](const ui::TextStyle &style) { return QFontMetricsF(ui::font(style)).height(); };
        return int(std::ceil(height(timeStyle) + 1 + height(titleStyle) + 1 + height(subtitleStyle))) + rowSpacing;
    }

    // The height does not depend on the item, which is what lets the list be set to uniform item
    // sizes.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {200, rowHeight()}; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ui::Theme theme = ui::Theme::of(option.widget);
        const QColor colour = theme.tint(overviewTint(index.data(TodayOverviewModel::KindRole).toInt()));
        const QRect r = option.rect;
        // The view hands the same painter to one row after another, so the pen, brush and render
        // hint changed here are put back at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        painter->drawEllipse(QRectF(r.left(), r.top() + 4, 8, 8));
        if (index.row() < index.model()->rowCount() - 1)
            painter->fillRect(QRectF(r.left() + 3.25, r.top() + 12, 1.5, r.height() - 12), ui::withAlpha(colour, 0.25));
        const double left = r.left() + 8 + 10;
        // QRect::right() is left + width - 1, hence the + 1. A row 200 wide starting at 0 leaves
        // 200 - 18 = 182 for the text.
        const double width = r.right() + 1 - left;
        double y = r.top();
        // Draws at y and then moves y down, so the order of the three calls is the order on
        // screen. An empty text still uses up its height, which keeps the lines below it in place.
        const auto line = [&](const QString &text, const ui::TextStyle &style, const QColor &ink) {
            const double h = QFontMetricsF(ui::font(style)).height();
            ui::paintText(*painter, QRectF(left, y, width, h), text, style, ink);
            y += h + 1;
        };
        const QColor secondary = theme.color(ColorRole::secondaryText);
        line(index.data(TodayOverviewModel::TimeTextRole).toString(), timeStyle, secondary);
        line(index.data(Qt::DisplayRole).toString(), titleStyle, theme.color(ColorRole::text));
        line(index.data(TodayOverviewModel::SubtitleRole).toString(), subtitleStyle, secondary);
        painter->restore();
    }
};

} // namespace

TodayOverviewCard::TodayOverviewCard(QWidget *page, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"todayOverview"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *outer = column(0, this);
    auto *card = summaryFrame();
    outer->addWidget(card);
    auto *layout = column(0, card);
    layout->addWidget(cardHeader(u"calendar"_s, u"Today's Overview"_s, u"View Full Schedule"_s,
        [page] { navigate(page, AppTab::calendar); }, {16, 14, 16, 10}));
    m_empty = cardEmptyState(u"calendar.badge.clock"_s, u"Nothing scheduled today"_s);
    layout->addWidget(m_empty);

    m_listHost = new QWidget;
    auto *listLayout = column(0, m_listHost);
    listLayout->setContentsMargins(16, 0, 16, 14 - rowSpacing); // the last row brings its own space
    m_model = new TodayOverviewModel(this);
    m_list = new QListView;
    m_list->setObjectName(u"todayList"_s);
    m_list->setModel(m_model);
    // A view does not take ownership of its delegate, so the list is made its parent; the model
    // above belongs to the card for the same reason.
    m_list->setItemDelegate(new TimelineDelegate(m_list));
    m_list->setUniformItemSizes(true);
    // The fixed height set in setItems counts rows alone. A frame would take part of it and leave
    // the last row short of space.
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->viewport()->setAutoFillBackground(false); // the card shows through
    listLayout->addWidget(m_list);
    layout->addWidget(m_listHost);
    layout->addStretch(1);
    // Comes last because setItems uses the model, the empty message, the list and its host, which
    // must all exist by then.
    setItems({});
}

void TodayOverviewCard::setItems(QList<HomeFigures::OverviewItem> items)
{
    // Read before the list is moved into the model, as items can no longer be relied on after
    // that.
    const qsizetype count = items.size();
    m_model->setItems(std::move(items));
    m_empty->setVisible(count == 0);
    m_listHost->setVisible(count > 0);
    // As tall as its rows, up to the rows in sight.
    const int shown = int(std::min<qsizetype>(count, rowsInSight));
    m_list->setFixedHeight(shown * TimelineDelegate::rowHeight());
}

// --- The crew board -----------------------------------------------------------------------------------

namespace {

// A crew board notice: the whole row answers a click by opening the board.
class NoticeRow : public ui::Card {
public:
    NoticeRow() { setCursor(Qt::PointingHandCursor); }

protected:
    // Qt keeps sending mouse events to the widget that was pressed, so the release can arrive with
    // the pointer elsewhere. The position test drops it, which lets a user cancel a click by
    // dragging off the row.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            NotificationCenter::shared().post(AppNotificationName::openCrewBoard);
    }
};

// The row is returned without a parent; the layout it is added to gives it one. Whether it is new
// is decided by the caller, because setPosts compares that flag too.
QWidget *noticeRow(const CrewBoardPost &post, bool isNew)
{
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
    // A notice without a title shows its body in that place, held to one line.
    texts->addWidget(oneLine(plainLabel(post.title.isEmpty() ? post.body : post.title, Text::subheadline.medium())));
    texts->addWidget(new ui::Label(rawValue(post.type), Text::caption, ColorRole::secondaryText));
    line->addLayout(texts, 1);
    if (isNew) {
        auto *mark = new ui::Label(u"NEW"_s, ui::TextStyle {8, QFont::Bold}, Tint::blue);
        mark->setObjectName(u"newMark"_s);
        line->addWidget(mark);
    }
    if (post.isPinned)
        line->addWidget(new ui::SymbolLabel(u"pin.fill"_s, 10, Tint::orange));
    return notice;
}

} // namespace

CrewBoardCard::CrewBoardCard(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"crewBoardCard"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *outer = column(0, this);
    auto *card = summaryFrame();
    outer->addWidget(card);
    m_layout = column(0, card);
    m_layout->addWidget(cardHeader(u"pin.fill"_s, u"Crew Board"_s, u"View All"_s,
        [] { NotificationCenter::shared().post(AppNotificationName::openCrewBoard); }, {16, 14, 16, 10}));
    m_empty = cardEmptyState(u"pin.slash"_s, u"No active announcements"_s);
    m_layout->addWidget(m_empty);
    m_layout->addStretch(1);
}

// Pairs each notice with whether it counts as new at the given time. A notice that stops being new
// therefore changes the comparison and loses its mark, even though the notice itself is the same.
void CrewBoardCard::setPosts(const QList<CrewBoardPost> &posts, const QDateTime &now)
{
    QList<std::pair<CrewBoardPost, bool>> shown;
    for (const CrewBoardPost &post : posts)
        shown.append({post, HomeFigures::isNewPost(post, now)});
    // The second condition lets an unchanged list through if its rows are not there. A first call
    // without notices also returns here, which works because the constructor does not hide the
    // empty message.
    if (shown == m_shown && (m_rows || shown.isEmpty()))
        return;
    m_shown = shown;
    // Deleting the host deletes the notice rows in it and takes it out of the layout. The pointer
    // is cleared at once because the empty case below returns without assigning a new one.
    delete m_rows;
    m_rows = nullptr;
    m_empty->setVisible(shown.isEmpty());
    if (shown.isEmpty())
        return;
    m_rows = new QWidget;
    auto *rows = column(6, m_rows);
    rows->setContentsMargins(12, 0, 12, 14);
    for (const auto &[post, isNew] : shown)
        rows->addWidget(noticeRow(post, isNew));
    // Index 2 is the place after the header (0) and the empty message (1), ahead of the stretch.
    // Adding another item above in the constructor means changing this number.
    m_layout->insertWidget(2, m_rows);
    m_rows->show(); // the card may be on screen already
}

// --- Tasks --------------------------------------------------------------------------------------------

namespace {

// Hands the number's label back through count so that setCounts can change it later; the label
// itself belongs to the returned line.
QWidget *legendLine(Tint tint, const QString &label, ui::Label **count)
{
    auto *host = new QWidget;
    auto *layout = row(6, host);
    auto *dot = frame(tint, std::nullopt, 4);
    dot->setFixedSize(8, 8);
    layout->addWidget(dot);
    *count = new ui::Label(u"0"_s, Text::body.bold());
    layout->addWidget(*count);
    layout->addWidget(new ui::Label(label, Text::footnote, ColorRole::secondaryText));
    layout->addStretch(1);
    return host;
}

} // namespace

TasksCard::TasksCard(QWidget *page, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"tasksCard"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *outer = column(0, this);
    auto *card = summaryFrame();
    outer->addWidget(card);
    auto *layout = column(0, card);
    layout->addWidget(cardHeader(u"checkmark.circle.fill"_s, u"Tasks"_s, u"View All"_s,
        [page] { navigate(page, AppTab::tasks); }, {16, 14, 16, 6}));
    m_empty = cardEmptyState(u"checkmark.circle"_s, u"No open tasks"_s);
    layout->addWidget(m_empty);

    m_body = new QWidget;
    auto *bodyRow = row(16, m_body);
    bodyRow->setContentsMargins(16, 0, 16, 16);
    m_ring = new TaskDonutRing({});
    // The ring is given a layout of its own, and the equal stretches above and below hold the
    // total and its caption in the middle of the drawing.
    auto *centre = column(0, m_ring);
    centre->addStretch(1);
    m_total = new ui::Label(u"0"_s, Text::heroSmall.bold());
    m_total->setAlignment(Qt::AlignCenter);
    centre->addWidget(m_total);
    auto *open = new ui::Label(u"Open"_s, Text::caption, ColorRole::secondaryText);
    open->setAlignment(Qt::AlignCenter);
    centre->addWidget(open);
    centre->addStretch(1);
    bodyRow->addWidget(m_ring);
    auto *legend = column(8);
    // The positions 0, 1 and 2 stand for overdue, due soon and on track, and setCounts writes by
    // the same numbers, so both places must change together.
    legend->addWidget(legendLine(Tint::red, u"Overdue"_s, &m_legendCounts[0]));
    legend->addWidget(legendLine(Tint::orange, u"Due Soon"_s, &m_legendCounts[1]));
    legend->addWidget(legendLine(Tint::green, u"On Track"_s, &m_legendCounts[2]));
    bodyRow->addLayout(legend, 1);
    layout->addWidget(m_body);
    layout->addStretch(1);
    setCounts({});
}

// The total alone decides between the message and the ring, and it is taken as given, not added up
// from the parts. With 2 overdue, 1 due soon, 4 on track and a total of 7, the centre reads 7 and
// the legend 2, 1 and 4. At zero the hidden labels are still written, so no old numbers remain in
// them.
void TasksCard::setCounts(const HomeFigures::TaskCounts &counts)
{
    m_empty->setVisible(counts.total == 0);
    m_body->setVisible(counts.total > 0);
    m_ring->setCounts(counts);
    m_total->setText(LocaleFormat::number(double(counts.total), 0));
    m_legendCounts[0]->setText(LocaleFormat::number(double(counts.overdue), 0));
    m_legendCounts[1]->setText(LocaleFormat::number(double(counts.dueSoon), 0));
    m_legendCounts[2]->setText(LocaleFormat::number(double(counts.onTrack), 0));
}
