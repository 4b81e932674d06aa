// Placeholder until this subsystem is built: every function is declared
// in mainwindow.h and must exist for the window to link.
#include "mainwindow.h"

void delayMs(int msec) { Q_UNUSED(msec); }

void MainWindow::readTcpData()
{
}

void MainWindow::on_plainTextIp_textChanged()
{
}

void MainWindow::on_pushButtonConnect_clicked()
{
}

void MainWindow::on_pushButtonGetSettings_2_clicked()
{
}

void MainWindow::on_pushButtonSetSettings_2_clicked()
{
}

void MainWindow::getServer(ipheader_t *hdr, char *payload)
{
}

int MainWindow::setPayloadFromJson(ipvalue v)
{
    return 0;
}
