// Placeholder until this subsystem is built: every function is declared
// in mainwindow.h and must exist for the window to link.
#include "mainwindow.h"

void MainWindow::on_spinBoxSerie_valueChanged(int value)
{
}

void MainWindow::on_pushButtonGetSeries_3_clicked()
{
}

void MainWindow::on_pushButtonGetSeries_2_clicked()
{
}

void MainWindow::on_pushButtonSaveSeries_clicked()
{
}

void MainWindow::on_pushButtonClearSeries_2_clicked()
{
}

bool MainWindow::parseSeries(eFileSource src)
{
    return false;
}

bool MainWindow::parseOneSerie(const char *text)
{
    return false;
}

void MainWindow::seriesCreateCsv(const QString &path)
{
}

void MainWindow::serieWriteTxtFile()
{
}
