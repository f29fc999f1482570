/*
 * Builds the bands, headings, export menu and status chips of the task-list sheets, and holds
 * their search test, sort keys and PDF export steps. The functions keep no state between calls:
 * each new widget goes to a parent, and Qt deletes it along with that parent. Bands from band and
 * searchBar can go to stackBands, which sets them around the body. The export menu is tied
 * together by action object names, so addExportEntries has to fill it before connectExportMenu
 * looks them up. exportPDFTable does its work in callbacks.
 */
#include "features/task_library/TaskListSheetParts.h"

#include "app/export/ExportFile.h"
#include "app/ui/Card.h"
#include "app/ui/Divider.h"
#include "app/ui/Label.h"
#include "app/ui/Painting.h"
#include "app/ui/PillButton.h"
#include "app/ui/SearchField.h"
#include "app/ui/SymbolButton.h"
#include "features/task_library/SortHeaderButton.h"
#include "features/task_library/TaskListTexts.h"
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
using ui::ColorRole;

namespace TaskListSheetParts {

QWidget *band(QWidget *parent, const QString &objectName, ui::ColorRole background)
{
    auto *widget = new ui::Card(parent);
    widget->setObjectName(objectName);
    widget->setFill(background);
    widget->setOutline(std::nullopt);
    widget->setRadius(0);
    return widget;
}

QFrame *divider(QWidget *parent)
{
    return new ui::Divider(parent);
}

SearchBar searchBar(
    QWidget *parent, const QString &objectName, const QString &placeholder, int verticalMargin, int spacing)
{
    SearchBar bar;
    bar.widget = band(parent, objectName, ColorRole::surface);
    bar.layout = new QHBoxLayout(bar.widget);
    bar.layout->setContentsMargins(14, verticalMargin, 14, verticalMargin);
    bar.layout->setSpacing(spacing);
    bar.layout->addWidget(new ui::SymbolLabel(u"magnifyingglass"_s, 13, ColorRole::secondaryText, bar.widget));
    bar.field = new QLineEdit(bar.widget);
    bar.field->setPlaceholderText(placeholder);
    ui::makePlain(bar.field);
    ui::setTextStyle(bar.field, ui::Text::body);
    bar.layout->addWidget(bar.field, 1);
    bar.clear = new ui::SymbolButton(u"xmark.circle.fill"_s, 13, ColorRole::secondaryText, bar.widget);
    bar.clear->setToolTip(u"Clear search"_s);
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
        // A heading of width 120 stays at 120 with stretch 0; headings of width 0 get stretch 1
        // and share what is left.
        layout->addWidget(button, h.width > 0 ? 0 : 1);
        buttons.append(button);
        // The callback and index are captured by value, because the referenced function and the
        // loop counter may no longer exist when a click comes. With `parent` as context the
        // connection ends when that widget is destroyed.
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
        // Reaching the last band puts the body in first, so header, search, headings, footer
        // becomes header, rule, search, rule, headings, rule, body, rule, footer. The body is
        // added only here, so the list needs at least one band.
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

QPushButton *exportMenuButton(const ui::Ink &ink, QWidget *parent)
{
    auto *button = new ui::PillButton(u"Export"_s, ink, ui::Fill::tinted, parent);
    button->setObjectName(u"exportMenu"_s);
    button->setSymbol(u"square.and.arrow.up"_s, 12);
    button->setWash(0.1, 0.25);
    button->setOutlineWidth(ui::Metrics::hairline);
    // setMenu does not take ownership, so the button is made the menu's parent to have it deleted
    // along with the button.
    auto *menu = new QMenu(button);
    addExportEntries(menu);
    button->setMenu(menu);
    return button;
}

void addExportEntries(QMenu *menu)
{
    struct Entry {
        const char *text;
        const char *symbol;
        const char *name;
    };
    static constexpr Entry entries[] = {
        {"Export CSV", "doc.text", "exportCSV"},
        {"Export for Excel (.csv)", "tablecells", "exportExcel"},
        {"Export PDF", "doc.richtext", "exportPDF"},
    };
    for (const Entry &e : entries) {
        QAction *action = menu->addAction(ui::symbolIcon(QString::fromUtf8(e.symbol)), QString::fromUtf8(e.text));
        action->setObjectName(QString::fromUtf8(e.name));
    }
}

void connectExportMenu(QPushButton *button, QObject *receiver, const std::function<void()> &csv,
    const std::function<void()> &excel, const std::function<void()> &pdf)
{
    // The button must already carry a filled menu. The actions are found as children because
    // addAction(icon, text) makes the menu their parent; the connections end with `receiver`.
    QMenu *menu = button->menu();
    QObject::connect(menu->findChild<QAction *>(u"exportCSV"_s), &QAction::triggered, receiver, csv);
    QObject::connect(menu->findChild<QAction *>(u"exportExcel"_s), &QAction::triggered, receiver, excel);
    QObject::connect(menu->findChild<QAction *>(u"exportPDF"_s), &QAction::triggered, receiver, pdf);
}

ui::Ink dueStatusInk(TaskDueStatus status, const ui::Ink &onTrack)
{
    switch (status) {
    case TaskDueStatus::overdue: return ui::Tint::red;
    case TaskDueStatus::dueSoon: return ui::Tint::orange;
    case TaskDueStatus::onTrack:
    case TaskDueStatus::notDue: return onTrack;
    case TaskDueStatus::completed: return ColorRole::secondaryText;
    }
    return ColorRole::secondaryText;
}

void paintStatusChip(
    QPainter &p, const QPointF &center, const QString &label, const ui::Ink &ink, const QWidget *widget)
{
    const ui::TextStyle style = ui::Text::caption.semibold();
    const QSizeF size = ui::badgeSize(label, style, QSizeF(8, 3));
    // badgeSize and paintBadge get the same label and style so the text fits its box. A 60 by 18
    // chip centred on (100, 20) has its top left at (70, 11).
    ui::paintBadge(p, QRectF(QPointF(center.x() - size.width() / 2, center.y() - size.height() / 2), size), label,
        style, ink, widget, ui::Metrics::radiusBadge);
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
    // The largest qint64 comes after real dates in ascending order; a descending sort on this key
    // brings undated tasks first. Epoch milliseconds compare instants, whatever zone each date is
    // held in.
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
            // The lambda owns copies of the tasks and columns, so later changes in the sheet don't
            // reach the file; `rowOf` runs only now, once the path is known.
            QList<QStringList> rows;
            for (const MaintenanceTask &task : tasks)
                rows.append(rowOf(task));
            ExportFile::writePDFTable(self, path, title, TaskListTexts::exportedSubtitle(Clock::now(), tasks.size()),
                columns, rows, [self, finished](const QString &written, const QString &error) {
                    // If the sheet goes away during the write, the result is dropped without a
                    // call. `finished` may be empty, and calling an empty std::function would
                    // throw.
                    if (self && finished)
                        finished(written, error);
                });
        });
}

} // namespace TaskListSheetParts
