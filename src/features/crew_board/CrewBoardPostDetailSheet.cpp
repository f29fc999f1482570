/*
 * Shows one post in full and offers the actions that apply to the current user. The constructor
 * makes a fixed frame of header, divider and scroll area; rebuild clears and refills header and
 * content from m_post, and setPost runs it again for a changed post. Acknowledging and deleting
 * only call the owner's callbacks, so the sheet looks the same until setPost delivers a new state.
 * Attachments are found by file name in two folders under the current user's storage key, checked
 * while building and read again when opened.
 */
#include "features/crew_board/CrewBoardPostDetailSheet.h"

#include "app/export/ExportFile.h"
#include "app/ui/Badge.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/widgets/YardReportPhotoThumb.h"
#include "features/crew_board/CrewBoardLists.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "platform/AttachmentStore.h"
#include "platform/gui/AttachmentOpener.h"
#include "store/AppViewModel.h"
#include "store/CrewBoardLoad.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

// Shows the text literally. The default AutoText format of a Qt label would render tags typed into
// a title, body or file name as formatting.
ui::Label *plain(const QString &text, const ui::TextStyle &style, const ui::Ink &ink, QWidget *parent = nullptr)
{
    auto *label = new ui::Label(text, style, ink, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

ui::Label *sectionHeading(const QString &text)
{
    return new ui::Label(text, Text::caption.bold().spaced(1.2), ColorRole::secondaryText);
}

ui::Badge *chip(const QString &text, const ui::Ink &ink, const QString &symbol = {})
{
    auto *badge = new ui::Badge(text, ink);
    badge->setTextStyle(Text::footnote);
    badge->setPadding(8, 3);
    if (!symbol.isEmpty())
        badge->setSymbol(symbol, 10);
    return badge;
}

} // namespace

// rebuild comes last because it needs m_header and m_content. The sheet copies the post but holds
// `vm` by reference, so the view model must outlive it.
CrewBoardPostDetailSheet::CrewBoardPostDetailSheet(AppViewModel &vm, const CrewBoardPost &post,
    const QString &currentUID, std::function<void()> onAcknowledge, std::function<void()> onDelete, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_post(post), m_currentUID(currentUID), m_onAcknowledge(std::move(onAcknowledge)),
      m_onDelete(std::move(onDelete))
{
    setObjectName(u"crewBoardPostDetailSheet"_s);
    setWindowTitle(rawValue(post.type));
    setFixedSize(560, 560);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new QWidget(this);
    column->addWidget(m_header);
    column->addWidget(new ui::Divider(this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    m_content = new QVBoxLayout(body);
    m_content->setContentsMargins(20, 20, 20, 20);
    m_content->setSpacing(16);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    rebuild();
}

// Replaces the buttons and the count label as well, so pointers taken to them earlier must not be
// used afterwards.
void CrewBoardPostDetailSheet::setPost(const CrewBoardPost &post)
{
    m_post = post;
    rebuild();
}

QString CrewBoardPostDetailSheet::countText(qsizetype n)
{
    if (n == 0)
        return u"No one has acknowledged yet"_s;
    return LocaleFormat::counted(n, u"crew member") + u" acknowledged"_s;
}

// An empty result means the post asks for no acknowledgment, unlike a count of zero, which has its
// own sentence.
QString CrewBoardPostDetailSheet::countText() const
{
    return m_post.requiresAcknowledgment ? countText(m_post.acknowledgments.size()) : QString();
}

void CrewBoardPostDetailSheet::rebuild()
{
    // The header and the content are rebuilt whole: the sheet holds nothing but its post.
    // "Acknowledge" rebuilds the sheet from its own click: its button goes once the click is over.
    delete m_header->layout();
    // Deleting the layout leaves its widgets in place, so they are removed here; widgets nested
    // deeper go with their parents.
    for (QWidget *child : m_header->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        // Once detached, a widget awaiting deletion isn't found again if rebuild runs a second
        // time before the event loop deletes it.
        child->setParent(nullptr);
        child->deleteLater();
    }
    // takeAt passes ownership of the item, and deleting an item doesn't delete its widget, so both
    // are disposed of. The final stretch has no widget. Only widgets and stretches may be added
    // straight to m_content: widgets inside a nested layout would stay behind.
    while (QLayoutItem *item = m_content->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Hidden at once, as the old widget remains a child of the scroll body until the event
            // loop deletes it and would otherwise show among the new ones.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }

    const Tint typeTint = ui::tintNamed(color(m_post.type));
    // Works only because the old layout was deleted above; Qt refuses a second layout on a widget
    // that still has one.
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(20, 20, 20, 20);
    header->setSpacing(10);
    auto *typeBadge = new ui::Card(m_header);
    typeBadge->setFixedSize(40, 40);
    typeBadge->setRadius(8);
    typeBadge->setFill(ui::Ink(typeTint).withAlpha(0.12));
    typeBadge->setOutline(std::nullopt);
    auto *badgeLayout = new QHBoxLayout(typeBadge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(new ui::SymbolLabel(icon(m_post.type), 18, typeTint, typeBadge), 0, Qt::AlignCenter);
    header->addWidget(typeBadge);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(plain(rawValue(m_post.type), Text::subheadline.semibold(), typeTint, m_header));
    titles->addWidget(plain(u"By "_s + (m_post.authorName.isEmpty() ? u"Crew"_s : m_post.authorName), Text::footnote,
        ColorRole::secondaryText, m_header));
    header->addLayout(titles);
    header->addStretch(1);

    // Cleared first, since the old button is already due for deletion. It stays null when no
    // acknowledgment is needed or this user has given one.
    m_acknowledge = nullptr;
    if (m_post.requiresAcknowledgment && !isAcknowledgedBy(m_post, m_currentUID)) {
        m_acknowledge = new ui::PillButton(u"Acknowledge"_s, ColorRole::accent, ui::Fill::solid, m_header);
        m_acknowledge->setObjectName(u"crewBoardAcknowledge"_s);
        m_acknowledge->setSymbol(u"checkmark.seal.fill"_s, 12);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        m_acknowledge->setAutoDefault(false);
        connect(m_acknowledge, &QPushButton::clicked, this, [this] {
            if (m_onAcknowledge)
                m_onAcknowledge();
        });
        header->addWidget(m_acknowledge);
    }
    m_delete = nullptr;
    // The delete button appears only when the post's user id matches the current user; otherwise
    // m_delete stays null.
    if (sameUser(m_post.userID, m_currentUID)) {
        m_delete = new ui::PillButton(QString(), Tint::red, ui::Fill::bordered, m_header);
        m_delete->setObjectName(u"crewBoardDelete"_s);
        m_delete->setSymbol(u"trash"_s, 13);
        m_delete->setToolTip(u"Delete"_s);
        m_delete->setAccessibleName(u"Delete"_s);
        m_delete->setAutoDefault(false);
        connect(m_delete, &QPushButton::clicked, this, [this] {
            if (m_onDelete)
                m_onDelete();
        });
        header->addWidget(m_delete);
    }
    auto *done = new ui::PillButton(u"Done"_s, ColorRole::text, ui::Fill::bordered, m_header);
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    header->addWidget(done);

    auto *chips = new QWidget;
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    // The default choices get no chip: a post for all departments with normal priority, unpinned
    // and without expiry, leaves this row empty.
    if (m_post.department != CrewBoardPost::Department::all)
        chipRow->addWidget(chip(rawValue(m_post.department), ColorRole::secondaryText,
            CrewBoardLists::departmentIcon(m_post.department)));
    if (m_post.priority != CrewBoardPost::PostPriority::normal) {
        const bool urgent = m_post.priority == CrewBoardPost::PostPriority::urgent;
        ui::Badge *priority = chip(rawValue(m_post.priority), urgent ? Tint::red : Tint::orange);
        priority->setTextStyle(Text::footnote.semibold());
        chipRow->addWidget(priority);
    }
    if (m_post.isPinned)
        chipRow->addWidget(chip(u"Pinned"_s, Tint::orange, u"pin.fill"_s));
    if (m_post.expiresAt) {
        auto *expiry = new QWidget;
        auto *expiryRow = new QHBoxLayout(expiry);
        expiryRow->setContentsMargins(0, 0, 0, 0);
        expiryRow->setSpacing(4);
        expiryRow->addWidget(new ui::SymbolLabel(u"clock"_s, 11, ColorRole::secondaryText, expiry));
        const QLocale locale;
        // Date and time both come from the converted moment, so they belong to the same day: 02:00
        // UTC on 15 December reads as 14 December, 21:00 in a zone five hours behind.
        const QDateTime local = m_post.expiresAt->toTimeZone(Clock::timeZone());
        expiryRow->addWidget(plain(u"Expires "_s + locale.toString(local.date(), LocaleFormat::dateFormat(locale))
                + u", "_s + LocaleFormat::timeText(local.time(), locale),
            Text::footnote, ColorRole::secondaryText, expiry));
        chipRow->addWidget(expiry);
    }
    chipRow->addStretch(1);
    m_content->addWidget(chips);

    if (!m_post.title.isEmpty()) {
        ui::Label *title = plain(m_post.title, Text::sheetTitle.semibold(), ColorRole::text);
        title->setWordWrap(true);
        title->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_content->addWidget(title);
    }
    if (!m_post.body.isEmpty()) {
        ui::Label *body = plain(m_post.body, Text::callout, ColorRole::text);
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_content->addWidget(body);
    }

    // Null whenever the post asks for no acknowledgment, so code using m_count must test it.
    m_count = nullptr;
    if (m_post.requiresAcknowledgment) {
        auto *box = new ui::Card;
        box->setFill(ui::Ink(Tint::green).withAlpha(0.05));
        box->setOutline(std::nullopt);
        box->setRadius(8);
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(12, 12, 12, 12);
        boxColumn->setSpacing(6);
        boxColumn->addWidget(sectionHeading(u"ACKNOWLEDGMENTS"_s));
        const bool any = !m_post.acknowledgments.isEmpty();
        m_count = plain(countText(), Text::subheadline, any ? ui::Ink(Tint::green) : ui::Ink(ColorRole::secondaryText));
        m_count->setObjectName(u"crewBoardAckCount"_s);
        boxColumn->addWidget(m_count);
        m_content->addWidget(box);
    }

    const QString userKey = m_vm.currentStorageUserKey();
    AttachmentStore &store = m_vm.attachments();
    // Gives the full path only if the file can be loaded now; the bytes themselves are dropped. It
    // refers to the local userKey, so it may be called only during this rebuild and must not go
    // into a signal connection.
    const auto resolve = [&store, &userKey](const QString &name, const QString &folder) -> std::optional<QString> {
        if (name.isEmpty() || !AttachmentStore::isPlainFileName(name))
            return std::nullopt;
        if (!store.loadAttachmentFile(name, folder, userKey))
            return std::nullopt;
        return store.attachmentDirectory(folder, userKey).value_or(QString()) + u'/' + name;
    };
    // Copied into the click handlers and run after rebuild has returned, so it captures just
    // `this` and asks for the store and user key again.
    const auto openFile = [this](const QString &name, const QString &folder) {
        const std::optional<QByteArray> bytes
            = m_vm.attachments().loadAttachmentFile(name, folder, m_vm.currentStorageUserKey());
        // A file that can't be loaded, perhaps because it went missing after the sheet was built,
        // makes the click do nothing.
        if (!bytes)
            return;
        if (AttachmentOpener::open(*bytes, name) != AttachmentOpener::Outcome::notOpenable)
            return;
        // Only PDFs and pictures are handed to the desktop; anything else is offered as a copy.
        const QByteArray data = *bytes;
        // The sheet may be gone by the time a path is chosen. The bytes are held by value, so the
        // copy can still be written, and the guard only decides whether a write error can be
        // shown.
        QPointer<CrewBoardPostDetailSheet> guard(this);
        ExportFile::askForDestination(this, name, u"All files (*)"_s, [guard, data](const QString &path) {
            if (const std::optional<QString> failure = ExportFile::writeAtomically(path, data); failure && guard)
                ExportFile::showWriteError(guard, path, *failure);
        });
    };
    if (!m_post.photoPaths.isEmpty()) {
        auto *photos = new QWidget;
        auto *photoColumn = new QVBoxLayout(photos);
        photoColumn->setContentsMargins(0, 0, 0, 0);
        photoColumn->setSpacing(8);
        photoColumn->addWidget(sectionHeading(u"PHOTOS"_s));
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(8);
        int index = 0;
        for (const QString &name : std::as_const(m_post.photoPaths)) {
            // A missing file still takes its place in the grid, with no path given to the
            // thumbnail. The handler copies the name because setPost may replace m_post's lists
            // while the connection exists.
            auto *thumb = new YardReportPhotoThumb(resolve(name, u"crew_board_photos"_s), 100, 8, photos);
            connect(thumb, &YardReportPhotoThumb::clicked, this,
                [openFile, name] { openFile(name, u"crew_board_photos"_s); });
            // Four to a row: the sixth picture has index 5 and lands in row 1, column 1, counted
            // from 0.
            grid->addWidget(thumb, index / 4, index % 4);
            ++index;
        }
        // The empty fifth column takes the spare width and keeps the thumbnails together at the
        // left.
        grid->setColumnStretch(4, 1);
        photoColumn->addLayout(grid);
        m_content->addWidget(photos);
    }
    if (!m_post.documentPaths.isEmpty()) {
        auto *documents = new QWidget;
        auto *documentColumn = new QVBoxLayout(documents);
        documentColumn->setContentsMargins(0, 0, 0, 0);
        documentColumn->setSpacing(8);
        documentColumn->addWidget(sectionHeading(u"DOCUMENTS"_s));
        for (const QString &name : std::as_const(m_post.documentPaths)) {
            auto *row = new ui::Card(documents);
            row->setFill(ui::Ink(ColorRole::secondaryText).withAlpha(0.05));
            row->setOutline(std::nullopt);
            row->setRadius(6);
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(8, 8, 8, 8);
            rowLayout->addWidget(new ui::SymbolLabel(u"doc.fill"_s, 12, Tint::blue, row));
            rowLayout->addWidget(plain(name, Text::subheadline, ColorRole::text, row), 1);
            auto *open = new ui::PillButton(u"Open"_s, ColorRole::text, ui::Fill::bordered, row);
            open->setTextStyle(Text::footnote);
            open->setPadding(8, 3);
            open->setAutoDefault(false);
            // Decided while building; a file that disappears later is caught in openFile.
            open->setEnabled(resolve(name, u"crew_board_docs"_s).has_value());
            connect(open, &QPushButton::clicked, this, [openFile, name] { openFile(name, u"crew_board_docs"_s); });
            rowLayout->addWidget(open);
            documentColumn->addWidget(row);
        }
        m_content->addWidget(documents);
    }
    m_content->addStretch(1);
}
