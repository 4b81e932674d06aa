#pragma once
// Who the instrument is: its version, then its serial number, in the order
// the window asks at start.

#include <QByteArray>
#include <QPointer>

#include "instrumenttask.h"

class InfoTask : public InstrumentTask
{
    Q_OBJECT

public:
    InfoTask(DeviceLink *link, const QString &host, QObject *parent = nullptr);
    void start() override;

    int version() const { return m_version; }
    QString versionText() const;     // "2.1.26"
    QByteArray serialNumber() const { return m_serial; }   // cut to 15 characters, as kept

private:
    void ask(uint8_t cmd);
    void answered(LinkOperation *op);

    DeviceLink *m_link;
    const QString m_host;
    int m_version = -1;
    QByteArray m_serial;
};
