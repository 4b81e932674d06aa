// Firmware images and their transfer: the three image choosers of the
// status tab, the image branch of the Open command, and what the tab
// shows of the update. Each press runs a FirmwareTask (the workflow the
// command runs too) on the window's one FirmwareUpdate (TFTP write of the
// three images, then the watch for the instrument's restart).

#include "firmwarepanel.h"

#include "pagestyles.h"
#include "pagehost.h"
#include "transferbutton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "firmwaretask.h"

namespace {
// The update's bar, empty and counting percent plus one for the first step.
void clearUpdateBar(QProgressBar *bar)
{
    bar->resetFormat();
    bar->setValue(0);
    bar->setMaximum(101);
}

const QString kButtonComplete = QStringLiteral("background-color: rgb(143, 240, 164)");
const QString kButtonIncomplete = QStringLiteral("background-color: rgb(154, 153, 150)");

// Texts with printf-style "%d" places, filled in order.
QString withNumbers(QString text, std::initializer_list<qint64> numbers)
{
    for (qint64 n : numbers) {
        const qsizetype at = text.indexOf(QLatin1String("%d"));
        if (at < 0)
            break;
        text.replace(at, 2, QString::number(n));
    }
    return text;
}

} // namespace

FirmwarePanel::FirmwarePanel(QWidget *tab, PageHost *host, FirmwareUpdate *firmware, QObject *parent)
    : QObject(parent)
    , m_tab(tab)
    , m_host(host)
    , m_firmware(firmware)
    , m_updateButton(tab->findChild<QPushButton *>(QStringLiteral("pushButtonUpdate")))
    , m_loaded(tab->findChild<QCheckBox *>(QStringLiteral("checkBoxUpdateLoaded")))
    , m_versionUpdate(tab->findChild<QLabel *>(QStringLiteral("labelVersionUpdate")))
    , m_status(tab->findChild<QLabel *>(QStringLiteral("label_status")))
    , m_bar(tab->findChild<QProgressBar *>(QStringLiteral("progressBarNet")))
    , m_fields{tab->findChild<QPlainTextEdit *>(QStringLiteral("plainTextFwFile_1")),
               tab->findChild<QPlainTextEdit *>(QStringLiteral("plainTextFwFile_2")),
               tab->findChild<QPlainTextEdit *>(QStringLiteral("plainTextFwFile_3"))}
{
    Q_ASSERT(m_updateButton && m_loaded && m_versionUpdate && m_status && m_bar && m_fields[0] && m_fields[1]
             && m_fields[2]);
    showAsIndicator(m_loaded);
    m_transferButton = new TransferButton(m_updateButton, this);
    // An update past its last image cannot be stopped: its button never offers it.
    m_transferButton->setCancellable([this]() { return !m_firmware->committed(); });
}

// ---- choosing and checking the images ----------------------------------------

void FirmwarePanel::chooseImage(int image, const QString &folder)
{
    const QString filter = image == 1   ? QCoreApplication::translate("MainWindow", "Image Files (fw1*.bin)")
                           : image == 2 ? QCoreApplication::translate("MainWindow", "Image Files (fw2*.bin)")
                                        : QCoreApplication::translate("MainWindow", "Image Files (lvg*.bin)");
    const QString name = QFileDialog::getOpenFileName(
        m_tab->window(), QCoreApplication::translate("MainWindow", "Open Firmware image"), folder, filter);
    qDebug() << "path:" << folder << name;
    if (name.isEmpty())
        return;   // cancelled: nothing to open, nothing to report
    emit imageChosen(name);   // whatever tab a push showed meanwhile
}

bool FirmwarePanel::openBinFile(QFile *file, qint64 size, const QString &fileName)
{
    if (!file->open(QIODevice::ReadOnly)) {
        qDebug() << "Could not open bin file for reading";
        return false;
    }
    if (size > krv::kMaxImageSize) {
        qDebug() << "Could not open bin file for size > 2MB";
        file->close();
        return false;
    }
    // One byte beyond the limit tells a file that grew since its size was taken.
    const QByteArray all = file->read(krv::kMaxImageSize + 1);
    const bool readFailed = file->error() != QFileDevice::NoError;
    file->close();
    if (readFailed) {
        qDebug() << "Could not open bin file for reading";
        return false;
    }
    if (all.size() > krv::kMaxImageSize) {
        qDebug() << "Could not open bin file for size > 2MB";
        return false;
    }
    const QString refused = krv::imageRefusalText(all, fileName);
    if (!refused.isEmpty()) {
        qDebug() << "bin file refused:" << all.size() << "bytes";
        m_status->setText(refused);
        m_host->showStatus(refused);
        return false;
    }
    m_header = krv::decodeImageHeader(all.left(krv::kImageHeaderSize));
    m_binFingerprint = krv::fingerprint(all);
    m_host->showStatus(QCoreApplication::translate("MainWindow", "Firmware von") + fileName);
    m_status->setText(QCoreApplication::translate("MainWindow", "Firmware File ok."));
    return true;
}

bool FirmwarePanel::openFirmwareImage(QFile *file, qint64 size, const QString &fileName)
{
    const QString baseName = QFileInfo(fileName).fileName();
    const bool ok = openBinFile(file, size, fileName);
    const QString versionText = krv::convertVersion(krv::versionFromBaseName(baseName));
    if (ok) {
        // The file's own name decides its slot, not the folders above it.
        const krv::ImageNumber n = krv::imageSlotForPath(fileName);
        if (n != krv::IMAGE_NONE) {
            static const char *const kLogNames[3] = {"FW1 image ", "FW2 image ", "LVGL image "};
            QByteArray *names[3] = {&m_fileName_f1, &m_fileName_f2, &m_fileName_f3};
            QString *paths[3] = {&m_filefull_f1, &m_filefull_f2, &m_filefull_f3};
            const int i = n - 1;
            *paths[i] = fileName;
            *names[i] = baseName.toLatin1();
            m_checked[i] = m_binFingerprint;
            m_binStatus |= quint8(1 << i);
            m_fields[i]->setPlainText(baseName + QStringLiteral(" / ") + QString::number(size)
                                      + QLatin1Char(' ') + versionText);
            qDebug() << kLogNames[i] << size << baseName.mid(3, 4);
        }
        qDebug() << "Fw bin status " << m_binStatus;
    }
    if (ok && m_binStatus == 7) {
        m_loaded->setChecked(true);
        m_updateButton->setStyleSheet(kButtonComplete);
        m_versionUpdate->setText(versionText);
        m_firmware->reset();   // a running update keeps its own set and stage
    } else {
        m_loaded->setChecked(false);
        m_updateButton->setStyleSheet(kButtonIncomplete);
        m_versionUpdate->setText(QStringLiteral(" "));
    }
    showUpdateButton();
    return ok;
}

void FirmwarePanel::showUpdateButton()
{
    // A running update is stopped with the same button, so it stays usable.
    const bool armed = m_binStatus == 7 && m_loaded->isChecked();
    m_updateButton->setEnabled(armed || m_firmware->busy());
    if (!armed && !m_firmware->busy() && m_updateButton->styleSheet() == kButtonComplete)
        m_updateButton->setStyleSheet(kButtonIncomplete);
}

bool FirmwarePanel::confirmUpdate()
{
    const QString none = QCoreApplication::translate("MainWindow", "unbekannt");
    // The instrument reports the version of image 1 after its restart.
    const int written = krv::versionFromBaseName(QString::fromLatin1(m_fileName_f1));
    const QString target = written > 0 ? krv::versionText(written) : QString();
    QMessageBox box(m_tab->window());
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QCoreApplication::translate("MainWindow", "Firmware Update"));
    const QString current = m_host->firmwareVersion();
    box.setText(QCoreApplication::translate("MainWindow", "Firmware auf das vask KRV (%1) schreiben?")
                    .arg(m_host->instrumentAddress()));
    box.setInformativeText(QCoreApplication::translate("MainWindow", "Version auf dem vask KRV: %1")
                               .arg(current.isEmpty() ? none : current)
                           + QLatin1Char('\n')
                           + QCoreApplication::translate("MainWindow", "Neue Version: %1")
                                 .arg(target.isEmpty() ? none : target)
                           + QLatin1Char('\n')
                           + QCoreApplication::translate("MainWindow", "Dateien: %1, %2, %3")
                                 .arg(QString::fromLatin1(m_fileName_f1), QString::fromLatin1(m_fileName_f2),
                                      QString::fromLatin1(m_fileName_f3)));
    QPushButton *start =
        box.addButton(QCoreApplication::translate("MainWindow", "Update starten"), QMessageBox::AcceptRole);
    QPushButton *cancel =
        box.addButton(QCoreApplication::translate("MainWindow", "Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.exec();
    return box.clickedButton() == start;
}

// ---- the status tab shown anew ---------------------------------------------

void FirmwarePanel::startAfresh(bool barIdle)
{
    // The set shown on the tab starts afresh; an update that runs or
    // watches the restart keeps its own copy and its stage.
    if (!m_firmware->busy() && barIdle) {
        m_bar->setValue(0);
        m_firmware->reset();
    }
    m_binStatus = 0;
    for (QPlainTextEdit *field : m_fields)
        field->clear();
    m_loaded->setChecked(false);
    showUpdateButton();   // the set is gone: nothing to write
}

bool FirmwarePanel::updateRunning() const
{
    return m_firmware && m_firmware->busy();
}

// ---- transfer ---------------------------------------------------------------

void FirmwarePanel::runFirmwareTask()
{
    delete m_firmwareTask;   // the last press's, ended
    auto *task = new FirmwareTask(m_firmware, chosenImages(), m_host->instrumentAddress(), this);
    m_firmwareTask = task;
    connect(task, &FirmwareTask::imageProgress, this, [this](int image, int percent, qint64 sent) {
        m_status->setText(withNumbers(
            QCoreApplication::translate("MainWindow", "file %d --- SendBytes : %d ---"), {image, sent}));
        // Painted with the label in the event loop's next pass, not at once
        // in the middle of the transfer's datagram handling.
        setBarLater(m_bar, m_bar->minimum(), m_bar->maximum(), 1 + percent);
    });
    connect(task, &InstrumentTask::statusText, m_status, &QLabel::setText);
    connect(task, &FirmwareTask::imageComplete, this, [this]() {
        m_bar->setMaximum(100);
        m_bar->setValue(100);
    });
    // The instrument restarts now: nothing left to cancel.
    connect(task, &FirmwareTask::committed, this, [this]() { m_transferButton->showCancelOffered(false); });
    connect(task, &InstrumentTask::finished, this, [this, task](krv::TaskOutcome, const QString &text) {
        m_transferButton->showRunning(false);
        if (task->failure() != FirmwareUpdate::Failure::None)
            showFirmwareFailure(task->failure(), text);
        else
            showRestartVerdict(task->versionReported(), task->reportedVersion(), text);
        showUpdateButton();
    });
    task->start();
    if (!task->isFinished())
        m_transferButton->showRunning(true);
    showUpdateButton();
}

FirmwareUpdate::ImageSet FirmwarePanel::chosenImages() const
{
    const QByteArray *names[3] = {&m_fileName_f1, &m_fileName_f2, &m_fileName_f3};
    const QString *paths[3] = {&m_filefull_f1, &m_filefull_f2, &m_filefull_f3};
    FirmwareUpdate::ImageSet set;
    for (int i = 0; i < 3; ++i) {
        set[i].path = *paths[i];
        set[i].name = *names[i];
        set[i].fingerprint = m_checked[i];
        set[i].version = krv::versionFromBaseName(QString::fromLatin1(*names[i]));
    }
    return set;
}

void FirmwarePanel::updatePressed()
{
    if (m_firmware->busy()) {
        // The button reads "Abbrechen" while a write runs: it is stopped and
        // told to the instrument. Once image 3 is in, the restart watch and
        // its verdict follow whatever is pressed, and the press is told.
        // Before the button offers it (the second click of a double click)
        // the press is told too and changes nothing.
        const QString what = QCoreApplication::translate("MainWindow", "Das Firmware-Update");
        if (!m_transferButton->offersCancel() || !(m_firmwareTask && m_firmwareTask->cancel()))
            m_host->refuseWhileBusy(what);
        return;
    }
    if (!m_loaded->isChecked())
        return;
    if (m_host->refuseWhileTransfer())
        return;
    if (m_binStatus != 7) {
        stopUpdate();
        m_status->setText(QCoreApplication::translate("MainWindow", "Update Files müssen erst geladen werden."));
        return;
    }
    // Writing the instrument is asked first.
    if (!confirmUpdate()) {
        m_status->setText(QCoreApplication::translate("MainWindow", "Update nicht gestartet."));
        return;
    }
    // The question was open a while: what started meanwhile goes first.
    if (m_firmware->busy() || m_host->refuseWhileTransfer() || m_binStatus != 7)
        return;
    emit updateStarting();
    clearUpdateBar(m_bar);
    runFirmwareTask();
}

void FirmwarePanel::stopUpdate()
{
    m_firmware->stopUpdate();
    clearUpdateBar(m_bar);
}

void FirmwarePanel::startUpdate(int image)
{
    m_firmware->startUpdate(image);
}

void FirmwarePanel::sendWriteReqMsg(const char *name)
{
    m_firmware->sendWriteReqMsg(QByteArray(name));
}

void FirmwarePanel::sendDataMsg(qint16 block, const QHostAddress &peer, quint16 port)
{
    m_firmware->sendDataMsg(quint16(block), peer, port);
}

void FirmwarePanel::sendDataAckMsg(const QByteArray &packet, const QHostAddress &peer, quint16 port)
{
    m_firmware->sendDataAckMsg(packet, peer, port);
}

void FirmwarePanel::readPendingDatagrams()
{
    m_firmware->readPendingDatagrams();
}

void FirmwarePanel::timerUpdate()
{
    m_firmware->tick();
}

void FirmwarePanel::showFirmwareFailure(FirmwareUpdate::Failure failure, const QString &text)
{
    // A refusal by the instrument keeps the bar where the image stopped.
    if (failure != FirmwareUpdate::Failure::ServerError)
        clearUpdateBar(m_bar);
    m_status->setText(text);
}

void FirmwarePanel::showRestartVerdict(bool versionReported, int version, const QString &text)
{
    m_bar->reset();
    if (versionReported)
        emit firmwareVersionReported(krv::versionText(version));
    m_status->setText(text);
}
