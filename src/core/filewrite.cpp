/*
 * Writes export files in two ways. writeFileWhole replaces a file through QSaveFile, so a failure
 * leaves the old content. writeFileNew tries numbered names with NewOnly, so an existing file is
 * never opened for writing.
 */
#include "filewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "pushreceiver.h"

namespace krv {

bool writeFileWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        // Cancelling before commit discards the temporary file, and the target keeps its old
        // content.
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

QString writeFileNew(const QString &path, const QByteArray &bytes)
{
    for (int n = 1; n < 100000; ++n) {
        const QString candidate = numberedPath(path, n);
        QFile file(candidate);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const QFileInfo there(candidate);
            // Only a name that is already taken, including a dangling link, moves on to the next
            // number; any other open failure gives up.
            if (there.exists() || there.isSymLink())
                continue;
            return {};
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            // A partly written new file is removed, so no truncated export stays behind.
            file.remove();
            return {};
        }
        file.close();
        return candidate;
    }
    return {};
}

} // namespace krv
