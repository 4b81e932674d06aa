#pragma once
// What an update needs besides the instrument, for tests that run a
// FirmwareUpdate without the window: the simulator's TFTP server with the
// instrument restarting 300 ms after its last image, settings on a 20 ms
// tick, and the three images as files of their own, each with the name,
// fingerprint and version the update checks.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "devicelink.h"
#include "firmware.h"
#include "firmwareupdate.h"
#include "krvsimulator.h"
#include "krvtftpserver.h"

namespace krvtest {

// An image's bytes, different for every seed; the update sends exactly what
// was checked, by fingerprint.
inline QByteArray makeImage(int size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + seed * 13) & 0xff);
    return b;
}

struct FirmwareStand {
    KrvTftpServer tftp;
    std::unique_ptr<FirmwareUpdate> update;
    FirmwareUpdate::ImageSet set;
    QByteArray image[3];
    QTemporaryDir files;

    // Starts the TFTP server beside sim (version 2.00, restarting after the
    // images), makes the update on link and writes the images (sizes in
    // bytes, or 1500, 1020 and 3000).
    bool start(KrvSimulator &sim, DeviceLink *link, const int *sizes = nullptr)
    {
        sim.setVersion(0x0200);
        tftp.setRestartTarget(&sim, 300);
        if (!tftp.start() || !files.isValid())
            return false;
        FirmwareSettings fs;
        fs.serverPort = tftp.port();
        fs.localPort = 0;
        fs.tickIntervalMs = 20;
        fs.restartFirstQueryTicks = 2;
        fs.restartQueryEveryTicks = 2;
        fs.restartWatchLimitTicks = 100;
        update = std::make_unique<FirmwareUpdate>(link, fs);
        const char *names[3] = {"fw10305.bin", "fw20305.bin", "lvg0105.bin"};
        const int defaults[3] = {1500, 1020, 3000};
        for (int i = 0; i < 3; ++i) {
            image[i] = makeImage(sizes ? sizes[i] : defaults[i], i + 1);
            set[i].path = files.filePath(QString::fromLatin1(names[i]));
            set[i].name = names[i];
            set[i].fingerprint = krv::fingerprint(image[i]);
            set[i].version = krv::versionFromBaseName(QString::fromLatin1(names[i]));
            QFile f(set[i].path);
            if (!f.open(QIODevice::WriteOnly) || f.write(image[i]) != image[i].size())
                return false;
        }
        return true;
    }
};

} // namespace krvtest
