#pragma once
// The firmware update of the instrument: the three images checked as the
// network tab checks them (each file's own name decides its slot: fw1, fw2,
// lvg), written by TFTP, then the watch for the restart and the verdict on
// the version the instrument reports.

#include <QPointer>
#include <QStringList>

#include "firmwareupdate.h"
#include "instrumenttask.h"

namespace krv {

// One image file checked for the update.
struct ImageFileCheck {
    bool ok = false;
    ImageNumber slot = IMAGE_NONE;     // by the file's own name
    FirmwareUpdate::Image image;
    QString text;                      // why it is refused, in the tab's words
};
ImageFileCheck checkImageFile(const QString &path);
// Why the bytes of an image file (read up to one byte past the limit) are no
// image to write; empty for a whole image with a matching checksum.
QString imageRefusalText(const QByteArray &bytes, const QString &path);

// "File Übertragung <n> komplett", or for the last image the restart notice.
QString imageCompleteText(int image);
// What a failed update tells and stands for; host is the address it was started with.
Verdict firmwareFailureVerdict(FirmwareUpdate::Failure failure, int image, const QString &name, quint16 code,
                               const QString &message, const QString &host);
// What the instrument's version after its restart says of the update.
Verdict restartVerdict(FirmwareUpdate::Verdict verdict, int reported, int expected);

} // namespace krv

class FirmwareTask : public InstrumentTask
{
    Q_OBJECT

public:
    // The command's update: the three files are checked at start(), in any
    // order (each file's own name decides its slot), and written by an
    // update of the task's own.
    FirmwareTask(DeviceLink *link, const FirmwareSettings &settings, const QString &host, const QStringList &files,
                 QObject *parent = nullptr);
    // The network tab's update: a set checked when its files were opened,
    // written by the window's long-lived update, which keeps its stage
    // between tasks (a failed image is resumed on the same instrument).
    FirmwareTask(FirmwareUpdate *update, const FirmwareUpdate::ImageSet &set, const QString &host,
                 QObject *parent = nullptr);
    void start() override;
    // Stops a running write, telling the instrument; the task ends as
    // cancelled. False when there is nothing to stop: nothing runs, or the
    // last image is acknowledged and the instrument restarts whatever is
    // asked (the restart watch goes on to its verdict).
    bool cancel();
    // A write runs that cancel() would stop.
    bool cancellable() const;

    const FirmwareUpdate::ImageSet &images() const { return m_set; }
    int expectedVersion() const { return m_set[0].version; }
    // How the update ended, beyond outcome and text: the failure (None
    // after a restart verdict or a refusal before the first write) and the
    // version the instrument reported after its restart, if it did.
    FirmwareUpdate::Failure failure() const { return m_failure; }
    bool versionReported() const { return m_versionReported; }
    int reportedVersion() const { return m_reportedVersion; }

signals:
    // One image's write so far: percent of that image and its bytes sent.
    void imageProgress(int image, int percent, qint64 sent);
    // The instrument acknowledged the image's last block.
    void imageComplete(int image);
    // The last image is in: from now on the update cannot be stopped.
    void committed();

private:
    void drive();
    void failed(FirmwareUpdate::Failure failure, int image, const QString &name, quint16 code, const QString &message);
    void verdict(FirmwareUpdate::Verdict verdict, int reported, int expected);
    void end(krv::TaskOutcome outcome, const QString &text);

    DeviceLink *m_link = nullptr;
    const FirmwareSettings m_settings;
    const QString m_host;
    const QStringList m_files;
    FirmwareUpdate::ImageSet m_set;
    QPointer<FirmwareUpdate> m_update;   // the task's own, or the window's
    const bool m_ownUpdate;
    FirmwareUpdate::Failure m_failure = FirmwareUpdate::Failure::None;
    bool m_versionReported = false;
    int m_reportedVersion = 0;
};
