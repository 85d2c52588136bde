#pragma once

#include <QFile>
#include <QHash>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

// A local web server for the browser's tests: it answers each path with a fixed page and records
// every request, its path and its Cookie header. With a certificate it speaks HTTPS.
class PageServer : public QObject
{
public:
    struct Page
    {
        QByteArray body;
        QByteArray headers; // extra header lines, each ending in \r\n
    };
    QHash<QString, Page> pages;
    QStringList paths;
    QStringList cookies;

    // Plain HTTP, or HTTPS with the self-signed certificate of the test data when secure.
    explicit PageServer(bool secure = false)
    {
        if (secure) {
            auto *ssl = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            QFile cert(qEnvironmentVariable("KELO_TEST_DATA") + "/self-signed.crt");
            QFile key(qEnvironmentVariable("KELO_TEST_DATA") + "/self-signed.key");
            cert.open(QIODevice::ReadOnly);
            key.open(QIODevice::ReadOnly);
            config.setLocalCertificate(QSslCertificate(cert.readAll()));
            config.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
            ssl->setSslConfiguration(config);
            server = ssl;
        } else {
            server = new QTcpServer(this);
        }
        server->listen(QHostAddress::LocalHost);
        connect(server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = server->nextPendingConnection())
                serve(socket);
        });
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(qobject_cast<QSslServer *>(server) ? "https" : "http")
            .arg(server->serverPort())
            .arg(path);
    }
    void page(const QString &path, const QByteArray &body, const QByteArray &headers = {})
    {
        pages.insert(path, { body, headers });
    }

private:
    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto *buffer = new QByteArray;
        connect(socket, &QObject::destroyed, this, [buffer] { delete buffer; });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> words = lines.value(0).split(' ');
            const QString path = QString::fromLatin1(words.value(1));
            QString cookie;
            for (const QByteArray &line : lines)
                if (line.toLower().startsWith("cookie:"))
                    cookie = QString::fromLatin1(line.mid(7).trimmed());
            // The engine asks for the site's icon on its own, at a time of its choosing: the tests
            // count the pages they load.
            if (path != QLatin1String("/favicon.ico")) {
                paths << path;
                cookies << cookie;
            }
            buffer->clear();
            const auto found = pages.constFind(path);
            QByteArray body
                = found == pages.constEnd() ? QByteArray("<html><body>nothing here</body></html>") : found->body;
            body.replace("$COOKIE", cookie.toUtf8());
            socket->write((found == pages.constEnd() ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n")
                + QByteArray("Content-Type: text/html; charset=utf-8\r\nConnection: close\r\n")
                + (found == pages.constEnd() ? QByteArray() : found->headers)
                + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    }

    QTcpServer *server;
};
