#pragma once

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

// A titled group of the task detail sheet: a label row (symbol and title in 12-point semibold,
// secondary colour) over a softly filled rounded box that holds the group's content. Owners may
// add more to the label row (the photo count badge) and fill the content layout.
class TaskGroupBox : public QWidget {
    Q_OBJECT
public:
    TaskGroupBox(const QString &title, const QString &symbol, QWidget *parent = nullptr);

    QHBoxLayout *labelRow() const { return m_labelRow; }
    QVBoxLayout *content() const { return m_content; }

private:
    QHBoxLayout *m_labelRow;
    QVBoxLayout *m_content;
};
