#pragma once

#include "app/ui/Label.h"

namespace ui {

// One line of plain text that gives up width to its neighbours: when the text does not fit, it is
// cut at the end with "…" (never in the middle of a character cluster) and the whole text becomes
// the tooltip. For names in narrow columns, where a text cut without a mark reads as another word.
class ElidedLabel : public Label {
    Q_OBJECT
public:
    ElidedLabel(const QString &text, const TextStyle &style, const Ink &ink = ColorRole::text, QWidget *parent = nullptr);

    // The text as drawn in the label's current width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateToolTip();
};

} // namespace ui
