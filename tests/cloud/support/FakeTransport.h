#pragma once

#include "cloud/HttpTransport.h"
#include "cloud/TransportError.h"

#include <QList>
#include <QObject>

#include <functional>

// A transport that records every request and answers from a queue of canned outcomes, in order.
// With hold() set, requests wait until release() so that tests can start several calls at once.
class FakeTransport : public QObject, public HttpTransport {
    Q_OBJECT
public:
    using Answer = std::function<HttpReply(const HttpRequest &)>;

    QList<HttpRequest> requests;

    void reply(int status, const QByteArray &body = {});
    void replyNotHttp(const QByteArray &body = {});
    void fail(TransportError::Kind kind, const QString &description = QStringLiteral("failure"));
    void answer(Answer answer) { m_answers.append(std::move(answer)); }
    qsizetype pending() const { return m_answers.size(); }

    void hold() { m_held = true; }
    void release();

    QCoro::Task<HttpReply> send(HttpRequest request) override;

signals:
    void released();

private:
    QList<Answer> m_answers;
    bool m_held = false;
};
