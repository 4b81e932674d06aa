// The window's side of the device link: what each reply and transfer shows
// (the connection panel, InstrumentPanel, shows the instrument's identity).
// The exchanges themselves run in DeviceLink.

#include "mainwindow.h"
#include "paintgate.h"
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
#include "instrumentpanel.h"
#include "preferences.h"
#include "protocol.h"
#include "remotepanel.h"
#include "senddialogs.h"
#include "seriespage.h"
#include "statuspage.h"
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
    auto *gate = new PaintGate(this);
    connect(m_link, &DeviceLink::blockConnecting, gate, &PaintGate::hold);
    connect(m_link, &DeviceLink::blockRequestOut, gate, &PaintGate::requestOut);
    connect(m_link, &DeviceLink::failed, gate, &PaintGate::release);
    connect(m_link, &DeviceLink::idle, gate, &PaintGate::release);
    connect(m_link, &DeviceLink::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (ui->progressBarNet->maximum() != total)
            ui->progressBarNet->setRange(0, int(total));
        paceProgress(ui->progressBarNet, int(sent));
    });

    m_pacer = new ProgressPacer(this);
    // A series download is counted in blocks and series, its bar runs busy.
    m_seriesPage->setPacer(m_pacer);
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
    LinkOperation *op = m_link->exchange(instrumentAddress(), hdr, payload);
    connect(op, &LinkOperation::finished, this, [this, op]() {
        const DeviceLink::Result &r = op->result();
        // A reply from the instrument that was asked before the address
        // changed ends its request and shows nothing of the old instrument.
        const bool current = op->host() == instrumentAddress();
        if (r.answered) {
            if (current) {
                const bool back = std::exchange(m_linkLost, false);
                m_ip_received = true;
                readTcpData();
                if (back)
                    m_statusPage->remote()->instrumentBack();
            }
        } else if (r.failure != DeviceLink::Failure::Cancelled) {
            if (current) {
                m_ip_received = false;
                if (r.failure != DeviceLink::Failure::BadAddress) {
                    // What the lamps and the serial number said is no longer known.
                    m_linkLost = true;
                    m_statusPage->instrument()->showLost();
                    m_statusPage->remote()->showLost();
                }
            }
            showLinkFailure(r.failure, op->host());
        }
    });
    return op;
}

void MainWindow::startDownload(const ipheader_t &hdr, const QByteArray &framePayload)
{
    // The series page runs its own download (a SeriesGetTask); what is left
    // here is the configuration's.
    if (hdr.device == krv::DEV_SERIES) {
        m_seriesPage->startDownload(hdr, framePayload);
        return;
    }
    LinkOperation *op = m_link->download(instrumentAddress(), hdr, framePayload);
    m_configPage->trackDownload(op);
    connect(op, &LinkOperation::finished, this, [this, op]() { downloadFinished(op); });
}

void MainWindow::downloadFinished(LinkOperation *op)
{
    const DeviceLink::Download &d = op->downloadResult();
    if (d.failure == DeviceLink::Failure::Busy)
        return;   // refused: the running download goes on
    m_iphdr.value = d.lastHeader.value;
    flushProgress();
    if (op->host() == instrumentAddress())
        m_ip_received = d.failure == DeviceLink::Failure::None;
    switch (d.end) {
    case DeviceLink::DownloadEnd::Complete:
        m_iphdr.value = IP_VALUE_MAX;
        m_configPage->downloadFinished(op);
        break;
    case DeviceLink::DownloadEnd::Empty:
        break;
    case DeviceLink::DownloadEnd::Failed: {
        // Nothing half arrived is taken over.
        showDownloadFailure(d, op->host());
        // The tab the load was asked on says it too, not only the status bar.
        if (d.failure != DeviceLink::Failure::None)
            m_configPage->downloadFinished(op);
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
        if (send->host() == instrumentAddress())
            m_ip_received = u->failure == DeviceLink::Failure::None;
    }
    if (!send->uploadConfirmed()) {
        m_pacer->drop(ui->progressBarNet);
        ui->progressBarNet->setValue(0);
    }
}

QString MainWindow::runningTransfer() const
{
    // One transfer with the instrument at a time: they share the
    // instrument's one file transfer state, and an update restarts it.
    if (m_configPage->downloadRunning())
        return tr("Das Laden der Konfiguration");
    if (m_seriesPage->downloadRunning())
        return tr("Das Laden der Serien");
    if (m_configPage->sendRunning())
        return tr("Das Senden der Konfiguration");
    if (m_seriesPage->deleteRunning())
        return tr("Das Löschen der Serien");
    if (m_statusPage->firmware() && m_statusPage->firmware()->updateRunning())
        return tr("Das Firmware-Update");
    return QString();
}

QString MainWindow::instrumentAddress() const { return m_statusPage->instrument()->address(); }
QString MainWindow::firmwareVersion() const { return m_statusPage->instrument()->firmwareVersion(); }
QByteArray MainWindow::serialNumber() const { return m_statusPage->instrument()->serialNumber(); }

bool MainWindow::instrumentUpdating() const
{
    return m_firmware && m_firmware->busy();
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
    // Upload acknowledgements are the transfer's own business; replies to
    // 20 and 21 ask for nothing; a download's header is only logged.
    const krv::Reply &r = m_link->lastReply();
    if (r.cmd == krv::CMD_DOWNLOAD)
        KRV_DEBUG << "IP file dev" << r.device << "flen" << r.lengthValue();
    m_statusPage->instrument()->showReply(r, m_startupPending);
}

void MainWindow::showDownloadFailure(const DeviceLink::Download &d, const QString &host)
{
    const QString text = krv::transferAbortText(d);
    if (text.isEmpty() && d.failure != DeviceLink::Failure::None)
        showLinkFailure(d.failure, host);
    if (!text.isEmpty()) {
        ui->label_status->setText(text);
        statusBar()->showMessage(text);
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

// ---- configuration upload -------------------------------------------------

int MainWindow::setPayloadFromJson(ipvalue v)
{
    const int size = m_configPage->setPayloadFromJson(v, m_iphdr, m_payload);
    flushProgress();
    return size;
}

// ---- InstrumentPanel --------------------------------------------------------

void MainWindow::on_plainTextIp_textChanged() { m_statusPage->instrument()->addressEdited(); }
void MainWindow::on_pushButtonConnect_clicked() { m_statusPage->instrument()->connectPressed(); }

// ---- network buttons ---------------------------------------------------------

void MainWindow::refuseWhileBusy(const QString &what)
{
    statusBar()->showMessage(krv::stillRunningText(what));
}
