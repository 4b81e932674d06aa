// The PDF help viewer: the manual on the help tab with its outline, page
// thumbnails, search with highlighted hits, zoom and page stepping, and the
// help tab's branch of the Open command.

#include "helppage.h"

#include "helpviewer.h"
#include "searchresultdelegate.h"
#include "translation.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>
#include <QVBoxLayout>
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
        return QCoreApplication::translate("MainWindow", "the file does not exist or cannot be read");
    case QPdfDocument::Error::InvalidFileFormat:
        return QCoreApplication::translate("MainWindow", "the file is not a PDF document or it is damaged");
    case QPdfDocument::Error::IncorrectPassword:
        return QCoreApplication::translate("MainWindow", "the document is protected by a password");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QCoreApplication::translate("MainWindow", "the protection of the document is not supported");
    case QPdfDocument::Error::None:
    case QPdfDocument::Error::Unknown:
    case QPdfDocument::Error::DataNotYetAvailable:
        break;
    }
    return QCoreApplication::translate("MainWindow", "the document could not be read");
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

HelpPage::HelpPage(QWidget *tab, QObject *parent)
    : QObject(parent)
    , m_tab(tab)
    , m_pdfView(tab->findChild<QPdfView *>(QStringLiteral("pdfView")))
    , m_bookmarkView(tab->findChild<QTreeView *>(QStringLiteral("bookmarkView")))
    , m_thumbnailsView(tab->findChild<QListView *>(QStringLiteral("thumbnailsView")))
    , m_searchResultsView(tab->findChild<QListView *>(QStringLiteral("searchResultsView")))
    , m_searchLineEdit(tab->findChild<QLineEdit *>(QStringLiteral("searchLineEdit")))
    , m_sideTabs(tab->findChild<QTabWidget *>(QStringLiteral("tabWidget_help")))
    , m_searchResultsTab(tab->findChild<QWidget *>(QStringLiteral("searchResultsTab")))
    , m_helpFile(QStringLiteral("file:Help.pdf"))
    , m_pdfFileUrl(m_helpFile)
{
    Q_ASSERT(m_pdfView && m_bookmarkView && m_thumbnailsView && m_searchResultsView && m_searchLineEdit && m_sideTabs
             && m_searchResultsTab);
    // Only what costs nothing happens here; the document, its models and the
    // manual follow when the help tab is first shown (ensureViewer).
    // Where the manual will be read from is logged now, at start.
    qDebug() << "Help file" << m_helpFile;
    qDebug() << "Help file located" << krvhelp::locateManual(manualOfLanguage(m_pdfFileUrl));
    // A single click on an outline entry jumps, as does Enter.
    connect(m_bookmarkView, &QAbstractItemView::clicked, this, &HelpPage::bookmarkSelected);
    connect(m_bookmarkView, &QAbstractItemView::activated, this, &HelpPage::bookmarkSelected);

    // Find goes to the search field from anywhere in the window.
    auto *findShortcut = new QShortcut(QKeySequence::Find, tab->window());
    findShortcut->setContext(Qt::WindowShortcut);
    connect(findShortcut, &QShortcut::activated, this,
            [this]() { m_searchLineEdit->setFocus(Qt::ShortcutFocusReason); });

    m_searchLineEdit->setPlaceholderText(QCoreApplication::translate("MainWindow", "Find in document"));
    m_searchLineEdit->setMaximumWidth(400);
    connect(m_searchLineEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        ensureViewer();
        m_searchModel->setSearchString(text);
        m_sideTabs->setCurrentWidget(m_searchResultsTab);
    });

    // The hits list is usable: a click on a hit shows it on its page. Above
    // it, how many hits there are.
    m_searchResultsTab->setEnabled(true);
    m_searchResultsView->setEnabled(true);
    m_searchResultsView->setItemDelegate(new SearchResultDelegate(this));
    auto *hitCount = new QLabel(m_searchResultsTab);
    hitCount->setObjectName(QStringLiteral("labelSearchHits"));
    m_searchResultsTab->findChild<QVBoxLayout *>(QStringLiteral("verticalLayout_searchResultsTab"))
        ->insertWidget(0, hitCount);
}

void HelpPage::ensureViewer()
{
    if (m_document)
        return;
    auto *bookmarkModel = new QPdfBookmarkModel(this);
    m_bookmarkView->setModel(bookmarkModel);

    // The page model of this Qt version carries no pictures; the proxy adds
    // them. It is made before any document so that it goes before them too.
    auto *thumbnails = new krvhelp::ThumbnailModel(this);
    m_thumbnailsView->setModel(thumbnails);
    m_thumbnailsView->setItemDelegate(new krvhelp::ThumbnailDelegate(thumbnails, this));
    connect(m_pdfView->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            [this](int page) { followPage(m_thumbnailsView, page); });

    m_searchModel = new QPdfSearchModel(this);
    m_searchResultsView->setModel(m_searchModel);
    connect(m_searchResultsView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &HelpPage::searchResultSelected);
    auto *hitCount = m_searchResultsTab->findChild<QLabel *>(QStringLiteral("labelSearchHits"));
    const auto countHits = [this, hitCount]() {
        if (m_searchModel->searchString().isEmpty())
            hitCount->clear();
        else
            hitCount->setText(QCoreApplication::translate("MainWindow", "%n hit(s)", nullptr, m_searchModel->rowCount(QModelIndex())));
    };
    connect(m_searchModel, &QAbstractItemModel::rowsInserted, hitCount, countHits);
    connect(m_searchModel, &QAbstractItemModel::rowsRemoved, hitCount, countHits);
    connect(m_searchModel, &QAbstractItemModel::modelReset, hitCount, countHits);
    new krvhelp::SearchHighlighter(m_pdfView, m_searchModel);

    // Documents are made after the page view and the thumbnails, so that the
    // page view's render thread and the thumbnails' queue are gone before
    // the documents they read.
    adoptDocument(new QPdfDocument(this));
    if (m_pdfFileUrl.isValid())
        openDocument(m_pdfFileUrl);
}

void HelpPage::adoptDocument(QPdfDocument *document)
{
    QPdfDocument *previous = m_document;
    m_document = document;
    // The page view renders in a worker thread and the thumbnails from a
    // queue; each lets go of the previous document (the view waits for a
    // picture under way) before it is deleted below.
    m_pdfView->setDocument(document);
    thumbnailsOf(m_thumbnailsView)->setDocument(document);
    qobject_cast<QPdfBookmarkModel *>(m_bookmarkView->model())->setDocument(document);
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
    const qreal limit = zoomLimitOf(m_pdfView);
    if (m_pdfView->zoomFactor() > limit)
        m_pdfView->setZoomFactor(limit);
    followPage(m_thumbnailsView, m_pdfView->pageNavigator()->currentPage());
}

void HelpPage::openDocument(const QUrl &location)
{
    // "file:Help.pdf" names the manual relative to the working directory, which
    // is rarely the tool's own folder: look beside the executable and in the
    // installed data folder too, in the chosen language.
    ensureViewer();
    const QUrl manual = krvhelp::locateManual(manualOfLanguage(location));
    if (!manual.isLocalFile()) {
        open(manual);
        return;
    }
    // A manual that is missing leaves the viewer empty without a message.
    // Loaded on first use, it keeps the window's title as it was.
    QPdfDocument::Error why = QPdfDocument::Error::None;
    if (QPdfDocument *doc = loadPdf(manual.toLocalFile(), this, &why)) {
        adoptDocument(doc);
        m_pdfView->pageNavigator()->jump(0, QPointF(0, 0), m_pdfView->pageNavigator()->currentZoom());
    } else {
        qDebug() << "Help file not loaded" << manual << int(why);
    }
    qDebug() << manual;
}

void HelpPage::open(const QUrl &docLocation)
{
    ensureViewer();
    if (docLocation.isLocalFile()) {
        const QString path = docLocation.toLocalFile();
        QPdfDocument::Error why = QPdfDocument::Error::None;
        if (QPdfDocument *doc = loadPdf(path, this, &why)) {
            adoptDocument(doc);
            pageSelected(0);
        } else {
            const QString message = QCoreApplication::translate("MainWindow", "%1 could not be opened: %2")
                                        .arg(QDir::toNativeSeparators(path), loadFailureReason(why));
            qDebug() << message;
            QMessageBox::critical(m_tab->window(), QStringLiteral("Failed to open"), message, QMessageBox::Ok);
        }
    } else {
        const QString message = QStringLiteral("%1 is not a valid local file").arg(docLocation.toString());
        qDebug() << message;
        QMessageBox::critical(m_tab->window(), QStringLiteral("Failed to open"), message, QMessageBox::Ok);
    }
    qDebug() << docLocation;
}

void HelpPage::pageSelected(int page)
{
    m_pdfView->pageNavigator()->jump(page, QPointF(0, 0), m_pdfView->pageNavigator()->currentZoom());
    const QString title = m_document->metaData(QPdfDocument::MetaDataField::Title).toString();
    emit titleChanged(title.isEmpty() ? QStringLiteral("PDF Viewer") : title);
    qDebug() << "Select page " << page;
}

void HelpPage::bookmarkSelected(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int page = index.data(int(QPdfBookmarkModel::Role::Page)).toInt();
    if (page < 0)
        return;
    // The outline level is no zoom: jumping keeps the zoom the reader chose.
    const qreal zoom = m_pdfView->zoomFactor();
    m_pdfView->pageNavigator()->jump(page, QPointF(0, 0), zoom);
    qDebug() << "Select bookmark page " << page << "zoom " << zoom;
}

void HelpPage::searchResultSelected(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous);
    if (!current.isValid())
        return;
    const int page = current.data(int(QPdfSearchModel::Role::Page)).toInt();
    const QPointF location = current.data(int(QPdfSearchModel::Role::Location)).toPointF();
    m_pdfView->pageNavigator()->jump(page, location, 0);
    if (auto *highlighter = highlighterOf(m_pdfView))
    {
        highlighter->setCurrentResult(current.row());
        highlighter->revealCurrentResult();
    }
    qDebug() << "Search result select page " << page;
}

void HelpPage::zoomIn()
{
    const qreal factor = krvhelp::steppedZoom(m_pdfView->zoomFactor(), zoomMultiplier, zoomLimitOf(m_pdfView));
    m_pdfView->setZoomFactor(factor);
    qDebug() << "Set Zoombox factor " << factor;
}

void HelpPage::zoomOut()
{
    const qreal factor =
        krvhelp::steppedZoom(m_pdfView->zoomFactor(), 1.0 / zoomMultiplier, zoomLimitOf(m_pdfView));
    m_pdfView->setZoomFactor(factor);
    qDebug() << "Set Zoombox factor " << factor;
}

void HelpPage::nextPage()
{
    QPdfPageNavigator *nav = m_pdfView->pageNavigator();
    const int page = nav->currentPage() + 1;
    // There is no page after the last one.
    if (!m_document || page >= m_document->pageCount())
        return;
    nav->jump(page, QPointF(0, 0), nav->currentZoom());
    qDebug() << "Select next page " << page;
}

void HelpPage::previousPage()
{
    QPdfPageNavigator *nav = m_pdfView->pageNavigator();
    const int page = nav->currentPage() - 1;
    if (page >= 0)
        nav->jump(page, QPointF(0, 0), nav->currentZoom());
    qDebug() << "Select previous page " << page;
}

void HelpPage::thumbnailClicked(const QModelIndex &index)
{
    Q_UNUSED(index);
    QPdfPageNavigator *nav = m_pdfView->pageNavigator();
    const int page = m_thumbnailsView->currentIndex().row();
    if (page < 0)
        return;
    nav->jump(page, QPointF(0, 0), nav->currentZoom());
    qDebug() << "Thumbnails view page " << page << "zoom " << nav->currentZoom();
}

void HelpPage::openFromDialog()
{
    // The document shown stays until another one has loaded.
    ensureViewer();
    if (!m_fileDialog) {
        m_fileDialog = new QFileDialog(m_tab->window(), QCoreApplication::translate("MainWindow", "Wähle ein PDF"),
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
