#pragma once

#include <QTcpServer>

class QTcpSocket;

// Listening socket that looks at each connection's first request head before the HTTP server
// buffers its body: a Content-Length above the limit for that path is answered 413 at once and the
// body is read and thrown away (never stored) so the client still sees the reply. Requests it
// cannot judge (no length yet, later requests on a kept-alive connection) are checked again after
// reading.
class BodyLimitServer : public QTcpServer {
    Q_OBJECT
public:
    BodyLimitServer(qint64 storageLimit, qint64 jsonLimit, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void inspect(QTcpSocket *socket);
    qint64 m_storageLimit;
    qint64 m_jsonLimit;
};
