/*
 * Builds the form for a new notice and turns its fields into a CrewBoardPost. Each picker stores
 * the enum value as item data, which buildPost reads back through chosen, so the visible labels
 * play no part in the result. Typing a title enables the post button; a click runs createPost,
 * which checks the title again, builds the post, calls m_onCreate and then closes the dialog.
 * Nothing here stores the post: that is left to the callback.
 */
#include "features/crew_board/CrewBoardNewPostSheet.h"

#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SheetHeader.h"
#include "app/ui/Style.h"
#include "app/ui/SymbolButton.h"
#include "app/widgets/Captioned.h"
#include "app/widgets/SheetRights.h"
#include "app/widgets/YardAttachmentsSection.h"
#include "cloud/SessionStore.h"
#include "features/crew_board/CrewBoardLists.h"
#include "features/crew_board/CrewBoardView.h"
#include "model/Clock.h"
#include "platform/UserDefaults.h"
#include "store/AppViewModel.h"
#include "store/UserName.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
namespace Text = ui::Text;

namespace {

// E must be the enum whose values were stored as this box's item data, because the cast isn't
// checked. With no current item the data is invalid and toInt gives 0.
template <typename E>
E chosen(const QComboBox *box)
{
    return static_cast<E>(box->currentData().toInt());
}

} // namespace

CrewBoardNewPostSheet::CrewBoardNewPostSheet(AppViewModel &vm, OnCreate onCreate, QWidget *parent)
    : QDialog(parent), m_vm(vm), m_onCreate(std::move(onCreate))
{
    setObjectName(u"crewBoardNewPostSheet"_s);
    setWindowTitle(u"New Post"_s);
    setFixedSize(520, 580);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new ui::SheetHeader(u"New Post"_s, u"Post"_s, this);
    header->setTitleStyle(Text::sheetTitle.semibold());
    m_post = header->confirmButton();
    m_post->setObjectName(u"crewBoardPost"_s);
    connect(m_post, &QPushButton::clicked, this, [this] { createPost(); });
    column->addWidget(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(20, 20, 20, 20);
    form->setSpacing(16);

    // The pickers are filled from allCases, so they follow the enum. The first item added to a
    // combo box becomes the current one and is therefore the default.
    m_type = new QComboBox;
    for (CrewBoardPost::PostType type : allCases<CrewBoardPost::PostType>())
        m_type->addItem(ui::symbolIcon(icon(type), ui::tintNamed(color(type))), rawValue(type), int(type));
    m_department = new QComboBox;
    for (CrewBoardPost::Department department : allCases<CrewBoardPost::Department>())
        m_department->addItem(ui::symbolIcon(CrewBoardLists::departmentIcon(department)), rawValue(department), int(department));
    m_priority = new QComboBox;
    for (CrewBoardPost::PostPriority priority : allCases<CrewBoardPost::PostPriority>())
        m_priority->addItem(rawValue(priority), int(priority));
    // The fields are made without a parent; adding them to a layout that ends up in the form's
    // layout makes them descendants of `body`, which then deletes them.
    auto *pickers = new QHBoxLayout;
    pickers->setSpacing(12);
    pickers->addWidget(captioned(u"Type"_s, m_type), 1);
    pickers->addWidget(captioned(u"Department"_s, m_department), 1);
    pickers->addWidget(captioned(u"Priority"_s, m_priority), 1);
    form->addLayout(pickers);

    m_title = new QLineEdit;
    m_title->setObjectName(u"crewBoardTitle"_s);
    m_title->setPlaceholderText(u"Brief headline..."_s);
    ui::setTextStyle(m_title, Text::body);
    form->addWidget(captioned(u"Title *"_s, m_title));

    m_body = new QPlainTextEdit;
    m_body->setObjectName(u"crewBoardDetails"_s);
    m_body->setFixedHeight(80);
    m_body->setTabChangesFocus(true);
    ui::setTextStyle(m_body, Text::body);
    form->addWidget(captioned(u"Details"_s, m_body));

    auto *flags = new QHBoxLayout;
    flags->setSpacing(20);
    m_pinned = new QCheckBox(u"Pin to top"_s);
    m_requiresAck = new QCheckBox(u"Require acknowledgment"_s);
    ui::setTextStyle(m_pinned, Text::body);
    ui::setTextStyle(m_requiresAck, Text::body);
    m_expiry = new QComboBox;
    m_expiry->setFixedWidth(100);
    for (CrewBoardPost::ExpireOption option : allCases<CrewBoardPost::ExpireOption>())
        m_expiry->addItem(rawValue(option), int(option));
    flags->addWidget(m_pinned);
    flags->addWidget(m_requiresAck);
    flags->addWidget(captioned(u"Expires"_s, m_expiry, nullptr, Text::footnote, 3));
    flags->addStretch(1);
    form->addLayout(flags);

    for (QComboBox *box : {m_type, m_department, m_priority, m_expiry})
        ui::makePlain(box);

    // The two folder names must match those CrewBoardPostDetailSheet reads from, otherwise the
    // attached files wouldn't be found there. The UUID passed here is not the post's id, which
    // buildPost creates; the post refers to its files through its path lists.
    m_attachments = new YardAttachmentsSection(u"Photos & Documents"_s, vm.currentStorageUserKey(),
        QUuid::createUuid(), {u"crew_board_photos"_s, u"crew_board_docs"_s}, vm.attachments(), body);
    form->addWidget(m_attachments);
    form->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    connect(m_title, &QLineEdit::textChanged, this, [this] { m_post->setEnabled(canPost()); });
    // textChanged fires only on a change, so the state for the still empty title is set once by
    // hand.
    m_post->setEnabled(canPost());
    SheetRights::follow(m_post, m_vm, [this] { return CrewBoardView::canPost(m_vm); });
}

// A title of only spaces and tabs doesn't count; the details may stay empty.
bool CrewBoardNewPostSheet::canPost() const
{
    return CrewBoardLists::hasText(m_title->text());
}

// Each call creates a new id and reads the clock anew, so two calls describe two different posts
// even with unchanged fields.
CrewBoardPost CrewBoardNewPostSheet::buildPost() const
{
    const UserDefaults &defaults = m_vm.defaults();
    CrewBoardPost post;
    post.id = QUuid::createUuid();
    // Without a stored user id this stays empty. The detail sheet compares it with the current
    // user to decide whether to offer deletion.
    post.userID = defaults.string(SessionStore::userIDKey).value_or(QString());
    // The author as the user is named everywhere: the display name, else the name given at
    // onboarding, else the board's own form of the e-mail.
    post.authorName = UserName::given(m_vm);
    if (post.authorName.isEmpty())
        post.authorName = CrewBoardLists::authorName(defaults.string(SessionStore::userEmailKey));
    post.type = chosen<CrewBoardPost::PostType>(m_type);
    post.department = chosen<CrewBoardPost::Department>(m_department);
    post.priority = chosen<CrewBoardPost::PostPriority>(m_priority);
    post.title = m_title->text();
    post.body = m_body->toPlainText();
    post.isPinned = m_pinned->isChecked();
    post.expiresAt = expiryDate(chosen<CrewBoardPost::ExpireOption>(m_expiry));
    post.requiresAcknowledgment = m_requiresAck->isChecked();
    post.photoPaths = m_attachments->photoPaths();
    post.documentPaths = m_attachments->documentPaths();
    post.createdAt = Clock::now();
    post.updatedAt = Clock::now();
    post.acknowledgments.clear();
    return post;
}

// The title is checked here too, since this method is public and can be called without the button.
// The callback gets the post before accept closes the dialog; an empty callback is skipped, as
// calling it would throw.
void CrewBoardNewPostSheet::createPost()
{
    if (!canPost())
        return;
    const CrewBoardPost post = buildPost();
    if (m_onCreate)
        m_onCreate(post);
    accept();
}
