#include "app/ui/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ui::ScreenFit {

namespace {

// A title bar and borders, for a screen whose windows have shown no frame yet: the window
// manager says how large its frame is only once it has framed a window.
constexpr QMargins unknownFrame(4, 40, 4, 4);

QMargins frameOf(const QWidget *widget)
{
    if (!widget || !widget->isVisible() || !widget->windowHandle())
        return {};
    return widget->windowHandle()->frameMargins();
}

const QWidget *parentWindowOf(const QWidget *window)
{
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

const QScreen *screenOf(const QWidget *window)
{
    const QWidget *parent = parentWindowOf(window);
    const QScreen *screen = (parent ? parent : window)->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Fits a dialog when it shows and once more after each time it grew, in a later turn of the
// event loop: a sheet that resizes itself to its contents is fitted after it did.
class Follower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow())
            return false;
        if (event->type() == QEvent::Show) {
            // Before the dialog centres itself over its parent, which keeps it on the screen when
            // it is no larger than the screen.
            fitSize(window);
            later(window);
        } else if (event->type() == QEvent::Resize && window->isVisible()) {
            later(window);
        }
        return false;
    }

private:
    void later(QWidget *window)
    {
        if (m_queued.contains(window))
            return;
        m_queued.append(window);
        const QPointer<QWidget> guard(window);
        QTimer::singleShot(0, this, [this, guard] {
            m_queued.removeAll(guard);
            m_queued.removeAll(nullptr);
            if (!guard || !guard->isVisible())
                return;
            fitSize(guard);
            place(guard);
        });
    }

    QList<QPointer<QWidget>> m_queued;
};

} // namespace

QRect room(const QWidget *window)
{
    QMargins frame = frameOf(parentWindowOf(window));
    if (frame.isNull())
        frame = frameOf(window);
    if (frame.isNull())
        return room(*screenOf(window));
    return screenOf(window)->availableGeometry() - frame;
}

QRect room(const QScreen &screen)
{
    return screen.availableGeometry() - unknownFrame;
}

void fitSize(QWidget *window)
{
    const QSize limit = room(window).size();
    if (window->width() <= limit.width() && window->height() <= limit.height())
        return;
    if (window->minimumWidth() > limit.width())
        window->setMinimumWidth(limit.width());
    if (window->minimumHeight() > limit.height())
        window->setMinimumHeight(limit.height());
    window->resize(window->size().boundedTo(limit));
}

void place(QWidget *window)
{
    const QRect free = screenOf(window)->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (free.contains(frame))
        return;
    QPoint to = frame.topLeft();
    to.setX(std::max(free.left(), std::min(to.x(), free.right() + 1 - frame.width())));
    to.setY(std::max(free.top(), std::min(to.y(), free.bottom() + 1 - frame.height())));
    window->move(to);
}

void follow(QWidget *widget)
{
    if (!qobject_cast<QDialog *>(widget) || !qApp)
        return;
    static QPointer<Follower> follower;
    if (!follower)
        follower = new Follower(qApp);
    widget->installEventFilter(follower);
}

} // namespace ui::ScreenFit
