// Series charts: the button on the series tab that opens the chart window,
// and the window's view of the series block, the shown series and the
// current energy unit.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QComboBox>
#include <QPushButton>

#include "serieschartwindow.h"

void MainWindow::setupSeriesCharts()
{
    auto *button = new QPushButton(tr("Serien im Diagramm"), ui->tab_serie);
    button->setObjectName(QStringLiteral("pushButtonSeriesChart"));
    // Dressed like the other buttons of the column.
    button->setFont(ui->pushButtonSaveSeries->font());
    button->setMinimumHeight(ui->pushButtonSaveSeries->minimumHeight());
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(31, 90, 153);color: rgb(255, 255, 255)}"));
    button->setAutoDefault(false);
    // Below the save button and its check box, above the delete button.
    const int at = ui->verticalLayout_serieButtons->indexOf(ui->checkBoxSeriesSaved);
    ui->verticalLayout_serieButtons->insertWidget(at + 1, button);
    connect(button, &QPushButton::clicked, this, &MainWindow::showSeriesCharts);
    // The energy selector changes the unit of every display at once.
    connect(ui->comboBox_unitEnergy, &QComboBox::currentIndexChanged, this, &MainWindow::refreshSeriesCharts);
}

void MainWindow::showSeriesCharts()
{
    if (!m_seriesCharts) {
        m_seriesCharts = new SeriesChartWindow(
            [this] {
                SeriesChartSource src;
                src.block = &m_series;
                src.current = ui->spinBoxSerie->value();
                src.unitE = m_unite;
                src.exportDir = put_filePath;
                return src;
            },
            this);
    }
    m_seriesCharts->show();
    m_seriesCharts->raise();
    m_seriesCharts->activateWindow();
}

void MainWindow::refreshSeriesCharts()
{
    if (m_seriesCharts)
        m_seriesCharts->invalidate();
}
