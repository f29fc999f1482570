#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// One read-only line of a detail sheet: a small secondary symbol, a secondary label on the left
// and the value in medium weight on the right.
class DetailRow : public QWidget {
    Q_OBJECT
public:
    DetailRow(const QString &icon, const QString &label, const QString &value, QWidget *parent = nullptr);

    QString label() const;
    QString value() const;

private:
    QLabel *m_label;
    QLabel *m_value;
};
