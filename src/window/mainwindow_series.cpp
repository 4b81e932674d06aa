// Series tab: reading series documents into the block, showing one series,
// the four buttons, and writing the CSV and TXT exports.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QStatusBar>

#include "filewrite.h"
#include "seriesdoc.h"
#include "seriesexport.h"
#include "seriesreport.h"
#include "pushreceiver.h"
#include "seriestasks.h"
#include "transferbutton.h"

namespace {

const char *const kDeleteButtonLoaded = "background-color: rgb(237, 51, 59); color: rgb(255,255,255)";

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    return krv::writeFileWhole(path, bytes);
}

} // namespace

void MainWindow::on_spinBoxSerie_valueChanged(int value)
{
    const int r = value - 1;
    if (r < 0 || r >= kMaxSeries)
        return;
    const krv::SerieDisplay d = krv::serieDisplay(m_series.serie[r], m_unite, m_unitt, m_unitp);
    ui->label_SerName->setText(d.name);
    ui->label_SerDate->setText(d.date);
    ui->label_SerTime->setText(d.time);
    ui->label_SerTemp->setText(d.temperature);
    ui->label_SerHum->setText(d.humidity);
    ui->label_SerSorte->setText(d.sorte);
    ui->label_SerNote->setText(d.note);
    ui->label_serie_wt1->setText(d.wcText[0]);
    ui->label_serie_wt2->setText(d.wcText[1]);
    ui->label_serie_wc1->setText(d.wcName[0]);
    ui->label_serie_wc2->setText(d.wcName[1]);
    ui->checkBoxWsel2->setChecked(d.wcSelected[1]);
    ui->checkBoxWsel1->setChecked(d.wcSelected[0]);
    // 0xFF marks a name the instrument never set. Right after a load the
    // label keeps its text; moved to by the selector, the series shows its
    // own (empty) name rather than the one of the series shown before.
    const bool browsed = sender() == ui->spinBoxSerie;
    if (!d.userUnset)
        ui->label_serie_user_2->setText(d.user);
    else if (browsed)
        ui->label_serie_user_2->clear();
    if (!d.glueUnset)
        ui->label_serie_kleber->setText(d.glue);
    else if (browsed)
        ui->label_serie_kleber->clear();
    ui->label_serie_mb->setText(d.mb);
    ui->label_SerSchnitt->setText(d.direction);
    ui->label_SerPTime->setText(d.pressTime);
    if (!d.pressure.isEmpty())
        ui->label_SerPDruck->setText(d.pressure);
    ui->label_EkinAv_2->setText(d.ekinAv);
    ui->label_EpotAv_2->setText(d.epotAv);
    ui->label_EkinDev_2->setText(d.ekinDev);
    ui->label_EpotDev_2->setText(d.epotDev);
    QLabel *const ekin[kMaxProbes] = {ui->label_Ekin_2, ui->label_Ekin_3, ui->label_Ekin_4, ui->label_Ekin_5,
                                      ui->label_Ekin_6, ui->label_Ekin_7, ui->label_Ekin_8, ui->label_Ekin_9,
                                      ui->label_Ekin_10, ui->label_Ekin_11};
    QLabel *const epot[kMaxProbes] = {ui->label_Epot_2, ui->label_Epot_3, ui->label_Epot_4, ui->label_Epot_5,
                                      ui->label_Epot_6, ui->label_Epot_7, ui->label_Epot_8, ui->label_Epot_9,
                                      ui->label_Epot_10, ui->label_Epot_11};
    for (int j = 0; j < kMaxProbes; ++j) {
        ekin[j]->setText(d.ekin[j]);
        epot[j]->setText(d.epot[j]);
    }
    ui->label_delprb->setText(d.delProbes);
    ui->label_Min_Epot->setText(d.epotMin);
    ui->label_Max_Epot->setText(d.epotMax);
    ui->label_Min_Ekin->setText(d.ekinMin);
    ui->label_Max_Ekin->setText(d.ekinMax);
    refreshSeriesCharts();
}

void MainWindow::on_pushButtonGetSeries_3_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Datei series.jsn öffnen"), m_currentDir.absolutePath(),
                                                      tr("Datei (SERIES*.JSN series*.jsn)"));
    if (path.isEmpty())
        return;  // cancelled: nothing to open, nothing to report
    openFileOn(ui->tab_serie, path);
    ui->checkBoxSeriesSaved->setChecked(false);
}

void MainWindow::on_pushButtonGetSeries_2_clicked()
{
    if (live(m_seriesDownload)) {
        // The button reads "Abbrechen" while its download runs.
        if (pressCancels(ui->pushButtonGetSeries_2, tr("Das Laden der Serien")) && m_seriesTask)
            m_seriesTask->cancel();
        return;
    }
    if (refuseWhileTransfer())
        return;
    qDebug() << "Get series file";
    ui->progressBarNetLoad->setValue(0);
    ui->progressBarNetLoad->setMinimum(0);
    ui->progressBarNetLoad->setMaximum(100);
    serieFileReceived = 0;
    m_seriesBlocks = 0;
    m_seriesSeen = 0;
    krv::setRequest(m_iphdr, krv::CMD_DOWNLOAD, krv::DEV_SERIES, IP_VALUE_ON);
    m_ipFileSer.clear();
    getServer(&m_iphdr, m_payload);
    ui->checkBoxSeriesSaved->setChecked(false);
}

void MainWindow::on_pushButtonSaveSeries_clicked()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString dir = QFileDialog::getExistingDirectory(this, tr("Choose Directory"), put_filePath,
                                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (dir.isEmpty())
        return;  // cancelled: the export directory stays, no file is written
    put_filePath = dir;
    ui->label_path->setText(put_filePath);
    // Series pushed in remote mode count too: they are kept so that they can
    // be saved, even when no series file was loaded.
    if (!ui->checkBoxSeriesLoaded_2->isChecked() && m_series.nbSeries == 0) {
        statusBar()->showMessage(tr("Serien nicht geladen!"));
        return;
    }
    const QString path = krv::seriesCsvPath(put_filePath, now);
    statusBar()->showMessage(tr("Serien speichern als.. series.csv"));
    if (seriesCreateCsv(path))
        ui->checkBoxSeriesSaved->setChecked(true);
}

void MainWindow::on_pushButtonSerieReport_clicked()
{
    if (m_series.nbSeries == 0) {
        statusBar()->showMessage(tr("Serien nicht geladen!"));
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QString path = QFileDialog::getSaveFileName(this, tr("Bericht speichern"), krv::seriesReportPath(put_filePath, now),
                                                      tr("PDF-Dateien (*.pdf)"));
    if (path.isEmpty())
        return;
    krv::SeriesReportInput in;
    in.block = &m_series;
    in.info = seriesExportInfo();
    in.when = now;
    // Series from a file name that file; the instrument named is the one connected, not theirs.
    const QString shown = ui->plainTextSerieFile->toPlainText();
    if (shown.contains(QLatin1String("jsn"), Qt::CaseInsensitive) && QFileInfo(shown).isFile())
        in.sourceFile = QFileInfo(shown).fileName();
    const QByteArray pdf = krv::seriesReportPdf(in);
    if (pdf.isEmpty() || !writeWhole(path, pdf)) {
        statusBar()->showMessage(tr("Datei %1 konnte nicht geschrieben werden!").arg(QDir::toNativeSeparators(path)));
        return;
    }
    statusBar()->showMessage(tr("Bericht %1 geschrieben").arg(QDir::toNativeSeparators(path)));
}

void MainWindow::on_pushButtonClearSeries_2_clicked()
{
    qDebug() << "Clear series file";
    if (!ui->checkBoxSeriesLoaded_2->isChecked())
        return;
    if (refuseWhileTransfer())
        return;
    QMessageBox box(this);
    box.setStyleSheet(tr("QWidget{ background-color: rgb(210,220,220)}"));
    box.setIcon(QMessageBox::Information);
    m_font.setPixelSize(14);
    m_font.setBold(true);
    box.setFont(m_font);
    // What goes cannot be fetched again; only a saved copy keeps it.
    box.setInformativeText(tr("Wollen Sie wirklich alle Serien löschen?") + QLatin1Char('\n')
                           + tr("Die Serien werden auf dem vask KRV gelöscht und können nicht wiederhergestellt werden.")
                           + QLatin1Char('\n')
                           + (ui->checkBoxSeriesSaved->isChecked()
                                  ? tr("Die geladenen Serien sind als .csv Datei gespeichert.")
                                  : tr("Die geladenen Serien sind noch nicht als .csv Datei gespeichert!")));
    QPushButton *no = box.addButton(tr("Nein"), QMessageBox::ActionRole);
    QPushButton *yes = box.addButton(tr("Ja"), QMessageBox::ActionRole);
    box.setDefaultButton(no);
    box.exec();
    if (box.clickedButton() == yes && refuseWhileTransfer())
        return;   // started while the question was open
    if (box.clickedButton() == yes) {
        qDebug() << "Alle Serien löschen..";
        krv::setRequest(m_iphdr, krv::CMD_DELETE_SERIES, krv::DEV_NONE, IP_VALUE_NONE);
        LinkOperation *op = startExchange(m_iphdr, QByteArray());
        m_seriesDelete = op;
        connect(op, &LinkOperation::finished, this, [this, op]() {
            const DeviceLink::Result &r = op->result();
            if (r.answered || r.failure != DeviceLink::Failure::Cancelled)
                statusBar()->showMessage(krv::seriesDeleteVerdict(r, op->host()).text);
        });
    } else if (box.clickedButton() == no) {
        qDebug() << "Serien nicht löschen.";
    }
    m_font.setPixelSize(12);
}

// The captions that name the units of the series tab, in brackets as the
// form shows them before anything is loaded.
static void showUnitCaptions(Ui::MainWindow *ui, int unite, int unitt, int unitp)
{
    const QString energy = QLatin1Char('[') + krv::energyUnitCaption(unite) + QLatin1Char(']');
    ui->label_ekin->setText(energy);
    ui->label_epot->setText(energy);
    ui->label_tmp_2->setText(QLatin1Char('[') + krv::temperatureUnitCaption(unitt) + QLatin1Char(']'));
    const QString pressure = krv::pressureUnitCaption(unitp);
    if (!pressure.isEmpty())
        ui->label_seriep->setText(pressure);
}

// Units from a series document, and the captions that name them.
static void applySeriesUnits(Ui::MainWindow *ui, const krv::SeriesUnits &u, int &unite, int &unitt, int &unitp)
{
    u.applyTo(unite, unitt, unitp);
    showUnitCaptions(ui, unite, unitt, unitp);
}

void MainWindow::redrawShownSeries()
{
    // Numbers and the captions of their units change together: a value is
    // never shown under the caption of another unit.
    showUnitCaptions(ui, m_unite, m_unitt, m_unitp);
    if (m_series.nbSeries > 0)
        on_spinBoxSerie_valueChanged(ui->spinBoxSerie->value());
    else
        refreshSeriesCharts();
}

void MainWindow::showSeriesButtons()
{
    // Pushed series count too: they are kept so that they can be saved.
    const bool loaded = ui->checkBoxSeriesLoaded_2->isChecked();
    ui->pushButtonSaveSeries->setEnabled(loaded || m_series.nbSeries > 0);
    ui->pushButtonSerieReport->setEnabled(m_series.nbSeries > 0);
    ui->pushButtonClearSeries_2->setEnabled(loaded);
}

void MainWindow::startSeriesDownload(const ipheader_t &hdr, const QByteArray &framePayload)
{
    auto *task = new SeriesGetTask(m_link, m_ip_addr, this);
    // The connection panel knows the instrument: the task asks nothing but
    // the series, and reads them over the block as it is now.
    task->setIdentity(krv::fieldBytes(m_serialNumber), m_fwVersion);
    task->setStartBlock(m_series);
    task->setRequest(hdr, framePayload);
    connect(task, &InstrumentTask::progress, this, [this](int percent) { serieFileReceived = percent; });
    connect(task, &SeriesGetTask::blocksReceived, this, [this](int blocks, int series) {
        m_seriesBlocks = blocks;
        m_seriesSeen = series;
        paceProgress(ui->progressBarNetLoad, 0);
    });
    connect(task, &InstrumentTask::finished, this, [this, task]() {
        showRunning(ui->pushButtonGetSeries_2, false);
        seriesDownloadFinished(task);
        task->deleteLater();
    });
    showRunning(ui->pushButtonGetSeries_2, true);
    task->start();
    m_seriesTask = task;
    m_seriesDownload = task->operation();
}

void MainWindow::seriesDownloadFinished(SeriesGetTask *task)
{
    const DeviceLink::Download &d = task->downloadResult();
    if (d.failure == DeviceLink::Failure::Busy)
        return;   // refused: the running download goes on
    m_iphdr.value = d.lastHeader.value;
    flushProgress();
    ui->progressBarNetLoad->setRange(0, 100);   // no longer busy, whatever the end
    if (task->host() == m_ip_addr)
        m_ip_received = d.failure == DeviceLink::Failure::None;
    switch (d.end) {
    case DeviceLink::DownloadEnd::Complete:
        m_iphdr.value = IP_VALUE_MAX;
        m_ipFileSer = d.document;
        ui->progressBarNetLoad->setValue(100);
        showSeriesReceived();
        if (task->readResult().status == krv::SeriesDocStatus::Accepted)
            m_series = task->block();
        showSeriesRead(task->readResult(), SOURCE_NET, QString());
        ui->tabWidget->setCurrentIndex(1);
        break;
    case DeviceLink::DownloadEnd::Empty:
        KRV_DEBUG << "IP file series empty..";
        ui->label_status->setText(task->text());
        ui->plainTextSerieFile->setPlainText(task->text());
        break;
    case DeviceLink::DownloadEnd::Failed: {
        // Nothing half arrived is taken over.
        m_pacer->drop(ui->progressBarNetLoad);
        ui->progressBarNetLoad->setValue(0);
        showDownloadFailure(d, task->host());
        // The series tab, where the load was asked, says it too.
        if (d.failure != DeviceLink::Failure::None)
            ui->plainTextSerieFile->setPlainText(statusBar()->currentMessage());
        break;
    }
    }
}

void MainWindow::showSeriesReceived()
{
    m_jsonFile = m_ipFileSer;
    ui->plainTextSerieFile->setPlainText(tr("Über Netzwerk empfangen, Datei speichern als .CSV"));
    statusBar()->showMessage(tr("Serie über Netzwerk geladen"));
}

bool MainWindow::parseSeries(eFileSource src)
{
    QString source;
    if (src == SOURCE_NET) {
        showSeriesReceived();
    } else if (src == SOURCE_FILE) {
        if (!m_file || (!m_file->isOpen() && !m_file->open(QIODevice::ReadOnly | QIODevice::Text)))
            return false;
        // One byte past the bound is enough to know the document is refused.
        m_jsonFile = m_file->read(krv::kMaxSeriesBytes + 1);
        source = QString::fromUtf8(m_fileName);
        ui->plainTextSerieFile->setPlainText(source);
    } else {
        return false;
    }
    return showSeriesRead(krv::readSeriesDocument(m_jsonFile.constData(), m_series), src, source);
}

bool MainWindow::showSeriesRead(const krv::SeriesReadResult &r, eFileSource src, const QString &source)
{
    if (r.status != krv::SeriesDocStatus::Accepted) {
        // Nothing of the block, the units or the tab has changed.
        const QString why = krv::seriesRefusalText(r);
        qDebug().noquote() << "JSN: series not loaded:" << why;
        statusBar()->showMessage(source.isEmpty() ? why : why + QLatin1Char(' ') + source);
        ui->plainTextSerieFile->setPlainText(source.isEmpty() ? why : source + QLatin1Char('\n') + why);
        return false;
    }

    applySeriesUnits(ui, r.units, m_unite, m_unitt, m_unitp);
    {
        const QSignalBlocker block(ui->spinBoxSerie);
        ui->spinBoxSerie->setRange(1, std::max(1, r.stored));
        ui->spinBoxSerie->setValue(1);
    }
    ui->label_NbSer->setText(QString::number(r.stored));
    if (r.stored > 0)
        on_spinBoxSerie_valueChanged(1);
    refreshSeriesCharts();

    if (r.dropped > 0)
        qDebug() << "JSN: series dropped" << r.dropped;
    statusBar()->showMessage(krv::seriesStatusText(r, src == SOURCE_NET, source));
    ui->checkBoxSeriesLoaded_2->setChecked(true);
    showSeriesButtons();
    if (ui->pushButtonClearSeries_2->styleSheet() != QLatin1String(kDeleteButtonLoaded))  // re-polishing costs
        ui->pushButtonClearSeries_2->setStyleSheet(QLatin1String(kDeleteButtonLoaded));
    return true;
}

bool MainWindow::parseOneSerie(const char *text)
{
    return showOneSerie(krv::parseOneSerieDocument(text));
}

bool MainWindow::showOneSerie(const krv::OneSerieDocument &doc)
{
    const krv::SeriesReadResult r = krv::storeOneSerie(doc, m_series);
    if (r.status == krv::SeriesDocStatus::TooLarge)
        statusBar()->showMessage(tr("Serien nicht geladen: das Dokument ist zu groß."));
    if (r.status != krv::SeriesDocStatus::Accepted)
        return false;  // another document version is read as nothing, like broken text

    applySeriesUnits(ui, r.units, m_unite, m_unitt, m_unitp);
    if (r.stored > 0) {
        const int n = r.lastRecord + 1;
        {
            const QSignalBlocker block(ui->spinBoxSerie);
            ui->spinBoxSerie->setRange(1, n);
            ui->spinBoxSerie->setValue(n);
        }
        ui->label_NbSer->setText(QString::number(n));
        on_spinBoxSerie_valueChanged(n);
        showSeriesButtons();
    }
    if (r.droppedOldest) {
        qDebug() << "JSN: block full, oldest series dropped";
        statusBar()->showMessage(tr("Serienspeicher voll: älteste Serie \"%1\" entfernt")
                                     .arg(QString::fromUtf8(r.droppedName)));
    }
    return true;
}

krv::SeriesExportInfo MainWindow::seriesExportInfo() const
{
    krv::SeriesExportInfo info;
    info.unitE = m_unite;
    info.unitT = m_unitt;
    info.unitP = m_unitp;
    info.serialNumber = krv::fieldBytes(m_serialNumber);
    info.fwVersion = m_fwVersion.toUtf8();
    return info;
}

bool MainWindow::seriesCreateCsv(const QString &path)
{
    const krv::SeriesExportInfo info = seriesExportInfo();
    if (!writeWhole(path, krv::seriesCsv(m_series, info))) {
        qDebug().noquote() << "JSN: ERR: file failed" << path;
        statusBar()->showMessage(tr("Datei %1 konnte nicht geschrieben werden!").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    qDebug().noquote() << "csv: written" << path;
    ui->plainTextSerieFile->setPlainText(path);
    statusBar()->showMessage(tr("Save File %1 written").arg(QDir::toNativeSeparators(path)));
    return true;
}
