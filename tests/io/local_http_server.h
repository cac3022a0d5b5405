/*
 * Serves scripted HTTP answers to a client under test, all in the thread that owns the object. A
 * connection's incoming bytes are collected per socket until the headers end; then the path picks
 * the scripted answer, and a path with none gets a 404. Answers have to be set before the client
 * asks, and since signals drive the steps, the test must keep its event loop running while it
 * waits.
 */
#pragma once
// A small HTTP server in the test process, on a free local port, that answers each
// path the way a test tells it: a body, a 404, a reply cut short, an endless reply,
// or no answer at all. Runs on the test's event loop.

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class CLocalHttpServer : public QObject {
public:
    enum EMode { Body, NotFound, CutShort, Endless, Silent };
    struct SAnswer {
        EMode mode = Body;
        QByteArray body;
    };

    CLocalHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
        });
    }
    // Ends in a slash, while the paths given to answer() begin with one: address() + "a" asks for
    // "/a".
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    void answer(const QString& path, EMode mode, const QByteArray& body = QByteArray()) { m_answers[path] = {mode, body}; }
    int requests() const { return m_requests; }
    qint64 endlessBytesSent() const { return m_endlessSent; }

private:
    void serve(QTcpSocket* s)
    {
        m_buffers[s] += s->readAll();
        // A request may arrive in pieces; the blank line marks the end of its headers.
        if (!m_buffers[s].contains("\r\n\r\n"))
            return;
        const QByteArray request = m_buffers.take(s);
        ++m_requests;
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        const SAnswer a = m_answers.value(path, SAnswer{NotFound, {}});
        switch (a.mode) {
        case Body:
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                     QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body);
            s->disconnectFromHost();
            break;
        case NotFound:
            s->write("HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 9\r\n\r\nNot found");
            s->disconnectFromHost();
            break;
        // Announces ten times the real length, so 20 bytes claim 200; the body must not be empty,
        // or nothing would be missing. Flushing comes first because abort() drops unsent data.
        case CutShort:
            s->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                     QByteArray::number(a.body.size() * 10) + "\r\n\r\n" + a.body);
            s->flush();
            s->abort();
            break;
        case Endless: {
            // 100 MB announced, sent in pieces as long as the client reads.
            s->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 104857600\r\n\r\n");
            auto* timer = new QTimer(s);
            QPointer<QTcpSocket> socket(s);
            QObject::connect(timer, &QTimer::timeout, s, [this, socket, timer] {
                if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
                    timer->stop();
                    return;
                }
                // Waiting while 1 MiB is unsent keeps memory bounded when the client stops
                // reading; 400 pieces of 256 KiB make up the announced length.
                if (socket->bytesToWrite() < (1 << 20) && m_endlessSent < 104857600) {
                    socket->write(QByteArray(256 * 1024, 'x'));
                    m_endlessSent += 256 * 1024;
                }
            });
            timer->start(1);
            break;
        }
        // The connection stays open, so the client must end the wait itself.
        case Silent:
            break;
        }
    }
    QTcpServer m_server;
    QHash<QString, SAnswer> m_answers;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    int m_requests = 0;
    qint64 m_endlessSent = 0;
};
