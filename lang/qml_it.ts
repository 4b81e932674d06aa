<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="de_DE">
<context>
    <name>MainWindow</name>
    <message>
        <source>Konfiguration</source>
        <translation>Configurazione</translation>
    </message>
    <message>
        <source>Konfiguration von Datei öffnen</source>
        <translation>Apri configurazione da file</translation>
    </message>
    <message>
        <source>Konfiguration über Netzwerk laden</source>
        <translation>Carica configurazione via rete</translation>
    </message>
    <message>
        <source>geladen</source>
        <translation>caricato</translation>
    </message>
    <message>
        <source>Konfiguration als Datei speichern</source>
        <translation>Salva configurazione come file</translation>
    </message>
    <message>
        <source>Konfiguration über Netzwerk senden</source>
        <translation>Invia configurazione via rete</translation>
    </message>
    <message>
        <source>gespeichert</source>
        <translation>salvato</translation>
    </message>
    <message>
        <source>Einstellungen Gerät</source>
        <translation>Impostazioni dispositivo</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Zeit Offset / Zone</source>
        <translation>Scostamento orario / fuso</translation>
    </message>
    <message>
        <source>Zeit Format</source>
        <translation>Formato ora</translation>
    </message>
    <message>
        <source>Datum Format</source>
        <translation>Formato data</translation>
    </message>
    <message>
        <source>tt.mm.jjjj</source>
        <translation>gg.mm.aaaa</translation>
    </message>
    <message>
        <source>mm/dd/yyyy</source>
        <translation>mm/gg/aaaa</translation>
    </message>
    <message>
        <source>Zeit v. Netzwerk</source>
        <translation>Ora dalla rete</translation>
    </message>
    <message>
        <source>an</source>
        <translation>attivo</translation>
    </message>
    <message>
        <source>Einheit Temperatur</source>
        <translation>Unità temperatura</translation>
    </message>
    <message>
        <source>Einheit Druck</source>
        <translation>Unità pressione</translation>
    </message>
    <message>
        <source>Ergebnisanzeige</source>
        <translation>Visualizzazione risultati</translation>
    </message>
    <message>
        <source>LCD Helligkeit</source>
        <translation>Luminosità LCD</translation>
    </message>
    <message>
        <source>Keyboad Typ ext.</source>
        <translation>Tipo tastiera est.</translation>
    </message>
    <message>
        <source>Mouse Auflösung</source>
        <translation>Risoluzione mouse</translation>
    </message>
    <message>
        <source>Netzwerk Typ</source>
        <translation>Tipo di rete</translation>
    </message>
    <message>
        <source>manual</source>
        <translation>manuale</translation>
    </message>
    <message>
        <source>IP Adresse</source>
        <translation>Indirizzo IP</translation>
    </message>
    <message>
        <source>IP Gateway</source>
        <translation>Gateway IP</translation>
    </message>
    <message>
        <source>IP Maske</source>
        <translation>Maschera IP</translation>
    </message>
    <message>
        <source>Einstellungen Messung</source>
        <translation>Impostazioni misura</translation>
    </message>
    <message>
        <source>Bediener Nr.</source>
        <translation>Operatore n.</translation>
    </message>
    <message>
        <source>Klebeband Nr.</source>
        <translation>Nastro adesivo n.</translation>
    </message>
    <message>
        <source>Presszeit</source>
        <translation>Tempo di pressatura</translation>
    </message>
    <message>
        <source>Pressdruck</source>
        <translation>Pressione di pressatura</translation>
    </message>
    <message>
        <source>Ergebnisausgabe</source>
        <translation>Stampa risultati</translation>
    </message>
    <message>
        <source>pot. Energie</source>
        <translation>Energia pot.</translation>
    </message>
    <message>
        <source>kin. Energie</source>
        <translation>Energia cin.</translation>
    </message>
    <message>
        <source>pot. &amp; kin. Energie</source>
        <translation>Energia pot. &amp; cin.</translation>
    </message>
    <message>
        <source>Messg. pro Serie</source>
        <translation>Misure per serie</translation>
    </message>
    <message>
        <source>5  pro Serie</source>
        <translation>5 per serie</translation>
    </message>
    <message>
        <source>10 pro Serie</source>
        <translation>10 per serie</translation>
    </message>
    <message>
        <source>akt. Bediener</source>
        <translation>Operatore attuale</translation>
    </message>
    <message>
        <source>akt. Messbereich</source>
        <translation>Campo di misura attuale</translation>
    </message>
    <message>
        <source>akt. Vorlage</source>
        <translation>Modello attuale</translation>
    </message>
    <message>
        <source>Zusatzbezeichnung 1</source>
        <translation>Descrizione aggiuntiva 1</translation>
    </message>
    <message>
        <source>Zusatzbezeichnung 2</source>
        <translation>Descrizione aggiuntiva 2</translation>
    </message>
    <message>
        <source>Vorlagen anlegen</source>
        <translation>Crea modelli</translation>
    </message>
    <message>
        <source>Vorlage Nr.</source>
        <translation>Modello n.</translation>
    </message>
    <message>
        <source>Vorlagenname</source>
        <translation>Nome modello</translation>
    </message>
    <message>
        <source>Klebeband</source>
        <translation>Nastro adesivo</translation>
    </message>
    <message>
        <source>Messbereich</source>
        <translation>Campo di misura</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Direzione</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>nessuna</translation>
    </message>
    <message>
        <source>Sorte</source>
        <translation>Tipo di carta</translation>
    </message>
    <message>
        <source>Bezeichnung 1</source>
        <translation>Descrizione aggiuntiva 1</translation>
    </message>
    <message>
        <source>Bezeichnung 2</source>
        <translation>Descrizione aggiuntiva 2</translation>
    </message>
    <message>
        <source>Serie</source>
        <translation>Serie</translation>
    </message>
    <message>
        <source>von</source>
        <translation>di</translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation>Denominazione</translation>
    </message>
    <message>
        <source>Bemerkung</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Zusatzbez. 1</source>
        <translation>Descr. agg. 1</translation>
    </message>
    <message>
        <source>Zusatzbez. 2</source>
        <translation>Descr. agg. 2</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Ora</translation>
    </message>
    <message>
        <source>Klima</source>
        <translation>Clima</translation>
    </message>
    <message>
        <source>Bediener</source>
        <translation>Operatore</translation>
    </message>
    <message>
        <source>Proben gelöscht</source>
        <translation>Provini eliminati</translation>
    </message>
    <message>
        <source>Messungen der Serie</source>
        <translation>Misure della serie</translation>
    </message>
    <message>
        <source>Energie pot.</source>
        <translation>Energia pot.</translation>
    </message>
    <message>
        <source>Energie kin.</source>
        <translation>Energia cin.</translation>
    </message>
    <message>
        <source>Mittelwert</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Standardabw.</source>
        <translation>Deviazione std.</translation>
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
        <translation>Apri serie da file</translation>
    </message>
    <message>
        <source>Serien über Netzwerk laden</source>
        <translation>Carica serie via rete</translation>
    </message>
    <message>
        <source>Serien als .csv Datei speichern</source>
        <translation>Salva serie come file .csv</translation>
    </message>
    <message>
        <source>Serien auf KRV löschen</source>
        <translation>Elimina serie sul vask KRV</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>Verbindung zum vask KRV</source>
        <translation>Connessione al vask KRV</translation>
    </message>
    <message>
        <source>KRV Seriennummer</source>
        <translation>Numero di serie vask KRV</translation>
    </message>
    <message>
        <source>Netzwerk Adresse KRV</source>
        <translation>Indirizzo di rete vask KRV</translation>
    </message>
    <message>
        <source>Netzwerk Adresse PC</source>
        <translation>Indirizzo di rete PC</translation>
    </message>
    <message>
        <source>Verbindungsstatus</source>
        <translation>Stato connessione</translation>
    </message>
    <message>
        <source>Datenübertragung</source>
        <translation>Trasferimento dati</translation>
    </message>
    <message>
        <source>Remote Verzeichnis</source>
        <translation>Cartella remota</translation>
    </message>
    <message>
        <source>Fernzugang für KRV</source>
        <translation>Accesso remoto al vask KRV</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aggiornamento</translation>
    </message>
    <message>
        <source>Firmware File1</source>
        <translation>File firmware 1</translation>
    </message>
    <message>
        <source>Firmware File2</source>
        <translation>File firmware 2</translation>
    </message>
    <message>
        <source>Firmware File Images</source>
        <translation>File firmware immagini</translation>
    </message>
    <message>
        <source>KRV Version</source>
        <translation>Versione vask KRV</translation>
    </message>
    <message>
        <source>Update Version</source>
        <translation>Versione aggiornamento</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>Aggiornamento firmware</translation>
    </message>
    <message>
        <source>vollständig</source>
        <translation>completo</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>Find in document</source>
        <translation>Cerca nel documento</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Segnalibri</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Pagine</translation>
    </message>
    <message>
        <source>Search Results</source>
        <translation>Risultati della ricerca</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Zuletzt geöffnet</source>
        <translation>Aperti di recente</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Quit the application</source>
        <translation>Esci dal programma</translation>
    </message>
    <message>
        <source>über KRV_PC_Tool</source>
        <translation>Informazioni su vask KRV PC-Tool</translation>
    </message>
    <message>
        <source>Show information about KRV2023_Tool.</source>
        <translation>Mostra le informazioni sul vask KRV User Tool.</translation>
    </message>
    <message>
        <source>Über Qt</source>
        <translation>Informazioni su Qt</translation>
    </message>
    <message>
        <source>Show Qt license information</source>
        <translation>Mostra le informazioni di licenza di Qt</translation>
    </message>
    <message>
        <source>Datei series.jsn öffnen</source>
        <translation>Apri il file series.jsn</translation>
    </message>
    <message>
        <source>Datei (SERIES*.JSN series*.jsn)</source>
        <translation>File (SERIES*.JSN series*.jsn)</translation>
    </message>
    <message>
        <source>Choose Directory</source>
        <translation>Scegli cartella</translation>
    </message>
    <message>
        <source>Serien nicht geladen!</source>
        <translation>Serie non caricate!</translation>
    </message>
    <message>
        <source>Serien speichern als.. series.csv</source>
        <translation>Salva serie come... series.csv</translation>
    </message>
    <message>
        <source>QWidget{ background-color: rgb(210,220,220)}</source>
        <translation>QWidget{ background-color: rgb(210,220,220)}</translation>
    </message>
    <message>
        <source>Wollen Sie wirklich alle Serien löschen?</source>
        <translation>Eliminare davvero tutte le serie?</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>Über Netzwerk empfangen, Datei speichern als .CSV</source>
        <translation>Ricevuto via rete, salvare il file come .csv</translation>
    </message>
    <message>
        <source>Serie über Netzwerk geladen</source>
        <translation>Serie caricata via rete</translation>
    </message>
    <message>
        <source>Fehler beim Einlesen der Daten!</source>
        <translation>Errore durante la lettura dei dati!</translation>
    </message>
    <message>
        <source>Keine Seriendatei: der Eintrag &quot;series&quot; fehlt!</source>
        <translation>Non è un file di serie: manca la voce &quot;series&quot;!</translation>
    </message>
    <message>
        <source>Serienversion &quot;%1&quot; wird nicht unterstützt!</source>
        <translation>La versione di serie &quot;%1&quot; non è supportata!</translation>
    </message>
    <message>
        <source>Serien von</source>
        <translation>Serie da</translation>
    </message>
    <message>
        <source>%1 weitere Serien nicht geladen, Platz für %2 Serien</source>
        <translation>%1 serie in più non caricate, spazio per %2 serie</translation>
    </message>
    <message>
        <source>Serienspeicher voll: älteste Serie &quot;%1&quot; entfernt</source>
        <translation>Memoria serie piena: serie più vecchia &quot;%1&quot; rimossa</translation>
    </message>
    <message>
        <source>Datei %1 konnte nicht geschrieben werden!</source>
        <translation>Impossibile scrivere il file %1!</translation>
    </message>
    <message>
        <source>Save File %1 written</source>
        <translation>File %1 salvato</translation>
    </message>
    <message numerus="yes">
        <source>%n recent files</source>
        <translation>
            <numerusform>%n file recente</numerusform>
            <numerusform>%n file recenti</numerusform>
        </translation>
    </message>
    <message>
        <source>Remote Verbindung</source>
        <translation>Quando è connesso, il vask KRV può depositare i dati delle serie nella cartella &apos;Serie&apos; e salvarli come testo nella cartella remota.</translation>
    </message>
    <message>
        <source>KRV_PC_Tool version </source>
        <translation>KRV_PC_Tool versione </translation>
    </message>
    <message>
        <source>About KRV_User Tool</source>
        <translation>Informazioni su vask KRV_User Tool</translation>
    </message>
    <message>
        <source>Das &apos;PC Nutzer Tool&apos; dient der Verarbeitung der auf dem KRV gemessenen Daten. Die Geräte- Einstellungen können geändert und auf des KRV zurückübertragen werden. Die Seriendaten werden als .CSV Datei abgespeichert. Weiterhin besteht die Möglichkeit Firmwareupdates über Netzwerk auszuführen.
Version:</source>
        <translation>Il &apos;PC User Tool&apos; serve all&apos;elaborazione dei dati misurati sul vask KRV. Le impostazioni del dispositivo possono essere modificate e ritrasferite al KRV. I dati delle serie vengono salvati come file .csv. È inoltre possibile aggiornare il firmware via rete.
Versione:</translation>
    </message>
    <message>
        <source> vom </source>
        <translation> del </translation>
    </message>
    <message>
        <source> / </source>
        <translation> / </translation>
    </message>
    <message>
        <source>Open Document</source>
        <translation>Apri documento</translation>
    </message>
    <message>
        <source>File %1 could not be opened</source>
        <translation>Impossibile aprire il file %1</translation>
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
        <translation>indeterminato</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: das Dokument ist zu groß.</source>
        <translation>Configurazione non caricata: il documento è troppo grande.</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: das Dokument ist zu tief verschachtelt.</source>
        <translation>Configurazione non caricata: il documento è annidato troppo in profondità.</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: der Text ist kein gültiges JSON.</source>
        <translation>Configurazione non caricata: il testo non è un JSON valido.</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: der Eintrag &quot;settings&quot; fehlt.</source>
        <translation>Configurazione non caricata: manca la voce &quot;settings&quot;.</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: der Eintrag &quot;settings&quot; ist kein Text.</source>
        <translation>Configurazione non caricata: la voce &quot;settings&quot; non è un testo.</translation>
    </message>
    <message>
        <source>Konfigurationsversion &quot;%1&quot; wird nicht unterstützt.</source>
        <translation>La versione di configurazione &quot;%1&quot; non è supportata.</translation>
    </message>
    <message>
        <source>Über Netzwerk empfangen, nutze Datei speichern als..</source>
        <translation>Ricevuto via rete, salvarlo come file per conservarlo.</translation>
    </message>
    <message>
        <source>Konfiguration über Netzwerk geladen</source>
        <translation>Configurazione caricata via rete</translation>
    </message>
    <message>
        <source>Config von</source>
        <translation>Configurazione da </translation>
    </message>
    <message>
        <source>Datei config.jsn öffnen</source>
        <translation>Apri il file config.jsn</translation>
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
        <translation>Caricare le impostazioni..</translation>
    </message>
    <message>
        <source>Einstellungen noch nicht geladen..</source>
        <translation>Impostazioni non ancora caricate..</translation>
    </message>
    <message>
        <source>Fehler im JSN Format!</source>
        <translation>Errore nel formato JSN!</translation>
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
        <translation>Errore durante il salvataggio!</translation>
    </message>
    <message>
        <source>IP </source>
        <translation>IP </translation>
    </message>
    <message>
        <source> keine Verbindung, prüfe IP Adresse!</source>
        <translation> nessuna connessione, controllare l&apos;indirizzo IP!</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Versione: </translation>
    </message>
    <message>
        <source> Verbindung hergestellt.</source>
        <translation> connessione stabilita.</translation>
    </message>
    <message>
        <source>Keine Serien verfügbar!</source>
        <translation>Nessuna serie disponibile!</translation>
    </message>
    <message>
        <source>Konfiguration zu KRV gesendet.</source>
        <translation>Configurazione inviata al vask KRV.</translation>
    </message>
    <message>
        <source>Bitte erst eine Konfiguration laden!</source>
        <translation>Caricare prima una configurazione!</translation>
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
        <translation>N. di serie KRV</translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation>Temperatura</translation>
    </message>
    <message>
        <source>Luftfeuchte</source>
        <translation>Umidità</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Zusatz 1</source>
        <translation>Agg. 1</translation>
    </message>
    <message>
        <source>Zusatz 2</source>
        <translation>Agg. 2</translation>
    </message>
    <message>
        <source>MW</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>St.Abw.</source>
        <translation>Dev.std.</translation>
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
        <translation>impossibile scrivere una copia di sicurezza: %1</translation>
    </message>
    <message>
        <source>Serien nicht geladen: das Dokument ist zu groß.</source>
        <translation>Serie non caricate: il documento è troppo grande.</translation>
    </message>
    <message>
        <source>Server ist bereit.</source>
        <translation>Il server è pronto.</translation>
    </message>
    <message>
        <source>Verbindung von %1 abgelehnt: nicht das KRV (%2).</source>
        <translation>Connessione da %1 rifiutata: non è il KRV (%2).</translation>
    </message>
    <message>
        <source>.ping ok.</source>
        <translation>Connessione verificata: il vask KRV risponde.</translation>
    </message>
    <message>
        <source>Serie abgelehnt: angekündigte Länge %1 Bytes, erlaubt sind 0 bis %2 Bytes!</source>
        <translation>Serie rifiutata: lunghezza annunciata %1 byte, consentiti da 0 a %2 byte!</translation>
    </message>
    <message>
        <source>Serie nicht lesbar: keine Datei geschrieben!</source>
        <translation>Serie non leggibile: nessun file scritto!</translation>
    </message>
    <message>
        <source>Kein Remote Verzeichnis gewählt: Serie angezeigt, aber nicht gespeichert!</source>
        <translation>Nessuna cartella remota scelta: serie visualizzata ma non salvata!</translation>
    </message>
    <message>
        <source>Serie konnte nicht in %1 gespeichert werden!</source>
        <translation>Impossibile salvare la serie in %1!</translation>
    </message>
    <message>
        <source>Übertragung abgebrochen: das Dokument ist zu groß!</source>
        <translation>Trasferimento interrotto: il documento è troppo grande!</translation>
    </message>
    <message>
        <source>Open Firmware image</source>
        <translation>Apri immagine firmware</translation>
    </message>
    <message>
        <source>Firmware File zu kurz: %1 Bytes, der Kopf allein hat 20.</source>
        <translation>File firmware troppo corto: %1 byte, la sola intestazione ne ha 20.</translation>
    </message>
    <message>
        <source>Firmware von</source>
        <translation>Firmware da </translation>
    </message>
    <message>
        <source>Firmware File ok.</source>
        <translation>File firmware ok.</translation>
    </message>
    <message>
        <source>Kein Firmware File gefunden</source>
        <translation>File firmware difettoso: checksum o dimensione errati.</translation>
    </message>
    <message>
        <source>Update Files müssen erst geladen werden.</source>
        <translation>I file di aggiornamento devono prima essere caricati.</translation>
    </message>
    <message>
        <source>Firmware File %1 kann nicht gelesen werden.</source>
        <translation>Il file firmware %1 non può essere letto.</translation>
    </message>
    <message>
        <source>Firmware File %1 wurde seit der Prüfung geändert, bitte neu laden.</source>
        <translation>Il file firmware %1 è cambiato dopo la verifica, ricaricarlo.</translation>
    </message>
    <message>
        <source>Fehler bei Übertragung, bitte wiederholen.</source>
        <translation>Errore durante la trasmissione, ripetere.</translation>
    </message>
    <message>
        <source>file %d --- SendBytes : %d ---</source>
        <translation>file %d --- byte inviati : %d ---</translation>
    </message>
    <message>
        <source>Update komplett, KRV wird geflasht und neu gestartet. Bitte warten...</source>
        <translation>Aggiornamento completato, il KRV viene flashato e riavviato. Attendere prego...</translation>
    </message>
    <message>
        <source>File Übertragung %d komplett</source>
        <translation>Trasferimento file %d completato</translation>
    </message>
    <message>
        <source>OPCODE UNKNOWN!</source>
        <translation>OPCODE SCONOSCIUTO!</translation>
    </message>
    <message>
        <source>Wähle ein PDF</source>
        <translation>Scegli un PDF</translation>
    </message>
    <message>
        <source>Serien im Diagramm</source>
        <translation>Serie nel grafico</translation>
    </message>
    <message>
        <source>Sprache: %1</source>
        <translation>Lingua: %1</translation>
    </message>
    <message>
        <source>Sprache %1 wird beim nächsten Start geladen.</source>
        <translation>La lingua %1 verrà caricata al prossimo avvio.</translation>
    </message>
    <message>
        <source>Konfiguration nicht gesendet: vask KRV hat die Übertragung nicht bestätigt.</source>
        <translation>Configurazione non inviata: il vask KRV non ha confermato il trasferimento.</translation>
    </message>
    <message>
        <source>Konfiguration gesendet und geprüft: vask KRV hat alle Werte übernommen.</source>
        <translation>Configurazione inviata e verificata: il vask KRV ha acquisito tutti i valori.</translation>
    </message>
    <message>
        <source>Konfiguration gesendet, aber vask KRV meldet abweichende Werte: </source>
        <translation>Configurazione inviata, ma il vask KRV segnala valori diversi: </translation>
    </message>
    <message>
        <source>Konfiguration gesendet, Prüfung nicht möglich: </source>
        <translation>Configurazione inviata, verifica non possibile: </translation>
    </message>
    <message>
        <source>Update erfolgreich: vask KRV meldet Version %1.</source>
        <translation>Aggiornamento riuscito: il vask KRV segnala la versione %1.</translation>
    </message>
    <message>
        <source>Update fehlgeschlagen: vask KRV meldet Version %1 statt %2.</source>
        <translation>Aggiornamento non riuscito: il vask KRV segnala la versione %1 invece di %2.</translation>
    </message>
    <message>
        <source>Update unklar: vask KRV meldet sich nach dem Neustart nicht.</source>
        <translation>Aggiornamento incerto: il vask KRV non risponde dopo il riavvio.</translation>
    </message>
    <message>
        <source>Fehler bei Image %1 (%2): vask KRV meldet %3. Das Gerät kann jetzt alte und neue Images gemischt enthalten, bitte Update wiederholen.</source>
        <translation>Errore all&apos;immagine %1 (%2): il vask KRV segnala %3. Il dispositivo può ora contenere immagini vecchie e nuove mescolate, ripetere l&apos;aggiornamento.</translation>
    </message>
    <message>
        <source>Übertragung abgebrochen: nichts übernommen.</source>
        <translation>Trasferimento interrotto: nulla è stato acquisito.</translation>
    </message>
    <message>
        <source>Senden abgebrochen: vask KRV hat die Konfiguration nicht übernommen.</source>
        <translation>Invio interrotto: il vask KRV non ha acquisito la configurazione.</translation>
    </message>
    <message>
        <source>Update abgebrochen bei Image %1. Das Gerät kann jetzt alte und neue Images gemischt enthalten, bitte Update wiederholen.</source>
        <translation>Aggiornamento interrotto all&apos;immagine %1. Il dispositivo può ora contenere immagini vecchie e nuove mescolate, ripetere l&apos;aggiornamento.</translation>
    </message>
    <message>
        <source>Übertragung abgebrochen nach %1 Blöcken: nichts übernommen.</source>
        <translation>Trasferimento interrotto dopo %1 blocchi: nulla è stato acquisito.</translation>
    </message>
    <message>
        <source>Fernzugang nicht eingeschaltet: Ordner %1 ist nicht beschreibbar.</source>
        <translation>Accesso remoto non attivato: la cartella %1 non è scrivibile.</translation>
    </message>
    <message>
        <source>%1 gespeichert: %2</source>
        <translation>%1 salvato: %2</translation>
    </message>
    <message>
        <source>%1 NICHT gespeichert: %2</source>
        <translation>%1 NON salvato: %2</translation>
    </message>
    <message>
        <source>Ungültige Adresse: %1</source>
        <translation>Indirizzo non valido: %1</translation>
    </message>
    <message>
        <source>Serien auf vask KRV gelöscht. Angezeigt bleibt die geladene Kopie.</source>
        <translation>Serie cancellate sul vask KRV. La copia caricata resta visualizzata.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>vask KRV meldet sich: %1</source>
        <translation>Il vask KRV si presenta: %1</translation>
    </message>
    <message>
        <source>Serie angekündigt: %1 Bytes</source>
        <translation>Serie annunciata: %1 byte</translation>
    </message>
    <message>
        <source>Image Files (fw1*.bin)</source>
        <translation>File immagine (fw1*.bin)</translation>
    </message>
    <message>
        <source>Image Files (fw2*.bin)</source>
        <translation>File immagine (fw2*.bin)</translation>
    </message>
    <message>
        <source>Image Files (lvg*.bin)</source>
        <translation>File immagine (lvg*.bin)</translation>
    </message>
    <message>
        <source>Page %1: </source>
        <translation>Pagina %1: </translation>
    </message>
    <message>
        <source>&lt;no recent files&gt;</source>
        <translation>&lt;nessun file recente&gt;</translation>
    </message>
    <message>
        <source>das Dokument ist keine Konfiguration.</source>
        <translation>il documento non è una configurazione.</translation>
    </message>
    <message>
        <source>die Konfiguration wird gerade geladen.</source>
        <translation>la configurazione è in fase di caricamento.</translation>
    </message>
    <message>
        <source>vask KRV liefert keine Konfiguration.</source>
        <translation>vask KRV non fornisce alcuna configurazione.</translation>
    </message>
    <message>
        <source>keine Verbindung zu %1.</source>
        <translation>nessuna connessione con %1.</translation>
    </message>
    <message>
        <source>%1 läuft noch: bitte warten, bis es beendet ist.</source>
        <translation>%1 è ancora in corso: attendere che sia terminato.</translation>
    </message>
    <message>
        <source>Das Laden der Konfiguration</source>
        <translation>Il caricamento della configurazione</translation>
    </message>
    <message>
        <source>Das Senden der Konfiguration</source>
        <translation>L&apos;invio della configurazione</translation>
    </message>
    <message>
        <source>Adresse %1 nicht gefunden: Update nicht gestartet.</source>
        <translation>Indirizzo %1 non trovato: aggiornamento non avviato.</translation>
    </message>
    <message>
        <source>the file does not exist or cannot be read</source>
        <translation>il file non esiste o non può essere letto</translation>
    </message>
    <message>
        <source>the file is not a PDF document or it is damaged</source>
        <translation>il file non è un documento PDF o è danneggiato</translation>
    </message>
    <message>
        <source>the document is protected by a password</source>
        <translation>il documento è protetto da una password</translation>
    </message>
    <message>
        <source>the protection of the document is not supported</source>
        <translation>la protezione del documento non è supportata</translation>
    </message>
    <message>
        <source>the document could not be read</source>
        <translation>il documento non ha potuto essere letto</translation>
    </message>
    <message numerus="yes">
        <source>%n hit(s)</source>
        <translation>
            <numerusform>%n risultato</numerusform>
            <numerusform>%n risultati</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 could not be opened: %2</source>
        <translation>%1 non ha potuto essere aperto: %2</translation>
    </message>
    <message>
        <source> %1 Verbindungen abgelehnt.</source>
        <translation> %1 connessioni rifiutate.</translation>
    </message>
    <message>
        <source>Das Firmware-Update</source>
        <translation>L&apos;aggiornamento del firmware</translation>
    </message>
    <message>
        <source>Fernzugang nicht möglich: Port %1 ist belegt.</source>
        <translation>Accesso remoto impossibile: la porta %1 è occupata.</translation>
    </message>
    <message>
        <source> Adresse des PC: %1</source>
        <translation> Indirizzo del PC: %1</translation>
    </message>
    <message>
        <source>Das Laden der Serien</source>
        <translation>Il caricamento delle serie</translation>
    </message>
    <message>
        <source>Serien auf vask KRV nicht gelöscht: unerwartete Antwort.</source>
        <translation>Serie non cancellate su vask KRV: risposta inattesa.</translation>
    </message>
    <message>
        <source>Serien auf vask KRV nicht gelöscht: </source>
        <translation>Serie non cancellate su vask KRV: </translation>
    </message>
    <message>
        <source>Einstellungen gespeichert als %1</source>
        <translation>Impostazioni salvate come %1</translation>
    </message>
    <message>
        <source>Konfiguration geladen. </source>
        <translation>Configurazione caricata. </translation>
    </message>
    <message>
        <source>Serien werden geladen: %1 Blöcke, %2 Serien empfangen</source>
        <translation>Caricamento serie: %1 blocchi, %2 serie ricevute</translation>
    </message>
    <message>
        <source>Konfiguration gesendet. </source>
        <translation>Configurazione inviata. </translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation>sconosciuta</translation>
    </message>
    <message>
        <source>Firmware auf das vask KRV (%1) schreiben?</source>
        <translation>Scrivere il firmware sul vask KRV (%1)?</translation>
    </message>
    <message>
        <source>Version auf dem vask KRV: %1</source>
        <translation>Versione sul vask KRV: %1</translation>
    </message>
    <message>
        <source>Neue Version: %1</source>
        <translation>Nuova versione: %1</translation>
    </message>
    <message>
        <source>Dateien: %1, %2, %3</source>
        <translation>File: %1, %2, %3</translation>
    </message>
    <message>
        <source>Update starten</source>
        <translation>Avvia aggiornamento</translation>
    </message>
    <message>
        <source>Update nicht gestartet.</source>
        <translation>Aggiornamento non avviato.</translation>
    </message>
    <message>
        <source>Die Serien werden auf dem vask KRV gelöscht und können nicht wiederhergestellt werden.</source>
        <translation>Le serie vengono cancellate sul vask KRV e non possono essere ripristinate.</translation>
    </message>
    <message>
        <source>Die geladenen Serien sind als .csv Datei gespeichert.</source>
        <translation>Le serie caricate sono state salvate in un file .csv.</translation>
    </message>
    <message>
        <source>Die geladenen Serien sind noch nicht als .csv Datei gespeichert!</source>
        <translation>Le serie caricate non sono ancora state salvate in un file .csv!</translation>
    </message>
    <message>
        <source>Serien über Netzwerk geladen: %1</source>
        <translation>Serie caricate via rete: %1</translation>
    </message>
    <message>
        <source>Das Löschen der Serien</source>
        <translation>La cancellazione delle serie</translation>
    </message>
    <message>
        <source>Zu viele Verbindungen von vask KRV: höchstens %1 gleichzeitig, eine ohne Nachricht seit %2 s wird geschlossen.</source>
        <translation>Troppe connessioni dal vask KRV: al massimo %1 alla volta, una silenziosa da %2 s viene chiusa.</translation>
    </message>
    <message>
        <source>Fernzugang nicht eingeschaltet: vask KRV (%1) hat nicht geantwortet.</source>
        <translation>Accesso remoto non attivato: il vask KRV (%1) non ha risposto.</translation>
    </message>
    <message>
        <source>Fernzugang beendet</source>
        <translation>Accesso remoto terminato</translation>
    </message>
    <message>
        <source>Neue Serie von vask KRV empfangen: siehe Tab Serie.</source>
        <translation>Nuova serie ricevuta dal vask KRV: vedere la scheda Serie.</translation>
    </message>
    <message>
        <source>Bericht speichern</source>
        <translation>Salva rapporto</translation>
    </message>
    <message>
        <source>PDF-Dateien (*.pdf)</source>
        <translation>File PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Bericht %1 geschrieben</source>
        <translation>Rapporto %1 scritto</translation>
    </message>
    <message>
        <source>Messung (gestrichelt: Mittelwert, Band: ± eine Standardabweichung)</source>
        <translation>Misura (tratteggio: media, banda: ± una deviazione standard)</translation>
    </message>
    <message>
        <source>Energie [%1]</source>
        <translation>Energia [%1]</translation>
    </message>
    <message>
        <source>Mittelwert [%1]</source>
        <translation>Media [%1]</translation>
    </message>
    <message>
        <source>Serie %1 von %2: %3</source>
        <translation>Serie %1 di %2: %3</translation>
    </message>
    <message>
        <source>Messung</source>
        <translation>Misura</translation>
    </message>
    <message>
        <source>Trend über alle Serien</source>
        <translation>Andamento di tutte le serie</translation>
    </message>
    <message>
        <source>Trend der Mittelwerte über %1 Serien</source>
        <translation>Andamento delle medie su %1 serie</translation>
    </message>
    <message>
        <source>Keine Serien geladen</source>
        <translation>Nessuna serie caricata</translation>
    </message>
    <message>
        <source>Prüfbericht vask KRV</source>
        <translation>Rapporto di prova vask KRV</translation>
    </message>
    <message>
        <source>Bericht vom %1</source>
        <translation>Rapporto del %1</translation>
    </message>
    <message>
        <source>dd.MM.yyyy hh:mm:ss</source>
        <translation>dd/MM/yyyy hh:mm:ss</translation>
    </message>
    <message>
        <source>Seriennummer: %1</source>
        <translation>Numero di serie: %1</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Versione: %1</translation>
    </message>
    <message>
        <source>Datei: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Seite %1 von %2</source>
        <translation>Pagina %1 di %2</translation>
    </message>
    <message>
        <source>Bericht</source>
        <translation>Rapporto</translation>
    </message>
    <message>
        <source>Sicherung gespeichert: %1</source>
        <translation>Backup salvato: %1</translation>
    </message>
    <message>
        <source>Keine Abweichung von vask KRV.</source>
        <translation>Nessuna differenza rispetto al vask KRV.</translation>
    </message>
    <message>
        <source>Konfiguration nicht gesendet: Sicherung nicht möglich: %1</source>
        <translation>Configurazione non inviata: backup non possibile: %1</translation>
    </message>
    <message>
        <source>Ordner %1 kann nicht angelegt werden.</source>
        <translation>Impossibile creare la cartella %1.</translation>
    </message>
    <message>
        <source>Die Konfiguration von vask KRV ist nicht lesbar.</source>
        <translation>La configurazione del vask KRV non è leggibile.</translation>
    </message>
    <message>
        <source>Probelauf: Konfiguration nicht gesendet.</source>
        <translation>Prova a vuoto: configurazione non inviata.</translation>
    </message>
    <message>
        <source>Konfiguration nicht gesendet: abgebrochen.</source>
        <translation>Configurazione non inviata: annullato.</translation>
    </message>
    <message>
        <source>Konfiguration senden</source>
        <translation>Invia configurazione</translation>
    </message>
    <message>
        <source>Vor dem Senden Änderungen zeigen</source>
        <translation>Mostra le modifiche prima dell&apos;invio</translation>
    </message>
    <message>
        <source>Senden</source>
        <translation>Invia</translation>
    </message>
    <message>
        <source>Sicherungen</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Laden</source>
        <translation>Carica</translation>
    </message>
    <message>
        <source>Sicherungen…</source>
        <translation>Backup…</translation>
    </message>
    <message>
        <source>Sicherungen: die Seriennummer von vask KRV ist noch nicht bekannt.</source>
        <translation>Backup: il numero di serie del vask KRV non è ancora noto.</translation>
    </message>
    <message>
        <source>keine Messungen</source>
        <translation>nessuna misura</translation>
    </message>
</context>
<context>
    <name>SeriesChartWindow</name>
    <message>
        <source>Serien im Diagramm</source>
        <translation>Serie nel grafico</translation>
    </message>
    <message>
        <source>Messungen der Serie</source>
        <translation>Misure della serie</translation>
    </message>
    <message>
        <source>Trend über alle Serien</source>
        <translation>Andamento di tutte le serie</translation>
    </message>
    <message>
        <source>Als PNG speichern...</source>
        <translation>Salva come PNG...</translation>
    </message>
    <message>
        <source>Als SVG speichern...</source>
        <translation>Salva come SVG...</translation>
    </message>
    <message>
        <source>Energie pot.</source>
        <translation>Energia pot.</translation>
    </message>
    <message>
        <source>Energie kin.</source>
        <translation>Energia cin.</translation>
    </message>
    <message>
        <source>nicht gesetzt</source>
        <translation>non impostato</translation>
    </message>
    <message>
        <source>keine Zahl</source>
        <translation>non è un numero</translation>
    </message>
    <message>
        <source>unendlich</source>
        <translation>infinito</translation>
    </message>
    <message>
        <source>keine Messungen</source>
        <translation>nessuna misura</translation>
    </message>
    <message>
        <source>Messung %1, %2: %3</source>
        <translation>Misura %1, %2: %3</translation>
    </message>
    <message>
        <source>Mittelwert, %1: %2</source>
        <translation>Media, %1: %2</translation>
    </message>
    <message>
        <source>Standardabweichung, %1: %2</source>
        <translation>Deviazione standard, %1: %2</translation>
    </message>
    <message>
        <source>Serie %1 (%2)</source>
        <translation>Serie %1 (%2)</translation>
    </message>
    <message>
        <source>%1 weitere</source>
        <translation>altre %1</translation>
    </message>
    <message>
        <source>Nicht dargestellt: %1</source>
        <translation>Non mostrato: %1</translation>
    </message>
    <message>
        <source>Messung (gestrichelt: Mittelwert, Band: ± eine Standardabweichung)</source>
        <translation>Misura (tratteggio: media, banda: ± una deviazione standard)</translation>
    </message>
    <message>
        <source>Energie [%1]</source>
        <translation>Energia [%1]</translation>
    </message>
    <message>
        <source>± Standardabweichung, %1</source>
        <translation>± deviazione standard, %1</translation>
    </message>
    <message>
        <source>Mittelwert, %1</source>
        <translation>Media, %1</translation>
    </message>
    <message>
        <source>Keine Serien geladen</source>
        <translation>Nessuna serie caricata</translation>
    </message>
    <message>
        <source>Serie %1 nicht geladen</source>
        <translation>Serie %1 non caricata</translation>
    </message>
    <message>
        <source>Serie %1 von %2: %3</source>
        <translation>Serie %1 di %2: %3</translation>
    </message>
    <message>
        <source>Keine Serien geladen. Serien aus einer Datei oder über das Netzwerk laden.</source>
        <translation>Nessuna serie caricata. Caricare le serie da un file o tramite rete.</translation>
    </message>
    <message>
        <source>Alle Messungen der Serie dargestellt: %1</source>
        <translation>Tutte le misure della serie mostrate: %1</translation>
    </message>
    <message>
        <source>Serie</source>
        <translation>Serie</translation>
    </message>
    <message>
        <source>Mittelwert [%1]</source>
        <translation>Media [%1]</translation>
    </message>
    <message>
        <source>Angezeigte Serie</source>
        <translation>Serie visualizzata</translation>
    </message>
    <message>
        <source>Mittelwert ± Standardabweichung, %1</source>
        <translation>Media ± deviazione standard, %1</translation>
    </message>
    <message>
        <source>Trend der Mittelwerte über %1 Serien</source>
        <translation>Andamento delle medie su %1 serie</translation>
    </message>
    <message>
        <source>Zeiger auf einen Punkt: Name der Serie</source>
        <translation>Posare il puntatore su un punto per il nome della serie</translation>
    </message>
    <message>
        <source>Serie %1: %2</source>
        <translation>Serie %1: %2</translation>
    </message>
    <message>
        <source>Bild konnte nicht erzeugt werden</source>
        <translation>Impossibile creare l&apos;immagine</translation>
    </message>
    <message>
        <source>Diagramm als SVG speichern</source>
        <translation>Salva il grafico come SVG</translation>
    </message>
    <message>
        <source>Diagramm als PNG speichern</source>
        <translation>Salva il grafico come PNG</translation>
    </message>
    <message>
        <source>SVG-Grafik (*.svg)</source>
        <translation>Immagine SVG (*.svg)</translation>
    </message>
    <message>
        <source>PNG-Bild (*.png)</source>
        <translation>Immagine PNG (*.png)</translation>
    </message>
    <message>
        <source>Diagramm gespeichert: %1</source>
        <translation>Grafico salvato: %1</translation>
    </message>
    <message>
        <source>Diagramm nicht gespeichert: %1</source>
        <translation>Grafico non salvato: %1</translation>
    </message>
</context>
<context>
    <name>krv</name>
    <message>
        <source>Seriennummer: </source>
        <translation>Numero di serie: </translation>
    </message>
    <message>
        <source>vask KRV antwortet unerwartet (Befehl %1 statt %2).</source>
        <translation>vask KRV ha risposto in modo inatteso (comando %1 invece di %2).</translation>
    </message>
    <message>
        <source>Firmware File %1 ist größer als 2 MB.</source>
        <translation>Il file firmware %1 supera 2 MB.</translation>
    </message>
    <message>
        <source>%1: der Name nennt keines der Images fw1, fw2, lvg.</source>
        <translation>%1: il nome non indica nessuna delle immagini fw1, fw2, lvg.</translation>
    </message>
    <message>
        <source>Die Option %1 braucht einen Wert.</source>
        <translation>L&apos;opzione %1 richiede un valore.</translation>
    </message>
    <message>
        <source>Unbekannte Sprache: %1 (de, en, fr, it)</source>
        <translation>Lingua sconosciuta: %1 (de, en, fr, it)</translation>
    </message>
    <message>
        <source>Unbekannte Option: %1</source>
        <translation>Opzione sconosciuta: %1</translation>
    </message>
    <message>
        <source>Kein Befehl angegeben. Hilfe: krv --help</source>
        <translation>Nessun comando indicato. Aiuto: krv --help</translation>
    </message>
    <message>
        <source>Unbekannter Befehl: %1</source>
        <translation>Comando sconosciuto: %1</translation>
    </message>
    <message>
        <source>Zu wenige Angaben für &quot;%1&quot;. Hilfe: krv %1 --help</source>
        <translation>Argomenti mancanti per &quot;%1&quot;. Aiuto: krv %1 --help</translation>
    </message>
    <message>
        <source>Zu viele Angaben für &quot;%1&quot;: %2</source>
        <translation>Troppi argomenti per &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Leerer Dateiname.</source>
        <translation>Nome di file vuoto.</translation>
    </message>
    <message>
        <source>Fragt Version und Seriennummer von vask KRV ab.</source>
        <translation>Chiede a vask KRV la versione e il numero di serie.</translation>
    </message>
    <message>
        <source>Lädt die Konfiguration und schreibt sie nach FILE, wie &quot;Konfiguration speichern&quot;.</source>
        <translation>Scarica la configurazione e la scrive in FILE, come &quot;Salva configurazione&quot;.</translation>
    </message>
    <message>
        <source>Löscht alle Serien auf vask KRV (nur mit --yes).</source>
        <translation>Cancella tutte le serie su vask KRV (solo con --yes).</translation>
    </message>
    <message>
        <source>Prüft die drei Images (fw1, fw2, lvg), sendet sie und wartet auf den Neustart.</source>
        <translation>Controlla le tre immagini (fw1, fw2, lvg), le invia e attende il riavvio.</translation>
    </message>
    <message>
        <source>Fernzugang: schreibt jede gesendete Serie als TXT nach DIR, bis SIGINT oder SIGTERM.</source>
        <translation>Accesso remoto: scrive ogni serie inviata come TXT in DIR, fino a SIGINT o SIGTERM.</translation>
    </message>
    <message>
        <source>--host: Adresse von vask KRV (sonst die des Fensters). --lang: Sprache der Meldungen.</source>
        <translation>--host: indirizzo di vask KRV (altrimenti quello della finestra). --lang: lingua dei messaggi.</translation>
    </message>
    <message>
        <source>Rückgabe: 0 erledigt, 1 abgelehnt oder abweichend, 2 Aufruf- oder Dateifehler, 3 vask KRV nicht erreichbar.</source>
        <translation>Codice di uscita: 0 fatto, 1 rifiutato o diverso, 2 errore di chiamata o di file, 3 vask KRV non raggiungibile.</translation>
    </message>
    <message>
        <source>Serien auf vask KRV werden nur mit --yes gelöscht.</source>
        <translation>Le serie su vask KRV vengono cancellate solo con --yes.</translation>
    </message>
    <message>
        <source>&quot;series get&quot; braucht --csv FILE, --jsn FILE oder --pdf FILE.</source>
        <translation>&quot;series get&quot; richiede --csv FILE, --jsn FILE o --pdf FILE.</translation>
    </message>
    <message>
        <source>Sichert die Konfiguration von vask KRV, nennt die Änderungen, sendet die Konfiguration aus FILE, liest sie zurück und vergleicht (--dry-run: nur sichern und Änderungen nennen).</source>
        <translation>Salva la configurazione del vask KRV, elenca le modifiche, invia la configurazione da FILE, la rilegge e confronta (--dry-run: solo salvare ed elencare le modifiche).</translation>
    </message>
    <message>
        <source>Lädt die Serien: CSV-Tabelle wie im Fenster, JSN wie empfangen, PDF als Prüfbericht.</source>
        <translation>Scarica le serie: tabella CSV come nella finestra, JSN come ricevuto, PDF come rapporto di prova.</translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 fehlt.</source>
        <translation>Nessun rapporto PDF: %1 manca.</translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 gehört einem anderen Benutzer oder ist für alle beschreibbar.</source>
        <translation>Nessun rapporto PDF: %1 appartiene a un altro utente o è scrivibile da tutti.</translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 lässt sich nicht laden (%2).</source>
        <translation>Nessun rapporto PDF: impossibile caricare %1 (%2).</translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 gehört zu einer anderen Version von krv.</source>
        <translation>Nessun rapporto PDF: %1 appartiene a un’altra versione di krv.</translation>
    </message>
</context>
</TS>
