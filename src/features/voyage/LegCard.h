#pragma once

#include "app/ui/Card.h"
#include "model/VoyageLeg.h"

#include <QDateTime>
#include <QList>
#include <QUuid>

#include <array>
#include <functional>

class PlanNumberField;
class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
namespace ui {
class Badge;
class Label;
class PillButton;
} // namespace ui

// The card of one leg of the working plan: ports, departure, the grid of typed values and the
// figures that follow from them, and the route's buttons. It edits the leg in place through
// `leg()` and says so through `changed`; it never stores anything itself.
class LegCard : public ui::Card {
    Q_OBJECT
public:
    LegCard(std::function<VoyageLeg &()> leg, QWidget *parent = nullptr);

    // Called with the leg's id when the route button is pressed; the button is hidden without one.
    void setRouteRequestHandler(std::function<void(const QUuid &)> handler);
    // Draws the figures, the route state and the fields from the leg again.
    void refresh();
    // Whether the leg takes typing; a plan the member may not save is shown read-only.
    void setEditable(bool editable);

    static ui::Tint legTint(int legNumber);

    // What the grid shows in a column (its header's words joined by a blank).
    QString figure(const QString &header) const;
    QString routeStatus() const;
    QString routeButtonText() const;
    bool showsClearRoute() const;
    bool distanceEditable() const;
    QString distanceHelp() const;
    QCheckBox *departToggle() const { return m_departToggle; }
    QDateTimeEdit *departPicker() const { return m_departPicker; }
    PlanNumberField *numberField(const QString &header) const;
    QLineEdit *fromField() const { return m_from; }
    QLineEdit *toField() const { return m_to; }
    ui::PillButton *routeButton() const { return m_routeButton; }
    ui::PillButton *clearRouteButton() const { return m_clearRoute; }
    std::array<int, 13> gridWidths() const;

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOutGrid();
    void applyLegColor();

    std::function<VoyageLeg &()> m_leg;
    std::function<void(const QUuid &)> m_onRoute;
    int m_colorNumber = -1;
    bool m_editable = true;
    QDateTime m_departValue;
    QWidget *m_header;
    ui::Badge *m_badge;
    QLineEdit *m_from;
    QLineEdit *m_to;
    QCheckBox *m_departToggle;
    QDateTimeEdit *m_departPicker;
    QWidget *m_gridHeader;
    QWidget *m_gridValues;
    QList<QWidget *> m_headerCells;
    QList<QWidget *> m_valueCells;
    QList<PlanNumberField *> m_fields; // distance, speed, engine, generator, fuel added
    QList<ui::Label *> m_figures; // minutes ... leg fuel consumed
    ui::Label *m_routeDistance;
    ui::PillButton *m_routeButton;
    ui::Label *m_routeStatus;
    ui::PillButton *m_clearRoute;
};
