#include "features/tasks/TaskStatusLegend.h"

#include "app/ui/Divider.h"
#include "app/ui/Label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using ui::ColorRole;
using ui::Tint;
namespace Text = ui::Text;

namespace {

// A filled circle in the status colour.
class Dot : public QWidget {
public:
    Dot(ui::Ink ink, QWidget *parent) : QWidget(parent), m_ink(std::move(ink)) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_ink.in(ui::Theme::of(this)));
        painter.drawEllipse(rect());
    }

private:
    ui::Ink m_ink;
};

QLabel *wrapped(const QString &text, const ui::TextStyle &style, QWidget *parent)
{
    auto *l = new ui::Label(text, style, ColorRole::secondaryText, parent);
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

    column->addWidget(new ui::Label(u"Task Status"_s, Text::headline, ColorRole::text, this));
    column->addWidget(wrapped(u"Each task can have a due date, an engine-hour target, or both. The worst status "
                              "across the two triggers determines the badge — overdue beats due soon beats on "
                              "track."_s,
        Text::subheadline, this));
    auto rule = [this] { return new ui::Divider(this); };
    column->addWidget(rule());

    struct Row {
        QString name;
        Tint tint;
        QString rule;
    };
    const Row rows[] = {
        {u"Overdue"_s, Tint::statusRed,
            u"Due date is in the past, OR current engine hours are at or past the target."_s},
        {u"Due Soon"_s, Tint::orange,
            u"Due date is within the next 7 days, OR engine hours are within 10 hours of target."_s},
        {u"On Track"_s, Tint::green,
            u"Due date is 8–30 days out, OR engine hours are 11–50 hours away. Either trigger inside the "
            "window is enough."_s},
    };
    for (const Row &row : rows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(10);
        auto *dotBox = new QVBoxLayout;
        dotBox->setContentsMargins(0, 4, 0, 0);
        dotBox->addWidget(new Dot(row.tint, this));
        dotBox->addStretch();
        line->addLayout(dotBox);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = new ui::Label(row.name, Text::subheadline.semibold(), row.tint, this);
        name->setObjectName(u"statusName"_s);
        texts->addWidget(name);
        QLabel *ruleText = wrapped(row.rule, Text::footnote, this);
        ruleText->setObjectName(u"statusRule"_s);
        texts->addWidget(ruleText);
        line->addLayout(texts, 1);
        column->addLayout(line);
    }
    column->addWidget(rule());
    column->addWidget(wrapped(u"Tasks beyond 30 days AND 50 hours out are listed under On Track too. Completed "
                              "tasks live in the History tab."_s,
        Text::footnote, this));
    // The width is fixed; the wrapped texts decide the height.
    setFixedHeight(column->totalHeightForWidth(panelWidth));
}
