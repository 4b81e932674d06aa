/*
 * Supplies the help viewer's helpers: zoom limits and stepping, the search for a manual given by a
 * relative path, a thumbnail model with its delegate, and an overlay that paints search hits over
 * the PDF page view. ThumbnailModel wraps a document's page model; when the delegate paints a row
 * it asks a QPdfPageRenderer for that page, caches the answer and announces it with dataChanged.
 * SearchHighlighter is a transparent child of the view's viewport that works out where each page
 * sits from the view's public settings, maps the search model's hit rectangles from points to
 * pixels and repaints on every scroll, zoom, layout or result change. A document reaches the
 * thumbnails only through setDocument, which resets the renderer and every cache.
 */
#include "helpviewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfLink>
#include <QtPdf/QPdfPageNavigator>
#include <QtPdf/QPdfPageRenderer>
#include <QtPdf/QPdfSearchModel>
#include <QtPdfWidgets/QPdfView>

#include <cmath>

#ifndef KRV_HELP_DATADIR
#define KRV_HELP_DATADIR ""
#endif

namespace krvhelp {

// Picks the largest zoom at which one page stays within kPagePixelBudget pixels: the area grows
// with the square of the zoom, so the limit is the square root of the budget over the page's area
// at zoom 1, capped at kZoomMax. A page with four times the area gets half the limit.
double zoomLimit(const QSizeF &pagePoints, double pixelsPerPoint)
{
    const double area = pagePoints.width() * pagePoints.height() * pixelsPerPoint * pixelsPerPoint;
    // Written as !(area > 0) so a zero, negative or NaN area falls back to kZoomMax instead of
    // dividing by it.
    if (!(area > 0))
        return kZoomMax;
    return std::min(kZoomMax, std::sqrt(kPagePixelBudget / area));
}

// Takes one step in the direction the multiplier points, kept inside kZoomMin..maxZoom; a value
// already at the bound it moves toward is returned unchanged. Going in from 11.4 by 1.414 gives
// 16.1, which is clamped to a maxZoom of 16, and the next step in returns 16 unchanged.
double steppedZoom(double current, double multiplier, double maxZoom)
{
    // A little slack, so that eight steps of the square root of two from 1
    // reach 16 exactly instead of stopping one rounding error short.
    constexpr double slack = 1e-9;
    // A limit below kZoomMin, as zoomLimit can give for a very large page, is raised so the range
    // never becomes empty.
    maxZoom = std::max(maxZoom, kZoomMin);
    // Any multiplier of 1 or less is taken as a step out.
    if (multiplier > 1.0) {
        if (current >= maxZoom - slack)
            return current;
        return std::min(current * multiplier, maxZoom);
    }
    if (current <= kZoomMin + slack)
        return current;
    return std::max(current * multiplier, kZoomMin);
}

// Resolves a relative local file name by trying the working directory, the executable's directory,
// the help folder relative to it and the configured data folder in that order, and returns the
// first existing file as an absolute URL. Remote URLs, absolute paths, empty names and names found
// nowhere come back unchanged.
QUrl locateManual(const QUrl &location)
{
    if (!location.isLocalFile())
        return location;
    const QString name = location.toLocalFile();
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return location;
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList folders = {QDir::currentPath(), appDir,
                                 QDir::cleanPath(appDir + QStringLiteral("/" KRV_HELP_RELDIR)),
                                 QStringLiteral(KRV_HELP_DATADIR)};
    for (const QString &folder : folders) {
        // A folder entry left empty by the build settings is skipped rather than read as the
        // working directory.
        if (folder.isEmpty())
            continue;
        // name is relative here, so QFileInfo joins it to the folder; isFile turns away
        // directories of that name.
        const QFileInfo candidate(QDir(folder), name);
        if (candidate.isFile())
            return QUrl::fromLocalFile(candidate.absoluteFilePath());
    }
    return location;
}

// ---- thumbnails ----

ThumbnailModel::ThumbnailModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

// Detaches the document from the renderer before the renderer is deleted along with the model.
ThumbnailModel::~ThumbnailModel()
{
    releaseRenderer();
}

void ThumbnailModel::releaseRenderer()
{
    if (!m_renderer)
        return;
    // Once the renderer has no document, no picture starts; deleting it
    // drops the requests and answers still queued.
    m_renderer->setDocument(nullptr);
    delete m_renderer;
    m_renderer = nullptr;
}

QPdfDocument *ThumbnailModel::document() const
{
    return m_document;
}

// Passing the current document again does nothing. Otherwise the old renderer, connections and
// caches go first; request ids in m_pending mean something only to the renderer that issued them,
// so they must be cleared with it.
void ThumbnailModel::setDocument(QPdfDocument *document)
{
    if (m_document == document)
        return;
    releaseRenderer();
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_cache.clear();
    m_pending.clear();
    m_requested.clear();
    m_document = document;
    if (document) {
        // Rendered on this thread, a page at a time from the event loop: the
        // PDF engine is not safe to enter from two threads, and the page
        // view already renders in a thread of its own.
        m_renderer = new QPdfPageRenderer(this);
        m_renderer->setDocument(document);
        connect(m_renderer, &QPdfPageRenderer::pageRendered, this,
                [this](int page, QSize, const QImage &image, QPdfDocumentRenderOptions, quint64 id) {
                    pageRendered(page, image, id);
                });
        connect(document, &QPdfDocument::statusChanged, this, &ThumbnailModel::documentStatusChanged);
    }
    // Rows come straight from the document's page model, so a row number is a page index; a null
    // document leaves the list empty.
    setSourceModel(document ? document->pageModel() : nullptr);
}

// Fits the page into a kThumbnailEdge square, keeping its aspect ratio: a page twice as tall as
// wide gets the full edge as height and half of it as width. expandedTo keeps a very thin page at
// least one pixel wide, and a page of unknown size gets the full square.
QSize ThumbnailModel::thumbnailSize(int page) const
{
    const QSizeF points = m_document ? m_document->pagePointSize(page) : QSizeF();
    if (points.isEmpty())
        return QSize(kThumbnailEdge, kThumbnailEdge);
    return points.scaled(kThumbnailEdge, kThumbnailEdge, Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
}

QVariant ThumbnailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QIdentityProxyModel::data(index, role);
    if (role == Qt::DisplayRole) {
        // The page model keeps the label under its own role; the list shows
        // the display text below each picture.
        const QVariant own = QIdentityProxyModel::data(index, role);
        if (own.isValid() && !own.toString().isEmpty())
            return own;
        const QString label = m_document ? m_document->pageLabel(index.row()) : QString();
        // Without a label from the model or the document, the row shows its page number counted
        // from 1, so row 0 reads "1".
        return label.isEmpty() ? QString::number(index.row() + 1) : label;
    }
    if (role != Qt::DecorationRole)
        return QIdentityProxyModel::data(index, role);
    const int page = index.row();
    const auto found = m_cache.constFind(page);
    if (found != m_cache.cend())
        return *found;
    // Until the picture arrives a white image of its final size stands in, so the row keeps its
    // height when the picture lands.
    QImage blank(thumbnailSize(page), QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

// Asks for each page at most once per document: m_requested stops a page whose picture is still on
// its way from being requested again on every repaint. Nothing is asked while the document is not
// Ready or for a page outside 0..pageCount-1.
void ThumbnailModel::requestThumbnail(int page) const
{
    if (m_cache.contains(page) || m_requested.contains(page) || !m_document || !m_renderer
        || m_document->status() != QPdfDocument::Status::Ready || page < 0 || page >= m_document->pageCount())
        return;
    m_requested.insert(page);
    // m_pending maps the renderer's request id back to its page, so pageRendered can tell a
    // current answer from a stale one.
    m_pending.insert(m_renderer->requestPage(page, thumbnailSize(page)), page);
}

ThumbnailDelegate::ThumbnailDelegate(const ThumbnailModel *model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

// Rendering is driven by painting: only rows the list actually draws request a picture, so a long
// document renders only the thumbnails that come into view. Rows of any other model are painted
// without a request.
void ThumbnailDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.model() == m_model)
        m_model->requestThumbnail(index.row());
    QStyledItemDelegate::paint(painter, option, index);
}

// A document that stops being Ready loses its pictures and bookkeeping; one that becomes Ready
// tells views to fetch every picture again.
void ThumbnailModel::documentStatusChanged()
{
    if (!m_document || m_document->status() != QPdfDocument::Status::Ready) {
        // Pictures, and results still under way, belong to the previous document.
        m_cache.clear();
        m_pending.clear();
        m_requested.clear();
        return;
    }
    // Views may have asked while the document was loading, when nothing could
    // be rendered: let them ask again.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

// An answer whose id is not pending, or points to another page, is dropped; such answers were
// queued before setDocument or a status change cleared m_pending.
void ThumbnailModel::pageRendered(int page, const QImage &image, quint64 requestId)
{
    if (m_pending.value(requestId, -1) != page)
        return;
    m_pending.remove(requestId);
    // Pages without a painted background would show the list's colour through.
    QImage sheet(image.size(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.drawImage(0, 0, image);
    p.setPen(QColor(160, 160, 160));
    // The grey frame is drawn inside the picture's last column and row, which is why the rectangle
    // is shrunk by one pixel on the right and bottom.
    p.drawRect(sheet.rect().adjusted(0, 0, -1, -1));
    p.end();
    m_cache.insert(page, sheet);
    const QModelIndex changed = index(page, 0);
    emit dataChanged(changed, changed, {Qt::DecorationRole});
}

// ---- search hits over the page view ----

SearchHighlighter::SearchHighlighter(QPdfView *view, QPdfSearchModel *model)
    : QWidget(view->viewport())
    , m_view(view)
    , m_model(model)
{
    setObjectName(QStringLiteral("searchHighlighter"));
    // Mouse events pass through the overlay, so clicks, selection and wheel scrolling still reach
    // the page view beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(view->viewport()->rect());
    // Watching the viewport lets eventFilter keep the overlay the viewport's size.
    view->viewport()->installEventFilter(this);

    // Hit positions are computed afresh in paintEvent, so any signal that moves pages on screen
    // only needs to schedule a repaint.
    const auto repaint = [this]() { update(); };
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(view, &QPdfView::zoomFactorChanged, this, repaint);
    connect(view, &QPdfView::zoomModeChanged, this, repaint);
    connect(view, &QPdfView::pageModeChanged, this, repaint);
    connect(view, &QPdfView::documentMarginsChanged, this, repaint);
    connect(view, &QPdfView::pageSpacingChanged, this, repaint);
    connect(view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, repaint);
    // After a reset, an old current row would point at an unrelated result, so the mark is
    // cleared.
    connect(model, &QAbstractItemModel::modelReset, this, [this]() {
        m_current = -1;
        update();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, repaint);
    connect(model, &QAbstractItemModel::rowsRemoved, this, repaint);
    connect(model, &QAbstractItemModel::dataChanged, this, repaint);
    show();
    // raise keeps the overlay above any other child of the viewport.
    raise();
}

QColor SearchHighlighter::hitColor()
{
    return QColor(255, 200, 0, 110);
}

QColor SearchHighlighter::currentHitColor()
{
    return QColor(255, 120, 0, 150);
}

// row is a row of the search model; -1 marks no current result.
void SearchHighlighter::setCurrentResult(int row)
{
    m_current = row;
    update();
}

// Unites all rectangles of the current result, which a match split over lines spreads over
// several, and scrolls only along an axis where it is not fully in view, putting it a third of the
// way in. With a viewport 900 pixels high and the hit's top at 1200, the scroll value grows by
// 1200 - 300 = 900, leaving the top at 300. Only pages that already intersect the viewport are
// searched, so the view must already show the hit's page.
void SearchHighlighter::revealCurrentResult()
{
    QRectF chosen;
    for (const auto &hit : visibleHits())
        if (hit.second)
            chosen = chosen.isNull() ? hit.first : chosen.united(hit.first);
    if (chosen.isNull())
        return;
    // The view shows the top of the page after a jump; the hit may lie further down.
    const QRect visible = rect();
    QScrollBar *vertical = m_view->verticalScrollBar();
    if (chosen.top() < visible.top() || chosen.bottom() > visible.bottom())
        vertical->setValue(vertical->value() + int(chosen.top()) - visible.height() / 3);
    QScrollBar *horizontal = m_view->horizontalScrollBar();
    if (chosen.left() < visible.left() || chosen.right() > visible.right())
        horizontal->setValue(horizontal->value() + int(chosen.left()) - visible.width() / 3);
}

// Gives the page's rectangle in viewport pixels, or an empty rectangle when the document is not
// Ready, the page is out of range or, in single-page mode, not the current page.
QRect SearchHighlighter::pageRect(int page) const
{
    // The page view lays its pages out from these public settings: the page
    // size in points at the screen's logical resolution times the zoom, the
    // pages centred in the wider of the document and the viewport, below each
    // other with the page spacing, all inside the document margins.
    QPdfDocument *doc = m_view->document();
    if (!doc || doc->status() != QPdfDocument::Status::Ready || page < 0 || page >= doc->pageCount())
        return {};
    const bool single = m_view->pageMode() == QPdfView::PageMode::SinglePage;
    const int current = m_view->pageNavigator()->currentPage();
    const int first = single ? current : 0;
    const int last = single ? current : doc->pageCount() - 1;
    if (page < first || page > last)
        return {};
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Points become pixels at dpi / 72, with 96 dpi when there is no primary screen; at 96 dpi a
    // 612-point page is 816 pixels wide at zoom 1.
    const qreal resolution = screen ? screen->logicalDotsPerInch() / 72.0 : 96.0 / 72.0;
    const QMargins margins = m_view->documentMargins();
    const QSize viewport = m_view->viewport()->size();

    QList<QSize> sizes;
    int widest = 0;
    for (int p = first; p <= last; ++p) {
        QSize size;
        const QSizeF points = doc->pagePointSize(p);
        switch (m_view->zoomMode()) {
        case QPdfView::ZoomMode::Custom:
            size = QSizeF(points * resolution * m_view->zoomFactor()).toSize();
            break;
        case QPdfView::ZoomMode::FitToWidth: {
            size = QSizeF(points * resolution).toSize();
            // Fit to width scales each page so its width fills the viewport less the side margins.
            const qreal factor = qreal(viewport.width() - margins.left() - margins.right()) / qreal(size.width());
            size *= factor;
            break;
        }
        case QPdfView::ZoomMode::FitInView: {
            // Fit in view makes the whole page fit the viewport less the side margins and one page
            // spacing of height.
            const QSize room = viewport + QSize(-margins.left() - margins.right(), -m_view->pageSpacing());
            size = QSizeF(points * resolution).toSize().scaled(room, Qt::KeepAspectRatio);
            break;
        }
        }
        widest = std::max(widest, size.width());
        sizes.append(size);
    }
    const int totalWidth = widest + margins.left() + margins.right();
    int y = margins.top();
    for (int p = first; p <= last; ++p) {
        const QSize size = sizes.at(p - first);
        if (p == page) {
            // Pages are centred in whichever is wider, the document or the viewport: with a
            // viewport 1000 wide and a total width of 812, an 800-pixel page starts at x = 100.
            const int x = (std::max(totalWidth, viewport.width()) - size.width()) / 2;
            return QRect(QPoint(x, y), size)
                .translated(-m_view->horizontalScrollBar()->value(), -m_view->verticalScrollBar()->value());
        }
        // Each page starts below the earlier ones plus one page spacing each, from the top margin;
        // the result is then shifted by both scroll values.
        y += size.height() + m_view->pageSpacing();
    }
    return {};
}

// Lists every hit rectangle on pages that intersect the viewport, scaled from page points to
// pixels and flagged when it belongs to the current result. That result is recognised by matching
// page and rectangle list, since resultsOnPage hands out links of its own.
QList<QPair<QRectF, bool>> SearchHighlighter::visibleHits() const
{
    QList<QPair<QRectF, bool>> hits;
    QPdfDocument *doc = m_view->document();
    // Without a search string there is nothing to mark.
    if (!doc || doc->status() != QPdfDocument::Status::Ready || m_model->searchString().isEmpty())
        return hits;
    const QRect visible = rect();
    const QPdfLink chosen = m_current >= 0 ? m_model->resultAtIndex(m_current) : QPdfLink();
    for (int page = 0; page < doc->pageCount(); ++page) {
        const QRect onScreen = pageRect(page);
        if (onScreen.isEmpty() || !onScreen.intersects(visible))
            continue;
        const QSizeF points = doc->pagePointSize(page);
        if (points.isEmpty())
            continue;
        const qreal sx = onScreen.width() / points.width();
        const qreal sy = onScreen.height() / points.height();
        for (const QPdfLink &hit : m_model->resultsOnPage(page)) {
            const bool isChosen = chosen.isValid() && chosen.page() == page
                                  && chosen.rectangles() == hit.rectangles();
            for (const QRectF &r : hit.rectangles()) {
                hits.append({QRectF(onScreen.left() + r.left() * sx, onScreen.top() + r.top() * sy,
                                    r.width() * sx, r.height() * sy),
                             isChosen});
            }
        }
    }
    return hits;
}

// The same rectangles as visibleHits, without the current-result flag.
QList<QRectF> SearchHighlighter::hitRects() const
{
    QList<QRectF> rects;
    for (const auto &hit : visibleHits())
        rects.append(hit.first);
    return rects;
}

bool SearchHighlighter::eventFilter(QObject *watched, QEvent *event)
{
    // The overlay follows each resize of its parent viewport; the event still goes on to the
    // viewport.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(static_cast<QWidget *>(watched)->rect());
    return QWidget::eventFilter(watched, event);
}

void SearchHighlighter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    for (const auto &hit : visibleHits()) {
        painter.setBrush(hit.second ? currentHitColor() : hitColor());
        // Each rectangle is grown by one pixel on every side and painted with a part-transparent
        // fill, so the text beneath stays readable and the current result stands out in its own
        // colour.
        painter.drawRect(hit.first.adjusted(-1, -1, 1, 1));
    }
}

} // namespace krvhelp
