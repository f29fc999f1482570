/*
 * Draws a count and its label in a capsule that asks for just the width its text needs. The size
 * hint and the painting share the same fixed distances, so a change to one must be made in the
 * other.
 */
#pragma once

#include "app/ui/Ink.h"
#include "app/ui/Painting.h"
#include "app/ui/Typography.h"
#include "model/LocaleFormat.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

// A register header counter: a dot and "12  Total" on a faint wash of its colour; with
// `greyAtZero` it turns grey on the plain surface while it reads 0.
class RegisterCounter : public QWidget {
public:
    RegisterCounter(QString label, ui::Ink ink, bool greyAtZero, QWidget *parent)
        : QWidget(parent), m_label(std::move(label)), m_ink(ink), m_greyAtZero(greyAtZero)
    {
    }
    void setCount(int count)
    {
        m_count = count;
        // The text's width changes with the number, so the layout has to ask for the size hint
        // again; update() alone would repaint at the old width.
        updateGeometry();
        update();
    }
    QString text() const { return LocaleFormat::count(m_count) + QStringLiteral("  ") + m_label; }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(ui::font(ui::Text::footnote.medium()));
        // 10 before the dot, 7 for the dot and 5 after it make the 22 at which paintEvent() starts
        // the text; the last 10 is the right margin.
        return {10 + 7 + 5 + metrics.horizontalAdvance(text()) + 10, metrics.height() + 10};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ui::Theme theme = ui::Theme::of(this);
        const QColor colour = m_ink.in(theme);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        const QColor background = (m_count > 0 || !m_greyAtZero)
            ? ui::composite(ui::withAlpha(colour, 0.08), theme.color(ui::ColorRole::window))
            : theme.color(ui::ColorRole::surface);
        painter.fillPath(capsule, background);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(10, height() / 2.0 - 3.5, 7, 7));
        // The same test as for the background, so text and ground switch together; the dot keeps
        // its colour even at 0.
        const QColor text = (m_count > 0 || !m_greyAtZero) ? theme.readable(colour, background)
                                                           : theme.color(ui::ColorRole::secondaryText);
        ui::paintText(painter, QRectF(22, 0, width() - 22, height()), this->text(), ui::Text::footnote.medium(), text);
    }

private:
    QString m_label;
    ui::Ink m_ink;
    bool m_greyAtZero;
    int m_count = 0;
};
