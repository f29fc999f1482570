/*
 * Filters a widget's resize events and reports when its window's height crosses the compact limit.
 * The watcher is a child of the widget and is deleted with it.
 */
#include "app/ui/ShortWindow.h"

#include "app/ui/Metrics.h"

#include <QEvent>
#include <QWidget>

#include <optional>

namespace ui {

namespace {

class ShortWindowWatch : public QObject {
public:
    ShortWindowWatch(QWidget *widget, std::function<void(bool)> apply)
        : QObject(widget), m_widget(widget), m_apply(std::move(apply))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Resize) {
            const bool isShort = m_widget->window()->height() < Metrics::compactBelowHeight;
            // Still empty at the first resize, which differs from both true and false, so the
            // first state is reported either way.
            if (m_short != isShort) {
                // Stored before the call, so a resize that `apply` itself causes does not report
                // the same state again.
                m_short = isShort;
                m_apply(isShort);
            }
        }
        return false;
    }

private:
    QWidget *m_widget;
    std::function<void(bool)> m_apply;
    std::optional<bool> m_short;
};

} // namespace

void whenWindowShort(QWidget *widget, std::function<void(bool isShort)> apply)
{
    new ShortWindowWatch(widget, std::move(apply));
}

} // namespace ui
