// Series tab: the page (SeriesPage) does the work; the window builds it,
// sends the requests it asks for, keeps what a series download leaves in the
// frame's request header and forwards its slots. The open button belongs to
// the frame's Open dispatch.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>

#include "seriespage.h"
#include "seriestasks.h"

void MainWindow::setupSeriesPage()
{
    m_seriesPage->attach(ui->tab_serie);
    // The energy selector changes the unit of every display at once.
    connect(ui->comboBox_unitEnergy, &QComboBox::currentIndexChanged, m_seriesPage, &SeriesPage::refreshSeriesCharts);
    connect(m_seriesPage, &SeriesPage::loadAsked, this, [this]() {
        krv::setRequest(m_iphdr, krv::CMD_DOWNLOAD, krv::DEV_SERIES, IP_VALUE_ON);
        getServer(&m_iphdr, m_payload);
    });
    connect(m_seriesPage, &SeriesPage::deleteAsked, this, [this]() {
        krv::setRequest(m_iphdr, krv::CMD_DELETE_SERIES, krv::DEV_NONE, IP_VALUE_NONE);
        m_seriesPage->trackDelete(startExchange(m_iphdr, QByteArray()));
    });
    connect(m_seriesPage, &SeriesPage::downloadEnded, this, &MainWindow::seriesDownloadEnded);
    connect(m_seriesPage, &SeriesPage::seriesDownloaded, this, [this]() { ui->tabWidget->setCurrentIndex(1); });
    connect(m_seriesPage, &SeriesPage::transferStatus, ui->label_status, &QLabel::setText);
    connect(m_seriesPage, &SeriesPage::downloadFailed, this, &MainWindow::showDownloadFailure);
}

void MainWindow::seriesDownloadEnded(SeriesGetTask *task)
{
    const DeviceLink::Download &d = task->downloadResult();
    m_iphdr.value = d.end == DeviceLink::DownloadEnd::Complete ? IP_VALUE_MAX : d.lastHeader.value;
    // The download's own count was dropped by the page: its end shows its
    // own text. Other transfers' bars keep their own pace.
    if (task->host() == instrumentAddress())
        m_ip_received = d.failure == DeviceLink::Failure::None;
}

void MainWindow::setShownUnits(const ShownUnits &units)
{
    m_unite = units.energy;
    m_unitt = units.temperature;
    m_unitp = units.pressure;
}

bool MainWindow::parseSeries(eFileSource src)
{
    return m_seriesPage->parseSeries(src, m_file, QString::fromUtf8(m_fileName));
}
bool MainWindow::parseOneSerie(const char *text) { return m_seriesPage->parseOneSerie(text); }
bool MainWindow::seriesCreateCsv(const QString &path) { return m_seriesPage->seriesCreateCsv(path); }

// ---- open button: the frame's Open dispatch for this tab ----

void MainWindow::on_pushButtonGetSeries_3_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Datei series.jsn öffnen"), m_currentDir.absolutePath(),
                                                      tr("Datei (SERIES*.JSN series*.jsn)"));
    if (path.isEmpty())
        return;  // cancelled: nothing to open, nothing to report
    openFileOn(ui->tab_serie, path);
    m_seriesPage->markUnsaved();
}

// ---- forwarders to the page ----

void MainWindow::on_spinBoxSerie_valueChanged(int value) { m_seriesPage->on_spinBoxSerie_valueChanged(value); }
void MainWindow::on_pushButtonGetSeries_2_clicked() { m_seriesPage->on_pushButtonGetSeries_2_clicked(); }
void MainWindow::on_pushButtonSaveSeries_clicked() { m_seriesPage->on_pushButtonSaveSeries_clicked(); }
void MainWindow::on_pushButtonSerieReport_clicked() { m_seriesPage->on_pushButtonSerieReport_clicked(); }
void MainWindow::on_pushButtonClearSeries_2_clicked() { m_seriesPage->on_pushButtonClearSeries_2_clicked(); }
