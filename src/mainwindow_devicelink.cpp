// The window's side of the device link: what each reply and transfer shows,
// and the connection panel of the network tab. The exchanges themselves run
// in DeviceLink.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <utility>
#include <cjson/cJSON.h>
#include <cstring>

#include "protocol.h"

namespace {
// Progress bars are painted at most about once per frame: a block of a
// transfer takes less time than painting the bar.
constexpr int kProgressPaceMs = 16;
} // namespace

// ---- exchange -------------------------------------------------------------

void MainWindow::setupDeviceLink()
{
    // The link takes its port and both timeouts from the window's fields, so m_PORT and
    // m_endpoints must be set before setupDeviceLink runs.
    DeviceLinkSettings s;
    s.port = quint16(m_PORT);
    s.connectTimeoutMs = m_endpoints.connectTimeoutMs;
    s.replyTimeoutMs = m_endpoints.replyTimeoutMs;
    m_link = new DeviceLink(s, this);
    // The reply is stored before readTcpData runs because readTcpData reads only m_lastReply, not
    // the signal's argument.
    connect(m_link, &DeviceLink::replyReceived, this, [this](const krv::Reply &reply) {
        m_ip_received = true;
        m_lastReply = reply;
        readTcpData();
    });
    connect(m_link, &DeviceLink::failed, this, &MainWindow::showLinkFailure);
    // Only Next steps of a series download move the load bar. Configuration downloads and every
    // other step leave it unchanged, and the third argument is ignored.
    connect(m_link, &DeviceLink::downloadBlock, this, [this](uint8_t device, uint8_t value, int) {
        if (device == krv::DEV_SERIES && krv::downloadStep(value) == krv::DownloadStep::Next) {
            serieFileReceived = krv::seriesProgressAfterNext(serieFileReceived);
            paceProgress(ui->progressBarNetLoad, serieFileReceived);
        }
    });
    connect(m_link, &DeviceLink::uploadProgress, this,
            [this](qint64 sent, qint64) { paceProgress(ui->progressBarNet, int(sent)); });
    connect(m_link, &DeviceLink::uploadSent, this, &MainWindow::showUploadSent);

    // After each paint, this single-shot timer opens a 16 ms window. Values that arrive inside it
    // wait in m_pendingProgress until the timeout paints them.
    m_progressPace = new QTimer(this);
    m_progressPace->setSingleShot(true);
    m_progressPace->setInterval(kProgressPaceMs);
    connect(m_progressPace, &QTimer::timeout, this, &MainWindow::flushProgress);
}

void MainWindow::getServer(ipheader_t *hdr, char *payload)
{
    // The host is set on every call, so an address edited since the last request is the one used.
    m_link->setHost(m_ip_addr);
    // Cleared first, so code running inside the waits sees false until a reply arrives.
    m_ip_received = false;
    // A null payload becomes an empty frame payload rather than being read.
    const QByteArray framePayload(payload ? payload : "");
    bool answered = false;
    // Only ON download requests for the configuration or series devices take the multi-block
    // download. An upload goes block by block only for the configuration, once setPayloadFromJson
    // has prepared it and while none is running; anything else is a single exchange.
    const bool download = hdr->cmd == krv::CMD_DOWNLOAD && hdr->value == IP_VALUE_ON
                          && (hdr->device == krv::DEV_CONFIG || hdr->device == krv::DEV_SERIES);
    if (download) {
        answered = runDownload(hdr, framePayload);
    } else if (hdr->cmd == krv::CMD_UPLOAD && hdr->device == krv::DEV_CONFIG && m_link->uploadPrepared()
               && !m_link->uploadRunning()) {
        const DeviceLink::Upload u = m_link->upload(*hdr, framePayload);
        // The shared header and payload persist as the last frame left them.
        *hdr = u.lastHeader;
        if (payload)
            qstrncpy(payload, u.lastPayload.constData(), krv::kPayloadBufSize);
        answered = u.failure == DeviceLink::Failure::None;
    } else {
        answered = m_link->exchange(*hdr, framePayload).answered;
    }
    // Paints whatever the pacing held back, so the bars show their final values when the call
    // returns.
    flushProgress();
    // Requests that ran inside this one's waits have set it for themselves.
    m_ip_received = answered;
}

bool MainWindow::runDownload(ipheader_t *hdr, const QByteArray &framePayload)
{
    const uint8_t device = hdr->device;
    const DeviceLink::Download d = m_link->download(*hdr, framePayload);
    // A busy link returns at once and leaves hdr untouched. Every other failure still copies the
    // value back and goes through the end cases below.
    if (d.failure == DeviceLink::Failure::Busy)
        return false;
    hdr->value = d.lastHeader.value;
    switch (d.end) {
    case DeviceLink::DownloadEnd::Complete:
        // Marks the shared request header m_iphdr as finished, even when hdr points at another
        // header.
        m_iphdr.value = IP_VALUE_MAX;
        if (device == krv::DEV_CONFIG) {
            m_ipFileCfg = d.document;
            if (openJsonFile(SOURCE_NET)) {
                ui->label_status->setText(QStringLiteral("Konfiguration geladen. "));
                ui->plainTextIpAddress->setPlainText(m_ip_addr);
                KRV_DEBUG << "JSN: switch to settings tab";
                ui->tabWidget->setCurrentIndex(0);
            }
        } else {
            m_ipFileSer = d.document;
            // The bar is forced to 100 and painted before parseSeries runs, so it shows full
            // during the parse.
            paceProgress(ui->progressBarNetLoad, 100);
            flushProgress();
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
    case DeviceLink::DownloadEnd::Failed:
        // Nothing half arrived is parsed.
        break;
    }
    // Reports whether the transfer ran without failure, whatever end it reached; an Empty end with
    // no failure returns true.
    return d.failure == DeviceLink::Failure::None;
}

void MainWindow::readTcpData()
{
    const krv::Reply &r = m_lastReply;
    switch (r.cmd) {
    case krv::CMD_LAMP:
        KRV_DEBUG << "IP time" << r.value;
        // A value of 1 shows the lamp on; any other value shows it off.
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
        // timerUpdate's restart watch waits for this flag in its fourth step.
        m_versionReceived = true;
        break;
    }
    case krv::CMD_SERIAL: {
        KRV_DEBUG << "IP Snr" << r.payload;
        const QByteArray serial = krv::serialFromPayload(r.payload);
        // Zeroing first keeps a shorter serial from leaving the tail of an earlier, longer one in
        // the buffer.
        std::memset(m_serialNumber, 0, sizeof m_serialNumber);
        std::memcpy(m_serialNumber, serial.constData(), size_t(serial.size()));
        ui->labelConnectOnOff->setPixmap(pixmapOn);
        statusBar()->showMessage(tr("IP ") + m_link->host() + tr(" Verbindung hergestellt."));
        break;
    }
    default:
        // Upload acknowledgements are the transfer's own business; other
        // replies (to 20 and 21) ask for nothing.
        break;
    }
}

void MainWindow::showLinkFailure(DeviceLink::Failure reason)
{
    // Every failure clears the answered flag. TooLarge gets its own text on both the status label
    // and the status bar; all other reasons point the operator at the address.
    m_ip_received = false;
    if (reason == DeviceLink::Failure::TooLarge) {
        const QString text = tr("Übertragung abgebrochen: das Dokument ist zu groß!");
        ui->label_status->setText(text);
        statusBar()->showMessage(text);
        return;
    }
    statusBar()->showMessage(tr("IP ") + m_link->host() + tr(" keine Verbindung, prüfe IP Adresse!"));
}

void MainWindow::paceProgress(QProgressBar *bar, int value)
{
    // The latest value for each bar wins, and an earlier pending value for the same bar is
    // overwritten. For values at 0, 5 and 12 ms, the first is painted at once, the 5 ms value is
    // replaced by the 12 ms one, and that is painted at the 16 ms timeout.
    m_pendingProgress[bar] = value;
    if (!m_progressPace->isActive()) {
        flushProgress();
        m_progressPace->start();
    }
}

void MainWindow::flushProgress()
{
    // The map is emptied before painting, so each held value is painted only once.
    const auto pending = std::exchange(m_pendingProgress, {});
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        it.key()->setValue(it.value());
}

// ---- configuration upload -------------------------------------------------

int MainWindow::setPayloadFromJson(ipvalue v)
{
    // The return is the size of the block placed in m_payload, and 0 means there is nothing to
    // send.
    int size = 0;
    switch (v) {
    case IP_VALUE_ON:
    case IP_VALUE_OFF: {
        // For any device other than the configuration, ON and OFF send an empty payload.
        if (m_iphdr.device != krv::DEV_CONFIG) {
            m_payload[0] = 0;
            return 0;
        }
        // A running upload keeps its data: the JSON is not built or prepared again.
        if (m_link->uploadRunning())
            return 0;
        char *text = settingsCreateJson();
        if (!text) {
            KRV_DEBUG << "JSN: no file.";
            return 0;
        }
        m_link->prepareUpload(QByteArray(text));
        // QByteArray(const char*) copies the text, so the cJSON buffer can be freed right after
        // prepareUpload.
        cJSON_free(text);
        m_fmax = m_link->uploadTotal();
        KRV_DEBUG << "Json File ON size" << m_fmax;
        ui->progressBarNetLoad->setValue(0);
        // The load bar counts in percent, while the upload bar below counts in bytes up to the
        // document's total size.
        ui->progressBarNetLoad->setRange(0, 100);
        ui->progressBarNet->setValue(0);
        ui->progressBarNet->setRange(0, int(m_fmax));
        size = m_link->nextUploadBlock(m_iphdr, m_payload);
        break;
    }
    case IP_VALUE_TOGGLE:
        size = m_link->nextUploadBlock(m_iphdr, m_payload);
        KRV_DEBUG << "Json File send size" << size << "Json File TOGGLE remain" << m_link->uploadRemaining();
        // When this block leaves nothing remaining, the sent state is shown at once.
        if (m_link->uploadPrepared() && m_link->uploadRemaining() == 0 && m_iphdr.device == krv::DEV_CONFIG)
            showUploadSent();
        break;
    case IP_VALUE_MAX:
    default:
        KRV_DEBUG << "Json File MAX remain !" << m_link->uploadRemaining();
        break;
    }
    flushProgress();
    return size;
}

void MainWindow::showUploadSent()
{
    ui->label_status->setText(QStringLiteral("Konfiguration gesendet. "));
    ui->checkBoxSettingsSaved->setChecked(true);
    ui->plainTextConfig->setPlainText(tr("Konfiguration zu KRV gesendet."));
}

// ---- connection panel and network buttons ----------------------------------

void MainWindow::on_plainTextIp_textChanged()
{
    m_ip_addr = ui->plainTextIp->toPlainText();
    // Matches CR, LF and the Unicode line and paragraph separators.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
    if (m_ip_addr.contains(lineBreaks)) {
        // Enter confirms the address: take it without the break and test it.
        m_ip_addr.remove(lineBreaks);
        // setPlainText fires this slot again. The second pass finds no break, so it only stores
        // the address and logs it.
        ui->plainTextIp->setPlainText(m_ip_addr);
        ui->labelConnectOnOff->setPixmap(pixmapOff);
        // Serial and version are asked one after the other, each in its own blocking getServer
        // call; the serial reply turns the lamp back on.
        krv::setRequest(m_iphdr, krv::CMD_SERIAL, krv::DEV_INSTRUMENT, IP_VALUE_NONE);
        getServer(&m_iphdr, m_payload);
        krv::setRequest(m_iphdr, krv::CMD_VERSION, krv::DEV_INSTRUMENT, IP_VALUE_NONE);
        getServer(&m_iphdr, m_payload);
    }
    KRV_DEBUG << "IP changed to" << m_ip_addr;
}

void MainWindow::on_pushButtonConnect_clicked()
{
    krv::setRequest(m_iphdr, krv::CMD_SERIAL, krv::DEV_INSTRUMENT, IP_VALUE_NONE);
    getServer(&m_iphdr, m_payload);
}

void MainWindow::on_pushButtonGetSettings_2_clicked()
{
    if (m_link->downloadRunning(krv::DEV_CONFIG)) {
        // Pressed inside its own download's wait: leave everything as it is.
        KRV_DEBUG << "IP transfer already running, dev" << krv::DEV_CONFIG;
        return;
    }
    krv::setRequest(m_iphdr, krv::CMD_DOWNLOAD, krv::DEV_CONFIG, IP_VALUE_ON);
    // Cleared so that only this download's document can fill it.
    m_ipFileCfg.clear();
    getServer(&m_iphdr, m_payload);
    // Unchecked after getServer returns, so the flag also ends up cleared after a completed
    // download.
    ui->checkBoxSettingsSaved->setChecked(false);
}

void MainWindow::on_pushButtonSetSettings_2_clicked()
{
    // An upload needs a configuration first, which checkBoxSettingsLoaded_2 marks as present.
    if (!ui->checkBoxSettingsLoaded_2->isChecked()) {
        ui->label_status->setText(tr("Bitte erst eine Konfiguration laden!"));
        return;
    }
    if (m_link->uploadRunning()) {
        // This click came from inside the running upload's wait; a second
        // one would interleave its blocks with the first.
        KRV_DEBUG << "IP upload already running";
        return;
    }
    ui->label_status->setText(QStringLiteral(" "));
    krv::setRequest(m_iphdr, krv::CMD_UPLOAD, krv::DEV_CONFIG, IP_VALUE_ON);
    // A size of 0 means there is nothing to send: a non-configuration device, an upload already
    // running or no JSON text. cancelUpload then drops any preparation.
    if (setPayloadFromJson(IP_VALUE_ON) > 0)
        getServer(&m_iphdr, m_payload);
    else
        m_link->cancelUpload();
}
