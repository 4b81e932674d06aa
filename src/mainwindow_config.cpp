// Placeholder until this subsystem is built: every function is declared
// in mainwindow.h and must exist for the window to link.
#include "mainwindow.h"

// The settings-tab slots here have empty bodies, so editing those widgets changes nothing else in
// the window and sends nothing to the instrument.
void MainWindow::on_pushButtonGetSettings_3_clicked()
{
}

void MainWindow::on_pushButtonSetSettings_3_clicked()
{
}

void MainWindow::on_comboBoxTemplate_currentIndexChanged(int index)
{
}

void MainWindow::on_plainTextTemplName_textChanged()
{
}

void MainWindow::on_plainTextTemplSorte_textChanged()
{
}

void MainWindow::on_plainTextTemplWc1_textChanged()
{
}

void MainWindow::on_plainTextTemplWc2_textChanged()
{
}

void MainWindow::on_comboBoxTemplGlue_currentIndexChanged(int index)
{
}

void MainWindow::on_comboBoxTemplMb_currentIndexChanged(int index)
{
}

void MainWindow::on_comboBoxTemplMd_currentIndexChanged(int index)
{
}

void MainWindow::on_comboBoxTemplM4S_currentIndexChanged(int index)
{
}

void MainWindow::on_spinBoxTemplPressT_valueChanged(int arg1)
{
}

void MainWindow::on_plainTextTemplPressD_textChanged()
{
}

void MainWindow::on_spinBoxUser_valueChanged(int arg1)
{
}

void MainWindow::on_plainTextUser_textChanged()
{
}

void MainWindow::on_spinBoxGlue_valueChanged(int arg1)
{
}

void MainWindow::on_plainTextGlue_textChanged()
{
}

void MainWindow::on_plainTextPressDruck_textChanged()
{
}

void MainWindow::on_comboBox_unitPress_currentIndexChanged(int index)
{
}

void MainWindow::on_comboBox_unitEnergy_currentIndexChanged(int index)
{
}

void MainWindow::on_comboBox_sprache_currentIndexChanged(int index)
{
}

void MainWindow::on_comboBox_timeOffset_currentIndexChanged(int index)
{
}

void MainWindow::on_spinBoxLcdBright_valueChanged(int arg1)
{
}

void MainWindow::on_comboBox_kbd_currentIndexChanged(int index)
{
}

void MainWindow::on_comboBox_printout_currentIndexChanged(int index)
{
}

void MainWindow::on_comboBox_mess4s_currentIndexChanged(int index)
{
}

void MainWindow::on_comboBoxActUser_currentIndexChanged(int index)
{
}

void MainWindow::on_comboBoxActTempl_currentIndexChanged(int index)
{
}

void MainWindow::on_comboBoxActMB_currentIndexChanged(int index)
{
}

void MainWindow::on_plainTextWc1_textChanged()
{
}

void MainWindow::on_plainTextWc2_textChanged()
{
}

void MainWindow::on_checkBoxWc1_stateChanged(int arg1)
{
}

void MainWindow::on_checkBoxWc2_stateChanged(int arg1)
{
}

void MainWindow::on_spinBoxPressTime_valueChanged(int arg1)
{
}

// Returns false for every source. runDownload therefore skips the status text, the address copy
// and the switch to the settings tab after a configuration download completes.
bool MainWindow::openJsonFile(eFileSource src)
{
    return false;
}

// Reports failure for every pointer, null included.
bool MainWindow::parseSettings(void *pJson)
{
    return false;
}

// With nullptr, setPayloadFromJson logs that there is no file and returns 0.
// on_pushButtonSetSettings_2_clicked then cancels the upload instead of sending anything.
char * MainWindow::settingsCreateJson()
{
    return nullptr;
}

// Maps every UTC offset to index 0.
int MainWindow::getZoneIndex(float utc) const
{
    return 0;
}

float MainWindow::getZoneValue(int idx) const
{
    // Gives 0.0 for every index, so a round trip through getZoneIndex and getZoneValue always ends
    // at 0.
    return 0.0f;
}
