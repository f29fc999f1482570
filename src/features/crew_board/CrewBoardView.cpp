/*
 * Builds the board screen and keeps it in step with CrewBoardState. The posts live in the state;
 * this widget filters them, spreads them over a fixed set of section cards and switches a stack
 * between the loading page, the card grid and the empty message. State changes, the filter chips,
 * the minute timer and changes of rights all end in refresh(), which works out the page from the
 * current posts. Acknowledging, deleting and adding go the other way: they call the state, which
 * makes the change and announces it.
 */
#include "features/crew_board/CrewBoardView.h"

#include "app/RightsAlert.h"
#include "app/export/ExportFile.h"
#include "app/ui/Divider.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/widgets/LoadingPage.h"
#include "cloud/SessionStore.h"
#include "features/crew_board/CrewBoardNewPostSheet.h"
#include "features/crew_board/CrewBoardPDF.h"
#include "features/crew_board/CrewBoardPostDetailSheet.h"
#include "features/crew_board/CrewBoardSectionCard.h"
#include "features/crew_board/CrewBoardState.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/CrewBoardLoad.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

CrewBoardView::CrewBoardView(AppViewModel &vm, QWidget *parent) : CrewBoardView(vm, CrewBoardCloud::shared(), parent)
{
}

CrewBoardView::CrewBoardView(AppViewModel &vm, CrewBoardCloud &cloud, QWidget *parent) : QWidget(parent), m_vm(vm)
{
    setObjectName(u"crewBoardView"_s);
    m_state = new CrewBoardState(
        cloud, [this] { return currentUserID(); }, [this] { return m_vm.accountID(); }, this);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildChips());
    column->addWidget(new ui::Divider(this));

    m_stack = new QStackedWidget(this);
    m_loading = loadingPage(u"Loading crew board..."_s, m_stack);
    m_stack->addWidget(m_loading);

    auto *scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridPage = new QWidget(scroll);
    m_grid = new QGridLayout(m_gridPage);
    m_grid->setContentsMargins(20, 20, 20, 20);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(16);
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, 1);
    // The seven cards are made once and reused by each refresh: section i goes to card i, so
    // CrewBoardLists::sections() must not return more than seven.
    for (int i = 0; i < 7; ++i) {
        auto *card = new CrewBoardSectionCard(m_gridPage);
        connect(card, &CrewBoardSectionCard::postClicked, this, [this](const QUuid &id) { openPost(id); });
        connect(card, &CrewBoardSectionCard::acknowledgeClicked, this, [this](const QUuid &id) {
            // The state's current copy is looked up by id, and a click on a post that has gone in
            // the meantime does nothing.
            if (const CrewBoardPost *post = m_state->find(id))
                m_state->acknowledge(*post);
        });
        m_cards.append(card);
    }
    scroll->setWidget(m_gridPage);
    m_gridScroll = scroll;
    m_stack->addWidget(scroll);

    m_empty = new ui::EmptyState(u"pin.slash"_s, u"No posts yet"_s, QString(), m_stack);
    m_empty->setSymbolStyle(40, ColorRole::secondaryText);
    m_empty->setTitleStyle(Text::headline.medium(), ColorRole::secondaryText);
    m_empty->setMessageStyle(Text::subheadline, ColorRole::secondaryText);
    m_stack->addWidget(m_empty);
    column->addWidget(m_stack, 1);

    connect(m_state, &CrewBoardState::postsChanged, this, [this] {
        refresh();
        refreshDetail();
    });
    connect(m_state, &CrewBoardState::loadingChanged, this, [this] { refresh(); });
    connect(m_state, &CrewBoardState::notSaved, this, [this](const QString &reason) {
        auto *box = new QMessageBox(QMessageBox::Warning, u"Not saved"_s, reason, QMessageBox::Ok, this);
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, so the state's signal is not held up while the message is on
        // screen.
        box->open();
    });
    // Relative ages and expiries move with the clock: redraw once a minute.
    m_clock = new QTimer(this);
    m_clock->setInterval(60'000);
    connect(m_clock, &QTimer::timeout, this, [this] { refresh(); });
    m_clock->start();
    // Besides the button, the hint on the empty page depends on canPost(), hence the refresh.
    const auto rightsChanged = [this] {
        m_add->setVisible(canPost(m_vm));
        refresh();
    };
    connect(&m_vm, &AppViewModel::accountMembersChanged, this, rightsChanged);
    connect(&m_vm, &AppViewModel::isAuthenticatedChanged, this, rightsChanged);
    // Comes last, since it uses the subtitle, the stack, the cards and the empty page made above.
    refresh();
}

QString CrewBoardView::currentUserID() const
{
    return m_vm.defaults().string(SessionStore::userIDKey).value_or(QString());
}

QWidget *CrewBoardView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(24, 20, 24, 16);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(new ui::Label(u"Crew Board"_s, ui::TextStyle {26, QFont::Black}, ColorRole::text, header));
    m_subtitle = new ui::Label(QString(), Text::body, ColorRole::secondaryText, header);
    titles->addWidget(m_subtitle);
    row->addLayout(titles);
    row->addStretch(1);
    auto *exportButton = new ui::PillButton(u"Export"_s, ColorRole::text, ui::Fill::bordered, header);
    exportButton->setObjectName(u"crewBoardExport"_s);
    exportButton->setSymbol(u"square.and.arrow.up"_s, 12);
    exportButton->setTextStyle(Text::body);
    connect(exportButton, &QPushButton::clicked, this, [this] { exportBoardPDF(); });
    row->addWidget(exportButton, 0, Qt::AlignTop);
    m_add = new ui::PillButton(u"Add Note"_s, ColorRole::accent, ui::Fill::solid, header);
    m_add->setObjectName(u"crewBoardAddNote"_s);
    m_add->setSymbol(u"plus"_s, 12);
    m_add->setTextStyle(Text::body.semibold());
    m_add->setVisible(canPost(m_vm));
    connect(m_add, &QPushButton::clicked, this, [this] { presentNewPost(); });
    row->addWidget(m_add, 0, Qt::AlignTop);
    return header;
}

QWidget *CrewBoardView::buildChips()
{
    auto *strip = new QScrollArea(this);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    auto *chips = new QWidget(strip);
    auto *row = new QHBoxLayout(chips);
    row->setContentsMargins(24, 0, 24, 16);
    row->setSpacing(8);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (BoardFilter filter : allCases<BoardFilter>()) {
        auto *chip = new ui::Chip(rawValue(filter), ColorRole::text, chips);
        chip->setSymbol(QString::fromUtf8(enumRow(filter).icon), 12);
        chip->setTextStyle(Text::subheadline.medium());
        chip->setPadding(12, 7);
        chip->setChecked(filter == m_filter);
        group->addButton(chip);
        connect(chip, &QPushButton::clicked, this, [this, filter] { setActiveFilter(filter); });
        row->addWidget(chip);
        // The chips are stored in allCases() order, which is what chip() relies on to find one by
        // index.
        m_chips.append(chip);
    }
    chip(m_filter)->setInk(ColorRole::accent);
    row->addStretch(1);
    strip->setWidget(chips);
    strip->setFixedHeight(chips->sizeHint().height());
    return strip;
}

// Relies on each filter having a chip at its own index, so buildChips() has to fill m_chips first.
ui::Chip *CrewBoardView::chip(BoardFilter filter) const
{
    return m_chips.value(allCases<BoardFilter>().indexOf(filter));
}

void CrewBoardView::setActiveFilter(BoardFilter filter)
{
    m_filter = filter;
    for (BoardFilter each : allCases<BoardFilter>()) {
        // The chosen chip is the accent; the others stay quiet.
        chip(each)->setChecked(each == filter);
        chip(each)->setInk(each == filter ? ui::Ink(ColorRole::accent) : ui::Ink(ColorRole::text));
    }
    refresh();
}

// The grid and the PDF both take their posts from here, so an export holds what the chosen filter
// lists. The time is read at each call because the result can change with the clock.
QList<CrewBoardPost> CrewBoardView::filteredPosts() const
{
    return CrewBoardLists::filteredPosts(m_state->posts(), m_filter, Clock::now());
}

QList<CrewBoardSectionCard *> CrewBoardView::shownCards() const
{
    QList<CrewBoardSectionCard *> shown;
    for (CrewBoardSectionCard *card : m_cards) {
        // isHidden() reads the card's own state; isVisible() would also be false for a shown card
        // while the window or the grid page is not on screen.
        if (!card->isHidden())
            shown.append(card);
    }
    return shown;
}

void CrewBoardView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reload();
}

void CrewBoardView::reload()
{
    // The task is not awaited: the coroutine runs on by itself and reports through the state's
    // signals.
    m_state->loadPosts();
}

// Picks one of three pages in a fixed order: loading, then empty, then the grid. The subtitle is
// set before that, so its time stays current whichever page is up.
void CrewBoardView::refresh()
{
    const QDateTime now = Clock::now();
    const QDateTime local = now.toTimeZone(Clock::timeZone());
    const QLocale locale;
    m_subtitle->setText(locale.toString(local.date(), QLocale::LongFormat) + u"  ·  "_s
        + LocaleFormat::timeText(local.time(), locale) + u" Local Time"_s);

    const QList<CrewBoardPost> filtered = filteredPosts();
    // A load emits postsChanged() before loadingChanged(false), so the refresh for the first stops
    // here, and the second fills the grid once no load is left running.
    if (m_state->isLoading()) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (filtered.isEmpty()) {
        // The unfiltered list tells an empty board from a filter that matches nothing.
        const bool none = m_state->posts().isEmpty();
        m_empty->titleLabel()->setText(none ? u"No posts yet"_s : u"No posts match this filter"_s);
        // The hint names a button only the members who may post have.
        const bool hint = none && canPost(m_vm);
        m_empty->messageLabel()->setText(hint ? u"Click Add Note to create the first post"_s : QString());
        m_empty->messageLabel()->setVisible(hint);
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    const QList<BoardSection> sections = CrewBoardLists::sections(filtered);
    const QString userID = currentUserID();
    // Deleting a layout item frees the item, not its card; the cards are children of the grid page
    // and are placed again below.
    while (m_grid->count() > 0)
        delete m_grid->takeAt(0);
    int shown = 0;
    for (int i = 0; i < sections.size(); ++i) {
        CrewBoardSectionCard *card = m_cards[i];
        // Empty sections are set too, so a hidden card does not keep posts from an earlier
        // refresh.
        card->setSection(sections[i], userID, now);
        if (sections[i].posts.isEmpty()) {
            card->hide();
            continue;
        }
        // `shown` counts the cards placed, so empty sections leave no hole: if sections 0, 2 and 5
        // have posts, they take columns 0, 1 and 2 of the first row, and a fourth card would start
        // the next.
        m_grid->addWidget(card, shown / 3, shown % 3, Qt::AlignTop);
        card->show();
        ++shown;
    }
    m_grid->setRowStretch((shown + 2) / 3, 1);
    m_stack->setCurrentWidget(m_gridScroll);
}

// With no current member the answer is yes; a known one must be the owner, an admin or an editor.
bool CrewBoardView::canPost(const AppViewModel &vm)
{
    const std::optional<AccountMember> member = vm.currentMember();
    return !member || member->isOwner || member->role == TeamRole::admin || member->role == TeamRole::editor;
}

// Returns null when the user may not post. The sheet deletes itself on closing, so a caller must
// not use the pointer beyond that.
CrewBoardNewPostSheet *CrewBoardView::presentNewPost()
{
    if (!canPost(m_vm))
        return nullptr;
    auto *sheet = new CrewBoardNewPostSheet(
        m_vm,
        [this](const CrewBoardPost &post) {
            // The member's role may have changed while the sheet was up.
            if (!canPost(m_vm)) {
                RightsAlert::show(this, u"post on the crew board"_s);
                return;
            }
            m_state->addPost(post);
        },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

CrewBoardPostDetailSheet *CrewBoardView::openPost(const QUuid &id)
{
    const CrewBoardPost *post = m_state->find(id);
    if (!post)
        return nullptr;
    if (m_detail)
        m_detail->close();
    // The callbacks keep the id, not the pointer: a load replaces the list, and `post` would then
    // no longer point at a live element.
    const QUuid postID = post->id;
    auto *sheet = new CrewBoardPostDetailSheet(
        m_vm, *post, currentUserID(),
        [this, postID] {
            if (const CrewBoardPost *current = m_state->find(postID))
                m_state->acknowledge(*current);
        },
        [this, postID] {
            // deletePost() announces the change at once, and refreshDetail() leaves the sheet
            // alone because its post is gone, so the sheet is closed here. If the cloud refuses,
            // the post returns to the board but the sheet stays closed.
            m_state->deletePost(postID);
            if (m_detail)
                m_detail->close();
        },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_detail = sheet;
    sheet->open();
    return sheet;
}

// A post that is no longer listed leaves the sheet as it was, with its last content.
void CrewBoardView::refreshDetail()
{
    if (!m_detail)
        return;
    if (const CrewBoardPost *post = m_detail ? m_state->find(m_detail->post().id) : nullptr)
        m_detail->setPost(*post);
}

void CrewBoardView::exportBoardPDF()
{
    // The view may be gone by the time a path is chosen, so the callback holds a guarded pointer.
    QPointer<CrewBoardView> guard(this);
    // The day is taken in Clock's zone, since near midnight another zone can already be on a
    // different date.
    const QDate today = Clock::now().toTimeZone(Clock::timeZone()).date();
    ExportFile::askForDestination(this, CrewBoardPDF::proposedFileName(today), ExportFile::pdfFilter(),
        [guard](const QString &path) {
            if (guard)
                guard->writeBoardPDF(path);
        });
}

void CrewBoardView::writeBoardPDF(const QString &path)
{
    // The rows are those listed when the panel closes, not when it opened.
    ExportFile::writePDFTable(this, path, CrewBoardPDF::title, CrewBoardPDF::subtitle(Clock::now()),
        CrewBoardPDF::columns(), CrewBoardPDF::rows(filteredPosts()));
}

CrewBoardPostDetailSheet *CrewBoardView::detailSheet() const
{
    return m_detail;
}
