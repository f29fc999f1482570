#pragma once

#include <QWidget>

class QVBoxLayout;
namespace ui {
class SectionHeader;
}

// A titled group of the task detail sheet: a header (symbol and title in 12-point semibold,
// secondary colour) over a softly filled rounded box that holds the group's content. Owners may
// add to the header (the photo count badge) and fill the content layout.
class TaskGroupBox : public QWidget {
    Q_OBJECT
public:
    TaskGroupBox(const QString &title, const QString &symbol, QWidget *parent = nullptr);

    ui::SectionHeader *header() const { return m_header; }
    QVBoxLayout *content() const { return m_content; }

private:
    ui::SectionHeader *m_header;
    QVBoxLayout *m_content;
};
