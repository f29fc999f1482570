/*
 * Lists the rows that a waypoint filter leaves of the view model's saved waypoints and passes a
 * clicked one to the owner's callback. The delegate reads its waypoints from the same filter that
 * pick() indexes, so a row number means the same when painting and when picking. Typed text goes
 * through setSearchText() to the filter, and refresh() then brings the coordinate format and the
 * empty message up to date. Neither pick() nor reject() hides the dialog itself.
 */
#include "features/voyage/LibraryPickerForRoute.h"

#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "app/widgets/RowChanges.h"
#include "features/voyage/WaypointRows.h"
#include "model/Coordinates.h"
#include "store/AppViewModel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

constexpr int rowHeight = 42;

// Paints one waypoint: its name with the category chip, the coordinates below; the whole row is
// the button.
class PickerRowDelegate : public QStyledItemDelegate {
public:
    // The picker is the parent as well as the source of the rows, so the picker's destruction ends
    // the delegate too.
    explicit PickerRowDelegate(LibraryPickerForRoute &picker) : QStyledItemDelegate(&picker), m_picker(picker) { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ui::Theme theme = ui::Theme::of(option.widget);
        const SavedWaypoint &w = m_picker.shown().waypointAt(index.row());
        painter->save();
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, theme.color(ColorRole::hover));
        const QRect r = option.rect;
        // The two lines leave 6 pixels free above and below: in a row from 84 to 126 the name
        // takes 90 to 107 and the coordinates 107 to 120.
        QRectF line(r.left() + 10, r.top() + 6, r.width() - 20, 17);
        WaypointRows::paintName(*painter, line, w, Text::subheadline.medium(), 4, theme, option.widget);
        line.translate(0, 17);
        line.setHeight(13);
        ui::paintText(*painter, line, Coordinates::formatCoordinatePair(w.latitude, w.longitude, format),
            Text::caption2, theme.color(ColorRole::secondaryText));
        painter->setPen(QPen(ui::withAlpha(theme.color(ColorRole::separator), 0.4), 1));
        // QRect::bottom() is top + height - 1, so the separator lies on the row's own last pixel
        // line: 41 for a row at 0.
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        // The release picks, not the press; every other event keeps the base class's handling.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_picker.pick(index.row());
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    // Starts as a fallback; refresh() replaces it with the user's setting before the constructor
    // ends.
    QString format = u"decimal"_s;

private:
    LibraryPickerForRoute &m_picker;
};

} // namespace

LibraryPickerForRoute::LibraryPickerForRoute(
    AppViewModel &vm, Pick onPick, std::function<void()> onCancel, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_onPick(std::move(onPick)), m_onCancel(std::move(onCancel))
{
    setWindowTitle(u"Add from Waypoint Library"_s);
    setFixedSize(420, 460);
    m_filter = new WaypointLibraryFilter(vm.collection<SavedWaypoint>(), false, this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 8);
    header->addWidget(new ui::Label(u"Add from Waypoint Library"_s, Text::body.semibold(), ColorRole::text, this));
    header->addStretch(1);
    auto *cancel = new ui::PillButton(u"Cancel"_s, ColorRole::text, ui::Fill::bordered, this);
    cancel->setObjectName(u"libraryPickerCancel"_s);
    // Push buttons in a dialog are auto-default, so Return in the search field would otherwise
    // press Cancel.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &LibraryPickerForRoute::reject);
    header->addWidget(cancel);
    outer->addLayout(header);
    outer->addWidget(new ui::Divider(this));

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(8, 8, 8, 8);
    m_search = new ui::SearchField(u"Search…"_s, this);
    ui::setTextStyle(m_search->field(), Text::subheadline);
    connect(m_search->field(), &QLineEdit::textChanged, this, &LibraryPickerForRoute::setSearchText);
    searchRow->addWidget(m_search);
    outer->addLayout(searchRow);
    outer->addWidget(new ui::Divider(this));

    m_stack = new QStackedWidget(this);
    m_list = WaypointRows::list(m_filter, new PickerRowDelegate(*this), m_stack);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_empty = new ui::EmptyState(u"books.vertical"_s, QString(), QString(), m_stack);
    m_empty->setSymbolStyle(24, ColorRole::placeholder);
    m_empty->setTitleStyle(Text::subheadline, ColorRole::secondaryText);
    m_empty->messageLabel()->hide();
    m_stack->addWidget(m_empty);
    outer->addWidget(m_stack, 1);

    onRowsChanged(m_filter, this, &LibraryPickerForRoute::refresh);
    // Comes last because it uses the filter, the list, the stack and the empty state.
    refresh();
}

QString LibraryPickerForRoute::coordinateFormat() const
{
    return WaypointLibrary::coordinateFormat(m_vm.defaults());
}

void LibraryPickerForRoute::setSearchText(const QString &text)
{
    // A caller's text is put into the field, whose textChanged calls back in here. By then the two
    // texts are equal, so the nested call only filters and goes no deeper.
    if (m_search->field()->text() != text)
        m_search->field()->setText(text);
    m_filter->setSearch(text);
    refresh();
}

void LibraryPickerForRoute::pick(int row)
{
    // An invalid model index has row -1, and a row number may be stale after the filter has
    // shrunk.
    if (row < 0 || row >= m_filter->rowCount() || !m_onPick)
        return;
    // A copy: the pick may change the library (and so the row) before it returns.
    const SavedWaypoint waypoint = m_filter->waypointAt(row);
    m_onPick(waypoint);
}

void LibraryPickerForRoute::reject()
{
    // QDialog::reject() is not called, so the dialog stays open unless the callback closes it.
    if (m_onCancel)
        m_onCancel();
}

void LibraryPickerForRoute::refresh()
{
    // The cast holds only while the list carries the delegate made in the constructor.
    static_cast<PickerRowDelegate *>(m_list->itemDelegate())->format = coordinateFormat();
    if (m_filter->rowCount() > 0) {
        m_stack->setCurrentWidget(m_list);
    } else {
        // No rows can have two causes: with 5 saved waypoints and a search that fits none it says
        // "No matches", with nothing saved the other text whatever was typed.
        m_empty->titleLabel()->setText(
            m_vm.savedWaypoints().isEmpty() ? u"No saved waypoints yet"_s : u"No matches"_s);
        m_stack->setCurrentWidget(m_empty);
    }
    // A new coordinate format changes nothing in the model, so the rows have to be repainted
    // explicitly.
    m_list->viewport()->update();
}
