#include "SyncPair.h"

#include "app/ui/PillButton.h"
#include "app/widgets/YardAttachmentsSection.h"
#include "app/widgets/YardReportPhotoThumb.h"
#include "features/crew_board/CrewBoardNewPostSheet.h"
#include "features/crew_board/CrewBoardPostDetailSheet.h"
#include "features/crew_board/CrewBoardState.h"
#include "features/crew_board/CrewBoardView.h"
#include "store/CrewBoardLoad.h"

#include <QComboBox>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString ownerEmail = u"captain@example.com"_s;
const QString editorEmail = u"bosun@example.com"_s;
const QString title = u"Man overboard drill at 15:00"_s;
} // namespace

// The owner and an invited editor of one account share the board through a real corvanta-cloud:
// a safety notice with a photo, its acknowledgement, its count after a reload and its deletion.
class TestCrewBoardEndToEnd : public QObject {
    Q_OBJECT

    static CrewBoardPost *findTitled(CrewBoardView &view)
    {
        for (const CrewBoardPost &post : view.state().posts()) {
            if (post.title == title)
                return const_cast<CrewBoardPost *>(&post);
        }
        return nullptr;
    }
    static bool reload(CrewBoardView &view)
    {
        QCoro::waitFor(view.state().loadPosts());
        return !view.state().isLoading();
    }

private slots:
    void safetyNoticeRoundTrip()
    {
        SyncPair pair;
        if (!pair.signInInvited(ownerEmail, editorEmail, u"Bosun"_s, u"editor"_s))
            return pair.skipOrFail();
        SyncDevice &owner = *pair.a;
        SyncDevice &editor = *pair.b;

        const std::unique_ptr<CrewBoardCloud> ownerCloud = CrewBoardCloud::over(*owner.client);
        const std::unique_ptr<CrewBoardCloud> editorCloud = CrewBoardCloud::over(*editor.client);
        CrewBoardView ownerBoard(*owner.store, *ownerCloud);
        CrewBoardView editorBoard(*editor.store, *editorCloud);
        QVERIFY(reload(ownerBoard));

        // The owner posts a safety notice that needs acknowledging, with a photo.
        QTemporaryDir picked;
        QFile photo(picked.filePath(u"muster.jpg"_s));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write(QByteArrayLiteral("\xFF\xD8\xFF not really a jpeg"));
        photo.close();
        CrewBoardNewPostSheet *sheet = ownerBoard.presentNewPost();
        sheet->typePicker()->setCurrentIndex(int(CrewBoardPost::PostType::safetyNotice));
        sheet->titleField()->setText(title);
        sheet->acknowledgmentBox()->setChecked(true);
        QCOMPARE(sheet->attachments()->importFilesQuietly({photo.fileName()}, YardAttachmentsSection::Kind::photo),
            QStringList());
        QTest::mouseClick(sheet->postButton(), Qt::LeftButton);
        QVERIFY(findTitled(ownerBoard));
        QTRY_VERIFY_WITH_TIMEOUT(reload(editorBoard) && findTitled(editorBoard), 10000);
        QVERIFY(findTitled(ownerBoard)); // the owner's own reload keeps it

        // The editor sees the photo's place, acknowledges, and is offered no delete.
        const CrewBoardPost seen = *findTitled(editorBoard);
        QCOMPARE(seen.photoPaths.size(), 1);
        CrewBoardPostDetailSheet *detail = editorBoard.openPost(seen.id);
        QVERIFY(!detail->deleteButton());
        const QList<YardReportPhotoThumb *> thumbs = detail->findChildren<YardReportPhotoThumb *>();
        QCOMPARE(thumbs.size(), 1);
        QVERIFY(!thumbs[0]->path()); // attachments stay on the owner's machine
        QVERIFY(detail->acknowledgeButton());
        QTest::mouseClick(detail->acknowledgeButton(), Qt::LeftButton);
        QCOMPARE(detail->countText(), u"1 crew member acknowledged"_s);

        // A delete the editor tries anyway (not offered) is refused by the server and undone.
        QSignalSpy refused(&editorBoard.state(), &CrewBoardState::notSaved);
        editorBoard.state().deletePost(seen.id);
        QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, 10000);
        QVERIFY(findTitled(editorBoard));

        // The owner reloads and reads the count, then deletes the post.
        QTRY_VERIFY_WITH_TIMEOUT(
            reload(ownerBoard) && findTitled(ownerBoard) && findTitled(ownerBoard)->acknowledgments.size() == 1, 10000);
        CrewBoardPostDetailSheet *ownerDetail = ownerBoard.openPost(findTitled(ownerBoard)->id);
        QCOMPARE(ownerDetail->countText(), u"1 crew member acknowledged"_s);
        QVERIFY(ownerDetail->deleteButton());
        const QList<YardReportPhotoThumb *> ownerThumbs = ownerDetail->findChildren<YardReportPhotoThumb *>();
        QVERIFY(ownerThumbs.value(0) && ownerThumbs[0]->path());
        QTest::mouseClick(ownerDetail->deleteButton(), Qt::LeftButton);
        QVERIFY(!findTitled(ownerBoard));

        // The editor's acknowledgement survives its own reload until the post goes.
        QTRY_VERIFY_WITH_TIMEOUT(reload(editorBoard) && !findTitled(editorBoard), 10000);
        QVERIFY(reload(ownerBoard));
        QVERIFY(!findTitled(ownerBoard));
    }
};

QTEST_MAIN(TestCrewBoardEndToEnd)
#include "tst_crew_board_end_to_end.moc"
