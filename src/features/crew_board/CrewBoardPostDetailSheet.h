#pragma once

#include "model/CrewBoardPost.h"

#include <QDialog>

#include <functional>

class AppViewModel;
class QVBoxLayout;
namespace ui {
class Label;
class PillButton;
}

// One board post in full: type and author, chips, title and body, the acknowledgement count when
// the post asks for one, its photos and documents. "Acknowledge" and the delete button (offered
// to the author only) hand back to the board; the board passes the updated post with setPost(), so
// the count and the buttons follow at once.
class CrewBoardPostDetailSheet : public QDialog {
    Q_OBJECT
public:
    CrewBoardPostDetailSheet(AppViewModel &vm, const CrewBoardPost &post, const QString &currentUID,
        std::function<void()> onAcknowledge, std::function<void()> onDelete, QWidget *parent = nullptr);

    const CrewBoardPost &post() const { return m_post; }
    void setPost(const CrewBoardPost &post);

    ui::PillButton *acknowledgeButton() const { return m_acknowledge; }
    ui::PillButton *deleteButton() const { return m_delete; }
    // The acknowledgement count line; empty when the post asks for none.
    QString countText() const;
    static QString countText(qsizetype acknowledgments);

private:
    void rebuild();

    AppViewModel &m_vm;
    CrewBoardPost m_post;
    QString m_currentUID;
    std::function<void()> m_onAcknowledge;
    std::function<void()> m_onDelete;
    QWidget *m_header = nullptr;
    QVBoxLayout *m_content = nullptr;
    ui::PillButton *m_acknowledge = nullptr;
    ui::PillButton *m_delete = nullptr;
    ui::Label *m_count = nullptr;
};
