#pragma once

#include "model/GuestDocument.h"

#include <QWidget>

// One document of the detail pane's Documents card: the category symbol, the name with a paper
// clip when a file is attached, the issuing body, the expiry date and countdown in the status
// colour, on a wash of that colour. An archived document is dimmed and tagged "Archived".
// A click opens the document; the context menu is given by the card.
class GuestDocumentRow : public QWidget {
    Q_OBJECT
public:
    explicit GuestDocumentRow(const GuestDocument &document, QWidget *parent = nullptr);

    const GuestDocument &document() const { return m_document; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();
    void menuRequested(const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    GuestDocument m_document;
};
