#pragma once

#include "model/CrewMember.h"

#include <QWidget>

// The round avatar of a crew member: the initials on a light disc, orange when one of the
// member's certificates has expired or expires within 30 days, the accent colour otherwise.
class CrewAvatar : public QWidget {
    Q_OBJECT
public:
    CrewAvatar(const CrewMember &member, int diameter, int initialsSize, QFont::Weight weight, QWidget *parent = nullptr);

    void setMember(const CrewMember &member);
    bool isWarning() const { return m_warning; }
    QString initials() const { return m_initials; }
    // A white ring and a soft shadow, for the large avatar of the detail header.
    void setRinged(bool ringed);

    QSize sizeHint() const override;

    // Paints an avatar into `rect` (the list rows draw it without a widget).
    static void paint(QPainter &painter, const QRectF &rect, const QString &initials, bool warning, int initialsSize,
        QFont::Weight weight, const QWidget *widget);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_initials;
    bool m_warning = false;
    int m_diameter;
    int m_initialsSize;
    QFont::Weight m_weight;
    bool m_ringed = false;
};
