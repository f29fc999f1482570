/*
 * Builds the dialogs that create, change or delete a user account and sends their requests to the
 * admin client. A subclass constructor calls build, adds its own fields, then calls addDivider,
 * which places the expiry and error widgets that build made; refresh may run only after that.
 * Input is checked before sending, and each request runs as a coroutine with its own copies of
 * what it sends. The outcome goes through settle, whether or not the sheet still exists, and an
 * empty failure text stands for success.
 */
#include "features/team_admin/AdminUserSheets.h"

#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Typography.h"
#include "app/widgets/DeleteConfirmation.h"
#include "cloud/CloudError.h"
#include "cloud/UserSentences.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the panel shows of a failed call, in plain words: the server's status and body go to no label.
QString describe(const std::exception &error)
{
    return UserSentences::of(error);
}

// Characters as a reader counts them: an emoji is one.
int perceivedLength(const QString &text)
{
    // The finder returns -1 past the end, which stops the loop: "abc" passes boundaries 1, 2 and 3
    // and gives 3, and an empty text gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

const QString shortPassword = QStringLiteral("Password must be at least 6 characters.");

} // namespace

// The client is kept by reference, so it must outlive the sheet and the requests the sheet starts.
// The widget pointers stay null until the subclass calls build.
AdminUserSheetBase::AdminUserSheetBase(AdminClient &admin, std::function<void()> onDone, QWidget *parent)
    : QDialog(parent), m_admin(admin), m_onDone(std::move(onDone))
{
    setWindowModality(Qt::WindowModal);
    setFixedWidth(460);
}

// Lays out header, form and button bar. The expiry and error widgets are created here without a
// parent or a place in the form, so every call must be followed by addDivider, which gives them
// both.
void AdminUserSheetBase::build(const QString &symbol, const QString &title, const QString &subtitle,
    const QString &primary, const QString &toggleText)
{
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The dialog follows its layout's size, so it shrinks and grows as refresh hides and shows the
    // expiry row.
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto *header = new ui::Card(this);
    header->setFill(ui::ColorRole::control);
    header->setOutline(std::nullopt);
    header->setRadius(0);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(18, 18, 18, 18);
    row->addWidget(new ui::SymbolLabel(symbol, 20, ui::ColorRole::accent, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(new ui::Label(title, ui::Text::headline, ui::ColorRole::text, header));
    if (!subtitle.isEmpty()) {
        auto *sub = new ui::Label(subtitle, ui::Text::footnote, ui::ColorRole::secondaryText, header);
        // The subtitle can be an account's e-mail; plain text keeps characters such as "<" from
        // being read as markup.
        sub->setTextFormat(Qt::PlainText);
        titles->addWidget(sub);
    }
    row->addLayout(titles);
    row->addStretch();
    auto *close = new ui::SymbolButton(u"xmark.circle.fill"_s, 16, ui::ColorRole::placeholder, header);
    close->setToolTip(u"Close"_s);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    column->addWidget(header);
    column->addWidget(new ui::Divider(this));

    m_form = new QVBoxLayout;
    m_form->setContentsMargins(18, 18, 18, 18);
    m_form->setSpacing(14);
    column->addLayout(m_form);
    m_displayName = addField(u"Display Name"_s, u"Captain's name"_s, false);
    m_displayName->setMinimumWidth(280);

    // Filled by the subclass between here and the expiry part.
    m_hasExpiry = new QCheckBox(toggleText);
    ui::setTextStyle(m_hasExpiry, ui::Text::body);
    m_expiry = new QDateEdit;
    m_expiry->setCalendarPopup(true);
    m_expiry->setDisplayFormat(LocaleFormat::dateFormat());
    m_dayCount = new ui::Label(QString(), ui::Text::footnote, ui::Tint::orange);
    m_error = new ui::Label(QString(), ui::Text::subheadline, ui::Tint::red);
    m_error->setObjectName(u"adminSheetError"_s);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(18, 18, 18, 18);
    auto *cancel = new ui::PillButton(u"Cancel"_s, ui::ColorRole::text, ui::Fill::bordered, this);
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch();
    m_primary = new ui::PillButton(primary, ui::ColorRole::accent, ui::Fill::solid, this);
    m_primary->setObjectName(u"adminSheetPrimary"_s);
    m_primary->setDefault(true);
    // The call is virtual, so the one button creates an account in one sheet and saves changes in
    // the other.
    connect(m_primary, &QPushButton::clicked, this, [this] { primaryAction(); });
    buttons->addWidget(m_primary);
    column->addWidget(new ui::Divider(this));
    column->addLayout(buttons);

    // Both signals reach the subclass's refresh. A subclass must therefore have created the fields
    // its refresh reads before it ticks the box or sets the date.
    connect(m_hasExpiry, &QCheckBox::toggled, this, &AdminUserSheetBase::refresh);
    connect(m_expiry, &QDateEdit::dateChanged, this, &AdminUserSheetBase::refresh);
}

// Appends a row at the current end of the form, so the order of calls is the order on screen. It
// needs the form layout that build creates. The caller gets the field back to read it later; the
// sheet is its parent and deletes it.
QLineEdit *AdminUserSheetBase::addField(const QString &label, const QString &placeholder, bool secret)
{
    auto *row = new QHBoxLayout;
    auto *caption = new ui::Label(label, ui::Text::subheadline.medium(), ui::ColorRole::secondaryText, this);
    caption->setFixedWidth(120);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(caption);
    auto *field = new QLineEdit(this);
    field->setPlaceholderText(placeholder);
    if (secret)
        field->setEchoMode(QLineEdit::Password);
    row->addWidget(field, 1);
    m_form->addLayout(row);
    return field;
}

// Adds more than a line: it also places the expiry toggle, date picker, day count and error text
// made by build, and makes the sheet their parent. Fields added after this call would appear below
// the error text.
void AdminUserSheetBase::addDivider()
{
    m_form->addWidget(new ui::Divider(this));
    auto *row = new QHBoxLayout;
    auto *caption = new ui::Label(u"Account Expiry"_s, ui::Text::subheadline.medium(), ui::ColorRole::secondaryText, this);
    caption->setFixedWidth(120);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(caption);
    m_hasExpiry->setParent(this);
    row->addWidget(m_hasExpiry, 1);
    m_form->addLayout(row);
    auto *dateRow = new QHBoxLayout;
    auto *dateCaption = new ui::Label(u"Expires On"_s, ui::Text::subheadline.medium(), ui::ColorRole::secondaryText, this);
    dateCaption->setFixedWidth(120);
    dateCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caption has no member of its own; refresh finds it by this name to hide it along with
    // the picker.
    dateCaption->setObjectName(u"expiresOnCaption"_s);
    dateRow->addWidget(dateCaption);
    m_expiry->setParent(this);
    dateRow->addWidget(m_expiry);
    dateRow->addStretch();
    m_form->addLayout(dateRow);
    m_dayCount->setParent(this);
    m_dayCount->setIndent(130);
    m_form->addWidget(m_dayCount);
    m_error->setParent(this);
    m_form->addWidget(m_error);
    // Hidden explicitly, because a child widget otherwise appears together with its dialog. It
    // stays so until showFailure.
    m_error->hide();
}

// The picker holds only a day, so the time of day comes from the last setExpiryDate. An expiry at
// 14:30 local time moved to another day stays at 14:30.
QDateTime AdminUserSheetBase::expiryDate() const
{
    return QDateTime(m_expiry->date(), m_expiryTime);
}

void AdminUserSheetBase::setExpiryDate(const QDateTime &date)
{
    // The picker shows a local calendar day, which can differ from the day in UTC: 23:30 UTC is
    // 01:30 on the next day at UTC+2.
    const QDateTime local = date.toLocalTime();
    // Stored before the date is set, since a changed date triggers refresh, which reads expiryDate
    // and would otherwise combine the new day with the old time.
    m_expiryTime = local.time();
    m_expiry->setDate(local.date());
    // Setting the day the picker already shows emits no signal, so the day count is brought up to
    // date here.
    refresh();
}

// The base wording is never red; a subclass sets the flag for cases it wants to stand out.
QString AdminUserSheetBase::dayCountText(int days, bool *red) const
{
    *red = false;
    return u"Access expires in "_s + LocaleFormat::counted(days, u"day");
}

// Derives visibility, day count and button state from the toggle, the picker and the loading flag.
// It can be called at any time after addDivider, and any number of times, because it changes none
// of those three.
void AdminUserSheetBase::refresh()
{
    const bool on = m_hasExpiry->isChecked();
    m_expiry->setVisible(on);
    if (auto *caption = findChild<QWidget *>(u"expiresOnCaption"_s))
        caption->setVisible(on);
    m_dayCount->setVisible(on);
    bool red = false;
    m_dayCount->setText(dayCountText(daysFromNow(expiryDate()), &red));
    m_dayCount->setInk(red ? ui::Tint::red : ui::Tint::orange);
    m_primary->setEnabled(!m_loading);
}

void AdminUserSheetBase::showFailure(const QString &message)
{
    m_error->setText(message);
    m_error->show();
}

// The button state is left to refresh, so a subclass's extra conditions still hold when loading
// ends.
void AdminUserSheetBase::setLoading(bool loading)
{
    m_loading = loading;
    refresh();
}

// Closes the sheet before calling back, so the panel's list reloads after the dialog has been
// accepted.
void AdminUserSheetBase::succeed()
{
    accept();
    if (m_onDone)
        m_onDone();
}

// Static, because it must also work when there is no sheet to call it on. The callback is passed
// separately for the same reason: m_onDone goes away with the sheet. A failure that arrives after
// the sheet is gone is dropped.
void AdminUserSheetBase::settle(AdminUserSheetBase *sheet, const QString &failure, const std::function<void()> &onDone)
{
    // A request outlives its sheet: a success still reloads the panel's list.
    if (!sheet) {
        if (failure.isEmpty() && onDone)
            onDone();
        return;
    }
    // Cleared before the signal, so a listener already sees isLoading as false.
    sheet->setLoading(false);
    emit sheet->finished(failure.isEmpty());
    if (failure.isEmpty())
        sheet->succeed();
    else
        sheet->showFailure(failure);
}

// --- AddUserSheet ----------------------------------------------------------------------------------

AddUserSheet::AddUserSheet(AdminClient &admin, std::function<void()> onDone, QWidget *parent)
    : AdminUserSheetBase(admin, std::move(onDone), parent)
{
    setObjectName(u"addUserSheet"_s);
    build(u"person.badge.plus"_s, u"Add New User"_s, QString(), u"Create User"_s, u"Set expiration date"_s);
    m_email = addField(u"Email Address"_s, u"captain@example.com"_s, false);
    m_password = addField(u"Password"_s, u"Min 6 characters"_s, true);
    m_confirm = addField(u"Confirm Password"_s, u"Repeat password"_s, true);
    addDivider();
    connect(m_email, &QLineEdit::textChanged, this, &AddUserSheet::refresh);
    connect(m_password, &QLineEdit::textChanged, this, &AddUserSheet::refresh);
    // Comes last because it runs refresh, which reads the e-mail and password fields. The date one
    // year ahead is only a starting point: the box begins unticked, and then no expiry is sent.
    setExpiryDate(Clock::now().addYears(1));
}

void AddUserSheet::refresh()
{
    AdminUserSheetBase::refresh();
    m_primary->setText(m_loading ? u"Creating…"_s : u"Create User"_s);
    // The base version enables the button whenever nothing is loading; this line narrows that and
    // so must run after it. The confirmation field has no say here and is compared only in
    // createUser.
    m_primary->setEnabled(!m_loading && !m_email->text().isEmpty() && !m_password->text().isEmpty());
}

void AddUserSheet::createUser()
{
    // Repeats the button's conditions, since this method is public and can be called without the
    // button.
    if (m_loading || m_email->text().isEmpty() || m_password->text().isEmpty())
        return;
    // The mismatch is reported first: "abc" against "abd" gives the mismatch message, while "abc"
    // entered twice gives the length message.
    if (m_password->text() != m_confirm->text()) {
        showFailure(u"Passwords don't match."_s);
        return;
    }
    if (perceivedLength(m_password->text()) < 6) {
        showFailure(shortPassword);
        return;
    }
    setLoading(true);
    m_error->hide();
    const QString email = m_email->text();
    const QString password = m_password->text();
    const QString name = m_displayName->text();
    // The picker holds a date even while hidden, so the toggle decides whether one is sent.
    const std::optional<QDateTime> expiry = m_hasExpiry->isChecked() ? std::optional(expiryDate()) : std::nullopt;
    QPointer<AddUserSheet> self(this);
    // The lambda captures nothing and takes everything as parameters, because a coroutine copies
    // its parameters into its own frame, while captures would vanish with the lambda when this
    // method returns. The sheet is held by a QPointer, which turns null if it is destroyed during
    // the wait.
    auto run = [](QPointer<AddUserSheet> self, AdminClient &admin, QString email, QString password,
                   std::optional<QDateTime> expiry, QString name, std::function<void()> onDone) -> QCoro::Task<> {
        QString failure;
        try {
            co_await admin.createUser(email, password, expiry, name);
        } catch (const std::exception &error) {
            // The text is also the sign of failure for settle, so it must not be empty here.
            failure = describe(error);
        }
        settle(self, failure, onDone);
    };
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    run(self, m_admin, email, password, expiry, name, m_onDone);
}

// --- EditUserSheet ---------------------------------------------------------------------------------

EditUserSheet::EditUserSheet(AdminClient &admin, AdminUser user, std::function<void()> onDone, QWidget *parent)
    : AdminUserSheetBase(admin, std::move(onDone), parent), m_user(std::move(user))
{
    setObjectName(u"editUserSheet"_s);
    build(u"pencil.circle"_s, u"Edit User"_s, m_user.email, u"Save Changes"_s, u"Has expiration date"_s);
    m_newPassword = addField(u"New Password"_s, u"Leave blank to keep current"_s, true);
    // Placed before the delete button is added, so the expiry and error rows stay above it.
    addDivider();
    m_form->addWidget(new ui::Divider(this));
    auto *remove = new ui::PillButton(u"Delete User"_s, ui::Tint::red, ui::Fill::plain, this);
    remove->setObjectName(u"deleteUserButton"_s);
    remove->setSymbol(u"trash"_s, 12);
    remove->setTextStyle(ui::Text::subheadline);
    connect(remove, &QPushButton::clicked, this, &EditUserSheet::askToDelete);
    m_form->addWidget(remove, 0, Qt::AlignLeft);

    m_displayName->setText(m_user.displayName);
    m_hasExpiry->setChecked(m_user.expiresAt.has_value());
    // Without an expiry the hidden picker starts at the present day, so ticking the box later
    // begins from today. This call also refreshes the day count after the toggle has been set.
    setExpiryDate(m_user.expiresAt.value_or(Clock::now()));
}

// Only a negative count is treated as expired; 0 still uses the ordinary wording and colour.
QString EditUserSheet::dayCountText(int days, bool *red) const
{
    if (days < 0) {
        *red = true;
        return u"⚠️ Account already expired"_s;
    }
    return AdminUserSheetBase::dayCountText(days, red);
}

// Collects only what should be sent. An account that had no display name and still has none gets
// no name change, and a blank password field leaves the password out.
AdminClient::UserChange EditUserSheet::change() const
{
    AdminClient::UserChange change;
    const QString name = m_displayName->text();
    // An emptied name is cleared on the server, not kept.
    if (!name.isEmpty() || !m_user.displayName.isEmpty())
        change.displayName = name;
    if (!m_newPassword->text().isEmpty())
        change.password = m_newPassword->text();
    // With the box ticked the expiry is sent even if untouched. With it unticked, an account that
    // never had one gets no expiry change, while one that had is given an empty date.
    if (m_hasExpiry->isChecked())
        change.expiresAt = std::optional(expiryDate());
    else if (m_user.expiresAt)
        change.expiresAt = std::optional<QDateTime>(); // the expiry is taken away
    return change;
}

void EditUserSheet::saveChanges()
{
    if (m_loading)
        return;
    // A blank field means the password stays, so the length rule applies only once something is
    // typed.
    if (!m_newPassword->text().isEmpty() && perceivedLength(m_newPassword->text()) < 6) {
        showFailure(shortPassword);
        return;
    }
    setLoading(true);
    m_error->hide();
    // Taken once before the request starts, so typing during the wait does not alter what is sent.
    const AdminClient::UserChange update = change();
    // Built like the coroutine in createUser: no captures, copied parameters and a QPointer, so
    // the request can finish without the sheet.
    auto run = [](QPointer<EditUserSheet> self, AdminClient &admin, QString id, AdminClient::UserChange update,
                   std::function<void()> onDone) -> QCoro::Task<> {
        QString failure;
        try {
            co_await admin.updateUser(id, update);
        } catch (const std::exception &error) {
            failure = describe(error);
        }
        settle(self, failure, onDone);
    };
    run(QPointer<EditUserSheet>(this), m_admin, m_user.id, update, m_onDone);
}

// Opens the question without blocking and returns at once; deletion follows only from the Delete
// button. The box deletes itself when closed, so the returned pointer must not be kept beyond
// that.
QDialog *EditUserSheet::askToDelete()
{
    auto *alert = new QMessageBox(QMessageBox::Warning, u"Delete "_s + m_user.email + u"?"_s,
        u"Delete "_s + m_user.email + u"?"_s, QMessageBox::NoButton, this);
    alert->setObjectName(u"deleteUserAlert"_s);
    // The e-mail is part of the message and is shown literally, not as markup.
    alert->setTextFormat(Qt::PlainText);
    alert->setInformativeText(u"This permanently removes the user and all their data. This cannot be undone."_s);
    QPushButton *remove = alert->addButton(u"Delete"_s, QMessageBox::DestructiveRole);
    addCancelAsDefault(alert);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<EditUserSheet> self(this);
    // The signal fires for whichever button is clicked, so the comparison lets only Delete
    // through.
    connect(alert, &QMessageBox::buttonClicked, this, [self, remove](QAbstractButton *clicked) {
        if (self && clicked == remove)
            self->deleteUser();
    });
    alert->open();
    return alert;
}

// Sends the request without asking; the confirmation belongs to askToDelete. Success closes the
// sheet through settle, and a failure appears in its error text.
void EditUserSheet::deleteUser()
{
    auto run = [](QPointer<EditUserSheet> self, AdminClient &admin, QString id,
                   std::function<void()> onDone) -> QCoro::Task<> {
        QString failure;
        try {
            co_await admin.deleteUser(id);
        } catch (const std::exception &error) {
            failure = describe(error);
        }
        settle(self, failure, onDone);
    };
    run(QPointer<EditUserSheet>(this), m_admin, m_user.id, m_onDone);
}
