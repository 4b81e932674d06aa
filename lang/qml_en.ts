<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>MainWindow</name>
    <message>
        <source>Konfiguration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Konfiguration von Datei öffnen</source>
        <translation>Open configuration from file</translation>
    </message>
    <message>
        <source>Konfiguration über Netzwerk laden</source>
        <translation>Download configuration via network</translation>
    </message>
    <message>
        <source>geladen</source>
        <translation>loaded</translation>
    </message>
    <message>
        <source>Konfiguration als Datei speichern</source>
        <translation>Save configuration as file</translation>
    </message>
    <message>
        <source>Konfiguration über Netzwerk senden</source>
        <translation>Send configuration via network</translation>
    </message>
    <message>
        <source>gespeichert</source>
        <translation>saved</translation>
    </message>
    <message>
        <source>Einstellungen Gerät</source>
        <translation>Device settings</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Zeit Offset / Zone</source>
        <translation>Time offset / zone</translation>
    </message>
    <message>
        <source>Zeit Format</source>
        <translation>Time format</translation>
    </message>
    <message>
        <source>Datum Format</source>
        <translation>Date format</translation>
    </message>
    <message>
        <source>tt.mm.jjjj</source>
        <translation>dd.mm.yyyy</translation>
    </message>
    <message>
        <source>mm/dd/yyyy</source>
        <translation>mm/dd/yyyy</translation>
    </message>
    <message>
        <source>Zeit v. Netzwerk</source>
        <translation>Time from network</translation>
    </message>
    <message>
        <source>an</source>
        <translation>on</translation>
    </message>
    <message>
        <source>Einheit Temperatur</source>
        <translation>Temperature unit</translation>
    </message>
    <message>
        <source>Einheit Druck</source>
        <translation>Pressure unit</translation>
    </message>
    <message>
        <source>Ergebnisanzeige</source>
        <translation>Result display</translation>
    </message>
    <message>
        <source>LCD Helligkeit</source>
        <translation>LCD brightness</translation>
    </message>
    <message>
        <source>Keyboad Typ ext.</source>
        <translation>Ext. keyboard type</translation>
    </message>
    <message>
        <source>Mouse Auflösung</source>
        <translation>Mouse resolution</translation>
    </message>
    <message>
        <source>Netzwerk Typ</source>
        <translation>Network type</translation>
    </message>
    <message>
        <source>manual</source>
        <translation>manual</translation>
    </message>
    <message>
        <source>IP Adresse</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>IP Gateway</source>
        <translation>IP gateway</translation>
    </message>
    <message>
        <source>IP Maske</source>
        <translation>IP mask</translation>
    </message>
    <message>
        <source>Einstellungen Messung</source>
        <translation>Measurement settings</translation>
    </message>
    <message>
        <source>Bediener Nr.</source>
        <translation>Operator no.</translation>
    </message>
    <message>
        <source>Klebeband Nr.</source>
        <translation>Adhesive tape no.</translation>
    </message>
    <message>
        <source>Presszeit</source>
        <translation>Pressing time</translation>
    </message>
    <message>
        <source>Pressdruck</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>Ergebnisausgabe</source>
        <translation>Result output</translation>
    </message>
    <message>
        <source>pot. Energie</source>
        <translation>pot. energy</translation>
    </message>
    <message>
        <source>kin. Energie</source>
        <translation>kin. energy</translation>
    </message>
    <message>
        <source>pot. &amp; kin. Energie</source>
        <translation>pot. &amp; kin. energy</translation>
    </message>
    <message>
        <source>Messg. pro Serie</source>
        <translation>Meas. per series</translation>
    </message>
    <message>
        <source>5  pro Serie</source>
        <translation>5 per series</translation>
    </message>
    <message>
        <source>10 pro Serie</source>
        <translation>10 per series</translation>
    </message>
    <message>
        <source>akt. Bediener</source>
        <translation>Current operator</translation>
    </message>
    <message>
        <source>akt. Messbereich</source>
        <translation>Current measuring range</translation>
    </message>
    <message>
        <source>akt. Vorlage</source>
        <translation>Current template</translation>
    </message>
    <message>
        <source>Zusatzbezeichnung 1</source>
        <translation>Additional info 1</translation>
    </message>
    <message>
        <source>Zusatzbezeichnung 2</source>
        <translation>Additional info 2</translation>
    </message>
    <message>
        <source>Vorlagen anlegen</source>
        <translation>Create templates</translation>
    </message>
    <message>
        <source>Vorlage Nr.</source>
        <translation>Template no.</translation>
    </message>
    <message>
        <source>Vorlagenname</source>
        <translation>Template name</translation>
    </message>
    <message>
        <source>Klebeband</source>
        <translation>Adhesive tape</translation>
    </message>
    <message>
        <source>Messbereich</source>
        <translation>Measuring range</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Sorte</source>
        <translation>Paper type</translation>
    </message>
    <message>
        <source>Bezeichnung 1</source>
        <translation>Additional info 1</translation>
    </message>
    <message>
        <source>Bezeichnung 2</source>
        <translation>Additional info 2</translation>
    </message>
    <message>
        <source>Serie</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>von</source>
        <translation>of</translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation>Job name</translation>
    </message>
    <message>
        <source>Bemerkung</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>Zusatzbez. 1</source>
        <translation>Add. info 1</translation>
    </message>
    <message>
        <source>Zusatzbez. 2</source>
        <translation>Add. info 2</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Klima</source>
        <translation>Climate</translation>
    </message>
    <message>
        <source>Bediener</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Proben gelöscht</source>
        <translation>Samples deleted</translation>
    </message>
    <message>
        <source>Messungen der Serie</source>
        <translation>Series of measurements</translation>
    </message>
    <message>
        <source>Energie pot.</source>
        <translation>Energy pot.</translation>
    </message>
    <message>
        <source>Energie kin.</source>
        <translation>Energy kin.</translation>
    </message>
    <message>
        <source>Mittelwert</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Standardabw.</source>
        <translation>Standard deviation</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Serien mit Datei öffnen</source>
        <translation>Open series from file</translation>
    </message>
    <message>
        <source>Serien über Netzwerk laden</source>
        <translation>Download series via network</translation>
    </message>
    <message>
        <source>Serien als .csv Datei speichern</source>
        <translation>Save series as .csv file</translation>
    </message>
    <message>
        <source>Serien auf KRV löschen</source>
        <translation>Delete series on vask KRV</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Verbindung zum vask KRV</source>
        <translation>Connection to vask KRV</translation>
    </message>
    <message>
        <source>KRV Seriennummer</source>
        <translation>vask KRV serial number</translation>
    </message>
    <message>
        <source>Netzwerk Adresse KRV</source>
        <translation>Network address vask KRV</translation>
    </message>
    <message>
        <source>Netzwerk Adresse PC</source>
        <translation>Network address PC</translation>
    </message>
    <message>
        <source>Verbindungsstatus</source>
        <translation>Connection status</translation>
    </message>
    <message>
        <source>Datenübertragung</source>
        <translation>Data transfer</translation>
    </message>
    <message>
        <source>Remote Verzeichnis</source>
        <translation>Remote directory</translation>
    </message>
    <message>
        <source>Fernzugang für KRV</source>
        <translation>Remote access to vask KRV</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Firmware File1</source>
        <translation>Firmware file 1</translation>
    </message>
    <message>
        <source>Firmware File2</source>
        <translation>Firmware file 2</translation>
    </message>
    <message>
        <source>Firmware File Images</source>
        <translation>Firmware file images</translation>
    </message>
    <message>
        <source>KRV Version</source>
        <translation>vask KRV version</translation>
    </message>
    <message>
        <source>Update Version</source>
        <translation>Update version</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>vollständig</source>
        <translation>complete</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Find in document</source>
        <translation>Find in document</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Bookmarks</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Search Results</source>
        <translation>Search results</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Zuletzt geöffnet</source>
        <translation>Last opened</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Quit the application</source>
        <translation>Quit the application</translation>
    </message>
    <message>
        <source>über KRV_PC_Tool</source>
        <translation>About vask KRV PC-Tool</translation>
    </message>
    <message>
        <source>Show information about KRV2023_Tool.</source>
        <translation>Show information about the vask KRV User Tool.</translation>
    </message>
    <message>
        <source>Über Qt</source>
        <translation>About Qt</translation>
    </message>
    <message>
        <source>Show Qt license information</source>
        <translation>Show Qt license information</translation>
    </message>
    <message>
        <source>Datei series.jsn öffnen</source>
        <translation>Open file series.jsn</translation>
    </message>
    <message>
        <source>Datei (SERIES*.JSN series*.jsn)</source>
        <translation>File (SERIES*.JSN series*.jsn)</translation>
    </message>
    <message>
        <source>Choose Directory</source>
        <translation>Choose directory</translation>
    </message>
    <message>
        <source>Serien nicht geladen!</source>
        <translation>Series not loaded!</translation>
    </message>
    <message>
        <source>Serien speichern als.. series.csv</source>
        <translation>Save series as... series.csv</translation>
    </message>
    <message>
        <source>QWidget{ background-color: rgb(210,220,220)}</source>
        <translation>QWidget{ background-color: rgb(210,220,220)}</translation>
    </message>
    <message>
        <source>Wollen Sie wirklich alle Serien löschen?</source>
        <translation>Are you sure you want to delete all series?</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Über Netzwerk empfangen, Datei speichern als .CSV</source>
        <translation>Receive via network, save file as .csv</translation>
    </message>
    <message>
        <source>Serie über Netzwerk geladen</source>
        <translation>Series loaded via network</translation>
    </message>
    <message>
        <source>Fehler beim Einlesen der Daten!</source>
        <translation>Error reading the data!</translation>
    </message>
    <message>
        <source>Keine Seriendatei: der Eintrag &quot;series&quot; fehlt!</source>
        <translation>Not a series file: the entry &quot;series&quot; is missing!</translation>
    </message>
    <message>
        <source>Serienversion &quot;%1&quot; wird nicht unterstützt!</source>
        <translation>Series version &quot;%1&quot; is not supported!</translation>
    </message>
    <message>
        <source>Serien von</source>
        <translation>Series of</translation>
    </message>
    <message>
        <source>%1 weitere Serien nicht geladen, Platz für %2 Serien</source>
        <translation>%1 more series not loaded, room for %2 series</translation>
    </message>
    <message>
        <source>Serienspeicher voll: älteste Serie &quot;%1&quot; entfernt</source>
        <translation>Series memory full: oldest series &quot;%1&quot; removed</translation>
    </message>
    <message>
        <source>Datei %1 konnte nicht geschrieben werden!</source>
        <translation>File %1 could not be written!</translation>
    </message>
    <message>
        <source>Save File %1 written</source>
        <translation>File %1 saved</translation>
    </message>
    <message numerus="yes">
        <source>%n recent files</source>
        <translation>
            <numerusform>%n recent file</numerusform>
            <numerusform>%n recent files</numerusform>
        </translation>
    </message>
    <message>
        <source>Remote Verbindung</source>
        <translation>When connected, the vask KRV can store series data in the ‘Series’ folder and save it as text in the remote folder.</translation>
    </message>
    <message>
        <source>KRV_PC_Tool version </source>
        <translation>KRV_PC_Tool version </translation>
    </message>
    <message>
        <source>About KRV_User Tool</source>
        <translation>About vask KRV_User Tool</translation>
    </message>
    <message>
        <source>Das &apos;PC Nutzer Tool&apos; dient der Verarbeitung der auf dem KRV gemessenen Daten. Die Geräte- Einstellungen können geändert und auf des KRV zurückübertragen werden. Die Seriendaten werden als .CSV Datei abgespeichert. Weiterhin besteht die Möglichkeit Firmwareupdates über Netzwerk auszuführen.
Version:</source>
        <translation>The ‘PC User Tool’ is used to process the data measured on the vask KRV. Device settings can be changed and transferred back to the KRV. The series data is saved as a .csv file. It is also possible to update firmware via network.
Version:</translation>
    </message>
    <message>
        <source> vom </source>
        <translation> of </translation>
    </message>
    <message>
        <source> / </source>
        <translation> / </translation>
    </message>
    <message>
        <source>Open Document</source>
        <translation>Open Document</translation>
    </message>
    <message>
        <source>File %1 could not be opened</source>
        <translation>File %1 could not be opened</translation>
    </message>
    <message>
        <source>MD</source>
        <translation>MD</translation>
    </message>
    <message>
        <source>CD</source>
        <translation>CD</translation>
    </message>
    <message>
        <source>unbestimmt</source>
        <translation>undetermined</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: das Dokument ist zu groß.</source>
        <translation>Configuration not loaded: the document is too large.</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: das Dokument ist zu tief verschachtelt.</source>
        <translation>Configuration not loaded: the document is nested too deeply.</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: der Text ist kein gültiges JSON.</source>
        <translation>Configuration not loaded: the text is not valid JSON.</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: der Eintrag &quot;settings&quot; fehlt.</source>
        <translation>Configuration not loaded: the entry &quot;settings&quot; is missing.</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: der Eintrag &quot;settings&quot; ist kein Text.</source>
        <translation>Configuration not loaded: the entry &quot;settings&quot; is not a text.</translation>
    </message>
    <message>
        <source>Konfigurationsversion &quot;%1&quot; wird nicht unterstützt.</source>
        <translation>Configuration version &quot;%1&quot; is not supported.</translation>
    </message>
    <message>
        <source>Über Netzwerk empfangen, nutze Datei speichern als..</source>
        <translation>Received via network, save it as a file to keep it.</translation>
    </message>
    <message>
        <source>Konfiguration über Netzwerk geladen</source>
        <translation>Configuration loaded via network</translation>
    </message>
    <message>
        <source>Config von</source>
        <translation>Configuration from </translation>
    </message>
    <message>
        <source>Datei config.jsn öffnen</source>
        <translation>Open file config.jsn</translation>
    </message>
    <message>
        <source>Datei (CONFIG*.JSN config*.jsn)</source>
        <translation>File (CONFIG*.JSN config*.jsn)</translation>
    </message>
    <message>
        <source>yyyyMMdd_hhmmss</source>
        <translation>yyyyMMdd_hhmmss</translation>
    </message>
    <message>
        <source>Bitte Einstellungen laden..</source>
        <translation>Please load settings..</translation>
    </message>
    <message>
        <source>Einstellungen noch nicht geladen..</source>
        <translation>Settings not loaded yet..</translation>
    </message>
    <message>
        <source>Fehler im JSN Format!</source>
        <translation>Error in JSN format!</translation>
    </message>
    <message>
        <source>/config_</source>
        <translation>/config_</translation>
    </message>
    <message>
        <source>.jsn</source>
        <translation>.jsn</translation>
    </message>
    <message>
        <source>Fehler beim speichern!</source>
        <translation>Error while saving!</translation>
    </message>
    <message>
        <source>IP </source>
        <translation>IP </translation>
    </message>
    <message>
        <source> keine Verbindung, prüfe IP Adresse!</source>
        <translation> No connection, check IP address!</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source> Verbindung hergestellt.</source>
        <translation> Connection established.</translation>
    </message>
    <message>
        <source>Keine Serien verfügbar!</source>
        <translation>No series available!</translation>
    </message>
    <message>
        <source>Konfiguration zu KRV gesendet.</source>
        <translation>Configuration sent to vask KRV.</translation>
    </message>
    <message>
        <source>Bitte erst eine Konfiguration laden!</source>
        <translation>Please load a configuration first!</translation>
    </message>
    <message>
        <source>J/m²</source>
        <translation>J/m²</translation>
    </message>
    <message>
        <source>mft-lb/in²</source>
        <translation>mft-lb/in²</translation>
    </message>
    <message>
        <source>mJ/in²</source>
        <translation>mJ/in²</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>°F</source>
        <translation>°F</translation>
    </message>
    <message>
        <source>[bar]</source>
        <translation>[bar]</translation>
    </message>
    <message>
        <source>[psi]</source>
        <translation>[psi]</translation>
    </message>
    <message>
        <source>[kPa]</source>
        <translation>[kPa]</translation>
    </message>
    <message>
        <source>Serien Nr KRV</source>
        <translation>Series no KRV</translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Luftfeuchte</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Zusatz 1</source>
        <translation>Extra 1</translation>
    </message>
    <message>
        <source>Zusatz 2</source>
        <translation>Extra 2</translation>
    </message>
    <message>
        <source>MW</source>
        <translation>Avg</translation>
    </message>
    <message>
        <source>St.Abw.</source>
        <translation>Std.Dev.</translation>
    </message>
    <message>
        <source>/series_</source>
        <translation>/series_</translation>
    </message>
    <message>
        <source>.csv</source>
        <translation>.csv</translation>
    </message>
    <message>
        <source>/vaskKRV_Series_</source>
        <translation>/vaskKRV_Series_</translation>
    </message>
    <message>
        <source>yyyy_MM_dd-hh_mm_ss-</source>
        <translation>yyyy_MM_dd-hh_mm_ss-</translation>
    </message>
    <message>
        <source>.txt</source>
        <translation>.txt</translation>
    </message>
    <message>
        <source>yyyy/MM/dd</source>
        <translation>yyyy/MM/dd</translation>
    </message>
    <message>
        <source>hh:mm:ss</source>
        <translation>hh:mm:ss</translation>
    </message>
    <message>
        <source>keine Sicherungskopie möglich: %1</source>
        <translation>no backup could be written: %1</translation>
    </message>
    <message>
        <source>Serien nicht geladen: das Dokument ist zu groß.</source>
        <translation>Series not loaded: the document is too large.</translation>
    </message>
    <message>
        <source>Server ist bereit.</source>
        <translation>Server is ready.</translation>
    </message>
    <message>
        <source>Verbindung von %1 abgelehnt: nicht das KRV (%2).</source>
        <translation>Connection from %1 refused: not the KRV (%2).</translation>
    </message>
    <message>
        <source>.ping ok.</source>
        <translation>Connection checked: vask KRV answers.</translation>
    </message>
    <message>
        <source>Serie abgelehnt: angekündigte Länge %1 Bytes, erlaubt sind 0 bis %2 Bytes!</source>
        <translation>Series refused: announced length %1 bytes, 0 to %2 bytes allowed!</translation>
    </message>
    <message>
        <source>Serie nicht lesbar: keine Datei geschrieben!</source>
        <translation>Series not readable: no file written!</translation>
    </message>
    <message>
        <source>Kein Remote Verzeichnis gewählt: Serie angezeigt, aber nicht gespeichert!</source>
        <translation>No remote folder chosen: series shown but not saved!</translation>
    </message>
    <message>
        <source>Serie konnte nicht in %1 gespeichert werden!</source>
        <translation>Series could not be saved in %1!</translation>
    </message>
    <message>
        <source>Übertragung abgebrochen: das Dokument ist zu groß!</source>
        <translation>Transfer stopped: the document is too large!</translation>
    </message>
    <message>
        <source>Open Firmware image</source>
        <translation>Open firmware image</translation>
    </message>
    <message>
        <source>Firmware File zu kurz: %1 Bytes, der Kopf allein hat 20.</source>
        <translation>Firmware file too short: %1 bytes, the header alone has 20.</translation>
    </message>
    <message>
        <source>Firmware von</source>
        <translation>Firmware from </translation>
    </message>
    <message>
        <source>Firmware File ok.</source>
        <translation>Firmware file ok.</translation>
    </message>
    <message>
        <source>Kein Firmware File gefunden</source>
        <translation>Firmware file faulty: checksum or size does not match.</translation>
    </message>
    <message>
        <source>Update Files müssen erst geladen werden.</source>
        <translation>Update files must be downloaded first.</translation>
    </message>
    <message>
        <source>Firmware File %1 kann nicht gelesen werden.</source>
        <translation>Firmware file %1 cannot be read.</translation>
    </message>
    <message>
        <source>Firmware File %1 wurde seit der Prüfung geändert, bitte neu laden.</source>
        <translation>Firmware file %1 has changed since it was checked, please load it again.</translation>
    </message>
    <message>
        <source>Fehler bei Übertragung, bitte wiederholen.</source>
        <translation>Error during transfer, please repeat.</translation>
    </message>
    <message>
        <source>file %d --- SendBytes : %d ---</source>
        <translation>file %d --- SendBytes : %d ---</translation>
    </message>
    <message>
        <source>Update komplett, KRV wird geflasht und neu gestartet. Bitte warten...</source>
        <translation>Update complete, KRV is being flashed and restarted. Please wait...</translation>
    </message>
    <message>
        <source>File Übertragung %d komplett</source>
        <translation>File transfer %d complete</translation>
    </message>
    <message>
        <source>OPCODE UNKNOWN!</source>
        <translation>OPCODE UNKNOWN!</translation>
    </message>
    <message>
        <source>Wähle ein PDF</source>
        <translation>Select a PDF</translation>
    </message>
    <message>
        <source>Serien im Diagramm</source>
        <translation>Series charts</translation>
    </message>
    <message>
        <source>Sprache: %1</source>
        <translation>Language: %1</translation>
    </message>
    <message>
        <source>Sprache %1 wird beim nächsten Start geladen.</source>
        <translation>Language %1 will be loaded at the next start.</translation>
    </message>
    <message>
        <source>Konfiguration nicht gesendet: vask KRV hat die Übertragung nicht bestätigt.</source>
        <translation>Configuration not sent: vask KRV did not confirm the transfer.</translation>
    </message>
    <message>
        <source>Konfiguration gesendet und geprüft: vask KRV hat alle Werte übernommen.</source>
        <translation>Configuration sent and checked: vask KRV took over all values.</translation>
    </message>
    <message>
        <source>Konfiguration gesendet, aber vask KRV meldet abweichende Werte: </source>
        <translation>Configuration sent, but vask KRV reports different values: </translation>
    </message>
    <message>
        <source>Konfiguration gesendet, Prüfung nicht möglich: </source>
        <translation>Configuration sent, check not possible: </translation>
    </message>
    <message>
        <source>Update erfolgreich: vask KRV meldet Version %1.</source>
        <translation>Update successful: vask KRV reports version %1.</translation>
    </message>
    <message>
        <source>Update fehlgeschlagen: vask KRV meldet Version %1 statt %2.</source>
        <translation>Update failed: vask KRV reports version %1 instead of %2.</translation>
    </message>
    <message>
        <source>Update unklar: vask KRV meldet sich nach dem Neustart nicht.</source>
        <translation>Update unclear: vask KRV does not answer after the restart.</translation>
    </message>
    <message>
        <source>Fehler bei Image %1 (%2): vask KRV meldet %3. Das Gerät kann jetzt alte und neue Images gemischt enthalten, bitte Update wiederholen.</source>
        <translation>Error with image %1 (%2): vask KRV reports %3. The device may now hold a mix of old and new images, please repeat the update.</translation>
    </message>
    <message>
        <source>Übertragung abgebrochen: nichts übernommen.</source>
        <translation>Transfer cancelled: nothing taken over.</translation>
    </message>
    <message>
        <source>Senden abgebrochen: vask KRV hat die Konfiguration nicht übernommen.</source>
        <translation>Sending cancelled: vask KRV did not take over the configuration.</translation>
    </message>
    <message>
        <source>Update abgebrochen bei Image %1. Das Gerät kann jetzt alte und neue Images gemischt enthalten, bitte Update wiederholen.</source>
        <translation>Update cancelled at image %1. The device may now hold a mix of old and new images, please repeat the update.</translation>
    </message>
    <message>
        <source>Übertragung abgebrochen nach %1 Blöcken: nichts übernommen.</source>
        <translation>Transfer cancelled after %1 blocks: nothing taken over.</translation>
    </message>
    <message>
        <source>Fernzugang nicht eingeschaltet: Ordner %1 ist nicht beschreibbar.</source>
        <translation>Remote access not switched on: folder %1 is not writable.</translation>
    </message>
    <message>
        <source>%1 gespeichert: %2</source>
        <translation>%1 saved: %2</translation>
    </message>
    <message>
        <source>%1 NICHT gespeichert: %2</source>
        <translation>%1 NOT saved: %2</translation>
    </message>
    <message>
        <source>Ungültige Adresse: %1</source>
        <translation>Invalid address: %1</translation>
    </message>
    <message>
        <source>Serien auf vask KRV gelöscht. Angezeigt bleibt die geladene Kopie.</source>
        <translation>Series deleted on vask KRV. The loaded copy stays on display.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>vask KRV meldet sich: %1</source>
        <translation>vask KRV reports: %1</translation>
    </message>
    <message>
        <source>Serie angekündigt: %1 Bytes</source>
        <translation>Series announced: %1 bytes</translation>
    </message>
    <message>
        <source>Image Files (fw1*.bin)</source>
        <translation>Image files (fw1*.bin)</translation>
    </message>
    <message>
        <source>Image Files (fw2*.bin)</source>
        <translation>Image files (fw2*.bin)</translation>
    </message>
    <message>
        <source>Image Files (lvg*.bin)</source>
        <translation>Image files (lvg*.bin)</translation>
    </message>
    <message>
        <source>Page %1: </source>
        <translation>Page %1: </translation>
    </message>
    <message>
        <source>&lt;no recent files&gt;</source>
        <translation>&lt;no recent files&gt;</translation>
    </message>
    <message>
        <source>das Dokument ist keine Konfiguration.</source>
        <translation>the document is not a configuration.</translation>
    </message>
    <message>
        <source>die Konfiguration wird gerade geladen.</source>
        <translation>the configuration is being downloaded.</translation>
    </message>
    <message>
        <source>vask KRV liefert keine Konfiguration.</source>
        <translation>vask KRV delivers no configuration.</translation>
    </message>
    <message>
        <source>keine Verbindung zu %1.</source>
        <translation>no connection to %1.</translation>
    </message>
    <message>
        <source>%1 läuft noch: bitte warten, bis es beendet ist.</source>
        <translation>%1 is still running: please wait until it has ended.</translation>
    </message>
    <message>
        <source>Das Laden der Konfiguration</source>
        <translation>Downloading the configuration</translation>
    </message>
    <message>
        <source>Das Senden der Konfiguration</source>
        <translation>Sending the configuration</translation>
    </message>
    <message>
        <source>Adresse %1 nicht gefunden: Update nicht gestartet.</source>
        <translation>Address %1 not found: update not started.</translation>
    </message>
    <message>
        <source>the file does not exist or cannot be read</source>
        <translation>the file does not exist or cannot be read</translation>
    </message>
    <message>
        <source>the file is not a PDF document or it is damaged</source>
        <translation>the file is not a PDF document or it is damaged</translation>
    </message>
    <message>
        <source>the document is protected by a password</source>
        <translation>the document is protected by a password</translation>
    </message>
    <message>
        <source>the protection of the document is not supported</source>
        <translation>the protection of the document is not supported</translation>
    </message>
    <message>
        <source>the document could not be read</source>
        <translation>the document could not be read</translation>
    </message>
    <message numerus="yes">
        <source>%n hit(s)</source>
        <translation>
            <numerusform>%n hit</numerusform>
            <numerusform>%n hits</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 could not be opened: %2</source>
        <translation>%1 could not be opened: %2</translation>
    </message>
    <message>
        <source> %1 Verbindungen abgelehnt.</source>
        <translation> %1 connections refused.</translation>
    </message>
    <message>
        <source>Das Firmware-Update</source>
        <translation>The firmware update</translation>
    </message>
    <message>
        <source>Fernzugang nicht möglich: Port %1 ist belegt.</source>
        <translation>Remote access not possible: port %1 is in use.</translation>
    </message>
    <message>
        <source> Adresse des PC: %1</source>
        <translation> Address of the PC: %1</translation>
    </message>
    <message>
        <source>Das Laden der Serien</source>
        <translation>Downloading the series</translation>
    </message>
    <message>
        <source>Serien auf vask KRV nicht gelöscht: unerwartete Antwort.</source>
        <translation>Series not deleted on vask KRV: unexpected answer.</translation>
    </message>
    <message>
        <source>Serien auf vask KRV nicht gelöscht: </source>
        <translation>Series not deleted on vask KRV: </translation>
    </message>
    <message>
        <source>Einstellungen gespeichert als %1</source>
        <translation>Settings saved as %1</translation>
    </message>
    <message>
        <source>Konfiguration geladen. </source>
        <translation>Configuration loaded. </translation>
    </message>
    <message>
        <source>Serien werden geladen: %1 Blöcke, %2 Serien empfangen</source>
        <translation>Downloading series: %1 blocks, %2 series received</translation>
    </message>
    <message>
        <source>Konfiguration gesendet. </source>
        <translation>Configuration sent. </translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Firmware auf das vask KRV (%1) schreiben?</source>
        <translation>Write the firmware to the vask KRV (%1)?</translation>
    </message>
    <message>
        <source>Version auf dem vask KRV: %1</source>
        <translation>Version on the vask KRV: %1</translation>
    </message>
    <message>
        <source>Neue Version: %1</source>
        <translation>New version: %1</translation>
    </message>
    <message>
        <source>Dateien: %1, %2, %3</source>
        <translation>Files: %1, %2, %3</translation>
    </message>
    <message>
        <source>Update starten</source>
        <translation>Start update</translation>
    </message>
    <message>
        <source>Update nicht gestartet.</source>
        <translation>Update not started.</translation>
    </message>
    <message>
        <source>Die Serien werden auf dem vask KRV gelöscht und können nicht wiederhergestellt werden.</source>
        <translation>The series are deleted on the vask KRV and cannot be restored.</translation>
    </message>
    <message>
        <source>Die geladenen Serien sind als .csv Datei gespeichert.</source>
        <translation>The loaded series have been saved as a .csv file.</translation>
    </message>
    <message>
        <source>Die geladenen Serien sind noch nicht als .csv Datei gespeichert!</source>
        <translation>The loaded series have not been saved as a .csv file yet!</translation>
    </message>
    <message>
        <source>Serien über Netzwerk geladen: %1</source>
        <translation>Series downloaded via network: %1</translation>
    </message>
    <message>
        <source>Das Löschen der Serien</source>
        <translation>Deleting the series</translation>
    </message>
    <message>
        <source>Zu viele Verbindungen von vask KRV: höchstens %1 gleichzeitig, eine ohne Nachricht seit %2 s wird geschlossen.</source>
        <translation>Too many connections from vask KRV: at most %1 at a time, one silent for %2 s is closed.</translation>
    </message>
    <message>
        <source>Fernzugang nicht eingeschaltet: vask KRV (%1) hat nicht geantwortet.</source>
        <translation>Remote access not switched on: vask KRV (%1) did not answer.</translation>
    </message>
    <message>
        <source>Fernzugang beendet</source>
        <translation>Remote access ended</translation>
    </message>
    <message>
        <source>Neue Serie von vask KRV empfangen: siehe Tab Serie.</source>
        <translation>New series received from vask KRV: see the Series tab.</translation>
    </message>
    <message>
        <source>Bericht speichern</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>PDF-Dateien (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Bericht %1 geschrieben</source>
        <translation>Report %1 written</translation>
    </message>
    <message>
        <source>Messung (gestrichelt: Mittelwert, Band: ± eine Standardabweichung)</source>
        <translation>Measurement (dashed: average, band: ± one standard deviation)</translation>
    </message>
    <message>
        <source>Energie [%1]</source>
        <translation>Energy [%1]</translation>
    </message>
    <message>
        <source>Mittelwert [%1]</source>
        <translation>Average [%1]</translation>
    </message>
    <message>
        <source>Serie %1 von %2: %3</source>
        <translation>Series %1 of %2: %3</translation>
    </message>
    <message>
        <source>Messung</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>Trend über alle Serien</source>
        <translation>Trend across all series</translation>
    </message>
    <message>
        <source>Trend der Mittelwerte über %1 Serien</source>
        <translation>Trend of the averages over %1 series</translation>
    </message>
    <message>
        <source>Keine Serien geladen</source>
        <translation>No series loaded</translation>
    </message>
    <message>
        <source>Prüfbericht vask KRV</source>
        <translation>Test report vask KRV</translation>
    </message>
    <message>
        <source>Bericht vom %1</source>
        <translation>Report of %1</translation>
    </message>
    <message>
        <source>dd.MM.yyyy hh:mm:ss</source>
        <translation>yyyy-MM-dd hh:mm:ss</translation>
    </message>
    <message>
        <source>Seriennummer: %1</source>
        <translation>Serial number: %1</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>Datei: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Seite %1 von %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Bericht</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Sicherung gespeichert: %1</source>
        <translation>Backup saved: %1</translation>
    </message>
    <message>
        <source>Keine Abweichung von vask KRV.</source>
        <translation>No difference from vask KRV.</translation>
    </message>
    <message>
        <source>Konfiguration nicht gesendet: Sicherung nicht möglich: %1</source>
        <translation>Configuration not sent: backup not possible: %1</translation>
    </message>
    <message>
        <source>Ordner %1 kann nicht angelegt werden.</source>
        <translation>Folder %1 cannot be created.</translation>
    </message>
    <message>
        <source>Die Konfiguration von vask KRV ist nicht lesbar.</source>
        <translation>The configuration of vask KRV cannot be read.</translation>
    </message>
    <message>
        <source>Probelauf: Konfiguration nicht gesendet.</source>
        <translation>Dry run: configuration not sent.</translation>
    </message>
    <message>
        <source>Konfiguration nicht gesendet: abgebrochen.</source>
        <translation>Configuration not sent: cancelled.</translation>
    </message>
    <message>
        <source>Konfiguration senden</source>
        <translation>Send configuration</translation>
    </message>
    <message>
        <source>Vor dem Senden Änderungen zeigen</source>
        <translation>Show changes before sending</translation>
    </message>
    <message>
        <source>Senden</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Sicherungen</source>
        <translation>Backups</translation>
    </message>
    <message>
        <source>Laden</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Sicherungen…</source>
        <translation>Backups…</translation>
    </message>
    <message>
        <source>Sicherungen: die Seriennummer von vask KRV ist noch nicht bekannt.</source>
        <translation>Backups: the serial number of vask KRV is not known yet.</translation>
    </message>
    <message>
        <source>keine Messungen</source>
        <translation>no measurements</translation>
    </message>
</context>
<context>
    <name>SeriesChartWindow</name>
    <message>
        <source>Serien im Diagramm</source>
        <translation>Series charts</translation>
    </message>
    <message>
        <source>Messungen der Serie</source>
        <translation>Measurements of the series</translation>
    </message>
    <message>
        <source>Trend über alle Serien</source>
        <translation>Trend across all series</translation>
    </message>
    <message>
        <source>Als PNG speichern...</source>
        <translation>Save as PNG...</translation>
    </message>
    <message>
        <source>Als SVG speichern...</source>
        <translation>Save as SVG...</translation>
    </message>
    <message>
        <source>Energie pot.</source>
        <translation>Energy pot.</translation>
    </message>
    <message>
        <source>Energie kin.</source>
        <translation>Energy kin.</translation>
    </message>
    <message>
        <source>nicht gesetzt</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>keine Zahl</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>unendlich</source>
        <translation>infinite</translation>
    </message>
    <message>
        <source>keine Messungen</source>
        <translation>no measurements</translation>
    </message>
    <message>
        <source>Messung %1, %2: %3</source>
        <translation>Measurement %1, %2: %3</translation>
    </message>
    <message>
        <source>Mittelwert, %1: %2</source>
        <translation>Average, %1: %2</translation>
    </message>
    <message>
        <source>Standardabweichung, %1: %2</source>
        <translation>Standard deviation, %1: %2</translation>
    </message>
    <message>
        <source>Serie %1 (%2)</source>
        <translation>Series %1 (%2)</translation>
    </message>
    <message>
        <source>%1 weitere</source>
        <translation>%1 more</translation>
    </message>
    <message>
        <source>Nicht dargestellt: %1</source>
        <translation>Not shown: %1</translation>
    </message>
    <message>
        <source>Messung (gestrichelt: Mittelwert, Band: ± eine Standardabweichung)</source>
        <translation>Measurement (dashed: average, band: ± one standard deviation)</translation>
    </message>
    <message>
        <source>Energie [%1]</source>
        <translation>Energy [%1]</translation>
    </message>
    <message>
        <source>± Standardabweichung, %1</source>
        <translation>± standard deviation, %1</translation>
    </message>
    <message>
        <source>Mittelwert, %1</source>
        <translation>Average, %1</translation>
    </message>
    <message>
        <source>Keine Serien geladen</source>
        <translation>No series loaded</translation>
    </message>
    <message>
        <source>Serie %1 nicht geladen</source>
        <translation>Series %1 not loaded</translation>
    </message>
    <message>
        <source>Serie %1 von %2: %3</source>
        <translation>Series %1 of %2: %3</translation>
    </message>
    <message>
        <source>Keine Serien geladen. Serien aus einer Datei oder über das Netzwerk laden.</source>
        <translation>No series loaded. Load series from a file or via network.</translation>
    </message>
    <message>
        <source>Alle Messungen der Serie dargestellt: %1</source>
        <translation>All measurements of the series shown: %1</translation>
    </message>
    <message>
        <source>Serie</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Mittelwert [%1]</source>
        <translation>Average [%1]</translation>
    </message>
    <message>
        <source>Angezeigte Serie</source>
        <translation>Series shown</translation>
    </message>
    <message>
        <source>Mittelwert ± Standardabweichung, %1</source>
        <translation>Average ± standard deviation, %1</translation>
    </message>
    <message>
        <source>Trend der Mittelwerte über %1 Serien</source>
        <translation>Trend of the averages over %1 series</translation>
    </message>
    <message>
        <source>Zeiger auf einen Punkt: Name der Serie</source>
        <translation>Rest the pointer on a point to see the series name</translation>
    </message>
    <message>
        <source>Serie %1: %2</source>
        <translation>Series %1: %2</translation>
    </message>
    <message>
        <source>Bild konnte nicht erzeugt werden</source>
        <translation>The picture could not be made</translation>
    </message>
    <message>
        <source>Diagramm als SVG speichern</source>
        <translation>Save chart as SVG</translation>
    </message>
    <message>
        <source>Diagramm als PNG speichern</source>
        <translation>Save chart as PNG</translation>
    </message>
    <message>
        <source>SVG-Grafik (*.svg)</source>
        <translation>SVG image (*.svg)</translation>
    </message>
    <message>
        <source>PNG-Bild (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Diagramm gespeichert: %1</source>
        <translation>Chart saved: %1</translation>
    </message>
    <message>
        <source>Diagramm nicht gespeichert: %1</source>
        <translation>Chart not saved: %1</translation>
    </message>
</context>
<context>
    <name>krv</name>
    <message>
        <source>Seriennummer: </source>
        <translation>Serial number: </translation>
    </message>
    <message>
        <source>vask KRV antwortet unerwartet (Befehl %1 statt %2).</source>
        <translation>vask KRV answered unexpectedly (command %1 instead of %2).</translation>
    </message>
    <message>
        <source>Firmware File %1 ist größer als 2 MB.</source>
        <translation>Firmware file %1 is larger than 2 MB.</translation>
    </message>
    <message>
        <source>%1: der Name nennt keines der Images fw1, fw2, lvg.</source>
        <translation>%1: the name names none of the images fw1, fw2, lvg.</translation>
    </message>
    <message>
        <source>Die Option %1 braucht einen Wert.</source>
        <translation>The option %1 needs a value.</translation>
    </message>
    <message>
        <source>Unbekannte Sprache: %1 (de, en, fr, it)</source>
        <translation>Unknown language: %1 (de, en, fr, it)</translation>
    </message>
    <message>
        <source>Unbekannte Option: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Kein Befehl angegeben. Hilfe: krv --help</source>
        <translation>No command given. Help: krv --help</translation>
    </message>
    <message>
        <source>Unbekannter Befehl: %1</source>
        <translation>Unknown command: %1</translation>
    </message>
    <message>
        <source>Zu wenige Angaben für &quot;%1&quot;. Hilfe: krv %1 --help</source>
        <translation>Too few arguments for &quot;%1&quot;. Help: krv %1 --help</translation>
    </message>
    <message>
        <source>Zu viele Angaben für &quot;%1&quot;: %2</source>
        <translation>Too many arguments for &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Leerer Dateiname.</source>
        <translation>Empty file name.</translation>
    </message>
    <message>
        <source>Fragt Version und Seriennummer von vask KRV ab.</source>
        <translation>Asks vask KRV for its version and serial number.</translation>
    </message>
    <message>
        <source>Lädt die Konfiguration und schreibt sie nach FILE, wie &quot;Konfiguration speichern&quot;.</source>
        <translation>Downloads the configuration and writes it to FILE, as &quot;Save configuration&quot; does.</translation>
    </message>
    <message>
        <source>Löscht alle Serien auf vask KRV (nur mit --yes).</source>
        <translation>Deletes all series on vask KRV (only with --yes).</translation>
    </message>
    <message>
        <source>Prüft die drei Images (fw1, fw2, lvg), sendet sie und wartet auf den Neustart.</source>
        <translation>Checks the three images (fw1, fw2, lvg), sends them and waits for the restart.</translation>
    </message>
    <message>
        <source>Fernzugang: schreibt jede gesendete Serie als TXT nach DIR, bis SIGINT oder SIGTERM.</source>
        <translation>Remote mode: writes every pushed series as TXT into DIR, until SIGINT or SIGTERM.</translation>
    </message>
    <message>
        <source>--host: Adresse von vask KRV (sonst die des Fensters). --lang: Sprache der Meldungen.</source>
        <translation>--host: address of vask KRV (else the window&apos;s). --lang: language of the messages.</translation>
    </message>
    <message>
        <source>Rückgabe: 0 erledigt, 1 abgelehnt oder abweichend, 2 Aufruf- oder Dateifehler, 3 vask KRV nicht erreichbar.</source>
        <translation>Exit status: 0 done, 1 refused or different, 2 usage or file error, 3 vask KRV not reachable.</translation>
    </message>
    <message>
        <source>Serien auf vask KRV werden nur mit --yes gelöscht.</source>
        <translation>Series on vask KRV are deleted only with --yes.</translation>
    </message>
    <message>
        <source>&quot;series get&quot; braucht --csv FILE, --jsn FILE oder --pdf FILE.</source>
        <translation>&quot;series get&quot; needs --csv FILE, --jsn FILE or --pdf FILE.</translation>
    </message>
    <message>
        <source>Sichert die Konfiguration von vask KRV, nennt die Änderungen, sendet die Konfiguration aus FILE, liest sie zurück und vergleicht (--dry-run: nur sichern und Änderungen nennen).</source>
        <translation>Backs up the configuration of vask KRV, lists the changes, sends the configuration from FILE, reads it back and compares (--dry-run: only back up and list the changes).</translation>
    </message>
    <message>
        <source>Lädt die Serien: CSV-Tabelle wie im Fenster, JSN wie empfangen, PDF als Prüfbericht.</source>
        <translation>Downloads the series: CSV table as in the window, JSN as received, PDF as test report.</translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 fehlt.</source>
        <translation>No PDF report: %1 is missing.</translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 gehört einem anderen Benutzer oder ist für alle beschreibbar.</source>
        <translation>No PDF report: %1 belongs to another user or anyone may write it.</translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 lässt sich nicht laden (%2).</source>
        <translation>No PDF report: %1 cannot be loaded (%2).</translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 gehört zu einer anderen Version von krv.</source>
        <translation>No PDF report: %1 belongs to another version of krv.</translation>
    </message>
</context>
</TS>
