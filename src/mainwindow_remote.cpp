// Remote series receiver: the server the instrument pushes finished series to.
#include "mainwindow.h"

void MainWindow::stopRemote()
{
    // Nothing runs yet: remote mode is not built.
}
