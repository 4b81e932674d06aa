#pragma once
// The firmware update of the instrument: the three images checked as the
// network tab checks them (each file's own name decides its slot: fw1, fw2,
// lvg), written by TFTP, then the watch for the restart and the verdict on
// the version the instrument reports.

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
    FirmwareTask(DeviceLink *link, const FirmwareSettings &settings, const QString &host, const QStringList &files,
                 QObject *parent = nullptr);
    void start() override;
    // Stops a running write (telling the instrument) or the restart watch.
    void cancel();

    const FirmwareUpdate::ImageSet &images() const { return m_set; }
    int expectedVersion() const { return m_set[0].version; }

signals:
    // Bytes of one image sent so far, in percent of that image.
    void imageProgress(int image, int percent);

private:
    void failed(FirmwareUpdate::Failure failure, int image, const QString &name, quint16 code, const QString &message);
    void verdict(FirmwareUpdate::Verdict verdict, int reported, int expected);

    DeviceLink *m_link;
    const FirmwareSettings m_settings;
    const QString m_host;
    const QStringList m_files;
    FirmwareUpdate::ImageSet m_set;
    FirmwareUpdate *m_update = nullptr;
};
