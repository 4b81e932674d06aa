// Configuration tab: the document's loading and writing, the editor's change
// handlers and the open and save buttons. Texts are UTF-8 in the model, the
// document and on screen; the model's fixed-width fields are cut only at
// character boundaries (krv::storeText).
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTextDocument>
#include <QSignalBlocker>
#include <QStatusBar>

#include <cjson/cJSON.h>
#include <algorithm>
#include <cstring>
#include <memory>

#include "configdoc.h"
#include "configtasks.h"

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

// The document loaded last, kept whole so that saving and sending write it
// back with only what the operator changed. A child of the window, found
// by name, so it goes with the window.
const char kLoadedConfigName[] = "krvLoadedConfig";

class LoadedConfigHolder : public QObject
{
public:
    explicit LoadedConfigHolder(QObject *parent) : QObject(parent)
    {
        setObjectName(QLatin1String(kLoadedConfigName));
    }
    krv::LoadedConfig loaded;
};

LoadedConfigHolder *loadedConfig(QObject *window)
{
    return static_cast<LoadedConfigHolder *>(
        window->findChild<QObject *>(QLatin1String(kLoadedConfigName), Qt::FindDirectChildrenOnly));
}

// What a document is written from: the widgets of the tab and the model.
krv::ConfigSnapshot snapshotOf(const Ui::MainWindow *ui, const char (*users)[krv::kUserWidth],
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

// ---- loading and writing the document ----

bool MainWindow::openJsonFile(eFileSource src)
{
    if (src == SOURCE_NONE)
        return false;

    QString backupName;
    bool backupFailed = false;
    if (src == SOURCE_NET) {
        m_jsonFile = m_ipFileCfg;
    } else {
        if (!m_file || !m_file->open(QIODevice::ReadOnly | QIODevice::Text)) {
            qDebug().noquote() << "Json File: cannot read" << QString::fromUtf8(m_fileName);
            return false;
        }
        // One byte past the limit is enough to know the document is refused.
        m_jsonFile = m_file->read(krv::kMaxConfigBytes + 1);
        m_file->close();
    }

    // The whole document is checked before anything of the current
    // configuration changes; a refused one leaves it exactly as it was.
    cJSON *raw = nullptr;
    krv::ConfigStatus status = krv::parseConfigText(m_jsonFile, &raw);
    std::unique_ptr<cJSON, JsonDeleter> root(raw);
    krv::ConfigDoc doc;
    if (status == krv::ConfigStatus::Ok)
        status = krv::readConfig(root.get(), doc);

    const QString reason = krv::configRefusalText(status, doc);
    if (status != krv::ConfigStatus::Ok) {
        if (status == krv::ConfigStatus::NotJson || status == krv::ConfigStatus::TooLarge
            || status == krv::ConfigStatus::TooDeep)
            ui->label_status->setText(tr("Fehler beim Einlesen der Daten!"));
        ui->plainTextConfig->setPlainText(reason);
        statusBar()->showMessage(reason);
        qDebug().noquote() << "JSN: config refused:" << reason;
        return false;
    }

    if (src == SOURCE_FILE) {
        // Only an accepted document gets its backup, so a refused file never
        // replaces what carries the backup's name. Written aside and renamed:
        // a backup that cannot be written leaves no half file, and the
        // document is loaded all the same.
        backupName = krv::backupPathFor(QString::fromUtf8(m_fileName));
        QSaveFile backup(backupName);
        bool written = backup.open(QIODevice::WriteOnly | QIODevice::Text)
            && backup.write(m_jsonFile) == m_jsonFile.size();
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
    LoadedConfigHolder *holder = loadedConfig(this);
    if (!holder)
        holder = new LoadedConfigHolder(this);
    holder->loaded = krv::keepLoaded(root.release(), snapshotOf(ui, m_user, m_glue, m_templ, m_pressure));

    ui->checkBoxSettingsLoaded_2->setChecked(true);
    ui->pushButtonSetSettings_2->setStyleSheet(QLatin1String(kLoadedButtonStyle));
    ui->pushButtonSetSettings_3->setStyleSheet(QLatin1String(kLoadedButtonStyle));
    if (src == SOURCE_NET) {
        ui->plainTextConfig->setPlainText(tr("Über Netzwerk empfangen, nutze Datei speichern als.."));
        statusBar()->showMessage(tr("Konfiguration über Netzwerk geladen"));
    } else {
        const QString name = QString::fromUtf8(m_fileName);
        ui->plainTextConfig->setPlainText(name);
        if (backupFailed)
            statusBar()->showMessage(tr("Config von") + name + QStringLiteral(" - ")
                                     + tr("keine Sicherungskopie möglich: %1").arg(backupName));
        else
            statusBar()->showMessage(tr("Config von") + name);
    }
    qDebug().noquote() << "JSN: config loaded";
    return true;
}

// Applies the document to the tab and the model. Every widget that changes
// runs its change handler, which pulls what it now shows back into the model;
// unit and measuring range come before the pressures for that reason.
bool MainWindow::parseSettings(void *pJson)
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
        m_unitt = *d.unitT;
        ui->comboBox_unitTemp->setCurrentIndex(*d.unitT);
    }
    if (d.unitP) {
        m_unitp = *d.unitP;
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

char *MainWindow::settingsCreateJson()
{
    const LoadedConfigHolder *holder = loadedConfig(this);
    return krv::printConfig(snapshotOf(ui, m_user, m_glue, m_templ, m_pressure), holder ? &holder->loaded : nullptr);
}

int MainWindow::getZoneIndex(float utc) const
{
    return krv::zoneIndex(utc);
}

float MainWindow::getZoneValue(int idx) const
{
    return krv::zoneValue(idx);
}

// ---- open and save buttons ----

void MainWindow::on_pushButtonGetSettings_3_clicked()
{
    const QString name = QFileDialog::getOpenFileName(this, tr("Datei config.jsn öffnen"),
                                                      m_currentDir.absolutePath(),
                                                      tr("Datei (CONFIG*.JSN config*.jsn)"));
    if (name.isEmpty())
        return;   // cancelled: nothing to open, nothing to report
    openFileOn(ui->tab_conf, name);   // whatever tab a push showed meanwhile
    ui->checkBoxSettingsSaved->setChecked(false);
}

void MainWindow::on_pushButtonSetSettings_3_clicked()
{
    const QString stamp = QDateTime::currentDateTime().toString(tr("yyyyMMdd_hhmmss"));
    if (!ui->checkBoxSettingsLoaded_2->isChecked()) {
        ui->plainTextConfig->setPlainText(tr("Bitte Einstellungen laden.."));
        statusBar()->showMessage(tr("Einstellungen noch nicht geladen.."));
        ui->checkBoxSettingsSaved->setChecked(false);
        return;
    }

    const QString dir = QFileDialog::getExistingDirectory(
        this, tr("Choose Directory"), put_filePath,
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (dir.isEmpty())
        return;   // cancelled: no file, the export folder stays
    put_filePath = dir;
    ui->label_path->setText(put_filePath);

    char *text = settingsCreateJson();
    if (!text) {
        ui->plainTextConfig->setPlainText(tr("Fehler im JSN Format!"));
        statusBar()->showMessage(tr("Fehler im JSN Format!"));
        ui->checkBoxSettingsSaved->setChecked(false);
        return;
    }
    const QByteArray document(text);
    cJSON_free(text);

    const QString fileName = put_filePath + tr("/config_") + stamp + tr(".jsn");
    // Written aside and renamed, so a failed write never leaves half a file.
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text) && file.write(document) == document.size()
        && file.commit()) {
        ui->plainTextConfig->setPlainText(fileName);
        // The name the file has, time stamp and all.
        statusBar()->showMessage(tr("Einstellungen gespeichert als %1").arg(QFileInfo(fileName).fileName()));
        ui->checkBoxSettingsSaved->setChecked(true);
    } else {
        ui->plainTextConfig->setPlainText(tr("Fehler beim speichern!"));
        statusBar()->showMessage(tr("Fehler beim speichern!") + QLatin1Char(' ') + QDir::toNativeSeparators(fileName));
        qDebug().noquote() << "JSN: ERR: file failed" << fileName << file.errorString();
    }
}

// ---- template editor ----

void MainWindow::on_comboBoxTemplate_currentIndexChanged(int index)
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
    if (unitP >= UNIT_PRESSURE_B && unitP <= UNIT_PRESSURE_K) {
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

void MainWindow::on_plainTextTemplName_textChanged()
{
    const int index = ui->comboBoxTemplate->currentIndex();
    if (index >= 0 && index < krv::kTemplateCount)
        storeWidgetText(m_templ[index].name, ui->plainTextTemplName);
}

void MainWindow::on_plainTextTemplSorte_textChanged()
{
    const int index = ui->comboBoxTemplate->currentIndex();
    if (index >= 0 && index < krv::kTemplateCount)
        storeWidgetText(m_templ[index].sorte, ui->plainTextTemplSorte);
}

void MainWindow::on_plainTextTemplWc1_textChanged()
{
    const int index = ui->comboBoxTemplate->currentIndex();
    if (index >= 0 && index < krv::kTemplateCount)
        storeWidgetText(m_templ[index].wcT1, ui->plainTextTemplWc1);
}

void MainWindow::on_plainTextTemplWc2_textChanged()
{
    const int index = ui->comboBoxTemplate->currentIndex();
    if (index >= 0 && index < krv::kTemplateCount)
        storeWidgetText(m_templ[index].wcT2, ui->plainTextTemplWc2);
}

void MainWindow::on_comboBoxTemplGlue_currentIndexChanged(int index)
{
    const int templ = ui->comboBoxTemplate->currentIndex();
    if (templ >= 0 && templ < krv::kTemplateCount)
        m_templ[templ].glueId = static_cast<uint8_t>(index);
    if (index >= 0 && index < krv::kGlueCount)
        ui->comboBoxTemplGlue->setItemText(index, modelText(m_glue[index], krv::kGlueWidth));
}

void MainWindow::on_comboBoxTemplMb_currentIndexChanged(int index)
{
    const int templ = ui->comboBoxTemplate->currentIndex();
    if (templ >= 0 && templ < krv::kTemplateCount)
        m_templ[templ].MB = static_cast<uint8_t>(index);
}

void MainWindow::on_comboBoxTemplMd_currentIndexChanged(int index)
{
    const int templ = ui->comboBoxTemplate->currentIndex();
    if (templ >= 0 && templ < krv::kTemplateCount)
        m_templ[templ].MD = static_cast<uint8_t>(index);
}

void MainWindow::on_comboBoxTemplM4S_currentIndexChanged(int index)
{
    const int templ = ui->comboBoxTemplate->currentIndex();
    if (templ >= 0 && templ < krv::kTemplateCount)
        m_templ[templ].nbMeasure4Serie = index != 0 ? 10 : 5;
}

void MainWindow::on_spinBoxTemplPressT_valueChanged(int arg1)
{
    const int templ = ui->comboBoxTemplate->currentIndex();
    if (templ >= 0 && templ < krv::kTemplateCount)
        m_templ[templ].pressTime = static_cast<uint16_t>(arg1);
}

void MainWindow::on_plainTextTemplPressD_textChanged()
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

void MainWindow::on_spinBoxUser_valueChanged(int arg1)
{
    if (arg1 >= 1 && arg1 <= krv::kUserCount)
        ui->plainTextUser->setPlainText(modelText(m_user[arg1 - 1], krv::kUserWidth));
}

void MainWindow::on_plainTextUser_textChanged()
{
    const int user = ui->spinBoxUser->value() - 1;
    if (user >= 0 && user < krv::kUserCount)
        storeWidgetText(m_user[user], ui->plainTextUser);
}

void MainWindow::on_spinBoxGlue_valueChanged(int arg1)
{
    if (arg1 >= 1 && arg1 <= krv::kGlueCount)
        ui->plainTextGlue->setPlainText(modelText(m_glue[arg1 - 1], krv::kGlueWidth));
}

void MainWindow::on_plainTextGlue_textChanged()
{
    const int glue = ui->spinBoxGlue->value() - 1;
    if (glue >= 0 && glue < krv::kGlueCount)
        storeWidgetText(m_glue[glue], ui->plainTextGlue);
}

void MainWindow::on_plainTextPressDruck_textChanged()
{
    int mBar = 0;
    if (krv::pressureFromText(ui->plainTextPressDruck->toPlainText().toUtf8(),
                              ui->comboBox_unitPress->currentIndex(),
                              ui->comboBoxActMB->currentIndex(), mBar))
        m_pressure = mBar;
}

// Both pressures are shown anew in the new unit. Showing is no edit: the
// stored values stay exactly as they are, only a typed value is read back.
void MainWindow::on_comboBox_unitPress_currentIndexChanged(int index)
{
    m_unitp = index;
    if (index < UNIT_PRESSURE_B || index > UNIT_PRESSURE_K)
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
    redrawShownSeries();
}

void MainWindow::on_comboBox_unitEnergy_currentIndexChanged(int index)
{
    m_unite = index;
    redrawShownSeries();
}

// ---- settings kept only in their widgets: logged ----

void MainWindow::on_comboBox_sprache_currentIndexChanged(int index)
{
    qDebug().noquote() << "CFG: language" << index;
}

void MainWindow::on_comboBox_timeOffset_currentIndexChanged(int index)
{
    qDebug().noquote() << "CFG: time offset" << index << getZoneValue(index);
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

void MainWindow::on_plainTextWc1_textChanged()
{
    qDebug().noquote() << "CFG: wild-card text 1" << ui->plainTextWc1->toPlainText();
}

void MainWindow::on_plainTextWc2_textChanged()
{
    qDebug().noquote() << "CFG: wild-card text 2" << ui->plainTextWc2->toPlainText();
}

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
    qDebug().noquote() << "CFG: pressing time" << arg1;
}

// ---- saved state ------------------------------------------------------------

void MainWindow::watchConfigEdits()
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
