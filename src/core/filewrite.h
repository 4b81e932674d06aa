#pragma once
// Writing the exports: whole or not at all, and never over another file.
#include <QByteArray>
#include <QString>

namespace krv {

// Writes bytes to path as a whole or not at all: an existing file stays
// as it was when anything fails.
bool writeFileWhole(const QString &path, const QByteArray &bytes);

// Writes bytes into a new file: path itself, or, when a file of that name is
// there, path with a counter before its suffix ("-2", "-3", ...). Two series
// of one name pushed within the same second must both stay. Returns the path
// written, empty when nothing could be written.
QString writeFileNew(const QString &path, const QByteArray &bytes);

} // namespace krv
