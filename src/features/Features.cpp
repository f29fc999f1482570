/*
 * Builds the application's feature objects once and hands out pointers to them as one list. The
 * objects are statics inside the single function, so the first call constructs them and later
 * calls return the same pointers in a fresh list. The order of the returned list, not that of the
 * declarations, is the one a caller walks in.
 */
#include "features/Features.h"

#include "features/auth/AuthFeature.h"
#include "features/bunkering/BunkeringFeature.h"
#include "features/calendar/CalendarFeature.h"
#include "features/contacts/ContactsFeature.h"
#include "features/crew/CrewFeature.h"
#include "features/crew_board/CrewBoardFeature.h"
#include "features/equipment_documents/EquipmentDocumentsFeature.h"
#include "features/galley/GalleyFeature.h"
#include "features/guests/GuestsFeature.h"
#include "features/home/HomeFeature.h"
#include "features/ism/ISMFeature.h"
#include "features/marpol_gmdss/MarpolGmdssFeature.h"
#include "features/reports/ReportsFeature.h"
#include "features/service_history/ServiceHistoryFeature.h"
#include "features/ships_log/ShipsLogFeature.h"
#include "features/statistics/StatisticsFeature.h"
#include "features/task_library/TaskLibraryFeature.h"
#include "features/tasks/TasksFeature.h"
#include "features/team_admin/TeamAdminFeature.h"
#include "features/updater/UpdaterFeature.h"
#include "features/vessels/VesselsFeature.h"
#include "features/voyage/VoyageFeature.h"
#include "features/yard/YardFeature.h"

QList<Feature *> corvantaFeatures()
{
    // Constructed in this order on the first call and destroyed in reverse at program exit, so the
    // pointers stay good until then and a caller must not delete them.
    static AuthFeature auth;
    static UpdaterFeature updater;
    static TasksFeature tasks;
    static TaskLibraryFeature taskLibrary;
    static GalleyFeature galley;
    static ServiceHistoryFeature serviceHistory;
    static VesselsFeature vessels;
    static ShipsLogFeature shipsLog;
    static BunkeringFeature bunkering;
    static EquipmentDocumentsFeature equipmentDocuments;
    static ContactsFeature contacts;
    static CrewFeature crew;
    static GuestsFeature guests;
    static ISMFeature ism;
    static MarpolGmdssFeature marpolGmdss;
    static CrewBoardFeature crewBoard;
    static CalendarFeature calendar;
    static TeamAdminFeature teamAdmin;
    static HomeFeature home;
    static StatisticsFeature statistics;
    static YardFeature yard;
    static VoyageFeature voyage;
    static ReportsFeature reports;
    // A new feature needs both a static above and its address here; one that is only declared is
    // constructed but does not reach a caller.
    return {&auth, &updater, &tasks, &taskLibrary, &galley, &serviceHistory, &vessels, &shipsLog, &bunkering,
        &equipmentDocuments, &contacts, &crew, &guests, &ism, &marpolGmdss, &crewBoard, &calendar, &teamAdmin,
        &home, &statistics, &yard, &voyage, &reports};
}
