#pragma once

#include "features/guests/GuestListModel.h"

#include "app/ui/RowList.h"

// The guest rows: the avatar (yellow for a VIP), the name with a VIP star, the party group and a
// red "Severe allergy" line. The guest chosen by a click is highlighted.
class GuestList : public ui::RowList {
    Q_OBJECT
public:
    explicit GuestList(GuestListModel &model, QWidget *parent = nullptr);

    GuestListModel &guestModel() const { return m_model; }
    const QUuid &highlightedID() const { return m_highlighted; }
    void setHighlightedID(const QUuid &id);

signals:
    void guestClicked(const QUuid &id);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    GuestListModel &m_model;
    QUuid m_highlighted;
};
