/*
 * Shows on the status tab's connection widgets what the frame learns of the instrument: attach
 * finds the widgets, and showReply maps the lamp, version and serial replies onto them. The serial
 * number lives in a fixed 16-byte buffer that is filled from replies and cleared on reset. Editing
 * the address turns the lamp off, and a line break confirms it: the text is cleaned, checked, the
 * old instrument's data is dropped and addressConfirmed is emitted. Every method except the
 * constructor and showVersion uses the widgets without a check, so attach must run first.
 */
#include "instrumentpanel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <cstring>

#include "address.h"
#include "devicelink.h"
#include "pagehost.h"

InstrumentPanel::InstrumentPanel(PageHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , pixmapOn(QStringLiteral(":/images/kugelbirne_on.png"))
    , pixmapOff(QStringLiteral(":/images/kugelbirne_off.png"))
{
}

void InstrumentPanel::attach(QWidget *tab)
{
    m_addressField = tab->findChild<QPlainTextEdit *>(QStringLiteral("plainTextIp"));
    m_lamp = tab->findChild<QLabel *>(QStringLiteral("labelConnectOnOff"));
    m_serialLabel = tab->findChild<QLabel *>(QStringLiteral("label_snbr"));
    m_versionLabel = tab->findChild<QLabel *>(QStringLiteral("labelVersionKRV"));
    Q_ASSERT(m_addressField && m_lamp && m_serialLabel && m_versionLabel);
    m_ip_addr = m_addressField->toPlainText();
    // Tab leaves the address field: a tab character is no part of an address.
    m_addressField->setTabChangesFocus(true);
}

QByteArray InstrumentPanel::serialNumber() const
{
    // The buffer may be full with no terminator, so qstrnlen bounds the length at 16; a serial
    // "AB" followed by zeros gives two bytes.
    return QByteArray(m_serialNumber, int(qstrnlen(m_serialNumber, sizeof m_serialNumber)));
}

void InstrumentPanel::setAddress(const QString &address)
{
    m_ip_addr = address;
    m_addressField->setPlainText(m_ip_addr);
}

void InstrumentPanel::startupBegins()
{
    // qstrncpy always terminates inside the buffer, so the label reads just "?".
    qstrncpy(m_serialNumber, "?", sizeof m_serialNumber);
    m_serialLabel->setText(QString::fromUtf8(m_serialNumber));
}

void InstrumentPanel::showStartupSerial()
{
    // The only place that shows the serial number: the one read at start.
    m_serialLabel->setText(QString::fromUtf8(m_serialNumber));
}

void InstrumentPanel::showReply(const krv::Reply &r, bool startupPending)
{
    switch (r.cmd) {
    case krv::CMD_LAMP:
        KRV_DEBUG << "IP time" << r.value;
        // Only a value of exactly 1 lights the lamp; any other value shows it off.
        m_lamp->setPixmap(r.value == 1 ? pixmapOn : pixmapOff);
        break;
    case krv::CMD_VERSION: {
        const long v = r.lengthValue();
        KRV_DEBUG << "IP version" << Qt::hex << v << Qt::dec;
        m_fwVersion = krv::versionText(v);
        m_versionLabel->setText(QCoreApplication::translate("MainWindow", "Version: ") + m_fwVersion);
        break;
    }
    case krv::CMD_SERIAL: {
        KRV_DEBUG << "IP Snr" << r.payload;
        const QByteArray serial = krv::serialFromPayload(r.payload);
        // Zeroed first so that a shorter serial leaves no bytes of the previous one behind.
        std::memset(m_serialNumber, 0, sizeof m_serialNumber);
        std::memcpy(m_serialNumber, serial.constData(), size_t(serial.size()));
        m_lamp->setPixmap(pixmapOn);
        // While the start-up questions run, the label waits for showStartupSerial.
        if (!startupPending)
            m_serialLabel->setText(QString::fromUtf8(m_serialNumber));
        m_host->showStatus(QCoreApplication::translate("MainWindow", "IP ") + m_ip_addr
                           + QCoreApplication::translate("MainWindow", " Verbindung hergestellt."));
        break;
    }
    default:
        break;
    }
}

void InstrumentPanel::showLost()
{
    m_lamp->setPixmap(pixmapOff);
    m_serialLabel->setText(QStringLiteral("?"));
}

void InstrumentPanel::addressEdited()
{
    // Kept so that the lamp and serial are reset only when the text really changed, not on every
    // notification.
    const QString before = m_ip_addr;
    m_ip_addr = m_addressField->toPlainText();
    if (m_ip_addr != before) {
        // The lamp and serial number were of the address before.
        m_lamp->setPixmap(pixmapOff);
        m_serialLabel->setText(QStringLiteral("?"));
    }
    // Static so the pattern is built once; besides CR and LF it matches the Unicode line and
    // paragraph separators.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
    if (m_ip_addr.contains(lineBreaks)) {
        // Enter confirms the address: take it without the break and test it.
        // Requests still running keep the address they started with.
        m_ip_addr.remove(lineBreaks);
        m_ip_addr = m_ip_addr.trimmed();
        m_addressField->setPlainText(m_ip_addr);
        m_lamp->setPixmap(pixmapOff);
        // An invalid address returns here: the old version and serial stay, and no signal is
        // emitted.
        if (!krv::isValidInstrumentAddress(m_ip_addr)) {
            m_host->showStatus(QCoreApplication::translate("MainWindow", "Ungültige Adresse: %1").arg(m_ip_addr));
            return;
        }
        // What the previous instrument said is no longer true of this one.
        m_fwVersion.clear();
        std::memset(m_serialNumber, 0, sizeof m_serialNumber);
        m_versionLabel->clear();
        m_serialLabel->setText(QStringLiteral("?"));
        emit addressConfirmed();
    }
    KRV_DEBUG << "IP changed to" << m_ip_addr;
}

void InstrumentPanel::connectPressed()
{
    emit serialWanted();
}

void InstrumentPanel::showVersion(const QString &version)
{
    m_fwVersion = version;
    // Guarded, unlike the other methods, so a version that arrives before attach or after the
    // label is gone is still kept in m_fwVersion.
    if (m_versionLabel)
        m_versionLabel->setText(QCoreApplication::translate("MainWindow", "Version: ") + m_fwVersion);
}
