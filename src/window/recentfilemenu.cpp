/*
 * Menu that rebuilds its entries from a RecentFiles list whenever the list emits changed, and
 * emits fileOpened with an entry's text when that entry is triggered.
 */
#include "recentfilemenu.h"

#include "recentfiles.h"

#include <QCoreApplication>

RecentFileMenu::RecentFileMenu(QWidget *parent, RecentFiles *recentFiles)
    : QMenu(parent)
    , m_recentFiles(recentFiles)
{
    Q_ASSERT(m_recentFiles);
    connect(m_recentFiles, &RecentFiles::changed, this, &RecentFileMenu::updateList);
    // The menu deletes itself once the list is gone, so m_recentFiles is not used after that.
    connect(m_recentFiles, &QObject::destroyed, this, &QObject::deleteLater);
    updateList();
}

void RecentFileMenu::updateList()
{
    for (QAction *action : actions()) {
        removeAction(action);
        delete action;
    }
    if (m_recentFiles->isEmpty()) {
        // The placeholder entry has no connection, so triggering it emits nothing.
        addAction(QCoreApplication::translate("MainWindow", "<no recent files>"));
        return;
    }
    for (const QString &fileName : m_recentFiles->recentFiles()) {
        QAction *action = addAction(fileName);
        connect(action, &QAction::triggered, this, [this, action]() { emit fileOpened(action->text()); });
    }
}
