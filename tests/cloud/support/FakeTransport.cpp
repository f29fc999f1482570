/*
 * Each canned outcome is a function run when a request takes it, so a failure is thrown inside
 * send() and reaches the awaiting caller.
 */
#include "FakeTransport.h"

#include <QCoroSignal>

void FakeTransport::reply(int status, const QByteArray &body)
{
    answer([status, body](const HttpRequest &) { return HttpReply {status, body, true}; });
}

void FakeTransport::replyNotHttp(const QByteArray &body)
{
    answer([body](const HttpRequest &) { return HttpReply {0, body, false}; });
}

void FakeTransport::fail(TransportError::Kind kind, const QString &description)
{
    answer([kind, description](const HttpRequest &) -> HttpReply { throw TransportError(kind, description); });
}

void FakeTransport::release()
{
    m_held = false;
    emit released();
}

QCoro::Task<HttpReply> FakeTransport::send(HttpRequest request)
{
    // Recorded before any waiting, so a test can inspect held requests.
    requests.append(request);
    if (m_held)
        co_await qCoro(this, &FakeTransport::released);
    if (m_answers.isEmpty())
        throw TransportError(TransportError::Kind::other, QStringLiteral("no answer queued"));
    // Removed before it runs, so an answer that throws is used up too.
    const Answer next = m_answers.takeFirst();
    co_return next(request);
}
