// The configuration tab: the document's loading and writing, the editor's
// change handlers, the save button and the tab's two transfers with the
// instrument. Texts are UTF-8 in the model, the document and on screen; the
// model's fixed-width fields are cut only at character boundaries
// (krv::storeText).
#include "configpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextDocument>

#include <cjson/cJSON.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "pagestyles.h"
#include "configcheck.h"
#include "instrumenttask.h"
#include "pagehost.h"
#include "preferences.h"
#include "senddialogs.h"
#include "transferbutton.h"
#include "units.h"

namespace {

const char kLoadedButtonStyle[] = "background-color: rgb(47, 133, 90); color: rgb(255,255,255)";

QString modelText(const char *field, int width)
{
    return QString::fromUtf8(krv::fieldText(field, width));
}

template <size_t N>
void storeWidgetText(char (&field)[N], const QPlainTextEdit *edit)
{
    krv::storeText(field, int(N), edit->toPlainText().toUtf8());
}

struct JsonDeleter {
    void operator()(cJSON *p) const { cJSON_Delete(p); }
};

// What a document is written from: the widgets of the tab and the model.
template <typename Widgets>
krv::ConfigSnapshot snapshotOf(const Widgets *ui, const char (*users)[krv::kUserWidth],
                               const char (*glue)[krv::kGlueWidth], const sTemplate *templ, int pressure)
{
    krv::ConfigSnapshot s;
    s.language = ui->comboBox_sprache->currentIndex();
    s.kbdType = ui->comboBox_kbd->currentIndex();
    s.msRes = ui->spinBoxMouseRes->value();
    s.timeAuto = ui->checkBox_TimeAuto->isChecked();
    s.timeOffsetIndex = ui->comboBox_timeOffset->currentIndex();
    s.timeFmt = ui->comboBox_timeFmt->currentIndex();
    s.dateFmt = ui->comboBox_dateFmt->currentIndex();
    s.bright = ui->spinBoxLcdBright->value();
    s.netType = ui->comboBox_netType->currentIndex();
    s.ipAddr = ui->plainTextIpAddress->toPlainText().toUtf8();
    s.ipGw = ui->plainTextIpGw->toPlainText().toUtf8();
    s.ipMask = ui->plainTextIpMask->toPlainText().toUtf8();
    s.wc1 = ui->checkBoxWc1->isChecked();
    s.wc2 = ui->checkBoxWc2->isChecked();
    s.wcN1 = ui->plainTextWc1->toPlainText().toUtf8();
    s.wcN2 = ui->plainTextWc2->toPlainText().toUtf8();
    s.unitE = ui->comboBox_unitEnergy->currentIndex();
    s.unitT = ui->comboBox_unitTemp->currentIndex();
    s.unitP = ui->comboBox_unitPress->currentIndex();
    s.printOut = ui->comboBox_printout->currentIndex();
    s.measPerSerieIndex = ui->comboBox_mess4s->currentIndex();
    s.pressTimeS = ui->spinBoxPressTime->value();
    s.pressure = pressure;
    s.actMB = ui->comboBoxActMB->currentIndex();
    s.actU = ui->comboBoxActUser->currentIndex();
    s.actT = ui->comboBoxActTempl->currentIndex();
    std::memcpy(s.users, users, sizeof s.users);
    std::memcpy(s.glue, glue, sizeof s.glue);
    std::memcpy(s.templ, templ, sizeof s.templ);
    return s;
}

// Shows a pressure without reading it back: only an edit by the operator
// changes the stored value, never showing it in another unit or range.
void showPressure(QPlainTextEdit *field, const QString &text)
{
    const QSignalBlocker quiet(field);
    field->setPlainText(text);
}

} // namespace

ConfigPage::ConfigPage(QWidget *tab, PageHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    ui->tab_conf = tab;
    const auto find = [tab](auto *&widget, const char *name) {
        widget = tab->findChild<std::remove_reference_t<decltype(*widget)> *>(QLatin1String(name));
        if (!widget)
            qWarning("configuration tab: widget %s missing", name);
    };
#define KRV_FIND(name) find(ui->name, #name)
    KRV_FIND(comboBox_sprache);
    KRV_FIND(comboBox_kbd);
    KRV_FIND(comboBox_timeOffset);
    KRV_FIND(comboBox_timeFmt);
    KRV_FIND(comboBox_dateFmt);
    KRV_FIND(comboBox_netType);
    KRV_FIND(comboBox_unitEnergy);
    KRV_FIND(comboBox_unitTemp);
    KRV_FIND(comboBox_unitPress);
    KRV_FIND(comboBox_printout);
    KRV_FIND(comboBox_mess4s);
    KRV_FIND(comboBoxActMB);
    KRV_FIND(comboBoxActUser);
    KRV_FIND(comboBoxActTempl);
    KRV_FIND(comboBoxTemplate);
    KRV_FIND(comboBoxTemplGlue);
    KRV_FIND(comboBoxTemplMb);
    KRV_FIND(comboBoxTemplMd);
    KRV_FIND(comboBoxTemplM4S);
    KRV_FIND(spinBoxMouseRes);
    KRV_FIND(spinBoxLcdBright);
    KRV_FIND(spinBoxPressTime);
    KRV_FIND(spinBoxUser);
    KRV_FIND(spinBoxGlue);
    KRV_FIND(spinBoxTemplPressT);
    KRV_FIND(checkBox_TimeAuto);
    KRV_FIND(checkBoxWc1);
    KRV_FIND(checkBoxWc2);
    KRV_FIND(checkBoxSettingsLoaded_2);
    KRV_FIND(checkBoxSettingsSaved);
    KRV_FIND(plainTextIpAddress);
    KRV_FIND(plainTextIpGw);
    KRV_FIND(plainTextIpMask);
    KRV_FIND(plainTextWc1);
    KRV_FIND(plainTextWc2);
    KRV_FIND(plainTextPressDruck);
    KRV_FIND(plainTextUser);
    KRV_FIND(plainTextGlue);
    KRV_FIND(plainTextTemplName);
    KRV_FIND(plainTextTemplSorte);
    KRV_FIND(plainTextTemplWc1);
    KRV_FIND(plainTextTemplWc2);
    KRV_FIND(plainTextTemplPressD);
    KRV_FIND(plainTextConfig);
    KRV_FIND(label_pressD);
    KRV_FIND(label_unitp_2);
    KRV_FIND(pushButtonGetSettings_2);
    KRV_FIND(pushButtonSetSettings_2);
    KRV_FIND(pushButtonSetSettings_3);
#undef KRV_FIND

    // The tab's handlers, each on its widget's signal. The frame connects
    // nothing of them, so a page built on a bare form behaves the same.
    connect(ui->pushButtonGetSettings_2, &QPushButton::clicked, this, &ConfigPage::on_pushButtonGetSettings_2_clicked);
    connect(ui->pushButtonSetSettings_2, &QPushButton::clicked, this, &ConfigPage::on_pushButtonSetSettings_2_clicked);
    connect(ui->pushButtonSetSettings_3, &QPushButton::clicked, this, &ConfigPage::on_pushButtonSetSettings_3_clicked);
    const auto onIndex = [this](QComboBox *box, void (ConfigPage::*handler)(int)) {
        connect(box, &QComboBox::currentIndexChanged, this, handler);
    };
    onIndex(ui->comboBoxTemplate, &ConfigPage::on_comboBoxTemplate_currentIndexChanged);
    onIndex(ui->comboBoxTemplGlue, &ConfigPage::on_comboBoxTemplGlue_currentIndexChanged);
    onIndex(ui->comboBoxTemplMb, &ConfigPage::on_comboBoxTemplMb_currentIndexChanged);
    onIndex(ui->comboBoxTemplMd, &ConfigPage::on_comboBoxTemplMd_currentIndexChanged);
    onIndex(ui->comboBoxTemplM4S, &ConfigPage::on_comboBoxTemplM4S_currentIndexChanged);
    onIndex(ui->comboBox_unitPress, &ConfigPage::on_comboBox_unitPress_currentIndexChanged);
    onIndex(ui->comboBox_unitEnergy, &ConfigPage::on_comboBox_unitEnergy_currentIndexChanged);
    onIndex(ui->comboBox_timeOffset, &ConfigPage::on_comboBox_timeOffset_currentIndexChanged);
    const auto onValue = [this](QSpinBox *box, void (ConfigPage::*handler)(int)) {
        connect(box, &QSpinBox::valueChanged, this, handler);
    };
    onValue(ui->spinBoxTemplPressT, &ConfigPage::on_spinBoxTemplPressT_valueChanged);
    onValue(ui->spinBoxUser, &ConfigPage::on_spinBoxUser_valueChanged);
    onValue(ui->spinBoxGlue, &ConfigPage::on_spinBoxGlue_valueChanged);
    const auto onText = [this](QPlainTextEdit *edit, void (ConfigPage::*handler)()) {
        connect(edit, &QPlainTextEdit::textChanged, this, handler);
    };
    onText(ui->plainTextTemplName, &ConfigPage::on_plainTextTemplName_textChanged);
    onText(ui->plainTextTemplSorte, &ConfigPage::on_plainTextTemplSorte_textChanged);
    onText(ui->plainTextTemplWc1, &ConfigPage::on_plainTextTemplWc1_textChanged);
    onText(ui->plainTextTemplWc2, &ConfigPage::on_plainTextTemplWc2_textChanged);
    onText(ui->plainTextTemplPressD, &ConfigPage::on_plainTextTemplPressD_textChanged);
    onText(ui->plainTextUser, &ConfigPage::on_plainTextUser_textChanged);
    onText(ui->plainTextGlue, &ConfigPage::on_plainTextGlue_textChanged);
    onText(ui->plainTextPressDruck, &ConfigPage::on_plainTextPressDruck_textChanged);
    onText(ui->plainTextWc1, &ConfigPage::on_plainTextWc1_textChanged);
    onText(ui->plainTextWc2, &ConfigPage::on_plainTextWc2_textChanged);

    m_loadButton = new TransferButton(ui->pushButtonGetSettings_2, this);
    m_sendButton = new TransferButton(ui->pushButtonSetSettings_2, this);
    // An upload past its closing frame cannot be stopped: its button never
    // offers it.
    m_sendButton->setCancellable([this]() { return !m_configSend || m_configSend->cancellable(); });
}

// ---- loading and writing the document ----

bool ConfigPage::openJsonFile(eFileSource src, const QByteArray &text, const QString &fileName)
{
    if (src == SOURCE_NONE)
        return false;

    QString backupName;
    bool backupFailed = false;

    // The whole document is checked before anything of the current
    // configuration changes; a refused one leaves it exactly as it was.
    cJSON *raw = nullptr;
    krv::ConfigStatus status = krv::parseConfigText(text, &raw);
    std::unique_ptr<cJSON, JsonDeleter> root(raw);
    krv::ConfigDoc doc;
    if (status == krv::ConfigStatus::Ok)
        status = krv::readConfig(root.get(), doc);

    const QString reason = krv::configRefusalText(status, doc);
    if (status != krv::ConfigStatus::Ok) {
        if (status == krv::ConfigStatus::NotJson || status == krv::ConfigStatus::TooLarge
            || status == krv::ConfigStatus::TooDeep)
            emit transferStatus(QCoreApplication::translate("MainWindow", "Fehler beim Einlesen der Daten!"));
        ui->plainTextConfig->setPlainText(reason);
        m_host->showStatus(reason);
        qDebug().noquote() << "JSN: config refused:" << reason;
        return false;
    }

    if (src == SOURCE_FILE) {
        // Only an accepted document gets its backup, so a refused file never
        // replaces what carries the backup's name. Written aside and renamed:
        // a backup that cannot be written leaves no half file, and the
        // document is loaded all the same.
        backupName = krv::backupPathFor(fileName);
        QSaveFile backup(backupName);
        bool written = backup.open(QIODevice::WriteOnly | QIODevice::Text)
            && backup.write(text) == text.size();
        if (written)
            written = backup.commit();
        else
            backup.cancelWriting();
        if (!written) {
            qDebug().noquote() << "Json File: backup failed" << backupName << backup.errorString();
            backupFailed = true;
        }
    }

    for (auto &user : m_user)
        std::memset(user, 0, sizeof user);
    for (auto &glue : m_glue)
        std::memset(glue, 0, sizeof glue);
    parseSettings(root.get());
    // Kept with what the tab shows now: saving and sending write this
    // document back with the operator's edits only.
    m_loaded = krv::keepLoaded(root.release(), snapshotOf(ui, m_user, m_glue, m_templ, m_pressure));
    m_haveLoaded = true;

    ui->checkBoxSettingsLoaded_2->setChecked(true);
    ui->pushButtonSetSettings_2->setStyleSheet(QLatin1String(kLoadedButtonStyle));
    ui->pushButtonSetSettings_3->setStyleSheet(QLatin1String(kLoadedButtonStyle));
    if (src == SOURCE_NET) {
        ui->plainTextConfig->setPlainText(QCoreApplication::translate("MainWindow", "Über Netzwerk empfangen, nutze Datei speichern als.."));
        m_host->showStatus(QCoreApplication::translate("MainWindow", "Konfiguration über Netzwerk geladen"));
    } else {
        const QString &name = fileName;
        ui->plainTextConfig->setPlainText(name);
        if (backupFailed)
            m_host->showStatus(QCoreApplication::translate("MainWindow", "Config von") + name + QStringLiteral(" - ")
                                     + QCoreApplication::translate("MainWindow", "keine Sicherungskopie möglich: %1").arg(backupName));
        else
            m_host->showStatus(QCoreApplication::translate("MainWindow", "Config von") + name);
    }
    qDebug().noquote() << "JSN: config loaded";
    return true;
}

// Applies the document to the tab and the model. Every widget that changes
// runs its change handler, which pulls what it now shows back into the model;
// unit and measuring range come before the pressures for that reason.
bool ConfigPage::parseSettings(void *pJson)
{
    krv::ConfigDoc d;
    const krv::ConfigStatus status = krv::readConfig(static_cast<const cJSON *>(pJson), d);
    if (status == krv::ConfigStatus::OtherVersion)
        return true;
    if (status != krv::ConfigStatus::Ok)
        return false;

    if (d.language)
        ui->comboBox_sprache->setCurrentIndex(*d.language);
    if (d.kbdType)
        ui->comboBox_kbd->setCurrentIndex(*d.kbdType);
    if (d.msRes)
        ui->spinBoxMouseRes->setValue(*d.msRes);
    if (d.timeAuto)
        ui->checkBox_TimeAuto->setChecked(*d.timeAuto);
    if (d.timeOffsetIndex)
        ui->comboBox_timeOffset->setCurrentIndex(*d.timeOffsetIndex);
    if (d.timeFmt)
        ui->comboBox_timeFmt->setCurrentIndex(*d.timeFmt);
    if (d.dateFmt)
        ui->comboBox_dateFmt->setCurrentIndex(*d.dateFmt);
    if (d.bright)
        ui->spinBoxLcdBright->setValue(*d.bright);
    if (d.netType)
        ui->comboBox_netType->setCurrentIndex(*d.netType);
    if (d.ipAddr)
        ui->plainTextIpAddress->setPlainText(QString::fromUtf8(*d.ipAddr));
    if (d.ipGw)
        ui->plainTextIpGw->setPlainText(QString::fromUtf8(*d.ipGw));
    if (d.ipMask)
        ui->plainTextIpMask->setPlainText(QString::fromUtf8(*d.ipMask));
    if (d.wcSelect) {
        ui->checkBoxWc1->setChecked(*d.wcSelect & 1);
        ui->checkBoxWc2->setChecked(*d.wcSelect & 2);
    }
    if (d.wcN1)
        ui->plainTextWc1->setPlainText(QString::fromUtf8(*d.wcN1));
    if (d.wcN2)
        ui->plainTextWc2->setPlainText(QString::fromUtf8(*d.wcN2));
    if (d.unitE)
        ui->comboBox_unitEnergy->setCurrentIndex(*d.unitE);
    if (d.unitT) {
        emit unitSelected(Unit::Temperature, *d.unitT);
        ui->comboBox_unitTemp->setCurrentIndex(*d.unitT);
    }
    if (d.unitP) {
        emit unitSelected(Unit::Pressure, *d.unitP);
        ui->comboBox_unitPress->setCurrentIndex(*d.unitP);
        ui->label_pressD->setText(krv::pressureUnitLabel(ui->comboBox_unitPress->currentIndex()));
    }
    if (d.printOut)
        ui->comboBox_printout->setCurrentIndex(*d.printOut);
    if (d.measPerSerie)
        ui->comboBox_mess4s->setCurrentIndex(*d.measPerSerie == 5 ? 0 : 1);
    if (d.actMB)
        ui->comboBoxActMB->setCurrentIndex(*d.actMB);
    if (d.pressTimeS)
        ui->spinBoxPressTime->setValue(*d.pressTimeS);
    const int unitP = ui->comboBox_unitPress->currentIndex();
    const int range = ui->comboBoxActMB->currentIndex();
    if (d.pressure) {
        m_pressure = *d.pressure;
        showPressure(ui->plainTextPressDruck, krv::pressureText(m_pressure, unitP, range));
    }
    if (d.actU)
        ui->comboBoxActUser->setCurrentIndex(*d.actU);
    if (d.actT)
        ui->comboBoxActTempl->setCurrentIndex(*d.actT);

    // Names absent from the document stay empty; the editor shows the model
    // either way, never a name left over from before.
    for (int p = 0; p < krv::kUserCount; ++p) {
        if (d.users[p])
            krv::storeText(m_user[p], krv::kUserWidth, *d.users[p]);
    }
    const int user = ui->spinBoxUser->value() - 1;
    if (user >= 0 && user < krv::kUserCount)
        ui->plainTextUser->setPlainText(modelText(m_user[user], krv::kUserWidth));
    for (int p = 0; p < krv::kGlueCount; ++p) {
        if (d.glue[p])
            krv::storeText(m_glue[p], krv::kGlueWidth, *d.glue[p]);
    }
    const int glue = ui->spinBoxGlue->value() - 1;
    if (glue >= 0 && glue < krv::kGlueCount)
        ui->plainTextGlue->setPlainText(modelText(m_glue[glue], krv::kGlueWidth));

    const int shown = ui->comboBoxTemplate->currentIndex();
    for (int p = 0; p < d.templateCount; ++p) {
        const krv::TemplateDoc &e = d.templ[p];
        sTemplate &t = m_templ[p];
        const bool isShown = (p == shown);
        // Showing is no edit: the selectors' and boxes' handlers write what
        // they can show (a range they lack, a clamped time) into the shown
        // template, which then gets back what the document holds.
        const sTemplate before = t;
        if (e.name) {
            krv::storeText(t.name, sizeof t.name, *e.name);
            if (isShown)
                ui->plainTextTemplName->setPlainText(modelText(t.name, sizeof t.name));
        }
        if (e.sorte) {
            krv::storeText(t.sorte, sizeof t.sorte, *e.sorte);
            if (isShown)
                ui->plainTextTemplSorte->setPlainText(modelText(t.sorte, sizeof t.sorte));
        }
        if (e.wcT1) {
            krv::storeText(t.wcT1, sizeof t.wcT1, *e.wcT1);
            if (isShown)
                ui->plainTextTemplWc1->setPlainText(modelText(t.wcT1, sizeof t.wcT1));
        }
        if (e.wcT2) {
            krv::storeText(t.wcT2, sizeof t.wcT2, *e.wcT2);
            if (isShown)
                ui->plainTextTemplWc2->setPlainText(modelText(t.wcT2, sizeof t.wcT2));
        }
        if (e.glueId) {
            t.glueId = *e.glueId;
            if (isShown) {
                ui->comboBoxTemplGlue->setCurrentIndex(t.glueId);
                t.glueId = *e.glueId;   // a tape the selector lacks stays as read
            }
            if (p < krv::kGlueCount)
                ui->comboBoxTemplGlue->setItemText(p, modelText(m_glue[p], krv::kGlueWidth));
        }
        if (e.MB) {
            t.MB = *e.MB;
            if (isShown)
                ui->comboBoxTemplMb->setCurrentIndex(t.MB);
        }
        if (e.MD) {
            t.MD = *e.MD;
            if (isShown)
                ui->comboBoxTemplMd->setCurrentIndex(t.MD);
        }
        if (e.nbMeasure4Serie) {
            t.nbMeasure4Serie = *e.nbMeasure4Serie;
            if (isShown)
                ui->comboBoxTemplM4S->setCurrentIndex(t.nbMeasure4Serie == 5 ? 0 : 1);
        }
        if (e.pressTime) {
            t.pressTime = *e.pressTime;
            if (isShown)
                ui->spinBoxTemplPressT->setValue(t.pressTime);
        }
        if (e.pressure) {
            t.pressure = *e.pressure;
            if (isShown)
                showPressure(ui->plainTextTemplPressD, krv::pressureText(t.pressure, unitP, range));
        }
        if (e.userId)
            t.userId = *e.userId;
        if (isShown)
            t = krv::appliedTemplate(before, e);
    }
    for (int p = d.templateCount; p < krv::kTemplateCount; ++p)
        m_templ[p] = krv::defaultTemplate();
    if (shown >= d.templateCount && shown < krv::kTemplateCount)
        on_comboBoxTemplate_currentIndexChanged(shown);   // the editor shows the default it now holds
    return true;
}

char *ConfigPage::settingsCreateJson()
{
    return krv::printConfig(snapshotOf(ui, m_user, m_glue, m_templ, m_pressure), m_haveLoaded ? &m_loaded : nullptr);
}

float ConfigPage::getZoneValue(int idx) const
{
    return krv::zoneValue(idx);
}

// ---- save button ----

void ConfigPage::on_pushButtonSetSettings_3_clicked()
{
    const QString stamp = QDateTime::currentDateTime().toString(QCoreApplication::translate("MainWindow", "yyyyMMdd_hhmmss"));
    if (!ui->checkBoxSettingsLoaded_2->isChecked()) {
        ui->plainTextConfig->setPlainText(QCoreApplication::translate("MainWindow", "Bitte Einstellungen laden.."));
        m_host->showStatus(QCoreApplication::translate("MainWindow", "Einstellungen noch nicht geladen.."));
        ui->checkBoxSettingsSaved->setChecked(false);
        return;
    }

    const QString dir = QFileDialog::getExistingDirectory(
        ui->tab_conf->window(), QCoreApplication::translate("MainWindow", "Choose Directory"), m_host->exportFolder(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (dir.isEmpty())
        return;   // cancelled: no file, the export folder stays
    m_host->setExportFolder(dir);

    char *text = settingsCreateJson();
    if (!text) {
        ui->plainTextConfig->setPlainText(QCoreApplication::translate("MainWindow", "Fehler im JSN Format!"));
        m_host->showStatus(QCoreApplication::translate("MainWindow", "Fehler im JSN Format!"));
        ui->checkBoxSettingsSaved->setChecked(false);
        return;
    }
    const QByteArray document(text);
    cJSON_free(text);

    const QString fileName = dir + QCoreApplication::translate("MainWindow", "/config_") + stamp + QCoreApplication::translate("MainWindow", ".jsn");
    // Written aside and renamed, so a failed write never leaves half a file.
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text) && file.write(document) == document.size()
        && file.commit()) {
        ui->plainTextConfig->setPlainText(fileName);
        // The name the file has, time stamp and all.
        m_host->showStatus(QCoreApplication::translate("MainWindow", "Einstellungen gespeichert als %1").arg(QFileInfo(fileName).fileName()));
        ui->checkBoxSettingsSaved->setChecked(true);
    } else {
        ui->plainTextConfig->setPlainText(QCoreApplication::translate("MainWindow", "Fehler beim speichern!"));
        m_host->showStatus(QCoreApplication::translate("MainWindow", "Fehler beim speichern!") + QLatin1Char(' ') + QDir::toNativeSeparators(fileName));
        qDebug().noquote() << "JSN: ERR: file failed" << fileName << file.errorString();
    }
}

// ---- template editor ----

void ConfigPage::on_comboBoxTemplate_currentIndexChanged(int index)
{
    if (index < 0 || index >= krv::kTemplateCount)
        return;
    // Each set below runs the widget's own handler, which writes what the
    // widget can show back into this template; showing is no edit, so the
    // template gets back what it held (a range or time the widgets lack).
    const sTemplate kept = m_templ[index];
    const sTemplate &t = kept;
    ui->plainTextTemplName->setPlainText(modelText(t.name, sizeof t.name));
    ui->plainTextTemplSorte->setPlainText(modelText(t.sorte, sizeof t.sorte));
    ui->plainTextTemplWc1->setPlainText(modelText(t.wcT1, sizeof t.wcT1));
    ui->plainTextTemplWc2->setPlainText(modelText(t.wcT2, sizeof t.wcT2));
    ui->comboBoxTemplM4S->setCurrentIndex(t.nbMeasure4Serie == 5 ? 0 : 1);
    ui->spinBoxTemplPressT->setValue(t.pressTime);
    const int unitP = ui->comboBox_unitPress->currentIndex();
    if (unitP >= ::UNIT_PRESSURE_B && unitP <= ::UNIT_PRESSURE_K) {
        showPressure(ui->plainTextTemplPressD,
                     krv::pressureText(t.pressure, unitP, ui->comboBoxActMB->currentIndex()));
        ui->label_unitp_2->setText(krv::pressureUnitLabel(unitP));
    }
    ui->comboBoxTemplMb->setCurrentIndex(t.MB);
    ui->comboBoxTemplMd->setCurrentIndex(t.MD);
    // The tape selector shows the template's own tape, named; a tape the
    // selector lacks (4 and up) leaves it without a selection.
    const int glue = t.glueId;
    ui->comboBoxTemplGlue->setCurrentIndex(glue);
    if (glue < krv::kGlueCount)
        ui->comboBoxTemplGlue->setItemText(glue, modelText(m_glue[glue], krv::kGlueWidth));
    m_templ[index] = kept;
}

void ConfigPage::on_plainTextTemplName_textChanged()
{
    const int index = ui->comboBoxTemplate->currentIndex();
    if (index >= 0 && index < krv::kTemplateCount)
        storeWidgetText(m_templ[index].name, ui->plainTextTemplName);
}

void ConfigPage::on_plainTextTemplSorte_textChanged()
{
    const int index = ui->comboBoxTemplate->currentIndex();
    if (index >= 0 && index < krv::kTemplateCount)
        storeWidgetText(m_templ[index].sorte, ui->plainTextTemplSorte);
}

void ConfigPage::on_plainTextTemplWc1_textChanged()
{
    const int index = ui->comboBoxTemplate->currentIndex();
    if (index >= 0 && index < krv::kTemplateCount)
        storeWidgetText(m_templ[index].wcT1, ui->plainTextTemplWc1);
}

void ConfigPage::on_plainTextTemplWc2_textChanged()
{
    const int index = ui->comboBoxTemplate->currentIndex();
    if (index >= 0 && index < krv::kTemplateCount)
        storeWidgetText(m_templ[index].wcT2, ui->plainTextTemplWc2);
}

void ConfigPage::on_comboBoxTemplGlue_currentIndexChanged(int index)
{
    const int templ = ui->comboBoxTemplate->currentIndex();
    if (templ >= 0 && templ < krv::kTemplateCount)
        m_templ[templ].glueId = static_cast<uint8_t>(index);
    if (index >= 0 && index < krv::kGlueCount)
        ui->comboBoxTemplGlue->setItemText(index, modelText(m_glue[index], krv::kGlueWidth));
}

void ConfigPage::on_comboBoxTemplMb_currentIndexChanged(int index)
{
    const int templ = ui->comboBoxTemplate->currentIndex();
    if (templ >= 0 && templ < krv::kTemplateCount)
        m_templ[templ].MB = static_cast<uint8_t>(index);
}

void ConfigPage::on_comboBoxTemplMd_currentIndexChanged(int index)
{
    const int templ = ui->comboBoxTemplate->currentIndex();
    if (templ >= 0 && templ < krv::kTemplateCount)
        m_templ[templ].MD = static_cast<uint8_t>(index);
}

void ConfigPage::on_comboBoxTemplM4S_currentIndexChanged(int index)
{
    const int templ = ui->comboBoxTemplate->currentIndex();
    if (templ >= 0 && templ < krv::kTemplateCount)
        m_templ[templ].nbMeasure4Serie = index != 0 ? 10 : 5;
}

void ConfigPage::on_spinBoxTemplPressT_valueChanged(int arg1)
{
    const int templ = ui->comboBoxTemplate->currentIndex();
    if (templ >= 0 && templ < krv::kTemplateCount)
        m_templ[templ].pressTime = static_cast<uint16_t>(arg1);
}

void ConfigPage::on_plainTextTemplPressD_textChanged()
{
    const int templ = ui->comboBoxTemplate->currentIndex();
    const int unitP = ui->comboBox_unitPress->currentIndex();
    const int range = ui->comboBoxActMB->currentIndex();
    int mBar = 0;
    if (templ < 0 || templ >= krv::kTemplateCount
        || !krv::pressureFromText(ui->plainTextTemplPressD->toPlainText().toUtf8(), unitP, range, mBar))
        return;
    // The template holds 16 bits: a value beyond them is kept at the nearest
    // end and the field shows what is kept, never a wrapped value behind it.
    const int kept = std::clamp(mBar, 0, 0xFFFF);
    m_templ[templ].pressure = static_cast<uint16_t>(kept);
    if (kept != mBar) {
        const QString shown = krv::pressureText(kept, unitP, range);
        if (shown != ui->plainTextTemplPressD->toPlainText()) {
            ui->plainTextTemplPressD->setPlainText(shown);   // reads back once more
            ui->plainTextTemplPressD->moveCursor(QTextCursor::End);
        }
    }
}

// ---- users, tapes and the device's pressing pressure ----

void ConfigPage::on_spinBoxUser_valueChanged(int arg1)
{
    if (arg1 >= 1 && arg1 <= krv::kUserCount)
        ui->plainTextUser->setPlainText(modelText(m_user[arg1 - 1], krv::kUserWidth));
}

void ConfigPage::on_plainTextUser_textChanged()
{
    const int user = ui->spinBoxUser->value() - 1;
    if (user >= 0 && user < krv::kUserCount)
        storeWidgetText(m_user[user], ui->plainTextUser);
}

void ConfigPage::on_spinBoxGlue_valueChanged(int arg1)
{
    if (arg1 >= 1 && arg1 <= krv::kGlueCount)
        ui->plainTextGlue->setPlainText(modelText(m_glue[arg1 - 1], krv::kGlueWidth));
}

void ConfigPage::on_plainTextGlue_textChanged()
{
    const int glue = ui->spinBoxGlue->value() - 1;
    if (glue >= 0 && glue < krv::kGlueCount)
        storeWidgetText(m_glue[glue], ui->plainTextGlue);
}

void ConfigPage::on_plainTextPressDruck_textChanged()
{
    int mBar = 0;
    if (krv::pressureFromText(ui->plainTextPressDruck->toPlainText().toUtf8(),
                              ui->comboBox_unitPress->currentIndex(),
                              ui->comboBoxActMB->currentIndex(), mBar))
        m_pressure = mBar;
}

// Both pressures are shown anew in the new unit. Showing is no edit: the
// stored values stay exactly as they are, only a typed value is read back.
void ConfigPage::on_comboBox_unitPress_currentIndexChanged(int index)
{
    emit unitSelected(Unit::Pressure, index);
    if (index < ::UNIT_PRESSURE_B || index > ::UNIT_PRESSURE_K)
        return;
    const int templ = ui->comboBoxTemplate->currentIndex();
    const bool haveTemplate = templ >= 0 && templ < krv::kTemplateCount;
    const int templPressure = haveTemplate ? m_templ[templ].pressure : 0;
    const int range = ui->comboBoxActMB->currentIndex();
    showPressure(ui->plainTextPressDruck, krv::pressureText(m_pressure, index, range));
    ui->label_pressD->setText(krv::pressureUnitLabel(index));
    ui->label_unitp_2->setText(krv::pressureUnitLabel(index));
    if (haveTemplate)
        showPressure(ui->plainTextTemplPressD, krv::pressureText(templPressure, index, range));
    emit unitsChanged();
}

void ConfigPage::on_comboBox_unitEnergy_currentIndexChanged(int index)
{
    emit unitSelected(Unit::Energy, index);
    emit unitsChanged();
}

// ---- settings kept only in their widgets: logged ----

void ConfigPage::on_comboBox_timeOffset_currentIndexChanged(int index)
{
    qDebug().noquote() << "CFG: time offset" << index << getZoneValue(index);
}

void ConfigPage::on_plainTextWc1_textChanged()
{
    qDebug().noquote() << "CFG: wild-card text 1" << ui->plainTextWc1->toPlainText();
}

void ConfigPage::on_plainTextWc2_textChanged()
{
    qDebug().noquote() << "CFG: wild-card text 2" << ui->plainTextWc2->toPlainText();
}

// ---- saved state ------------------------------------------------------------

void ConfigPage::setupIndicators()
{
    for (QCheckBox *box : {ui->checkBoxSettingsLoaded_2, ui->checkBoxSettingsSaved})
        showAsIndicator(box);
}

void ConfigPage::markUnsaved()
{
    ui->checkBoxSettingsSaved->setChecked(false);
}

void ConfigPage::watchConfigEdits()
{
    // Showing a document blocks the fields' signals, so a signal here is an
    // edit: the tab now differs from every document saved or sent. The
    // selectors only choose what is shown.
    const auto edited = [this]() { ui->checkBoxSettingsSaved->setChecked(false); };
    const QSet<QWidget *> selectors{ui->spinBoxUser, ui->spinBoxGlue, ui->comboBoxTemplate,
                                    ui->checkBoxSettingsLoaded_2, ui->checkBoxSettingsSaved};
    // A text field counts what the user typed (each keystroke adds an undo
    // step); the text it shows for another operator or tape does not.
    for (QPlainTextEdit *e : ui->tab_conf->findChildren<QPlainTextEdit *>())
        if (!e->isReadOnly() && e != ui->plainTextConfig)
            connect(e->document(), &QTextDocument::undoCommandAdded, this, edited);
    for (QSpinBox *b : ui->tab_conf->findChildren<QSpinBox *>())
        if (!selectors.contains(b))
            connect(b, &QSpinBox::valueChanged, this, edited);
    for (QComboBox *c : ui->tab_conf->findChildren<QComboBox *>())
        if (!selectors.contains(c))
            connect(c, &QComboBox::currentIndexChanged, this, edited);
    for (QCheckBox *c : ui->tab_conf->findChildren<QCheckBox *>())
        if (!selectors.contains(c))
            connect(c, &QCheckBox::stateChanged, this, edited);
}

// ---- load and send buttons --------------------------------------------------

bool ConfigPage::downloadRunning() const
{
    return m_configDownload && !m_configDownload->isFinished();
}

bool ConfigPage::sendRunning() const
{
    return m_configSend && !m_configSend->isFinished();
}

bool ConfigPage::pressCancels(TransferButton *button, const QString &what)
{
    // Pressed while its own transfer runs: a cancel only once the button
    // said so; before that (the second click of a double click) or once the
    // transfer can no longer be stopped, the press is told and changes nothing.
    if (button->offersCancel())
        return true;
    m_host->refuseWhileBusy(what);
    return false;
}

void ConfigPage::on_pushButtonGetSettings_2_clicked()
{
    if (downloadRunning()) {
        // The button reads "Abbrechen" while its download runs.
        if (pressCancels(m_loadButton, QCoreApplication::translate("MainWindow", "Das Laden der Konfiguration")))
            m_configDownload->cancel();
        return;
    }
    if (m_host->refuseWhileTransfer())
        return;
    m_ipFileCfg.clear();
    emit loadAsked();
    ui->checkBoxSettingsSaved->setChecked(false);
}

void ConfigPage::trackDownload(LinkOperation *op)
{
    m_configDownload = op;
    m_loadButton->showRunning(true);
    connect(op, &LinkOperation::finished, this, [this]() { m_loadButton->showRunning(false); });
}

void ConfigPage::downloadFinished(LinkOperation *op)
{
    const DeviceLink::Download &d = op->downloadResult();
    if (d.end == DeviceLink::DownloadEnd::Complete) {
        m_ipFileCfg = d.document;
        if (openJsonFile(SOURCE_NET, m_ipFileCfg)) {
            emit transferStatus(QCoreApplication::translate("MainWindow", "Konfiguration geladen. "));
            ui->plainTextIpAddress->setPlainText(op->host());
            KRV_DEBUG << "JSN: switch to settings tab";
            emit configurationDownloaded();
        }
    } else if (d.end == DeviceLink::DownloadEnd::Failed && d.failure != DeviceLink::Failure::None) {
        // The tab the load was asked on says it too, not only the status bar.
        ui->plainTextConfig->setPlainText(m_host->statusText());
    }
}

void ConfigPage::on_pushButtonSetSettings_2_clicked()
{
    if (sendRunning()) {
        // The button reads "Abbrechen" while its send can be stopped.
        if (pressCancels(m_sendButton, QCoreApplication::translate("MainWindow", "Das Senden der Konfiguration")))
            m_configSend->cancel();
        return;
    }
    if (!ui->checkBoxSettingsLoaded_2->isChecked()) {
        emit transferStatus(QCoreApplication::translate("MainWindow", "Bitte erst eine Konfiguration laden!"));
        return;
    }
    if (m_host->refuseWhileTransfer())
        return;
    char *text = settingsCreateJson();
    if (!text) {
        KRV_DEBUG << "JSN: no file.";
        return;
    }
    const QByteArray document(text);
    cJSON_free(text);
    emit transferStatus(QStringLiteral(" "));
    emit uploadBegins(-1);
    // What the instrument holds is kept and the differences shown before
    // anything is sent; the tab's own document goes out as it stands.
    QSettings settings;
    auto *send = new ConfigPutTask(m_host->link(), m_host->instrumentAddress(), document, this);
    send->setSendAsGiven(true);
    send->setAskBeforeSending(krv::readPreferences(settings).showSendDiff);
    startSend(send);
    send->start();
}

void ConfigPage::startPreparedUpload(const ipheader_t &hdr, const QByteArray &framePayload)
{
    // The frame-level send: the upload the link holds prepared, then its
    // read-back, shown as every send is.
    auto *send = new ConfigPutTask(m_host->link(), m_host->instrumentAddress(), QByteArray(), this);
    startSend(send);
    send->startPrepared(hdr, framePayload, std::exchange(m_uploadText, QByteArray()));
}

void ConfigPage::startSend(ConfigPutTask *send)
{
    m_configSend = send;
    m_sendButton->showRunning(true);
    // The closing frame is out: the instrument's answer decides, the button
    // no longer offers to cancel.
    connect(send, &ConfigPutTask::closingSent, this, [this]() { m_sendButton->showCancelOffered(false); });
    connect(send, &ConfigPutTask::statusText, this, [this](const QString &text) { m_host->showStatus(text); });
    connect(send, &ConfigPutTask::changesFound, this, [this, send](const QStringList &changes) {
        if (send->waitingForAnswer())
            SendChangesDialog::askFor(send, changes, ui->tab_conf->window());
    });
    connect(send, &ConfigPutTask::uploaded, this, &ConfigPage::showUploadSent);
    connect(send, &InstrumentTask::finished, this, [this, send](krv::TaskOutcome, const QString &text) {
        m_sendButton->showRunning(false);
        sendFinished(send, text);
        send->deleteLater();
    });
}

void ConfigPage::sendFinished(ConfigPutTask *send, const QString &text)
{
    emit sendEnded(send);
    if (send->uploadConfirmed()) {
        // Sent and read back: the comparison's verdict.
        m_host->showStatus(text);
        ui->plainTextConfig->setPlainText(text);
        return;
    }
    ui->checkBoxSettingsSaved->setChecked(false);
    emit transferStatus(text);
    const DeviceLink::Upload *u = send->uploadResult();
    if (u && krv::uploadFailedOnLink(*u))
        emit linkFailed(u->failure, m_host->instrumentAddress());
    else
        m_host->showStatus(text);
    // The configuration tab, where the send was asked, says what happened.
    const QString shown = m_host->statusText();
    ui->plainTextConfig->setPlainText(shown == text ? text : text + QLatin1Char('\n') + shown);
}

void ConfigPage::showUploadSent()
{
    emit transferStatus(QCoreApplication::translate("MainWindow", "Konfiguration gesendet. "));
    ui->checkBoxSettingsSaved->setChecked(true);
    ui->plainTextConfig->setPlainText(QCoreApplication::translate("MainWindow", "Konfiguration zu KRV gesendet."));
}

int ConfigPage::setPayloadFromJson(ipvalue v, ipheader_t &hdr, char (&payload)[krv::kPayloadBufSize])
{
    DeviceLink *link = m_host->link();
    int size = 0;
    switch (v) {
    case IP_VALUE_ON:
    case IP_VALUE_OFF: {
        if (hdr.device != krv::DEV_CONFIG) {
            payload[0] = 0;
            return 0;
        }
        if (link->uploadRunning())
            return 0;
        char *text = settingsCreateJson();
        if (!text) {
            KRV_DEBUG << "JSN: no file.";
            return 0;
        }
        m_uploadText = QByteArray(text);
        link->prepareUpload(m_uploadText);
        cJSON_free(text);
        const qint64 total = link->uploadTotal();
        KRV_DEBUG << "Json File ON size" << total;
        emit uploadBegins(total);
        size = link->nextUploadBlock(hdr, payload);
        break;
    }
    case IP_VALUE_TOGGLE:
        size = link->nextUploadBlock(hdr, payload);
        KRV_DEBUG << "Json File send size" << size << "Json File TOGGLE remain" << link->uploadRemaining();
        break;
    case IP_VALUE_MAX:
    default:
        KRV_DEBUG << "Json File MAX remain !" << link->uploadRemaining();
        break;
    }
    return size;
}
