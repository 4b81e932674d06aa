// The PDF help viewer: the manual on the help tab with its outline, page
// thumbnails, search with highlighted hits, zoom and page stepping, and the
// help tab's branch of the Open command.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "helpviewer.h"
#include "searchresultdelegate.h"
#include "translation.h"

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMessageBox>
#include <QShortcut>
#include <QStandardPaths>
#include <QtPdf/QPdfBookmarkModel>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfPageNavigator>
#include <QtPdf/QPdfSearchModel>
#include <QtPdfWidgets/QPdfView>

#include <cmath>

namespace {
const qreal zoomMultiplier = std::sqrt(2.0);

krvhelp::SearchHighlighter *highlighterOf(QPdfView *view)
{
    return view->viewport()->findChild<krvhelp::SearchHighlighter *>(QString(), Qt::FindDirectChildrenOnly);
}
} // namespace

void MainWindow::setupHelpViewer()
{
    auto *bookmarkModel = new QPdfBookmarkModel(this);
    bookmarkModel->setDocument(m_document);
    ui->bookmarkView->setModel(bookmarkModel);
    connect(ui->bookmarkView, &QAbstractItemView::activated, this, &MainWindow::bookmarkSelected);

    // The page model of this Qt version carries no pictures; the proxy adds them.
    auto *thumbnails = new krvhelp::ThumbnailModel(m_document, this);
    ui->thumbnailsView->setModel(thumbnails);
    ui->thumbnailsView->setItemDelegate(new krvhelp::ThumbnailDelegate(thumbnails, this));

    m_searchModel->setDocument(m_document);
    new krvhelp::SearchHighlighter(ui->pdfView, m_searchModel);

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

    // The hits list is usable: a click on a hit shows it on its page.
    ui->searchResultsTab->setEnabled(true);
    ui->searchResultsView->setEnabled(true);
    ui->searchResultsView->setModel(m_searchModel);
    ui->searchResultsView->setItemDelegate(new SearchResultDelegate(this));
    connect(ui->searchResultsView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::searchResultSelected);

    ui->pdfView->setDocument(m_document);
}

void MainWindow::openHelpDocument(const QUrl &location)
{
    // "file:Help.pdf" names the manual relative to the working directory, which
    // is rarely the tool's own folder: look beside the executable and in the
    // installed data folder too. The German manual is for the German window;
    // every other language reads the English one, and where that is missing
    // the German one still beats an empty viewer.
    QUrl manual = location;
    const QString wanted = manualFileName(currentLanguage());
    if (location == QUrl(QStringLiteral("file:Help.pdf")) && wanted != QLatin1String("Help.pdf")) {
        const QUrl translated = krvhelp::locateManual(QUrl(QStringLiteral("file:") + wanted));
        if (translated.isLocalFile() && QFileInfo(translated.toLocalFile()).isFile())
            manual = translated;
    }
    open(krvhelp::locateManual(manual));
}

void MainWindow::open(const QUrl &docLocation)
{
    if (docLocation.isLocalFile()) {
        m_document->load(docLocation.toLocalFile());
        pageSelected(0);
    } else {
        const QString message = QStringLiteral("%1 is not a valid local file").arg(docLocation.toString());
        qDebug() << message;
        QMessageBox::critical(this, QStringLiteral("Failed to open"), message, QMessageBox::Ok);
    }
    qDebug() << docLocation;
}

void MainWindow::pageSelected(int page)
{
    ui->pdfView->pageNavigator()->jump(page, QPointF(0, 0), ui->pdfView->pageNavigator()->currentZoom());
    const QString title = m_document->metaData(QPdfDocument::MetaDataField::Title).toString();
    setWindowTitle(title.isEmpty() ? QStringLiteral("PDF Viewer") : title);
    qDebug() << "Select page " << page;
}

void MainWindow::bookmarkSelected(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int page = index.data(int(QPdfBookmarkModel::Role::Page)).toInt();
    if (page < 0)
        return;
    // The outline level is no zoom: jumping keeps the zoom the reader chose.
    const qreal zoom = ui->pdfView->zoomFactor();
    ui->pdfView->pageNavigator()->jump(page, QPointF(0, 0), zoom);
    qDebug() << "Select bookmark page " << page << "zoom " << zoom;
}

void MainWindow::searchResultSelected(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous);
    if (!current.isValid())
        return;
    const int page = current.data(int(QPdfSearchModel::Role::Page)).toInt();
    const QPointF location = current.data(int(QPdfSearchModel::Role::Location)).toPointF();
    ui->pdfView->pageNavigator()->jump(page, location, 0);
    if (auto *highlighter = highlighterOf(ui->pdfView))
    {
        highlighter->setCurrentResult(current.row());
        highlighter->revealCurrentResult();
    }
    qDebug() << "Search result select page " << page;
}

void MainWindow::on_toolButtonZoomIn_clicked()
{
    const qreal factor = krvhelp::steppedZoom(ui->pdfView->zoomFactor(), zoomMultiplier);
    ui->pdfView->setZoomFactor(factor);
    qDebug() << "Set Zoombox factor " << factor;
}

void MainWindow::on_toolButtonZoomOut_clicked()
{
    const qreal factor = krvhelp::steppedZoom(ui->pdfView->zoomFactor(), 1.0 / zoomMultiplier);
    ui->pdfView->setZoomFactor(factor);
    qDebug() << "Set Zoombox factor " << factor;
}

void MainWindow::on_toolButtonNext_clicked()
{
    QPdfPageNavigator *nav = ui->pdfView->pageNavigator();
    const int page = nav->currentPage() + 1;
    // There is no page after the last one.
    if (page >= m_document->pageCount())
        return;
    nav->jump(page, QPointF(0, 0), nav->currentZoom());
    qDebug() << "Select next page " << page;
}

void MainWindow::on_toolButtonPrevious_clicked()
{
    QPdfPageNavigator *nav = ui->pdfView->pageNavigator();
    const int page = nav->currentPage() - 1;
    if (page >= 0)
        nav->jump(page, QPointF(0, 0), nav->currentZoom());
    qDebug() << "Select previous page " << page;
}

void MainWindow::on_thumbnailsView_clicked(const QModelIndex &index)
{
    Q_UNUSED(index);
    QPdfPageNavigator *nav = ui->pdfView->pageNavigator();
    const int page = ui->thumbnailsView->currentIndex().row();
    if (page < 0)
        return;
    nav->jump(page, QPointF(0, 0), nav->currentZoom());
    qDebug() << "Thumbnails view page " << page << "zoom " << nav->currentZoom();
}

void MainWindow::openHelpFromDialog()
{
    if (m_pdfFileUrl.isValid())
        m_document->close();
    if (!m_fileDialog) {
        m_fileDialog = new QFileDialog(this, tr("Wähle ein PDF"),
                                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        m_fileDialog->setAcceptMode(QFileDialog::AcceptOpen);
        m_fileDialog->setMimeTypeFilters({QStringLiteral("application/pdf")});
    }
    if (m_fileDialog->exec() != QDialog::Accepted)
        return;
    const QList<QUrl> chosen = m_fileDialog->selectedUrls();
    if (chosen.isEmpty())
        return;
    m_pdfFileUrl = chosen.first();
    // The next use starts in the folder of this choice.
    if (m_pdfFileUrl.isLocalFile())
        m_fileDialog->setDirectory(QFileInfo(m_pdfFileUrl.toLocalFile()).absolutePath());
    if (m_pdfFileUrl.isValid())
        open(m_pdfFileUrl);
}
