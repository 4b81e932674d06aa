// Start-up, the window frame, preferences and the file commands.

#include "mainwindow.h"
#include "ui_mainwindow.h"
#include "configpage.h"

#include "connectbyname.h"
#include "instrumentpanel.h"
#include "remotepanel.h"
#include "seriespage.h"
#include "statuspage.h"
#include "pagestyles.h"
#include "recentfilemenu.h"
#include "tabrelayout.h"
#include "preferences.h"
#include "recentfiles.h"
#include "senddialogs.h"
#include "seriesdoc.h"
#include "translation.h"
#include "accesskeys.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPushButton>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>

namespace {
// Build stamp shown in the status bar and the About box.
const QString kBuildDate = QStringLiteral(__DATE__);
const QString kBuildTime = QStringLiteral(__TIME__);
constexpr int kTabConf = 0;
constexpr int kTabSerie = 1;
constexpr int kTabNetwork = 2;
constexpr int kTabHelp = 3;

// File, "Sprache": one entry per catalogue, each named in its own language.
// The choice is kept as the preference "Language" and takes effect at the
// next start, when the entry function loads that catalogue.
void addLanguageMenu(QMenu *fileMenu, QAction *before, QStatusBar *status)
{
    auto *menu = new QMenu(QCoreApplication::translate("MainWindow", "Sprache"), fileMenu);
    menu->setObjectName(QStringLiteral("menuLanguage"));
    auto *group = new QActionGroup(menu);
    const QString preferred = preferredLanguage();
    for (const QString &code : supportedLanguages()) {
        QAction *action = menu->addAction(languageDisplayName(code));
        action->setObjectName(QStringLiteral("actionLanguage_") + code);
        action->setCheckable(true);
        action->setChecked(code == preferred);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, status, [code, status]() {
            if (code == preferredLanguage())
                return;
            setPreferredLanguage(code);
            status->showMessage(code == currentLanguage()
                                    ? QCoreApplication::translate("MainWindow", "Sprache: %1").arg(languageDisplayName(code))
                                    : QCoreApplication::translate("MainWindow",
                                                                  "Sprache %1 wird beim nächsten Start geladen.")
                                          .arg(languageDisplayName(code)));
        });
    }
    fileMenu->insertMenu(before, menu);
    fileMenu->insertSeparator(before);
}
} // namespace

void applyWindowIdentity(QMainWindow &window)
{
    // The version string brings its own leading " - ".
    window.setWindowTitle(QCoreApplication::applicationName() + QCoreApplication::applicationVersion());
    window.setWindowIcon(QIcon(QStringLiteral(":/images/vask_logo.png")));
}

MainWindow::MainWindow(QWidget *parent, const KrvEndpoints &endpoints)
    : QMainWindow(parent)
    , m_endpoints(endpoints)
    , m_statusPage(new StatusPage(this, this))
    , m_seriesPage(new SeriesPage(this, this))
    , m_PORT(endpoints.devicePort)
    , m_echoServerport(endpoints.pushPort)
    , m_TFTP_PORT(endpoints.tftpPort)
{
    // 1. tables, start values, help models, lamps
    ui = new Ui::MainWindow;

    // 15. application font, ahead of the widget tree: widgets under a style
    // sheet keep the font they were first polished with. "Segoe UI" is a
    // Windows font; where it is missing, a sans font of about its width
    // stands in for it, so that every widget shows one family and a button
    // that is restyled keeps its size. Where it exists, it is used.
    QFont::insertSubstitutions(QStringLiteral("Segoe UI"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    m_font.setFamily(QStringLiteral("Segoe UI"));
    m_font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    m_font.setPixelSize(12);
    m_font.setBold(true);
    QApplication::setFont(m_font);
    // The window holds that font itself too. The form builds each tab page
    // without a parent, and a page taking a font other than its own when it
    // is put into the window re-resolves and re-lays out every one of its
    // widgets: with the font on the window, the pages find theirs there.
    setFont(m_font);

    // 2. widget tree, then connect-by-name (the form's own call to it is
    // left out of the build: it compares every child with every slot)
    ui->setupUi(this);
    setupConfigPage();   // before any handler of its tab can run
    connectSlotsByObjectName(this);

    // 3. page styles. A style sheet makes polishing a widget costly, and
    // every widget is polished when the window is first shown: each page gets
    // its sheets (applyPageStyle) just before it is first shown, which looks
    // the same.
    const auto styled = [this](QWidget *page) {
        if (!page || !page->styleSheet().isEmpty())
            return;
        // The sheet fixes the font of each widget it polishes: the page must
        // hold the application font by then, not the platform's default.
        page->setFont(m_font);
        applyPageStyle(page);
        keepTransferButtonWidths(page);
    };
    connect(ui->tabWidget, &QTabWidget::currentChanged, this,
            [this, styled](int index) { styled(ui->tabWidget->widget(index)); });
    // A new text in a label of a page repaints that label, not every widget
    // of the page.
    new TabRelayout(ui->tabWidget);
    styled(ui->tab_network);   // the page shown at start

    // 4. menu actions. Icons from the desktop's icon theme are looked up
    // when a menu is first opened: the first lookup reads the theme's index
    // files, a sixth of the work of start-up on a desktop.
    const auto menuIcons = [this]() {
        if (!ui->actionAbout->icon().isNull())
            return;
        const QIcon qtLogo(QStringLiteral(":/images/qt-logo.png"));
        ui->actionOpen->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
        ui->actionAbout->setIcon(QIcon::fromTheme(QStringLiteral("help-faq"), qtLogo));
        ui->actionAboutQt->setIcon(QIcon::fromTheme(QStringLiteral("help-about"), qtLogo));
    };
    connect(ui->qtFileMenu, &QMenu::aboutToShow, this, menuIcons);
    connect(ui->menuHelp, &QMenu::aboutToShow, this, menuIcons);
    connect(ui->actionOpen, &QAction::triggered, this, &MainWindow::onActionOpenTriggered);
    connect(ui->actionBackups, &QAction::triggered, this, &MainWindow::onActionBackupsTriggered);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::onActionAboutTriggered);
    connect(ui->actionAboutQt, &QAction::triggered, this, &MainWindow::onActionAboutQtTriggered);

    // 5. recent files and their submenu
    m_recentFiles.reset(new RecentFiles(ui->actionRecent));
    connect(m_recentFiles.get(), &RecentFiles::countChanged, this, [this](int n) {
        ui->actionRecent->setText(tr("%n recent files", nullptr, n));
        setupAccessKeys();   // the new text has no key yet
    });
    auto *recentMenu = new RecentFileMenu(this, m_recentFiles.get());
    ui->actionRecent->setMenu(recentMenu);
    connect(recentMenu, &RecentFileMenu::fileOpened, this, &MainWindow::openFile);
    addLanguageMenu(ui->qtFileMenu, ui->actionQuit, statusBar());
    setupAccessKeys();

    // 6. empty configuration model (the page starts with one)
    ui->checkBoxSettingsLoaded_2->setChecked(false);
    ui->checkBoxSettingsSaved->setChecked(false);

    // 7. + 8. the manual and the help viewer: the document, its models and
    // the manual are made when the help tab is first shown.
    m_helpPage = new HelpPage(ui->tab_help, this);
    connect(m_helpPage, &HelpPage::titleChanged, this, &QWidget::setWindowTitle);
    connect(ui->tabWidget, &QTabWidget::currentChanged, m_helpPage, [this](int index) {
        if (ui->tabWidget->widget(index) == ui->tab_help)
            m_helpPage->ensureViewer();
    });

    // 9. units
    m_unite = 0;
    m_unitt = 0;
    m_unitp = 0;

    // 10. series tab
    setupSeriesPage();
    setupIndicators();
    m_seriesPage->showSeriesButtons();

    // 11. + 12. device link, the connection panel and the remote receiver
    setupDeviceLink();
    m_statusPage->attachInstrument(ui->tab_network);
    connect(m_statusPage->instrument(), &InstrumentPanel::serialWanted, this, [this]() { sendQuery(krv::CMD_SERIAL); });
    connect(m_statusPage->instrument(), &InstrumentPanel::addressConfirmed, this, [this]() {
        m_ip_received = false;
        LinkOperation *serial = sendQuery(krv::CMD_SERIAL);
        connect(serial, &LinkOperation::finished, this, [this]() { sendQuery(krv::CMD_VERSION); });
    });
    m_ip_received = false;
    ui->checkBoxUpdateLoaded->setChecked(false);
    ui->label_status->setText(QStringLiteral(" "));
    ui->progressBarNet->setMinimum(0);
    setupPushServer();

    // 13. + 14. firmware update: its socket and its one-second timer. It
    // lives as long as the window: it keeps the stage an update reached on
    // an instrument for the next press. The panel shows it.
    {
        FirmwareSettings fs;
        fs.serverPort = quint16(m_TFTP_PORT);
        fs.localPort = m_endpoints.tftpLocalPort;
        fs.tickIntervalMs = m_endpoints.tickIntervalMs;
        m_firmware = new FirmwareUpdate(m_link, fs, this);
    }
    FirmwarePanel *firmwarePanel = m_statusPage->makeFirmwarePanel(ui->tab_network, m_firmware);
    connect(firmwarePanel, &FirmwarePanel::imageChosen, this,
            [this](const QString &path) { openFileOn(ui->tab_network, path); });
    m_statusPage->firmware()->showUpdateButton();

    // 16. + 17. preferences
    readSettings();

    m_configPage->watchConfigEdits();

    // 18. build stamp
    statusBar()->showMessage(tr("KRV_PC_Tool version ") + kBuildDate + QLatin1Char(' ') + kBuildTime);

    // 19. + 20. ask the instrument who it is, once the window is up: an
    // instrument that is off must not keep the window from appearing.
    m_statusPage->instrument()->startupBegins();
    m_startupPending = true;
    QTimer::singleShot(0, this, &MainWindow::startupQueries);

    // 21. The network tab is current at start. Its switch handler would query
    // the instrument a second time, so the switch itself stays quiet.
    {
        const QSignalBlocker quiet(ui->tabWidget);
        ui->tabWidget->setCurrentIndex(kTabNetwork);
    }
}

MainWindow::~MainWindow()
{
    // The subsystem objects go first: nothing they report may reach a
    // window that is half gone.
    delete m_push;
    m_push = nullptr;
    delete m_firmware;
    m_firmware = nullptr;
    delete m_link;
    m_link = nullptr;
    saveSettings();
    delete ui;
}

void MainWindow::setupAccessKeys()
{
    // The menu bar's titles and the tab titles answer the same Alt keys:
    // one group. Each menu's entries are a group of their own.
    QList<QAction *> top = menuBar()->actions();
    QStringList captions;
    for (QAction *a : std::as_const(top))
        captions << a->text();
    for (int i = 0; i < ui->tabWidget->count(); ++i)
        captions << ui->tabWidget->tabText(i);
    captions = krv::withAccessKeys(captions);
    for (int i = 0; i < top.size(); ++i)
        top[i]->setText(captions.at(i));
    for (int i = 0; i < ui->tabWidget->count(); ++i)
        ui->tabWidget->setTabText(i, captions.at(top.size() + i));
    for (QAction *a : std::as_const(top)) {
        QMenu *menu = a->menu();
        if (!menu)
            continue;
        QList<QAction *> entries;
        QStringList texts;
        for (QAction *e : menu->actions()) {
            if (e->isSeparator())
                continue;
            entries << e;
            texts << e->text();
        }
        texts = krv::withAccessKeys(texts);
        for (int i = 0; i < entries.size(); ++i)
            entries[i]->setText(texts.at(i));
    }
}

void MainWindow::setupIndicators()
{
    // The firmware panel's box is its own (FirmwarePanel).
    m_configPage->setupIndicators();
    m_seriesPage->setupIndicators();
}

void MainWindow::keepTransferButtonWidths(QWidget *page)
{
    // A transfer's button reads "Abbrechen" while it runs: wide enough for
    // both labels from the start, the row does not move.
    for (QPushButton *button : {ui->pushButtonGetSettings_2, ui->pushButtonSetSettings_2, ui->pushButtonGetSeries_2,
                                ui->pushButtonUpdate}) {
        if (button->window() != this || !page->isAncestorOf(button))
            continue;
        button->ensurePolished();
        const QFontMetrics metrics(button->font());
        const int label = metrics.horizontalAdvance(button->text());
        const int cancel = metrics.horizontalAdvance(tr("Abbrechen"));
        const int wider = std::max(0, cancel - label);
        button->setMinimumWidth(std::max(button->minimumWidth(), button->sizeHint().width() + wider));
    }
}

LinkOperation *MainWindow::sendQuery(uint8_t cmd)
{
    krv::setRequest(m_iphdr, cmd, krv::DEV_INSTRUMENT, IP_VALUE_NONE);
    return startExchange(m_iphdr, QByteArray());
}

void MainWindow::queryVersionThenSerial(std::function<void()> then)
{
    LinkOperation *version = sendQuery(krv::CMD_VERSION);
    connect(version, &LinkOperation::finished, this, [this, version, then]() {
        if (!version->result().answered) {
            if (then)
                then();
            return;
        }
        LinkOperation *serial = sendQuery(krv::CMD_SERIAL);
        connect(serial, &LinkOperation::finished, this, [then]() {
            if (then)
                then();
        });
    });
}

void MainWindow::startupQueries()
{
    queryVersionThenSerial([this]() {
        m_statusPage->instrument()->showStartupSerial();
        m_startupPending = false;
        emit startupQueriesFinished();
    });
}

void MainWindow::on_tabWidget_currentChanged(int index)
{
    qDebug() << "tab changed to" << index;
    if (ui->tabWidget->widget(index) == ui->tab_serie)
        m_seriesPage->tabShown();   // pushed series seen, the bar afresh
    switch (index) {
    case kTabSerie:
        if (m_ip_received)
            sendQuery(krv::CMD_SERIAL);
        break;
    case kTabNetwork:
        // The bar is the send's while a send runs.
        m_statusPage->firmware()->startAfresh(!m_configPage->send());
        qDebug() << "Get version";
        queryVersionThenSerial();
        break;
    case kTabConf:
    case kTabHelp:
    default:
        break;
    }
}

void MainWindow::onActionAboutTriggered()
{
    QMessageBox::about(this, tr("About KRV_User Tool"),
                       tr("Das 'PC Nutzer Tool' dient der Verarbeitung der auf dem KRV gemessenen Daten. "
                          "Die Geräte- Einstellungen können geändert und auf des KRV zurückübertragen werden. "
                          "Die Seriendaten werden als .CSV Datei abgespeichert. Weiterhin besteht die Möglichkeit "
                          "Firmwareupdates über Netzwerk auszuführen.\nVersion:")
                           + QCoreApplication::applicationVersion() + tr(" vom ") + kBuildDate + tr(" / ")
                           + kBuildTime);
}

void MainWindow::onActionAboutQtTriggered()
{
    QMessageBox::aboutQt(this, QString());
}

// ---- preferences ----

void MainWindow::readSettings()
{
    QSettings settings;
    const krv::Preferences prefs = krv::readPreferences(settings);
    m_currentDir = QDir(prefs.workingDir);
    if (prefs.hasWindowState)
        restoreState(prefs.windowState, 0);
    m_recentFiles->restoreFromSettings(settings, settingsFiles);
    updateheader_t header = m_statusPage->firmware()->header();
    header.version = quint16(prefs.fwVersion);
    header.dummy = quint8(prefs.dummy);
    m_statusPage->firmware()->setHeader(header);
    m_statusPage->remote()->setFolder(prefs.csvPath);
    qDebug() << "Read settings fw_version" << QString::number(header.version, 16) << "IP" << prefs.ipAddr;
    m_statusPage->instrument()->setAddress(prefs.ipAddr);
}

void MainWindow::saveSettings()
{
    QSettings settings;
    krv::Preferences prefs;
    prefs.workingDir = m_currentDir.absolutePath();
    prefs.windowState = saveState(0);
    prefs.fwVersion = m_statusPage->firmware()->header().version;
    prefs.ipAddr = m_statusPage->instrument()->address();
    prefs.dummy = m_statusPage->firmware()->header().dummy;
    prefs.csvPath = m_statusPage->remote()->folder();
    krv::writePreferencesHead(settings, prefs);
    m_recentFiles->saveSettings(settings, settingsFiles);
    krv::writePreferencesTail(settings, prefs);
}

// ---- file commands ----

void MainWindow::onActionOpenTriggered()
{
    if (ui->tabWidget->currentWidget() == ui->tab_help) {
        m_helpPage->openFromDialog();
        return;
    }
    // The file goes to the tab the dialog was opened on, whatever a push
    // showed meanwhile.
    QPointer<QWidget> page = ui->tabWidget->currentWidget();
    QFileDialog dialog(this, tr("Open Document"), m_currentDir.absolutePath());
    dialog.setModal(true);
    // A file that cannot be loaded brings the dialog back, in the folder it was left in.
    while (dialog.exec() == QDialog::Accepted) {
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty() || !page || openFileOn(page, chosen.first()))
            return;
    }
}

void MainWindow::onActionBackupsTriggered()
{
    // The backups a send kept of the instrument that answered last; the
    // chosen one opens on the configuration tab like any file.
    // "?" stands in until the instrument has told its number.
    const QByteArray serial = serialNumber();
    if (serial.isEmpty() || serial == "?") {
        statusBar()->showMessage(tr("Sicherungen: die Seriennummer von vask KRV ist noch nicht bekannt."));
        return;
    }
    QSettings settings;
    BackupsDialog dialog(krv::readPreferences(settings).backupDir, serial, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ui->tabWidget->setCurrentWidget(ui->tab_conf);
    openFileOn(ui->tab_conf, dialog.chosenFile());
}

bool MainWindow::openFile(const QString &fileName)
{
    return openFileOn(ui->tabWidget->currentWidget(), fileName);
}

bool MainWindow::openFileOn(QWidget *page, const QString &fileName)
{
    m_fileName = fileName.toUtf8();
    m_file = new QFile(fileName);
    if (!m_file->exists()) {
        statusBar()->showMessage(tr("File %1 could not be opened").arg(QDir::toNativeSeparators(fileName)));
        delete m_file;
        m_file = nullptr;
        return false;
    }
    const bool isJsn = m_fileName.contains("jsn") || m_fileName.contains("JSN");
    // A document that a running download is about to replace is not opened
    // meanwhile: the download would overwrite it without a word.
    if (isJsn && ((page == ui->tab_conf && m_configPage->download()) || (page == ui->tab_serie && m_seriesPage->download()))) {
        refuseWhileBusy(page == ui->tab_conf ? tr("Das Laden der Konfiguration") : tr("Das Laden der Serien"));
        delete m_file;
        m_file = nullptr;
        return false;
    }
    const QFileInfo info(fileName);
    m_currentDir = info.dir();
    m_recentFiles->addFile(info.absoluteFilePath());
    m_fsize = info.size();

    bool result = false;
    if (page == ui->tab_conf) {
        if (isJsn)
            result = openJsonFile(SOURCE_FILE);
    } else if (page == ui->tab_serie) {
        if (isJsn)
            result = parseSeries(SOURCE_FILE);
    } else if (page == ui->tab_network) {
        if (m_fileName.contains("bin") || m_fileName.contains("BIN"))
            result = m_statusPage->firmware()->openFirmwareImage(m_file, m_fsize, QString::fromUtf8(m_fileName));
    }
    if (m_file) {
        m_file->close();
        delete m_file;
        m_file = nullptr;
    }
    return result;
}

// ---- what the pages ask of the frame ----------------------------------------

void MainWindow::showStatus(const QString &text)
{
    statusBar()->showMessage(text);
}

QString MainWindow::statusText() const
{
    return statusBar()->currentMessage();
}

QString MainWindow::exportFolder() const
{
    return m_statusPage->remote()->folder();
}

void MainWindow::setExportFolder(const QString &folder)
{
    m_statusPage->remote()->setFolder(folder);
}
