#pragma once

#include "model/MaintenanceTask.h"

#include <QDateTime>
#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppViewModel;
class QAbstractButton;
class QLabel;
class QMenu;
class QToolButton;

// One line of the maintenance task list: completion button, title and meta line, kind badge, the
// notes / photos / priority / snooze indicators and the status badge.
//
// The row holds a copy of its task and is rebuilt by the list whenever the store changes. It
// changes tasks only by snoozing, un-snoozing and deleting, through the store and only when the
// member may; completing is the list's business (onComplete). A click on the row opens the task's
// detail sheet over `sheetHost`, which outlives the row's rebuilds.
class TaskRowView : public QFrame {
    Q_OBJECT
public:
    static constexpr int rowHeight = 48;
    static constexpr double snoozedOpacity = 0.45;

    TaskRowView(AppViewModel &vm, MaintenanceTask task, std::function<void()> onComplete, QWidget *sheetHost = nullptr,
        QWidget *parent = nullptr);

    // "Overdue"; "Due Soon" / "On Track" with " (today)" or " (in Nd)" when the task has a due date.
    static QString statusText(TaskDueStatus status, std::optional<int> daysUntilDue);
    // The meta line's parts: category, "· 30d cycle", "· every 250h".
    static QStringList metaParts(const MaintenanceTask &task);
    // True while snoozedUntil lies after `now`.
    static bool isSnoozed(const MaintenanceTask &task, const QDateTime &now);
    // "1 photo", "3 photos"; empty for none.
    static QString attachmentTooltip(qsizetype count);

    const MaintenanceTask &task() const { return m_task; }
    TaskDueStatus status() const;
    bool snoozed() const;
    // The status badge's text; empty for a completed task (no badge).
    QString statusBadgeText() const;

    QAbstractButton *completeButton() const { return m_completeButton; }
    QToolButton *snoozeButton() const { return m_snoozeButton; }
    QMenu *snoozeMenu() const { return m_snoozeMenu; }
    QLabel *notesIndicator() const { return m_notes; }
    QLabel *attachmentsIndicator() const { return m_attachments; }
    QLabel *priorityIndicator() const { return m_priority; }
    // The right-click menu, built afresh; the caller owns it.
    QMenu *makeContextMenu(QWidget *parent);

    bool isShowingDetail() const { return !m_detail.isNull(); }
    QDialog *detailSheet() const { return m_detail; }
    void showDetail();

    // The actions of the menus; each does nothing when the member may not.
    void snooze(int days);
    void unsnooze();
    void deleteTask();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void fillSnoozeMenu(QMenu *menu, bool withUnsnoozeFirst);

    AppViewModel &m_vm;
    MaintenanceTask m_task;
    std::function<void()> m_onComplete;
    QPointer<QWidget> m_sheetHost;
    QPointer<QDialog> m_detail;
    QAbstractButton *m_completeButton = nullptr;
    QToolButton *m_snoozeButton = nullptr;
    QMenu *m_snoozeMenu = nullptr;
    QLabel *m_notes = nullptr;
    QLabel *m_attachments = nullptr;
    QLabel *m_priority = nullptr;
};
