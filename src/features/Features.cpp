#include "features/Features.h"

#include "features/auth/AuthFeature.h"
#include "features/bunkering/BunkeringFeature.h"
#include "features/galley/GalleyFeature.h"
#include "features/ships_log/ShipsLogFeature.h"
#include "features/task_library/TaskLibraryFeature.h"
#include "features/tasks/TasksFeature.h"
#include "features/updater/UpdaterFeature.h"

QList<Feature *> corvantaFeatures()
{
    static AuthFeature auth;
    static UpdaterFeature updater;
    static TasksFeature tasks;
    static TaskLibraryFeature taskLibrary;
    static GalleyFeature galley;
    static ShipsLogFeature shipsLog;
    static BunkeringFeature bunkering;
    return {&auth, &updater, &tasks, &taskLibrary, &galley, &shipsLog, &bunkering};
}
