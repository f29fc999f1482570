#pragma once

#include "features/crew_board/CrewBoardLists.h"
#include "model/CrewBoardPost.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <QCoroTask>

#include <functional>

class CrewBoardCloud;

// The posts of the crew board screen and its writes to the cloud.
//
// Nothing is kept on the machine: each load replaces the list with the server's posts and their
// acknowledgements. Every write changes the list at once and is sent straight away; when the
// server refuses it, the change is undone and notSaved() carries the reason. Writes still in flight
// when a load answers are applied again on top of its answer, so a load never hides them.
class CrewBoardState : public QObject {
    Q_OBJECT
public:
    // `userID` and `accountID` are read at the moment each request is built.
    CrewBoardState(CrewBoardCloud &cloud, std::function<QString()> userID, std::function<QString()> accountID,
        QObject *parent = nullptr);

    const QList<CrewBoardPost> &posts() const { return m_posts; }
    const CrewBoardPost *find(const QUuid &id) const;
    bool isLoading() const { return m_loadsRunning > 0; }

    QCoro::Task<> loadPosts();
    void addPost(const CrewBoardPost &post);
    // Records the signed-in user's acknowledgement once; nothing when the board's copy of the post
    // (or the given one) already lists the user.
    void acknowledge(const CrewBoardPost &post);
    void deletePost(const QUuid &id);

    // Replaces the list as a load would (tests and pictures).
    void setPosts(QList<CrewBoardPost> posts);

signals:
    void postsChanged();
    void loadingChanged(bool loading);
    // "Not saved": the server refused a write, which has been undone.
    void notSaved(const QString &reason);

private:
    struct Pending {
        enum class Kind { add, acknowledge, remove } kind;
        CrewBoardPost post; // the added post, or the acknowledged/removed one
        QString userID; // who acknowledged
        int index = 0; // where a removed post stood
        quint64 token = 0;
    };
    QCoro::Task<> send(Pending pending);
    void apply(const Pending &pending);
    void undo(const Pending &pending);
    void finish(quint64 token);

    CrewBoardCloud &m_cloud;
    std::function<QString()> m_userID;
    std::function<QString()> m_accountID;
    QList<CrewBoardPost> m_posts;
    QList<Pending> m_pending;
    quint64 m_nextToken = 1;
    int m_loadsRunning = 0;
    quint64 m_loadGeneration = 0;
};
