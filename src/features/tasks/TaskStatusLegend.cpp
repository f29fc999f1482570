#include "features/tasks/TaskStatusLegend.h"

#include "features/tasks/TaskListStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace TaskListStyle;

namespace {

// A filled circle in the status colour.
class Dot : public QWidget {
public:
    Dot(QColor color, QWidget *parent) : QWidget(parent), m_color(color) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(rect());
    }

private:
    QColor m_color;
};

QLabel *wrapped(const QString &text, int pixelSize, QWidget *parent)
{
    QLabel *l = label(text, pixelSize, QFont::Normal, secondary(parent->palette()), parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

TaskStatusLegend::TaskStatusLegend(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"taskStatusLegend"_s);
    setFixedWidth(panelWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    column->addWidget(label(u"Task Status"_s, 15, QFont::DemiBold, palette().color(QPalette::WindowText), this));
    column->addWidget(wrapped(u"Each task can have a due date, an engine-hour target, or both. The worst status "
                              "across the two triggers determines the badge — overdue beats due soon beats on "
                              "track."_s,
        12, this));
    auto rule = [this] {
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        return line;
    };
    column->addWidget(rule());

    struct Row {
        QString name;
        QColor color;
        QString rule;
    };
    const Row rows[] = {
        {u"Overdue"_s, overdueRed(), u"Due date is in the past, OR current engine hours are at or past the target."_s},
        {u"Due Soon"_s, named(u"orange"_s),
            u"Due date is within the next 7 days, OR engine hours are within 10 hours of target."_s},
        {u"On Track"_s, named(u"green"_s),
            u"Due date is 8–30 days out, OR engine hours are 11–50 hours away. Either trigger inside the "
            "window is enough."_s},
    };
    for (const Row &row : rows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(10);
        auto *dotBox = new QVBoxLayout;
        dotBox->setContentsMargins(0, 4, 0, 0);
        dotBox->addWidget(new Dot(row.color, this));
        dotBox->addStretch();
        line->addLayout(dotBox);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *name = label(row.name, 12, QFont::DemiBold, row.color, this);
        name->setObjectName(u"statusName"_s);
        texts->addWidget(name);
        QLabel *ruleText = wrapped(row.rule, 11, this);
        ruleText->setObjectName(u"statusRule"_s);
        texts->addWidget(ruleText);
        line->addLayout(texts, 1);
        column->addLayout(line);
    }
    column->addWidget(rule());
    column->addWidget(wrapped(u"Tasks beyond 30 days AND 50 hours out only appear in Task Library (in the "
                              "Maintenance Tasks menu). Completed tasks live in the History tab."_s,
        11, this));
    // The width is fixed; the wrapped texts decide the height.
    setFixedHeight(column->totalHeightForWidth(panelWidth));
}
