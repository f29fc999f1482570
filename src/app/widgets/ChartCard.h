#pragma once

#include <QFrame>

// A titled panel around any content (a chart, usually). The card takes ownership of `content`.
class ChartCard : public QFrame {
    Q_OBJECT
public:
    ChartCard(const QString &title, QWidget *content, QWidget *parent = nullptr);
};
