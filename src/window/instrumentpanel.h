#pragma once
// The connection panel of the status tab: the instrument's address
// (plainTextIp), the Connect button (pushButtonConnect), the lamp
// (labelConnectOnOff), the serial number (label_snbr) and the firmware
// version (labelVersionKRV).
//
// Owns: the address the tool talks to (m_ip_addr), what the instrument there
// said of itself (m_fwVersion, m_serialNumber) and the lamp's two pictures.
// May call: PageHost (the status bar) and its own widgets. The questions to
// the instrument are the frame's: the panel asks for them by signal, and the
// frame hands it each reply to show.

#include <QByteArray>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "protocol.h"

class PageHost;
class QLabel;
class QPlainTextEdit;
class QWidget;

class InstrumentPanel : public QObject
{
    Q_OBJECT

public:
    explicit InstrumentPanel(PageHost *host, QObject *parent = nullptr);

    // Finds its widgets among the children of the status tab.
    void attach(QWidget *tab);

    QString address() const { return m_ip_addr; }
    QString firmwareVersion() const { return m_fwVersion; }
    QByteArray serialNumber() const;
    const QPixmap &lampOn() const { return pixmapOn; }
    const QPixmap &lampOff() const { return pixmapOff; }

    // The address kept in the preferences, shown in the field.
    void setAddress(const QString &address);
    // The start-up questions go out: the serial number is not known yet.
    void startupBegins();
    // Their replies (or failures) are in: the serial number read is shown.
    void showStartupSerial();
    // A reply of the instrument at the current address: the lamp (11), the
    // version (17), the serial number (22); others show nothing here.
    // During the start-up questions the serial number waits for their end.
    void showReply(const krv::Reply &reply, bool startupPending);
    // The version the instrument reported after a firmware update.
    void showVersion(const QString &version);
    // The instrument at the current address stopped answering: what the
    // lamp and the serial number said is no longer known.
    void showLost();

public slots:
    // The address field changed; Enter confirms the address.
    void addressEdited();
    // The Connect button.
    void connectPressed();

signals:
    // Ask the instrument for its serial number.
    void serialWanted();
    // A new, valid address was confirmed: what the frame knew of the last
    // instrument is void; ask the new one for serial number, then version.
    void addressConfirmed();

private:
    friend class KrvTestProbe;

    PageHost *m_host;
    QPointer<QPlainTextEdit> m_addressField;
    QPointer<QLabel> m_lamp;
    QPointer<QLabel> m_serialLabel;
    QPointer<QLabel> m_versionLabel;
    QPixmap pixmapOn;
    QPixmap pixmapOff;

    QString m_ip_addr;
    QString m_fwVersion;
    char m_serialNumber[16]{};
};
