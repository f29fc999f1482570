#pragma once

#include "app/export/PDFTableExporter.h"
#include "features/voyage/WaypointLibrary.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class AppViewModel;
class QListView;
class QStackedWidget;
class WaypointRowDelegate;
namespace ui {
class EmptyState;
class Label;
class PillButton;
class SearchField;
} // namespace ui

// The account's waypoint library: search, a category filter, one row per waypoint with edit,
// delete and copy (browse) or use (pick), and New. It keeps no records: it shows the store's
// collection through its filter and changes it one waypoint at a time.
class WaypointLibraryView : public QDialog {
    Q_OBJECT
public:
    enum class Mode { browse, pick };
    using Pick = std::function<void(const SavedWaypoint &)>;
    WaypointLibraryView(AppViewModel &vm, Mode mode, Pick onPick = {}, QWidget *parent = nullptr);

    WaypointLibraryFilter &shown() const { return *m_filter; }
    void setSearchText(const QString &text);
    void setCategory(const std::optional<QString> &category);
    QStringList categoryMenuItems() const;
    QString countText() const;

    // Opens the editor: a new waypoint (the add right), a stored one (the edit right).
    void presentNew();
    void presentEdit(const QUuid &id);
    // Asks, then removes the waypoint (the delete right); an unknown id changes nothing.
    void confirmDelete(const QUuid &id);
    void deleteWaypoint(const QUuid &id);
    // Puts the waypoint's coordinate text on the clipboard and marks its row "Copied" for 1.5 s.
    void copyCoordinates(const QUuid &id);
    void pick(const QUuid &id);

    // The whole library, never the filtered rows: a CSV file and a table PDF.
    void exportCSV();
    void exportPDF();
    // Asks for a CSV file and shows what it holds in the import preview (the add right).
    void presentImport();
    // Reads the file: the preview of its waypoints, or the "Import Error" alert.
    void importFile(const QString &path);
    // Adds the waypoints to the library in one change.
    void importWaypoints(const QList<SavedWaypoint> &waypoints);
    QString lastImportError() const { return m_importError; }

    std::optional<QUuid> copiedID() const { return m_copied; }
    QDialog *shownSheet() const { return m_sheet; }
    QListView *list() const { return m_list; }
    ui::EmptyState *emptyState() const { return m_empty; }
    ui::PillButton *newButton() const { return m_new; }
    // Whether the rows show the edit pencil and open the editor when clicked.
    bool rowsOfferEditing() const;
    QString coordinateFormat() const;

private:
    void refresh();
    void showSheet(QDialog *sheet);

    AppViewModel &m_vm;
    Mode m_mode;
    Pick m_onPick;
    WaypointLibraryFilter *m_filter;
    ui::Label *m_count;
    ui::PillButton *m_new;
    ui::SearchField *m_search;
    ui::PillButton *m_categoryMenu;
    QStackedWidget *m_stack;
    QListView *m_list;
    ui::EmptyState *m_empty;
    WaypointRowDelegate *m_delegate;
    std::optional<QUuid> m_copied;
    QString m_importError;
    ui::PillButton *m_transfer;
    QPointer<QDialog> m_sheet;
};

// The library's table PDF: every waypoint in export order, its coordinates in decimal degrees.
namespace WaypointLibraryExport {
QList<PDFTableExporter::Column> columns();
QList<QStringList> rows(const QList<SavedWaypoint> &waypoints);
} // namespace WaypointLibraryExport
