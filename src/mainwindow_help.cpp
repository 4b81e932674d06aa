// The PDF help viewer: models and the search field are wired here; page
// navigation from bookmarks and hits, zoom and the PDF open dialog come with
// the viewer's own work.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "searchresultdelegate.h"

#include <QDebug>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QtPdf/QPdfBookmarkModel>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSearchModel>
#include <QtPdfWidgets/QPdfView>

void MainWindow::setupHelpViewer()
{
    auto *bookmarkModel = new QPdfBookmarkModel(this);
    bookmarkModel->setDocument(m_document);
    ui->bookmarkView->setModel(bookmarkModel);
    ui->thumbnailsView->setModel(m_document->pageModel());
    m_searchModel->setDocument(m_document);

    auto *findShortcut = new QShortcut(QKeySequence::Find, this);
    findShortcut->setContext(Qt::WindowShortcut);
    connect(findShortcut, &QShortcut::activated, this,
            [this]() { ui->searchLineEdit->setFocus(Qt::ShortcutFocusReason); });

    ui->searchLineEdit->setPlaceholderText(tr("Find in document"));
    ui->searchLineEdit->setMaximumWidth(400);
    connect(ui->searchLineEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_searchModel->setSearchString(text);
        ui->tabWidget_help->setCurrentWidget(ui->searchResultsTab);
    });
    ui->searchResultsView->setModel(m_searchModel);
    ui->searchResultsView->setItemDelegate(new SearchResultDelegate(this));
    ui->pdfView->setDocument(m_document);
}

void MainWindow::openHelpDocument(const QUrl &location)
{
    // Only a local manual that is there is loaded; without one the viewer stays empty.
    const QString path = location.toLocalFile();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    m_document->load(path);
}

void MainWindow::openHelpFromDialog()
{
}
