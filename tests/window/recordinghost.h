#pragma once
// A stand-in for the window frame, for tests that build one page on the bare
// form: it records what the page shows in the status bar and what it was
// told still runs, and answers the page's questions from public fields.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "instrumenttask.h"
#include "pagehost.h"

class RecordingHost : public PageHost
{
public:
    QString status;            // the status bar
    QString running;           // what runs with the instrument, as the frame names it
    QStringList refused;       // what the page was told still runs
    QString folder;            // the export folder
    QString address = QStringLiteral("127.0.0.1");
    QString version;
    QByteArray serial;
    bool updating = false;
    ShownUnits units;          // the tool's shown units
    DeviceLink *deviceLink = nullptr;

    void showStatus(const QString &text) override { status = text; }
    QString statusText() const override { return status; }
    QString runningTransfer() const override { return running; }
    bool refuseWhileTransfer() override
    {
        if (running.isEmpty())
            return false;
        refuseWhileBusy(running);
        return true;
    }
    // As the frame does: the status bar says what still runs.
    void refuseWhileBusy(const QString &what) override
    {
        refused << what;
        status = krv::stillRunningText(what);
    }
    DeviceLink *link() const override { return deviceLink; }
    QString instrumentAddress() const override { return address; }
    QString firmwareVersion() const override { return version; }
    QByteArray serialNumber() const override { return serial; }
    bool instrumentUpdating() const override { return updating; }
    ShownUnits shownUnits() const override { return units; }
    void setShownUnits(const ShownUnits &u) override { units = u; }
    QString exportFolder() const override { return folder; }
    void setExportFolder(const QString &f) override { folder = f; }
};
