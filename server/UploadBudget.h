#pragma once

#include "HttpExchange.h"

#include <QHash>
#include <QString>

#include <memory>

class UploadFile;

// What the bodies of unfinished uploads may take of the disk. An upload holds its declared length
// (a chunked one, what its chunks have announced, in steps) from before a byte of it is stored
// until it is whole: what one user holds, and what everyone holds, have their bounds (past them:
// 503 with Retry-After, as the uploads under way end soon enough), and what the uploads under way
// have still to write must leave the disk its reserve (past it: 507), so the database and its log
// always have room to grow and a full disk never costs an object that was already stored.
//
// Lives on the connections' thread, as do its holds.
class UploadBudget : public std::enable_shared_from_this<UploadBudget> {
public:
    struct Limits {
        qint64 perUser = 0;
        qint64 total = 0;
        qint64 diskReserve = 0; // bytes of the disk left free for everything but uploads
    };

    class Hold {
    public:
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        // Grows the hold to cover `bytes` of a chunked body, a step ahead (but not past `limit`,
        // the most the body may be); false, with the reply that refuses the upload, when that
        // does not fit.
        bool cover(qint64 bytes, qint64 limit, HttpReply *refusal);
        // Body bytes in so far: what is still to come is what the disk must keep free for it.
        void received(qint64 bytes);

    private:
        friend class UploadBudget;
        Hold(std::shared_ptr<UploadBudget> budget, QString user) : m_budget(std::move(budget)), m_user(std::move(user))
        {
        }
        bool grow(qint64 bytes, HttpReply *refusal);
        void settle(qint64 held, qint64 received);

        std::shared_ptr<UploadBudget> m_budget;
        QString m_user;
        qint64 m_held = 0;
        qint64 m_received = 0;
    };

    // `folder`: where the uploads are written, whose file system's free space is read.
    UploadBudget(QString folder, Limits limits);

    // A hold on `bytes` for an upload of `user`, or nothing and the reply that refuses it.
    std::unique_ptr<Hold> reserve(const QString &user, qint64 bytes, HttpReply *refusal);

    // The reply to an upload whose bytes could not be written to its file.
    static HttpReply notStored(const UploadFile &upload);
    static HttpReply diskFull();

    qint64 held() const { return m_total; }

private:
    // Whether `more` bytes can be held for `user` (nothing refuses them), else the refusal.
    bool admits(const QString &user, qint64 more, HttpReply *refusal) const;

    QString m_folder;
    Limits m_limits;
    QHash<QString, qint64> m_byUser;
    qint64 m_total = 0;
    qint64 m_toCome = 0; // of what is held, the bytes not yet received
};
