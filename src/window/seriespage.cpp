// The series tab: reading series documents into the block, showing one
// series, the four buttons, the series download, the CSV and PDF exports and
// the chart window.
#include "seriespage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "pagestyles.h"
#include "filewrite.h"
#include "pagehost.h"
#include "serieschartwindow.h"
#include "seriesexport.h"
#include "seriesreport.h"
#include "seriestasks.h"
#include "transferbutton.h"

namespace {

const char *const kDeleteButtonLoaded = "background-color: rgb(237, 51, 59); color: rgb(255,255,255)";

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    return krv::writeFileWhole(path, bytes);
}

bool live(const QPointer<LinkOperation> &op) { return op && !op->isFinished(); }

} // namespace

SeriesPage::SeriesPage(PageHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
}

void SeriesPage::attach(QWidget *tab)
{
    ui->tab_serie = tab;
    const auto find = [tab](auto *&widget, const char *name) {
        widget = tab->findChild<std::remove_reference_t<decltype(*widget)> *>(QLatin1String(name));
        if (!widget)
            qWarning("series tab: widget %s missing", name);
    };
#define KRV_FIND(name) find(ui->name, #name)
    KRV_FIND(spinBoxSerie);
    KRV_FIND(progressBarNetLoad);
    KRV_FIND(plainTextSerieFile);
    KRV_FIND(checkBoxSeriesLoaded_2);
    KRV_FIND(checkBoxSeriesSaved);
    KRV_FIND(checkBoxWsel1);
    KRV_FIND(checkBoxWsel2);
    KRV_FIND(pushButtonGetSeries_2);
    KRV_FIND(pushButtonSaveSeries);
    KRV_FIND(pushButtonSerieReport);
    KRV_FIND(pushButtonClearSeries_2);
    KRV_FIND(verticalLayout_serieButtons);
    KRV_FIND(label_NbSer);
    KRV_FIND(label_SerName);
    KRV_FIND(label_SerDate);
    KRV_FIND(label_SerTime);
    KRV_FIND(label_SerTemp);
    KRV_FIND(label_SerHum);
    KRV_FIND(label_SerSorte);
    KRV_FIND(label_SerNote);
    KRV_FIND(label_serie_wt1);
    KRV_FIND(label_serie_wt2);
    KRV_FIND(label_serie_wc1);
    KRV_FIND(label_serie_wc2);
    KRV_FIND(label_serie_user_2);
    KRV_FIND(label_serie_kleber);
    KRV_FIND(label_serie_mb);
    KRV_FIND(label_SerSchnitt);
    KRV_FIND(label_SerPTime);
    KRV_FIND(label_SerPDruck);
    KRV_FIND(label_EkinAv_2);
    KRV_FIND(label_EpotAv_2);
    KRV_FIND(label_EkinDev_2);
    KRV_FIND(label_EpotDev_2);
    KRV_FIND(label_delprb);
    KRV_FIND(label_Min_Epot);
    KRV_FIND(label_Max_Epot);
    KRV_FIND(label_Min_Ekin);
    KRV_FIND(label_Max_Ekin);
    KRV_FIND(label_ekin);
    KRV_FIND(label_epot);
    KRV_FIND(label_tmp_2);
    KRV_FIND(label_seriep);
#undef KRV_FIND
    for (int j = 0; j < kMaxProbes; ++j) {
        const QByteArray ekin = "label_Ekin_" + QByteArray::number(j + 2);
        const QByteArray epot = "label_Epot_" + QByteArray::number(j + 2);
        find(ui->ekin[j], ekin.constData());
        find(ui->epot[j], epot.constData());
    }
    // The tab widget the tab sits in, for the tab's own title.
    for (QWidget *w = tab->parentWidget(); w && !ui->tabWidget; w = w->parentWidget())
        ui->tabWidget = qobject_cast<QTabWidget *>(w);

    // The tab's handlers, each on its widget's signal. The frame connects
    // nothing of them, so a page built on a bare form behaves the same.
    connect(ui->spinBoxSerie, &QSpinBox::valueChanged, this, &SeriesPage::on_spinBoxSerie_valueChanged);
    connect(ui->pushButtonGetSeries_2, &QPushButton::clicked, this, &SeriesPage::on_pushButtonGetSeries_2_clicked);
    connect(ui->pushButtonSaveSeries, &QPushButton::clicked, this, &SeriesPage::on_pushButtonSaveSeries_clicked);
    connect(ui->pushButtonSerieReport, &QPushButton::clicked, this, &SeriesPage::on_pushButtonSerieReport_clicked);
    connect(ui->pushButtonClearSeries_2, &QPushButton::clicked, this,
            &SeriesPage::on_pushButtonClearSeries_2_clicked);

    m_loadButton = new TransferButton(ui->pushButtonGetSeries_2, this);

    ui->spinBoxSerie->setMaximum(1);
    ui->spinBoxSerie->setValue(1);
    ui->label_NbSer->setText(QStringLiteral("0"));
    ui->checkBoxSeriesLoaded_2->setChecked(false);
    ui->checkBoxSeriesSaved->setChecked(false);
    setupSeriesCharts();
}

void SeriesPage::setPacer(ProgressPacer *pacer)
{
    m_pacer = pacer;
    // A series download is counted in blocks and series, its bar runs busy.
    m_pacer->setShow(ui->progressBarNetLoad, [this](int value) {
        if (live(m_seriesDownload))
            showSeriesDownloadCount();
        else
            setBarLater(ui->progressBarNetLoad, 0, 100, value);
    });
}

// ---- the tab ----

void SeriesPage::setupIndicators()
{
    for (QCheckBox *box : {ui->checkBoxSeriesLoaded_2, ui->checkBoxSeriesSaved})
        showAsIndicator(box);
}

void SeriesPage::markUnsaved()
{
    ui->checkBoxSeriesSaved->setChecked(false);
}

void SeriesPage::on_spinBoxSerie_valueChanged(int value)
{
    const int r = value - 1;
    if (r < 0 || r >= kMaxSeries)
        return;
    const ShownUnits units = m_host->shownUnits();
    const krv::SerieDisplay d = krv::serieDisplay(m_series.serie[r], units.energy, units.temperature, units.pressure);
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
    for (int j = 0; j < kMaxProbes; ++j) {
        ui->ekin[j]->setText(d.ekin[j]);
        ui->epot[j]->setText(d.epot[j]);
    }
    ui->label_delprb->setText(d.delProbes);
    ui->label_Min_Epot->setText(d.epotMin);
    ui->label_Max_Epot->setText(d.epotMax);
    ui->label_Min_Ekin->setText(d.ekinMin);
    ui->label_Max_Ekin->setText(d.ekinMax);
    refreshSeriesCharts();
}

void SeriesPage::on_pushButtonGetSeries_2_clicked()
{
    if (live(m_seriesDownload)) {
        // The button reads "Abbrechen" while its download runs: a cancel only
        // once it said so; before that (the second click of a double click)
        // the press is told and changes nothing.
        const QString what = QCoreApplication::translate("MainWindow", "Das Laden der Serien");
        if (!m_loadButton->offersCancel())
            m_host->refuseWhileBusy(what);
        else if (m_seriesTask)
            m_seriesTask->cancel();
        return;
    }
    if (m_host->refuseWhileTransfer())
        return;
    KRV_DEBUG << "Get series file";
    // Painted while the first request is on its way, not before it leaves.
    clearLoadBar();
    serieFileReceived = 0;
    m_seriesBlocks = 0;
    m_seriesSeen = 0;
    m_ipFileSer.clear();
    emit loadAsked();
    ui->checkBoxSeriesSaved->setChecked(false);
}

void SeriesPage::on_pushButtonSaveSeries_clicked()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString dir = QFileDialog::getExistingDirectory(
        ui->tab_serie->window(), QCoreApplication::translate("MainWindow", "Choose Directory"), m_host->exportFolder(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (dir.isEmpty())
        return;  // cancelled: the export directory stays, no file is written
    m_host->setExportFolder(dir);
    // Series pushed in remote mode count too: they are kept so that they can
    // be saved, even when no series file was loaded.
    if (!ui->checkBoxSeriesLoaded_2->isChecked() && m_series.nbSeries == 0) {
        m_host->showStatus(QCoreApplication::translate("MainWindow", "Serien nicht geladen!"));
        return;
    }
    const QString path = krv::seriesCsvPath(m_host->exportFolder(), now);
    m_host->showStatus(QCoreApplication::translate("MainWindow", "Serien speichern als.. series.csv"));
    if (seriesCreateCsv(path))
        ui->checkBoxSeriesSaved->setChecked(true);
}

void SeriesPage::on_pushButtonSerieReport_clicked()
{
    if (m_series.nbSeries == 0) {
        m_host->showStatus(QCoreApplication::translate("MainWindow", "Serien nicht geladen!"));
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QString path = QFileDialog::getSaveFileName(ui->tab_serie->window(),
                                                      QCoreApplication::translate("MainWindow", "Bericht speichern"),
                                                      krv::seriesReportPath(m_host->exportFolder(), now),
                                                      QCoreApplication::translate("MainWindow", "PDF-Dateien (*.pdf)"));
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
        m_host->showStatus(QCoreApplication::translate("MainWindow", "Datei %1 konnte nicht geschrieben werden!")
                               .arg(QDir::toNativeSeparators(path)));
        return;
    }
    m_host->showStatus(
        QCoreApplication::translate("MainWindow", "Bericht %1 geschrieben").arg(QDir::toNativeSeparators(path)));
}

void SeriesPage::on_pushButtonClearSeries_2_clicked()
{
    qDebug() << "Clear series file";
    if (!ui->checkBoxSeriesLoaded_2->isChecked())
        return;
    if (m_host->refuseWhileTransfer())
        return;
    QMessageBox box(ui->tab_serie->window());
    box.setStyleSheet(QCoreApplication::translate("MainWindow", "QWidget{ background-color: rgb(210,220,220)}"));
    box.setIcon(QMessageBox::Information);
    QFont font = ui->tab_serie->window()->font();
    font.setPixelSize(14);
    font.setBold(true);
    box.setFont(font);
    // What goes cannot be fetched again; only a saved copy keeps it.
    box.setInformativeText(
        QCoreApplication::translate("MainWindow", "Wollen Sie wirklich alle Serien löschen?") + QLatin1Char('\n') +
        QCoreApplication::translate(
            "MainWindow", "Die Serien werden auf dem vask KRV gelöscht und können nicht wiederhergestellt werden.") +
        QLatin1Char('\n') +
        (ui->checkBoxSeriesSaved->isChecked()
             ? QCoreApplication::translate("MainWindow", "Die geladenen Serien sind als .csv Datei gespeichert.")
             : QCoreApplication::translate("MainWindow",
                                           "Die geladenen Serien sind noch nicht als .csv Datei gespeichert!")));
    QPushButton *no = box.addButton(QCoreApplication::translate("MainWindow", "Nein"), QMessageBox::ActionRole);
    QPushButton *yes = box.addButton(QCoreApplication::translate("MainWindow", "Ja"), QMessageBox::ActionRole);
    box.setDefaultButton(no);
    box.exec();
    if (box.clickedButton() == yes && m_host->refuseWhileTransfer())
        return;   // started while the question was open
    if (box.clickedButton() == yes) {
        qDebug() << "Alle Serien löschen..";
        emit deleteAsked();
    } else if (box.clickedButton() == no) {
        qDebug() << "Serien nicht löschen.";
    }
}

void SeriesPage::trackDelete(LinkOperation *op)
{
    m_seriesDelete = op;
    connect(op, &LinkOperation::finished, this, [this, op]() {
        const DeviceLink::Result &r = op->result();
        if (r.answered || r.failure != DeviceLink::Failure::Cancelled)
            m_host->showStatus(krv::seriesDeleteVerdict(r, op->host()).text);
    });
}

bool SeriesPage::downloadRunning() const { return live(m_seriesDownload); }
bool SeriesPage::deleteRunning() const { return live(m_seriesDelete); }

// The captions that name the units of the series tab, in brackets as the
// form shows them before anything is loaded.
void SeriesPage::showUnitCaptions()
{
    const ShownUnits u = m_host->shownUnits();
    const QString energy = QLatin1Char('[') + krv::energyUnitCaption(u.energy) + QLatin1Char(']');
    ui->label_ekin->setText(energy);
    ui->label_epot->setText(energy);
    ui->label_tmp_2->setText(QLatin1Char('[') + krv::temperatureUnitCaption(u.temperature) + QLatin1Char(']'));
    const QString pressure = krv::pressureUnitCaption(u.pressure);
    if (!pressure.isEmpty())
        ui->label_seriep->setText(pressure);
}

// Units from a series document, and the captions that name them.
void SeriesPage::applySeriesUnits(const krv::SeriesUnits &units)
{
    ShownUnits shown = m_host->shownUnits();
    units.applyTo(shown.energy, shown.temperature, shown.pressure);
    m_host->setShownUnits(shown);
    showUnitCaptions();
}

void SeriesPage::redrawShownSeries()
{
    // Numbers and the captions of their units change together: a value is
    // never shown under the caption of another unit.
    showUnitCaptions();
    if (m_series.nbSeries > 0)
        on_spinBoxSerie_valueChanged(ui->spinBoxSerie->value());
    else
        refreshSeriesCharts();
}

void SeriesPage::showSeriesButtons()
{
    // Pushed series count too: they are kept so that they can be saved.
    const bool loaded = ui->checkBoxSeriesLoaded_2->isChecked();
    ui->pushButtonSaveSeries->setEnabled(loaded || m_series.nbSeries > 0);
    ui->pushButtonSerieReport->setEnabled(m_series.nbSeries > 0);
    ui->pushButtonClearSeries_2->setEnabled(loaded);
}

void SeriesPage::tabShown()
{
    if (m_unseenPushed > 0)
        markSeriesTab(0);   // seen
    if (!live(m_seriesDownload))
        clearLoadBar();
}

void SeriesPage::clearLoadBar()
{
    setBarLater(ui->progressBarNetLoad, 0, 100, 0);
}

void SeriesPage::markSeriesTab(int unseen)
{
    if (!ui->tabWidget)
        return;
    const int index = ui->tabWidget->indexOf(ui->tab_serie);
    if (m_unseenPushed == 0)
        m_seriesTabTitle = ui->tabWidget->tabText(index);
    m_unseenPushed = unseen;
    ui->tabWidget->setTabText(index, unseen > 0 ? QStringLiteral("%1 (%2)").arg(m_seriesTabTitle).arg(unseen)
                                                : m_seriesTabTitle);
}

// ---- the download ----

void SeriesPage::startDownload(const ipheader_t &hdr, const QByteArray &framePayload)
{
    auto *task = new SeriesGetTask(m_host->link(), m_host->instrumentAddress(), this);
    // The connection panel knows the instrument: the task asks nothing but
    // the series, and reads them over the block as it is now.
    task->setIdentity(m_host->serialNumber(), m_host->firmwareVersion());
    task->setStartBlock(m_series);
    task->setRequest(hdr, framePayload);
    connect(task, &InstrumentTask::progress, this, [this](int percent) { serieFileReceived = percent; });
    connect(task, &SeriesGetTask::blocksReceived, this, [this](int blocks, int series) {
        m_seriesBlocks = blocks;
        m_seriesSeen = series;
        if (m_pacer)
            m_pacer->pace(ui->progressBarNetLoad, 0);
    });
    connect(task, &InstrumentTask::finished, this, [this, task]() {
        m_loadButton->showRunning(false);
        seriesDownloadFinished(task);
        task->deleteLater();
    });
    m_loadButton->showRunning(true);
    task->start();
    m_seriesTask = task;
    m_seriesDownload = task->operation();
}

void SeriesPage::seriesDownloadFinished(SeriesGetTask *task)
{
    const DeviceLink::Download &d = task->downloadResult();
    if (d.failure == DeviceLink::Failure::Busy)
        return;   // refused: the running download goes on
    // Every end shows its own text in place of the count: a count still
    // waiting to be shown would only be laid out to be replaced.
    if (m_pacer)
        m_pacer->drop(ui->progressBarNetLoad);
    // The frame's request header, its progress and whether the instrument answered.
    emit downloadEnded(task);
    // No longer busy, whatever the end; painted with the series shown.
    setBarLater(ui->progressBarNetLoad, 0, 100, ui->progressBarNetLoad->value());
    switch (d.end) {
    case DeviceLink::DownloadEnd::Complete:
        m_ipFileSer = d.document;
        setBarLater(ui->progressBarNetLoad, 0, 100, 100);
        showSeriesReceived();
        if (task->readResult().status == krv::SeriesDocStatus::Accepted)
            m_series = task->block();
        showSeriesRead(task->readResult(), SOURCE_NET, QString());
        emit seriesDownloaded();
        break;
    case DeviceLink::DownloadEnd::Empty:
        KRV_DEBUG << "IP file series empty..";
        emit transferStatus(task->text());
        ui->plainTextSerieFile->setPlainText(task->text());
        break;
    case DeviceLink::DownloadEnd::Failed:
        // Nothing half arrived is taken over.
        clearLoadBar();
        emit downloadFailed(d, task->host());
        // The series tab, where the load was asked, says it too.
        if (d.failure != DeviceLink::Failure::None)
            ui->plainTextSerieFile->setPlainText(m_host->statusText());
        break;
    }
}

void SeriesPage::showSeriesDownloadCount()
{
    setBarLater(ui->progressBarNetLoad, 0, 0, 0);
    const QString text =
        QCoreApplication::translate("MainWindow", "Serien werden geladen: %1 Blöcke, %2 Serien empfangen")
            .arg(m_seriesBlocks)
            .arg(m_seriesSeen);
    // A busy bar shows no text of its own: the tab's message field carries it.
    ui->plainTextSerieFile->setPlainText(text);
}

// ---- documents ----

void SeriesPage::showSeriesReceived()
{
    m_jsonFile = m_ipFileSer;
    ui->plainTextSerieFile->setPlainText(
        QCoreApplication::translate("MainWindow", "Über Netzwerk empfangen, Datei speichern als .CSV"));
    m_host->showStatus(QCoreApplication::translate("MainWindow", "Serie über Netzwerk geladen"));
}

bool SeriesPage::parseSeries(eFileSource src, QFile *file, const QString &fileName)
{
    QString source;
    if (src == SOURCE_NET) {
        showSeriesReceived();
    } else if (src == SOURCE_FILE) {
        if (!file || (!file->isOpen() && !file->open(QIODevice::ReadOnly | QIODevice::Text)))
            return false;
        // One byte past the bound is enough to know the document is refused.
        m_jsonFile = file->read(krv::kMaxSeriesBytes + 1);
        source = fileName;
        ui->plainTextSerieFile->setPlainText(source);
    } else {
        return false;
    }
    return showSeriesRead(krv::readSeriesDocument(m_jsonFile.constData(), m_series), src, source);
}

bool SeriesPage::showSeriesRead(const krv::SeriesReadResult &r, eFileSource src, const QString &source)
{
    if (r.status != krv::SeriesDocStatus::Accepted) {
        // Nothing of the block, the units or the tab has changed.
        const QString why = krv::seriesRefusalText(r);
        qDebug().noquote() << "JSN: series not loaded:" << why;
        m_host->showStatus(source.isEmpty() ? why : why + QLatin1Char(' ') + source);
        ui->plainTextSerieFile->setPlainText(source.isEmpty() ? why : source + QLatin1Char('\n') + why);
        return false;
    }

    applySeriesUnits(r.units);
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
    m_host->showStatus(krv::seriesStatusText(r, src == SOURCE_NET, source));
    ui->checkBoxSeriesLoaded_2->setChecked(true);
    showSeriesButtons();
    if (ui->pushButtonClearSeries_2->styleSheet() != QLatin1String(kDeleteButtonLoaded))  // re-polishing costs
        ui->pushButtonClearSeries_2->setStyleSheet(QLatin1String(kDeleteButtonLoaded));
    return true;
}

bool SeriesPage::parseOneSerie(const char *text)
{
    return showOneSerie(krv::parseOneSerieDocument(text));
}

bool SeriesPage::showOneSerie(const krv::OneSerieDocument &doc)
{
    const krv::SeriesReadResult r = krv::storeOneSerie(doc, m_series);
    if (r.status == krv::SeriesDocStatus::TooLarge)
        m_host->showStatus(
            QCoreApplication::translate("MainWindow", "Serien nicht geladen: das Dokument ist zu groß."));
    if (r.status != krv::SeriesDocStatus::Accepted)
        return false;  // another document version is read as nothing, like broken text

    applySeriesUnits(r.units);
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
        m_host->showStatus(
            QCoreApplication::translate("MainWindow", "Serienspeicher voll: älteste Serie \"%1\" entfernt")
                .arg(QString::fromUtf8(r.droppedName)));
    }
    return true;
}

krv::SeriesExportInfo SeriesPage::seriesExportInfo() const
{
    const ShownUnits units = m_host->shownUnits();
    krv::SeriesExportInfo info;
    info.unitE = units.energy;
    info.unitT = units.temperature;
    info.unitP = units.pressure;
    info.serialNumber = m_host->serialNumber();
    info.fwVersion = m_host->firmwareVersion().toUtf8();
    return info;
}

bool SeriesPage::seriesCreateCsv(const QString &path)
{
    const krv::SeriesExportInfo info = seriesExportInfo();
    if (!writeWhole(path, krv::seriesCsv(m_series, info))) {
        qDebug().noquote() << "JSN: ERR: file failed" << path;
        m_host->showStatus(QCoreApplication::translate("MainWindow", "Datei %1 konnte nicht geschrieben werden!")
                               .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    qDebug().noquote() << "csv: written" << path;
    ui->plainTextSerieFile->setPlainText(path);
    m_host->showStatus(
        QCoreApplication::translate("MainWindow", "Save File %1 written").arg(QDir::toNativeSeparators(path)));
    return true;
}

// ---- the chart window ----

void SeriesPage::setupSeriesCharts()
{
    auto *button = new QPushButton(QCoreApplication::translate("MainWindow", "Serien im Diagramm"), ui->tab_serie);
    button->setObjectName(QStringLiteral("pushButtonSeriesChart"));
    // Dressed like the other buttons of the column.
    button->setFont(ui->pushButtonSaveSeries->font());
    button->setMinimumHeight(ui->pushButtonSaveSeries->minimumHeight());
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: rgb(31, 90, 153);color: rgb(255, 255, 255)}"));
    button->setAutoDefault(false);
    // Below the save button and its check box, above the delete button.
    const int at = ui->verticalLayout_serieButtons->indexOf(ui->checkBoxSeriesSaved);
    ui->verticalLayout_serieButtons->insertWidget(at + 1, button);
    connect(button, &QPushButton::clicked, this, &SeriesPage::showSeriesCharts);
}

void SeriesPage::showSeriesCharts()
{
    if (!m_seriesCharts) {
        m_seriesCharts = new SeriesChartWindow(
            [this] {
                SeriesChartSource src;
                src.block = &m_series;
                src.current = ui->spinBoxSerie->value();
                src.unitE = m_host->shownUnits().energy;
                src.exportDir = m_host->exportFolder();
                return src;
            },
            ui->tab_serie->window());
    }
    m_seriesCharts->show();
    m_seriesCharts->raise();
    m_seriesCharts->activateWindow();
}

void SeriesPage::refreshSeriesCharts()
{
    if (m_seriesCharts)
        m_seriesCharts->invalidate();
}
