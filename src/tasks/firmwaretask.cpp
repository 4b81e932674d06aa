#include "firmwaretask.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "firmware.h"
#include "protocol.h"

namespace krv {

ImageFileCheck checkImageFile(const QString &path)
{
    ImageFileCheck c;
    const QString baseName = QFileInfo(path).fileName();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        c.text = QCoreApplication::translate("MainWindow", "Firmware File %1 kann nicht gelesen werden.").arg(path);
        return c;
    }
    // One byte beyond the limit tells a file too large to be an image.
    const QByteArray all = file.read(kMaxImageSize + 1);
    if (file.error() != QFileDevice::NoError) {
        c.text = QCoreApplication::translate("MainWindow", "Firmware File %1 kann nicht gelesen werden.").arg(path);
        return c;
    }
    if (all.size() > kMaxImageSize) {
        c.text = QCoreApplication::translate("krv", "Firmware File %1 ist größer als 2 MB.").arg(path);
        return c;
    }
    if (all.size() < kImageHeaderSize) {
        c.text = QCoreApplication::translate("MainWindow", "Firmware File zu kurz: %1 Bytes, der Kopf allein hat 20.")
                     .arg(all.size());
        return c;
    }
    if (checkImage(all) != ImageCheck::Ok) {
        c.text = QCoreApplication::translate("MainWindow", "Kein Firmware File gefunden");
        return c;
    }
    c.slot = imageSlotForPath(path);
    if (c.slot == IMAGE_NONE) {
        c.text = QCoreApplication::translate("krv", "%1: der Name nennt keines der Images fw1, fw2, lvg.").arg(baseName);
        return c;
    }
    c.ok = true;
    c.image.path = path;
    c.image.name = baseName.toLatin1();
    c.image.fingerprint = fingerprint(all);
    c.image.version = versionFromBaseName(baseName);
    return c;
}

} // namespace krv

FirmwareTask::FirmwareTask(DeviceLink *link, const FirmwareSettings &settings, const QString &host,
                           const QStringList &files, QObject *parent)
    : InstrumentTask(parent), m_link(link), m_settings(settings), m_host(host), m_files(files)
{
}

void FirmwareTask::start()
{
    bool filled[3] = {false, false, false};
    for (const QString &path : m_files) {
        const krv::ImageFileCheck c = krv::checkImageFile(path);
        if (!c.ok) {
            finish(krv::TaskOutcome::BadInput, c.text);
            return;
        }
        m_set[c.slot - 1] = c.image;
        filled[c.slot - 1] = true;
    }
    if (m_files.size() != 3 || !filled[0] || !filled[1] || !filled[2]) {
        finish(krv::TaskOutcome::BadInput,
               QCoreApplication::translate("MainWindow", "Update Files müssen erst geladen werden."));
        return;
    }
    m_update = new FirmwareUpdate(m_link, m_settings, this);
    connect(m_update, &FirmwareUpdate::imageProgress, this, [this](int image, qint64 sent, qint64 total) {
        const int percent = total > 0 ? int(sent * 100 / total) : 100;
        emit imageProgress(image, percent);
        emit progress(((image - 1) * 100 + percent) / 3);
    });
    connect(m_update, &FirmwareUpdate::imageComplete, this, [this](int image) {
        if (image == 3)
            emit statusText(QCoreApplication::translate(
                "MainWindow", "Update komplett, KRV wird geflasht und neu gestartet. Bitte warten..."));
        else
            emit statusText(QCoreApplication::translate("MainWindow", "File Übertragung %d komplett")
                                .replace(QLatin1String("%d"), QString::number(image)));
    });
    connect(m_update, &FirmwareUpdate::failed, this, &FirmwareTask::failed);
    connect(m_update, &FirmwareUpdate::restartVerdict, this, &FirmwareTask::verdict);
    m_update->press(m_set, m_host);
}

void FirmwareTask::cancel()
{
    if (m_update)
        m_update->cancel();
}

void FirmwareTask::failed(FirmwareUpdate::Failure failure, int image, const QString &name, quint16 code,
                          const QString &message)
{
    switch (failure) {
    case FirmwareUpdate::Failure::CannotRead:
        finish(krv::TaskOutcome::BadInput,
               QCoreApplication::translate("MainWindow", "Firmware File %1 kann nicht gelesen werden.").arg(name));
        break;
    case FirmwareUpdate::Failure::Changed:
        finish(krv::TaskOutcome::BadInput,
               QCoreApplication::translate("MainWindow",
                                           "Firmware File %1 wurde seit der Prüfung geändert, bitte neu laden.")
                   .arg(name));
        break;
    case FirmwareUpdate::Failure::NoAddress:
        finish(krv::TaskOutcome::Unreachable,
               QCoreApplication::translate("MainWindow", "Adresse %1 nicht gefunden: Update nicht gestartet.").arg(m_host));
        break;
    case FirmwareUpdate::Failure::ServerError:
        // The instrument may now hold images of two versions.
        finish(krv::TaskOutcome::Refused,
               QCoreApplication::translate("MainWindow",
                                           "Fehler bei Image %1 (%2): vask KRV meldet %3. Das Gerät kann jetzt alte "
                                           "und neue Images gemischt enthalten, bitte Update wiederholen.")
                   .arg(image)
                   .arg(name, QStringLiteral("%1 %2").arg(code).arg(message).trimmed()));
        break;
    case FirmwareUpdate::Failure::Cancelled:
        finish(krv::TaskOutcome::Refused,
               QCoreApplication::translate("MainWindow",
                                           "Update abgebrochen bei Image %1. Das Gerät kann jetzt alte und neue "
                                           "Images gemischt enthalten, bitte Update wiederholen.")
                   .arg(image));
        break;
    case FirmwareUpdate::Failure::TimedOut:
    default:
        finish(krv::TaskOutcome::Unreachable,
               QCoreApplication::translate("MainWindow", "Fehler bei Übertragung, bitte wiederholen."));
        break;
    }
}

void FirmwareTask::verdict(FirmwareUpdate::Verdict verdict, int reported, int expected)
{
    switch (verdict) {
    case FirmwareUpdate::Verdict::Succeeded:
        finish(krv::TaskOutcome::Done,
               QCoreApplication::translate("MainWindow", "Update erfolgreich: vask KRV meldet Version %1.")
                   .arg(krv::versionText(reported)));
        break;
    case FirmwareUpdate::Verdict::WrongVersion:
        finish(krv::TaskOutcome::Refused,
               QCoreApplication::translate("MainWindow", "Update fehlgeschlagen: vask KRV meldet Version %1 statt %2.")
                   .arg(krv::versionText(reported), krv::versionText(expected)));
        break;
    case FirmwareUpdate::Verdict::NoAnswer:
        finish(krv::TaskOutcome::Unreachable,
               QCoreApplication::translate("MainWindow", "Update unklar: vask KRV meldet sich nach dem Neustart nicht."));
        break;
    }
}
