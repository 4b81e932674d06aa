// Configuration tab: the page (ConfigPage) does the work; the window builds
// it, connects what it asks of the frame and forwards its slots. The open
// button belongs to the frame's Open dispatch.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>

#include "configpage.h"
#include "seriespage.h"

// Builds the configuration page on the configuration tab and connects each request the page makes
// of the window. m_seriesPage must already exist when this runs, because the unitsChanged
// connection below uses it as the receiver.
void MainWindow::setupConfigPage()
{
    m_configPage = new ConfigPage(ui->tab_conf, this, this);
    // Stores the chosen index in the window's field for that unit. For example, Energy with index
    // 2 sets m_unite to 2, and the temperature and pressure fields keep their values.
    connect(m_configPage, &ConfigPage::unitSelected, this, [this](ConfigPage::Unit unit, int index) {
        switch (unit) {
        case ConfigPage::Unit::Energy: m_unite = index; break;
        case ConfigPage::Unit::Temperature: m_unitt = index; break;
        case ConfigPage::Unit::Pressure: m_unitp = index; break;
        }
    });
    // Once units change, the series already on show are drawn again, so their values appear in the
    // new units.
    connect(m_configPage, &ConfigPage::unitsChanged, m_seriesPage, &SeriesPage::redrawShownSeries);
    connect(m_configPage, &ConfigPage::transferStatus, ui->label_status, &QLabel::setText);
    // After a configuration download, the window switches to the first tab.
    connect(m_configPage, &ConfigPage::configurationDownloaded, this, [this]() { ui->tabWidget->setCurrentIndex(0); });
    connect(m_configPage, &ConfigPage::linkFailed, this, &MainWindow::showLinkFailure);
    // Sets the shared m_iphdr to download DEV_CONFIG with IP_VALUE_ON. getServer treats that
    // combination as a configuration download and routes it to startDownload, which hands the
    // operation to the page through trackDownload. Any other value would turn it into a plain
    // exchange.
    connect(m_configPage, &ConfigPage::loadAsked, this, [this]() {
        krv::setRequest(m_iphdr, krv::CMD_DOWNLOAD, krv::DEV_CONFIG, IP_VALUE_ON);
        getServer(&m_iphdr, m_payload);
    });
    // Clears the series page's load bar and sets the network bar to zero. A negative total keeps
    // the bar's current range and changes only its value.
    connect(m_configPage, &ConfigPage::uploadBegins, this, [this](qint64 total) {
        m_seriesPage->clearLoadBar();
        ui->progressBarNet->setValue(0);
        if (total >= 0)
            ui->progressBarNet->setRange(0, int(total));
    });
    // When a send ends, MainWindow::sendEnded copies the last frame's header and payload into the
    // shared m_iphdr and m_payload.
    connect(m_configPage, &ConfigPage::sendEnded, this, &MainWindow::sendEnded);
}

// ---- documents ----

bool MainWindow::openJsonFile(eFileSource src)
{
    // Any source other than a file opens the document the page last downloaded, and no file is
    // read.
    if (src != SOURCE_FILE)
        return m_configPage->openJsonFile(src, m_configPage->downloadedDocument());
    // Fails, after logging the name, if there is no file object or the file cannot be opened as
    // text.
    if (!m_file || !m_file->open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "Json File: cannot read" << QString::fromUtf8(m_fileName);
        return false;
    }
    // One byte past the limit is enough to know the document is refused.
    const QByteArray text = m_file->read(krv::kMaxConfigBytes + 1);
    // The file is closed straight after the single read, so nothing stays open while the page
    // parses.
    m_file->close();
    // The page receives at most one byte over the limit and decides itself whether to refuse the
    // document. The file name is passed along for its messages.
    return m_configPage->openJsonFile(src, text, QString::fromUtf8(m_fileName));
}

// These three only pass the call through to the page, which keeps the settings and the zone
// values.
bool MainWindow::parseSettings(void *pJson) { return m_configPage->parseSettings(pJson); }
char *MainWindow::settingsCreateJson() { return m_configPage->settingsCreateJson(); }
float MainWindow::getZoneValue(int idx) const { return m_configPage->getZoneValue(idx); }

// ---- open button: the frame's Open dispatch for this tab ----

void MainWindow::on_pushButtonGetSettings_3_clicked()
{
    // The dialog opens in m_currentDir and offers only files named CONFIG*.JSN or config*.jsn.
    const QString name = QFileDialog::getOpenFileName(this, tr("Datei config.jsn öffnen"),
                                                      m_currentDir.absolutePath(),
                                                      tr("Datei (CONFIG*.JSN config*.jsn)"));
    if (name.isEmpty())
        return;   // cancelled: nothing to open, nothing to report
    openFileOn(ui->tab_conf, name);   // whatever tab a push showed meanwhile
    // Runs after openFileOn whatever its outcome, so any file the user chose leaves the page
    // flagged as unsaved.
    m_configPage->markUnsaved();
}

// ---- forwarders to the page ----

void MainWindow::on_pushButtonGetSettings_2_clicked() { m_configPage->on_pushButtonGetSettings_2_clicked(); }
// Each of these slots calls the page's slot of the same name with the same argument. setupUi binds
// them to their widgets by name, so renaming a widget or a slot breaks that binding without any
// error.
void MainWindow::on_pushButtonSetSettings_2_clicked() { m_configPage->on_pushButtonSetSettings_2_clicked(); }
void MainWindow::on_pushButtonSetSettings_3_clicked() { m_configPage->on_pushButtonSetSettings_3_clicked(); }
void MainWindow::on_comboBoxTemplate_currentIndexChanged(int index) { m_configPage->on_comboBoxTemplate_currentIndexChanged(index); }
void MainWindow::on_plainTextTemplName_textChanged() { m_configPage->on_plainTextTemplName_textChanged(); }
void MainWindow::on_plainTextTemplSorte_textChanged() { m_configPage->on_plainTextTemplSorte_textChanged(); }
void MainWindow::on_plainTextTemplWc1_textChanged() { m_configPage->on_plainTextTemplWc1_textChanged(); }
void MainWindow::on_plainTextTemplWc2_textChanged() { m_configPage->on_plainTextTemplWc2_textChanged(); }
void MainWindow::on_comboBoxTemplGlue_currentIndexChanged(int index) { m_configPage->on_comboBoxTemplGlue_currentIndexChanged(index); }
void MainWindow::on_comboBoxTemplMb_currentIndexChanged(int index) { m_configPage->on_comboBoxTemplMb_currentIndexChanged(index); }
void MainWindow::on_comboBoxTemplMd_currentIndexChanged(int index) { m_configPage->on_comboBoxTemplMd_currentIndexChanged(index); }
void MainWindow::on_comboBoxTemplM4S_currentIndexChanged(int index) { m_configPage->on_comboBoxTemplM4S_currentIndexChanged(index); }
void MainWindow::on_spinBoxTemplPressT_valueChanged(int arg1) { m_configPage->on_spinBoxTemplPressT_valueChanged(arg1); }
void MainWindow::on_plainTextTemplPressD_textChanged() { m_configPage->on_plainTextTemplPressD_textChanged(); }
void MainWindow::on_spinBoxUser_valueChanged(int arg1) { m_configPage->on_spinBoxUser_valueChanged(arg1); }
void MainWindow::on_plainTextUser_textChanged() { m_configPage->on_plainTextUser_textChanged(); }
void MainWindow::on_spinBoxGlue_valueChanged(int arg1) { m_configPage->on_spinBoxGlue_valueChanged(arg1); }
void MainWindow::on_plainTextGlue_textChanged() { m_configPage->on_plainTextGlue_textChanged(); }
void MainWindow::on_plainTextPressDruck_textChanged() { m_configPage->on_plainTextPressDruck_textChanged(); }
void MainWindow::on_comboBox_unitPress_currentIndexChanged(int index) { m_configPage->on_comboBox_unitPress_currentIndexChanged(index); }
void MainWindow::on_comboBox_unitEnergy_currentIndexChanged(int index) { m_configPage->on_comboBox_unitEnergy_currentIndexChanged(index); }
void MainWindow::on_comboBox_timeOffset_currentIndexChanged(int index) { m_configPage->on_comboBox_timeOffset_currentIndexChanged(index); }
void MainWindow::on_plainTextWc1_textChanged() { m_configPage->on_plainTextWc1_textChanged(); }
void MainWindow::on_plainTextWc2_textChanged() { m_configPage->on_plainTextWc2_textChanged(); }

// ---- settings kept only in their widgets: logged ----

void MainWindow::on_comboBox_sprache_currentIndexChanged(int index)
{
    // Only logged. The chosen value stays in its widget, and no field of the window keeps it.
    qDebug().noquote() << "CFG: language" << index;
}

void MainWindow::on_spinBoxLcdBright_valueChanged(int arg1)
{
    qDebug().noquote() << "CFG: brightness" << arg1;
}

void MainWindow::on_comboBox_kbd_currentIndexChanged(int index)
{
    qDebug().noquote() << "CFG: keyboard" << index;
}

void MainWindow::on_comboBox_printout_currentIndexChanged(int index)
{
    qDebug().noquote() << "CFG: printout" << index;
}

void MainWindow::on_comboBox_mess4s_currentIndexChanged(int index)
{
    // The number logged is the combo box index, not a count of measurements.
    qDebug().noquote() << "CFG: measurements per series" << index;
}

void MainWindow::on_comboBoxActUser_currentIndexChanged(int index)
{
    qDebug().noquote() << "CFG: active user" << index;
}

void MainWindow::on_comboBoxActTempl_currentIndexChanged(int index)
{
    qDebug().noquote() << "CFG: active template" << index;
}

void MainWindow::on_comboBoxActMB_currentIndexChanged(int index)
{
    qDebug().noquote() << "CFG: active measuring range" << index;
}

// arg1 is a Qt::CheckState value, so 0 means unchecked, 2 means checked and 1 means partly
// checked.
void MainWindow::on_checkBoxWc1_stateChanged(int arg1)
{
    qDebug().noquote() << "CFG: wild-card 1" << arg1;
}

void MainWindow::on_checkBoxWc2_stateChanged(int arg1)
{
    qDebug().noquote() << "CFG: wild-card 2" << arg1;
}

void MainWindow::on_spinBoxPressTime_valueChanged(int arg1)
{
    // The spin box value is logged as it stands, without any unit conversion.
    qDebug().noquote() << "CFG: pressing time" << arg1;
}
