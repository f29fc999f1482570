/*
 * Groups templates by appending copies in one pass; operator[] creates each category's list on
 * first use.
 */
#include "model/TaskTemplate.h"

QMap<TaskCategory, QList<TaskTemplate>> groupTemplatesByCategory(const QList<TaskTemplate> &templates)
{
    QMap<TaskCategory, QList<TaskTemplate>> groups;
    for (const TaskTemplate &t : templates)
        groups[t.category].append(t);
    return groups;
}
