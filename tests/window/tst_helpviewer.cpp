// The help tab: painting of search hits, the viewer on a small three-page
// document (zoom, paging, outline, search with its hits list and highlights,
// thumbnails, the Find shortcut, the Open command) and the built manual.

#include <QAction>
#include <QMainWindow>
#include <QSignalSpy>
#include <QFileInfo>
#include <QTranslator>
#include <cmath>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QLabel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QtPdf/QPdfBookmarkModel>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfPageNavigator>
#include <QtPdf/QPdfSearchModel>
#include <QtPdf/QPdfSelection>
#include <QtPdfWidgets/QPdfView>

#include "helppage.h"
#include "helpviewer.h"
#include "krvtestenv.h"
#include "searchresultdelegate.h"
#include "ui_mainwindow.h"

namespace {

// Both paths come from build-time macros; initTestCase stops the whole run if either file is
// absent.
const QString kFixture = QStringLiteral(KRV_HELP_FIXTURE);
const QString kManual = QStringLiteral(KRV_HELP_MANUAL);

// Looks up a child by object name and aborts the whole run with qFatal if it is not there. Callers
// use the pointer at once, so a missing widget must not go on as a null pointer.
template<typename T>
T *widget(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("widget %s missing", name);
    return found;
}

// Each window gets loopback endpoints on a port from closedLoopbackPort, so the help tests do not
// depend on a device answering.
std::unique_ptr<MainWindow> makeWindow()
{
    return std::make_unique<MainWindow>(nullptr, krvtest::loopbackEndpoints(krvtest::closedLoopbackPort()));
}

// A PDF of pages pages of sizeMm, titled title.
void writePdf(const QString &path, const QSizeF &sizeMm, int pages, const QString &title)
{
    // Zero margins make the page size the whole sheet. The text is drawn at (200, 400) in the
    // writer's device units. Every page after the first begins with newPage(), so pages pages are
    // written, and the title goes into the document's meta data.
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(sizeMm, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF());
    writer.setTitle(title);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(200, 400), QStringLiteral("Seite %1").arg(page + 1));
    }
}

// Makes the help tab the current one; some behaviour, such as loading the manual, waits for that.
void showHelpTab(MainWindow &w)
{
    w.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentWidget(w.findChild<QWidget *>(QStringLiteral("tab_help")));
}

// Device pixels a page of points takes at the page view's zoom factor.
double renderedPixels(QPdfView *view, const QSizeF &points)
{
    // Dividing the logical DPI by 72 gives logical pixels per point; multiplying by the device
    // pixel ratio and the zoom gives device pixels per point. For example, at 96 DPI, ratio 1 and
    // zoom 1, an A4 page of 595 × 842 points is about 793 × 1123, close to 0.89 million pixels.
    const double perPoint = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0 * view->devicePixelRatioF()
                            * view->zoomFactor();
    return points.width() * perPoint * points.height() * perPoint;
}

void openDocument(MainWindow &w, const QString &path)
{
    // open is invoked by name through the meta-object. The QVERIFY fails if the window has no
    // invokable open(QUrl).
    QVERIFY(QMetaObject::invokeMethod(&w, "open", Q_ARG(QUrl, QUrl::fromLocalFile(path))));
}

QPdfView *pdfView(MainWindow &w) { return widget<QPdfView>(w, "pdfView"); }
// currentPage() is zero-based: 0 is the first page.
int currentPage(MainWindow &w) { return pdfView(w)->pageNavigator()->currentPage(); }

krvhelp::SearchHighlighter *highlighter(MainWindow &w)
{
    // The highlighter is looked up among the viewport's children; a missing one aborts the run,
    // because every caller dereferences it.
    auto *h = pdfView(w)->viewport()->findChild<krvhelp::SearchHighlighter *>();
    if (!h)
        qFatal("no search highlighter over the page view");
    return h;
}

// Row of the outline entry titled title, searched through the whole tree.
QModelIndex findBookmark(QAbstractItemModel *model, const QString &title, const QModelIndex &parent = {})
{
    // A depth-first, pre-order walk: each row is compared before its children. The first match in
    // that order is returned, and an invalid index is returned when no entry has the title.
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex i = model->index(r, 0, parent);
        if (i.data().toString() == title)
            return i;
        const QModelIndex below = findBookmark(model, title, i);
        if (below.isValid())
            return below;
    }
    return {};
}

// Average colour of the pixels of img inside r.
QColor averageColour(const QImage &img, const QRect &r)
{
    qint64 red = 0, green = 0, blue = 0, n = 0;
    // The rectangle is first clipped to the image. A rectangle wholly outside it leaves n at 0,
    // and the function then returns an invalid QColor instead of dividing by zero.
    const QRect inside = r.intersected(img.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            red += c.red();
            green += c.green();
            blue += c.blue();
            ++n;
        }
    if (n == 0)
        return {};
    // The integer division truncates, so each channel is the floor of the mean.
    return QColor(int(red / n), int(green / n), int(blue / n));
}

} // namespace

// m_settings is made fresh in init() and dropped in cleanup(). Each test therefore starts on its
// own isolated settings.
class TestHelpViewer : public QObject
{
    Q_OBJECT

    std::unique_ptr<krvtest::IsolatedSettings> m_settings;

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(kFixture), qPrintable(kFixture));
        QVERIFY2(QFile::exists(kManual), qPrintable(kManual));
    }
    void init() { m_settings = std::make_unique<krvtest::IsolatedSettings>(); }
    void cleanup() { m_settings.reset(); }

    // ---- painting one search hit ----

    void delegatePaintsHit_data()
    {
        // marked tells whether the search-hit delegate must draw its own layout or paint exactly
        // as a plain QStyledItemDelegate would. The unmarked rows have no marker, an opening tag
        // that is never closed, or an empty hit.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("selected");
        QTest::newRow("no marker") << "plain context without a hit" << false << false;
        QTest::newRow("marker never closed") << "before <b>hit and more" << false << false;
        QTest::newRow("empty hit") << "before <b></b> after" << false << false;
        QTest::newRow("short context") << "the <b>Pendel</b> swings" << true << false;
        QTest::newRow("upper-case markers") << "the <B>Pendel</B> swings" << true << false;
        // 30 × "left " is 150 characters and 30 × " right" is 180. With the 13-character hit the
        // text is 343 characters, past the 200 at which both sides must show an ellipsis.
        QTest::newRow("long context elided")
            << QString(QStringLiteral("left ").repeated(30) + QStringLiteral("<b>Hammer</b>")
                       + QStringLiteral(" right").repeated(30))
            << true << false;
        QTest::newRow("selected") << "the <b>Pendel</b> swings" << true << true;
    }

    void delegatePaintsHit()
    {
        QFETCH(QString, text);
        QFETCH(bool, marked);
        QFETCH(bool, selected);

        QStandardItemModel model;
        auto *item = new QStandardItem(text);
        // The page role holds 7, zero-based; the label must read "Page 8".
        item->setData(7, int(QPdfSearchModel::Role::Page));
        model.appendRow(item);
        const QModelIndex index = model.index(0, 0);

        QListView view;  // gives the option a widget and a palette
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.rect = QRect(0, 10, 420, 22);
        // The selected row also sets State_Selected, which switches both the background and the
        // pen to the highlight colours.
        option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        QFont font = view.font();
        font.setPixelSize(12);

        // Both images start from the same white 420 × 40 canvas, so any difference between them
        // comes only from painting.
        const auto canvas = [&]() {
            QImage img(420, 40, QImage::Format_ARGB32);
            img.fill(Qt::white);
            return img;
        };
        QImage painted = canvas();
        {
            QPainter p(&painted);
            p.setFont(font);
            SearchResultDelegate delegate;
            delegate.paint(&p, option, index);
        }

        QImage expected = canvas();
        {
            QPainter p(&expected);
            p.setFont(font);
            if (!marked) {
                QStyledItemDelegate plain;
                plain.paint(&p, option, index);
            } else {
                // The hit in bold, centred in the room right of the page
                // label, which counts pages from 1 as the footers do;
                // the context on both sides, cut to the room left on each.
                const int open = int(text.indexOf(QLatin1String("<b>"), 0, Qt::CaseInsensitive));
                const int close = int(text.indexOf(QLatin1String("</b>"), 0, Qt::CaseInsensitive));
                const QString hit = text.mid(open + 3, close - open - 3);
                const QString before = text.left(open);
                const QString after = text.mid(close + 4);
                QFont bold = font;
                bold.setBold(true);
                const QFontMetrics fm(font);
                const QString label = QStringLiteral("Page 8: ");
                const int labelW = fm.horizontalAdvance(label);
                const int hitW = QFontMetrics(bold).horizontalAdvance(hit);
                // Half the width left after the label and the hit: each side of the hit gets that
                // many pixels of context.
                const int room = (option.rect.width() - labelW - hitW) / 2;
                // The baseline centres one line of text in the row: top 10, plus half of 22 minus
                // the font height, plus the ascent.
                const int y = option.rect.top() + (option.rect.height() - fm.height()) / 2 + fm.ascent();
                if (selected)
                    p.fillRect(option.rect, option.palette.highlight());
                p.setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
                p.drawText(0, y, label);
                p.setFont(bold);
                p.drawText(labelW + room, y, hit);
                p.setFont(font);
                // The text after the hit loses its end and the text before it loses its start, so
                // the words nearest the hit stay visible.
                const QString shownAfter = fm.elidedText(after, Qt::ElideRight, room);
                const QString shownBefore = fm.elidedText(before, Qt::ElideLeft, room);
                p.drawText(labelW + room + hitW, y, shownAfter);
                // The elided text before the hit is drawn so that it ends exactly where the hit
                // begins.
                p.drawText(labelW + room - fm.horizontalAdvance(shownBefore), y, shownBefore);
                if (text.size() > 200) {
                    // U+2026 is the ellipsis; both sides of the long row must have been cut.
                    QVERIFY(shownBefore.startsWith(QChar(0x2026)));
                    QVERIFY(shownAfter.endsWith(QChar(0x2026)));
                }
            }
        }
        // A pixel-for-pixel comparison: the delegate must paint exactly the expected layout, or
        // exactly the plain delegate.
        QCOMPARE(painted, expected);
        // A pixel in the row's top-right corner, far from any text, must carry the highlight
        // colour. This shows that the fill covers the whole row.
        if (selected)
            QCOMPARE(painted.pixelColor(option.rect.right() - 1, option.rect.top() + 1),
                     option.palette.color(QPalette::Highlight));
    }

    // ---- the viewer on the three-page fixture ----

    void openShowsFirstPageAndTitle()
    {
        auto w = makeWindow();
        openDocument(*w, kFixture);
        // The fixture has three pages. It opens on the first page, index 0, and the window takes
        // its title from the PDF's title.
        QCOMPARE(pdfView(*w)->document()->pageCount(), 3);
        QCOMPARE(currentPage(*w), 0);
        QCOMPARE(w->windowTitle(), QStringLiteral("Viewer fixture"));
    }

    // The page alone on the bare form, without the window around it: it
    // shows the document, tells its title, steps within its pages and
    // counts the hits of a search typed into its field.
    void pageOnTheBareForm()
    {
        // Only the generated form on a plain QMainWindow: HelpPage must work from the widgets of
        // form.tab_help alone.
        QMainWindow frame;
        Ui::MainWindow form;
        form.setupUi(&frame);
        // A child of the frame: its documents outlive the page view.
        auto *page = new HelpPage(form.tab_help, &frame);
        form.tabWidget->setCurrentWidget(form.tab_help);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QSignalSpy titles(page, &HelpPage::titleChanged);

        page->open(QUrl::fromLocalFile(kFixture));
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.at(0).at(0).toString(), QStringLiteral("Viewer fixture"));
        QCOMPARE(form.pdfView->document()->pageCount(), 3);
        // Three steps from page 0 stop at page 2, the last page, and the thumbnails list follows
        // to row 2.
        for (int i = 0; i < 3; ++i)
            page->nextPage();
        QCOMPARE(form.pdfView->pageNavigator()->currentPage(), 2);
        QCOMPARE(form.thumbnailsView->currentIndex().row(), 2);

        // Typing into the field alone switches the side tabs to the results and starts a search
        // that finds three hits.
        QTest::keyClicks(form.searchLineEdit, QStringLiteral("Pendelhammer"));
        QCOMPARE(form.tabWidget_help->currentWidget(), form.searchResultsTab);
        QTRY_COMPARE_WITH_TIMEOUT(form.searchResultsView->model()->rowCount(), 3, 10000);
        QTRY_COMPARE(form.searchResultsTab->findChild<QLabel *>(QStringLiteral("labelSearchHits"))->text(),
                     QStringLiteral("3 hit(s)"));
    }

    void zoomStepsAndBounds_data()
    {
        QTest::addColumn<QSizeF>("pageMm");  // empty: the three-page fixture
        QTest::addColumn<bool>("budgetBinds");
        // budgetBinds says whether the pixel budget, rather than kZoomMax, stops zooming in. A 50
        // × 30 mm card stays under the budget even at the highest factor.
        QTest::newRow("A4 fixture") << QSizeF() << true;
        QTest::newRow("A0") << QSizeF(841, 1189) << true;
        QTest::newRow("4 m square") << QSizeF(4000, 4000) << true;
        QTest::newRow("small card") << QSizeF(50, 30) << false;
    }

    void zoomStepsAndBounds()
    {
        QFETCH(QSizeF, pageMm);
        QFETCH(bool, budgetBinds);
        QTemporaryDir dir;
        QString path = kFixture;
        if (!pageMm.isEmpty()) {
            path = dir.filePath(QStringLiteral("page.pdf"));
            writePdf(path, pageMm, 2, QStringLiteral("Zoom"));
        }
        auto w = makeWindow();
        openDocument(*w, path);
        QPdfView *view = pdfView(*w);
        const QSizeF page = view->document()->pagePointSize(0);
        auto *in = widget<QToolButton>(*w, "toolButtonZoomIn");
        auto *out = widget<QToolButton>(*w, "toolButtonZoomOut");
        const qreal start = view->zoomFactor();

        // Each step is a factor of √2, so two steps out give half the starting factor and two
        // steps in restore it.
        out->click();
        out->click();
        QVERIFY(qFuzzyCompare(view->zoomFactor(), start / 2));
        in->click();
        in->click();
        QVERIFY(qFuzzyCompare(view->zoomFactor(), start));

        // Zooming in stops where one more step would render a page of more
        // than the pixel budget, or at the factor 16 for small pages.
        for (int i = 0; i < 30; ++i)
            in->click();
        const qreal top = view->zoomFactor();
        // The small tolerance allows for rounding in the floating-point product.
        QVERIFY2(renderedPixels(view, page) <= krvhelp::kPagePixelBudget * 1.0001,
                 qPrintable(QString::number(renderedPixels(view, page))));
        // Rendered pixels grow with the square of the zoom, so one √2 step doubles them. A stop
        // forced by the budget must therefore lie above half of it; otherwise one more step would
        // still have fitted.
        if (budgetBinds)
            QVERIFY(renderedPixels(view, page) > krvhelp::kPagePixelBudget / 2);
        else
            QCOMPARE(top, krvhelp::kZoomMax);
        // At the top another click changes nothing.
        in->click();
        QCOMPARE(view->zoomFactor(), top);

        // Sixty clicks out are more than enough to reach the lower bound exactly. One click in
        // from there gives kZoomMin × √2.
        for (int i = 0; i < 60; ++i)
            out->click();
        QCOMPARE(view->zoomFactor(), krvhelp::kZoomMin);
        in->click();
        QVERIFY(qFuzzyCompare(view->zoomFactor(), krvhelp::kZoomMin * std::sqrt(2.0)));
    }

    // The zoom is taken to its top on the A4 fixture and then an A0 page is opened. Its page must
    // still fit the budget, so opening a larger page lowers the factor.
    void largerPagesLowerTheZoom()
    {
        QTemporaryDir dir;
        const QString big = dir.filePath(QStringLiteral("big.pdf"));
        writePdf(big, QSizeF(841, 1189), 1, QStringLiteral("A0"));
        auto w = makeWindow();
        openDocument(*w, kFixture);
        QPdfView *view = pdfView(*w);
        for (int i = 0; i < 30; ++i)
            widget<QToolButton>(*w, "toolButtonZoomIn")->click();
        openDocument(*w, big);
        QVERIFY(renderedPixels(view, view->document()->pagePointSize(0)) <= krvhelp::kPagePixelBudget * 1.0001);
    }

    void pageStepsStayInsideTheDocument()
    {
        auto w = makeWindow();
        openDocument(*w, kFixture);
        auto *next = widget<QToolButton>(*w, "toolButtonNext");
        auto *previous = widget<QToolButton>(*w, "toolButtonPrevious");

        // Previous on the first page stays at 0, and Next on the last page stays at 2.
        previous->click();
        QCOMPARE(currentPage(*w), 0);
        next->click();
        next->click();
        QCOMPARE(currentPage(*w), 2);
        next->click();  // last page: nothing after it
        QCOMPARE(currentPage(*w), 2);
        previous->click();
        QCOMPARE(currentPage(*w), 1);
        // The pages list marks the page shown.
        auto *list = widget<QListView>(*w, "thumbnailsView");
        // The thumbnails list follows the page shown: its current row is that page and it is
        // selected.
        QCOMPARE(list->currentIndex().row(), 1);
        QVERIFY(list->selectionModel()->isSelected(list->currentIndex()));
        next->click();
        QCOMPARE(list->currentIndex().row(), 2);
    }

    void bookmarksJumpAndKeepZoom()
    {
        auto w = makeWindow();
        // A shown, sized window gives the tree rows real rectangles, so the mouse click below
        // lands on the entry.
        w->resize(1080, 755);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        showHelpTab(*w);
        openDocument(*w, kFixture);
        auto *tree = widget<QTreeView>(*w, "bookmarkView");
        tree->expandAll();
        QAbstractItemModel *outline = tree->model();
        // The fixture's outline has three top-level entries.
        QCOMPARE(outline->rowCount(), 3);
        QCOMPARE(outline->index(0, 0).data().toString(), QStringLiteral("Alpha chapter"));

        widget<QToolButton>(*w, "toolButtonZoomIn")->click();
        const qreal zoom = pdfView(*w)->zoomFactor();

        // "Gamma detail" is nested, so the search descends into the tree. The earlier expandAll
        // makes its row visible, so its rectangle can be clicked.
        const QModelIndex section = findBookmark(outline, QStringLiteral("Gamma detail"));
        QVERIFY(section.isValid());
        QCOMPARE(section.data(int(QPdfBookmarkModel::Role::Level)).toInt(), 1);  // second level
        // One click is enough.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(section).center());
        QCOMPARE(currentPage(*w), 2);
        // The jump keeps the zoom, both in the view and in its page navigator.
        QCOMPARE(pdfView(*w)->zoomFactor(), zoom);
        QCOMPARE(pdfView(*w)->pageNavigator()->currentZoom(), zoom);

        // And so is Enter.
        tree->setCurrentIndex(findBookmark(outline, QStringLiteral("Beta chapter")));
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(currentPage(*w), 1);

        // An entry without a page, and no entry at all, leave the view alone.
        QStandardItemModel pageless;
        // An entry whose page is -1, from a model that is not the outline, and an invalid index:
        // bookmarkSelected must leave both the page and the zoom as they were.
        auto *item = new QStandardItem(QStringLiteral("nowhere"));
        item->setData(-1, int(QPdfBookmarkModel::Role::Page));
        pageless.appendRow(item);
        QVERIFY(QMetaObject::invokeMethod(w.get(), "bookmarkSelected", Q_ARG(QModelIndex, pageless.index(0, 0))));
        QVERIFY(QMetaObject::invokeMethod(w.get(), "bookmarkSelected", Q_ARG(QModelIndex, QModelIndex())));
        QCOMPARE(currentPage(*w), 1);
        QCOMPARE(pdfView(*w)->zoomFactor(), zoom);
    }

    void searchShowsHitsListAndHighlights()
    {
        auto w = makeWindow();
        w->resize(1080, 755);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        widget<QTabWidget>(*w, "tabWidget")->setCurrentWidget(widget<QWidget>(*w, "tab_help"));
        openDocument(*w, kFixture);

        auto *side = widget<QTabWidget>(*w, "tabWidget_help");
        // The side tabs start on the outline. Typing must switch them to the results while the
        // main tab stays on help.
        QCOMPARE(side->currentWidget(), widget<QWidget>(*w, "bookmarkTab"));
        auto *field = widget<QLineEdit>(*w, "searchLineEdit");
        QCOMPARE(field->placeholderText(), QStringLiteral("Find in document"));
        QTest::keyClicks(field, QStringLiteral("Pendelhammer"));
        QCOMPARE(side->currentWidget(), widget<QWidget>(*w, "searchResultsTab"));
        QCOMPARE(widget<QTabWidget>(*w, "tabWidget")->currentWidget(), widget<QWidget>(*w, "tab_help"));

        auto *hits = widget<QListView>(*w, "searchResultsView");
        QVERIFY(hits->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(hits->model()->rowCount(), 3, 10000);
        QTRY_COMPARE(widget<QLabel>(*w, "labelSearchHits")->text(), QStringLiteral("3 hit(s)"));

        // One hit on the page shown, marked over the page where its word is.
        krvhelp::SearchHighlighter *marks = highlighter(*w);
        // Three hits in all, but only one is on page 0, the page shown, so exactly one rectangle
        // is marked.
        QTRY_COMPARE_WITH_TIMEOUT(marks->hitRects().size(), 1, 5000);
        const QRectF hit = marks->hitRects().constFirst();
        QVERIFY(marks->pageRect(0).contains(hit.toAlignedRect()));
        QVERIFY(hit.width() > 20 && hit.height() > 5);
        const QImage shown = pdfView(*w)->viewport()->grab().toImage();
        // Inside the mark the average colour has red well above blue. A patch 60 pixels lower, on
        // plain page, must not, so the colour comes from the mark and not from the page.
        const QColor tint = averageColour(shown, hit.toAlignedRect());
        QVERIFY2(tint.red() - tint.blue() > 40, qPrintable(tint.name()));
        const QColor elsewhere = averageColour(shown, hit.toAlignedRect().translated(0, 60));
        QVERIFY2(elsewhere.red() - elsewhere.blue() < 20, qPrintable(elsewhere.name()));

        // The marks follow the zoom.
        widget<QToolButton>(*w, "toolButtonZoomIn")->click();
        widget<QToolButton>(*w, "toolButtonZoomIn")->click();
        // Two √2 steps double the zoom, so the mark's width must double too, within 3 pixels.
        QVERIFY(qAbs(marks->hitRects().constFirst().width() - 2 * hit.width()) < 3);

        // A click on the last hit shows its page and marks that hit as chosen.
        widget<QToolButton>(*w, "toolButtonZoomIn")->click();
        widget<QToolButton>(*w, "toolButtonZoomIn")->click();
        // Scrolled to the bottom so that the third hit's row has a rectangle to click. The click
        // must show page 2 and make hit 2 the current one.
        hits->scrollToBottom();
        const QRect lastRow = hits->visualRect(hits->model()->index(2, 0));
        QVERIFY(!lastRow.isEmpty());
        QTest::mouseClick(hits->viewport(), Qt::LeftButton, {}, lastRow.center());
        QCOMPARE(currentPage(*w), 2);
        QCOMPARE(marks->currentResult(), 2);
        QCOMPARE(marks->hitRects().size(), 1);
        QVERIFY(pdfView(*w)->zoomFactor() > 0);
        // The chosen hit is in sight, even at this zoom.
        QVERIFY(QRectF(marks->rect()).contains(marks->hitRects().constFirst()));
    }

    void findShortcutFocusesSearchField()
    {
        auto w = makeWindow();
        w->show();
        // Waiting for an active window, not just an exposed one, because the Find shortcut reaches
        // only an active window.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        widget<QTabWidget>(*w, "tabWidget")->setCurrentWidget(widget<QWidget>(*w, "tab_help"));
        openDocument(*w, kFixture);
        pdfView(*w)->setFocus();
        QTRY_VERIFY(pdfView(*w)->hasFocus());
        // The platform's standard Find sequence must move focus from the page to the search field.
        QTest::keySequence(w.get(), QKeySequence(QKeySequence::Find));
        QTRY_VERIFY(widget<QLineEdit>(*w, "searchLineEdit")->hasFocus());
    }

    void thumbnailsHavePictures()
    {
        auto w = makeWindow();
        w->resize(1080, 755);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        widget<QTabWidget>(*w, "tabWidget")->setCurrentWidget(widget<QWidget>(*w, "tab_help"));
        auto *side = widget<QTabWidget>(*w, "tabWidget_help");
        side->setCurrentWidget(widget<QWidget>(*w, "pagesTab"));
        auto *list = widget<QListView>(*w, "thumbnailsView");
        // The cast yields null unless the list's model is the viewer's ThumbnailModel.
        auto *thumbs = qobject_cast<krvhelp::ThumbnailModel *>(list->model());
        QVERIFY(thumbs);

        // The manual is shown at start; another document opened while the
        // pages list is in view gets pictures of its own pages.
        QTRY_VERIFY_WITH_TIMEOUT(thumbs->hasThumbnail(0), 10000);
        const QImage manualCover = thumbs->index(0, 0).data(Qt::DecorationRole).value<QImage>();
        openDocument(*w, kFixture);
        QCOMPARE(thumbs->rowCount(), 3);
        // Labels count pages from 1, so row 1 reads "2".
        QCOMPARE(thumbs->index(1, 0).data().toString(), QStringLiteral("2"));  // page label
        for (int page = 0; page < 3; ++page) {
            QTRY_VERIFY_WITH_TIMEOUT(thumbs->hasThumbnail(page), 10000);
            const QImage picture = thumbs->index(page, 0).data(Qt::DecorationRole).value<QImage>();
            // A portrait page fills the full height; its width is less than the edge but more than
            // 60 pixels.
            QCOMPARE(picture.height(), krvhelp::kThumbnailEdge);  // a portrait page fills the height
            QVERIFY(picture.width() < krvhelp::kThumbnailEdge && picture.width() > 60);
            // Some ink inside the sheet: the page's text, grey at this size.
            int inked = 0;
            // A two-pixel border is skipped. Any pixel with a grey value below 230 counts as ink,
            // and more than 20 must be found.
            for (int y = 2; y < picture.height() - 2; ++y)
                for (int x = 2; x < picture.width() - 2; ++x)
                    inked += qGray(picture.pixel(x, y)) < 230;
            QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
        }
        // Page 0's picture is now the fixture's, not the manual's cover.
        QVERIFY(thumbs->index(0, 0).data(Qt::DecorationRole).value<QImage>() != manualCover);

        const QRect third = list->visualRect(thumbs->index(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(currentPage(*w), 2);
    }

    void thumbnailsBelongToTheDocumentShown()
    {
        // Documents replaced while their pages are still being pictured in
        // the worker thread: each picture shown is one of the document shown
        // (square pages here, upright ones in the fixture), and a window that
        // goes while pictures are under way goes cleanly.
        QTemporaryDir dir;
        const QString square = dir.filePath(QStringLiteral("square.pdf"));
        // Twelve 200 mm square pages picture as squares, while the fixture's upright pages do not.
        // A stale fixture picture in this list would therefore show up by its size.
        writePdf(square, QSizeF(200, 200), 12, QStringLiteral("Square"));
        for (int round = 0; round < 3; ++round) {
            auto w = makeWindow();
            w->resize(1080, 755);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            showHelpTab(*w);
            widget<QTabWidget>(*w, "tabWidget_help")->setCurrentWidget(widget<QWidget>(*w, "pagesTab"));
            auto *list = widget<QListView>(*w, "thumbnailsView");
            for (int i = 0; i < 6; ++i) {
                // Even rounds open the fixture and odd rounds the square document; the sixth, i =
                // 5, leaves the square one shown, hence 12 rows.
                openDocument(*w, i % 2 ? square : kFixture);
                list->viewport()->repaint();  // asks for the pictures of the pages in sight
                QCoreApplication::processEvents();
            }
            auto *thumbs = qobject_cast<krvhelp::ThumbnailModel *>(list->model());
            QVERIFY(thumbs);
            QCOMPARE(thumbs->rowCount(), 12);
            // In the last round the window is destroyed at the end of the iteration while pictures
            // may still be under way.
            if (round == 2)
                continue;  // goes with pictures under way
            // Only the first two pictures are awaited; the others are checked only if they are
            // already there.
            QTRY_VERIFY_WITH_TIMEOUT(thumbs->hasThumbnail(0) && thumbs->hasThumbnail(1), 10000);
            for (int page = 0; page < 12; ++page) {
                if (!thumbs->hasThumbnail(page))
                    continue;
                const QImage picture = thumbs->index(page, 0).data(Qt::DecorationRole).value<QImage>();
                QCOMPARE(picture.size(), QSize(krvhelp::kThumbnailEdge, krvhelp::kThumbnailEdge));
            }
        }
    }

    // ---- Open on the help tab ----

    void openCommandOnHelpTab()
    {
        // The German translation is loaded from resources so that the dialog's caption can be
        // compared in German.
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/lang/qml_de.qm")));
        QCoreApplication::installTranslator(&german);
        auto w = makeWindow();
        widget<QTabWidget>(*w, "tabWidget")->setCurrentWidget(widget<QWidget>(*w, "tab_help"));
        auto *open = widget<QAction>(*w, "actionOpen");

        // A chosen PDF is shown.
        krvtest::acceptNextFileDialog(kFixture);
        open->trigger();
        QCOMPARE(pdfView(*w)->document()->pageCount(), 3);
        QCOMPARE(pdfView(*w)->document()->status(), QPdfDocument::Status::Ready);

        // The next time the same dialog opens in that folder; cancelling it
        // leaves the document shown.
        QString caption, folder;
        QStringList filters;
        // The handler records the dialog's caption, folder and MIME filters, then rejects it, as a
        // user pressing Cancel would.
        krvtest::onNextModal([&](QWidget *dialog) {
            auto *fd = qobject_cast<QFileDialog *>(dialog);
            QVERIFY(fd);
            caption = fd->windowTitle();
            folder = fd->directory().absolutePath();
            filters = fd->mimeTypeFilters();
            fd->reject();
        });
        open->trigger();
        QCOMPARE(caption, QStringLiteral("Wähle ein PDF"));
        // The dialog reopens in the folder of the PDF chosen last.
        QCOMPARE(folder, QFileInfo(kFixture).absolutePath());
        QCOMPARE(filters, QStringList{QStringLiteral("application/pdf")});
        QCOMPARE(pdfView(*w)->document()->pageCount(), 3);
        QCOMPARE(w->windowTitle(), QStringLiteral("Viewer fixture"));
        QCoreApplication::removeTranslator(&german);
    }

    void badFileIsToldAndKeepsDocument_data()
    {
        // A null QByteArray marks the missing file. QByteArray("") is empty but not null, so the
        // "empty" row writes a file of zero bytes.
        QTest::addColumn<QByteArray>("content");  // null: no file at all
        QTest::addColumn<QString>("reason");
        QFile fixture(kFixture);
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray pdf = fixture.readAll();
        const QString damaged = QStringLiteral("the file is not a PDF document or it is damaged");
        QTest::newRow("empty") << QByteArray("") << damaged;
        // The first 300 bytes of the fixture: a PDF header without the rest.
        QTest::newRow("truncated") << pdf.left(300) << damaged;
        QTest::newRow("not a PDF") << QByteArray("Serie;Epot;Ekin\n1;12.5;8.25\n") << damaged;
        QTest::newRow("missing") << QByteArray() << QStringLiteral("the file does not exist or cannot be read");
    }

    void badFileIsToldAndKeepsDocument()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Bad.pdf"));
        // Only non-null content writes a file; the "missing" row leaves the path free.
        if (!content.isNull()) {
            QFile bad(path);
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write(content);
        }
        auto w = makeWindow();
        showHelpTab(*w);
        openDocument(*w, kFixture);
        // Page 1 is shown before the failed open, so the test can see that the place is kept.
        widget<QToolButton>(*w, "toolButtonNext")->click();
        QString title, text;
        const auto answerBox = [&](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            box->accept();
        };
        // Through the Open command, as a user would: the file dialog first,
        // then the message box.
        krvtest::onNextModal([&](QWidget *dialog) {
            auto *fd = qobject_cast<QFileDialog *>(dialog);
            QVERIFY(fd);
            fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            krvtest::onNextModal(answerBox);
            // QFileDialog's accept() is not public; called through QDialog, virtual dispatch still
            // reaches the file dialog's own override.
            static_cast<QDialog *>(fd)->accept();
        });
        widget<QAction>(*w, "actionOpen")->trigger();
        QCOMPARE(title, QStringLiteral("Failed to open"));
        // The message shows the path with native separators, followed by the reason from the data
        // row.
        QCOMPARE(text, QDir::toNativeSeparators(path) + QStringLiteral(" could not be opened: ") + reason);
        // The document shown before stays, with its outline, pages and place.
        QPdfDocument *shown = pdfView(*w)->document();
        QCOMPARE(shown->pageCount(), 3);
        QCOMPARE(shown->metaData(QPdfDocument::MetaDataField::Title).toString(), QStringLiteral("Viewer fixture"));
        QCOMPARE(widget<QTreeView>(*w, "bookmarkView")->model()->rowCount(), 3);
        QCOMPARE(widget<QListView>(*w, "thumbnailsView")->model()->rowCount(), 3);
        QCOMPARE(currentPage(*w), 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("Viewer fixture"));
    }

    void nonLocalUrlIsRefusedWithBox()
    {
        auto w = makeWindow();
        openDocument(*w, kFixture);
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        krvtest::onNextModal([&](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        });
        // A remote URL is refused with a critical box that quotes the URL, and the document shown
        // stays.
        const QUrl remote(QStringLiteral("https://example.invalid/Help.pdf"));
        QVERIFY(QMetaObject::invokeMethod(w.get(), "open", Q_ARG(QUrl, remote)));
        QCOMPARE(title, QStringLiteral("Failed to open"));
        QCOMPARE(text, QStringLiteral("https://example.invalid/Help.pdf is not a valid local file"));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(pdfView(*w)->document()->pageCount(), 3);  // the shown document stays
    }

    // ---- the manual ----

    void manualIsFoundFromAnyWorkingDirectory()
    {
        // The working directory is restored below; in between, the test runs from an empty
        // temporary folder.
        const QString before = QDir::currentPath();
        QTemporaryDir elsewhere;
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        // A relative file URL. With nothing of that name in the working directory, it resolves to
        // the file beside the executable.
        const QUrl name(QStringLiteral("file:Help.pdf"));
        // Beside the executable (the build places it there) ...
        QCOMPARE(krvhelp::locateManual(name).toLocalFile(),
                 QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/Help.pdf")).absoluteFilePath());
        {
            // The manual is read when the help tab is first shown, not at
            // start; the window keeps its own title.
            auto w = makeWindow();
            // Until the help tab is shown the page view has no document. The title set by
            // applyWindowIdentity must survive the manual's own title.
            applyWindowIdentity(*w);
            QVERIFY(!pdfView(*w)->document());
            showHelpTab(*w);
            QVERIFY(pdfView(*w)->document()->pageCount() > 10);
            QVERIFY(widget<QTreeView>(*w, "bookmarkView")->model()->rowCount() > 5);
            // The thumbnails list has one row per page of the manual.
            QCOMPARE(widget<QListView>(*w, "thumbnailsView")->model()->rowCount(), pdfView(*w)->document()->pageCount());
            QCOMPARE(w->windowTitle(), QStringLiteral("KRV_User_Tools - 2.2.25 de"));
            QCOMPARE(currentPage(*w), 0);
        }
        // ... unless the working directory has one of its own.
        QVERIFY(QFile::copy(kFixture, elsewhere.filePath(QStringLiteral("Help.pdf"))));
        QCOMPARE(krvhelp::locateManual(name).toLocalFile(),
                 QFileInfo(elsewhere.filePath(QStringLiteral("Help.pdf"))).absoluteFilePath());
        QVERIFY(QDir::setCurrent(before));
        // A name that is absolute, or no local file, is taken as it is.
        const QUrl absolute = QUrl::fromLocalFile(elsewhere.filePath(QStringLiteral("Other.pdf")));
        QCOMPARE(krvhelp::locateManual(absolute), absolute);
        const QUrl remote(QStringLiteral("https://example.invalid/Help.pdf"));
        QCOMPARE(krvhelp::locateManual(remote), remote);
    }

    void manualHasOutlineAndEveryChapterIsFound()
    {
        QPdfDocument doc;
        QCOMPARE(doc.load(kManual), QPdfDocument::Error::None);
        QVERIFY(doc.pageCount() > 10);
        QVERIFY(!doc.metaData(QPdfDocument::MetaDataField::Title).toString().isEmpty());

        QPdfBookmarkModel outline;
        outline.setDocument(&doc);
        // Chapter, a word only that chapter explains.
        const QList<QPair<QString, QString>> chapters = {
            {QStringLiteral("Überblick"), QStringLiteral("Programminformation")},
            {QStringLiteral("Erste Schritte"), QStringLiteral("Verbindungslampe")},
            {QStringLiteral("Reiter Konfiguration"), QStringLiteral("Vorlagenname")},
            {QStringLiteral("Reiter Serie"), QStringLiteral("Sicherheitsabfrage")},
            {QStringLiteral("Reiter Status"), QStringLiteral("vollständig")},
            {QStringLiteral("Reiter Hilfe"), QStringLiteral("Vorschaubilder")},
            {QStringLiteral("Dateien des Programms"), QStringLiteral("Sicherungskopie")},
            {QStringLiteral("Fehlersuche"), QStringLiteral("7755/UDP")},
            {QStringLiteral("Ausprobieren mit dem Simulator"), QStringLiteral("--sample-series")},
        };
        // The start page of each chapter. They must rise in the order listed. The page count is
        // appended as the end of the last chapter.
        QList<int> starts;
        for (const auto &chapter : chapters) {
            const QModelIndex entry = findBookmark(&outline, chapter.first);
            QVERIFY2(entry.isValid(), qPrintable(chapter.first));
            QVERIFY2(outline.rowCount(entry) > 0, qPrintable(chapter.first + QStringLiteral(" has no sections")));
            starts.append(entry.data(int(QPdfBookmarkModel::Role::Page)).toInt());
        }
        QVERIFY(std::is_sorted(starts.cbegin(), starts.cend()));
        starts.append(doc.pageCount());

        // Each chapter's word is text of one of its pages, as the search reads it.
        for (int c = 0; c < chapters.size(); ++c) {
            bool found = false;
            // A chapter's pages run from its start page up to and including the next chapter's
            // start, since a chapter can end on the page where the next begins. The bound on
            // pageCount keeps the last chapter inside the document.
            for (int page = starts.at(c); page <= starts.at(c + 1) && page < doc.pageCount() && !found; ++page)
                found = doc.getAllText(page).text().contains(chapters.at(c).second);
            QVERIFY2(found, qPrintable(chapters.at(c).second));
        }

        // And the search model finds the simulator's name in the manual.
        QPdfSearchModel search;
        search.setDocument(&doc);
        search.setSearchString(QStringLiteral("krv-sim"));
        QTRY_VERIFY_WITH_TIMEOUT(search.rowCount({}) > 0, 10000);
        // chapters.size() - 2 is index 7, "Fehlersuche". The first hit for the simulator's name
        // must come no earlier than that chapter's start.
        QVERIFY(search.data(search.index(0), int(QPdfSearchModel::Role::Page)).toInt() >= starts.at(chapters.size() - 2));
    }
};

// A full GUI application: these tests show windows, render pages and open dialogs.
QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
