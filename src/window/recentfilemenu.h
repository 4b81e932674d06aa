#pragma once
// Submenu showing the recent-files list; choosing an entry asks for it to be opened.

#include <QMenu>
#include <QPointer>

class RecentFiles;

class RecentFileMenu : public QMenu
{
    Q_OBJECT

public:
    RecentFileMenu(QWidget *parent, RecentFiles *recentFiles);

signals:
    void fileOpened(const QString &fileName);

public slots:
    void updateList();

private:
    RecentFiles *m_recentFiles;
};
