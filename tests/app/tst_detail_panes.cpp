/*
 * Fills detail panes, sheets and calendar cards with very long values and fails when a text in
 * them is cut. The table behind panes() pairs a name with a factory. The data function turns the
 * table's indexes into rows, with a second, narrower row for a pane inside a screen. The test body
 * prepares a signed-in store with a vessel, calls the row's factory, shows the top-level widget
 * the factory left in `holder`, and searches only the widget it returned. With
 * CORVANTA_PICTURES_DIR set, each row that gets its window exposed also saves a picture.
 */
#include "ShellFixture.h"
#include "Pictures.h"
#include "TextFit.h"

#include "features/bunkering/BunkeringDetailView.h"
#include "features/calendar/CalendarCards.h"
#include "features/contacts/ContactDetailPanel.h"
#include "features/contacts/ContactsView.h"
#include "features/crew/CertDetailView.h"
#include "features/crew/CrewDetailView.h"
#include "features/crew/CrewManagementView.h"
#include "features/crew_board/CrewBoardPostDetailSheet.h"
#include "features/equipment_documents/DocumentDetailView.h"
#include "features/guests/GuestDetailView.h"
#include "features/guests/GuestDocumentDetailView.h"
#include "features/guests/GuestsView.h"
#include "features/ism/ISMRecordDetailView.h"
#include "features/service_history/ServiceLogDetailView.h"
#include "features/ships_log/ShipsLogDetailView.h"
#include "features/tasks/TaskDetailView.h"
#include "features/yard/WorkOrderDetailReport.h"
#include "features/yard/YardRefitView.h"
#include "store/YardPeriodStore.h"

#include <QDir>
#include <QHBoxLayout>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Values as long as people type them: many words, accents, nothing a layout can take for short.
QString longText(const QString &start)
{
    // The caller's words come first, so the long values of one pane stay distinguishable:
    // "Supplier" becomes "Supplier — Société des Pétroles…" and "Port" becomes "Port — Société des
    // Pétroles…".
    return start + u" — Société des Pétroles Maritimes de la Côte d'Azur, quai d'honneur, Antibes (Port Vauban)"_s;
}

// The adjacent literals join into a single string without a line break, each piece bringing its
// own trailing space. The notes are therefore one paragraph, and whatever lines a pane shows come
// from its own wrapping.
const QString longNotes = u"Fuel delivered by barge alongside at first light; samples retained and sealed by the "
                          "chief engineer, the supplier's surveyor and the harbour master's office. Meter readings "
                          "agreed at 06:40, hoses drained back before disconnection, no spill, deck scuppers plugged "
                          "throughout. Next delivery to be booked through the agent in Monaco."_s;

// A detail pane over a store with one vessel, shown at the size it opens with.
struct Pane {
    // Serves as the test row's name and, through fromLatin1, as part of the picture's file name,
    // so keep it unique and in plain ASCII. Two panes of the same name would write to the same
    // picture. The pointer is stored as it is, which a string literal outlives.
    const char *name;
    // Makes the pane (or the screen it sits in, `width` wide) and returns the widget whose texts
    // are checked.
    std::function<QWidget *(ShellFixture &f, std::unique_ptr<QWidget> &holder, int width)> make;
    // Sits in a screen, which is checked at the window's narrowest width too.
    bool inScreen = false;
};

// Hands ownership to `holder` and gives the same pointer back with its own type, so a factory can
// go on calling the widget's methods. The widget must have no parent, or two owners would delete
// it.
template <typename W>
W *keep(std::unique_ptr<QWidget> &holder, W *widget)
{
    // reset() deletes whatever was held before, so a factory that called keep() twice would lose
    // its first widget.
    holder.reset(widget);
    return widget;
}

// The width the main window gives its screens by default, and the narrowest it allows.
constexpr int defaultWidth = 1400;
constexpr int narrowestWidth = 900;

// A screen with its detail pane, as the main window shows it at `width`.
template <typename W>
W *screen(std::unique_ptr<QWidget> &holder, W *widget, int width)
{
    // The size is set before a factory selects or opens a record, so the pane is filled in a
    // screen that already has its width. It is a request rather than a limit: a layout whose
    // minimum is wider can still grow the window once it is shown, which is what the test's
    // comparison of holder->width() with `width` catches.
    widget->resize(width, 760);
    return keep(holder, widget);
}

// The list is built on the first call and then stays the same, so an index stored by the data
// function still names the same pane when the test body runs. The lambdas capture nothing: they
// work on the fixture, holder and width they are given, and no row depends on an earlier one.
const QList<Pane> &panes()
{
    static const QList<Pane> all {
        {"bunkering record",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int) -> QWidget * {
                BunkeringRecord record;
                // first() needs a list that is not empty. The test body adds a vessel before it
                // calls a factory, and the other factories that read first() rely on the same
                // order.
                record.vesselID = f.store->vessels().first().id;
                record.supplierName = longText(u"Supplier"_s);
                record.supplierContact = u"Capt. Émile Octave Fontaine-Delacroix, bunker desk, +33 4 93 00 00 00"_s;
                record.port = longText(u"Port"_s);
                record.location = u"Quai d'Honneur, berth 14 (stern-to, starboard side, outer mole)"_s;
                record.invoiceNumber = u"INV 2026 / 04471 / SPM-CA / bunker delivery note 88123"_s;
                record.currency = u"EUR"_s;
                record.quantityGallons = 12345.67;
                record.pricePerGallon = 3.5;
                record.notes = longNotes;
                return keep(holder, new BunkeringDetailView(*f.store, record));
            }},
        {"ship's log entry",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int) -> QWidget * {
                ShipsLogEntry entry;
                entry.vesselID = f.store->vessels().first().id;
                entry.departurePort = u"Antibes (Port Vauban, Quai d'Honneur)"_s;
                entry.arrivalPort = u"Portofino (Marina di Portofino, outer mole)"_s;
                entry.skipper = u"Capt. Émile Octave Fontaine-Delacroix"_s;
                entry.windSpeedKnots = 18;
                entry.windDirection = u"north-north-west, backing west later"_s;
                entry.notes = longNotes;
                entry.crewRoster = {CrewDutyEntry {.name = u"Anna-Maria Kowalczyk-Fernández"_s,
                    .role = CrewDutyRole::engineer, .watch = u"00:00–04:00 and 12:00–16:00 watches"_s}};
                entry.guests = {GuestManifestEntry {
                    .name = u"Sir Reginald Ashford-Whitcombe III"_s, .note = u"Shellfish (crustaceans and molluscs)"_s}};
                TripLogEntry note;
                note.author = u"Anna-Maria Kowalczyk-Fernández de la Vega, second engineer on the morning watch"_s;
                note.text = longNotes;
                entry.tripLog = {note};
                return keep(holder, new ShipsLogDetailView(*f.store, entry));
            }},
        {"guest",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int width) -> QWidget * {
                GuestProfile guest;
                guest.vesselID = f.store->vessels().first().id;
                guest.firstName = u"Alexandra-Margarethe"_s;
                guest.lastName = u"von Hohenberg-Castellane"_s;
                guest.partyGroup = u"Owner's family and friends, charter August 2026"_s;
                guest.email = u"alexandra.hohenberg@example.com"_s;
                guest.nationality = u"Liechtenstein"_s;
                // Mixes entries of different shapes: one with words joined by a slash inside
                // brackets, where there is no space to break at, one of several ordinary words,
                // and one short word.
                guest.allergies.foodAllergies = {u"Shellfish (crustaceans/molluscs)"_s,
                    u"Tree nuts, especially cashew and pistachio"_s, u"Sesame"_s};
                guest.allergies.environmentalAllergies = u"Pollen of olive trees and cypress in spring"_s;
                guest.allergies.notes = longNotes;
                guest.food.favoriteFoods = longText(u"Grilled fish"_s);
                guest.likes = longText(u"Early swims"_s);
                guest.notes = longNotes;
                guest.medical = u"Carries two adrenaline auto-injectors; keep one in the tender's grab bag"_s;
                // The guest is in the store before the screen is built over it, and is selected
                // only afterwards. The factory then returns the pane rather than the screen, so
                // the search for cut texts covers the guest's details and leaves out the rest of
                // the screen, while `holder` keeps the whole screen alive.
                f.store->addGuestProfile(guest);
                auto *guests = screen(holder, new GuestsView(*f.store), width);
                guests->select(guest);
                return guests->detailPane();
            },
            true},
        {"guest document",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int) -> QWidget * {
                GuestProfile guest;
                guest.vesselID = f.store->vessels().first().id;
                guest.firstName = u"Alexandra-Margarethe"_s;
                guest.lastName = u"von Hohenberg-Castellane"_s;
                GuestDocument document;
                document.customName = longText(u"Charter agreement"_s);
                document.issuingBody = longText(u"Issued by"_s);
                document.documentNumber = u"CA 2026 / 0447 / MC-ANT / rev 3"_s;
                document.notes = longNotes;
                // Neither the guest nor the document is added to the store: this view is handed
                // both directly, so there is no screen to build and nothing to select.
                return keep(holder, new GuestDocumentDetailView(*f.store, guest, document));
            }},
        {"contact",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int width) -> QWidget * {
                ShipContact contact;
                contact.vesselID = f.store->vessels().first().id;
                contact.firstName = u"Jean-Baptiste"_s;
                contact.lastName = u"Fontaine-Delacroix de Villeneuve"_s;
                contact.company = longText(u"Company"_s);
                contact.phone = u"+33 4 93 00 00 00 (office, weekdays 08:00–18:00)"_s;
                contact.email = u"bunkers@example.com"_s;
                contact.address = u"12 boulevard de la Croisette, bâtiment C, troisième étage, porte gauche"_s;
                contact.port = longText(u"Port"_s);
                contact.country = u"France"_s;
                contact.notes = longNotes;
                f.store->addContact(contact);
                auto *contacts = screen(holder, new ContactsView(*f.store), width);
                contacts->select(contact);
                return contacts->detailPanel();
            },
            true},
        {"crew member",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int width) -> QWidget * {
                CrewMember member;
                member.vesselID = f.store->vessels().first().id;
                member.firstName = u"Anna-Maria"_s;
                member.lastName = u"Kowalczyk-Fernández de la Vega"_s;
                member.nationality = u"Polish and Spanish (dual nationality)"_s;
                member.email = u"anna.kowalczyk@example.com"_s;
                member.emergencyName = u"Tomasz Kowalczyk-Fernández (brother, speaks English and Polish)"_s;
                member.homeStreet = longText(u"ulica Marszałkowska 140, mieszkanie 27, klatka schodowa B"_s);
                member.homeCity = u"Warszawa"_s;
                member.notes = longNotes;
                f.store->addCrewMember(member);
                auto *crew = screen(holder, new CrewManagementView(*f.store), width);
                // Selection here goes by id, where the guest and contact screens take the record
                // itself. The member therefore has to be in the store under this id before the
                // call.
                crew->select(member.id);
                return crew->detail();
            },
            true},
        {"certificate",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int) -> QWidget * {
                CrewMember member;
                member.vesselID = f.store->vessels().first().id;
                member.firstName = u"Anna-Maria"_s;
                member.lastName = u"Kowalczyk-Fernández de la Vega"_s;
                CrewCertification cert;
                cert.customName = longText(u"Certificate"_s);
                cert.issuingBody = longText(u"Issued by"_s);
                cert.certNumber = u"STCW II/2 — 0447 / MCA / UK / unlimited tonnage"_s;
                cert.notes = longNotes;
                return keep(holder, new CertDetailView(*f.store, member, cert));
            }},
        {"ship document",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int) -> QWidget * {
                ShipDocument document;
                document.vesselID = f.store->vessels().first().id;
                document.title = longText(u"Certificate of Registry"_s);
                document.documentNumber = u"REG 2026 / 0447 / MC / provisional until renewal"_s;
                document.issuingAuthority = longText(u"Maritime Authority"_s);
                document.notes = longNotes;
                return keep(holder, new DocumentDetailView(*f.store, document));
            }},
        {"ISM record",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int) -> QWidget * {
                ISMRecord record;
                record.vesselID = f.store->vessels().first().id;
                record.checkTitle = longText(u"Fire drill"_s);
                record.checkCategory = u"Fire Safety"_s;
                record.completedBy = u"Capt. Émile Octave Fontaine-Delacroix"_s;
                record.crewPresent = u"Anna-Maria Kowalczyk-Fernández, Jean-Baptiste Fontaine, Sir Reginald Ashford"_s;
                record.location = longText(u"Engine room"_s);
                record.notes = longNotes;
                record.correctiveAction = longNotes;
                // Set together with the corrective action, because a check that did not pass is
                // the one that has something to correct.
                record.passed = false;
                return keep(holder, new ISMRecordDetailView(*f.store, record));
            }},
        {"crew board post",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int) -> QWidget * {
                CrewBoardPost post;
                post.authorName = u"Capt. Émile Octave Fontaine-Delacroix"_s;
                post.title = longText(u"Bunkering tomorrow"_s);
                post.body = longNotes;
                // "user-1" is the id the test body signs in with, so the sheet is opened for the
                // signed-in user. Change the two together.
                return keep(holder, new CrewBoardPostDetailSheet(*f.store, post, u"user-1"_s, {}, {}));
            }},
        {"service record",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int) -> QWidget * {
                ServiceLog log;
                log.vesselID = f.store->vessels().first().id;
                log.taskTitle = longText(u"Port engine oil and filter change"_s);
                log.completedBy = u"Capt. Émile Octave Fontaine-Delacroix"_s;
                log.technicianNotes = longNotes;
                PartUsage part;
                part.name = u"Oil filter element, spin-on, long life, for the port main engine"_s;
                part.partNumber = u"OF 2026-0447-MC long part number"_s;
                part.quantity = 2;
                part.cost = 45.5;
                log.partsUsed = {part};
                return keep(holder, new ServiceLogDetailView(*f.store, log, {}));
            }},
        {"task",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int) -> QWidget * {
                MaintenanceTask task;
                task.vesselID = f.store->vessels().first().id;
                task.title = longText(u"Port engine oil and filter change"_s);
                task.notes = longNotes;
                // The view gets its own task argument, and the store holds the same task, so a
                // lookup by its id finds it too.
                f.store->addTask(task);
                return keep(holder, new TaskDetailView(*f.store, task));
            }},
        {"calendar day's cards",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int) -> QWidget * {
                // The selected day's panel lays its cards out in a row.
                auto *row = keep(holder, new QWidget);
                // The layout is installed on `row`, and each card is created with `row` as its
                // parent, so deleting the holder's widget deletes them all. No width is set here:
                // the row opens at the size its four cards ask for together.
                auto *line = new QHBoxLayout(row);
                MaintenanceTask task;
                task.vesselID = f.store->vessels().first().id;
                task.title = longText(u"Port engine oil and filter change"_s);
                // Counted from the clock instead of a fixed date, so the task is still three days
                // from due whenever the test runs.
                task.dueDate = Clock::now().addDays(3);
                line->addWidget(new FullCalendarDetailCard(task, task.dueStatus(0), row));
                ISMScheduleItem check;
                check.definition.title = longText(u"Fire drill"_s);
                check.definition.category = u"Fire Safety and Emergency Preparedness"_s;
                check.definition.icon = u"flame"_s;
                check.daysDue = 14;
                line->addWidget(new ISMCalendarCard(check, row));
                line->addWidget(new BirthdayCalendarCard(
                    BirthdayEvent {.name = u"Alexandra-Margarethe von Hohenberg-Castellane"_s, .date = QDate(2026, 6, 1), .age = 40}, row));
                CalendarEvent event(f.store->vessels().first().id, longText(u"Owner's arrival"_s), Clock::now(),
                    std::nullopt, false, longText(u"Heliport"_s), QString());
                line->addWidget(new CalendarEventCard(event, {}, row));
                return row;
            }},
        {"yard period",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int width) -> QWidget * {
                YardPeriod period;
                period.vesselID = f.store->vessels().first().id;
                period.name = longText(u"Winter refit"_s);
                period.yardName = u"Chantier Naval de la Côte d'Azur et de la Principauté de Monaco"_s;
                period.location = longText(u"Yard"_s);
                period.notes = longNotes;
                auto *yard = screen(holder, new YardRefitView(*f.store), width);
                // This screen has a store of its own, reached through store(), so the period can
                // be saved only once the screen exists, unlike the guest, contact and crew
                // records. The order matters: save the period, open it by its id, then ask for the
                // view that shows it.
                yard->store().savePeriod(period);
                yard->openPeriod(period.id);
                return yard->detailView();
            },
            true},
        {"work order",
            [](ShellFixture &f, std::unique_ptr<QWidget> &holder, int) -> QWidget * {
                YardPeriod period;
                period.vesselID = f.store->vessels().first().id;
                period.name = longText(u"Winter refit"_s);
                // Takes its vessel and period ids from `period`, so period.vesselID must be
                // assigned before this line. The order and the period go straight to the sheet,
                // and neither is saved.
                WorkOrder order(period.vesselID, period.id);
                order.title = longText(u"Hull blasting and fairing"_s);
                order.contractor = u"Chantier Naval de la Côte d'Azur et de la Principauté de Monaco"_s;
                order.description = longNotes;
                order.notes = longNotes;
                return keep(holder, new WorkOrderDetailReportSheet(*f.store, order, period, u"Aurora"_s));
            }},
    };
    return all;
}

} // namespace

// Every detail pane and sheet shows the whole of each value: a value wraps onto the lines it needs,
// or, where a line is all it has, ends with "…" and shows the whole text as its tooltip.
class TestDetailPanes : public QObject {
    Q_OBJECT
private slots:
    // A row carries an index into panes() and a width, both plain ints. The guest pane, at index
    // 2, gives two rows: "guest" at 1400 and "guest, narrowest window" at 900. The guest document,
    // at index 3, has no screen and gives one row at 1400, a width its factory ignores.
    void longValuesShowWhole_data()
    {
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("width");
        for (int i = 0; i < panes().size(); ++i) {
            QTest::newRow(panes()[i].name) << i << defaultWidth;
            if (panes()[i].inScreen)
                QTest::addRow("%s, narrowest window", panes()[i].name) << i << narrowestWidth;
        }
    }
    void longValuesShowWhole()
    {
        QFETCH(int, pane);
        QFETCH(int, width);
        // A new fixture for each row keeps one pane's records out of the next. It is declared
        // before `holder` on purpose: locals are destroyed in reverse order, so the widgets, which
        // were given a reference to the store, go first, also when a failed check returns early.
        ShellFixture f;
        f.signIn(u"user-1"_s);
        f.store->setSelectedVesselID(f.addVessel().id);
        std::unique_ptr<QWidget> holder;
        QWidget *shown = panes()[pane].make(f, holder, width);
        QVERIFY(shown);
        if (!qEnvironmentVariableIsEmpty("CORVANTA_PICTURES_DIR"))
            preparePictures();
        // Shows the holder's widget, not `shown`: the pane may be a child inside a screen, and
        // only the top-level widget has a window to wait for.
        holder->show();
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        QTest::qWait(50); // layouts settle over a few passes of the event loop
        // For a person to look at (scripts/screenshots).
        if (const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            // Spaces become hyphens and apostrophes go: "calendar day's cards" is saved as
            // detail-long-calendar-days-cards.png. The suffix keeps a pane's two rows apart, since
            // "detail-long-guest-narrow.png" would otherwise overwrite the picture at the default
            // width.
            const QString name = QString::fromLatin1(panes()[pane].name).replace(u' ', u'-').remove(u'\'')
                + (width == defaultWidth ? QString() : u"-narrow"_s);
            // Saved ahead of the width and text checks, so a row that fails them still leaves its
            // picture. A picture that cannot be written fails the row.
            QVERIFY(holder->grab().save(folder + u"/detail-long-"_s + name + u".png"_s));
        }
        // A screen fits the window's width: a long value does not widen it past the window's edge.
        if (panes()[pane].inScreen)
            QVERIFY2(holder->width() <= width, qPrintable(u"%1 px wide in a %2 px window"_s.arg(holder->width()).arg(width)));
        // Runs after the window is exposed and the layouts have settled, because whether a text
        // fits depends on the final sizes. The message below puts each cut text on an indented
        // line of its own, so one run reports them all.
        const QStringList cut = textfit::cutTexts(shown);
        QVERIFY2(cut.isEmpty(), qPrintable(u"\n  "_s + cut.join(u"\n  "_s)));
    }
};

// The panes are widgets and need a QApplication, which this macro creates when the test is built
// with Qt Widgets. QTEST_GUILESS_MAIN would not do here.
QTEST_MAIN(TestDetailPanes)
#include "tst_detail_panes.moc"
