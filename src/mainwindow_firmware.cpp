// Firmware images and their transfer. Not built yet: the image branch of the
// Open command loads nothing until then.
#include "mainwindow.h"

bool MainWindow::openBinFile()
{
    return false;
}

bool MainWindow::openFirmwareImage()
{
    return false;
}
