/*
 * Keeps a most-recent-first list of readable file paths, capped at m_maxFiles. addFile drops
 * unreadable entries and any duplicate before putting the new path first, then trims the tail. The
 * changed signal reports any change to the contents, and countChanged reports a new length.
 * restoreFromSettings rebuilds the list through the same addFile path, so the stored entries go
 * through the same checks.
 */
#include "recentfiles.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

RecentFiles::RecentFiles(QObject *parent)
    : QObject(parent)
{
}

void RecentFiles::setMaxFiles(qsizetype maxFiles)
{
    m_maxFiles = maxFiles;
}

bool RecentFiles::isReadable(const QString &fileName)
{
    return QFileInfo(fileName).isReadable();
}

// i advances only when nothing was removed, since removeAt shifts the next entry into slot i.
void RecentFiles::pruneFor(const QString &fileName)
{
    for (qsizetype i = 0; i < m_files.size();) {
        if (!isReadable(m_files.at(i)))
            removeFile(i, Other);
        else if (m_files.at(i) == fileName)
            removeFile(i, Duplicate);
        else
            ++i;
    }
}

void RecentFiles::addFile(const QString &fileName, EmitPolicy policy)
{
    if (!isReadable(fileName))
        return;
    // For example, with a full list of 10 adding a new file gives 11, and the trim brings it back
    // to 10; the size is unchanged, so only changed is emitted.
    const qsizetype before = m_files.size();
    // Removals with reason Other announce themselves through removeFile.
    pruneFor(fileName);
    m_files.prepend(fileName);
    while (!m_files.isEmpty() && m_files.size() > m_maxFiles)
        removeFile(m_files.size() - 1, Other);
    if (policy == NeverEmit)
        return;
    emit changed();
    if (m_files.size() != before)
        emit countChanged(int(m_files.size()));
}

void RecentFiles::addFiles(const QStringList &fileNames)
{
    if (fileNames.isEmpty())
        return;
    if (fileNames.size() == 1) {
        addFile(fileNames.first());
        return;
    }
    // Each addFile here is silent, so a batch emits changed once, plus countChanged if the length
    // moved; removals of unreadable entries still emit on their own.
    const qsizetype before = m_files.size();
    for (const QString &name : fileNames)
        addFile(name, NeverEmit);
    emit changed();
    if (m_files.size() != before)
        emit countChanged(int(m_files.size()));
}

void RecentFiles::removeFile(qsizetype index, RemoveReason reason)
{
    if (index < 0 || index >= m_files.size())
        return;
    m_files.removeAt(index);
    // Duplicates are removed only inside addFile, which emits changed itself afterwards.
    if (reason != Duplicate)
        emit changed();
}

void RecentFiles::removeFile(const QString &fileName, RemoveReason reason)
{
    removeFile(m_files.indexOf(fileName), reason);
}

void RecentFiles::saveSettings(QSettings &settings, const QString &key) const
{
    settings.beginGroup(key);
    settings.setValue(s_maxFiles, qint64(m_maxFiles));
    if (!m_files.isEmpty()) {
        settings.beginWriteArray(s_fileNames, int(m_files.size()));
        for (int i = 0; i < m_files.size(); ++i) {
            settings.setArrayIndex(i);
            settings.setValue(s_file, m_files.at(i));
        }
        settings.endArray();
    }
    settings.endGroup();
}

bool RecentFiles::restoreFromSettings(QSettings &settings, const QString &key)
{
    settings.beginGroup(key);
    // Whatever the store holds, the list keeps room for at least one file
    // and the walk below stays short.
    m_maxFiles = std::clamp<qsizetype>(settings.value(s_maxFiles, qint64(m_maxFiles)).toLongLong(), 1, kMaxStoredFiles);
    m_files.clear();
    const int count = int(std::min<qsizetype>(settings.beginReadArray(s_fileNames), m_maxFiles));
    // Oldest first, so that element 0 ends up at the front.
    for (int i = count - 1; i >= 0; --i) {
        settings.setArrayIndex(i);
        addFile(settings.value(s_file).toString(), NeverEmit);
    }
    settings.endArray();
    settings.endGroup();
    if (!m_files.isEmpty())
        emit changed();
    return true;
}

void RecentFiles::clear()
{
    if (m_files.isEmpty())
        return;
    m_files.clear();
    emit countChanged(0);
}
