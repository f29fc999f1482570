/*
 * Exercises the crew board's widgets: the view with its filters and section cards, the sheet for a
 * new post, the detail sheet and the PDF export. Most tests put posts straight into the view's
 * state and read back what the widgets offer, while others serve them from the fixture's cloud and
 * show the view to have them loaded. Clicks go through the real widgets, and their effect is
 * checked on the state, on the cloud's records or in the sheet. The PDF tests write real files,
 * and the pictures are drawn only on request.
 */
#include "CrewBoardFixture.h"
#include "app/export/ExportFile.h"
#include "app/support/Pictures.h"
#include "app/ui/EmptyState.h"
#include "app/ui/Label.h"
#include "app/ui/PillButton.h"
#include "app/widgets/YardAttachmentsSection.h"
#include "features/crew_board/CrewBoardNewPostSheet.h"
#include "features/crew_board/CrewBoardPDF.h"
#include "features/crew_board/CrewBoardPostDetailSheet.h"
#include "features/crew_board/CrewBoardSectionCard.h"
#include "features/crew_board/CrewBoardState.h"
#include "features/crew_board/CrewBoardView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Type = CrewBoardPost::PostType;

namespace {

// Keeps the order in which the view shows its cards, so comparing the result checks the order of
// the sections as well as their presence.
QStringList cardTitles(const CrewBoardView &view)
{
    QStringList titles;
    for (const CrewBoardSectionCard *card : view.shownCards())
        titles.append(card->section().title);
    return titles;
}

// A board as a crew would have it: a bit of everything.
QList<CrewBoardPost> samplePosts()
{
    using F = CrewBoardFixture;
    // The nine posts have nine different types, which lets the filter tests tell which post
    // brought up which card. The fire drill must stay second, because pictures() takes it by its
    // index.
    CrewBoardPost welcome = F::post(u"Owner arrives Friday"_s, Type::announcement, 30, true);
    welcome.body = u"Guests embark at 14:00. Full dress, tender at the swim platform."_s;
    CrewBoardPost drill = F::post(u"Fire drill after lunch"_s, Type::safetyNotice, 90);
    drill.body = u"Muster at the bridge deck, bring your life jacket."_s;
    drill.requiresAcknowledgment = true;
    drill.priority = CrewBoardPost::PostPriority::urgent;
    CrewBoardPost briefing = F::post(u"08:00 crew briefing"_s, Type::agenda, 300);
    briefing.department = CrewBoardPost::Department::bridge;
    CrewBoardPost polish = F::post(u"Polish the stainless on the aft deck"_s, Type::todo, 200);
    polish.department = CrewBoardPost::Department::deck;
    polish.priority = CrewBoardPost::PostPriority::important;
    CrewBoardPost watermaker = F::post(u"Backflush the watermaker"_s, Type::checklist, 400);
    watermaker.department = CrewBoardPost::Department::engineering;
    // Already acknowledged by the user, next to the polishing task that nobody has acknowledged,
    // so the task card holds both kinds of row.
    watermaker.acknowledgments = {CrewBoardFixture::userID};
    CrewBoardPost fruit = F::post(u"Fresh fruit and sparkling water"_s, Type::provisioning, 60 * 26);
    fruit.body = u"Order by Thursday noon"_s;
    CrewBoardPost watch = F::post(u"Anchor watch: wind backing NW"_s, Type::watchNote, 15);
    // Far longer than the other titles, to show how a row copes with text that may not fit its
    // width.
    CrewBoardPost docking = F::post(
        u"Stern-to at berth 12 with the passerelle to port; fenders port side, lines doubled before the front"_s,
        Type::dockingNote, 45);
    CrewBoardPost birthday = F::post(u"Chef's birthday — cake at 16:00"_s, Type::birthday, 120);
    return {welcome, drill, briefing, polish, watermaker, fruit, watch, docking, birthday};
}

} // namespace

class TestCrewBoardView : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and data row. The presenter is shared by the whole program,
    // and the one set in pdfListsTheFilteredPosts refers to a local folder that is gone once that
    // test ends.
    void init() { ExportFile::setPresenter({}); }

    void sectionsFollowTheFilter_data()
    {
        QTest::addColumn<BoardFilter>("filter");
        QTest::addColumn<QStringList>("cards");
        // The fire drill alone fills both cards: a safety notice is listed among the announcements
        // as well as in its own section.
        QTest::newRow("safety: the notice twice") << BoardFilter::safety
                                                  << QStringList {u"Announcements"_s, u"Safety & Notices"_s};
        // Sections without a matching post are left out, not shown empty.
        QTest::newRow("reminders") << BoardFilter::reminders
                                   << QStringList {u"Today's Schedule"_s, u"Watch Notes"_s, u"Docking Notes"_s};
        QTest::newRow("tasks") << BoardFilter::tasks << QStringList {u"Tasks & Reminders"_s};
        // Nine posts make seven cards, since a section can gather several types: the to-do and the
        // checklist share "Tasks & Reminders".
        QTest::newRow("all")
            << BoardFilter::all
            << QStringList {u"Announcements"_s, u"Today's Schedule"_s, u"Tasks & Reminders"_s, u"Requests"_s,
                   u"Safety & Notices"_s, u"Watch Notes"_s, u"Docking Notes"_s};
    }
    void sectionsFollowTheFilter()
    {
        QFETCH(BoardFilter, filter);
        QFETCH(QStringList, cards);
        CrewBoardFixture f;
        CrewBoardView view(*f.store, f.cloud);
        view.state().setPosts(samplePosts());
        view.setActiveFilter(filter);
        QCOMPARE(cardTitles(view), cards);
        QVERIFY(view.chip(filter)->isChecked());
    }

    void emptyStates()
    {
        CrewBoardFixture f;
        CrewBoardView view(*f.store, f.cloud);
        QCOMPARE(view.body()->currentWidget(), view.emptyState());
        QCOMPARE(view.emptyState()->titleLabel()->text(), u"No posts yet"_s);
        // isHidden() tells whether the label itself was hidden. isVisible() would be false here in
        // either case, because the view is never shown.
        QVERIFY(!view.emptyState()->messageLabel()->isHidden());

        CrewBoardPost expired = CrewBoardFixture::post(u"old"_s);
        // One second before the fixed present, so this post has already run out.
        expired.expiresAt = CrewBoardFixture::fixedNow().addSecs(-1);
        view.state().setPosts({CrewBoardFixture::post(u"unpinned"_s), expired});
        // The board now has posts but none that is pinned, which calls for the other title and no
        // message. The message belongs to a board that is really empty.
        view.setActiveFilter(BoardFilter::pinned);
        QCOMPARE(view.emptyState()->titleLabel()->text(), u"No posts match this filter"_s);
        QVERIFY(view.emptyState()->messageLabel()->isHidden());
    }

    void loadShowsProgressThenTheBoard()
    {
        CrewBoardFixture f;
        f.serve(CrewBoardFixture::post(u"from the server"_s));
        CrewBoardView view(*f.store, f.cloud);
        view.show();
        // The load ends some time after show(), so the posts are waited for; the cards are built
        // by the time the state has them.
        QTRY_COMPARE(view.state().posts().size(), 1);
        QCOMPARE(cardTitles(view), QStringList {u"Announcements"_s});
    }

    void taskRowBoxAcknowledges()
    {
        CrewBoardFixture f;
        CrewBoardView view(*f.store, f.cloud);
        view.resize(1100, 700);
        const CrewBoardPost todo = CrewBoardFixture::post(u"Coil the lines"_s, Type::todo);
        f.serve(todo);
        view.show();
        QTRY_COMPARE(view.state().posts().size(), 1);
        // Lets the layout settle, since the rectangles asked for below depend on the card's final
        // size.
        QCoreApplication::processEvents();
        // value(0) gives a null pointer when no card is shown, so the check below fails with a
        // message and does not crash.
        CrewBoardSectionCard *card = view.shownCards().value(0);
        QVERIFY(card);
        // The card hands out the places of its boxes and rows in its own coordinates, so both
        // clicks go to the card itself and only their position decides what happens.
        QTest::mouseClick(card, Qt::LeftButton, {}, card->checkBoxRect(todo.id).center().toPoint());
        QTRY_COMPARE(f.cloud.upsertedAcknowledgments.size(), 1);
        QVERIFY(isAcknowledgedBy(*view.state().find(todo.id), CrewBoardFixture::userID));
        QVERIFY(!view.detailSheet()); // the box does not open the post
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rowRect(todo.id).center().toPoint());
        QVERIFY(view.detailSheet());
    }

    void newPostSheetBuildsThePost()
    {
        CrewBoardFixture f;
        QList<CrewBoardPost> created;
        // The sheet hands the finished post to this callback, so what it creates can be examined
        // without a board.
        CrewBoardNewPostSheet sheet(*f.store, [&](const CrewBoardPost &p) { created.append(p); });
        QVERIFY(!sheet.postButton()->isEnabled());
        // Spaces and tabs do not count as a title, so the button stays disabled.
        sheet.titleField()->setText(u" \t "_s);
        QVERIFY(!sheet.postButton()->isEnabled());
        sheet.titleField()->setText(u"  Fuel dock at 10  "_s);
        QVERIFY(sheet.postButton()->isEnabled());

        CrewBoardPost fresh = sheet.buildPost();
        QCOMPARE(fresh.type, Type::announcement);
        QCOMPARE(fresh.department, CrewBoardPost::Department::all);
        QCOMPARE(fresh.priority, CrewBoardPost::PostPriority::normal);
        QVERIFY(!fresh.isPinned && !fresh.requiresAcknowledgment && !fresh.expiresAt);
        QCOMPARE(fresh.title, u"  Fuel dock at 10  "_s); // not trimmed
        QCOMPARE(fresh.userID, CrewBoardFixture::userID);
        QCOMPARE(fresh.authorName, u"ann"_s);

        // The pickers are set by enum value, so their entries must stand in the order in which the
        // enum declares them. Reordering one without the other would pick a different type or
        // expiry.
        sheet.typePicker()->setCurrentIndex(int(Type::safetyNotice));
        sheet.expiryPicker()->setCurrentIndex(int(CrewBoardPost::ExpireOption::one));
        sheet.acknowledgmentBox()->setChecked(true);
        // Both times count from the click on "Post", not from the opening of the sheet or the
        // choice in the picker. The post is created at 600 s past the fixed time and expires 3600
        // s later, at 4200 s.
        f.clock.setNow(CrewBoardFixture::fixedNow().addSecs(600)); // "Post" ten minutes later
        QTest::mouseClick(sheet.postButton(), Qt::LeftButton);
        QCOMPARE(created.size(), 1);
        QCOMPARE(created[0].type, Type::safetyNotice);
        QVERIFY(created[0].requiresAcknowledgment);
        QCOMPARE(*created[0].expiresAt, CrewBoardFixture::fixedNow().addSecs(600 + 3600));
        QCOMPARE(created[0].createdAt, CrewBoardFixture::fixedNow().addSecs(600));
        QCOMPARE(sheet.result(), int(QDialog::Accepted));

        // The author's name is worked out again at each build. Without a stored email it falls
        // back to "Crew".
        f.defaults->remove(u"sb_user_email"_s);
        QCOMPARE(sheet.buildPost().authorName, u"Crew"_s);
    }

    void attachmentsAreCopiedOrNamed()
    {
        CrewBoardFixture f;
        CrewBoardNewPostSheet sheet(*f.store, {});
        QTemporaryDir picked;
        // Writes a small file into the temporary folder and returns its full path, as a file panel
        // would.
        const auto write = [&picked](const QString &name, const QByteArray &bytes) {
            QFile file(picked.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            return file.fileName();
        };
        const QString photo = write(u"DECK.JPG"_s, QByteArrayLiteral("jpeg bytes"));
        const QString noExtension = write(u"manifest"_s, QByteArrayLiteral("text"));
        QFile big(picked.filePath(u"video.mov"_s));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Sets the length without writing the content; 30,000,000 bytes are well above the limit
        // of 20 MB.
        QVERIFY(big.resize(30'000'000));
        big.close();

        YardAttachmentsSection *section = sheet.attachments();
        // The returned list names the files that failed, so an empty one means that both were
        // taken.
        QCOMPARE(section->importFilesQuietly({photo, photo}, YardAttachmentsSection::Kind::photo), QStringList());
        QCOMPARE(section->photoPaths().size(), 2);
        QVERIFY(section->photoPaths()[0] != section->photoPaths()[1]); // picked twice, stored twice
        QVERIFY(section->photoPaths()[0].endsWith(u".JPG"_s));
        // A stored name is a UUID of 36 characters plus ".JPG" with its 4: no folder, nothing of
        // the original name, and the extension in the case it was picked with.
        QCOMPARE(section->photoPaths()[0].size(), 36 + 4);

        // One good file and two bad ones in a single call. The failures come back in the order of
        // the input, and they do not stop the good file from being stored.
        const QStringList failures = section->importFilesQuietly(
            {noExtension, big.fileName(), picked.filePath(u"missing.pdf"_s)}, YardAttachmentsSection::Kind::document);
        QCOMPARE(failures.size(), 2);
        QVERIFY(failures[0].startsWith(u"video.mov: File is too large (max 20 MB)."_s));
        QVERIFY(failures[1].startsWith(u"missing.pdf: Could not read file: "_s));
        QCOMPARE(section->documentPaths().size(), 1);
        // A file picked without an extension gets ".bin".
        QVERIFY(section->documentPaths()[0].endsWith(u".bin"_s));
        // The files lie in the user's crew board folders and resolve by name alone.
        QVERIFY(section->resolve(section->documentPaths()[0], YardAttachmentsSection::Kind::document));
        QVERIFY(f.files->loadAttachmentFile(section->photoPaths()[0], u"crew_board_photos"_s, CrewBoardFixture::userID));
        // A name with folder parts resolves to nothing, since only plain names inside the user's
        // folder are accepted.
        QVERIFY(!section->resolve(u"../../x.desktop"_s, YardAttachmentsSection::Kind::document));

        // One of the two copies goes, and the built post must list exactly what the section still
        // shows.
        section->removeEntry(section->photoPaths()[0], YardAttachmentsSection::Kind::photo);
        QCOMPARE(section->photoPaths().size(), 1);
        QCOMPARE(sheet.buildPost().photoPaths, section->photoPaths());
    }

    void detailSheetOffersWhatTheUserMay()
    {
        CrewBoardFixture f;
        CrewBoardView view(*f.store, f.cloud);
        CrewBoardPost notice = CrewBoardFixture::post(u"Drill"_s, Type::safetyNotice);
        notice.requiresAcknowledgment = true;
        CrewBoardPost mine = CrewBoardFixture::post(u"Mine"_s, Type::todo);
        mine.userID = CrewBoardFixture::userID.toUpper(); // ids compare without case
        view.state().setPosts({notice, mine});

        CrewBoardPostDetailSheet *sheet = view.openPost(notice.id);
        QVERIFY(sheet->acknowledgeButton());
        // The notice was written by someone else, and only a post of the user's own offers
        // deletion.
        QVERIFY(!sheet->deleteButton());
        QCOMPARE(sheet->countText(), u"No one has acknowledged yet"_s);
        QTest::mouseClick(sheet->acknowledgeButton(), Qt::LeftButton);
        // The open sheet follows the click at once: the count goes from none to one and the button
        // disappears, because a user acknowledges a post once.
        QCOMPARE(sheet->countText(), u"1 crew member acknowledged"_s);
        QVERIFY(!sheet->acknowledgeButton());
        // Two and more take the plural; the singular was checked with the click above.
        QCOMPARE(CrewBoardPostDetailSheet::countText(3), u"3 crew members acknowledged"_s);

        // Opening another post gives a sheet for that post, so the pointer has to be taken again.
        sheet = view.openPost(mine.id);
        QVERIFY(!sheet->acknowledgeButton()); // no acknowledgement asked for
        QVERIFY(sheet->countText().isEmpty());
        QVERIFY(sheet->deleteButton());
        QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
        QVERIFY(!view.state().find(mine.id));
        // The post leaves the board at once, but the sheet may close a little later, so its end is
        // waited for.
        QTRY_VERIFY(!view.detailSheet());
        QCOMPARE(f.cloud.deleted, QList<QUuid> {mine.id});
    }

    void pdfListsTheFilteredPosts()
    {
        CrewBoardFixture f;
        CrewBoardView view(*f.store, f.cloud);
        view.state().setPosts(samplePosts());
        view.setActiveFilter(BoardFilter::tasks);
        double width = 0;
        for (const PDFTableExporter::Column &column : CrewBoardPDF::columns())
            width += column.width;
        // The column widths have to add up to 720. Widening one column means narrowing others by
        // the same amount.
        QCOMPARE(width, 720.0);
        // The to-do and the checklist from the sample are the only tasks; the PDF takes the
        // filtered posts, not the whole board.
        QCOMPARE(CrewBoardPDF::rows(view.filteredPosts()).size(), 2);
        QCOMPARE(CrewBoardPDF::rows(view.filteredPosts())[0].value(0), u"To-Do"_s);
        QCOMPARE(ExportFile::safeFileName(CrewBoardPDF::proposedFileName(QDate(2025, 12, 15), QLocale(u"en_US"_s))),
            u"CrewBoard-Dec 15, 2025.pdf"_s);
        // The locale's own date style, not an English pattern with translated month names.
        QCOMPARE(CrewBoardPDF::proposedFileName(QDate(2025, 12, 15), QLocale(u"de_DE"_s)), u"CrewBoard-15. Dez. 2025.pdf"_s);

        QTemporaryDir dir;
        // Takes the place of the save panel and answers at once with a path in the temporary
        // folder. It refers to the local folder, so it must not be called after this test.
        ExportFile::setPresenter([&](QWidget *, const QString &, const QString &, auto done) {
            done(dir.filePath(u"board.pdf"_s));
        });
        view.exportBoardPDF();
        QTRY_VERIFY(QFile::exists(dir.filePath(u"board.pdf"_s)));
        QFile pdf(dir.filePath(u"board.pdf"_s));
        // The file can exist before its content is written, so its size is waited for separately.
        // The first five bytes then show that it is a PDF.
        QTRY_VERIFY(pdf.size() > 0);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    // Draws the board, its empty state, its sheets and its PDF into CORVANTA_PICTURES_DIR.
    void pictures()
    {
        // The pictures are meant for the eye and compared with nothing, so an ordinary run skips
        // this test.
        const QString folder = qEnvironmentVariable("CORVANTA_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("CORVANTA_PICTURES_DIR is not set");
        QDir().mkpath(folder);
        preparePictures();
        CrewBoardFixture f;
        CrewBoardView empty(*f.store, f.cloud);
        empty.resize(1150, 640);
        empty.show();
        QTRY_VERIFY(!empty.state().isLoading());
        QVERIFY(empty.grab().save(folder + u"/crew-board-empty.png"_s));

        CrewBoardView view(*f.store, f.cloud);
        view.resize(1150, 760);
        view.show();
        // The load has to end before the sample is set; an answer arriving later could replace the
        // posts.
        QTRY_VERIFY(!view.state().isLoading());
        view.state().setPosts(samplePosts());
        QCoreApplication::processEvents();
        QVERIFY(view.grab().save(folder + u"/crew-board.png"_s));

        CrewBoardNewPostSheet *sheet = view.presentNewPost();
        sheet->titleField()->setText(u"Guest request: vegan menu Saturday"_s);
        sheet->typePicker()->setCurrentIndex(int(Type::guestRequest));
        QCoreApplication::processEvents();
        QVERIFY(sheet->grab().save(folder + u"/crew-board-new-post.png"_s));
        // Closed before the next sheet opens, so that the two do not overlap.
        sheet->close();

        CrewBoardPost drill = samplePosts()[1];
        // Neither file exists in the fixture, so the picture shows how the sheet presents
        // attachments it cannot find.
        drill.photoPaths = {u"missing.jpg"_s};
        drill.documentPaths = {u"muster-list.pdf"_s};
        drill.expiresAt = CrewBoardFixture::fixedNow().addSecs(86400);
        drill.department = CrewBoardPost::Department::deck;
        // Acknowledged by someone else and written by the user: the sheet then shows a count, the
        // button to acknowledge and the one to delete, all in one picture.
        drill.acknowledgments = {u"someone"_s};
        drill.userID = CrewBoardFixture::userID;
        // openPost looks the post up on the board by its ID, so the changed copy has to be there
        // first.
        view.state().setPosts({drill});
        CrewBoardPostDetailSheet *detail = view.openPost(drill.id);
        QCoreApplication::processEvents();
        QVERIFY(detail->grab().save(folder + u"/crew-board-post.png"_s));

        // The full sample goes back in before the PDF is written, as the board held only the
        // drill.
        view.state().setPosts(samplePosts());
        view.writeBoardPDF(folder + u"/crew-board.pdf"_s);
        QTRY_VERIFY(QFile::exists(folder + u"/crew-board.pdf"_s));
    }
};

// The views are widgets and need a full QApplication, unlike the test of the state.
QTEST_MAIN(TestCrewBoardView)
#include "tst_crew_board_view.moc"
