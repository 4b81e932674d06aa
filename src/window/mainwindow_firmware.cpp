// Firmware images and their transfer: the three image choosers of the
// network tab, the image branch of the Open command, and what the window
// shows of the update. Each press runs a FirmwareTask (the workflow the
// command runs too) on the window's one FirmwareUpdate (TFTP write of the
// three images, then the watch for the instrument's restart).

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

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

// ---- choosing and checking the images ----------------------------------------

void MainWindow::chooseImage(const QString &filter)
{
    const QString name = QFileDialog::getOpenFileName(this, tr("Open Firmware image"),
                                                      m_currentDir.absolutePath(), filter);
    qDebug() << "path:" << m_currentDir.absolutePath() << name;
    if (name.isEmpty())
        return;   // cancelled: nothing to open, nothing to report
    openFileOn(ui->tab_network, name);   // whatever tab a push showed meanwhile
}

void MainWindow::on_pushButtonFw1_clicked()
{
    chooseImage(tr("Image Files (fw1*.bin)"));
}

void MainWindow::on_pushButtonFw2_clicked()
{
    chooseImage(tr("Image Files (fw2*.bin)"));
}

void MainWindow::on_pushButtonLvgl_clicked()
{
    chooseImage(tr("Image Files (lvg*.bin)"));
}

bool MainWindow::openBinFile()
{
    if (!m_file->open(QIODevice::ReadOnly)) {
        qDebug() << "Could not open bin file for reading";
        return false;
    }
    if (m_fsize > krv::kMaxImageSize) {
        qDebug() << "Could not open bin file for size > 2MB";
        m_file->close();
        return false;
    }
    // One byte beyond the limit tells a file that grew since its size was taken.
    const QByteArray all = m_file->read(krv::kMaxImageSize + 1);
    const bool readFailed = m_file->error() != QFileDevice::NoError;
    m_file->close();
    if (readFailed) {
        qDebug() << "Could not open bin file for reading";
        return false;
    }
    if (all.size() > krv::kMaxImageSize) {
        qDebug() << "Could not open bin file for size > 2MB";
        return false;
    }
    const QString refused = krv::imageRefusalText(all, QString::fromUtf8(m_fileName));
    if (!refused.isEmpty()) {
        qDebug() << "bin file refused:" << all.size() << "bytes";
        ui->label_status->setText(refused);
        statusBar()->showMessage(refused);
        return false;
    }
    m_header = krv::decodeImageHeader(all.left(krv::kImageHeaderSize));
    m_binFingerprint = krv::fingerprint(all);
    statusBar()->showMessage(tr("Firmware von") + QString::fromUtf8(m_fileName));
    ui->label_status->setText(tr("Firmware File ok."));
    return true;
}

bool MainWindow::openFirmwareImage()
{
    const QString fullPath = QString::fromUtf8(m_fileName);
    const QString baseName = QFileInfo(fullPath).fileName();
    const bool ok = openBinFile();
    const QString versionText = convertVersion(krv::versionFromBaseName(baseName));
    if (ok) {
        // The file's own name decides its slot, not the folders above it.
        const krv::ImageNumber n = krv::imageSlotForPath(fullPath);
        if (n != krv::IMAGE_NONE) {
            static const char *const kLogNames[3] = {"FW1 image ", "FW2 image ", "LVGL image "};
            QByteArray *names[3] = {&m_fileName_f1, &m_fileName_f2, &m_fileName_f3};
            QString *paths[3] = {&m_filefull_f1, &m_filefull_f2, &m_filefull_f3};
            QPlainTextEdit *fields[3] = {ui->plainTextFwFile_1, ui->plainTextFwFile_2, ui->plainTextFwFile_3};
            const int i = n - 1;
            *paths[i] = fullPath;
            *names[i] = baseName.toLatin1();
            m_checked[i] = m_binFingerprint;
            m_binStatus |= quint8(1 << i);
            fields[i]->setPlainText(baseName + QStringLiteral(" / ") + QString::number(m_fsize)
                                    + QLatin1Char(' ') + versionText);
            qDebug() << kLogNames[i] << m_fsize << baseName.mid(3, 4);
        }
        qDebug() << "Fw bin status " << m_binStatus;
    }
    if (ok && m_binStatus == 7) {
        ui->checkBoxUpdateLoaded->setChecked(true);
        ui->pushButtonUpdate->setStyleSheet(kButtonComplete);
        ui->labelVersionUpdate->setText(versionText);
        m_firmware->reset();   // a running update keeps its own set and stage
    } else {
        ui->checkBoxUpdateLoaded->setChecked(false);
        ui->pushButtonUpdate->setStyleSheet(kButtonIncomplete);
        ui->labelVersionUpdate->setText(QStringLiteral(" "));
    }
    showUpdateButton();
    return ok;
}

void MainWindow::showUpdateButton()
{
    // A running update is stopped with the same button, so it stays usable.
    const bool armed = m_binStatus == 7 && ui->checkBoxUpdateLoaded->isChecked();
    ui->pushButtonUpdate->setEnabled(armed || m_firmware->busy());
    if (!armed && !m_firmware->busy() && ui->pushButtonUpdate->styleSheet() == kButtonComplete)
        ui->pushButtonUpdate->setStyleSheet(kButtonIncomplete);
}

bool MainWindow::confirmUpdate()
{
    const QString none = tr("unbekannt");
    // The instrument reports the version of image 1 after its restart.
    const int written = krv::versionFromBaseName(QString::fromLatin1(m_fileName_f1));
    const QString target = written > 0 ? krv::versionText(written) : QString();
    QMessageBox box(this);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(tr("Firmware Update"));
    box.setText(tr("Firmware auf das vask KRV (%1) schreiben?").arg(m_ip_addr));
    box.setInformativeText(tr("Version auf dem vask KRV: %1").arg(m_fwVersion.isEmpty() ? none : m_fwVersion)
                           + QLatin1Char('\n')
                           + tr("Neue Version: %1").arg(target.isEmpty() ? none : target) + QLatin1Char('\n')
                           + tr("Dateien: %1, %2, %3")
                                 .arg(QString::fromLatin1(m_fileName_f1), QString::fromLatin1(m_fileName_f2),
                                      QString::fromLatin1(m_fileName_f3)));
    QPushButton *start = box.addButton(tr("Update starten"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(tr("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.exec();
    return box.clickedButton() == start;
}

// ---- transfer ---------------------------------------------------------------

void MainWindow::setupFirmwareUpdate()
{
    FirmwareSettings fs;
    fs.serverPort = quint16(m_TFTP_PORT);
    fs.localPort = m_endpoints.tftpLocalPort;
    fs.tickIntervalMs = m_endpoints.tickIntervalMs;
    // Lives as long as the window: it keeps the stage an update reached on
    // an instrument for the next press.
    m_firmware = new FirmwareUpdate(m_link, fs, this);
}

void MainWindow::runFirmwareTask()
{
    delete m_firmwareTask;   // the last press's, ended
    auto *task = new FirmwareTask(m_firmware, chosenImages(), m_ip_addr, this);
    m_firmwareTask = task;
    connect(task, &FirmwareTask::imageProgress, this, [this](int image, int percent, qint64 sent) {
        ui->label_status->setText(withNumbers(tr("file %d --- SendBytes : %d ---"), {image, sent}));
        ui->progressBarNet->setValue(1 + percent);
    });
    connect(task, &InstrumentTask::statusText, ui->label_status, &QLabel::setText);
    connect(task, &FirmwareTask::imageComplete, this, [this]() {
        ui->progressBarNet->setMaximum(100);
        ui->progressBarNet->setValue(100);
    });
    // The instrument restarts now: nothing left to cancel.
    connect(task, &FirmwareTask::committed, this, [this]() { showCancelOffered(ui->pushButtonUpdate, false); });
    connect(task, &InstrumentTask::finished, this, [this, task](krv::TaskOutcome, const QString &text) {
        showRunning(ui->pushButtonUpdate, false);
        if (task->failure() != FirmwareUpdate::Failure::None)
            showFirmwareFailure(task->failure(), text);
        else
            showRestartVerdict(task->versionReported(), task->reportedVersion(), text);
        showUpdateButton();
    });
    task->start();
    if (!task->isFinished())
        showRunning(ui->pushButtonUpdate, true);
    showUpdateButton();
}

FirmwareUpdate::ImageSet MainWindow::chosenImages() const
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

void MainWindow::on_pushButtonUpdate_clicked()
{
    if (m_firmware->busy()) {
        // The button reads "Abbrechen" while a write runs: it is stopped and
        // told to the instrument. Once image 3 is in, the restart watch and
        // its verdict follow whatever is pressed, and the press is told.
        if (pressCancels(ui->pushButtonUpdate, tr("Das Firmware-Update"))
            && !(m_firmwareTask && m_firmwareTask->cancel()))
            refuseWhileBusy(tr("Das Firmware-Update"));
        return;
    }
    if (!ui->checkBoxUpdateLoaded->isChecked())
        return;
    if (refuseWhileTransfer())
        return;
    if (m_binStatus != 7) {
        stopUpdate(false);
        ui->label_status->setText(tr("Update Files müssen erst geladen werden."));
        return;
    }
    // Writing the instrument is asked first.
    if (!confirmUpdate()) {
        ui->label_status->setText(tr("Update nicht gestartet."));
        return;
    }
    // The question was open a while: what started meanwhile goes first.
    if (m_firmware->busy() || refuseWhileTransfer() || m_binStatus != 7)
        return;
    if (m_remote) {
        m_remote = false;
        qDebug().noquote() << "Set remote off";
    }
    stopRemote();
    clearUpdateBar(ui->progressBarNet);
    runFirmwareTask();
}

void MainWindow::stopUpdate(bool)
{
    m_firmware->stopUpdate();
    clearUpdateBar(ui->progressBarNet);
}

void MainWindow::startUpdate(int image)
{
    m_firmware->startUpdate(image);
}

void MainWindow::sendWriteReqMsg(const char *name)
{
    m_firmware->sendWriteReqMsg(QByteArray(name));
}

void MainWindow::sendDataMsg(qint16 block, const QHostAddress &peer, quint16 port)
{
    m_firmware->sendDataMsg(quint16(block), peer, port);
}

void MainWindow::sendDataAckMsg(const QByteArray &packet, const QHostAddress &peer, quint16 port)
{
    m_firmware->sendDataAckMsg(packet, peer, port);
}

void MainWindow::readPendingDatagrams()
{
    m_firmware->readPendingDatagrams();
}

void MainWindow::timerUpdate()
{
    m_firmware->tick();
}

void MainWindow::showFirmwareFailure(FirmwareUpdate::Failure failure, const QString &text)
{
    // A refusal by the instrument keeps the bar where the image stopped.
    if (failure != FirmwareUpdate::Failure::ServerError)
        clearUpdateBar(ui->progressBarNet);
    ui->label_status->setText(text);
}

void MainWindow::showRestartVerdict(bool versionReported, int version, const QString &text)
{
    ui->progressBarNet->reset();
    if (versionReported) {
        m_fwVersion = krv::versionText(version);
        ui->labelVersionKRV->setText(tr("Version: ") + m_fwVersion);
    }
    ui->label_status->setText(text);
}
