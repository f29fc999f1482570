#pragma once

#include "app/ui/Card.h"
#include "model/VoyagePlan.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class PlanNumberField;
class QVBoxLayout;
namespace ui {
class Badge;
class Label;
} // namespace ui

// The working plan's fuel configuration and its read-back: voyage totals, one line per leg, the
// fuel budget and the GO / NO-GO verdict. It edits the plan through `plan()` and follows it on
// refresh(); it keeps no figures of its own.
class FuelPanel : public ui::Card {
    Q_OBJECT
public:
    explicit FuelPanel(std::function<VoyagePlan &()> plan, QWidget *parent = nullptr);

    void refresh();
    // Drops any text its fields hold that was not taken: another plan came up.
    void discardTyped();
    // Whether the fuel figures take typing; a plan the member may not save is shown read-only.
    void setEditable(bool editable);

    // The value shown beside a summary label ("Total Fuel", "Surplus/Deficit", "Leg 2"), and
    // the field beside an input label ("Fuel Onboard", "Contingency").
    QString value(const QString &label) const;
    QColor valueColor(const QString &label) const;
    PlanNumberField *field(const QString &label) const;
    QString verdict() const;
    QStringList legLines() const;

signals:
    // A typed value changed the plan (the legs too, when a default burn rate filled them).
    void changed();

private:
    ui::Label *addSummary(QVBoxLayout *column, const QString &label, bool emphasised);
    PlanNumberField *addInput(
        QVBoxLayout *column, const QString &label, double VoyagePlan::*field, const QString &unit, bool percent);

    std::function<VoyagePlan &()> m_plan;
    QMap<QString, PlanNumberField *> m_fields;
    QMap<QString, ui::Label *> m_values;
    QVBoxLayout *m_legRows;
    QList<QWidget *> m_legLines;
    ui::Badge *m_verdict;
};
