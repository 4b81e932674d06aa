<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>MainWindow</name>
    <message>
        <source>Konfiguration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration von Datei öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration über Netzwerk laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>geladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration als Datei speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration über Netzwerk senden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gespeichert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen Gerät</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeit Offset / Zone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeit Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datum Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tt.mm.jjjj</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mm/dd/yyyy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeit v. Netzwerk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einheit Temperatur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einheit Druck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnisanzeige</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LCD Helligkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboad Typ ext.</source>
        <translation>Tastaturtyp ext.</translation>
    </message>
    <message>
        <source>Mouse Auflösung</source>
        <translation>Maus Auflösung</translation>
    </message>
    <message>
        <source>Netzwerk Typ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manual</source>
        <translation>manuell</translation>
    </message>
    <message>
        <source>IP Adresse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP Gateway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP Maske</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen Messung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bediener Nr.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Klebeband Nr.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presszeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pressdruck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnisausgabe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pot. Energie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kin. Energie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pot. &amp; kin. Energie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messg. pro Serie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5  pro Serie</source>
        <translation>5 pro Serie</translation>
    </message>
    <message>
        <source>10 pro Serie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>akt. Bediener</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>akt. Messbereich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>akt. Vorlage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zusatzbezeichnung 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zusatzbezeichnung 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorlagen anlegen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorlage Nr.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorlagenname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Klebeband</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messbereich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bezeichnung 1</source>
        <translation>Zusatzbezeichnung 1</translation>
    </message>
    <message>
        <source>Bezeichnung 2</source>
        <translation>Zusatzbezeichnung 2</translation>
    </message>
    <message>
        <source>Serie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>von</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bemerkung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zusatzbez. 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zusatzbez. 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Klima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bediener</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proben gelöscht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messungen der Serie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energie pot.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energie kin.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mittelwert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standardabw.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serien mit Datei öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serien über Netzwerk laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serien als .csv Datei speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serien auf KRV löschen</source>
        <translation>Serien auf vask KRV löschen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verbindung zum vask KRV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KRV Seriennummer</source>
        <translation>vask KRV Seriennummer</translation>
    </message>
    <message>
        <source>Netzwerk Adresse KRV</source>
        <translation>Netzwerk Adresse vask KRV</translation>
    </message>
    <message>
        <source>Netzwerk Adresse PC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verbindungsstatus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datenübertragung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Verzeichnis</source>
        <translation>Fernverzeichnis</translation>
    </message>
    <message>
        <source>Fernzugang für KRV</source>
        <translation>Fernzugang für vask KRV</translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware File1</source>
        <translation>Firmware Datei 1</translation>
    </message>
    <message>
        <source>Firmware File2</source>
        <translation>Firmware Datei 2</translation>
    </message>
    <message>
        <source>Firmware File Images</source>
        <translation>Firmware Datei Images</translation>
    </message>
    <message>
        <source>KRV Version</source>
        <translation>vask KRV Version</translation>
    </message>
    <message>
        <source>Update Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vollständig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find in document</source>
        <translation>Im Dokument suchen</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Search Results</source>
        <translation>Suchergebnisse</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuletzt geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit the application</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>über KRV_PC_Tool</source>
        <translation>Über vask KRV PC-Tool</translation>
    </message>
    <message>
        <source>Show information about KRV2023_Tool.</source>
        <translation>Informationen über das vask KRV-User-Tool anzeigen.</translation>
    </message>
    <message>
        <source>Über Qt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Qt license information</source>
        <translation>Qt-Lizenzinformationen anzeigen</translation>
    </message>
    <message>
        <source>Datei series.jsn öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei (SERIES*.JSN series*.jsn)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Directory</source>
        <translation>Verzeichnis auswählen</translation>
    </message>
    <message>
        <source>Serien nicht geladen!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serien speichern als.. series.csv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QWidget{ background-color: rgb(210,220,220)}</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wollen Sie wirklich alle Serien löschen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Über Netzwerk empfangen, Datei speichern als .CSV</source>
        <translation>Über Netzwerk empfangen, Datei speichern als .csv</translation>
    </message>
    <message>
        <source>Serie über Netzwerk geladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler beim Einlesen der Daten!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Seriendatei: der Eintrag &quot;series&quot; fehlt!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serienversion &quot;%1&quot; wird nicht unterstützt!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serien von</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 weitere Serien nicht geladen, Platz für %2 Serien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serienspeicher voll: älteste Serie &quot;%1&quot; entfernt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei %1 konnte nicht geschrieben werden!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save File %1 written</source>
        <translation>Datei %1 gespeichert</translation>
    </message>
    <message numerus="yes">
        <source>%n recent files</source>
        <translation>
            <numerusform>%n zuletzt geöffnete Datei</numerusform>
            <numerusform>%n zuletzt geöffnete Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>Remote Verbindung</source>
        <translation>Bei einer Verbindung kann das vask KRV Seriendaten im Ordner &apos;Serie&apos; ablegen und als Text in den Remote-Ordner speichern.</translation>
    </message>
    <message>
        <source>KRV_PC_Tool version </source>
        <translation>KRV_PC_Tool Version </translation>
    </message>
    <message>
        <source>About KRV_User Tool</source>
        <translation>Über das vask KRV-User-Tool</translation>
    </message>
    <message>
        <source>Das &apos;PC Nutzer Tool&apos; dient der Verarbeitung der auf dem KRV gemessenen Daten. Die Geräte- Einstellungen können geändert und auf des KRV zurückübertragen werden. Die Seriendaten werden als .CSV Datei abgespeichert. Weiterhin besteht die Möglichkeit Firmwareupdates über Netzwerk auszuführen.
Version:</source>
        <translation>Das &apos;PC Nutzer Tool&apos; dient der Verarbeitung der auf dem vask KRV gemessenen Daten. Die Geräteeinstellungen können geändert und auf das vask KRV zurückübertragen werden. Die Seriendaten werden als .CSV Datei abgespeichert. Weiterhin besteht die Möglichkeit Firmwareupdates über Netzwerk auszuführen.
Version:</translation>
    </message>
    <message>
        <source> vom </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> / </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Document</source>
        <translation>Dokument öffnen</translation>
    </message>
    <message>
        <source>File %1 could not be opened</source>
        <translation>Die Datei %1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>MD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unbestimmt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: das Dokument ist zu groß.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: das Dokument ist zu tief verschachtelt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: der Text ist kein gültiges JSON.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: der Eintrag &quot;settings&quot; fehlt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: der Eintrag &quot;settings&quot; ist kein Text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfigurationsversion &quot;%1&quot; wird nicht unterstützt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Über Netzwerk empfangen, nutze Datei speichern als..</source>
        <translation>Über Netzwerk empfangen, zum Sichern als Datei speichern.</translation>
    </message>
    <message>
        <source>Konfiguration über Netzwerk geladen</source>
        <translation>Konfiguration über Netzwerk geladen.</translation>
    </message>
    <message>
        <source>Config von</source>
        <translation>Konfiguration von </translation>
    </message>
    <message>
        <source>Datei config.jsn öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei (CONFIG*.JSN config*.jsn)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yyyyMMdd_hhmmss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitte Einstellungen laden..</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen noch nicht geladen..</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler im JSN Format!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>/config_</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>.jsn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler beim speichern!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> keine Verbindung, prüfe IP Adresse!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Verbindung hergestellt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Serien verfügbar!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration zu KRV gesendet.</source>
        <translation>Konfiguration zu vask KRV gesendet.</translation>
    </message>
    <message>
        <source>Bitte erst eine Konfiguration laden!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>J/m²</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mft-lb/in²</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mJ/in²</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>°C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>°F</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[bar]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[psi]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[kPa]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serien Nr KRV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Luftfeuchte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zusatz 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zusatz 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St.Abw.</source>
        <translation>Std.Abw.</translation>
    </message>
    <message>
        <source>/series_</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>.csv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>/vaskKRV_Series_</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yyyy_MM_dd-hh_mm_ss-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>.txt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yyyy/MM/dd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hh:mm:ss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine Sicherungskopie möglich: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serien nicht geladen: das Dokument ist zu groß.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server ist bereit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verbindung von %1 abgelehnt: nicht das KRV (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>.ping ok.</source>
        <translation>Verbindung geprüft: vask KRV antwortet.</translation>
    </message>
    <message>
        <source>Serie abgelehnt: angekündigte Länge %1 Bytes, erlaubt sind 0 bis %2 Bytes!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serie nicht lesbar: keine Datei geschrieben!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein Remote Verzeichnis gewählt: Serie angezeigt, aber nicht gespeichert!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serie konnte nicht in %1 gespeichert werden!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übertragung abgebrochen: das Dokument ist zu groß!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Firmware image</source>
        <translation>Firmware-Image öffnen</translation>
    </message>
    <message>
        <source>Firmware File zu kurz: %1 Bytes, der Kopf allein hat 20.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware von</source>
        <translation>Firmware von </translation>
    </message>
    <message>
        <source>Firmware File ok.</source>
        <translation>Firmware Datei ok.</translation>
    </message>
    <message>
        <source>Kein Firmware File gefunden</source>
        <translation>Firmware-Datei fehlerhaft: Prüfsumme oder Größe stimmt nicht.</translation>
    </message>
    <message>
        <source>Update Files müssen erst geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware File %1 kann nicht gelesen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware File %1 wurde seit der Prüfung geändert, bitte neu laden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler bei Übertragung, bitte wiederholen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file %d --- SendBytes : %d ---</source>
        <translation>Datei %d --- gesendet : %d Bytes ---</translation>
    </message>
    <message>
        <source>Update komplett, KRV wird geflasht und neu gestartet. Bitte warten...</source>
        <translation>Update komplett, vask KRV wird geflasht und neu gestartet. Bitte warten...</translation>
    </message>
    <message>
        <source>File Übertragung %d komplett</source>
        <translation>Datei Übertragung %d komplett</translation>
    </message>
    <message>
        <source>OPCODE UNKNOWN!</source>
        <translation>OPCODE unbekannt!</translation>
    </message>
    <message>
        <source>Wähle ein PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serien im Diagramm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sprache: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sprache %1 wird beim nächsten Start geladen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration nicht gesendet: vask KRV hat die Übertragung nicht bestätigt.</source>
        <translation>Konfiguration nicht gesendet: vask KRV hat die Übertragung nicht bestätigt.</translation>
    </message>
    <message>
        <source>Konfiguration gesendet und geprüft: vask KRV hat alle Werte übernommen.</source>
        <translation>Konfiguration gesendet und geprüft: vask KRV hat alle Werte übernommen.</translation>
    </message>
    <message>
        <source>Konfiguration gesendet, aber vask KRV meldet abweichende Werte: </source>
        <translation>Konfiguration gesendet, aber vask KRV meldet abweichende Werte: </translation>
    </message>
    <message>
        <source>Konfiguration gesendet, Prüfung nicht möglich: </source>
        <translation>Konfiguration gesendet, Prüfung nicht möglich: </translation>
    </message>
    <message>
        <source>Update erfolgreich: vask KRV meldet Version %1.</source>
        <translation>Update erfolgreich: vask KRV meldet Version %1.</translation>
    </message>
    <message>
        <source>Update fehlgeschlagen: vask KRV meldet Version %1 statt %2.</source>
        <translation>Update fehlgeschlagen: vask KRV meldet Version %1 statt %2.</translation>
    </message>
    <message>
        <source>Update unklar: vask KRV meldet sich nach dem Neustart nicht.</source>
        <translation>Update unklar: vask KRV meldet sich nach dem Neustart nicht.</translation>
    </message>
    <message>
        <source>Fehler bei Image %1 (%2): vask KRV meldet %3. Das Gerät kann jetzt alte und neue Images gemischt enthalten, bitte Update wiederholen.</source>
        <translation>Fehler bei Image %1 (%2): vask KRV meldet %3. Das Gerät kann jetzt alte und neue Images gemischt enthalten, bitte Update wiederholen.</translation>
    </message>
    <message>
        <source>Übertragung abgebrochen: nichts übernommen.</source>
        <translation>Übertragung abgebrochen: nichts übernommen.</translation>
    </message>
    <message>
        <source>Senden abgebrochen: vask KRV hat die Konfiguration nicht übernommen.</source>
        <translation>Senden abgebrochen: vask KRV hat die Konfiguration nicht übernommen.</translation>
    </message>
    <message>
        <source>Update abgebrochen bei Image %1. Das Gerät kann jetzt alte und neue Images gemischt enthalten, bitte Update wiederholen.</source>
        <translation>Update abgebrochen bei Image %1. Das Gerät kann jetzt alte und neue Images gemischt enthalten, bitte Update wiederholen.</translation>
    </message>
    <message>
        <source>Übertragung abgebrochen nach %1 Blöcken: nichts übernommen.</source>
        <translation>Übertragung abgebrochen nach %1 Blöcken: nichts übernommen.</translation>
    </message>
    <message>
        <source>Fernzugang nicht eingeschaltet: Ordner %1 ist nicht beschreibbar.</source>
        <translation>Fernzugang nicht eingeschaltet: Ordner %1 ist nicht beschreibbar.</translation>
    </message>
    <message>
        <source>%1 gespeichert: %2</source>
        <translation>%1 gespeichert: %2</translation>
    </message>
    <message>
        <source>%1 NICHT gespeichert: %2</source>
        <translation>%1 NICHT gespeichert: %2</translation>
    </message>
    <message>
        <source>Ungültige Adresse: %1</source>
        <translation>Ungültige Adresse: %1</translation>
    </message>
    <message>
        <source>Serien auf vask KRV gelöscht. Angezeigt bleibt die geladene Kopie.</source>
        <translation>Serien auf vask KRV gelöscht. Angezeigt bleibt die geladene Kopie.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>vask KRV meldet sich: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serie angekündigt: %1 Bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Files (fw1*.bin)</source>
        <translation>Image-Dateien (fw1*.bin)</translation>
    </message>
    <message>
        <source>Image Files (fw2*.bin)</source>
        <translation>Image-Dateien (fw2*.bin)</translation>
    </message>
    <message>
        <source>Image Files (lvg*.bin)</source>
        <translation>Image-Dateien (lvg*.bin)</translation>
    </message>
    <message>
        <source>Page %1: </source>
        <translation>Seite %1: </translation>
    </message>
    <message>
        <source>&lt;no recent files&gt;</source>
        <translation>&lt;keine zuletzt geöffneten Dateien&gt;</translation>
    </message>
    <message>
        <source>das Dokument ist keine Konfiguration.</source>
        <translation>das Dokument ist keine Konfiguration.</translation>
    </message>
    <message>
        <source>die Konfiguration wird gerade geladen.</source>
        <translation>die Konfiguration wird gerade geladen.</translation>
    </message>
    <message>
        <source>vask KRV liefert keine Konfiguration.</source>
        <translation>vask KRV liefert keine Konfiguration.</translation>
    </message>
    <message>
        <source>keine Verbindung zu %1.</source>
        <translation>keine Verbindung zu %1.</translation>
    </message>
    <message>
        <source>%1 läuft noch: bitte warten, bis es beendet ist.</source>
        <translation>%1 läuft noch: bitte warten, bis es beendet ist.</translation>
    </message>
    <message>
        <source>Das Laden der Konfiguration</source>
        <translation>Das Laden der Konfiguration</translation>
    </message>
    <message>
        <source>Das Senden der Konfiguration</source>
        <translation>Das Senden der Konfiguration</translation>
    </message>
    <message>
        <source>Adresse %1 nicht gefunden: Update nicht gestartet.</source>
        <translation>Adresse %1 nicht gefunden: Update nicht gestartet.</translation>
    </message>
    <message>
        <source>the file does not exist or cannot be read</source>
        <translation>die Datei fehlt oder ist nicht lesbar</translation>
    </message>
    <message>
        <source>the file is not a PDF document or it is damaged</source>
        <translation>die Datei ist kein PDF-Dokument oder beschädigt</translation>
    </message>
    <message>
        <source>the document is protected by a password</source>
        <translation>das Dokument ist durch ein Passwort geschützt</translation>
    </message>
    <message>
        <source>the protection of the document is not supported</source>
        <translation>der Schutz des Dokuments wird nicht unterstützt</translation>
    </message>
    <message>
        <source>the document could not be read</source>
        <translation>das Dokument konnte nicht gelesen werden</translation>
    </message>
    <message numerus="yes">
        <source>%n hit(s)</source>
        <translation>
            <numerusform>%n Treffer</numerusform>
            <numerusform>%n Treffer</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 could not be opened: %2</source>
        <translation>%1 konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source> %1 Verbindungen abgelehnt.</source>
        <translation> %1 Verbindungen abgelehnt.</translation>
    </message>
    <message>
        <source>Das Firmware-Update</source>
        <translation>Das Firmware-Update</translation>
    </message>
    <message>
        <source>Fernzugang nicht möglich: Port %1 ist belegt.</source>
        <translation>Fernzugang nicht möglich: Port %1 ist belegt.</translation>
    </message>
    <message>
        <source> Adresse des PC: %1</source>
        <translation> Adresse des PC: %1</translation>
    </message>
    <message>
        <source>Das Laden der Serien</source>
        <translation>Das Laden der Serien</translation>
    </message>
    <message>
        <source>Serien auf vask KRV nicht gelöscht: unerwartete Antwort.</source>
        <translation>Serien auf vask KRV nicht gelöscht: unerwartete Antwort.</translation>
    </message>
    <message>
        <source>Serien auf vask KRV nicht gelöscht: </source>
        <translation>Serien auf vask KRV nicht gelöscht: </translation>
    </message>
    <message>
        <source>Einstellungen gespeichert als %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration geladen. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serien werden geladen: %1 Blöcke, %2 Serien empfangen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration gesendet. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware auf das vask KRV (%1) schreiben?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version auf dem vask KRV: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neue Version: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateien: %1, %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update starten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update nicht gestartet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Serien werden auf dem vask KRV gelöscht und können nicht wiederhergestellt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die geladenen Serien sind als .csv Datei gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die geladenen Serien sind noch nicht als .csv Datei gespeichert!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serien über Netzwerk geladen: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Löschen der Serien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zu viele Verbindungen von vask KRV: höchstens %1 gleichzeitig, eine ohne Nachricht seit %2 s wird geschlossen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fernzugang nicht eingeschaltet: vask KRV (%1) hat nicht geantwortet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fernzugang beendet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neue Serie von vask KRV empfangen: siehe Tab Serie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bericht speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF-Dateien (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bericht %1 geschrieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messung (gestrichelt: Mittelwert, Band: ± eine Standardabweichung)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energie [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mittelwert [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serie %1 von %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trend über alle Serien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trend der Mittelwerte über %1 Serien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Serien geladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prüfbericht vask KRV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bericht vom %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dd.MM.yyyy hh:mm:ss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seriennummer: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seite %1 von %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bericht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sicherung gespeichert: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Abweichung von vask KRV.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration nicht gesendet: Sicherung nicht möglich: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordner %1 kann nicht angelegt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Konfiguration von vask KRV ist nicht lesbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Probelauf: Konfiguration nicht gesendet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration nicht gesendet: abgebrochen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konfiguration senden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vor dem Senden Änderungen zeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sicherungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sicherungen…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sicherungen: die Seriennummer von vask KRV ist noch nicht bekannt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine Messungen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SeriesChartWindow</name>
    <message>
        <source>Serien im Diagramm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messungen der Serie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trend über alle Serien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Als PNG speichern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Als SVG speichern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energie pot.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energie kin.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht gesetzt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine Zahl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unendlich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine Messungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messung %1, %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mittelwert, %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standardabweichung, %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serie %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 weitere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht dargestellt: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messung (gestrichelt: Mittelwert, Band: ± eine Standardabweichung)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energie [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>± Standardabweichung, %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mittelwert, %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Serien geladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serie %1 nicht geladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serie %1 von %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Serien geladen. Serien aus einer Datei oder über das Netzwerk laden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Messungen der Serie dargestellt: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mittelwert [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angezeigte Serie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mittelwert ± Standardabweichung, %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trend der Mittelwerte über %1 Serien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeiger auf einen Punkt: Name der Serie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serie %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild konnte nicht erzeugt werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagramm als SVG speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagramm als PNG speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SVG-Grafik (*.svg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG-Bild (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagramm gespeichert: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagramm nicht gespeichert: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>krv</name>
    <message>
        <source>Seriennummer: </source>
        <translation>Seriennummer: </translation>
    </message>
    <message>
        <source>vask KRV antwortet unerwartet (Befehl %1 statt %2).</source>
        <translation>vask KRV antwortet unerwartet (Befehl %1 statt %2).</translation>
    </message>
    <message>
        <source>Firmware File %1 ist größer als 2 MB.</source>
        <translation>Firmware File %1 ist größer als 2 MB.</translation>
    </message>
    <message>
        <source>%1: der Name nennt keines der Images fw1, fw2, lvg.</source>
        <translation>%1: der Name nennt keines der Images fw1, fw2, lvg.</translation>
    </message>
    <message>
        <source>Die Option %1 braucht einen Wert.</source>
        <translation>Die Option %1 braucht einen Wert.</translation>
    </message>
    <message>
        <source>Unbekannte Sprache: %1 (de, en, fr, it)</source>
        <translation>Unbekannte Sprache: %1 (de, en, fr, it)</translation>
    </message>
    <message>
        <source>Unbekannte Option: %1</source>
        <translation>Unbekannte Option: %1</translation>
    </message>
    <message>
        <source>Kein Befehl angegeben. Hilfe: krv --help</source>
        <translation>Kein Befehl angegeben. Hilfe: krv --help</translation>
    </message>
    <message>
        <source>Unbekannter Befehl: %1</source>
        <translation>Unbekannter Befehl: %1</translation>
    </message>
    <message>
        <source>Zu wenige Angaben für &quot;%1&quot;. Hilfe: krv %1 --help</source>
        <translation>Zu wenige Angaben für &quot;%1&quot;. Hilfe: krv %1 --help</translation>
    </message>
    <message>
        <source>Zu viele Angaben für &quot;%1&quot;: %2</source>
        <translation>Zu viele Angaben für &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Leerer Dateiname.</source>
        <translation>Leerer Dateiname.</translation>
    </message>
    <message>
        <source>Fragt Version und Seriennummer von vask KRV ab.</source>
        <translation>Fragt Version und Seriennummer von vask KRV ab.</translation>
    </message>
    <message>
        <source>Lädt die Konfiguration und schreibt sie nach FILE, wie &quot;Konfiguration speichern&quot;.</source>
        <translation>Lädt die Konfiguration und schreibt sie nach FILE, wie &quot;Konfiguration speichern&quot;.</translation>
    </message>
    <message>
        <source>Löscht alle Serien auf vask KRV (nur mit --yes).</source>
        <translation>Löscht alle Serien auf vask KRV (nur mit --yes).</translation>
    </message>
    <message>
        <source>Prüft die drei Images (fw1, fw2, lvg), sendet sie und wartet auf den Neustart.</source>
        <translation>Prüft die drei Images (fw1, fw2, lvg), sendet sie und wartet auf den Neustart.</translation>
    </message>
    <message>
        <source>Fernzugang: schreibt jede gesendete Serie als TXT nach DIR, bis SIGINT oder SIGTERM.</source>
        <translation>Fernzugang: schreibt jede gesendete Serie als TXT nach DIR, bis SIGINT oder SIGTERM.</translation>
    </message>
    <message>
        <source>--host: Adresse von vask KRV (sonst die des Fensters). --lang: Sprache der Meldungen.</source>
        <translation>--host: Adresse von vask KRV (sonst die des Fensters). --lang: Sprache der Meldungen.</translation>
    </message>
    <message>
        <source>Rückgabe: 0 erledigt, 1 abgelehnt oder abweichend, 2 Aufruf- oder Dateifehler, 3 vask KRV nicht erreichbar.</source>
        <translation>Rückgabe: 0 erledigt, 1 abgelehnt oder abweichend, 2 Aufruf- oder Dateifehler, 3 vask KRV nicht erreichbar.</translation>
    </message>
    <message>
        <source>Serien auf vask KRV werden nur mit --yes gelöscht.</source>
        <translation>Serien auf vask KRV werden nur mit --yes gelöscht.</translation>
    </message>
    <message>
        <source>&quot;series get&quot; braucht --csv FILE, --jsn FILE oder --pdf FILE.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sichert die Konfiguration von vask KRV, nennt die Änderungen, sendet die Konfiguration aus FILE, liest sie zurück und vergleicht (--dry-run: nur sichern und Änderungen nennen).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lädt die Serien: CSV-Tabelle wie im Fenster, JSN wie empfangen, PDF als Prüfbericht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 fehlt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 gehört einem anderen Benutzer oder ist für alle beschreibbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 lässt sich nicht laden (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 gehört zu einer anderen Version von krv.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
