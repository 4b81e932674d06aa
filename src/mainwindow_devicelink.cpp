// Device link: one TCP exchange per request, block transfers as chains of
// exchanges, and the connection panel of the network tab.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <cjson/cJSON.h>
#include <cstring>

#include "protocol.h"

// One exchange: its socket, what arrived so far, and, when the reply asks for
// more, the next frame of its transfer. The next frame is recorded here rather
// than sent from the reply handler, so getServer sends it after this wait has
// ended (constant stack depth), and so a request that runs in between cannot
// change the transfer's header.
struct DeviceExchange {
    QTcpSocket *socket = nullptr;
    QEventLoop *loop = nullptr;
    DeviceExchange *outer = nullptr;   // the exchange whose wait this one runs inside
    ipheader_t sent{};
    QByteArray sentPayload;
    QByteArray received;
    krv::Reply reply;
    bool ended = false;
    bool handled = false;
    bool hasNext = false;
    bool nextIsUploadAck = false;      // a frame answering 15/2/3: retried once
    ipheader_t nextHdr{};
    QByteArray nextPayload;
    // The document a download has collected so far, handed from exchange to
    // exchange: the shared buffer may be emptied by a button pressed inside a wait.
    QByteArray collected;
    bool followUp = false;             // a later block of a transfer
};

namespace {

constexpr int kUploadRetryDelayMs = 1000;

bool isTransferStart(const ipheader_t &h)
{
    return h.value == IP_VALUE_ON
        && ((h.cmd == krv::CMD_DOWNLOAD && (h.device == krv::DEV_CONFIG || h.device == krv::DEV_SERIES))
            || (h.cmd == krv::CMD_UPLOAD && h.device == krv::DEV_CONFIG));
}

} // namespace

void delayMs(int msec)
{
    // Blocks in the event loop (no spinning), in slices of at most 100 ms.
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer slice;
    slice.setSingleShot(true);
    QObject::connect(&slice, &QTimer::timeout, &loop, &QEventLoop::quit);
    QCoreApplication::processEvents();
    for (qint64 left = msec - clock.elapsed(); left > 0; left = msec - clock.elapsed()) {
        slice.start(int(std::min<qint64>(left, 100)));
        loop.exec();
    }
}

// ---- exchange -------------------------------------------------------------

void MainWindow::getServer(ipheader_t *hdr, char *payload)
{
    if (isTransferStart(*hdr)) {
        // A second transfer of the same kind started from inside the first
        // one's wait would mix both into the shared buffers.
        for (DeviceExchange *e = m_exchange; e; e = e->outer) {
            if (e->sent.cmd == hdr->cmd && e->sent.device == hdr->device) {
                qDebug() << "IP transfer already running, cmd" << hdr->cmd << "dev" << hdr->device;
                m_ip_received = false;
                return;
            }
        }
    }
    const bool upload = hdr->cmd == krv::CMD_UPLOAD;
    bool retryOnFailure = false;
    bool answered = false;
    QByteArray collected;
    for (int frameNo = 0;; ++frameNo) {
        const ipheader_t frameHdr = *hdr;
        const QByteArray framePayload(payload ? payload : "");
        DeviceExchange ex;
        ex.collected = std::move(collected);
        ex.followUp = frameNo > 0;
        answered = runExchange(ex, frameHdr, framePayload);
        if (!answered && retryOnFailure) {
            qDebug() << "IP not received, repeat transfer..";
            QThread::msleep(kUploadRetryDelayMs);
            ex = DeviceExchange();
            answered = runExchange(ex, frameHdr, framePayload);
        }
        if (!answered || !ex.hasNext)
            break;
        *hdr = ex.nextHdr;
        qstrncpy(payload, ex.nextPayload.constData(), krv::kPayloadBufSize);
        retryOnFailure = ex.nextIsUploadAck;
        collected = std::move(ex.collected);
    }
    if (upload)
        releaseUploadText();
    // Requests that ran inside this one's waits have set it for themselves.
    m_ip_received = answered;
}

bool MainWindow::runExchange(DeviceExchange &ex, const ipheader_t &frameHdr, const QByteArray &framePayload)
{
    qDebug() << "IP cmd" << frameHdr.cmd << "dev" << frameHdr.device << "val" << frameHdr.value;
    const int n = krv::buildFrame(m_txbuffer, frameHdr, framePayload.constData());
    const QByteArray wire(m_txbuffer, n);
    ex.sent = frameHdr;
    ex.sentPayload = framePayload;

    auto *socket = new QTcpSocket(this);
    ex.socket = socket;
    m_socket = socket;
    connect(socket, &QTcpSocket::readyRead, this, &MainWindow::readTcpData);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() { exchangeClosed(socket); });

    // Show the window as it stands before the connection wait blocks. A later
    // block of a transfer only flushes what changed since (the progress bar):
    // repainting the whole window for every block would cost more than the
    // exchange itself.
    if (ex.followUp) {
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    } else {
        update();
        repaint();
    }
    m_ip_received = false;

    socket->connectToHost(m_ip_addr, quint16(m_PORT), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    const bool connected = socket->waitForConnected(m_endpoints.connectTimeoutMs);
    bool timedOut = false;
    if (connected) {
        QEventLoop loop;
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, &loop, [&]() {
            timedOut = true;
            loop.quit();
        });
        ex.loop = &loop;
        ex.outer = m_exchange;
        m_exchange = &ex;
        socket->write(wire);
        bound.start(m_endpoints.replyTimeoutMs);
        loop.exec();
        bound.stop();
        m_exchange = ex.outer;
        ex.loop = nullptr;
    }

    if (!ex.handled) {
        if (!connected)
            qDebug() << "IP not connected!";
        else
            qDebug() << "IP no reply!" << (timedOut ? "timeout" : "closed") << "after" << ex.received.size() << "bytes";
        statusBar()->showMessage(tr("IP ") + m_ip_addr + tr(" keine Verbindung, prüfe IP Adresse!"));
        m_ip_received = false;
    }

    ex.ended = true;
    // Deleted at once, not later: a long transfer would otherwise pile up
    // sockets until the outermost event loop runs. None of its signals is
    // being emitted here, its wait has ended.
    socket->disconnect(this);
    socket->abort();
    delete socket;
    ex.socket = nullptr;
    if (m_socket == socket)
        m_socket = nullptr;
    return ex.handled;
}

DeviceExchange *MainWindow::exchangeFor(QTcpSocket *socket) const
{
    for (DeviceExchange *e = m_exchange; e; e = e->outer)
        if (e->socket == socket)
            return e;
    return nullptr;
}

void MainWindow::readTcpData()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        socket = m_socket;
    DeviceExchange *ex = socket ? exchangeFor(socket) : nullptr;
    if (!ex || ex->ended) {
        if (socket)
            socket->readAll();
        return;
    }
    ex->received += socket->readAll();
    // A reply can arrive in several segments: collect until it is whole.
    if (krv::replyComplete(ex->received))
        finishReply(ex);
}

void MainWindow::exchangeClosed(QTcpSocket *socket)
{
    DeviceExchange *ex = exchangeFor(socket);
    if (!ex || ex->ended)
        return;
    ex->received += socket->readAll();
    // The instrument closed: a short reply counts with its missing bytes as
    // zero, but a download block cut short of its announced payload would
    // corrupt the document, so that ends the transfer like a lost connection.
    if (!ex->received.isEmpty() && !krv::replyTruncated(ex->received)) {
        finishReply(ex);
        return;
    }
    ex->ended = true;
    if (ex->loop)
        ex->loop->quit();
}

void MainWindow::finishReply(DeviceExchange *ex)
{
    // Marked first: closing emits disconnected, which must find it ended.
    ex->ended = true;
    ex->handled = true;
    ex->socket->disconnectFromHost();
    ex->socket->close();
    m_ip_received = true;
    ex->reply = krv::decodeReply(ex->received);
    handleReply(ex);
    if (ex->loop)
        ex->loop->quit();
}

void MainWindow::handleReply(DeviceExchange *ex)
{
    const krv::Reply &r = ex->reply;
    switch (r.cmd) {
    case krv::CMD_LAMP:
        qDebug() << "IP time" << r.value;
        ui->labelConnectOnOff->setPixmap(r.value == 1 ? pixmapOn : pixmapOff);
        break;
    case krv::CMD_DOWNLOAD:
        qDebug() << "IP file dev" << r.device << "flen" << r.lengthValue();
        if (r.device == krv::DEV_CONFIG)
            configDownloadStep(ex);
        else if (r.device == krv::DEV_SERIES)
            seriesDownloadStep(ex);
        break;
    case krv::CMD_UPLOAD:
        if (r.device == krv::DEV_CONFIG)
            uploadAckStep(ex);
        break;
    case krv::CMD_VERSION: {
        const long v = r.lengthValue();
        qDebug() << "IP version" << Qt::hex << v << Qt::dec;
        m_fwVersion = krv::versionText(v);
        ui->labelVersionKRV->setText(tr("Version: ") + m_fwVersion);
        m_versionReceived = true;
        break;
    }
    case krv::CMD_SERIAL: {
        qDebug() << "IP Snr" << r.payload;
        const QByteArray serial = krv::serialFromPayload(r.payload);
        std::memset(m_serialNumber, 0, sizeof m_serialNumber);
        std::memcpy(m_serialNumber, serial.constData(), size_t(serial.size()));
        ui->labelConnectOnOff->setPixmap(pixmapOn);
        statusBar()->showMessage(tr("IP ") + m_ip_addr + tr(" Verbindung hergestellt."));
        break;
    }
    default:
        break;
    }
}

void MainWindow::requestNextBlock(DeviceExchange *ex)
{
    m_iphdr.value = IP_VALUE_TOGGLE;
    // The transfer's own header, whatever ran in between.
    ex->nextHdr = ex->sent;
    ex->nextHdr.value = IP_VALUE_TOGGLE;
    ex->nextPayload = ex->sentPayload;
    ex->hasNext = true;
}

// Appends a block to the transfer's own copy and to the shared buffer; puts
// the whole document back if the shared buffer was emptied in between.
static void collectBlock(DeviceExchange *ex, QByteArray &shared, bool first)
{
    if (first) {
        ex->collected = ex->reply.payload;
        shared = ex->reply.payload;
        return;
    }
    ex->collected += ex->reply.payload;
    shared += ex->reply.payload;
    if (shared.size() != ex->collected.size())
        shared = ex->collected;
}

void MainWindow::configDownloadStep(DeviceExchange *ex)
{
    const krv::Reply &r = ex->reply;
    switch (krv::downloadStep(r.value)) {
    case krv::DownloadStep::First:
        collectBlock(ex, m_ipFileCfg, true);
        qDebug() << "IP settings file first block..";
        requestNextBlock(ex);
        break;
    case krv::DownloadStep::Next:
        collectBlock(ex, m_ipFileCfg, false);
        qDebug() << "IP settings file next block..";
        requestNextBlock(ex);
        break;
    case krv::DownloadStep::Last:
        collectBlock(ex, m_ipFileCfg, false);
        m_iphdr.value = IP_VALUE_MAX;
        qDebug() << "IP settings file last block..";
        if (openJsonFile(SOURCE_NET)) {
            ui->label_status->setText(QStringLiteral("Konfiguration geladen. "));
            ui->plainTextIpAddress->setPlainText(m_ip_addr);
            qDebug() << "JSN: switch to settings tab";
            ui->tabWidget->setCurrentIndex(0);
        }
        break;
    case krv::DownloadStep::End:
        break;
    }
}

void MainWindow::seriesDownloadStep(DeviceExchange *ex)
{
    const krv::Reply &r = ex->reply;
    switch (krv::downloadStep(r.value)) {
    case krv::DownloadStep::First:
        collectBlock(ex, m_ipFileSer, true);
        qDebug() << "IP file first block..";
        requestNextBlock(ex);
        break;
    case krv::DownloadStep::Next:
        collectBlock(ex, m_ipFileSer, false);
        qDebug() << "IP file next block..";
        serieFileReceived = krv::seriesProgressAfterNext(serieFileReceived);
        ui->progressBarNetLoad->setValue(serieFileReceived);
        requestNextBlock(ex);
        break;
    case krv::DownloadStep::Last:
        collectBlock(ex, m_ipFileSer, false);
        m_iphdr.value = IP_VALUE_MAX;
        qDebug() << "IP file last block..";
        ui->progressBarNetLoad->setValue(100);
        parseSeries(SOURCE_NET);
        ui->tabWidget->setCurrentIndex(1);
        break;
    case krv::DownloadStep::End:
        qDebug() << "IP file series empty..";
        ui->label_status->setText(tr("Keine Serien verfügbar!"));
        ui->plainTextSerieFile->setPlainText(tr("Keine Serien verfügbar!"));
        break;
    }
}

void MainWindow::uploadAckStep(DeviceExchange *ex)
{
    const krv::Reply &r = ex->reply;
    switch (krv::uploadAck(r.value)) {
    case krv::UploadAck::SendNext:
        // Continue from this transfer's own header, not whatever the shared
        // one holds after a request that ran in between.
        m_iphdr = ex->sent;
        m_iphdr.value = IP_VALUE_TOGGLE;
        if (setPayloadFromJson(IP_VALUE_TOGGLE) <= 0) {
            m_iphdr.value = IP_VALUE_MAX;
            krv::setLengthField(m_iphdr, 0);
            m_payload[0] = 0;
        }
        ex->nextHdr = m_iphdr;
        ex->nextPayload = QByteArray(m_payload);
        ex->nextIsUploadAck = true;
        ex->hasNext = true;
        break;
    case krv::UploadAck::Started:
        qDebug() << "IP start settings transfer..";
        break;
    case krv::UploadAck::End:
        break;
    }
}

// ---- configuration upload -------------------------------------------------

int MainWindow::setPayloadFromJson(ipvalue v)
{
    int size = 0;
    switch (v) {
    case IP_VALUE_ON:
    case IP_VALUE_OFF:
        if (m_iphdr.device != krv::DEV_CONFIG) {
            m_payload[0] = 0;
            return 0;
        }
        releaseUploadText();
        m_jsonText = settingsCreateJson();
        if (!m_jsonText) {
            qDebug() << "JSN: no file.";
            return 0;
        }
        m_fsize = m_fmax = qint64(std::strlen(m_jsonText)) + 2;
        m_pD = m_jsonText;
        qDebug() << "Json File ON size" << m_fsize;
        ui->progressBarNetLoad->setValue(0);
        ui->progressBarNetLoad->setRange(0, 100);
        ui->progressBarNet->setValue(0);
        ui->progressBarNet->setRange(0, int(m_fmax));
        size = buildUploadBlock();
        break;
    case IP_VALUE_TOGGLE:
        size = buildUploadBlock();
        qDebug() << "Json File send size" << size << "Json File TOGGLE remain" << m_fsize;
        if (m_fsize == 0 && m_iphdr.device == krv::DEV_CONFIG) {
            ui->label_status->setText(QStringLiteral("Konfiguration gesendet. "));
            ui->checkBoxSettingsSaved->setChecked(true);
            ui->plainTextConfig->setPlainText(tr("Konfiguration zu KRV gesendet."));
        }
        break;
    case IP_VALUE_MAX:
    default:
        qDebug() << "Json File MAX remain !" << m_fsize;
        break;
    }
    ui->progressBarNet->setValue(int(m_fmax - m_fsize));
    return size;
}

int MainWindow::buildUploadBlock()
{
    if (!m_jsonText) {
        // No upload running (its text was released): nothing to send.
        krv::setLengthField(m_iphdr, 0);
        m_payload[0] = 0;
        return 0;
    }
    const qint64 textLen = m_fmax - 2;
    const int size = krv::buildUploadBlock(m_jsonText, textLen, m_fmax, m_fsize, m_iphdr, m_payload);
    m_pD = m_jsonText + std::min(m_fmax - m_fsize, textLen);
    return size;
}

void MainWindow::releaseUploadText()
{
    if (m_jsonText)
        cJSON_free(m_jsonText);
    m_jsonText = nullptr;
    m_pD = nullptr;
}

// ---- connection panel and network buttons ----------------------------------

void MainWindow::on_plainTextIp_textChanged()
{
    m_ip_addr = ui->plainTextIp->toPlainText();
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
    if (m_ip_addr.contains(lineBreaks)) {
        // Enter confirms the address: take it without the break and test it.
        m_ip_addr.remove(lineBreaks);
        ui->plainTextIp->setPlainText(m_ip_addr);
        ui->labelConnectOnOff->setPixmap(pixmapOff);
        krv::setRequest(m_iphdr, krv::CMD_SERIAL, krv::DEV_INSTRUMENT, IP_VALUE_NONE);
        getServer(&m_iphdr, m_payload);
        krv::setRequest(m_iphdr, krv::CMD_VERSION, krv::DEV_INSTRUMENT, IP_VALUE_NONE);
        getServer(&m_iphdr, m_payload);
    }
    qDebug() << "IP changed to" << m_ip_addr;
}

void MainWindow::on_pushButtonConnect_clicked()
{
    krv::setRequest(m_iphdr, krv::CMD_SERIAL, krv::DEV_INSTRUMENT, IP_VALUE_NONE);
    getServer(&m_iphdr, m_payload);
}

void MainWindow::on_pushButtonGetSettings_2_clicked()
{
    krv::setRequest(m_iphdr, krv::CMD_DOWNLOAD, krv::DEV_CONFIG, IP_VALUE_ON);
    m_ipFileCfg.clear();
    getServer(&m_iphdr, m_payload);
    ui->checkBoxSettingsSaved->setChecked(false);
}

void MainWindow::on_pushButtonSetSettings_2_clicked()
{
    if (!ui->checkBoxSettingsLoaded_2->isChecked()) {
        ui->label_status->setText(tr("Bitte erst eine Konfiguration laden!"));
        return;
    }
    if (m_jsonText) {
        // An upload is still running (this click came from inside its wait);
        // a second one would interleave its blocks with the first.
        qDebug() << "IP upload already running";
        return;
    }
    ui->label_status->setText(QStringLiteral(" "));
    krv::setRequest(m_iphdr, krv::CMD_UPLOAD, krv::DEV_CONFIG, IP_VALUE_ON);
    if (setPayloadFromJson(IP_VALUE_ON) > 0)
        getServer(&m_iphdr, m_payload);
    else
        releaseUploadText();
}
