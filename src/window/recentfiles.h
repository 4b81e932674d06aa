#pragma once
// The list of recently opened files, most recent first, kept in the
// preferences and shown as the "Zuletzt geöffnet" submenu.

#include <QLatin1StringView>
#include <QObject>
#include <QStringList>

class QSettings;

class RecentFiles : public QObject
{
    Q_OBJECT

public:
    enum RemoveReason { Other = 0, Duplicate = 1 };
    Q_ENUM(RemoveReason)
    enum EmitPolicy { EmitWhenChanged = 0, NeverEmit = 1 };
    Q_ENUM(EmitPolicy)

    static constexpr QLatin1StringView s_maxFiles{"maxFiles"};
    static constexpr QLatin1StringView s_fileNames{"fileNames"};
    static constexpr QLatin1StringView s_file{"file"};
    // Upper bound of a stored maximum; a stored one below 1 counts as 1.
    static constexpr qsizetype kMaxStoredFiles = 100;

    explicit RecentFiles(QObject *parent = nullptr);

    QStringList recentFiles() const { return m_files; }
    bool isEmpty() const { return m_files.isEmpty(); }
    qsizetype maxFiles() const { return m_maxFiles; }
    void setMaxFiles(qsizetype maxFiles);

    void addFile(const QString &fileName, EmitPolicy policy);
    void removeFile(qsizetype index, RemoveReason reason);
    void removeFile(const QString &fileName, RemoveReason reason);

signals:
    void countChanged(int count);
    void changed();

public:
    Q_INVOKABLE void addFile(const QString &fileName) { addFile(fileName, EmitWhenChanged); }
    Q_INVOKABLE void addFiles(const QStringList &fileNames);
    Q_INVOKABLE void removeFile(const QString &fileName) { removeFile(fileName, Other); }
    Q_INVOKABLE void removeFile(qsizetype index) { removeFile(index, Other); }
    Q_INVOKABLE void saveSettings(QSettings &settings, const QString &key) const;
    Q_INVOKABLE bool restoreFromSettings(QSettings &settings, const QString &key);
    Q_INVOKABLE void clear();

private:
    static bool isReadable(const QString &fileName);
    // Removes unreadable entries and, if given, the duplicate of fileName.
    void pruneFor(const QString &fileName);

    qsizetype m_maxFiles = 10;
    QStringList m_files;
};
