// The status tab's container: it makes its three panels and wires them
// among each other.
#include "statuspage.h"

#include "firmwarepanel.h"
#include "instrumentpanel.h"
#include "remotepanel.h"

// The firmware panel is not made here: it needs the firmware tab and the window's one update
// object, so firmware() returns null until makeFirmwarePanel() runs.
StatusPage::StatusPage(PageHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_instrument(new InstrumentPanel(host, this))
    , m_remote(new RemotePanel(host, this))
{
}

void StatusPage::attachInstrument(QWidget *tab)
{
    m_instrument->attach(tab);
}

void StatusPage::attachRemote(QWidget *tab, PushServer *push, quint16 pushPort)
{
    m_remote->attach(tab, push, pushPort);
}

// The panel is parented to this page and wired before it is returned, so the caller gets it with
// the version and update-start signals already connected.
FirmwarePanel *StatusPage::makeFirmwarePanel(QWidget *tab, FirmwareUpdate *update)
{
    m_firmware = new FirmwarePanel(tab, m_host, update, this);
    connect(m_firmware, &FirmwarePanel::firmwareVersionReported, m_instrument, &InstrumentPanel::showVersion);
    connect(m_firmware, &FirmwarePanel::updateStarting, m_remote, &RemotePanel::switchOff);
    return m_firmware;
}
