#pragma once

#include "app/ui/Ink.h"
#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

// One meter of the task list's chip strip: symbol, small label and the reading as every screen
// shows hours.
class HoursChip : public QWidget {
    Q_OBJECT
public:
    HoursChip(QString icon, QString label, double value, ui::Ink ink, QWidget *parent = nullptr);

    // The reading with its decimals where it has them, grouped as the user's locale groups
    // (1234.5 gives "1,234.5", 1250 gives "1,250").
    static QString valueText(double value);

    QString label() const { return m_label; }
    QString valueText() const;
    void setValue(double value);

private:
    QString m_label;
    QLabel *m_value;
};

// The thin blue rule between two chips.
class ChipDivider : public QWidget {
    Q_OBJECT
public:
    explicit ChipDivider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The strip of all six hour meters of the selected vessel with the "Update hours" hint; the whole
// strip is one button (a click anywhere opens the hours editor). All six chips are always shown,
// whatever meters the vessel has.
class HoursChipStrip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int stripHeight = 52;

    explicit HoursChipStrip(QWidget *parent = nullptr);

    // The six readings in meter order: engine 1-3, generator 1-2, hydraulic.
    void setReadings(const QList<double> &readings);
    // Whether a click opens the hours editor: without, the strip only shows the readings (no
    // "Update hours" hint, no pointing hand, clicks pass through).
    void setEditable(bool editable);
    const QList<HoursChip *> &chips() const { return m_chips; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<HoursChip *> m_chips;
    QWidget *m_hint = nullptr;
};
