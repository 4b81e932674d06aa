// The remote receiver's slots, handed on to RemotePanel (remotepanel.h),
// and what a pushed series shows on the series tab: the frame's part, since
// it may switch the tab under the operator. The server, its connections and
// the TXT files belong to PushServer.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTcpSocket>
#include <QTextEdit>

#include "remotepanel.h"
#include "seriespage.h"
#include "statuspage.h"

void MainWindow::setupPushServer()
{
    m_push = new PushServer(this);
    m_push->setExportInfoSource([this]() { return m_seriesPage->seriesExportInfo(); });
    m_statusPage->attachRemote(ui->tab_network, m_push, quint16(m_echoServerport));
    connect(m_statusPage->remote(), &RemotePanel::commandWanted, this, &MainWindow::sendRemoteCommand);
    connect(m_statusPage->remote(), &RemotePanel::commandFrameSent, this,
            [this](const ipheader_t &hdr, const QByteArray &payload) {
        // The header and its payload persist together: the next request that
        // sends the length field also sends the characters it announces.
        m_iphdr = hdr;
        qstrncpy(m_payload, payload.constData(), sizeof m_payload);
    });
    connect(m_statusPage->remote(), &RemotePanel::seriesPushed, this, &MainWindow::showPushedSeries);
}

void MainWindow::on_pushButtonSetRemote_clicked() { m_statusPage->remote()->switchPressed(); }
void MainWindow::on_pushButtonPath_clicked() { m_statusPage->remote()->folderPressed(); }
void MainWindow::stopRemote() { m_statusPage->remote()->stop(); }
void MainWindow::serverConnected() { m_statusPage->remote()->instrumentConnected(); }
void MainWindow::serverDisconnected() { m_statusPage->remote()->instrumentDisconnected(); }

void MainWindow::sendRemoteCommand()
{
    krv::setRequest(m_iphdr, krv::CMD_REMOTE, krv::DEV_INSTRUMENT, IP_VALUE_ON);
    m_statusPage->remote()->sendCommand();
}

// The steps the push server runs itself; the window's slots of these names
// hand them on.
void MainWindow::appendToSocketList(QTcpSocket *socket)
{
    m_push->adopt(socket);
}

void MainWindow::serverReceiveData()
{
    if (auto *socket = qobject_cast<QTcpSocket *>(sender()))
        m_push->receive(socket);
}

void MainWindow::showPushedSeries(const krv::OneSerieDocument &document)
{
    if (!m_seriesPage->showOneSerie(document))
        return;
    qDebug() << "Client one serie ok.";
    if (pushMayShowSeriesTab() || ui->tabWidget->currentWidget() == ui->tab_serie) {
        ui->tabWidget->setCurrentWidget(ui->tab_serie);
        // Under an open dialog the operator is told where it went.
        if (QApplication::activeModalWidget())
            statusBar()->showMessage(tr("Neue Serie von vask KRV empfangen: siehe Tab Serie."));
    } else {
        // A dialog is open or the operator types on another tab: the
        // series is taken over and shown there, the tab stays.
        m_seriesPage->markUnseenPushed();
        statusBar()->showMessage(tr("Neue Serie von vask KRV empfangen: siehe Tab Serie."));
    }
}

bool MainWindow::pushMayShowSeriesTab() const
{
    // A tab switched under an open dialog would take the dialog's result
    // elsewhere; one switched while a field has the keyboard loses keys.
    if (QApplication::activeModalWidget())
        return false;
    QWidget *focus = focusWidget();
    QWidget *page = ui->tabWidget->currentWidget();
    if (!focus || !page || page == ui->tab_serie || !page->isAncestorOf(focus))
        return true;
    if (auto *text = qobject_cast<QPlainTextEdit *>(focus))
        return text->isReadOnly();
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        return text->isReadOnly();
    return !(qobject_cast<QLineEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus)
             || qobject_cast<QComboBox *>(focus));
}
