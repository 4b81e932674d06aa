#pragma once
// What the configuration tab writes back after it has shown a document:
// the state a tab holds once a document is loaded into it, and the bytes
// "Konfiguration speichern" and "Konfiguration senden" then produce. The
// command-line tasks write the same bytes without a window.

#include <QByteArray>
#include <QString>

#include "configdoc.h"

namespace krv {

// The tab and model of a window that has shown no document yet: the form's
// own start values (language 1, time zone entry 15, brightness and mouse
// resolution 80, pressing time 5 s, everything else 0 or empty) and an
// empty model.
ConfigSnapshot configFormDefaults();

// The tab and model after the document is loaded into a tab that held
// before: every member the document carries replaces what was shown, the
// operators and tapes start empty, templates the document lacks are the
// default template, and a template element's members apply onto the
// template as it was.
ConfigSnapshot snapshotAfterLoading(const ConfigDoc &doc, const ConfigSnapshot &before = configFormDefaults());

struct ConfigRewrite {
    ConfigStatus status = ConfigStatus::NotJson;
    ConfigDoc doc;          // what the document carries (version set when "settings" is a text)
    QByteArray text;        // the document as the tab writes it; empty unless status is Ok
};

// Loads text into a fresh tab and writes it back as the tab would. When
// shownAddress is given, the field "IP Adresse" shows it after loading (a
// document loaded over the network shows the address it came from).
ConfigRewrite rewriteConfig(const QByteArray &text, const QString *shownAddress = nullptr);

} // namespace krv
