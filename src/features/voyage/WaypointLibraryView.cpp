/*
 * Lists saved waypoints in a dialog where they can be searched, filtered, added, edited, deleted,
 * copied or picked, and moved in and out as files. The delegate paints the filter's rows and turns
 * clicks into calls on the dialog, passing the waypoint's id, which those calls look up in the
 * store again. refresh() copies the member's rights and the coordinate format into the delegate
 * and chooses between the list and the empty page. It ends the constructor and runs again on row
 * or member changes and after a new search or category. Methods that change the library check the
 * right themselves.
 */
#include "features/voyage/WaypointLibraryView.h"

#include "app/export/ExportFile.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Theme.h"
#include "app/ui/Typography.h"
#include "app/widgets/DeleteConfirmation.h"
#include "app/widgets/OnlySheet.h"
#include "app/widgets/OpenPanel.h"
#include "app/widgets/RowChanges.h"
#include "app/widgets/SheetRights.h"
#include "features/voyage/SavedWaypointEditor.h"
#include "features/voyage/WaypointCSV.h"
#include "features/voyage/WaypointImportPreview.h"
#include "features/voyage/WaypointRows.h"
#include "model/AppTabPermissionKey.h"
#include "model/Clock.h"
#include "model/Coordinates.h"
#include "model/Formatting.h"
#include "model/LocaleFormat.h"
#include "store/AppViewModel.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

constexpr auto whole = PDFTableExporter::Fit::whole;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {
// Three text lines fill this height: the name starts 7 below the top and is 18 tall, the
// coordinates start at 25 and the notes at 40, ending at 58. Changing the height means moving
// those offsets in paint() too.
constexpr int rowHeight = 58;
constexpr int copiedMarkMs = 1500;
} // namespace

// Paints a waypoint's row: name with its category chip, the coordinates, the notes, and the
// row's trash and copy (or use) buttons, which it also answers; a click elsewhere edits. The edit
// pencil and the trash show only to a member who may edit or delete.
class WaypointRowDelegate : public QStyledItemDelegate {
public:
    WaypointRowDelegate(WaypointLibraryView &view) : QStyledItemDelegate(&view), m_view(view) { }

    // The rights are copies that refresh() overwrites, so painting and hit testing need not ask
    // the view model for every row. pickMode is set once, in the view's constructor.
    bool canEdit = true;
    bool canDelete = true;
    bool pickMode = false;

    // Painting, clicks and tooltips all take the button's place from here, so they cannot drift
    // apart. With row.right() at 600, the Copy button spans 508 to 586; the Use button is
    // narrower, as it has no icon, and starts at 534.
    QRectF actionRect(const QRect &row) const
    {
        const double width = pickMode ? 52 : 78;
        return QRectF(row.right() - 14 - width, row.center().y() - 12, width, 24);
    }
    // Measured from the action button, so it moves with the button's width: with row.right() at
    // 600 it spans 480 to 498 when browsing and 506 to 524 when picking.
    QRectF trashRect(const QRect &row) const
    {
        return QRectF(actionRect(row).left() - 10 - 18, row.center().y() - 9, 18, 18);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ui::Theme theme = ui::Theme::of(option.widget);
        // The row number counts the filter's rows, not the library's, so the waypoint must come
        // from the filter.
        const SavedWaypoint &w = m_view.shown().waypointAt(index.row());
        painter->save();
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, theme.color(ColorRole::hover));
        const QRect r = option.rect;
        // The 28 leaves room for the pencil, which starts 8 after the text and is 12 wide. The
        // room is kept without the edit right too; without the delete right the text runs on into
        // the trash icon's place.
        const double textRight = (canDelete ? trashRect(r).left() : actionRect(r).left()) - 28;
        QRectF line(r.left() + 14, r.top() + 7, textRight - r.left() - 14, 18);
        WaypointRows::paintName(*painter, line, w, Text::body.medium(), 6, theme, option.widget);
        line.translate(0, 18);
        ui::paintText(*painter, line, Coordinates::formatCoordinatePair(w.latitude, w.longitude, m_format),
            Text::caption, theme.color(ColorRole::secondaryText));
        if (!w.notes.isEmpty()) {
            line.translate(0, 15);
            // simplified() turns line breaks and runs of spaces into single spaces, so notes of
            // several lines paint as one: "Reef" and "keep east" on two lines become "Reef keep
            // east".
            ui::paintText(*painter, line, w.notes.simplified(), Text::caption, theme.color(ColorRole::placeholder));
        }
        if (canEdit)
            ui::symbolIcon(u"pencil"_s, ColorRole::placeholder)
                .paint(painter, QRect(int(textRight) + 8, r.center().y() - 6, 12, 12));
        if (canDelete)
            ui::symbolIcon(u"trash"_s, ui::Ink(ui::Tint::red).withAlpha(0.6)).paint(painter, trashRect(r).toRect());
        const QRectF action = actionRect(r);
        // An unset copiedID() equals no id, so no row is marked until something is copied.
        const bool copied = m_view.copiedID() == w.id;
        const QString label = pickMode ? u"Use"_s : copied ? u"Copied"_s : u"Copy"_s;
        painter->setRenderHint(QPainter::Antialiasing);
        if (pickMode) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(theme.color(ColorRole::accent));
            painter->drawRoundedRect(action, 6, 6);
            ui::paintText(
                *painter, action, label, Text::footnote.medium(), theme.color(ColorRole::onAccent), Qt::AlignCenter);
        } else {
            painter->setPen(QPen(theme.color(ColorRole::outline), 1));
            painter->setBrush(theme.color(ColorRole::control));
            // Half a pixel inwards puts the one pixel outline on whole pixels instead of smearing
            // it over two, and keeps it inside the button's rectangle.
            painter->drawRoundedRect(action.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            ui::symbolIcon(copied ? u"checkmark"_s : u"doc.on.doc"_s, ColorRole::text)
                .paint(painter, QRect(int(action.left()) + 9, int(action.center().y()) - 5, 10, 10));
            ui::paintText(*painter, action.adjusted(24, 0, -4, 0), label, Text::footnote, theme.color(ColorRole::text));
        }
        painter->setPen(QPen(ui::withAlpha(theme.color(ColorRole::separator), 0.5), 1));
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }

    // The height ignores the content, notes or none, because the list is told that its rows are
    // all of one height.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
    }

    // Acts on release and tests the button first, then the trash, then the rest of the row. In
    // pick mode a click beside the buttons still edits; it does not pick. Without the delete right
    // a click where the trash would be counts as a click on the row.
    bool editorEvent(
        QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const QPointF at = static_cast<QMouseEvent *>(event)->position();
            // The id is copied before any action runs, since an action may change the rows and
            // leave a row number or a reference pointing elsewhere.
            const QUuid id = m_view.shown().waypointAt(index.row()).id;
            if (actionRect(option.rect).contains(at)) {
                if (pickMode)
                    m_view.pick(id);
                else
                    m_view.copyCoordinates(id);
            } else if (canDelete && trashRect(option.rect).adjusted(-4, -4, 4, 4).contains(at)) {
                m_view.confirmDelete(id);
            } else if (canEdit) {
                m_view.presentEdit(id);
            }
            // The release is used up even when the member's rights allow nothing, so the base
            // class does not handle it as well.
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    // The row's icon buttons say what they do when the pointer rests on them.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QString tip;
        // The trash has the same margin of 4 here as in editorEvent(), so the tip appears exactly
        // where a click would delete. The Use button gets no tip, as its label already says what
        // it does.
        if (!pickMode && actionRect(option.rect).contains(event->pos()))
            tip = u"Copy coordinates to clipboard"_s;
        else if (canDelete && trashRect(option.rect).adjusted(-4, -4, 4, 4).contains(event->pos()))
            tip = u"Remove from library"_s;
        // Moving from an icon to a plain part of the row must take down the tip that is still
        // showing.
        if (tip.isEmpty()) {
            QToolTip::hideText();
            return false;
        }
        QToolTip::showText(event->globalPos(), tip, view);
        return true;
    }

    // A placeholder until the first refresh(), which runs before the dialog can be shown.
    QString m_format = u"decimal"_s;

private:
    // The view is also the delegate's QObject parent and deletes it, so this reference holds for
    // as long as the delegate paints.
    WaypointLibraryView &m_view;
};

WaypointLibraryView::WaypointLibraryView(AppViewModel &vm, Mode mode, Pick onPick, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_mode(mode), m_onPick(std::move(onPick))
{
    setWindowTitle(u"Waypoint Library"_s);
    setMinimumSize(560, 380);
    resize(620, 560);
    // Made first because the category menu, the list and refresh() all use it.
    m_filter = new WaypointLibraryFilter(vm.collection<SavedWaypoint>(), true, this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 10, 16, 10);
    header->setSpacing(8);
    header->addWidget(new ui::Label(u"Waypoint Library"_s, Text::headline, ColorRole::text, this));
    m_count = new ui::Label(QString(), Text::subheadline, ColorRole::secondaryText, this);
    header->addWidget(m_count);
    header->addStretch(1);
    m_new = new ui::PillButton(u"New"_s, ColorRole::text, ui::Fill::bordered, this);
    m_new->setSymbol(u"plus"_s, 11);
    m_new->setTextStyle(Text::subheadline);
    connect(m_new, &QPushButton::clicked, this, &WaypointLibraryView::presentNew);
    header->addWidget(m_new);
    m_transfer = new ui::PillButton(u"Import / Export"_s, ColorRole::text, ui::Fill::tinted, this);
    m_transfer->setSymbol(u"arrow.up.arrow.down.circle"_s, 12);
    m_transfer->setTextStyle(Text::subheadline);
    m_transfer->setPadding(8, 5);
    m_transfer->setRadius(6);
    auto *transfer = new QMenu(m_transfer);
    transfer->addAction(ui::symbolIcon(u"doc.text"_s), u"Export CSV"_s, this, &WaypointLibraryView::exportCSV);
    transfer->addAction(ui::symbolIcon(u"doc.richtext"_s), u"Export PDF"_s, this, &WaypointLibraryView::exportPDF);
    transfer->addSeparator();
    QAction *import = transfer->addAction(
        ui::symbolIcon(u"square.and.arrow.down"_s), u"Import CSV…"_s, this, &WaypointLibraryView::presentImport);
    // The right is asked each time the menu opens, so a right given or withdrawn while the dialog
    // is up shows at the next opening. The two exports stay enabled whatever the rights.
    connect(transfer, &QMenu::aboutToShow, this,
        [this, import] { import->setEnabled(m_vm.canAdd(AppTabPermissionKey::voyage)); });
    m_transfer->setMenu(transfer);
    header->addWidget(m_transfer);
    auto *done = new ui::PillButton(u"Done"_s, ColorRole::text, ui::Fill::bordered, this);
    done->setTextStyle(Text::subheadline);
    // Done rejects the dialog; it is accepted only by pick(), so a caller can tell a choice from a
    // plain close.
    connect(done, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(done);
    outer->addLayout(header);
    outer->addWidget(new ui::Divider(this));

    auto *filters = new QHBoxLayout;
    filters->setContentsMargins(10, 10, 10, 10);
    filters->setSpacing(8);
    m_search = new ui::SearchField(u"Search saved waypoints…"_s, this);
    // Typing and calls to setSearchText() take the same path, so the field and the filter agree.
    connect(m_search->field(), &QLineEdit::textChanged, this, &WaypointLibraryView::setSearchText);
    filters->addWidget(m_search, 1);
    m_categoryMenu = new ui::PillButton(QString(), ColorRole::text, ui::Fill::tinted, this);
    m_categoryMenu->setSymbol(u"line.3.horizontal.decrease.circle"_s, 11);
    m_categoryMenu->setTextStyle(Text::footnote.medium());
    m_categoryMenu->setPadding(8, 4);
    m_categoryMenu->setRadius(5);
    auto *menu = new QMenu(m_categoryMenu);
    // The menu is rebuilt at each opening, as the categories come from the waypoints saved at that
    // moment. Clearing it first keeps entries from piling up and also drops the old check marks.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        // An unset category means no filter, which is why this entry is checked when the filter
        // holds none.
        QAction *all = menu->addAction(u"All categories"_s, this, [this] { setCategory(std::nullopt); });
        all->setCheckable(true);
        all->setChecked(!m_filter->category());
        const QStringList categories = WaypointLibrary::categories(m_vm.savedWaypoints());
        if (!categories.isEmpty())
            menu->addSeparator();
        for (const QString &category : categories) {
            QAction *item = menu->addAction(category, this, [this, category] { setCategory(category); });
            item->setCheckable(true);
            item->setChecked(m_filter->category() == category);
        }
    });
    m_categoryMenu->setMenu(menu);
    filters->addWidget(m_categoryMenu);
    outer->addLayout(filters);
    outer->addWidget(new ui::Divider(this));

    m_stack = new QStackedWidget(this);
    m_delegate = new WaypointRowDelegate(*this);
    // Set before the list exists, so the first paint already has the right button width and label.
    m_delegate->pickMode = mode == Mode::pick;
    m_list = WaypointRows::list(m_filter, m_delegate, m_stack);
    m_empty = new ui::EmptyState(u"books.vertical"_s, QString(), QString(), m_stack);
    m_empty->setMessageWidth(320);
    m_stack->addWidget(m_empty);
    outer->addWidget(m_stack, 1);

    // Connected last, once the parts refresh() touches exist: the delegate, the New button, the
    // count, the category button, the list and the empty page. The call below fills them for the
    // first time.
    onRowsChanged(m_filter, this, &WaypointLibraryView::refresh);
    connect(&vm, &AppViewModel::accountMembersChanged, this, &WaypointLibraryView::refresh);
    refresh();
}

QString WaypointLibraryView::coordinateFormat() const
{
    return WaypointLibrary::coordinateFormat(m_vm.defaults());
}

// Answers with the delegate's copy, that is the right as of the last refresh(), which is also what
// the rows show.
bool WaypointLibraryView::rowsOfferEditing() const
{
    return m_delegate->canEdit;
}

// Brings the whole dialog in line with the rights, the format, the filter and the library. It may
// be called at any time after construction and as often as needed, since it sets every state
// afresh and adds nothing.
void WaypointLibraryView::refresh()
{
    m_delegate->m_format = coordinateFormat();
    m_delegate->canEdit = m_vm.canEdit(AppTabPermissionKey::voyage);
    m_delegate->canDelete = m_vm.canDelete(AppTabPermissionKey::voyage);
    m_new->setVisible(m_vm.canAdd(AppTabPermissionKey::voyage));
    m_count->setText(countText());
    m_categoryMenu->setText(m_filter->category().value_or(u"All categories"_s));
    // Tells an empty library from a filter without matches. With 12 saved waypoints and a search
    // that finds none, the page shows the magnifying glass and "No waypoints match"; with none
    // saved it shows the books.
    const bool libraryEmpty = m_vm.savedWaypoints().isEmpty();
    if (m_filter->rowCount() > 0) {
        m_stack->setCurrentWidget(m_list);
    } else {
        m_empty->symbol()->setSymbol(libraryEmpty ? u"books.vertical"_s : u"magnifyingglass"_s);
        m_empty->titleLabel()->setText(libraryEmpty ? u"Your waypoint library is empty"_s : u"No waypoints match"_s);
        m_empty->messageLabel()->setText(
            libraryEmpty ? u"Add waypoints with the New button, or save them while planning a route."_s : QString());
        // The hint names a button only the members who may add have.
        m_empty->messageLabel()->setVisible(libraryEmpty && m_vm.canAdd(AppTabPermissionKey::voyage));
        m_stack->setCurrentWidget(m_empty);
    }
    // Changes to the delegate's fields send no signal from the model, so the view must be told to
    // repaint or rows would keep old icons and coordinates.
    m_list->viewport()->update();
}

// Counts the library, not the rows shown: with 12 saved and 3 matching the search, the number is
// 12.
QString WaypointLibraryView::countText() const
{
    return u"("_s + LocaleFormat::count(m_vm.savedWaypoints().size()) + u')';
}

void WaypointLibraryView::setSearchText(const QString &text)
{
    // Text that came from typing is already in the field. Writing it back would throw the cursor
    // to the end in the middle of an edit. When a caller passes new text, setText() calls this
    // method again through textChanged, and that inner call finds the texts equal and stops there.
    if (m_search->field()->text() != text)
        m_search->field()->setText(text);
    m_filter->setSearch(text);
    refresh();
}

// Unset shows every category. The menu needs no update here, as it sets its check marks when it
// opens.
void WaypointLibraryView::setCategory(const std::optional<QString> &category)
{
    m_filter->setCategory(category);
    refresh();
}

// The same entries in the same order as the menu builds them, without the separator.
QStringList WaypointLibraryView::categoryMenuItems() const
{
    QStringList items {u"All categories"_s};
    items << WaypointLibrary::categories(m_vm.savedWaypoints());
    return items;
}

// The editor, the delete question and the import preview all share m_sheet, the one shownSheet()
// reports. The import error alert and the file panels do not pass through here.
void WaypointLibraryView::showSheet(QDialog *sheet)
{
    openAsOnlySheet(m_sheet, sheet);
}

void WaypointLibraryView::presentNew()
{
    if (!m_vm.canAdd(AppTabPermissionKey::voyage))
        return;
    showSheet(new SavedWaypointEditor(m_vm, std::nullopt, this));
}

void WaypointLibraryView::presentEdit(const QUuid &id)
{
    // The waypoint may have left the library since its row was painted, so a missing id ends the
    // call quietly.
    const SavedWaypoint *w = m_vm.collection<SavedWaypoint>().find(id);
    if (!w || !m_vm.canEdit(AppTabPermissionKey::voyage))
        return;
    showSheet(new SavedWaypointEditor(m_vm, *w, this));
}

void WaypointLibraryView::confirmDelete(const QUuid &id)
{
    const SavedWaypoint *w = m_vm.collection<SavedWaypoint>().find(id);
    if (!w || !m_vm.canDelete(AppTabPermissionKey::voyage))
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, u"Delete %1?"_s.arg(w->name),
        u"This waypoint will be permanently removed from your library."_s, QMessageBox::NoButton, this);
    // Message boxes detect markup by default. As plain text, a waypoint named "<b>Reef</b>" is
    // shown just as it was typed.
    box->setTextFormat(Qt::PlainText);
    QPushButton *remove = box->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    addCancelAsDefault(box);
    // Holds the id and not the pointer, because the library can change while the question is open.
    // Any way of closing the box other than the Delete button leaves the waypoint alone.
    connect(box, &QMessageBox::finished, this, [this, box, remove, id] {
        if (box->clickedButton() == remove)
            deleteWaypoint(id);
    });
    showSheet(box);
}

void WaypointLibraryView::deleteWaypoint(const QUuid &id)
{
    // Asked again although confirmDelete() has asked, since the right can be withdrawn while the
    // question is open.
    if (!m_vm.canDelete(AppTabPermissionKey::voyage))
        return;
    // The store records the deletion, so it reaches the server too.
    m_vm.collection<SavedWaypoint>().remove(id);
}

void WaypointLibraryView::copyCoordinates(const QUuid &id)
{
    const SavedWaypoint *w = m_vm.collection<SavedWaypoint>().find(id);
    if (!w)
        return;
    // The format comes from the same setting as the one the rows are painted with, so the
    // clipboard gets the notation the user sees.
    QApplication::clipboard()->setText(
        Coordinates::formatCoordinatePair(w->latitude, w->longitude, coordinateFormat()));
    m_copied = id;
    m_list->viewport()->update();
    // Clears the mark only if it still names this waypoint. If A is copied and B one second later,
    // A's timer fires half a second after that, finds B marked and leaves it for B's own timer.
    // With the view as context, the timer does nothing once the view is gone.
    QTimer::singleShot(copiedMarkMs, this, [this, id] {
        if (m_copied == id) {
            m_copied.reset();
            m_list->viewport()->update();
        }
    });
}

// Does nothing when browsing. The callback may be empty, and the dialog is then accepted all the
// same.
void WaypointLibraryView::pick(const QUuid &id)
{
    const SavedWaypoint *w = m_vm.collection<SavedWaypoint>().find(id);
    if (!w || m_mode != Mode::pick)
        return;
    // The callback runs before accept(), while the dialog is still open. It receives a reference
    // to the found waypoint, so a caller that wants to keep the waypoint should copy it.
    if (m_onPick)
        m_onPick(*w);
    accept();
}

void WaypointLibraryView::exportCSV()
{
    // The list is copied now and held by the lambda, so the text is built from the library as it
    // was when the export was asked for.
    const QList<SavedWaypoint> all = m_vm.savedWaypoints();
    ExportFile::saveText(this, u"Waypoint Library.csv"_s, [all] { return WaypointCSV::write(all); });
}

void WaypointLibraryView::exportPDF()
{
    // Rows and subtitle are both made before the destination is asked for, so the count in the
    // subtitle matches the table even if the library changes meanwhile.
    const QList<QStringList> rows = WaypointLibraryExport::rows(m_vm.savedWaypoints());
    // The time is moved to the app's zone before its date is taken, as the day can differ: 23:30
    // UTC is already the next day two hours further east.
    const QString subtitle = u"Exported "_s
        + QLocale().toString(Clock::now().toTimeZone(Clock::timeZone()).date(), LocaleFormat::dateFormat()) + u"  ·  "_s
        + LocaleFormat::counted(rows.size(), u"waypoint") + u"  ·  Coordinates: decimal degrees (WGS84)"_s;
    // The dialog can be gone by the time a destination is chosen; the guarded pointer is then null
    // and nothing is written.
    QPointer<WaypointLibraryView> self(this);
    ExportFile::askForDestination(
        this, u"Waypoint Library.pdf"_s, ExportFile::pdfFilter(), [self, rows, subtitle](const QString &path) {
            if (self)
                ExportFile::writePDFTable(
                    self, path, u"Waypoint Library"_s, subtitle, WaypointLibraryExport::columns(), rows);
        });
}

void WaypointLibraryView::presentImport()
{
    if (!m_vm.canAdd(AppTabPermissionKey::voyage))
        return;
    QPointer<WaypointLibraryView> self(this);
    OpenPanel::askForFile(this,
        u"Select a CSV file with columns: Name, Latitude, Longitude, Category (optional), Notes (optional)"_s,
        ExportFile::csvFilter(), [self](const QString &path) {
            if (self)
                self->importFile(path);
        });
}

// Opens, decodes, parses and then previews the file, and stops with an alert at the first step
// that fails. Nothing reaches the library here; that waits until the preview is accepted.
void WaypointLibraryView::importFile(const QString &path)
{
    // Keeps the message for lastImportError() and shows it without blocking: open() returns at
    // once, so the alert lives on the heap and deletes itself when closed.
    const auto fail = [this](const QString &message) {
        m_importError = message;
        auto *alert = new QMessageBox(QMessageBox::Warning, u"Import Error"_s, message, QMessageBox::Ok, this);
        alert->setTextFormat(Qt::PlainText);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(u"Could not read file: "_s + file.errorString());
        return;
    }
    const CsvReader::Decoded text = WaypointCSV::decode(file.readAll());
    // Must come before parsing, because a refused file has a reason to show and no text to read.
    if (!text.isText()) {
        fail(text.refusal);
        return;
    }
    WaypointCSV::Reading found = WaypointCSV::read(text.text, Clock::now());
    // The preview says how the file was read and which lines it left out.
    QString note = found.note();
    if (!text.readNote().isEmpty())
        note = note.isEmpty() ? text.readNote() : text.readNote() + u"\n"_s + note;
    if (found.waypoints.isEmpty()) {
        QString message = u"No valid waypoints found. Make sure your CSV has columns: Name, Latitude, Longitude"_s;
        if (!note.isEmpty())
            message += u"\n\n"_s + note;
        fail(message);
        return;
    }
    // The last error is forgotten only once a file has given at least one waypoint.
    m_importError.clear();
    auto *preview = new WaypointImportPreview(std::move(found.waypoints), m_vm.savedWaypoints(), this, note);
    SheetRights::follow(preview->importButton(), m_vm, AppTabPermissionKey::voyage, false);
    // The selection is read when the preview is accepted, so it holds what the user left chosen
    // and not all that was found.
    connect(preview, &QDialog::accepted, this, [this, preview] { importWaypoints(preview->selectedWaypoints()); });
    showSheet(preview);
}

// Checks the add right itself, because the preview can stay open while rights change. The
// waypoints are added as given; this method does not compare them with those already saved.
void WaypointLibraryView::importWaypoints(const QList<SavedWaypoint> &waypoints)
{
    if (waypoints.isEmpty() || !m_vm.canAdd(AppTabPermissionKey::voyage))
        return;
    RecordListModel<SavedWaypoint> &library = m_vm.collection<SavedWaypoint>();
    // Works on a copy and assigns it once, so adding 15 waypoints to 40 is one change to a list of
    // 55 and not 15 changes. The old ones keep their order and the new ones follow.
    QList<SavedWaypoint> next = library.items();
    next.append(waypoints);
    library.assign(std::move(next));
}

namespace WaypointLibraryExport {

// The order must match the cells that rows() puts in each line, as the two are joined by position
// alone.
QList<PDFTableExporter::Column> columns()
{
    return {{u"Name"_s, 120}, {u"Latitude"_s, 80, whole}, {u"Longitude"_s, 80, whole}, {u"Category"_s, 80},
        {u"Notes"_s, 200}};
}

// Coordinates are written as decimal numbers whatever format the user has chosen for the screen,
// which is what the subtitle of the PDF promises.
QList<QStringList> rows(const QList<SavedWaypoint> &waypoints)
{
    QList<QStringList> rows;
    const QList<SavedWaypoint> ordered = WaypointCSV::exportOrder(waypoints);
    rows.reserve(ordered.size());
    for (const SavedWaypoint &w : ordered)
        rows << QStringList {w.name, LocaleFormat::fieldText(w.latitude, 6), LocaleFormat::fieldText(w.longitude, 6),
            w.category, w.notes};
    return rows;
}

} // namespace WaypointLibraryExport
