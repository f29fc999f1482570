#pragma once

#include "app/ui/ElidedLabel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

// Finds the texts a shown widget tree drops part of: a one-line label whose text runs past its
// width without an ellipsis ("…" and the whole text as its tooltip is a fair cut), a wrapping label
// or any other widget with a height for its width (painted chips, text blocks) given less height
// than its width needs, and a text or button placed outside what its ancestors show (a scroll area shows
// beyond its viewport only downwards: a line read by scrolling sideways is a line cut). One line per
// fault, naming the widget and its text; empty when every text is shown whole.
namespace textfit {

inline QString shownText(const QLabel *label)
{
    const QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

inline QString describe(const QWidget *widget, const QString &text)
{
    const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                        : widget->objectName();
    return name + QStringLiteral(" \"") + text.left(60) + QStringLiteral("\"");
}

// Whether the ancestors of `widget` up to `root` show all of it, but for what scrolling down shows.
inline bool placedInside(const QWidget *widget, const QWidget *root)
{
    QRect rect = widget->rect();
    const QWidget *child = widget;
    while (child != root && child->parentWidget()) {
        const QWidget *parent = child->parentWidget();
        rect.translate(child->pos());
        bool scrollsDown = false;
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
            area && area->viewport() == parent)
            scrollsDown = area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        const QRect room = parent->rect();
        if (rect.left() < room.left() - 1 || rect.right() > room.right() + 1)
            return false;
        if (!scrollsDown && (rect.top() < room.top() - 1 || rect.bottom() > room.bottom() + 1))
            return false;
        // What scrolling down brings into view counts as shown, within the viewport.
        if (scrollsDown) {
            rect.setTop(room.top());
            rect.setBottom(room.bottom());
        }
        child = parent;
    }
    return true;
}

inline QStringList cutTexts(const QWidget *root)
{
    QStringList faults;
    QList<const QWidget *> widgets {root};
    for (const QWidget *child : root->findChildren<QWidget *>())
        widgets.append(child);
    for (const QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisibleTo(root) && widget != root)
            continue;
        const auto *label = qobject_cast<const QLabel *>(widget);
        if (label && !label->pixmap().isNull())
            continue;
        const QString text = label ? shownText(label) : QString();
        if (label && text.trimmed().isEmpty())
            continue;
        if (widget->hasHeightForWidth() && widget->height() + 1 < widget->heightForWidth(widget->width())) {
            faults << describe(widget, text) + QStringLiteral(": %1 px high, its width needs %2")
                                                   .arg(widget->height())
                                                   .arg(widget->heightForWidth(widget->width()));
            continue;
        }
        if (!label) {
            // A button pushed out of its row by the texts beside it.
            if (qobject_cast<const QAbstractButton *>(widget) && widget != root && !placedInside(widget, root))
                faults << describe(widget, QString()) + QStringLiteral(": placed outside what its pane shows");
            continue;
        }
        if (!label->wordWrap()) {
            const QFontMetrics metrics(label->font());
            int needed = 0;
            const QStringList lines = text.split(u'\n');
            for (const QString &line : lines)
                needed = std::max(needed, metrics.horizontalAdvance(line));
            const int room = label->contentsRect().width() - 2 * std::max(0, label->indent());
            const auto *elided = qobject_cast<const ui::ElidedLabel *>(label);
            const bool fairCut = elided && elided->shownText().endsWith(QChar(0x2026)) && elided->toolTip() == ui::plainToolTip(text);
            if (needed > room + 1 && !fairCut) {
                faults << describe(label, text) + QStringLiteral(": %1 px wide, the text needs %2").arg(room).arg(needed);
                continue;
            }
            if (label->contentsRect().height() + 1 < metrics.height() * int(lines.size())) {
                faults << describe(label, text)
                        + QStringLiteral(": %1 px high for %2 lines").arg(label->contentsRect().height()).arg(lines.size());
                continue;
            }
        }
        if (!placedInside(label, root))
            faults << describe(label, text) + QStringLiteral(": placed outside what its pane shows");
    }
    return faults;
}

} // namespace textfit
