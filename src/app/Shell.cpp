#include "app/Shell.h"

#include "app/ComingSoonView.h"
#include "app/ContentView.h"
#include "app/SheetNames.h"
#include "store/AppViewModel.h"

#include <QAction>
#include <QDebug>
#include <QDialog>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <array>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// The widget property through which a widget's ancestors lead to their shell.
constexpr char shellProperty[] = "corvantaShell";

// The shell's own sheets: always offered, a coming-soon page until a feature registers the view.
struct ShellSheet {
    const QString &name;
    const char *title;
    QSize comingSoonSize;
    QSize minimumSize;
};
const std::array<ShellSheet, 5> &shellSheets()
{
    static const std::array<ShellSheet, 5> sheets {{
        {SheetName::reports, "Reports", {820, 580}, {820, 580}},
        {SheetName::changePassword, "Change Password", {480, 360}, {}},
        {SheetName::manageVessels, "Manage Vessels", {480, 360}, {}},
        {SheetName::waypointLibrary, "Waypoint Library", {480, 360}, {}},
        {SheetName::preferences, "Preferences", {480, 360}, {}},
    }};
    return sheets;
}

const ShellSheet *shellSheet(const QString &name)
{
    for (const ShellSheet &sheet : shellSheets()) {
        if (sheet.name == name)
            return &sheet;
    }
    return nullptr;
}

QWidget *comingSoonSheet(const QString &title, QSize size, const Shell::SheetRequest &request)
{
    auto *page = new QWidget(request.over);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new ComingSoonView(title, page), 1);
    auto *done = new QPushButton(u"Close"_s, page);
    done->setDefault(true);
    QObject::connect(done, &QPushButton::clicked, page, [close = request.close] { close(); });
    layout->addWidget(done, 0, Qt::AlignRight);
    page->resize(size);
    return page;
}
} // namespace

Shell::Shell(AppViewModel &store, QWidget *window)
    : QObject(window), m_store(store), m_window(window), m_actions(new ActionRegistry(this))
{
    if (window)
        attach(window);
}

Shell::~Shell()
{
    for (const QPointer<QWidget> &root : std::as_const(m_roots)) {
        if (root)
            root->setProperty(shellProperty, QVariant());
    }
}

Shell *Shell::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *shell = qobject_cast<Shell *>(w->property(shellProperty).value<QObject *>()))
            return shell;
    }
    return nullptr;
}

void Shell::attach(QWidget *root)
{
    root->setProperty(shellProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    m_roots.append(root);
}

// --- Registration --------------------------------------------------------------------------------

bool Shell::registerTab(AppTab tab, ScreenFactory factory)
{
    if (m_tabs.contains(tab)) {
        qWarning().noquote() << "⚠️ the tab" << rawValue(tab) << "has a screen already; the second is dropped";
        return false;
    }
    m_tabs.insert(tab, std::move(factory));
    return true;
}

bool Shell::registerSheet(const QString &name, const QString &title, SheetFactory factory)
{
    if (m_sheets.contains(name)) {
        qWarning().noquote() << "⚠️ the sheet" << name << "is registered already; the second is dropped";
        return false;
    }
    m_sheets.insert(name, {title, std::move(factory)});
    return true;
}

bool Shell::registerGateScreens(GateScreens screens)
{
    if (m_gates) {
        qWarning().noquote() << "⚠️ the gate screens are registered already; the second set is dropped";
        return false;
    }
    m_gates = std::move(screens);
    return true;
}

void Shell::registerLinkHandler(LinkHandler handler)
{
    m_links.append(std::move(handler));
}

bool Shell::registerAction(const QString &id, QAction *action, MenuPlace place)
{
    return m_actions->registerAction(id, action, place);
}

void Shell::enableWhile(QAction *action, std::function<bool(const AppViewModel &store)> allowed)
{
    const QPointer<QAction> guard(action);
    const auto judge = [this, guard, allowed = std::move(allowed)] {
        if (guard)
            guard->setEnabled(allowed(m_store));
    };
    judge();
    connect(&m_store, &AppViewModel::accountMembersChanged, action, judge);
    connect(&m_store, &AppViewModel::isAuthenticatedChanged, action, judge);
}

// --- Read by the shell -------------------------------------------------------------------------

Shell::ScreenFactory Shell::tabScreen(AppTab tab) const
{
    return m_tabs.value(tab);
}

bool Shell::hasSheet(const QString &name) const
{
    return m_sheets.contains(name);
}

GateScreens Shell::gateScreens() const
{
    return m_gates ? *m_gates : GateScreens::placeholders();
}

void Shell::attachContentView(ContentView *content)
{
    m_content = content;
    attach(content);
}

ContentView *Shell::contentView() const
{
    return m_content;
}

// --- At run time -------------------------------------------------------------------------------

QWidget *Shell::window() const
{
    if (m_window)
        return m_window;
    return m_content ? m_content->window() : nullptr;
}

QWidget *Shell::showTab(AppTab tab)
{
    return m_content ? m_content->navigateTo(tab) : nullptr;
}

QDialog *Shell::openSheet(const QString &name, const QVariant &subject, QWidget *over, std::function<void()> closed)
{
    if (QDialog *shown = shownSheet(name))
        return shown;
    // A sheet edits records that are not there yet: a command or a link given while the local copy
    // is read opens nothing.
    if (m_store.isLoadingLocal()) {
        qInfo().noquote() << "⏳ sheet" << name << "not opened: the records are still loading";
        return nullptr;
    }
    Sheet sheet = m_sheets.value(name);
    const ShellSheet *own = shellSheet(name);
    if (!sheet.make && own) {
        // The sheet's view comes with a later feature: say so, and let the user close it.
        const QSize size = own->comingSoonSize;
        sheet.title = QString::fromUtf8(own->title);
        sheet.make = [title = sheet.title, size](
                         Shell &, const SheetRequest &request) { return comingSoonSheet(title, size, request); };
    }
    if (!sheet.make) {
        qWarning().noquote() << "⚠️ no sheet" << name << "is registered";
        return nullptr;
    }
    if (!over)
        over = m_content ? static_cast<QWidget *>(m_content) : window();
    QDialog *dialog = present(sheet, subject, over);
    if (!dialog)
        return nullptr;
    if (own && own->minimumSize.isValid())
        dialog->setMinimumSize(own->minimumSize);
    m_shown.insert(name, dialog);
    connect(dialog, &QDialog::finished, this, [this, name, closed = std::move(closed)] {
        m_shown.remove(name);
        emit sheetsChanged();
        if (closed)
            closed();
    });
    dialog->open();
    emit sheetsChanged();
    return dialog;
}

QDialog *Shell::present(const Sheet &sheet, const QVariant &subject, QWidget *over)
{
    // The close call is made before the dialog exists: it reaches the dialog through this holder.
    auto holder = std::make_shared<QPointer<QDialog>>();
    SheetRequest request {subject, over, [holder] {
                              if (*holder)
                                  (*holder)->accept();
                          }};
    QWidget *view = sheet.make(*this, request);
    if (!view)
        return nullptr;
    auto *dialog = qobject_cast<QDialog *>(view);
    if (dialog) {
        if (dialog->parentWidget() != over)
            dialog->setParent(over, dialog->windowFlags() | Qt::Dialog);
    } else {
        dialog = new QDialog(over);
        dialog->setObjectName(u"sheet:"_s + sheet.title);
        dialog->setWindowTitle(sheet.title);
        auto *layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        // A view that chose its size keeps it; any other takes its natural size, not the size every
        // widget starts with (640 × 480), which would stretch a short form over empty room.
        const bool sized = view->testAttribute(Qt::WA_Resized);
        dialog->resize(sized ? dialog->sizeHint().expandedTo(view->size()) : dialog->sizeHint());
    }
    *holder = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    return dialog;
}

bool Shell::isSheetShown(const QString &name) const
{
    return shownSheet(name) != nullptr;
}

QDialog *Shell::shownSheet(const QString &name) const
{
    return m_shown.value(name);
}

bool Shell::openLink(const QUrl &url)
{
    for (const LinkHandler &handler : std::as_const(m_links)) {
        if (handler(url))
            return true;
    }
    return false;
}
