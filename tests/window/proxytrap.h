#pragma once
// A proxy in the network settings, as the platform hands one to every socket
// that does not say otherwise: a SOCKS5 server on loopback that speaks no
// SOCKS, and only counts and drops whoever connects to it. A socket that
// went through it fails; one that goes to the instrument directly works.
// The application's proxy settings are restored when it goes.

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QTcpServer>
#include <QTcpSocket>

namespace krvtest {

class ProxyTrap
{
public:
    ProxyTrap()
        : m_previous(QNetworkProxy::applicationProxy())
        , m_usedSystem(QNetworkProxyFactory::usesSystemConfiguration())
    {
        m_server.setProxy(QNetworkProxy::NoProxy);
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this]() {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                ++m_connections;
                s->abort();
                s->deleteLater();
            }
        });
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), m_server.serverPort()));
    }
    ~ProxyTrap()
    {
        QNetworkProxy::setApplicationProxy(m_previous);
        QNetworkProxyFactory::setUseSystemConfiguration(m_usedSystem);
    }
    ProxyTrap(const ProxyTrap &) = delete;
    ProxyTrap &operator=(const ProxyTrap &) = delete;

    bool isListening() const { return m_server.isListening(); }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    QNetworkProxy m_previous;
    bool m_usedSystem;
    int m_connections = 0;
};

} // namespace krvtest
