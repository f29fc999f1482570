#include "features/task_library/TaskListSheetParts.h"

#include "app/ShellStyle.h"
#include "app/export/ExportFile.h"
#include "features/task_library/SortHeaderButton.h"
#include "features/task_library/TaskListTexts.h"
#include "features/task_library/TaskSheetStyle.h"
#include "model/Clock.h"
#include "model/TextSupport.h"

#include <QAction>
#include <QDialog>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::Literals::StringLiterals;
namespace S = TaskSheetStyle;

namespace TaskListSheetParts {

QWidget *band(QWidget *parent, const QString &objectName, const QColor &background)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(objectName);
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(u"#%1 { background: %2; }"_s.arg(objectName, ShellStyle::css(background)));
    return widget;
}

QFrame *divider(QWidget *parent, double alpha)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: %1; border: none;"_s.arg(ShellStyle::css(S::withAlpha(S::secondary(), alpha))));
    return line;
}

SearchBar searchBar(
    QWidget *parent, const QString &objectName, const QString &placeholder, int verticalMargin, int spacing)
{
    SearchBar bar;
    bar.widget = band(parent, objectName, S::controlBackground());
    bar.layout = new QHBoxLayout(bar.widget);
    bar.layout->setContentsMargins(14, verticalMargin, 14, verticalMargin);
    bar.layout->setSpacing(spacing);
    bar.layout->addWidget(ShellStyle::symbolLabel(u"magnifyingglass"_s, 13, S::secondary(), bar.widget));
    bar.field = new QLineEdit(bar.widget);
    bar.field->setPlaceholderText(placeholder);
    S::makePlain(bar.field, 13);
    bar.layout->addWidget(bar.field, 1);
    bar.clear = S::symbolButton(u"xmark.circle.fill"_s, 13, S::secondary(), bar.widget);
    bar.layout->addWidget(bar.clear);
    return bar;
}

QList<SortHeaderButton *> addSortHeadings(QHBoxLayout *layout, QWidget *parent, std::initializer_list<Heading> headings,
    int chevronSpacing, const std::function<void(int)> &clicked)
{
    QList<SortHeaderButton *> buttons;
    int index = 0;
    for (const Heading &h : headings) {
        auto *button = new SortHeaderButton(QString::fromUtf8(h.title), chevronSpacing, parent);
        if (h.width > 0)
            button->setFixedWidth(h.width);
        layout->addWidget(button, h.width > 0 ? 0 : 1);
        buttons.append(button);
        QObject::connect(button, &QPushButton::clicked, parent, [clicked, index] { clicked(index); });
        ++index;
    }
    return buttons;
}

void stackBands(QDialog *sheet, std::initializer_list<QWidget *> bands, QWidget *body)
{
    // Header, search and headings above the body, the footer (the last band) below it.
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const qsizetype count = qsizetype(bands.size());
    qsizetype i = 0;
    for (QWidget *widget : bands) {
        if (i == count - 1) {
            layout->addWidget(body, 1);
            layout->addWidget(divider(sheet));
        }
        layout->addWidget(widget);
        if (i < count - 1)
            layout->addWidget(divider(sheet));
        ++i;
    }
}

void connectExportMenu(QToolButton *button, QObject *receiver, const std::function<void()> &csv,
    const std::function<void()> &excel, const std::function<void()> &pdf)
{
    QMenu *menu = button->menu();
    QObject::connect(menu->findChild<QAction *>(u"exportCSV"_s), &QAction::triggered, receiver, csv);
    QObject::connect(menu->findChild<QAction *>(u"exportExcel"_s), &QAction::triggered, receiver, excel);
    QObject::connect(menu->findChild<QAction *>(u"exportPDF"_s), &QAction::triggered, receiver, pdf);
}

QColor dueStatusColor(TaskDueStatus status, const QColor &onTrack)
{
    switch (status) {
    case TaskDueStatus::overdue: return S::systemRed();
    case TaskDueStatus::dueSoon: return S::systemOrange();
    case TaskDueStatus::onTrack:
    case TaskDueStatus::notDue: return onTrack;
    case TaskDueStatus::completed: return S::secondary();
    }
    return S::secondary();
}

void paintStatusChip(QPainter &p, const QPointF &center, const QString &label, const QColor &color)
{
    const QFont chipFont = ShellStyle::font(10, QFont::DemiBold);
    const QFontMetricsF chipMetrics(chipFont);
    const double chipW = chipMetrics.horizontalAdvance(label) + 16;
    const double chipH = chipMetrics.height() + 6;
    S::paintChip(p, QRectF(center.x() - chipW / 2, center.y() - chipH / 2, chipW, chipH), label, chipFont, color, 5);
}

bool matchesSearch(const MaintenanceTask &task, const QString &text)
{
    return containsFolded(task.title, text) || containsFolded(rawValue(task.category), text);
}

QList<uint> titleKey(const MaintenanceTask &task)
{
    return plainKey(task.title);
}

QList<uint> categoryKey(const MaintenanceTask &task)
{
    return plainKey(rawValue(task.category));
}

qint64 dueDateKey(const MaintenanceTask &task)
{
    return task.dueDate ? task.dueDate->toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
}

void exportPDFTable(QWidget *sheet, const QString &proposedName, const QString &title,
    const QList<MaintenanceTask> &tasks, const QList<PDFTableExporter::Column> &columns,
    std::function<QStringList(const MaintenanceTask &)> rowOf,
    std::function<void(const QString &path, const QString &error)> finished)
{
    QPointer<QWidget> self(sheet);
    ExportFile::askForDestination(sheet, proposedName, ExportFile::pdfFilter(),
        [self, title, tasks, columns, rowOf, finished](const QString &path) {
            if (!self)
                return;
            QList<QStringList> rows;
            for (const MaintenanceTask &task : tasks)
                rows.append(rowOf(task));
            ExportFile::writePDFTable(self, path, title, TaskListTexts::exportedSubtitle(Clock::now(), tasks.size()),
                columns, rows, [self, finished](const QString &written, const QString &error) {
                    if (self && finished)
                        finished(written, error);
                });
        });
}

} // namespace TaskListSheetParts
