#pragma once
// What a page of the window may ask of the frame, and nothing more: the
// status bar, the rule of one transfer with the instrument at a time, the
// instrument's identity as the connection panel knows it, the units shown
// and the folder files are saved to. The window (MainWindow) implements it
// by asking the page that owns each answer; a page never reaches into
// another page.

#include <QByteArray>
#include <QString>

class DeviceLink;

// The units the tool shows: the configuration tab's three selectors set
// them (as their indices), and so does a series document.
struct ShownUnits {
    int energy = 0;        // 0 J/m², 1 ft·lbf/ft², 2 mJ/m²
    int temperature = 0;   // 0 °C, 1 °F
    int pressure = 0;      // 0 bar, 1 psi, 2 kPa
};

class PageHost
{
public:
    virtual ~PageHost() = default;

    // The status bar at the window's foot.
    virtual void showStatus(const QString &text) = 0;
    virtual QString statusText() const = 0;

    // One transfer with the instrument at a time. What runs now, named as
    // the status bar tells it ("Das Laden der Serien"), or empty.
    virtual QString runningTransfer() const = 0;
    // true: something runs; the status bar says what, nothing is started.
    virtual bool refuseWhileTransfer() = 0;
    // "<what> läuft noch: bitte warten, bis es beendet ist."
    virtual void refuseWhileBusy(const QString &what) = 0;

    // The device link every request to the instrument goes through.
    virtual DeviceLink *link() const = 0;
    // The address in the connection panel, and what the instrument there
    // said of itself last (empty until it answered).
    virtual QString instrumentAddress() const = 0;
    virtual QString firmwareVersion() const = 0;
    virtual QByteArray serialNumber() const = 0;
    // The instrument is being written or restarts after an update: it
    // cannot push meanwhile.
    virtual bool instrumentUpdating() const = 0;

    virtual ShownUnits shownUnits() const = 0;
    // A series document names the units it was measured in: they become the
    // tool's shown units (the configuration tab's selectors stay as they are).
    virtual void setShownUnits(const ShownUnits &units) = 0;

    // The folder series and configurations are saved to (the network tab
    // shows it); choosing another one there or on a page changes it for both.
    virtual QString exportFolder() const = 0;
    virtual void setExportFolder(const QString &folder) = 0;
};
