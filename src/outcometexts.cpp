// Texts of the device and firmware outcomes that the catalogues carry ahead
// of the code that shows them; lupdate finds them here under the window's
// context. Nothing calls this.

#include <QCoreApplication>

// The function exists only so that lupdate sees these calls. Each result is discarded, so calling
// it would change nothing. The "MainWindow" context matches the context that tr() uses inside the
// MainWindow class, so a text listed here is the same catalogue entry that the window looks up.
void krvOutcomeTextsForCatalogues()
{
    // Each source text has to stay identical, character for character, to the text the code that
    // shows it passes. A changed word or placeholder makes a separate catalogue entry, and the
    // untranslated German text is then shown instead.
    QCoreApplication::translate("MainWindow", "Konfiguration nicht gesendet: vask KRV hat die Übertragung nicht bestätigt.");
    QCoreApplication::translate("MainWindow", "Konfiguration gesendet und geprüft: vask KRV hat alle Werte übernommen.");
    QCoreApplication::translate("MainWindow", "Konfiguration gesendet, aber vask KRV meldet abweichende Werte: ");
    QCoreApplication::translate("MainWindow", "Konfiguration gesendet, Prüfung nicht möglich: ");
    QCoreApplication::translate("MainWindow", "Update erfolgreich: vask KRV meldet Version %1.");
    QCoreApplication::translate("MainWindow", "Update fehlgeschlagen: vask KRV meldet Version %1 statt %2.");
    QCoreApplication::translate("MainWindow", "Update unklar: vask KRV meldet sich nach dem Neustart nicht.");
    // The %1 to %3 placeholders are filled by arg() where the text is shown, so a translation must
    // keep every one of them.
    QCoreApplication::translate("MainWindow", "Fehler bei Image %1 (%2): vask KRV meldet %3. Das Gerät kann jetzt alte und neue Images gemischt enthalten, bitte Update wiederholen.");
    QCoreApplication::translate("MainWindow", "Übertragung abgebrochen: nichts übernommen.");
    QCoreApplication::translate("MainWindow", "Senden abgebrochen: vask KRV hat die Konfiguration nicht übernommen.");
    QCoreApplication::translate("MainWindow", "Update abgebrochen bei Image %1. Das Gerät kann jetzt alte und neue Images gemischt enthalten, bitte Update wiederholen.");
    QCoreApplication::translate("MainWindow", "Übertragung abgebrochen nach %1 Blöcken: nichts übernommen.");
    // This and the two "gespeichert" texts below are the same strings that
    // on_pushButtonSetRemote_clicked and takePushedSeries pass to tr(). In those texts %1 is the
    // hh:mm:ss stamp.
    QCoreApplication::translate("MainWindow", "Fernzugang nicht eingeschaltet: Ordner %1 ist nicht beschreibbar.");
    QCoreApplication::translate("MainWindow", "%1 gespeichert: %2");
    QCoreApplication::translate("MainWindow", "%1 NICHT gespeichert: %2");
    QCoreApplication::translate("MainWindow", "Fernzugang nicht möglich: Port 3232 ist belegt.");
    QCoreApplication::translate("MainWindow", "Ungültige Adresse: %1");
    QCoreApplication::translate("MainWindow", "Serien auf vask KRV gelöscht. Angezeigt bleibt die geladene Kopie.");
    QCoreApplication::translate("MainWindow", "Abbrechen");
    // What the instrument says on the pushed connection, told in the
    // operator's language, and the firmware file dialogs' filters.
    QCoreApplication::translate("MainWindow", "vask KRV meldet sich: %1");
    // These match the two texts that the textShown handler in setupPushServer chooses between.
    QCoreApplication::translate("MainWindow", "Serie angekündigt: %1 Bytes");
    // A file dialog reads the part in parentheses as the file pattern, so a translation must leave
    // that part untouched.
    QCoreApplication::translate("MainWindow", "Image Files (fw1*.bin)");
    QCoreApplication::translate("MainWindow", "Image Files (fw2*.bin)");
    QCoreApplication::translate("MainWindow", "Image Files (lvg*.bin)");
}
