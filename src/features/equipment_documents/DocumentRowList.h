#pragma once

#include "features/equipment_documents/DocumentRegisterModel.h"
#include "features/equipment_documents/RegisterTable.h"

#include <QWidget>

namespace ui {
class Theme;
}

// Where the document register's cells sit across a width, shared by headers and rows.
struct DocumentColumns {
    enum Cell { mark, title, category, docNumber, issued, expires, status, file, actions, cellCount };
    static constexpr int inset = 12;
    static constexpr int cellPadding = 6;
    static QRect cell(Cell cell, const QRect &row);
};

// The looks of an expiry status: its colour and symbol (the text is the status's label).
struct DocumentStatusLook {
    static QColor color(DocumentExpiryStatus status, const ui::Theme &theme);
    static QString symbol(DocumentExpiryStatus status);
    // The category's colour: its named system colour, secondary for "gray" and unknown names.
    static QColor categoryColor(DocumentCategory category, const ui::Theme &theme);
};

// The register's column headers; a click on a sortable title sorts by it.
class DocumentColumnHeader : public QWidget {
    Q_OBJECT
public:
    explicit DocumentColumnHeader(DocumentRegisterModel &model, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    std::optional<DocumentRegisterModel::SortColumn> columnAt(const QPoint &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    DocumentRegisterModel &m_model;
};

// The register's rows, painted as they scroll into view. A click on a row opens its detail; the
// pencil and trash show while the pointer is on the row, each only where it is offered (the
// member may edit, may delete).
class DocumentRowList : public RegisterRowList {
    Q_OBJECT
public:
    enum class Action { open, edit, remove };
    static constexpr int rowHeight = 46;

    explicit DocumentRowList(DocumentRegisterModel &model, QWidget *parent = nullptr);
    QRect actionRect(int row, Action action) const;
    // Whether the row's pencil and trash show and answer.
    void setOffered(bool edit, bool remove);
    bool offers(Action action) const;

signals:
    void actionTriggered(int row, DocumentRowList::Action action);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    class Delegate;
    std::optional<Action> buttonAt(const QPoint &point, int *row) const;

    DocumentRegisterModel &m_model;
    bool m_offersEdit = true;
    bool m_offersRemove = true;
};
