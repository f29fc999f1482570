#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

// How the walks name a control: by where it sits below the screen they walk. A window built again
// the same way gives its controls the same names, so a control is worked once however often its
// screen rebuilds itself.
namespace walks {

inline QString className(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

// Each step from `widget` up to `root`: its class, object name and place among its siblings of the
// same class.
inline QString placeOf(const QWidget *widget, const QWidget *root)
{
    QStringList steps;
    for (const QWidget *w = widget; w && w != root; w = w->parentWidget()) {
        QString step = className(w);
        if (!w->objectName().isEmpty())
            step += u'#' + w->objectName();
        if (const QWidget *parent = w->parentWidget()) {
            int index = 0;
            for (const QObject *sibling : parent->children()) {
                if (sibling == w)
                    break;
                if (sibling->isWidgetType() && sibling->metaObject() == w->metaObject())
                    ++index;
            }
            step += u'[' + QString::number(index) + u']';
        }
        steps.prepend(step);
    }
    return steps.join(u'/');
}

} // namespace walks
