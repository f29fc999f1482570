#pragma once

#include "model/TaskCategory.h"
#include "model/TaskEnums.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

// A ready-made description of a maintenance task, from which the user creates real tasks.
//
// Templates are program data, not user data: they are never edited, never written to the cache
// or the cloud, and have no JSON form. Their ids are made afresh in every run, so an id may be
// used to tell templates apart within a run (selections, duplicates of a title) but must never
// be stored or compared across runs. There is deliberately no equality: match templates by id.
struct TaskTemplate {
    QUuid id = QUuid::createUuid();
    QString title;
    TaskCategory category = TaskCategory::other;
    TriggerType triggerType = TriggerType::date;
    std::optional<int> recurringDays;
    std::optional<double> recurringEngineHours;
    QString notes; // a one-line hint for the work; may be empty

    // The built-in library of 355 templates in its fixed order. Built once, on the first call, in
    // one step (safe from any thread); every later call in the same run returns that same list
    // with the same ids.
    static const QList<TaskTemplate> &builtInLibrary();
};

// The given templates by category, each list in input order. A category with no template has no
// entry, and the keys run in the order of TaskCategory, which is the order the lists show them.
QMap<TaskCategory, QList<TaskTemplate>> groupTemplatesByCategory(const QList<TaskTemplate> &templates);
