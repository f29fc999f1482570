/*
 * Draws the document register's column headers and rows, and turns clicks on them into sorting or
 * row actions. Headers and rows take their cell rectangles from DocumentColumns::cell, which keeps
 * titles above their values. The header calls toggleSort on the model and repaints when the model
 * reports a new layout. The row list paints through its Delegate and reports clicks by signal,
 * leaving it to the receiver to act. Painting and hit testing share the same button rectangles and
 * the same offered flags, so they must change together.
 */
#include "features/equipment_documents/DocumentRowList.h"

#include "app/ui/Painting.h"
#include "app/ui/Theme.h"
#include "platform/gui/Symbols.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;
using Column = DocumentRegisterModel::SortColumn;

namespace {

// Widths follow the order of DocumentColumns::Cell, so 130 belongs to category and 120 to
// docNumber. The title's 0 is not a real width: cell() names title separately to the layout
// helper. The other eight add up to 736. A new cell needs its entry here, because a missing one
// would silently become 0.
constexpr int fixedWidths[DocumentColumns::cellCount] = {36, 0, 130, 120, 110, 110, 110, 60, 60};

struct SortTitle {
    DocumentColumns::Cell cell;
    Column column;
    const char *title;
};
// Ties a cell on screen to the model column it sorts by. The mark, file and actions cells have no
// entry, so clicks on their headers do nothing.
constexpr SortTitle sortTitles[] {
    {DocumentColumns::title, Column::title, "Title"},
    {DocumentColumns::category, Column::category, "Category"},
    {DocumentColumns::docNumber, Column::docNumber, "Doc #"},
    {DocumentColumns::issued, Column::issueDate, "Issued"},
    {DocumentColumns::expires, Column::expiry, "Expires"},
    {DocumentColumns::status, Column::status, "Status"},
};

// The pencil and the trash, at the trailing end of the actions cell.
QRect buttonRect(const QRect &actionsCell, DocumentRowList::Action action)
{
    // Any action other than edit lands in the second of the two slots, so open has to be handled
    // before calling this.
    return RegisterTable::actionButton(actionsCell, action == DocumentRowList::Action::edit ? 0 : 1, 2);
}

} // namespace

QRect DocumentColumns::cell(Cell cell, const QRect &row)
{
    return RegisterTable::cell(fixedWidths, title, inset, cell, row);
}

QColor DocumentStatusLook::color(DocumentExpiryStatus status, const ui::Theme &theme)
{
    switch (status) {
    case DocumentExpiryStatus::valid: return theme.tint(Tint::green);
    case DocumentExpiryStatus::expiring: return theme.tint(Tint::orange);
    case DocumentExpiryStatus::expired: return theme.tint(Tint::red);
    case DocumentExpiryStatus::noExpiryDate: break;
    }
    return theme.color(ColorRole::secondaryText);
}

QString DocumentStatusLook::symbol(DocumentExpiryStatus status)
{
    switch (status) {
    case DocumentExpiryStatus::valid: return u"checkmark.circle.fill"_s;
    case DocumentExpiryStatus::expiring: return u"clock.badge.exclamationmark"_s;
    case DocumentExpiryStatus::expired: return u"xmark.circle.fill"_s;
    case DocumentExpiryStatus::noExpiryDate: break;
    }
    return u"questionmark.circle"_s;
}

QColor DocumentStatusLook::categoryColor(DocumentCategory category, const ui::Theme &theme)
{
    const QString name = colorName(category);
    static const QStringList named {u"blue"_s, u"green"_s, u"purple"_s, u"red"_s, u"orange"_s, u"teal"_s, u"indigo"_s,
        u"cyan"_s, u"yellow"_s, u"brown"_s, u"pink"_s, u"mint"_s};
    // tintNamed is reached only for names in the list above; a new category colour has to be added
    // there or it falls back to the secondary colour.
    return named.contains(name) ? theme.tint(ui::tintNamed(name)) : theme.color(ColorRole::secondaryText);
}

// --- Column headers ------------------------------------------------------------------------------

DocumentColumnHeader::DocumentColumnHeader(DocumentRegisterModel &model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(u"documentColumnHeader"_s);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFixedHeight(32);
    setCursor(Qt::PointingHandCursor);
    // The sort mark is read from the model while painting, so the header must repaint once the
    // order changes. toggleSort sets its members before it invalidates, so the repaint finds the
    // new column and direction.
    connect(&model, &QAbstractItemModel::layoutChanged, this, qOverload<>(&QWidget::update));
}

QSize DocumentColumnHeader::sizeHint() const
{
    return {900, 32};
}

// Tests the full cell, including the padding that paintEvent trims from the titles, so a click
// just beside a title still counts. Points outside the sortable cells give nullopt.
std::optional<Column> DocumentColumnHeader::columnAt(const QPoint &point) const
{
    for (const SortTitle &title : sortTitles) {
        if (DocumentColumns::cell(title.cell, rect()).contains(point))
            return title.column;
    }
    return std::nullopt;
}

void DocumentColumnHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::Theme theme = ui::Theme::of(this);
    const int pad = DocumentColumns::cellPadding;
    for (const SortTitle &title : sortTitles) {
        RegisterTable::paintSortTitle(painter, DocumentColumns::cell(title.cell, rect()).adjusted(pad, 0, -pad, 0),
            QString::fromUtf8(title.title), m_model.sortColumn() == title.column, m_model.sortAscending(), theme);
    }
    // The file heading is drawn apart from the loop because it cannot be sorted by and is centred
    // over the paperclip.
    ui::paintText(painter, DocumentColumns::cell(DocumentColumns::file, rect()), u"File"_s, Text::footnote.semibold(),
        theme.color(ColorRole::secondaryText), Qt::AlignCenter);
}

void DocumentColumnHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto column = columnAt(event->position().toPoint()))
        m_model.toggleSort(*column);
}

// --- Rows ----------------------------------------------------------------------------------------

class DocumentRowList::Delegate : public QStyledItemDelegate {
public:
    // The list is both parent and back pointer: it deletes the delegate with itself, so m_list
    // stays valid for the delegate's life.
    explicit Delegate(DocumentRowList *list) : QStyledItemDelegate(list), m_list(list) { }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {400, rowHeight}; }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ShipDocument &document = m_list->m_model.documentAt(index.row());
        const bool hovered = index.row() == m_list->hoveredRow();
        const ui::Theme theme = ui::Theme::of(m_list);
        const QRect row = option.rect;
        QPainter &painter = *p;
        // The view uses one painter for many rows, so pen, brush and render hints are put back by
        // the restore at the end.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        RegisterTable::paintRowBackground(painter, row, theme, hovered, index.row() % 2 == 0, 0.06);

        const QColor text = theme.color(ColorRole::text);
        const QColor secondary = theme.color(ColorRole::secondaryText);
        const QColor background = theme.color(ColorRole::window);
        const int pad = DocumentColumns::cellPadding;
        // Text cells are trimmed by the padding on both sides. The mark, status, file and actions
        // cells below are taken untrimmed, since their contents are centred or placed by other
        // helpers.
        const auto cell
            = [&](DocumentColumns::Cell which) { return DocumentColumns::cell(which, row).adjusted(pad, 0, -pad, 0); };

        const QRect mark = DocumentColumns::cell(DocumentColumns::mark, row);
        Symbols::paint(painter, QRectF(mark.center().x() - 7, mark.center().y() - 7, 14, 14), icon(document.category),
            DocumentStatusLook::categoryColor(document.category, theme));

        const QRect titles = cell(DocumentColumns::title);
        const QString title = document.title.isEmpty() ? u"Untitled Document"_s : document.title;
        if (document.issuingAuthority.isEmpty()) {
            ui::paintText(painter, titles, title, Text::body.medium(), text);
        } else {
            // Two lines share the cell around its middle. For a 46 pixel cell starting at y = 0
            // the middle is 22: the title covers 6 to 22 and the authority 24 to 36. A change of
            // rowHeight or of either font needs these offsets checked.
            const int mid = titles.center().y();
            ui::paintText(
                painter, QRect(titles.left(), mid - 16, titles.width(), 17), title, Text::body.medium(), text);
            ui::paintText(painter, QRect(titles.left(), mid + 2, titles.width(), 13), document.issuingAuthority,
                Text::caption, secondary);
        }
        ui::paintText(painter, cell(DocumentColumns::category), rawValue(document.category), Text::footnote, secondary);
        if (document.documentNumber.isEmpty())
            ui::paintText(painter, cell(DocumentColumns::docNumber), u"—"_s, Text::footnote, secondary);
        else
            ui::paintText(painter, cell(DocumentColumns::docNumber), document.documentNumber, Text::footnote, text);
        ui::paintText(painter, cell(DocumentColumns::issued), document.issueDateText(), Text::footnote, secondary);

        const DocumentExpiryStatus status = document.expiryStatus();
        const QColor statusColor = DocumentStatusLook::color(status, theme);
        // Without an expiry date there is no urgency to show, so the text takes the secondary
        // colour; otherwise it follows the status colour, adapted to the window background.
        ui::paintText(painter, cell(DocumentColumns::expires), document.expiryDateText(), Text::footnote,
            document.expiryDate ? theme.readable(statusColor, background) : secondary);

        const QRect statusCell = DocumentColumns::cell(DocumentColumns::status, row);
        const ui::TextStyle badgeStyle = Text::caption.semibold();
        // The 7 + 13 reserves room for the symbol: it starts 7 from the left edge, is 9 wide and
        // ends at 16, leaving 4 before the text at 20. The symbol and text rectangles below repeat
        // these numbers, so all three change together.
        const QSizeF badge = ui::badgeSize(label(status), badgeStyle, QSizeF(7 + 13, 3));
        const QRectF badgeRect(statusCell.center().x() - badge.width() / 2,
            statusCell.center().y() - badge.height() / 2, badge.width(), badge.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::withAlpha(statusColor, 0.1));
        painter.drawRoundedRect(badgeRect, 5, 5);
        const QColor statusText = theme.readable(statusColor, background);
        Symbols::paint(painter, QRectF(badgeRect.left() + 7, badgeRect.center().y() - 4.5, 9, 9),
            DocumentStatusLook::symbol(status), statusText);
        ui::paintText(painter, badgeRect.adjusted(7 + 13, 0, -7, 0), label(status), badgeStyle, statusText);

        const QRect file = DocumentColumns::cell(DocumentColumns::file, row);
        if (document.hasAttachment())
            Symbols::paint(
                painter, QRectF(file.center().x() - 5.5, file.center().y() - 5.5, 11, 11), u"paperclip"_s, secondary);
        else
            ui::paintText(painter, file, u"—"_s, Text::footnote, ui::withAlpha(secondary, 0.5), Qt::AlignCenter);

        if (hovered) {
            // The untrimmed cell is needed here, as actionRect passes the same one to buttonRect.
            // Trimming it would draw the symbols away from where clicks are tested.
            const QRect actions = DocumentColumns::cell(DocumentColumns::actions, row);
            if (m_list->offers(Action::edit))
                Symbols::paint(painter, QRectF(buttonRect(actions, Action::edit)).adjusted(3.5, 3.5, -3.5, -3.5),
                    u"pencil"_s, theme.color(ColorRole::accentText));
            if (m_list->offers(Action::remove))
                Symbols::paint(painter, QRectF(buttonRect(actions, Action::remove)).adjusted(3.5, 3.5, -3.5, -3.5),
                    u"trash"_s, theme.tint(Tint::red));
        }
        painter.restore();
    }

private:
    DocumentRowList *m_list;
};

DocumentRowList::DocumentRowList(DocumentRegisterModel &model, QWidget *parent)
    : RegisterRowList(model, parent), m_model(model)
{
    setObjectName(u"documentRows"_s);
    // setItemDelegate does not take ownership, so the delegate's parent is what frees it.
    setItemDelegate(new Delegate(this));
    viewport()->setCursor(Qt::PointingHandCursor);
}

// Gives the rectangle in viewport coordinates, matching the mouse and tooltip positions. Open
// covers the whole row and returns early, as buttonRect would otherwise give it the trash's place.
QRect DocumentRowList::actionRect(int row, Action action) const
{
    const QRect rect = visualRect(m_model.index(row, 0));
    if (action == Action::open)
        return rect;
    return buttonRect(DocumentColumns::cell(DocumentColumns::actions, rect), action);
}

void DocumentRowList::setOffered(bool edit, bool remove)
{
    m_offersEdit = edit;
    m_offersRemove = remove;
    // The rows are painted on the viewport, so that is the widget to repaint rather than the list
    // itself.
    viewport()->update();
}

bool DocumentRowList::offers(Action action) const
{
    switch (action) {
    case Action::open: return true;
    case Action::edit: return m_offersEdit;
    case Action::remove: return m_offersRemove;
    }
    return false;
}

// Tries the offered buttons first and treats the rest of the row as open. With editing not
// offered, a click where the pencil would be opens the detail. Off the rows it returns nullopt and
// leaves *row untouched, which is why callers start it at -1.
std::optional<DocumentRowList::Action> DocumentRowList::buttonAt(const QPoint &point, int *row) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return std::nullopt;
    *row = index.row();
    for (Action action : {Action::edit, Action::remove}) {
        if (offers(action) && actionRect(index.row(), action).contains(point))
            return action;
    }
    return Action::open;
}

void DocumentRowList::mouseReleaseEvent(QMouseEvent *event)
{
    int row = -1;
    if (event->button() == Qt::LeftButton) {
        if (const auto action = buttonAt(event->position().toPoint(), &row)) {
            emit actionTriggered(row, *action);
            // A left click on a row ends here, so the base class does not see that release. Other
            // buttons, and clicks below the last row, are passed on.
            return;
        }
    }
    RegisterRowList::mouseReleaseEvent(event);
}

bool DocumentRowList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        int row = -1;
        const auto action = buttonAt(help->pos(), &row);
        // Hiding explicitly removes a tip still showing from a row when the pointer has moved to
        // the empty space below.
        if (!action)
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(),
                *action == Action::edit         ? u"Edit"_s
                    : *action == Action::remove ? u"Delete"_s
                                                : u"Click to view document details"_s,
                viewport());
        // Reporting the event as handled keeps the view from also looking for a tooltip through
        // the delegate.
        return true;
    }
    return RegisterRowList::viewportEvent(event);
}
