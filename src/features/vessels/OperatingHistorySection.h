#pragma once

#include "app/ui/Theme.h"
#include "model/VesselProfile.h"

#include <QPointer>
#include <QWidget>

class HistoryEventEditSheet;
class QVBoxLayout;
namespace ui {
class Card;
class EmptyState;
class PillButton;
} // namespace ui

// The operating history of the profile screen: a timeline of the major events in a vessel's life,
// newest first, with an editor sheet to add and edit them. It edits the screen's working copy
// directly and says so with edited(); nothing is stored until the screen saves. The events are
// part of one record being edited, so the few rows are drawn again from the copy after each change.
class OperatingHistorySection : public QWidget {
    Q_OBJECT
public:
    OperatingHistorySection(VesselProfile &profile, QWidget *parent = nullptr);

    // The events as the timeline shows them: newest first, equal dates in stored order.
    static QList<VesselHistoryEvent> displayOrder(const QList<VesselHistoryEvent> &events);
    // The amount in its currency as every screen shows money ("$12,500.00", "EUR 570.00"); empty
    // without a cost.
    static QString costText(const VesselHistoryEvent &event);
    static ui::Tint typeTint(VesselHistoryEventType type);

    // Shows the working copy again (another vessel's profile was loaded).
    void reload();
    // Whether adding, editing and deleting are offered.
    void setEditable(bool editable);

    void startAdd();
    void startEdit(const QUuid &eventID);
    // Replaces the event with the same id in place, or appends it.
    void saveEvent(const VesselHistoryEvent &event);
    void deleteEvent(const QUuid &eventID);

    ui::PillButton *addButton() const { return m_add; }
    ui::EmptyState *emptyState() const { return m_empty; }
    ui::Card *timeline() const { return m_timeline; }
    // The rows of the timeline, top to bottom.
    QList<QWidget *> rows() const { return m_rows; }
    HistoryEventEditSheet *openSheet() const;

signals:
    void edited();

private:
    void changed();

    VesselProfile &m_profile;
    bool m_editable = true;
    ui::PillButton *m_add;
    ui::EmptyState *m_empty;
    ui::Card *m_timeline;
    QVBoxLayout *m_timelineRows;
    QList<QWidget *> m_rows;
    QPointer<HistoryEventEditSheet> m_sheet;
};
