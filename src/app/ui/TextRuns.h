#pragma once

#include "app/ui/Ink.h"
#include "app/ui/Typography.h"

#include <QList>
#include <QWidget>

namespace ui {

// One line made of runs of text in their own styles and inks, on a common baseline.
class TextRuns : public QWidget {
    Q_OBJECT
public:
    struct Run {
        QString text;
        TextStyle style;
        Ink ink;
    };

    explicit TextRuns(QWidget *parent = nullptr);

    void setRuns(QList<Run> runs);
    QList<Run> runs() const { return m_runs; }
    // The runs' texts one after the other.
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Run> m_runs;
};

} // namespace ui
