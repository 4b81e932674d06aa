// Firmware images and their transfer: the three image choosers of the
// network tab, the image branch of the Open command, and the TFTP write of
// the three images followed by the watch for the instrument's restart.
//
// The write itself is krv::TftpWriteSession; this file moves its datagrams
// through the UDP socket, feeds it the timer's ticks and shows what happened.
// Each DATA block goes out as soon as the previous one is acknowledged; the
// one-second timer only moves between images, resends and times out.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QHostInfo>
#include <QLoggingCategory>
#include <QStatusBar>
#include <QUdpSocket>
#include <cstring>

// Lines written for each block go through their own category: switched off,
// they cost nothing (plain debug lines are formatted even when not shown).
Q_LOGGING_CATEGORY(lcTftp, "tftp")

namespace {

// The running count and the progress bar are redrawn at most this often:
// painting them for each of up to 4,097 blocks would cost more than the
// transfer itself.
constexpr int kProgressIntervalMs = 200;

// The update button turns green once all three images have been checked, and grey otherwise.
const QString kButtonComplete = QStringLiteral("background-color: rgb(143, 240, 164)");
const QString kButtonIncomplete = QStringLiteral("background-color: rgb(154, 153, 150)");

// Texts with printf-style "%d" places, filled in order.
QString withNumbers(QString text, std::initializer_list<qint64> numbers)
{
    // Each number replaces the first "%d" still left. Extra numbers are dropped once none remain,
    // and unmatched "%d" stay as they are. For example, "file %d --- SendBytes : %d ---" with {2,
    // 1024} gives "file 2 --- SendBytes : 1024 ---".
    for (qint64 n : numbers) {
        const qsizetype at = text.indexOf(QLatin1String("%d"));
        if (at < 0)
            break;
        text.replace(at, 2, QString::number(n));
    }
    return text;
}

// IPv4 senders arrive on the dual-stack socket as mapped IPv6 addresses.
// The text of the last address is kept: every acknowledgement of a transfer
// comes from the same one.
krv::TftpPeer peerOf(const QHostAddress &address, quint16 port)
{
    // This cache is shared by all calls. The text is rebuilt only when the address differs from
    // the last one or no text has been made yet.
    static QHostAddress lastAddress;
    static QString lastText;
    if (address != lastAddress || lastText.isEmpty()) {
        bool v4 = false;
        const quint32 ip4 = address.toIPv4Address(&v4);
        // An IPv4-mapped address gives its dotted IPv4 text; any other address keeps its own text.
        lastText = v4 ? QHostAddress(ip4).toString() : address.toString();
        lastAddress = address;
    }
    return krv::TftpPeer{lastText, port};
}

QHostAddress instrumentAddress(const QString &text)
{
    // A literal address is used as it is, without a lookup.
    QHostAddress a(text.trimmed());
    if (!a.isNull())
        return a;
    // Otherwise a blocking host name lookup runs. The first IPv4 result is preferred, then the
    // first of any kind, then a null address, which startUpdate reports as a failure.
    const QList<QHostAddress> found = QHostInfo::fromName(text.trimmed()).addresses();
    for (const QHostAddress &f : found)
        if (f.protocol() == QAbstractSocket::IPv4Protocol)
            return f;
    return found.isEmpty() ? QHostAddress() : found.first();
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
    // The chosen file goes through the same openFile path as the Open command.
    openFile(name);
}

void MainWindow::on_pushButtonFw1_clicked()
{
    chooseImage(QStringLiteral("Image Files (fw1*.bin)"));
}

void MainWindow::on_pushButtonFw2_clicked()
{
    chooseImage(QStringLiteral("Image Files (fw2*.bin)"));
}

void MainWindow::on_pushButtonLvgl_clicked()
{
    chooseImage(QStringLiteral("Image Files (lvg*.bin)"));
}

bool MainWindow::openBinFile()
{
    // m_file and m_fsize must already describe the chosen file before this is called.
    if (!m_file->open(QIODevice::ReadOnly)) {
        qDebug() << "Could not open bin file for reading";
        return false;
    }
    // The size taken before opening is tested first, so an oversized file is never read.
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
    // Both parts are split before the length test, so even a short file leaves a truncated header
    // and an empty body behind.
    m_binheader = all.left(krv::kImageHeaderSize);
    m_binFile = all.mid(krv::kImageHeaderSize);
    if (all.size() < krv::kImageHeaderSize) {
        const QString text = tr("Firmware File zu kurz: %1 Bytes, der Kopf allein hat 20.").arg(all.size());
        qDebug() << "bin file shorter than its header:" << all.size();
        ui->label_status->setText(text);
        statusBar()->showMessage(text);
        return false;
    }
    m_header = krv::decodeImageHeader(m_binheader);
    quint32 sum = 0;
    // The whole file is checked. sum receives the computed checksum, which is logged next to the
    // header's crc.
    const krv::ImageCheck check = krv::checkImage(all, &sum);
    qDebug() << "crc" << sum << "hdr " << m_header.crc;
    if (check == krv::ImageCheck::Ok) {
        // startUpdate compares the file against this fingerprint of the accepted bytes before
        // sending it.
        m_binFingerprint = krv::fingerprint(all);
        statusBar()->showMessage(tr("Firmware von") + QString::fromUtf8(m_fileName));
        ui->label_status->setText(tr("Firmware File ok."));
        return true;
    }
    ui->label_status->setText(tr("Kein Firmware File gefunden"));
    statusBar()->showMessage(tr("Kein Firmware File gefunden"));
    return false;
}

bool MainWindow::openFirmwareImage()
{
    const QString fullPath = QString::fromUtf8(m_fileName);
    const QString baseName = QFileInfo(fullPath).fileName();
    const bool ok = openBinFile();
    // The version text comes from the base name whether or not the file passed the check, but it
    // is only shown when it did.
    const QString versionText = convertVersion(krv::versionFromBaseName(baseName));
    if (ok) {
        // A path that names none of the three images passes the check yet leaves every slot
        // untouched.
        const krv::ImageNumber n = krv::imageNumberForPath(m_fileName);
        if (n != krv::IMAGE_NONE) {
            static const char *const kLogNames[3] = {"FW1 image ", "FW2 image ", "LVGL image "};
            QByteArray *names[3] = {&m_fileName_f1, &m_fileName_f2, &m_fileName_f3};
            QString *paths[3] = {&m_filefull_f1, &m_filefull_f2, &m_filefull_f3};
            QPlainTextEdit *fields[3] = {ui->plainTextFwFile_1, ui->plainTextFwFile_2, ui->plainTextFwFile_3};
            // n runs from 1 to 3, so i indexes the slot arrays, and bit i of m_binStatus marks
            // image n as loaded. For example, an fw2 image gives i = 1 and sets the bit of value
            // 2.
            const int i = n - 1;
            *paths[i] = fullPath;
            *names[i] = baseName.toLatin1();
            m_checked[i] = m_binFingerprint;
            m_binStatus |= quint8(1 << i);
            fields[i]->setPlainText(baseName + QStringLiteral(" / ") + QString::number(m_fsize)
                                    + QLatin1Char(' ') + versionText);
            // Logs the four characters that follow the three-letter prefix of the base name.
            qDebug() << kLogNames[i] << m_fsize << baseName.mid(3, 4);
        }
        qDebug() << "Fw bin status " << m_binStatus;
    }
    // 7 means all three bits are set. A failed open, even of an unrelated file, unchecks the box
    // and greys the button, while m_binStatus keeps its bits.
    if (ok && m_binStatus == 7) {
        ui->checkBoxUpdateLoaded->setChecked(true);
        ui->pushButtonUpdate->setStyleSheet(kButtonComplete);
        ui->labelVersionUpdate->setText(versionText);
        // Resetting the step makes the next press start with image 1.
        m_binUpdate = 0;
    } else {
        ui->checkBoxUpdateLoaded->setChecked(false);
        ui->pushButtonUpdate->setStyleSheet(kButtonIncomplete);
        ui->labelVersionUpdate->setText(QStringLiteral(" "));
    }
    return ok;
}

// ---- transfer ---------------------------------------------------------------

void MainWindow::on_pushButtonUpdate_clicked()
{
    if (!ui->checkBoxUpdateLoaded->isChecked())
        return;
    m_checkTimeout = false;
    // Any transfer in progress is stopped before the loaded state is checked.
    stopUpdate(false);
    if (m_binStatus != 7) {
        ui->label_status->setText(tr("Update Files müssen erst geladen werden."));
        return;
    }
    stopRemote();
    // Steps 0 to 2 start the image with that index plus one. Steps 3 and 4 come only after all
    // images were sent; any later step resets to 0.
    switch (m_binUpdate) {
    case 0:
        startUpdate(1);
        break;
    case 1:
        startUpdate(2);
        break;
    case 2:
        startUpdate(3);
        break;
    default:
        // Ends the wait for the restart; the next press starts with image 1.
        m_binUpdate = 0;
        break;
    }
}

void MainWindow::stopUpdate(bool)
{
    // Clears the target address, the timeout state, the progress bar and the session. sFile is
    // closed only while a write is marked as running.
    tftpServer.clear();
    m_checkTimeout = false;
    m_timecounter = 0;
    ui->progressBarNet->resetFormat();
    ui->progressBarNet->setValue(0);
    ui->progressBarNet->setMaximum(101);
    if (put_running_flag)
        sFile.close();
    put_running_flag = false;
    put_finished_flag = false;
    m_tftp.abandon();
    m_sendImage.clear();
    qDebug() << "tftp stop transfer";
}

void MainWindow::failUpdateStart(const QString &message)
{
    stopUpdate(false);
    ui->label_status->setText(message);
}

void MainWindow::startUpdate(int image)
{
    if (image < 1 || image > 3)
        return;
    const QByteArray *names[3] = {&m_fileName_f1, &m_fileName_f2, &m_fileName_f3};
    const QString *paths[3] = {&m_filefull_f1, &m_filefull_f2, &m_filefull_f3};
    m_Name = *names[image - 1];
    m_full = *paths[image - 1];
    // The address is resolved again on each start, which may block on a name lookup.
    tftpServer = instrumentAddress(m_ip_addr);
    m_checkTimeout = true;
    m_timecounter = 0;
    wrq_block_no = 0;
    send_data_bytes = 0;

    // The image is read and checked again before anything goes out: what is
    // sent is exactly what was checked, or nothing.
    sFile.setFileName(m_full);
    if (!sFile.open(QIODevice::ReadOnly)) {
        qDebug() << "Can not open the file !";
        failUpdateStart(tr("Firmware File %1 kann nicht gelesen werden.").arg(QString::fromLatin1(m_Name)));
        return;
    }
    // Reads the same amount openBinFile read, so an unchanged file gives the same fingerprint.
    const QByteArray bytes = sFile.read(krv::kMaxImageSize + 1);
    const bool readFailed = sFile.error() != QFileDevice::NoError;
    sFile.close();
    if (readFailed) {
        qDebug() << "Can not read the file !";
        failUpdateStart(tr("Firmware File %1 kann nicht gelesen werden.").arg(QString::fromLatin1(m_Name)));
        return;
    }
    // The fingerprint was taken of a file that passed the check.
    if (krv::fingerprint(bytes) != m_checked[image - 1]) {
        qDebug() << "tftp image changed since it was checked:" << m_full;
        failUpdateStart(tr("Firmware File %1 wurde seit der Prüfung geändert, bitte neu laden.")
                            .arg(QString::fromLatin1(m_Name)));
        return;
    }
    // The address is tested only after the file checks, so a changed file is reported first.
    if (tftpServer.isNull()) {
        qDebug() << "tftp no address for" << m_ip_addr;
        failUpdateStart(tr("Fehler bei Übertragung, bitte wiederholen."));
        return;
    }
    // Kept for the progress ratio in handleTftpStep.
    send_file_size = bytes.size();
    qDebug() << "WRQ : the size of open file : " << send_file_size;
    m_sendImage = bytes;
    // The base name, not the full path, becomes the file name of the write request.
    sendWriteReqMsg(m_Name.constData());
    qDebug() << "tftp Server Ip   : " << tftpServer.toString();
    qDebug() << "tftp Server Port : " << m_TFTP_PORT;
    qDebug() << "filename         : " << m_Name;
    qDebug() << "filefull         : " << m_full;
}

void MainWindow::sendTftp(const QByteArray &datagram, const krv::TftpPeer &to)
{
    udpSocketClient->writeDatagram(datagram, QHostAddress(to.address), to.port);
}

void MainWindow::sendWriteReqMsg(const char *name)
{
    put_finished_flag = false;
    const QByteArray fileName(name);
    // The session receives the image together with the peer and returns the write request datagram
    // or datagrams to send.
    const krv::TftpStep step
        = m_tftp.start(fileName, m_sendImage, peerOf(tftpServer, quint16(m_TFTP_PORT)));
    m_sendImage.clear();   // the session holds the image now
    qint64 sent = 0;
    for (const krv::TftpDatagram &d : step.send)
        sent = udpSocketClient->writeDatagram(d.bytes, tftpServer, quint16(m_TFTP_PORT));
    qDebug() << "WRQ : " << sent << "had been sent!";
    // The length counts the terminating zero that ends the name inside the request.
    qDebug() << "WRQ : " << fileName << " len" << fileName.size() + 1;
    // The running flag makes stopUpdate close sFile and lets timerUpdate move to the next image
    // once the finished flag is set.
    put_running_flag = true;
}

void MainWindow::sendDataMsg(qint16 block, const QHostAddress &peer, quint16 port)
{
    const QByteArray packet = m_tftp.dataPacket(quint16(block));
    // An empty packet from the session means there is no block to send.
    if (packet.isEmpty())
        return;   // no transfer: nothing is built from a file that is not open
    send_data_bytes = m_tftp.bytesSent();
    const qint64 sent = udpSocketClient->writeDatagram(packet, peer, port);
    qCDebug(lcTftp) << "send_data.block :" << quint16(block);
    qCDebug(lcTftp) << "WRD : " << sent << " bytes had been sent!";
}

void MainWindow::sendDataAckMsg(const QByteArray &packet, const QHostAddress &peer, quint16 port)
{
    if (packet.size() < 4)
        return;
    // The ACK reuses bytes 2 and 3 of the DATA packet, its block number, and replaces only the
    // opcode. Packets shorter than 4 bytes get no answer.
    QByteArray ack = packet.left(4);
    ack[0] = 0;
    ack[1] = char(krv::TFTP_ACK);
    const qint64 sent = udpSocketClient->writeDatagram(ack, peer, port);
    qDebug().noquote() << QString::asprintf("ACK : %d bytes had been sent!\n", int(sent));
}

void MainWindow::receiveData(const QByteArray &packet, const QHostAddress &peer, quint16 port)
{
    // DATA is written only while a receive file is open; otherwise the packet is logged and
    // dropped.
    if (!rFile || !rFile->isOpen()) {
        qDebug() << "tftp DATA without an open receive file, ignored:" << packet.size() << "bytes from"
                 << peer.toString() << port;
        return;
    }
    // The 4-byte header is stripped, and the rest is appended and acknowledged.
    const QByteArray data = packet.mid(4);
    rFile->write(data);
    recv_data_bytes += data.size();
    sendDataAckMsg(packet, peer, port);
    const krv::TftpPacket p = krv::parseTftp(packet);
    ui->label_status->setText(withNumbers(tr("   Get --- Block : %d --- RecvBytes : %d    "),
                                          {p.block, recv_data_bytes}));
    // A packet of exactly 4 + kTftpBlockSize bytes means more follow. Any shorter packet, a bare
    // 4-byte header included, ends the receive.
    if (packet.size() <= 4 + krv::kTftpBlockSize - 1) {
        qDebug() << "File Transfer" << m_binUpdate + 1 << "Completed";
        rFile->close();
        recv_data_bytes = 0;
        ui->label_status->setText(tr("File Übertragung komplett"));
        ui->progressBarNet->setMaximum(101);
    }
}

void MainWindow::readPendingDatagrams()
{
    while (udpSocketClient->hasPendingDatagrams()) {
        QHostAddress sender;
        quint16 senderPort = 0;
        // Datagrams longer than recvData are cut to its size by readDatagram.
        const qint64 n = udpSocketClient->readDatagram(recvData, sizeof recvData, &sender, &senderPort);
        if (n < 0)
            break;
        const QByteArray datagram(recvData, int(n));
        // Every datagram goes to the write session first. Those it reports as DataIgnored are DATA
        // it does not own, and they go to the receive path.
        const krv::TftpStep step = m_tftp.datagram(datagram, peerOf(sender, senderPort));
        if (step.event == krv::TftpEvent::DataIgnored)
            receiveData(datagram, sender, senderPort);
        else if (step.event == krv::TftpEvent::Stranger || step.event == krv::TftpEvent::Idle
                 || step.event == krv::TftpEvent::Stray)
            qDebug() << "tftp datagram ignored from" << sender.toString() << senderPort << datagram.left(4).toHex();
        // The step is handled even for ignored datagrams, so any datagram the session asks for
        // still goes out.
        handleTftpStep(step);
    }
    std::memset(recvData, 0, sizeof recvData);
}

void MainWindow::handleTftpStep(const krv::TftpStep &step)
{
    // Datagrams with their own addressee go out first, then any DATA block that is due.
    for (const krv::TftpDatagram &d : step.send)
        sendTftp(d.bytes, d.to);
    if (step.dataDue)
        sendDataMsg(qint16(step.dataBlock), QHostAddress(step.dataPeer.address), step.dataPeer.port);

    switch (step.event) {
    case krv::TftpEvent::BlockSent: {
        qCDebug(lcTftp) << "OPCODE_ACK";
        wrq_block_no = step.dataBlock;
        // The first block always repaints; after that, repaints come at most every 200 ms.
        if (step.dataBlock == 1 || !m_progressShown.isValid() || m_progressShown.elapsed() >= kProgressIntervalMs) {
            m_progressShown.start();
            ui->label_status->setText(withNumbers(tr("file %d --- SendBytes : %d ---"), {m_binUpdate + 1, send_data_bytes}));
            const float part = send_file_size > 0 ? float(send_data_bytes) / float(send_file_size) : 1.0f;
            // For example, 1024 of 4096 bytes gives part 0.25 and the value 26. A full image gives
            // 101, which fits the maximum of 101 set by stopUpdate.
            ui->progressBarNet->setValue(int(1.0f + part * 100.0f));
        }
        break;
    }
    case krv::TftpEvent::Complete:
        qDebug() << "OPCODE_ACK";
        wrq_block_no = 0;
        send_data_bytes = 0;
        put_finished_flag = true;
        // Step 2 is the third and last image.
        if (m_binUpdate == 2)
            ui->label_status->setText(tr("Update komplett, KRV wird geflasht und neu gestartet. Bitte warten..."));
        else
            ui->label_status->setText(withNumbers(tr("File Übertragung %d komplett"), {m_binUpdate + 1}));
        // The range goes back to 100, so the value of 100 shows a full bar.
        ui->progressBarNet->setMaximum(100);
        ui->progressBarNet->setValue(100);
        break;
    case krv::TftpEvent::ServerError:
        qDebug() << "tftp ERROR" << step.errorCode << step.errorMessage;
        stopUpdate(false);
        ui->label_status->setText(tr("OPCODE ERROR! Please check you filename!")
                                  + QStringLiteral(" (%1: %2)").arg(step.errorCode).arg(krv::tftpErrorText(step.errorMessage)));
        break;
    case krv::TftpEvent::Unknown:
        qDebug() << "OPCODE_UNKNOWN";
        ui->label_status->setText(tr("OPCODE UNKNOWN!"));
        break;
    case krv::TftpEvent::Resent:
        qDebug() << "tftp resend block" << m_tftp.lastSent();
        break;
    case krv::TftpEvent::TimedOut:
        qDebug() << "Timeout";
        stopUpdate(false);
        ui->label_status->setText(tr("Fehler bei Übertragung, bitte wiederholen."));
        break;
    default:
        break;
    }
    // The timeout state is copied from the session after every step, so timerUpdate and the next
    // tick see the same state.
    m_checkTimeout = m_tftp.awaitingAck();
    m_timecounter = m_tftp.ticksWaiting();
}

void MainWindow::timerUpdate()
{
    // A. From image to image, then the watch for the restart.
    if (put_running_flag && put_finished_flag) {
        // This runs only once the current image is finished. For the next image, sendWriteReqMsg
        // clears the finished flag; if that start fails, stopUpdate clears both flags and the
        // chain stops.
        switch (m_binUpdate) {
        case 0:
            qDebug() << "File load finished" << m_fileName_f1 << "File load next" << m_fileName_f2;
            m_binUpdate = 1;
            startUpdate(2);
            break;
        case 1:
            qDebug() << "File load finished" << m_fileName_f2 << "File load next" << m_fileName_f3;
            m_binUpdate = 2;
            startUpdate(3);
            break;
        case 2:
            qDebug() << "File load finished" << m_fileName_f3 << "File update end";
            m_binUpdate = 3;
            break;
        case 3:
            qDebug() << "Wait on KRV..";
            // One tick after the last image, a countdown of 20 ticks starts before the first
            // version query.
            m_krvResetCnt = 20;
            m_versionReceived = false;
            m_binUpdate = 4;
            break;
        case 4:
            // readTcpData sets this flag when the version reply arrives.
            if (m_versionReceived) {
                put_running_flag = false;
                ui->progressBarNet->reset();
                ui->label_status->setText(tr("KRV is rebooted"));
                m_binUpdate = 0;
            } else if (m_krvResetCnt <= 0 && !m_restartQueryWaiting) {
                qDebug() << "Get version";
                // Ticks run while the query waits for the instrument (up to the
                // connection bound); they must not ask a second time inside it.
                m_krvResetCnt = 5;
                m_restartQueryWaiting = true;
                sendQuery(18);
                m_restartQueryWaiting = false;
            }
            --m_krvResetCnt;
            break;
        default:
            break;
        }
    }

    // B. Resend or give up while an acknowledgement is awaited.
    if (m_tftp.isRunning())
        handleTftpStep(m_tftp.tick());
}
