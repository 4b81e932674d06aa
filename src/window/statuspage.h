#pragma once
// The status tab (tab_network): a container for its three panels, which do
// the work. InstrumentPanel shows the instrument's address, lamp, version and
// serial number; RemotePanel the remote receiver; FirmwarePanel the images
// and the update.
//
// Owns: the three panels, and the wires among them: the version the
// instrument reports after an update goes to the connection panel, and an
// update that begins switches remote mode off (the instrument cannot push
// while it is written). Nothing else; each panel finds its own widgets.
// May call: the three panels. It hands each the PageHost it was given; what
// a panel asks of the frame goes out as that panel's own signals, which the
// frame connects.

#include <QObject>
#include <QtGlobal>

class FirmwarePanel;
class FirmwareUpdate;
class InstrumentPanel;
class PageHost;
class PushServer;
class QWidget;
class RemotePanel;

class StatusPage : public QObject
{
    Q_OBJECT

public:
    // Makes the connection panel and the remote receiver; they find their
    // widgets once the form is up (attach).
    explicit StatusPage(PageHost *host, QObject *parent = nullptr);

    InstrumentPanel *instrument() const { return m_instrument; }
    RemotePanel *remote() const { return m_remote; }
    // Null until makeFirmwarePanel().
    FirmwarePanel *firmware() const { return m_firmware; }

    // The connection panel and the remote receiver find their widgets on tab;
    // the receiver reports what push, listening on pushPort, tells.
    void attachInstrument(QWidget *tab);
    void attachRemote(QWidget *tab, PushServer *push, quint16 pushPort);
    // The firmware panel on tab, over the window's one update object.
    FirmwarePanel *makeFirmwarePanel(QWidget *tab, FirmwareUpdate *update);

private:
    PageHost *const m_host;
    InstrumentPanel *const m_instrument;
    RemotePanel *const m_remote;
    FirmwarePanel *m_firmware = nullptr;
};
