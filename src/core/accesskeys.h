#pragma once
// Access keys ("&" before a letter) for a group of captions that share the
// Alt key: the menu bar's titles with the tab titles, or the entries of one
// menu.

#include <QStringList>

namespace krv {

// Each caption without a key of its own gets the first letter that
// no caption before it in the group uses ("&Datei", "S&tatus"). Captions
// that carry a key keep it; a caption whose every letter is taken keeps none.
QStringList withAccessKeys(const QStringList &captions);

// The caption as read, without its key marks ("&&" stays one "&").
QString withoutAccessKey(const QString &caption);

} // namespace krv
