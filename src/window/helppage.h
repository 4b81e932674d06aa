#pragma once
// The help tab: the PDF viewer that shows the manual (or a PDF the operator
// opens on the tab) with its outline, page thumbnails, search with
// highlighted hits, zoom and page stepping.
//
// Owns: the document shown (m_document) and the ones it replaced until
// their last picture is drawn, the outline, thumbnail and search models,
// the hit count label, the Find shortcut and the tab's file dialog
// (m_fileDialog), and where the manual and the next document come from
// (m_helpFile, m_pdfFileUrl).
// Uses: the widgets of the help tab it is handed (found by object name),
// and the tab's window as the parent of its dialogs. It asks nothing of
// the frame; the title of a document opened here goes out as titleChanged.

#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QUrl>

class QFileDialog;
class QLineEdit;
class QListView;
class QPdfDocument;
class QPdfSearchModel;
class QPdfView;
class QTabWidget;
class QTreeView;
class QWidget;

class HelpPage : public QObject
{
    Q_OBJECT

public:
    // tab: the help tab of the form, its widgets already set up.
    explicit HelpPage(QWidget *tab, QObject *parent = nullptr);

    // Builds the document side (models, the manual) on first use; the frame
    // calls it when the help tab is first shown.
    void ensureViewer();
    // The manual (or the document at location), looked up beside the tool
    // in the chosen language; a manual that is missing leaves the viewer empty.
    void openDocument(const QUrl &location);
    // The tab's branch of the Open command: a PDF chosen in a file dialog.
    void openFromDialog();

signals:
    // A document opened from a file has this title (the window shows it).
    void titleChanged(const QString &title);

public slots:
    void open(const QUrl &docLocation);
    void pageSelected(int page);
    void bookmarkSelected(const QModelIndex &index);
    void searchResultSelected(const QModelIndex &current, const QModelIndex &previous);
    void zoomIn();
    void zoomOut();
    void nextPage();
    void previousPage();
    void thumbnailClicked(const QModelIndex &index);

private:
    friend class KrvTestProbe;

    void adoptDocument(QPdfDocument *document);   // shows a loaded document

    QWidget *m_tab;
    QPdfView *m_pdfView;
    QTreeView *m_bookmarkView;
    QListView *m_thumbnailsView;
    QListView *m_searchResultsView;
    QLineEdit *m_searchLineEdit;
    QTabWidget *m_sideTabs;
    QWidget *m_searchResultsTab;

    QString m_helpFile;   // the manual's location
    QUrl m_pdfFileUrl;    // the document the viewer opens next
    QPdfDocument *m_document = nullptr;
    QPdfSearchModel *m_searchModel = nullptr;
    QFileDialog *m_fileDialog = nullptr;
};
