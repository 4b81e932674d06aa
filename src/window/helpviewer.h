#pragma once
// Pieces of the help viewer that the PDF modules of this Qt version do not
// offer: page thumbnails for the pages list and the search hits drawn over
// the page view.

#include <QHash>
#include <QIdentityProxyModel>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QSet>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QWidget>

class QPdfDocument;
class QPdfPageRenderer;
class QPdfSearchModel;
class QPdfView;

namespace krvhelp {

// Edge of the square a thumbnail is fitted into, in pixels.
constexpr int kThumbnailEdge = 128;

// Bounds of the page view's zoom factor: each zoom step doubles the rendered
// area, so an unbounded factor would end in an out-of-memory render.
constexpr double kZoomMin = 1.0 / 8.0;
constexpr double kZoomMax = 16.0;
// The page view renders each page it shows as one picture; no such picture
// may have more pixels than this (256 MB at four bytes a pixel).
constexpr double kPagePixelBudget = 64.0 * 1000 * 1000;

// The highest zoom factor at which a page of pagePoints (in points) stays
// within kPagePixelBudget, where one point at zoom 1 takes pixelsPerPoint
// device pixels along each side; never above kZoomMax.
double zoomLimit(const QSizeF &pagePoints, double pixelsPerPoint);

// The next zoom factor from current after one step by multiplier (>1 zooms
// in, <1 out), held inside [kZoomMin, maxZoom]; current itself when it is
// already at the bound in that direction.
double steppedZoom(double current, double multiplier, double maxZoom = kZoomMax);

// Where the manual named by location is: a relative local file is looked for
// in the working directory, then beside the executable, then in the installed
// data folder. Anything else, or a manual found nowhere, comes back unchanged.
QUrl locateManual(const QUrl &location);

// The document's page model with a rendered picture of each page as its
// decoration. Pictures are rendered on request, one at a time from the event
// loop, and kept; until one arrives the page shows as a blank sheet of its
// shape.
//
// They are rendered on this thread: the page view already renders in a
// worker thread of its own, and a second thread rendering in the PDF engine
// at the same time made it stop the program now and then (a trap in the
// engine). Each document gets a renderer of its own, dropped with the answers
// still queued when another document is shown, so a picture meant for one
// document is never taken for a page of the next.
class ThumbnailModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit ThumbnailModel(QObject *parent = nullptr);
    ~ThumbnailModel() override;

    // Shows the pages of document (none: nullptr). The previous document is
    // no longer read once this returns.
    void setDocument(QPdfDocument *document);
    QPdfDocument *document() const;

    QVariant data(const QModelIndex &index, int role) const override;

    // True once the picture of page has arrived.
    bool hasThumbnail(int page) const { return m_cache.contains(page); }
    // Starts rendering the picture of page unless it is there or under way.
    void requestThumbnail(int page) const;

private:
    void documentStatusChanged();
    void pageRendered(int page, const QImage &image, quint64 requestId);
    QSize thumbnailSize(int page) const;
    void releaseRenderer();

    QPointer<QPdfDocument> m_document;
    QPdfPageRenderer *m_renderer = nullptr;
    QHash<int, QImage> m_cache;
    mutable QHash<quint64, int> m_pending;   // request id -> page
    mutable QSet<int> m_requested;
};

// Paints the pages list and asks for the pictures of the pages it paints,
// so that only pages someone looks at are rendered.
class ThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ThumbnailDelegate(const ThumbnailModel *model, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const ThumbnailModel *m_model;
};

// A transparent layer over the page view's viewport that marks the hits of the
// search model on the pages shown, following zoom, page and scrolling. The
// chosen hit is marked more strongly.
class SearchHighlighter : public QWidget
{
    Q_OBJECT

public:
    SearchHighlighter(QPdfView *view, QPdfSearchModel *model);

    void setCurrentResult(int row);
    // Scrolls the page view so that the chosen hit is in sight.
    void revealCurrentResult();
    int currentResult() const { return m_current; }

    // Hit rectangles in viewport coordinates as they are drawn now.
    QList<QRectF> hitRects() const;
    // The rectangle a page occupies in the viewport (empty when not shown).
    QRect pageRect(int page) const;

    static QColor hitColor();
    static QColor currentHitColor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPair<QRectF, bool>> visibleHits() const;

    QPdfView *m_view;
    QPdfSearchModel *m_model;
    int m_current = -1;
};

} // namespace krvhelp
