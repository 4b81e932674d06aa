// The window's side of the device link: what each reply and transfer shows,
// and the connection panel of the network tab. The exchanges themselves run
// in DeviceLink.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QProgressBar>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStyleHints>
#include <QStatusBar>
#include <QTimer>
#include <utility>
#include <cstring>

#include "address.h"
#include "configcheck.h"
#include "configtasks.h"
#include "protocol.h"
#include "transferbutton.h"

// ---- exchange -------------------------------------------------------------

void MainWindow::setupDeviceLink()
{
    DeviceLinkSettings s;
    s.port = quint16(m_PORT);
    s.connectTimeoutMs = m_endpoints.connectTimeoutMs;
    s.replyTimeoutMs = m_endpoints.replyTimeoutMs;
    m_link = new DeviceLink(s, this);
    connect(m_link, &DeviceLink::idle, this, &MainWindow::linkIdle);
    connect(m_link, &DeviceLink::downloadBlock, this, [this](uint8_t device, uint8_t value, int blocks) {
        if (device != krv::DEV_SERIES)
            return;
        const krv::DownloadStep step = krv::downloadStep(value);
        if (step == krv::DownloadStep::Next)
            serieFileReceived = krv::seriesProgressAfterNext(serieFileReceived);
        // The instrument never says how many blocks follow: the bar runs busy
        // and the count of blocks and series is what can be told.
        if (step == krv::DownloadStep::First) {
            m_seriesSeen = 0;
            m_seriesTail.clear();
        }
        const QByteArray text = m_seriesTail + m_link->lastReply().payload;
        m_seriesSeen += int(text.count("\"name\""));
        m_seriesTail = text.right(5);   // shorter than the key: never counted twice
        m_seriesBlocks = blocks;
        paceProgress(ui->progressBarNetLoad, 0);
    });
    connect(m_link, &DeviceLink::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (ui->progressBarNet->maximum() != total)
            ui->progressBarNet->setRange(0, int(total));
        paceProgress(ui->progressBarNet, int(sent));
    });

    m_pacer = new ProgressPacer(this);
    // A series download is counted in blocks and series, its bar runs busy.
    m_pacer->setShow(ui->progressBarNetLoad, [this](int value) {
        if (live(m_seriesDownload))
            showSeriesDownloadCount();
        else
            ui->progressBarNetLoad->setValue(value);
    });
    // The configuration tab's two buttons are its page's.
    for (QPushButton *button : {ui->pushButtonGetSeries_2, ui->pushButtonUpdate})
        m_transferButtons.insert(button, new TransferButton(button, this));
    // An update past its last image cannot be stopped: its button never
    // offers it.
    m_transferButtons.value(ui->pushButtonUpdate)->setCancellable([this]() { return !m_firmware->committed(); });
}

void MainWindow::getServer(ipheader_t *hdr, char *payload)
{
    // Starts the request and returns; what it brings is shown when it ends.
    const QByteArray framePayload(payload ? payload : "");
    const bool download = hdr->cmd == krv::CMD_DOWNLOAD && hdr->value == IP_VALUE_ON
                          && (hdr->device == krv::DEV_CONFIG || hdr->device == krv::DEV_SERIES);
    if (download)
        startDownload(*hdr, framePayload);
    else if (hdr->cmd == krv::CMD_UPLOAD && hdr->device == krv::DEV_CONFIG && m_link->uploadPrepared()
             && !m_link->uploadRunning())
        startUpload(*hdr, framePayload);
    else
        startExchange(*hdr, framePayload);
}

LinkOperation *MainWindow::startExchange(const ipheader_t &hdr, const QByteArray &payload)
{
    LinkOperation *op = m_link->exchange(m_ip_addr, hdr, payload);
    connect(op, &LinkOperation::finished, this, [this, op]() {
        const DeviceLink::Result &r = op->result();
        // A reply from the instrument that was asked before the address
        // changed ends its request and shows nothing of the old instrument.
        const bool current = op->host() == m_ip_addr;
        if (r.answered) {
            if (current) {
                const bool back = std::exchange(m_linkLost, false);
                m_ip_received = true;
                readTcpData();
                // The instrument is back after it was gone: it may have
                // restarted and forgotten where to push.
                if (back && m_remote && m_push->isListening() && !m_remoteCommand)
                    sendRemoteCommand();
            }
        } else if (r.failure != DeviceLink::Failure::Cancelled) {
            if (current) {
                m_ip_received = false;
                if (r.failure != DeviceLink::Failure::BadAddress) {
                    // What the lamps and the serial number said is no longer known.
                    m_linkLost = true;
                    ui->labelConnectOnOff->setPixmap(pixmapOff);
                    ui->label_snbr->setText(QStringLiteral("?"));
                    ui->labelRemoteOn->setPixmap(pixmapOff);
                }
            }
            showLinkFailure(r.failure, op->host());
        }
    });
    return op;
}

void MainWindow::startDownload(const ipheader_t &hdr, const QByteArray &framePayload)
{
    LinkOperation *op = m_link->download(m_ip_addr, hdr, framePayload);
    if (hdr.device == krv::DEV_CONFIG) {
        m_configPage->trackDownload(op);
        connect(op, &LinkOperation::finished, this, [this, op]() { downloadFinished(op); });
        return;
    }
    m_seriesDownload = op;
    QPushButton *button = ui->pushButtonGetSeries_2;
    showRunning(button, true);
    connect(op, &LinkOperation::finished, this, [this, op, button]() {
        showRunning(button, false);
        downloadFinished(op);
    });
}

void MainWindow::downloadFinished(LinkOperation *op)
{
    const DeviceLink::Download &d = op->downloadResult();
    const uint8_t device = op->request().device;
    if (d.failure == DeviceLink::Failure::Busy)
        return;   // refused: the running download goes on
    m_iphdr.value = d.lastHeader.value;
    flushProgress();
    if (device == krv::DEV_SERIES)
        ui->progressBarNetLoad->setRange(0, 100);   // no longer busy, whatever the end
    if (op->host() == m_ip_addr)
        m_ip_received = d.failure == DeviceLink::Failure::None;
    switch (d.end) {
    case DeviceLink::DownloadEnd::Complete:
        m_iphdr.value = IP_VALUE_MAX;
        if (device == krv::DEV_CONFIG) {
            m_configPage->downloadFinished(op);
        } else {
            m_ipFileSer = d.document;
            flushProgress();
            ui->progressBarNetLoad->setRange(0, 100);
            ui->progressBarNetLoad->setValue(100);
            parseSeries(SOURCE_NET);
            ui->tabWidget->setCurrentIndex(1);
        }
        break;
    case DeviceLink::DownloadEnd::Empty:
        if (device == krv::DEV_SERIES) {
            KRV_DEBUG << "IP file series empty..";
            ui->label_status->setText(tr("Keine Serien verfügbar!"));
            ui->plainTextSerieFile->setPlainText(tr("Keine Serien verfügbar!"));
        }
        break;
    case DeviceLink::DownloadEnd::Failed: {
        // Nothing half arrived is taken over.
        QProgressBar *bar = device == krv::DEV_SERIES ? ui->progressBarNetLoad : nullptr;
        if (bar) {
            m_pacer->drop(bar);
            bar->setRange(0, 100);
            bar->setValue(0);
        }
        const QString text = krv::transferAbortText(d);
        if (text.isEmpty() && d.failure != DeviceLink::Failure::None)
            showLinkFailure(d.failure, op->host());
        if (!text.isEmpty()) {
            ui->label_status->setText(text);
            statusBar()->showMessage(text);
        }
        // The tab the load was asked on says it too, not only the status bar.
        if (d.failure != DeviceLink::Failure::None) {
            const QString shown = statusBar()->currentMessage();
            if (device == krv::DEV_SERIES)
                ui->plainTextSerieFile->setPlainText(shown);
            else
                m_configPage->downloadFinished(op);
        }
        break;
    }
    }
}

void MainWindow::startUpload(const ipheader_t &hdr, const QByteArray &framePayload)
{
    m_configPage->startPreparedUpload(hdr, framePayload);
}

void MainWindow::sendEnded(ConfigPutTask *send)
{
    flushProgress();
    const DeviceLink::Upload *u = send->uploadResult();
    if (u && u->failure != DeviceLink::Failure::Busy) {
        // The shared header and payload persist as the last frame left them.
        m_iphdr = u->lastHeader;
        qstrncpy(m_payload, u->lastPayload.constData(), krv::kPayloadBufSize);
        if (send->host() == m_ip_addr)
            m_ip_received = u->failure == DeviceLink::Failure::None;
    }
    if (!send->uploadConfirmed()) {
        m_pacer->drop(ui->progressBarNet);
        ui->progressBarNet->setValue(0);
    }
}

void MainWindow::showRunning(QPushButton *button, bool running)
{
    m_transferButtons.value(button)->showRunning(running);
}

void MainWindow::showCancelOffered(QPushButton *button, bool offered)
{
    m_transferButtons.value(button)->showCancelOffered(offered);
}

bool MainWindow::pressCancels(QPushButton *button, const QString &what)
{
    // Pressed while its own transfer runs: a cancel only once the button
    // said so; before that (the second click of a double click) or once the
    // transfer can no longer be stopped, the press is told and changes nothing.
    if (m_transferButtons.value(button)->offersCancel())
        return true;
    refuseWhileBusy(what);
    return false;
}

QString MainWindow::runningTransfer() const
{
    // One transfer with the instrument at a time: they share the
    // instrument's one file transfer state, and an update restarts it.
    if (m_configPage->downloadRunning())
        return tr("Das Laden der Konfiguration");
    if (live(m_seriesDownload))
        return tr("Das Laden der Serien");
    if (m_configPage->sendRunning())
        return tr("Das Senden der Konfiguration");
    if (live(m_seriesDelete))
        return tr("Das Löschen der Serien");
    if (m_firmware && m_firmware->busy())
        return tr("Das Firmware-Update");
    return QString();
}

bool MainWindow::refuseWhileTransfer()
{
    const QString running = runningTransfer();
    if (running.isEmpty())
        return false;
    refuseWhileBusy(running);
    return true;
}

void MainWindow::readTcpData()
{
    const krv::Reply &r = m_link->lastReply();
    switch (r.cmd) {
    case krv::CMD_LAMP:
        KRV_DEBUG << "IP time" << r.value;
        ui->labelConnectOnOff->setPixmap(r.value == 1 ? pixmapOn : pixmapOff);
        break;
    case krv::CMD_DOWNLOAD:
        KRV_DEBUG << "IP file dev" << r.device << "flen" << r.lengthValue();
        break;
    case krv::CMD_VERSION: {
        const long v = r.lengthValue();
        KRV_DEBUG << "IP version" << Qt::hex << v << Qt::dec;
        m_fwVersion = krv::versionText(v);
        ui->labelVersionKRV->setText(tr("Version: ") + m_fwVersion);
        break;
    }
    case krv::CMD_SERIAL: {
        KRV_DEBUG << "IP Snr" << r.payload;
        const QByteArray serial = krv::serialFromPayload(r.payload);
        std::memset(m_serialNumber, 0, sizeof m_serialNumber);
        std::memcpy(m_serialNumber, serial.constData(), size_t(serial.size()));
        ui->labelConnectOnOff->setPixmap(pixmapOn);
        if (!m_startupPending)
            ui->label_snbr->setText(QString::fromUtf8(m_serialNumber));
        statusBar()->showMessage(tr("IP ") + m_ip_addr + tr(" Verbindung hergestellt."));
        break;
    }
    default:
        // Upload acknowledgements are the transfer's own business; other
        // replies (to 20 and 21) ask for nothing.
        break;
    }
}

void MainWindow::showLinkFailure(DeviceLink::Failure reason, const QString &host)
{
    // A failed exchange, never a cancelled one: that shows nothing.
    const QString text = krv::linkFailureText(reason, host);
    if (reason == DeviceLink::Failure::TooLarge)
        ui->label_status->setText(text);
    statusBar()->showMessage(text);
}

QString MainWindow::noConnectionText(const QString &host) const
{
    return krv::noConnectionText(host);
}

void MainWindow::paceProgress(QProgressBar *bar, int value)
{
    m_pacer->pace(bar, value);
}

void MainWindow::flushProgress()
{
    m_pacer->flush();
}

void MainWindow::showSeriesDownloadCount()
{
    ui->progressBarNetLoad->setRange(0, 0);
    const QString text = tr("Serien werden geladen: %1 Blöcke, %2 Serien empfangen")
                             .arg(m_seriesBlocks)
                             .arg(m_seriesSeen);
    // A busy bar shows no text of its own: the tab's message field carries it.
    ui->plainTextSerieFile->setPlainText(text);
}

// ---- configuration upload -------------------------------------------------

int MainWindow::setPayloadFromJson(ipvalue v)
{
    const int size = m_configPage->setPayloadFromJson(v, m_iphdr, m_payload);
    flushProgress();
    return size;
}

// ---- connection panel and network buttons ----------------------------------

void MainWindow::on_plainTextIp_textChanged()
{
    const QString before = m_ip_addr;
    m_ip_addr = ui->plainTextIp->toPlainText();
    if (m_ip_addr != before) {
        // The lamp and serial number were of the address before.
        ui->labelConnectOnOff->setPixmap(pixmapOff);
        ui->label_snbr->setText(QStringLiteral("?"));
    }
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
    if (m_ip_addr.contains(lineBreaks)) {
        // Enter confirms the address: take it without the break and test it.
        // Requests still running keep the address they started with.
        m_ip_addr.remove(lineBreaks);
        m_ip_addr = m_ip_addr.trimmed();
        ui->plainTextIp->setPlainText(m_ip_addr);
        ui->labelConnectOnOff->setPixmap(pixmapOff);
        if (!krv::isValidInstrumentAddress(m_ip_addr)) {
            statusBar()->showMessage(tr("Ungültige Adresse: %1").arg(m_ip_addr));
            return;
        }
        // What the previous instrument said is no longer true of this one.
        m_ip_received = false;
        m_fwVersion.clear();
        std::memset(m_serialNumber, 0, sizeof m_serialNumber);
        ui->labelVersionKRV->clear();
        ui->label_snbr->setText(QStringLiteral("?"));
        LinkOperation *serial = sendQuery(krv::CMD_SERIAL);
        connect(serial, &LinkOperation::finished, this, [this]() { sendQuery(krv::CMD_VERSION); });
    }
    KRV_DEBUG << "IP changed to" << m_ip_addr;
}

void MainWindow::on_pushButtonConnect_clicked()
{
    sendQuery(krv::CMD_SERIAL);
}

void MainWindow::refuseWhileBusy(const QString &what)
{
    statusBar()->showMessage(krv::stillRunningText(what));
}
