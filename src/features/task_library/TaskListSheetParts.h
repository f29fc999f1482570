#pragma once

#include "app/export/PDFTableExporter.h"
#include "app/ui/Ink.h"
#include "model/MaintenanceTask.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QDialog;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QObject;
class QPainter;
class QPointF;
class QPushButton;
class QToolButton;
class QWidget;
class SortHeaderButton;

// The pieces the two task-list sheets (the recurring-task summary and the status list) are built
// from: the tinted bands, the search bar, the sortable headings, the stacked layout with its
// dividers, the status chip of a row, the search and sort keys, and the PDF export flow. Each
// sheet keeps its own sizes, colours and texts; only the way they are put together is shared.
namespace TaskListSheetParts {

// A band that paints `background` behind its children (header, search bar, headings, footer).
QWidget *band(QWidget *parent, const QString &objectName, ui::ColorRole background);
// The one-pixel rule between the bands.
QFrame *divider(QWidget *parent);

struct SearchBar {
    QWidget *widget = nullptr;
    QHBoxLayout *layout = nullptr;
    QLineEdit *field = nullptr;
    QToolButton *clear = nullptr;
};
// Magnifying glass, plain field, clear button; more controls may be added to `layout`.
SearchBar searchBar(
    QWidget *parent, const QString &objectName, const QString &placeholder, int verticalMargin, int spacing);

struct Heading {
    const char *title;
    int width; // 0: takes the remaining width
};
// Adds one sort button per heading to `layout`; `clicked` gets the heading's index.
QList<SortHeaderButton *> addSortHeadings(QHBoxLayout *layout, QWidget *parent, std::initializer_list<Heading> headings,
    int chevronSpacing, const std::function<void(int)> &clicked);

// Stacks the bands top to bottom with a divider between each two, the body taking the height.
void stackBands(QDialog *sheet, std::initializer_list<QWidget *> bands, QWidget *body);

// The "Export" menu button: symbol and text in `ink`, on the ink at 10 % with a faint outline.
QPushButton *exportMenuButton(const ui::Ink &ink, QWidget *parent);
// Fills an export menu with its three entries; the actions are named exportCSV, exportExcel and
// exportPDF.
void addExportEntries(QMenu *menu);
// Connects the three entries of an export menu button.
void connectExportMenu(QPushButton *button, QObject *receiver, const std::function<void()> &csv,
    const std::function<void()> &excel, const std::function<void()> &pdf);

// The row colour of a status: red, orange, `onTrack` (also for tasks not yet due), secondary once
// completed.
ui::Ink dueStatusInk(TaskDueStatus status, const ui::Ink &onTrack);
// The status chip of a row, centred on `center`, in the kit's look for `widget`.
void paintStatusChip(
    QPainter &p, const QPointF &center, const QString &label, const ui::Ink &ink, const QWidget *widget);

// The search of both sheets: the title or the category contains the text, ignoring case and accents.
bool matchesSearch(const MaintenanceTask &task, const QString &text);
// Sort keys shared by the columns of both sheets; tasks without a due date sort last.
QList<uint> titleKey(const MaintenanceTask &task);
QList<uint> categoryKey(const MaintenanceTask &task);
qint64 dueDateKey(const MaintenanceTask &task);

// Asks where the PDF goes, then writes the table of `tasks` (rows made by `rowOf` at that moment)
// with the "Exported …" subtitle. Nothing happens when `sheet` is gone before the answer.
void exportPDFTable(QWidget *sheet, const QString &proposedName, const QString &title,
    const QList<MaintenanceTask> &tasks, const QList<PDFTableExporter::Column> &columns,
    std::function<QStringList(const MaintenanceTask &)> rowOf,
    std::function<void(const QString &path, const QString &error)> finished);

} // namespace TaskListSheetParts
