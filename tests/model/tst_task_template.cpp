/*
 * Pins down the built-in catalogue of maintenance templates: its size, order, identities,
 * intervals, notes and grouping by category. The tests read one shared list and address entries by
 * position, so inserting, removing or moving a template shifts the expectations of several of them
 * at once. Some tests take totals over the whole list, others check chosen rows field by field;
 * the totals have to agree with one another, as the interval counts and the category counts each
 * add up to 355.
 */
#include "model/TaskTemplate.h"

#include <QSet>
#include <QTest>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns a reference to the shared list, not a copy; libraryIsBuiltOnceWithDistinctIds compares
// its address.
const QList<TaskTemplate> &library()
{
    return TaskTemplate::builtInLibrary();
}

// Finds titles by exact, case-sensitive equality. Positions come back in ascending order, and the
// list is empty when nothing matches.
QList<qsizetype> positionsOf(const QString &title)
{
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < library().size(); ++i)
        if (library()[i].title == title)
            positions.append(i);
    return positions;
}

} // namespace

class TestTaskTemplate : public QObject {
    Q_OBJECT

private slots:
    void libraryIsBuiltOnceWithDistinctIds()
    {
        QCOMPARE(library().size(), 355);

        QList<QUuid> firstIds;
        for (const TaskTemplate &t : library())
            firstIds.append(t.id);
        QList<QUuid> secondIds;
        for (const TaskTemplate &t : TaskTemplate::builtInLibrary())
            secondIds.append(t.id);
        // A list rebuilt with fresh ids on each call would fail here; the address check that
        // follows also rules out a second list carrying the same ids.
        QCOMPARE(secondIds, firstIds);
        QCOMPARE(&TaskTemplate::builtInLibrary(), &library());

        const QSet<QUuid> unique(firstIds.cbegin(), firstIds.cend());
        // The set drops duplicates, so keeping its full size proves that no two templates share an
        // id.
        QCOMPARE(unique.size(), 355);
        QVERIFY(!unique.contains(QUuid()));
    }

    // Date templates carry days only; engine-hours templates carry hours and sometimes days;
    // nothing is `both` and nothing lacks both intervals.
    void triggersMatchIntervals()
    {
        int byDate = 0, byHours = 0, hoursWithDays = 0;
        for (const TaskTemplate &t : library()) {
            // With `both` ruled out first, the else branch below can take any template that is not
            // date-triggered as an engine-hours one. The title is passed along so that a failure
            // names the template.
            QVERIFY2(t.triggerType != TriggerType::both, qPrintable(t.title));
            if (t.triggerType == TriggerType::date) {
                ++byDate;
                QVERIFY2(t.recurringDays && !t.recurringEngineHours, qPrintable(t.title));
            } else {
                ++byHours;
                QVERIFY2(t.recurringEngineHours.has_value(), qPrintable(t.title));
                hoursWithDays += t.recurringDays ? 1 : 0;
            }
        }
        // 251 and 104 add up to the 355 templates. Of the hour-triggered ones 78 also carry days,
        // which leaves 26 with hours alone.
        QCOMPARE(byDate, 251);
        QCOMPARE(byHours, 104);
        QCOMPARE(hoursWithDays, 78);
    }

    void intervalCounts()
    {
        // Three tallies from interval to number of templates; operator[] starts a new interval at
        // 0. Days of hour-triggered templates are kept apart so that they do not inflate the date
        // counts.
        std::map<int, int> dateDays, hours, daysBesideHours;
        for (const TaskTemplate &t : library()) {
            // The optionals are dereferenced without a test, relying on the rule that
            // triggersMatchIntervals checks: a date template has days, any other has hours.
            if (t.triggerType == TriggerType::date)
                ++dateDays[*t.recurringDays];
            else {
                ++hours[int(*t.recurringEngineHours)];
                // The key above is cut to an int, so 100.5 would be counted as 100; this
                // comparison makes a fractional interval fail instead.
                QCOMPARE(*t.recurringEngineHours, double(int(*t.recurringEngineHours)));
                if (t.recurringDays)
                    ++daysBesideHours[*t.recurringDays];
            }
        }
        // The counts add up to 251, and those for hours to 104, the totals in
        // triggersMatchIntervals. A template whose interval changes moves between two entries
        // here.
        const std::map<int, int> expectedDays {
            {30, 38}, {60, 7}, {90, 103}, {120, 1}, {180, 31}, {360, 25}, {365, 39}, {720, 4}, {730, 2}, {1095, 1}};
        const std::map<int, int> expectedHours {{24, 2}, {50, 13}, {100, 33}, {200, 8}, {250, 7}, {300, 3}, {350, 1},
            {500, 20}, {1000, 9}, {2000, 4}, {2500, 1}, {3000, 1}, {8000, 1}, {10000, 1}};
        QCOMPARE(dateDays, expectedDays);
        QCOMPARE(hours, expectedHours);

        // std::map iterates by ascending key, so the expected list must stay sorted. Only the set
        // of intervals is checked, plus the count for 2160.
        QList<int> carried;
        for (const auto &[days, count] : daysBesideHours)
            carried.append(days);
        QCOMPARE(carried, QList<int>({30, 90, 180, 360, 365, 720, 1080, 1800, 2160}));
        QCOMPARE(daysBesideHours[2160], 3);
    }

    void groupsByCategoryInLibraryOrder()
    {
        const auto groups = groupTemplatesByCategory(library());
        // A category without templates gets no entry at all, not an empty list, as the next two
        // checks show.
        QCOMPARE(groups.size(), 26);
        QVERIFY(!groups.contains(TaskCategory::carpentry));
        QVERIFY(!groups.contains(TaskCategory::other));

        // Compared as lists, so the sequence in which the groups are iterated matters as well as
        // their sizes. The sizes add up to 355: no template is lost or placed twice.
        const QList<std::pair<TaskCategory, int>> expected {{TaskCategory::engine, 41}, {TaskCategory::engine2, 1},
            {TaskCategory::engine3, 1}, {TaskCategory::generator, 21}, {TaskCategory::hull, 32},
            {TaskCategory::rigging, 3}, {TaskCategory::sails, 4}, {TaskCategory::avIt, 2},
            {TaskCategory::appliance, 23}, {TaskCategory::cosmetic, 2}, {TaskCategory::electrical, 22},
            {TaskCategory::electronicsNav, 15}, {TaskCategory::generalMechanical, 30},
            {TaskCategory::hullMachinery, 14}, {TaskCategory::hvac, 16}, {TaskCategory::hydraulic, 12},
            {TaskCategory::plumbing, 43}, {TaskCategory::safety, 20}, {TaskCategory::medical, 2},
            {TaskCategory::upholsteryCanvas, 2}, {TaskCategory::dockLines, 12}, {TaskCategory::tenders, 3},
            {TaskCategory::waterMaker, 26}, {TaskCategory::brightwork, 3}, {TaskCategory::bilge, 2},
            {TaskCategory::fuel, 3}};
        QList<std::pair<TaskCategory, int>> actual;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            actual.append({it.key(), int(it.value().size())});
        QCOMPARE(actual, expected);

        // Each group keeps library order: engine starts 0, 1, 2, 3, 4, 7, 73.
        const QList<TaskTemplate> &engine = groups[TaskCategory::engine];
        // Library positions of the first seven engine templates. Positions 5 and 6 belong to hull
        // and generator, so the sixth engine entry is position 7, and the seventh is not reached
        // until 73.
        const QList<int> engineStart {0, 1, 2, 3, 4, 7, 73};
        for (qsizetype i = 0; i < engineStart.size(); ++i)
            QCOMPARE(engine[i].id, library()[engineStart[i]].id);

        // No templates give no groups.
        QVERIFY(groupTemplatesByCategory({}).isEmpty());
    }

    void notesOnlyOnFirst73()
    {
        // Positions 0 to 72 must carry a single-line note that is more than blanks; the 282
        // templates from 73 on must have none. A template inserted before 73 pushes a noted one
        // over that limit and fails here.
        for (qsizetype i = 0; i < library().size(); ++i) {
            const QString &notes = library()[i].notes;
            if (i < 73)
                QVERIFY2(!notes.trimmed().isEmpty() && !notes.contains(u'\n'), qPrintable(library()[i].title));
            else
                QVERIFY2(notes.isEmpty(), qPrintable(library()[i].title));
        }
        QCOMPARE(library()[0].notes, u"Use manufacturer-specified grade"_s);
        QCOMPARE(library()[11].notes, u"Haul out required"_s);
        QCOMPARE(library()[24].notes, u"Return to certified service station"_s);
        QCOMPARE(library()[26].notes, u"Replace expired flares"_s);
        QCOMPARE(library()[65].notes, u"Test manual and automatic, clean strum boxes"_s);
    }

    void repeatedTitlesAreSeparateTemplates_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qsizetype>("first");
        QTest::addColumn<TaskCategory>("firstCategory");
        QTest::addColumn<qsizetype>("second");
        QTest::addColumn<TaskCategory>("secondCategory");
        // The positions are wrapped in qsizetype because the columns hold that type and a bare 22
        // would be an int.
        QTest::newRow("watermaker membrane") << u"Watermaker membrane service"_s << qsizetype(22)
                                             << TaskCategory::plumbing << qsizetype(62) << TaskCategory::waterMaker;
        QTest::newRow("stainless polish") << u"Stainless steel polish"_s << qsizetype(48) << TaskCategory::cosmetic
                                          << qsizetype(71) << TaskCategory::brightwork;
    }
    void repeatedTitlesAreSeparateTemplates()
    {
        QFETCH(QString, title);
        QFETCH(qsizetype, first);
        QFETCH(TaskCategory, firstCategory);
        QFETCH(qsizetype, second);
        QFETCH(TaskCategory, secondCategory);
        // The whole list is compared, so a third template with the same title would fail too.
        QCOMPARE(positionsOf(title), QList<qsizetype>({first, second}));
        QCOMPARE(library()[first].category, firstCategory);
        QCOMPARE(library()[second].category, secondCategory);
        // Code that looks templates up by title would merge the pair; the id is what keeps them
        // apart.
        QVERIFY(library()[first].id != library()[second].id);
    }

    void emDashTitlesAreExact()
    {
        const QString withDash = u"Check cleats \u2014 back plates and nuts secure"_s;
        QCOMPARE(positionsOf(withDash), QList<qsizetype>({195}));
        QVERIFY(positionsOf(u"Check cleats - back plates and nuts secure"_s).isEmpty());

        int dashed = 0;
        for (const TaskTemplate &t : library())
            dashed += t.title.contains(QChar(0x2014)) ? 1 : 0;
        QCOMPARE(dashed, 20);
    }

    // A sample across the library, every category and every kind of row, checked field by field.
    void samplePositions_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("title");
        QTest::addColumn<TaskCategory>("category");
        QTest::addColumn<TriggerType>("trigger");
        QTest::addColumn<int>("hours"); // 0: absent
        QTest::addColumn<int>("days"); // 0: absent

        // Derives the trigger from the hours: 100 and 365 give an engine-hours row that also
        // carries days, while 0 and 180 give a date row. Each row is named after its position, so
        // a failure points straight at the entry.
        const auto row = [](int position, const QString &title, TaskCategory category, int hours, int days) {
            QTest::addRow("%d", position) << position << title << category
                                          << (hours ? TriggerType::engineHours : TriggerType::date) << hours << days;
        };
        using C = TaskCategory;
        row(0, u"Engine oil & filter change"_s, C::engine, 100, 365);
        row(5, u"Zincs / anodes replacement"_s, C::hull, 0, 180);
        row(6, u"Generator oil & filter change"_s, C::generator, 200, 365);
        row(14, u"Shaft seal / cutlass bearing check"_s, C::hull, 0, 365);
        row(17, u"Running rigging inspection"_s, C::rigging, 0, 180);
        // The single 1095-day template in the counts of intervalCounts; changing its interval
        // breaks both tests.
        row(24, u"Life raft service"_s, C::safety, 0, 1095);
        row(30, u"O2 cylinder check"_s, C::medical, 0, 180);
        row(36, u"GPS / chartplotter update"_s, C::electronicsNav, 0, 365);
        row(40, u"AC seawater strainer clean"_s, C::hvac, 0, 30);
        row(42, u"Satellite system check"_s, C::avIt, 0, 180);
        row(46, u"Cockpit cushion inspection"_s, C::upholsteryCanvas, 0, 365);
        row(47, u"Teak cleaning & oiling (Cosmetic)"_s, C::cosmetic, 0, 180);
        row(49, u"Engine 2 oil & filter change"_s, C::engine2, 100, 365);
        row(50, u"Engine 3 oil & filter change"_s, C::engine3, 100, 365);
        row(52, u"Generator spark plug replacement"_s, C::generator, 0, 730);
        row(55, u"Spinnaker inspection"_s, C::sails, 0, 365);
        row(57, u"Inflatable tender inspection"_s, C::tenders, 0, 180);
        row(61, u"Fuel tank vent inspection"_s, C::fuel, 0, 365);
        row(64, u"Watermaker high-pressure pump service"_s, C::waterMaker, 0, 730);
        row(66, u"Bilge oil/water separator service"_s, C::bilge, 0, 365);
        row(69, u"Windlass service"_s, C::dockLines, 0, 365);
        // Last position with a note. The next row, 73, is the first without one, so the pair
        // brackets the limit that the last check in samplePositions() uses.
        row(72, u"Varnish inspection & touch-up"_s, C::brightwork, 0, 180);
        row(73, u"Adjust valves"_s, C::engine, 1000, 0);
        row(92, u"Replace air filter"_s, C::engine, 3000, 0);
        row(102, u"Clean/replace sea chest screens"_s, C::engine, 0, 180);
        row(107, u"Exhaust spray ring inspection"_s, C::engine, 500, 360);
        row(111, u"Generator: Change antifreeze and Rydlyme flush"_s, C::generator, 1000, 1080);
        // One of the three templates whose 2160 days stand beside an hour interval.
        row(112, u"Generator: Change cooling impeller"_s, C::generator, 500, 2160);
        row(121, u"Generator: Replace rear bearing"_s, C::generator, 10000, 0);
        row(126, u"Watermaker: HP pump change oil"_s, C::waterMaker, 500, 1800);
        row(138, u"Watermaker: Service HP pump"_s, C::waterMaker, 8000, 720);
        row(148, u"Spot Zero: Fresh water flush"_s, C::waterMaker, 100, 0);
        row(152, u"Thrusters: Inspect and tighten thruster housing bolts"_s, C::hydraulic, 350, 360);
        row(156, u"Thrusters: Exercise thrusters"_s, C::hydraulic, 0, 90);
        row(158, u"Fire system: Perform maintenance per manufacturer manual"_s, C::safety, 0, 360);
        row(170, u"Fire pumps: No-flow start and run test (10 min)"_s, C::safety, 0, 30);
        row(177, u"Crane: Replace hydraulic fluid"_s, C::hullMachinery, 0, 720);
        row(181, u"Check hull-deck joint"_s, C::hull, 0, 60);
        row(204, u"Door lock maintenance and lubrication"_s, C::hull, 0, 30);
        row(210, u"Lubricate battery terminals with dielectric grease"_s, C::electrical, 0, 120);
        row(216, u"ATLAS SHF/SPA \u2014 clean dust from components and fans"_s, C::electrical, 0, 180);
        row(243, u"JOWA AG \u2014 check and replace electroid"_s, C::plumbing, 0, 360);
        row(261, u"Blackwater: Clean chlorine injection point"_s, C::plumbing, 0, 180);
        row(270, u"Check bitter end tied securely"_s, C::dockLines, 0, 90);
        // This row and the next are the two 24-hour templates that intervalCounts expects.
        row(273, u"Steering: Ensure area is free from gear and tangles"_s, C::generalMechanical, 24, 90);
        row(274, u"Steering: Examine rudder shaft"_s, C::generalMechanical, 24, 360);
        row(277, u"Steering: Inspect for oil leakages"_s, C::generalMechanical, 500, 30);
        row(298, u"Searchlight \u2014 clean reflector, lens and grease gearing"_s, C::electronicsNav, 0, 90);
        row(300, u"HVAC: Check chiller water pressure in CW system and accumulator tank"_s, C::hvac, 0, 90);
        row(312, u"Defrost refrigerators and freezers"_s, C::appliance, 0, 90);
        row(333, u"Cedar care light sanding of sauna"_s, C::appliance, 0, 360);
        row(334, u"Disinfect sauna grates and systems"_s, C::appliance, 0, 90);
        row(341, u"Passerelle: Polish stainless surfaces"_s, C::hullMachinery, 0, 180);
        row(342, u"Sea strainer/sea chest zincs"_s, C::generalMechanical, 50, 90);
        row(352, u"Emergency bilge pump \u2014 annual engine service"_s, C::generalMechanical, 0, 360);
        // Position 354 is the end of the list of 355, so an entry added or dropped earlier shifts
        // this row as well.
        row(354, u"Safe battery replacement"_s, C::generalMechanical, 0, 180);
    }
    void samplePositions()
    {
        QFETCH(int, position);
        QFETCH(QString, title);
        QFETCH(TaskCategory, category);
        QFETCH(TriggerType, trigger);
        QFETCH(int, hours);
        QFETCH(int, days);

        // Indexed without a bounds check, so the positions in the table must stay below the
        // library's size.
        const TaskTemplate &t = library()[position];
        QCOMPARE(t.title, title);
        QCOMPARE(t.category, category);
        QCOMPARE(t.triggerType, trigger);
        // Turns the table's 0 back into an absent value. A template that stored an actual 0 would
        // not match, since an optional holding 0 differs from an empty one.
        QCOMPARE(t.recurringEngineHours, hours ? std::optional<double>(hours) : std::nullopt);
        QCOMPARE(t.recurringDays, days ? std::optional<int>(days) : std::nullopt);
        QCOMPARE(t.notes.isEmpty(), position >= 73);
    }
};

QTEST_GUILESS_MAIN(TestTaskTemplate)
#include "tst_task_template.moc"
