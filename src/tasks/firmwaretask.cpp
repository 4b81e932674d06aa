/*
 * Checks firmware image files, turns an update's failures and restart results into outcomes with
 * window texts, and drives a FirmwareUpdate as a task. checkImageFile reads a file, hands its
 * bytes to imageRefusalText, and only then derives the slot, fingerprint and version. FirmwareTask
 * either builds its own update from three checked files or borrows the window's update. It
 * connects to that update in drive() and relays its progress. The task ends through failed() or
 * verdict(), and both go through end(), so a borrowed update is disconnected before finish().
 */
#include "firmwaretask.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "firmware.h"
#include "protocol.h"

namespace krv {

ImageFileCheck checkImageFile(const QString &path)
{
    // c starts with ok false, so every early return carries only the refusal text.
    ImageFileCheck c;
    const QString baseName = QFileInfo(path).fileName();
    QFile file(path);
    // A directory and a file that cannot be opened get the same text as a read error below.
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
    // Size and checksum are judged before the name, so a broken file named fw1 is refused for its
    // content, not its name.
    c.text = imageRefusalText(all, path);
    if (!c.text.isEmpty())
        return c;
    // The slot comes from the path alone, while the fingerprint below is taken of the very bytes
    // just checked.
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

QString imageRefusalText(const QByteArray &bytes, const QString &path)
{
    // The largest case comes first: a file read to one byte past the limit is refused here, before
    // its header is looked at.
    if (bytes.size() > kMaxImageSize)
        return QCoreApplication::translate("krv", "Firmware File %1 ist größer als 2 MB.").arg(path);
    if (bytes.size() < kImageHeaderSize)
        return QCoreApplication::translate("MainWindow", "Firmware File zu kurz: %1 Bytes, der Kopf allein hat 20.")
            .arg(bytes.size());
    // Any result of checkImage other than Ok gets the same text.
    if (checkImage(bytes) != ImageCheck::Ok)
        return QCoreApplication::translate("MainWindow", "Kein Firmware File gefunden");
    return QString();
}

QString imageCompleteText(int image)
{
    // Image 3 is the last of the set, so its completion means the restart follows.
    if (image == 3)
        return QCoreApplication::translate("MainWindow",
                                           "Update komplett, KRV wird geflasht und neu gestartet. Bitte warten...");
    // The translated text carries a printf-style %d rather than %1, so it is replaced as plain
    // text: image 2 gives "File Übertragung 2 komplett".
    return QCoreApplication::translate("MainWindow", "File Übertragung %d komplett")
        .replace(QLatin1String("%d"), QString::number(image));
}

Verdict firmwareFailureVerdict(FirmwareUpdate::Failure failure, int image, const QString &name, quint16 code,
                               const QString &message, const QString &host)
{
    switch (failure) {
    case FirmwareUpdate::Failure::CannotRead:
        return {TaskOutcome::BadInput,
                QCoreApplication::translate("MainWindow", "Firmware File %1 kann nicht gelesen werden.").arg(name)};
    case FirmwareUpdate::Failure::Changed:
        return {TaskOutcome::BadInput,
                QCoreApplication::translate("MainWindow",
                                            "Firmware File %1 wurde seit der Prüfung geändert, bitte neu laden.")
                    .arg(name)};
    case FirmwareUpdate::Failure::NoAddress:
        return {TaskOutcome::Unreachable,
                QCoreApplication::translate("MainWindow", "Adresse %1 nicht gefunden: Update nicht gestartet.").arg(host)};
    // Code and message are joined and trimmed, so code 5 with an empty message shows as "5"; the
    // first arg fills %1 with the image, the two-argument arg fills %2 and %3.
    case FirmwareUpdate::Failure::ServerError:
        // The instrument may now hold images of two versions.
        return {TaskOutcome::Refused,
                QCoreApplication::translate("MainWindow",
                                            "Fehler bei Image %1 (%2): vask KRV meldet %3. Das Gerät kann jetzt alte "
                                            "und neue Images gemischt enthalten, bitte Update wiederholen.")
                    .arg(image)
                    .arg(name, QStringLiteral("%1 %2").arg(code).arg(message).trimmed())};
    case FirmwareUpdate::Failure::Cancelled:
        return {TaskOutcome::Refused,
                QCoreApplication::translate("MainWindow",
                                            "Update abgebrochen bei Image %1. Das Gerät kann jetzt alte und neue "
                                            "Images gemischt enthalten, bitte Update wiederholen.")
                    .arg(image)};
    case FirmwareUpdate::Failure::TimedOut:
    // Timeouts and any failure value not listed, None included, end as Unreachable.
    default:
        return {TaskOutcome::Unreachable,
                QCoreApplication::translate("MainWindow", "Fehler bei Übertragung, bitte wiederholen.")};
    }
}

Verdict restartVerdict(FirmwareUpdate::Verdict verdict, int reported, int expected)
{
    switch (verdict) {
    case FirmwareUpdate::Verdict::Succeeded:
        return {TaskOutcome::Done, QCoreApplication::translate("MainWindow", "Update erfolgreich: vask KRV meldet Version %1.")
                                       .arg(versionText(reported))};
    case FirmwareUpdate::Verdict::WrongVersion:
        return {TaskOutcome::Refused,
                QCoreApplication::translate("MainWindow", "Update fehlgeschlagen: vask KRV meldet Version %1 statt %2.")
                    .arg(versionText(reported), versionText(expected))};
    // NoAnswer leaves the switch and shares the closing return with any value outside the enum.
    case FirmwareUpdate::Verdict::NoAnswer:
        break;
    }
    return {TaskOutcome::Unreachable,
            QCoreApplication::translate("MainWindow", "Update unklar: vask KRV meldet sich nach dem Neustart nicht.")};
}

} // namespace krv

// The owned update is only created in start(), once all files pass.
FirmwareTask::FirmwareTask(DeviceLink *link, const FirmwareSettings &settings, const QString &host,
                           const QStringList &files, QObject *parent)
    : InstrumentTask(parent), m_link(link), m_settings(settings), m_host(host), m_files(files), m_ownUpdate(true)
{
}

// m_link and m_files stay empty: the borrowed update already holds its link and the set is already
// checked.
FirmwareTask::FirmwareTask(FirmwareUpdate *update, const FirmwareUpdate::ImageSet &set, const QString &host,
                           QObject *parent)
    : InstrumentTask(parent), m_host(host), m_set(set), m_update(update), m_ownUpdate(false)
{
}

void FirmwareTask::start()
{
    if (!m_ownUpdate) {
        // One update of the instrument at a time: a second one would stop
        // the first half way.
        if (!m_update || m_update->busy()) {
            end(krv::TaskOutcome::Refused,
                krv::stillRunningText(QCoreApplication::translate("MainWindow", "Das Firmware-Update")));
            return;
        }
        drive();
        return;
    }
    // filled records which of the three slots got a file; both arrays are indexed by slot minus
    // one, and checkImageFile never returns ok with IMAGE_NONE.
    bool filled[3] = {false, false, false};
    for (const QString &path : m_files) {
        const krv::ImageFileCheck c = krv::checkImageFile(path);
        if (!c.ok) {
            end(krv::TaskOutcome::BadInput, c.text);
            return;
        }
        // A second file for the same slot overwrites the first one.
        m_set[c.slot - 1] = c.image;
        filled[c.slot - 1] = true;
    }
    // Exactly three files and all three slots are needed: fw1, fw1, lvg passes the count but
    // leaves the fw2 slot empty, and four files covering all slots fail the count.
    if (m_files.size() != 3 || !filled[0] || !filled[1] || !filled[2]) {
        end(krv::TaskOutcome::BadInput,
            QCoreApplication::translate("MainWindow", "Update Files müssen erst geladen werden."));
        return;
    }
    // Created as the task's child, the owned update goes with the task.
    m_update = new FirmwareUpdate(m_link, m_settings, this);
    drive();
}

void FirmwareTask::drive()
{
    // Overall progress weights the three images equally: image 2 at 50 percent gives (100 + 50) /
    // 3 = 50; an image whose total is 0 counts as complete.
    connect(m_update, &FirmwareUpdate::imageProgress, this, [this](int image, qint64 sent, qint64 total) {
        const int percent = total > 0 ? int(sent * 100 / total) : 100;
        emit imageProgress(image, percent, sent);
        emit progress(((image - 1) * 100 + percent) / 3);
    });
    connect(m_update, &FirmwareUpdate::imageComplete, this, [this](int image) {
        emit statusText(krv::imageCompleteText(image));
        emit imageComplete(image);
        // committed() is checked again at each completed image, so the signal goes out once the
        // update reports the last image in.
        if (m_update->committed())
            emit committed();
    });
    connect(m_update, &FirmwareUpdate::unknownOpcode, this, [this]() {
        emit statusText(QCoreApplication::translate("MainWindow", "OPCODE UNKNOWN!"));
    });
    connect(m_update, &FirmwareUpdate::failed, this, &FirmwareTask::failed);
    connect(m_update, &FirmwareUpdate::restartVerdict, this, &FirmwareTask::verdict);
    // The connections are made before press(), so signals the update emits while starting already
    // reach the task.
    m_update->press(m_set, m_host);
}

bool FirmwareTask::cancellable() const
{
    // m_update is a QPointer, so a deleted update reads as nothing to cancel.
    return !isFinished() && m_update && m_update->busy() && !m_update->committed();
}

bool FirmwareTask::cancel()
{
    if (!cancellable())
        return false;
    m_update->cancel();   // ends the task through failed()
    return true;
}

void FirmwareTask::failed(FirmwareUpdate::Failure failure, int image, const QString &name, quint16 code,
                          const QString &message)
{
    // Kept for failure(); it stays None when the task ends through verdict() instead.
    m_failure = failure;
    const krv::Verdict v = krv::firmwareFailureVerdict(failure, image, name, code, message, m_host);
    end(v.outcome, v.text);
}

void FirmwareTask::verdict(FirmwareUpdate::Verdict verdict, int reported, int expected)
{
    // Succeeded and WrongVersion both carry a version; only NoAnswer leaves reportedVersion at 0.
    m_versionReported = verdict != FirmwareUpdate::Verdict::NoAnswer;
    m_reportedVersion = m_versionReported ? reported : 0;
    const krv::Verdict v = krv::restartVerdict(verdict, reported, expected);
    end(v.outcome, v.text);
}

void FirmwareTask::end(krv::TaskOutcome outcome, const QString &text)
{
    // A borrowed update outlives the task and runs the next one: what it
    // reports from now on is no longer this task's.
    if (m_update && !m_ownUpdate)
        disconnect(m_update, nullptr, this, nullptr);
    finish(outcome, text);
}
