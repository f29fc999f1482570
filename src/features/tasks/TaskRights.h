#pragma once

class AppViewModel;

// What the signed-in member may do with maintenance tasks. Without a member record (signed out,
// or no membership row) everything is allowed; otherwise the member's rights for the tasks
// module decide. Editing covers every change to an existing task (edits, snoozing, completing,
// photos). The server has the last word; this only hides what it would refuse.
struct TaskRights {
    bool canAdd = true;
    bool canEdit = true;
    bool canDelete = true;

    static TaskRights of(const AppViewModel &vm);
};
