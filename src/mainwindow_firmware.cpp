// Placeholder until this subsystem is built: every function is declared
// in mainwindow.h and must exist for the window to link.
#include "mainwindow.h"

bool MainWindow::openBinFile()
{
    return false;
}
