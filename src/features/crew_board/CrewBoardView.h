#pragma once

#include "features/crew_board/CrewBoardLists.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class AppViewModel;
class CrewBoardCloud;
class CrewBoardNewPostSheet;
class CrewBoardPostDetailSheet;
class CrewBoardSectionCard;
class CrewBoardState;
class QGridLayout;
class QStackedWidget;
class QTimer;
namespace ui {
class Chip;
class EmptyState;
class Label;
class PillButton;
}

// The crew board tab: the account's notices in seven section cards under a row of filter chips,
// loaded from the cloud each time the tab is shown. "Add Note" opens the new-post sheet, a row
// opens the post's detail sheet, "Export" writes the listed posts as a PDF.
//
// The board asks no module right. Every member reads and acknowledges; posting is offered to the
// members the cloud lets post (canPost); deleting, in the detail sheet, to a post's author.
class CrewBoardView : public QWidget {
    Q_OBJECT
public:
    explicit CrewBoardView(AppViewModel &vm, QWidget *parent = nullptr);
    CrewBoardView(AppViewModel &vm, CrewBoardCloud &cloud, QWidget *parent = nullptr);

    CrewBoardState &state() const { return *m_state; }
    BoardFilter activeFilter() const { return m_filter; }
    void setActiveFilter(BoardFilter filter);
    QList<CrewBoardPost> filteredPosts() const;
    // The user id stored at sign-in, or the empty text.
    QString currentUserID() const;
    // Whether the signed-in member may post: anyone without a member record, else the owner, admins
    // and editors (a view-only member adds nothing anywhere).
    static bool canPost(const AppViewModel &vm);

    // Null when the member may not post.
    CrewBoardNewPostSheet *presentNewPost();
    CrewBoardPostDetailSheet *openPost(const QUuid &id);
    CrewBoardPostDetailSheet *detailSheet() const;
    void exportBoardPDF();
    // Writes the listed posts to `path`; the error shown, and returned, when it fails.
    void writeBoardPDF(const QString &path);

    // Parts for tests and pictures.
    const QList<CrewBoardSectionCard *> &sectionCards() const { return m_cards; }
    QList<CrewBoardSectionCard *> shownCards() const;
    ui::EmptyState *emptyState() const { return m_empty; }
    QStackedWidget *body() const { return m_stack; }
    ui::Chip *chip(BoardFilter filter) const;
    // Starts a load as showing the tab does.
    void reload();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void refreshDetail();
    QWidget *buildHeader();
    QWidget *buildChips();

    AppViewModel &m_vm;
    CrewBoardState *m_state;
    BoardFilter m_filter = BoardFilter::all;
    ui::Label *m_subtitle = nullptr;
    ui::PillButton *m_add = nullptr;
    QList<ui::Chip *> m_chips;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_gridPage = nullptr;
    QWidget *m_gridScroll = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<CrewBoardSectionCard *> m_cards;
    ui::EmptyState *m_empty = nullptr;
    QTimer *m_clock = nullptr;
    QPointer<CrewBoardPostDetailSheet> m_detail;
};
