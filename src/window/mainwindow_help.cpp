// The PDF help viewer: the manual on the help tab with its outline, page
// thumbnails, search with highlighted hits, zoom and page stepping, and the
// help tab's branch of the Open command.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "helpviewer.h"
#include "searchresultdelegate.h"
#include "translation.h"

#include <QDebug>
#include <QTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QScreen>
#include <QTabWidget>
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

krvhelp::ThumbnailModel *thumbnailsOf(QAbstractItemView *view)
{
    return qobject_cast<krvhelp::ThumbnailModel *>(view->model());
}

// The highest zoom at which every page of the shown document renders within
// the pixel budget: the page view draws each page it shows as one picture.
qreal zoomLimitOf(QPdfView *view)
{
    QPdfDocument *doc = view->document();
    if (!doc)
        return krvhelp::kZoomMax;
    QSizeF largest;
    for (int page = 0; page < doc->pageCount(); ++page) {
        const QSizeF points = doc->pagePointSize(page);
        if (points.width() * points.height() > largest.width() * largest.height())
            largest = points;
    }
    // The view's own scale: the screen's logical resolution, in device pixels.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal perPoint = (screen ? screen->logicalDotsPerInch() : 96.0) / 72.0 * view->devicePixelRatioF();
    return krvhelp::zoomLimit(largest, perPoint);
}

// Marks page in the pages list and scrolls it into sight.
void followPage(QListView *thumbnails, int page)
{
    QAbstractItemModel *model = thumbnails->model();
    if (!model || !thumbnails->selectionModel())
        return;
    const QModelIndex at = model->index(page, 0);
    if (!at.isValid())
        return;
    thumbnails->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    thumbnails->scrollTo(at);
}

QString loadFailureReason(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::FileNotFound:
        return MainWindow::tr("the file does not exist or cannot be read");
    case QPdfDocument::Error::InvalidFileFormat:
        return MainWindow::tr("the file is not a PDF document or it is damaged");
    case QPdfDocument::Error::IncorrectPassword:
        return MainWindow::tr("the document is protected by a password");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return MainWindow::tr("the protection of the document is not supported");
    case QPdfDocument::Error::None:
    case QPdfDocument::Error::Unknown:
    case QPdfDocument::Error::DataNotYetAvailable:
        break;
    }
    return MainWindow::tr("the document could not be read");
}

// A new document with the file at path loaded, or nullptr with the reason in
// why. The document shown so far is not touched, so a file that fails to
// load leaves it in place.
QPdfDocument *loadPdf(const QString &path, QObject *parent, QPdfDocument::Error *why)
{
    auto *doc = new QPdfDocument(parent);
    QPdfDocument::Error error = doc->load(path);
    if (error == QPdfDocument::Error::None
        && (doc->status() != QPdfDocument::Status::Ready || doc->pageCount() < 1))
        error = QPdfDocument::Error::InvalidFileFormat;
    if (error == QPdfDocument::Error::None)
        return doc;
    delete doc;
    *why = error;
    return nullptr;
}
// The manual of the chosen language: the German one for the German window,
// the English one for every other language, and where that is missing the
// German one still beats an empty viewer.
QUrl manualOfLanguage(const QUrl &location)
{
    const QString wanted = manualFileName(currentLanguage());
    if (location == QUrl(QStringLiteral("file:Help.pdf")) && wanted != QLatin1String("Help.pdf")) {
        const QUrl translated = krvhelp::locateManual(QUrl(QStringLiteral("file:") + wanted));
        if (translated.isLocalFile() && QFileInfo(translated.toLocalFile()).isFile())
            return translated;
    }
    return location;
}
// How long a replaced document stays for a picture still being drawn of it.
constexpr int kRetiredDocumentMs = 5000;
} // namespace

void MainWindow::setupHelpViewer()
{
    // Only what costs nothing happens here; the document, its models and the
    // manual follow when the help tab is first shown (ensureHelpViewer).
    // Where the manual will be read from is logged now, at start.
    qDebug() << "Help file located" << krvhelp::locateManual(manualOfLanguage(m_pdfFileUrl));
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, [this](int index) {
        if (ui->tabWidget->widget(index) == ui->tab_help)
            ensureHelpViewer();
    });
    // A single click on an outline entry jumps, as does Enter.
    connect(ui->bookmarkView, &QAbstractItemView::clicked, this, &MainWindow::bookmarkSelected);
    connect(ui->bookmarkView, &QAbstractItemView::activated, this, &MainWindow::bookmarkSelected);

    auto *findShortcut = new QShortcut(QKeySequence::Find, this);
    findShortcut->setContext(Qt::WindowShortcut);
    connect(findShortcut, &QShortcut::activated, this,
            [this]() { ui->searchLineEdit->setFocus(Qt::ShortcutFocusReason); });

    ui->searchLineEdit->setPlaceholderText(tr("Find in document"));
    ui->searchLineEdit->setMaximumWidth(400);
    connect(ui->searchLineEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        ensureHelpViewer();
        m_searchModel->setSearchString(text);
        ui->tabWidget_help->setCurrentWidget(ui->searchResultsTab);
    });

    // The hits list is usable: a click on a hit shows it on its page. Above
    // it, how many hits there are.
    ui->searchResultsTab->setEnabled(true);
    ui->searchResultsView->setEnabled(true);
    ui->searchResultsView->setItemDelegate(new SearchResultDelegate(this));
    auto *hitCount = new QLabel(ui->searchResultsTab);
    hitCount->setObjectName(QStringLiteral("labelSearchHits"));
    ui->verticalLayout_searchResultsTab->insertWidget(0, hitCount);
}

void MainWindow::ensureHelpViewer()
{
    if (m_document)
        return;
    auto *bookmarkModel = new QPdfBookmarkModel(this);
    ui->bookmarkView->setModel(bookmarkModel);

    // The page model of this Qt version carries no pictures; the proxy adds
    // them. It is made before any document so that it goes before them too.
    auto *thumbnails = new krvhelp::ThumbnailModel(this);
    ui->thumbnailsView->setModel(thumbnails);
    ui->thumbnailsView->setItemDelegate(new krvhelp::ThumbnailDelegate(thumbnails, this));
    connect(ui->pdfView->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            [this](int page) { followPage(ui->thumbnailsView, page); });

    m_searchModel = new QPdfSearchModel(this);
    ui->searchResultsView->setModel(m_searchModel);
    connect(ui->searchResultsView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::searchResultSelected);
    auto *hitCount = ui->searchResultsTab->findChild<QLabel *>(QStringLiteral("labelSearchHits"));
    const auto countHits = [this, hitCount]() {
        if (m_searchModel->searchString().isEmpty())
            hitCount->clear();
        else
            hitCount->setText(tr("%n hit(s)", nullptr, m_searchModel->rowCount(QModelIndex())));
    };
    connect(m_searchModel, &QAbstractItemModel::rowsInserted, hitCount, countHits);
    connect(m_searchModel, &QAbstractItemModel::rowsRemoved, hitCount, countHits);
    connect(m_searchModel, &QAbstractItemModel::modelReset, hitCount, countHits);
    new krvhelp::SearchHighlighter(ui->pdfView, m_searchModel);

    // Documents are made after the page view and the thumbnails, so that the
    // page view's render thread and the thumbnails' queue are gone before
    // the documents they read.
    adoptHelpDocument(new QPdfDocument(this));
    if (m_pdfFileUrl.isValid())
        openHelpDocument(m_pdfFileUrl);
}

void MainWindow::adoptHelpDocument(QPdfDocument *document)
{
    QPdfDocument *previous = m_document;
    m_document = document;
    // The page view renders in a worker thread and the thumbnails from a
    // queue; each lets go of the previous document (the view waits for a
    // picture under way) before it is deleted below.
    ui->pdfView->setDocument(document);
    thumbnailsOf(ui->thumbnailsView)->setDocument(document);
    qobject_cast<QPdfBookmarkModel *>(ui->bookmarkView->model())->setDocument(document);
    // The search string stays; its hits are those of the new document.
    const QString searched = m_searchModel->searchString();
    m_searchModel->setSearchString(QString());
    m_searchModel->setDocument(document);
    m_searchModel->setSearchString(searched);
    // The view's render worker may still be drawing a page of the previous
    // document when it is let go; it is deleted only once such a picture is
    // surely done.
    if (previous && previous != document)
        QTimer::singleShot(kRetiredDocumentMs, previous, &QObject::deleteLater);
    // A document of larger pages may not be shown at the zoom of the last.
    const qreal limit = zoomLimitOf(ui->pdfView);
    if (ui->pdfView->zoomFactor() > limit)
        ui->pdfView->setZoomFactor(limit);
    followPage(ui->thumbnailsView, ui->pdfView->pageNavigator()->currentPage());
}

void MainWindow::openHelpDocument(const QUrl &location)
{
    // "file:Help.pdf" names the manual relative to the working directory, which
    // is rarely the tool's own folder: look beside the executable and in the
    // installed data folder too, in the chosen language.
    ensureHelpViewer();
    const QUrl manual = krvhelp::locateManual(manualOfLanguage(location));
    if (!manual.isLocalFile()) {
        open(manual);
        return;
    }
    // A manual that is missing leaves the viewer empty without a message.
    // Loaded on first use, it keeps the window's title as it was.
    QPdfDocument::Error why = QPdfDocument::Error::None;
    if (QPdfDocument *doc = loadPdf(manual.toLocalFile(), this, &why)) {
        adoptHelpDocument(doc);
        ui->pdfView->pageNavigator()->jump(0, QPointF(0, 0), ui->pdfView->pageNavigator()->currentZoom());
    } else {
        qDebug() << "Help file not loaded" << manual << int(why);
    }
    qDebug() << manual;
}

void MainWindow::open(const QUrl &docLocation)
{
    ensureHelpViewer();
    if (docLocation.isLocalFile()) {
        const QString path = docLocation.toLocalFile();
        QPdfDocument::Error why = QPdfDocument::Error::None;
        if (QPdfDocument *doc = loadPdf(path, this, &why)) {
            adoptHelpDocument(doc);
            pageSelected(0);
        } else {
            const QString message = tr("%1 could not be opened: %2")
                                        .arg(QDir::toNativeSeparators(path), loadFailureReason(why));
            qDebug() << message;
            QMessageBox::critical(this, QStringLiteral("Failed to open"), message, QMessageBox::Ok);
        }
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
    const qreal factor = krvhelp::steppedZoom(ui->pdfView->zoomFactor(), zoomMultiplier, zoomLimitOf(ui->pdfView));
    ui->pdfView->setZoomFactor(factor);
    qDebug() << "Set Zoombox factor " << factor;
}

void MainWindow::on_toolButtonZoomOut_clicked()
{
    const qreal factor =
        krvhelp::steppedZoom(ui->pdfView->zoomFactor(), 1.0 / zoomMultiplier, zoomLimitOf(ui->pdfView));
    ui->pdfView->setZoomFactor(factor);
    qDebug() << "Set Zoombox factor " << factor;
}

void MainWindow::on_toolButtonNext_clicked()
{
    QPdfPageNavigator *nav = ui->pdfView->pageNavigator();
    const int page = nav->currentPage() + 1;
    // There is no page after the last one.
    if (!m_document || page >= m_document->pageCount())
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
    // The document shown stays until another one has loaded.
    ensureHelpViewer();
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
