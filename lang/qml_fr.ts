<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="de_DE">
<context>
    <name>MainWindow</name>
    <message>
        <source>Konfiguration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Konfiguration von Datei öffnen</source>
        <translation>Ouvrir la configuration depuis un fichier</translation>
    </message>
    <message>
        <source>Konfiguration über Netzwerk laden</source>
        <translation>Charger la configuration via le réseau</translation>
    </message>
    <message>
        <source>geladen</source>
        <translation>chargé</translation>
    </message>
    <message>
        <source>Konfiguration als Datei speichern</source>
        <translation>Enregistrer la configuration dans un fichier</translation>
    </message>
    <message>
        <source>Konfiguration über Netzwerk senden</source>
        <translation>Envoyer la configuration via le réseau</translation>
    </message>
    <message>
        <source>gespeichert</source>
        <translation>enregistré</translation>
    </message>
    <message>
        <source>Einstellungen Gerät</source>
        <translation>Paramètres de l&apos;appareil</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Zeit Offset / Zone</source>
        <translation>Décalage horaire / fuseau</translation>
    </message>
    <message>
        <source>Zeit Format</source>
        <translation>Format de l&apos;heure</translation>
    </message>
    <message>
        <source>Datum Format</source>
        <translation>Format de la date</translation>
    </message>
    <message>
        <source>tt.mm.jjjj</source>
        <translation>jj.mm.aaaa</translation>
    </message>
    <message>
        <source>mm/dd/yyyy</source>
        <translation>mm/jj/aaaa</translation>
    </message>
    <message>
        <source>Zeit v. Netzwerk</source>
        <translation>Heure du réseau</translation>
    </message>
    <message>
        <source>an</source>
        <translation>activé</translation>
    </message>
    <message>
        <source>Einheit Temperatur</source>
        <translation>Unité de température</translation>
    </message>
    <message>
        <source>Einheit Druck</source>
        <translation>Unité de pression</translation>
    </message>
    <message>
        <source>Ergebnisanzeige</source>
        <translation>Affichage des résultats</translation>
    </message>
    <message>
        <source>LCD Helligkeit</source>
        <translation>Luminosité LCD</translation>
    </message>
    <message>
        <source>Keyboad Typ ext.</source>
        <translation>Type de clavier ext.</translation>
    </message>
    <message>
        <source>Mouse Auflösung</source>
        <translation>Résolution de la souris</translation>
    </message>
    <message>
        <source>Netzwerk Typ</source>
        <translation>Type de réseau</translation>
    </message>
    <message>
        <source>manual</source>
        <translation>manuel</translation>
    </message>
    <message>
        <source>IP Adresse</source>
        <translation>Adresse IP</translation>
    </message>
    <message>
        <source>IP Gateway</source>
        <translation>Passerelle IP</translation>
    </message>
    <message>
        <source>IP Maske</source>
        <translation>Masque IP</translation>
    </message>
    <message>
        <source>Einstellungen Messung</source>
        <translation>Paramètres de mesure</translation>
    </message>
    <message>
        <source>Bediener Nr.</source>
        <translation>Opérateur n°</translation>
    </message>
    <message>
        <source>Klebeband Nr.</source>
        <translation>Ruban adhésif n°</translation>
    </message>
    <message>
        <source>Presszeit</source>
        <translation>Temps de pressage</translation>
    </message>
    <message>
        <source>Pressdruck</source>
        <translation>Pression d&apos;appui</translation>
    </message>
    <message>
        <source>Ergebnisausgabe</source>
        <translation>Sortie des résultats</translation>
    </message>
    <message>
        <source>pot. Energie</source>
        <translation>Énergie pot.</translation>
    </message>
    <message>
        <source>kin. Energie</source>
        <translation>Énergie cin.</translation>
    </message>
    <message>
        <source>pot. &amp; kin. Energie</source>
        <translation>Énergie pot. &amp; cin.</translation>
    </message>
    <message>
        <source>Messg. pro Serie</source>
        <translation>Mesures par série</translation>
    </message>
    <message>
        <source>5  pro Serie</source>
        <translation>5 par série</translation>
    </message>
    <message>
        <source>10 pro Serie</source>
        <translation>10 par série</translation>
    </message>
    <message>
        <source>akt. Bediener</source>
        <translation>Opérateur actuel</translation>
    </message>
    <message>
        <source>akt. Messbereich</source>
        <translation>Plage de mesure actuelle</translation>
    </message>
    <message>
        <source>akt. Vorlage</source>
        <translation>Modèle actuel</translation>
    </message>
    <message>
        <source>Zusatzbezeichnung 1</source>
        <translation>Désignation supplémentaire 1</translation>
    </message>
    <message>
        <source>Zusatzbezeichnung 2</source>
        <translation>Désignation supplémentaire 2</translation>
    </message>
    <message>
        <source>Vorlagen anlegen</source>
        <translation>Créer des modèles</translation>
    </message>
    <message>
        <source>Vorlage Nr.</source>
        <translation>Modèle n°</translation>
    </message>
    <message>
        <source>Vorlagenname</source>
        <translation>Nom du modèle</translation>
    </message>
    <message>
        <source>Klebeband</source>
        <translation>Ruban adhésif</translation>
    </message>
    <message>
        <source>Messbereich</source>
        <translation>Plage de mesure</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>Sorte</source>
        <translation>Type de papier</translation>
    </message>
    <message>
        <source>Bezeichnung 1</source>
        <translation>Désignation supplémentaire 1</translation>
    </message>
    <message>
        <source>Bezeichnung 2</source>
        <translation>Désignation supplémentaire 2</translation>
    </message>
    <message>
        <source>Serie</source>
        <translation>Série</translation>
    </message>
    <message>
        <source>von</source>
        <translation>sur</translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation>Désignation</translation>
    </message>
    <message>
        <source>Bemerkung</source>
        <translation>Remarques</translation>
    </message>
    <message>
        <source>Zusatzbez. 1</source>
        <translation>Désign. suppl. 1</translation>
    </message>
    <message>
        <source>Zusatzbez. 2</source>
        <translation>Désign. suppl. 2</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Klima</source>
        <translation>Climat</translation>
    </message>
    <message>
        <source>Bediener</source>
        <translation>Opérateur</translation>
    </message>
    <message>
        <source>Proben gelöscht</source>
        <translation>Éprouvettes supprimées</translation>
    </message>
    <message>
        <source>Messungen der Serie</source>
        <translation>Mesures de la série</translation>
    </message>
    <message>
        <source>Energie pot.</source>
        <translation>Énergie pot.</translation>
    </message>
    <message>
        <source>Energie kin.</source>
        <translation>Énergie cin.</translation>
    </message>
    <message>
        <source>Mittelwert</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Standardabw.</source>
        <translation>Écart type</translation>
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
        <translation>Ouvrir les séries depuis un fichier</translation>
    </message>
    <message>
        <source>Serien über Netzwerk laden</source>
        <translation>Charger les séries via le réseau</translation>
    </message>
    <message>
        <source>Serien als .csv Datei speichern</source>
        <translation>Enregistrer les séries en fichier .csv</translation>
    </message>
    <message>
        <source>Serien auf KRV löschen</source>
        <translation>Supprimer les séries sur le vask KRV</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Verbindung zum vask KRV</source>
        <translation>Connexion au vask KRV</translation>
    </message>
    <message>
        <source>KRV Seriennummer</source>
        <translation>Numéro de série vask KRV</translation>
    </message>
    <message>
        <source>Netzwerk Adresse KRV</source>
        <translation>Adresse réseau vask KRV</translation>
    </message>
    <message>
        <source>Netzwerk Adresse PC</source>
        <translation>Adresse réseau PC</translation>
    </message>
    <message>
        <source>Verbindungsstatus</source>
        <translation>État de la connexion</translation>
    </message>
    <message>
        <source>Datenübertragung</source>
        <translation>Transfert de données</translation>
    </message>
    <message>
        <source>Remote Verzeichnis</source>
        <translation>Répertoire distant</translation>
    </message>
    <message>
        <source>Fernzugang für KRV</source>
        <translation>Accès à distance au vask KRV</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Firmware File1</source>
        <translation>Fichier firmware 1</translation>
    </message>
    <message>
        <source>Firmware File2</source>
        <translation>Fichier firmware 2</translation>
    </message>
    <message>
        <source>Firmware File Images</source>
        <translation>Fichier firmware images</translation>
    </message>
    <message>
        <source>KRV Version</source>
        <translation>Version vask KRV</translation>
    </message>
    <message>
        <source>Update Version</source>
        <translation>Version de la mise à jour</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>Mise à jour du firmware</translation>
    </message>
    <message>
        <source>vollständig</source>
        <translation>complet</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Find in document</source>
        <translation>Rechercher dans le document</translation>
    </message>
    <message>
        <source>Bookmarks</source>
        <translation>Signets</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Search Results</source>
        <translation>Résultats de recherche</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Zuletzt geöffnet</source>
        <translation>Ouverts récemment</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Quit the application</source>
        <translation>Quitter le programme</translation>
    </message>
    <message>
        <source>über KRV_PC_Tool</source>
        <translation>À propos de vask KRV PC-Tool</translation>
    </message>
    <message>
        <source>Show information about KRV2023_Tool.</source>
        <translation>Afficher les informations sur le vask KRV User Tool.</translation>
    </message>
    <message>
        <source>Über Qt</source>
        <translation>À propos de Qt</translation>
    </message>
    <message>
        <source>Show Qt license information</source>
        <translation>Afficher les informations de licence de Qt</translation>
    </message>
    <message>
        <source>Datei series.jsn öffnen</source>
        <translation>Ouvrir le fichier series.jsn</translation>
    </message>
    <message>
        <source>Datei (SERIES*.JSN series*.jsn)</source>
        <translation>Fichier (SERIES*.JSN series*.jsn)</translation>
    </message>
    <message>
        <source>Choose Directory</source>
        <translation>Choisir un répertoire</translation>
    </message>
    <message>
        <source>Serien nicht geladen!</source>
        <translation>Séries non chargées !</translation>
    </message>
    <message>
        <source>Serien speichern als.. series.csv</source>
        <translation>Enregistrer les séries sous... series.csv</translation>
    </message>
    <message>
        <source>QWidget{ background-color: rgb(210,220,220)}</source>
        <translation>QWidget{ background-color: rgb(210,220,220)}</translation>
    </message>
    <message>
        <source>Wollen Sie wirklich alle Serien löschen?</source>
        <translation>Voulez-vous vraiment supprimer toutes les séries ?</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Über Netzwerk empfangen, Datei speichern als .CSV</source>
        <translation>Reçu via le réseau, enregistrer le fichier en .csv</translation>
    </message>
    <message>
        <source>Serie über Netzwerk geladen</source>
        <translation>Série chargée via le réseau</translation>
    </message>
    <message>
        <source>Fehler beim Einlesen der Daten!</source>
        <translation>Erreur lors de la lecture des données !</translation>
    </message>
    <message>
        <source>Keine Seriendatei: der Eintrag &quot;series&quot; fehlt!</source>
        <translation>Pas un fichier de séries : l&apos;entrée &quot;series&quot; est absente !</translation>
    </message>
    <message>
        <source>Serienversion &quot;%1&quot; wird nicht unterstützt!</source>
        <translation>La version de série &quot;%1&quot; n&apos;est pas prise en charge !</translation>
    </message>
    <message>
        <source>Serien von</source>
        <translation>Séries de</translation>
    </message>
    <message>
        <source>%1 weitere Serien nicht geladen, Platz für %2 Serien</source>
        <translation>%1 séries supplémentaires non chargées, place pour %2 séries</translation>
    </message>
    <message>
        <source>Serienspeicher voll: älteste Serie &quot;%1&quot; entfernt</source>
        <translation>Mémoire des séries pleine : série la plus ancienne &quot;%1&quot; supprimée</translation>
    </message>
    <message>
        <source>Datei %1 konnte nicht geschrieben werden!</source>
        <translation>Le fichier %1 n&apos;a pas pu être écrit !</translation>
    </message>
    <message>
        <source>Save File %1 written</source>
        <translation>Fichier %1 enregistré</translation>
    </message>
    <message numerus="yes">
        <source>%n recent files</source>
        <translation>
            <numerusform>%n fichier récent</numerusform>
            <numerusform>%n fichiers récents</numerusform>
        </translation>
    </message>
    <message>
        <source>Remote Verbindung</source>
        <translation>Une fois connecté, le vask KRV peut déposer les données de série dans le dossier « Série » et les enregistrer sous forme de texte dans le dossier distant.</translation>
    </message>
    <message>
        <source>KRV_PC_Tool version </source>
        <translation>KRV_PC_Tool version </translation>
    </message>
    <message>
        <source>About KRV_User Tool</source>
        <translation>À propos de vask KRV_User Tool</translation>
    </message>
    <message>
        <source>Das &apos;PC Nutzer Tool&apos; dient der Verarbeitung der auf dem KRV gemessenen Daten. Die Geräte- Einstellungen können geändert und auf des KRV zurückübertragen werden. Die Seriendaten werden als .CSV Datei abgespeichert. Weiterhin besteht die Möglichkeit Firmwareupdates über Netzwerk auszuführen.
Version:</source>
        <translation>Le « PC User Tool » sert au traitement des données mesurées sur le vask KRV. Les paramètres de l&apos;appareil peuvent être modifiés et retransférés vers le KRV. Les données de série sont enregistrées dans un fichier .csv. Il est également possible de mettre à jour le firmware via le réseau.
Version :</translation>
    </message>
    <message>
        <source> vom </source>
        <translation> du </translation>
    </message>
    <message>
        <source> / </source>
        <translation> / </translation>
    </message>
    <message>
        <source>Open Document</source>
        <translation>Ouvrir un document</translation>
    </message>
    <message>
        <source>File %1 could not be opened</source>
        <translation>Le fichier %1 n&apos;a pas pu être ouvert</translation>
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
        <translation>indéterminé</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: das Dokument ist zu groß.</source>
        <translation>Configuration non chargée : le document est trop volumineux.</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: das Dokument ist zu tief verschachtelt.</source>
        <translation>Configuration non chargée : le document est imbriqué trop profondément.</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: der Text ist kein gültiges JSON.</source>
        <translation>Configuration non chargée : le texte n&apos;est pas un JSON valide.</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: der Eintrag &quot;settings&quot; fehlt.</source>
        <translation>Configuration non chargée : l&apos;entrée &quot;settings&quot; est absente.</translation>
    </message>
    <message>
        <source>Konfiguration nicht geladen: der Eintrag &quot;settings&quot; ist kein Text.</source>
        <translation>Configuration non chargée : l&apos;entrée &quot;settings&quot; n&apos;est pas un texte.</translation>
    </message>
    <message>
        <source>Konfigurationsversion &quot;%1&quot; wird nicht unterstützt.</source>
        <translation>La version de configuration &quot;%1&quot; n&apos;est pas prise en charge.</translation>
    </message>
    <message>
        <source>Über Netzwerk empfangen, nutze Datei speichern als..</source>
        <translation>Reçu par le réseau, enregistrez-le comme fichier pour le garder.</translation>
    </message>
    <message>
        <source>Konfiguration über Netzwerk geladen</source>
        <translation>Configuration chargée via le réseau</translation>
    </message>
    <message>
        <source>Config von</source>
        <translation>Configuration de </translation>
    </message>
    <message>
        <source>Datei config.jsn öffnen</source>
        <translation>Ouvrir le fichier config.jsn</translation>
    </message>
    <message>
        <source>Datei (CONFIG*.JSN config*.jsn)</source>
        <translation>Fichier (CONFIG*.JSN config*.jsn)</translation>
    </message>
    <message>
        <source>yyyyMMdd_hhmmss</source>
        <translation>yyyyMMdd_hhmmss</translation>
    </message>
    <message>
        <source>Bitte Einstellungen laden..</source>
        <translation>Veuillez charger les paramètres..</translation>
    </message>
    <message>
        <source>Einstellungen noch nicht geladen..</source>
        <translation>Paramètres pas encore chargés..</translation>
    </message>
    <message>
        <source>Fehler im JSN Format!</source>
        <translation>Erreur dans le format JSN !</translation>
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
        <translation>Erreur lors de l&apos;enregistrement !</translation>
    </message>
    <message>
        <source>IP </source>
        <translation>IP </translation>
    </message>
    <message>
        <source> keine Verbindung, prüfe IP Adresse!</source>
        <translation> pas de connexion, vérifiez l&apos;adresse IP !</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version : </translation>
    </message>
    <message>
        <source> Verbindung hergestellt.</source>
        <translation> connexion établie.</translation>
    </message>
    <message>
        <source>Keine Serien verfügbar!</source>
        <translation>Aucune série disponible !</translation>
    </message>
    <message>
        <source>Konfiguration zu KRV gesendet.</source>
        <translation>Configuration envoyée au vask KRV.</translation>
    </message>
    <message>
        <source>Bitte erst eine Konfiguration laden!</source>
        <translation>Veuillez d&apos;abord charger une configuration !</translation>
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
        <translation>N° de série KRV</translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation>Température</translation>
    </message>
    <message>
        <source>Luftfeuchte</source>
        <translation>Humidité</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Plage</translation>
    </message>
    <message>
        <source>Zusatz 1</source>
        <translation>Suppl. 1</translation>
    </message>
    <message>
        <source>Zusatz 2</source>
        <translation>Suppl. 2</translation>
    </message>
    <message>
        <source>MW</source>
        <translation>Moy</translation>
    </message>
    <message>
        <source>St.Abw.</source>
        <translation>Éc.type</translation>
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
        <translation>aucune copie de sauvegarde n&apos;a pu être écrite : %1</translation>
    </message>
    <message>
        <source>Serien nicht geladen: das Dokument ist zu groß.</source>
        <translation>Séries non chargées : le document est trop volumineux.</translation>
    </message>
    <message>
        <source>Server ist bereit.</source>
        <translation>Le serveur est prêt.</translation>
    </message>
    <message>
        <source>Verbindung von %1 abgelehnt: nicht das KRV (%2).</source>
        <translation>Connexion de %1 refusée : ce n&apos;est pas le KRV (%2).</translation>
    </message>
    <message>
        <source>.ping ok.</source>
        <translation>Connexion vérifiée : le vask KRV répond.</translation>
    </message>
    <message>
        <source>Serie abgelehnt: angekündigte Länge %1 Bytes, erlaubt sind 0 bis %2 Bytes!</source>
        <translation>Série refusée : longueur annoncée %1 octets, 0 à %2 octets autorisés !</translation>
    </message>
    <message>
        <source>Serie nicht lesbar: keine Datei geschrieben!</source>
        <translation>Série illisible : aucun fichier écrit !</translation>
    </message>
    <message>
        <source>Kein Remote Verzeichnis gewählt: Serie angezeigt, aber nicht gespeichert!</source>
        <translation>Aucun dossier distant choisi : série affichée mais pas enregistrée !</translation>
    </message>
    <message>
        <source>Serie konnte nicht in %1 gespeichert werden!</source>
        <translation>La série n&apos;a pas pu être enregistrée dans %1 !</translation>
    </message>
    <message>
        <source>Übertragung abgebrochen: das Dokument ist zu groß!</source>
        <translation>Transfert interrompu : le document est trop volumineux !</translation>
    </message>
    <message>
        <source>Open Firmware image</source>
        <translation>Ouvrir l&apos;image du firmware</translation>
    </message>
    <message>
        <source>Firmware File zu kurz: %1 Bytes, der Kopf allein hat 20.</source>
        <translation>Fichier firmware trop court : %1 octets, l&apos;en-tête seul en compte 20.</translation>
    </message>
    <message>
        <source>Firmware von</source>
        <translation>Firmware de </translation>
    </message>
    <message>
        <source>Firmware File ok.</source>
        <translation>Fichier firmware OK.</translation>
    </message>
    <message>
        <source>Kein Firmware File gefunden</source>
        <translation>Fichier firmware défectueux : somme de contrôle ou taille incorrecte.</translation>
    </message>
    <message>
        <source>Update Files müssen erst geladen werden.</source>
        <translation>Les fichiers de mise à jour doivent d&apos;abord être chargés.</translation>
    </message>
    <message>
        <source>Firmware File %1 kann nicht gelesen werden.</source>
        <translation>Le fichier firmware %1 ne peut pas être lu.</translation>
    </message>
    <message>
        <source>Firmware File %1 wurde seit der Prüfung geändert, bitte neu laden.</source>
        <translation>Le fichier firmware %1 a changé depuis sa vérification, veuillez le recharger.</translation>
    </message>
    <message>
        <source>Fehler bei Übertragung, bitte wiederholen.</source>
        <translation>Erreur de transmission, veuillez réessayer.</translation>
    </message>
    <message>
        <source>file %d --- SendBytes : %d ---</source>
        <translation>fichier %d --- octets envoyés : %d ---</translation>
    </message>
    <message>
        <source>Update komplett, KRV wird geflasht und neu gestartet. Bitte warten...</source>
        <translation>Mise à jour terminée, le KRV est flashé et redémarré. Veuillez patienter...</translation>
    </message>
    <message>
        <source>File Übertragung %d komplett</source>
        <translation>Transfert du fichier %d terminé</translation>
    </message>
    <message>
        <source>OPCODE UNKNOWN!</source>
        <translation>OPCODE INCONNU !</translation>
    </message>
    <message>
        <source>Wähle ein PDF</source>
        <translation>Choisir un PDF</translation>
    </message>
    <message>
        <source>Serien im Diagramm</source>
        <translation>Séries en graphique</translation>
    </message>
    <message>
        <source>Sprache: %1</source>
        <translation>Langue : %1</translation>
    </message>
    <message>
        <source>Sprache %1 wird beim nächsten Start geladen.</source>
        <translation>La langue %1 sera chargée au prochain démarrage.</translation>
    </message>
    <message>
        <source>Konfiguration nicht gesendet: vask KRV hat die Übertragung nicht bestätigt.</source>
        <translation>Configuration non envoyée : le vask KRV n&apos;a pas confirmé le transfert.</translation>
    </message>
    <message>
        <source>Konfiguration gesendet und geprüft: vask KRV hat alle Werte übernommen.</source>
        <translation>Configuration envoyée et vérifiée : le vask KRV a repris toutes les valeurs.</translation>
    </message>
    <message>
        <source>Konfiguration gesendet, aber vask KRV meldet abweichende Werte: </source>
        <translation>Configuration envoyée, mais le vask KRV signale des valeurs différentes : </translation>
    </message>
    <message>
        <source>Konfiguration gesendet, Prüfung nicht möglich: </source>
        <translation>Configuration envoyée, vérification impossible : </translation>
    </message>
    <message>
        <source>Update erfolgreich: vask KRV meldet Version %1.</source>
        <translation>Mise à jour réussie : le vask KRV signale la version %1.</translation>
    </message>
    <message>
        <source>Update fehlgeschlagen: vask KRV meldet Version %1 statt %2.</source>
        <translation>Échec de la mise à jour : le vask KRV signale la version %1 au lieu de %2.</translation>
    </message>
    <message>
        <source>Update unklar: vask KRV meldet sich nach dem Neustart nicht.</source>
        <translation>Mise à jour incertaine : le vask KRV ne répond pas après le redémarrage.</translation>
    </message>
    <message>
        <source>Fehler bei Image %1 (%2): vask KRV meldet %3. Das Gerät kann jetzt alte und neue Images gemischt enthalten, bitte Update wiederholen.</source>
        <translation>Erreur à l&apos;image %1 (%2) : le vask KRV signale %3. L&apos;appareil peut maintenant contenir un mélange d&apos;anciennes et de nouvelles images, veuillez répéter la mise à jour.</translation>
    </message>
    <message>
        <source>Übertragung abgebrochen: nichts übernommen.</source>
        <translation>Transfert interrompu : rien n&apos;a été repris.</translation>
    </message>
    <message>
        <source>Senden abgebrochen: vask KRV hat die Konfiguration nicht übernommen.</source>
        <translation>Envoi interrompu : le vask KRV n&apos;a pas repris la configuration.</translation>
    </message>
    <message>
        <source>Update abgebrochen bei Image %1. Das Gerät kann jetzt alte und neue Images gemischt enthalten, bitte Update wiederholen.</source>
        <translation>Mise à jour interrompue à l&apos;image %1. L&apos;appareil peut maintenant contenir un mélange d&apos;anciennes et de nouvelles images, veuillez répéter la mise à jour.</translation>
    </message>
    <message>
        <source>Übertragung abgebrochen nach %1 Blöcken: nichts übernommen.</source>
        <translation>Transfert interrompu après %1 blocs : rien n&apos;a été repris.</translation>
    </message>
    <message>
        <source>Fernzugang nicht eingeschaltet: Ordner %1 ist nicht beschreibbar.</source>
        <translation>Accès à distance non activé : le dossier %1 n&apos;est pas accessible en écriture.</translation>
    </message>
    <message>
        <source>%1 gespeichert: %2</source>
        <translation>%1 enregistré : %2</translation>
    </message>
    <message>
        <source>%1 NICHT gespeichert: %2</source>
        <translation>%1 NON enregistré : %2</translation>
    </message>
    <message>
        <source>Ungültige Adresse: %1</source>
        <translation>Adresse non valide : %1</translation>
    </message>
    <message>
        <source>Serien auf vask KRV gelöscht. Angezeigt bleibt die geladene Kopie.</source>
        <translation>Séries supprimées sur le vask KRV. La copie chargée reste affichée.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>vask KRV meldet sich: %1</source>
        <translation>Le vask KRV se présente : %1</translation>
    </message>
    <message>
        <source>Serie angekündigt: %1 Bytes</source>
        <translation>Série annoncée : %1 octets</translation>
    </message>
    <message>
        <source>Image Files (fw1*.bin)</source>
        <translation>Fichiers image (fw1*.bin)</translation>
    </message>
    <message>
        <source>Image Files (fw2*.bin)</source>
        <translation>Fichiers image (fw2*.bin)</translation>
    </message>
    <message>
        <source>Image Files (lvg*.bin)</source>
        <translation>Fichiers image (lvg*.bin)</translation>
    </message>
    <message>
        <source>Page %1: </source>
        <translation>Page %1 : </translation>
    </message>
    <message>
        <source>&lt;no recent files&gt;</source>
        <translation>&lt;aucun fichier récent&gt;</translation>
    </message>
    <message>
        <source>das Dokument ist keine Konfiguration.</source>
        <translation>le document n&apos;est pas une configuration.</translation>
    </message>
    <message>
        <source>die Konfiguration wird gerade geladen.</source>
        <translation>la configuration est en cours de chargement.</translation>
    </message>
    <message>
        <source>vask KRV liefert keine Konfiguration.</source>
        <translation>vask KRV ne fournit aucune configuration.</translation>
    </message>
    <message>
        <source>keine Verbindung zu %1.</source>
        <translation>pas de connexion avec %1.</translation>
    </message>
    <message>
        <source>%1 läuft noch: bitte warten, bis es beendet ist.</source>
        <translation>%1 est encore en cours : veuillez attendre qu&apos;il soit terminé.</translation>
    </message>
    <message>
        <source>Das Laden der Konfiguration</source>
        <translation>Le chargement de la configuration</translation>
    </message>
    <message>
        <source>Das Senden der Konfiguration</source>
        <translation>L&apos;envoi de la configuration</translation>
    </message>
    <message>
        <source>Adresse %1 nicht gefunden: Update nicht gestartet.</source>
        <translation>Adresse %1 introuvable : mise à jour non démarrée.</translation>
    </message>
    <message>
        <source>the file does not exist or cannot be read</source>
        <translation>le fichier n&apos;existe pas ou ne peut pas être lu</translation>
    </message>
    <message>
        <source>the file is not a PDF document or it is damaged</source>
        <translation>le fichier n&apos;est pas un document PDF ou il est endommagé</translation>
    </message>
    <message>
        <source>the document is protected by a password</source>
        <translation>le document est protégé par un mot de passe</translation>
    </message>
    <message>
        <source>the protection of the document is not supported</source>
        <translation>la protection du document n&apos;est pas prise en charge</translation>
    </message>
    <message>
        <source>the document could not be read</source>
        <translation>le document n&apos;a pas pu être lu</translation>
    </message>
    <message numerus="yes">
        <source>%n hit(s)</source>
        <translation>
            <numerusform>%n résultat</numerusform>
            <numerusform>%n résultats</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 could not be opened: %2</source>
        <translation>%1 n&apos;a pas pu être ouvert : %2</translation>
    </message>
    <message>
        <source> %1 Verbindungen abgelehnt.</source>
        <translation> %1 connexions refusées.</translation>
    </message>
    <message>
        <source>Das Firmware-Update</source>
        <translation>La mise à jour du micrologiciel</translation>
    </message>
    <message>
        <source>Fernzugang nicht möglich: Port %1 ist belegt.</source>
        <translation>Accès à distance impossible : le port %1 est occupé.</translation>
    </message>
    <message>
        <source> Adresse des PC: %1</source>
        <translation> Adresse du PC : %1</translation>
    </message>
    <message>
        <source>Das Laden der Serien</source>
        <translation>Le chargement des séries</translation>
    </message>
    <message>
        <source>Serien auf vask KRV nicht gelöscht: unerwartete Antwort.</source>
        <translation>Séries non supprimées sur vask KRV : réponse inattendue.</translation>
    </message>
    <message>
        <source>Serien auf vask KRV nicht gelöscht: </source>
        <translation>Séries non supprimées sur vask KRV : </translation>
    </message>
    <message>
        <source>Einstellungen gespeichert als %1</source>
        <translation>Paramètres enregistrés sous %1</translation>
    </message>
    <message>
        <source>Konfiguration geladen. </source>
        <translation>Configuration chargée. </translation>
    </message>
    <message>
        <source>Serien werden geladen: %1 Blöcke, %2 Serien empfangen</source>
        <translation>Chargement des séries : %1 blocs, %2 séries reçues</translation>
    </message>
    <message>
        <source>Konfiguration gesendet. </source>
        <translation>Configuration envoyée. </translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation>inconnue</translation>
    </message>
    <message>
        <source>Firmware auf das vask KRV (%1) schreiben?</source>
        <translation>Écrire le firmware sur le vask KRV (%1) ?</translation>
    </message>
    <message>
        <source>Version auf dem vask KRV: %1</source>
        <translation>Version sur le vask KRV : %1</translation>
    </message>
    <message>
        <source>Neue Version: %1</source>
        <translation>Nouvelle version : %1</translation>
    </message>
    <message>
        <source>Dateien: %1, %2, %3</source>
        <translation>Fichiers : %1, %2, %3</translation>
    </message>
    <message>
        <source>Update starten</source>
        <translation>Lancer la mise à jour</translation>
    </message>
    <message>
        <source>Update nicht gestartet.</source>
        <translation>Mise à jour non lancée.</translation>
    </message>
    <message>
        <source>Die Serien werden auf dem vask KRV gelöscht und können nicht wiederhergestellt werden.</source>
        <translation>Les séries sont effacées sur le vask KRV et ne peuvent pas être restaurées.</translation>
    </message>
    <message>
        <source>Die geladenen Serien sind als .csv Datei gespeichert.</source>
        <translation>Les séries chargées ont été enregistrées dans un fichier .csv.</translation>
    </message>
    <message>
        <source>Die geladenen Serien sind noch nicht als .csv Datei gespeichert!</source>
        <translation>Les séries chargées n’ont pas encore été enregistrées dans un fichier .csv !</translation>
    </message>
    <message>
        <source>Serien über Netzwerk geladen: %1</source>
        <translation>Séries chargées via le réseau : %1</translation>
    </message>
    <message>
        <source>Das Löschen der Serien</source>
        <translation>La suppression des séries</translation>
    </message>
    <message>
        <source>Zu viele Verbindungen von vask KRV: höchstens %1 gleichzeitig, eine ohne Nachricht seit %2 s wird geschlossen.</source>
        <translation>Trop de connexions du vask KRV : au plus %1 à la fois, une connexion muette depuis %2 s est fermée.</translation>
    </message>
    <message>
        <source>Fernzugang nicht eingeschaltet: vask KRV (%1) hat nicht geantwortet.</source>
        <translation>Accès à distance non activé : le vask KRV (%1) n&apos;a pas répondu.</translation>
    </message>
    <message>
        <source>Fernzugang beendet</source>
        <translation>Accès à distance terminé</translation>
    </message>
    <message>
        <source>Neue Serie von vask KRV empfangen: siehe Tab Serie.</source>
        <translation>Nouvelle série reçue du vask KRV : voir l&apos;onglet Série.</translation>
    </message>
    <message>
        <source>Bericht speichern</source>
        <translation>Enregistrer le rapport</translation>
    </message>
    <message>
        <source>PDF-Dateien (*.pdf)</source>
        <translation>Fichiers PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Bericht %1 geschrieben</source>
        <translation>Rapport %1 écrit</translation>
    </message>
    <message>
        <source>Messung (gestrichelt: Mittelwert, Band: ± eine Standardabweichung)</source>
        <translation>Mesure (tirets : moyenne, bande : ± un écart type)</translation>
    </message>
    <message>
        <source>Energie [%1]</source>
        <translation>Énergie [%1]</translation>
    </message>
    <message>
        <source>Mittelwert [%1]</source>
        <translation>Moyenne [%1]</translation>
    </message>
    <message>
        <source>Serie %1 von %2: %3</source>
        <translation>Série %1 sur %2 : %3</translation>
    </message>
    <message>
        <source>Messung</source>
        <translation>Mesure</translation>
    </message>
    <message>
        <source>Trend über alle Serien</source>
        <translation>Tendance sur toutes les séries</translation>
    </message>
    <message>
        <source>Trend der Mittelwerte über %1 Serien</source>
        <translation>Tendance des moyennes sur %1 séries</translation>
    </message>
    <message>
        <source>Keine Serien geladen</source>
        <translation>Aucune série chargée</translation>
    </message>
    <message>
        <source>Prüfbericht vask KRV</source>
        <translation>Rapport d&apos;essai vask KRV</translation>
    </message>
    <message>
        <source>Bericht vom %1</source>
        <translation>Rapport du %1</translation>
    </message>
    <message>
        <source>dd.MM.yyyy hh:mm:ss</source>
        <translation>dd/MM/yyyy hh:mm:ss</translation>
    </message>
    <message>
        <source>Seriennummer: %1</source>
        <translation>Numéro de série : %1</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version : %1</translation>
    </message>
    <message>
        <source>Datei: %1</source>
        <translation>Fichier : %1</translation>
    </message>
    <message>
        <source>Seite %1 von %2</source>
        <translation>Page %1 sur %2</translation>
    </message>
    <message>
        <source>Bericht</source>
        <translation>Rapport</translation>
    </message>
    <message>
        <source>Sicherung gespeichert: %1</source>
        <translation>Sauvegarde enregistrée : %1</translation>
    </message>
    <message>
        <source>Keine Abweichung von vask KRV.</source>
        <translation>Aucune différence avec le vask KRV.</translation>
    </message>
    <message>
        <source>Konfiguration nicht gesendet: Sicherung nicht möglich: %1</source>
        <translation>Configuration non envoyée : sauvegarde impossible : %1</translation>
    </message>
    <message>
        <source>Ordner %1 kann nicht angelegt werden.</source>
        <translation>Le dossier %1 ne peut pas être créé.</translation>
    </message>
    <message>
        <source>Die Konfiguration von vask KRV ist nicht lesbar.</source>
        <translation>La configuration du vask KRV est illisible.</translation>
    </message>
    <message>
        <source>Probelauf: Konfiguration nicht gesendet.</source>
        <translation>Essai à blanc : configuration non envoyée.</translation>
    </message>
    <message>
        <source>Konfiguration nicht gesendet: abgebrochen.</source>
        <translation>Configuration non envoyée : annulé.</translation>
    </message>
    <message>
        <source>Konfiguration senden</source>
        <translation>Envoyer la configuration</translation>
    </message>
    <message>
        <source>Vor dem Senden Änderungen zeigen</source>
        <translation>Afficher les modifications avant l&apos;envoi</translation>
    </message>
    <message>
        <source>Senden</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Sicherungen</source>
        <translation>Sauvegardes</translation>
    </message>
    <message>
        <source>Laden</source>
        <translation>Charger</translation>
    </message>
    <message>
        <source>Sicherungen…</source>
        <translation>Sauvegardes…</translation>
    </message>
    <message>
        <source>Sicherungen: die Seriennummer von vask KRV ist noch nicht bekannt.</source>
        <translation>Sauvegardes : le numéro de série du vask KRV n&apos;est pas encore connu.</translation>
    </message>
    <message>
        <source>keine Messungen</source>
        <translation>aucune mesure</translation>
    </message>
</context>
<context>
    <name>SeriesChartWindow</name>
    <message>
        <source>Serien im Diagramm</source>
        <translation>Séries en graphique</translation>
    </message>
    <message>
        <source>Messungen der Serie</source>
        <translation>Mesures de la série</translation>
    </message>
    <message>
        <source>Trend über alle Serien</source>
        <translation>Tendance sur toutes les séries</translation>
    </message>
    <message>
        <source>Als PNG speichern...</source>
        <translation>Enregistrer en PNG...</translation>
    </message>
    <message>
        <source>Als SVG speichern...</source>
        <translation>Enregistrer en SVG...</translation>
    </message>
    <message>
        <source>Energie pot.</source>
        <translation>Énergie pot.</translation>
    </message>
    <message>
        <source>Energie kin.</source>
        <translation>Énergie cin.</translation>
    </message>
    <message>
        <source>nicht gesetzt</source>
        <translation>non défini</translation>
    </message>
    <message>
        <source>keine Zahl</source>
        <translation>pas un nombre</translation>
    </message>
    <message>
        <source>unendlich</source>
        <translation>infini</translation>
    </message>
    <message>
        <source>keine Messungen</source>
        <translation>aucune mesure</translation>
    </message>
    <message>
        <source>Messung %1, %2: %3</source>
        <translation>Mesure %1, %2 : %3</translation>
    </message>
    <message>
        <source>Mittelwert, %1: %2</source>
        <translation>Moyenne, %1 : %2</translation>
    </message>
    <message>
        <source>Standardabweichung, %1: %2</source>
        <translation>Écart type, %1 : %2</translation>
    </message>
    <message>
        <source>Serie %1 (%2)</source>
        <translation>Série %1 (%2)</translation>
    </message>
    <message>
        <source>%1 weitere</source>
        <translation>%1 de plus</translation>
    </message>
    <message>
        <source>Nicht dargestellt: %1</source>
        <translation>Non affiché : %1</translation>
    </message>
    <message>
        <source>Messung (gestrichelt: Mittelwert, Band: ± eine Standardabweichung)</source>
        <translation>Mesure (tirets : moyenne, bande : ± un écart type)</translation>
    </message>
    <message>
        <source>Energie [%1]</source>
        <translation>Énergie [%1]</translation>
    </message>
    <message>
        <source>± Standardabweichung, %1</source>
        <translation>± écart type, %1</translation>
    </message>
    <message>
        <source>Mittelwert, %1</source>
        <translation>Moyenne, %1</translation>
    </message>
    <message>
        <source>Keine Serien geladen</source>
        <translation>Aucune série chargée</translation>
    </message>
    <message>
        <source>Serie %1 nicht geladen</source>
        <translation>Série %1 non chargée</translation>
    </message>
    <message>
        <source>Serie %1 von %2: %3</source>
        <translation>Série %1 sur %2 : %3</translation>
    </message>
    <message>
        <source>Keine Serien geladen. Serien aus einer Datei oder über das Netzwerk laden.</source>
        <translation>Aucune série chargée. Chargez des séries depuis un fichier ou par le réseau.</translation>
    </message>
    <message>
        <source>Alle Messungen der Serie dargestellt: %1</source>
        <translation>Toutes les mesures de la série affichées : %1</translation>
    </message>
    <message>
        <source>Serie</source>
        <translation>Série</translation>
    </message>
    <message>
        <source>Mittelwert [%1]</source>
        <translation>Moyenne [%1]</translation>
    </message>
    <message>
        <source>Angezeigte Serie</source>
        <translation>Série affichée</translation>
    </message>
    <message>
        <source>Mittelwert ± Standardabweichung, %1</source>
        <translation>Moyenne ± écart type, %1</translation>
    </message>
    <message>
        <source>Trend der Mittelwerte über %1 Serien</source>
        <translation>Tendance des moyennes sur %1 séries</translation>
    </message>
    <message>
        <source>Zeiger auf einen Punkt: Name der Serie</source>
        <translation>Pointez un point pour voir le nom de la série</translation>
    </message>
    <message>
        <source>Serie %1: %2</source>
        <translation>Série %1 : %2</translation>
    </message>
    <message>
        <source>Bild konnte nicht erzeugt werden</source>
        <translation>L&apos;image n&apos;a pas pu être créée</translation>
    </message>
    <message>
        <source>Diagramm als SVG speichern</source>
        <translation>Enregistrer le graphique en SVG</translation>
    </message>
    <message>
        <source>Diagramm als PNG speichern</source>
        <translation>Enregistrer le graphique en PNG</translation>
    </message>
    <message>
        <source>SVG-Grafik (*.svg)</source>
        <translation>Image SVG (*.svg)</translation>
    </message>
    <message>
        <source>PNG-Bild (*.png)</source>
        <translation>Image PNG (*.png)</translation>
    </message>
    <message>
        <source>Diagramm gespeichert: %1</source>
        <translation>Graphique enregistré : %1</translation>
    </message>
    <message>
        <source>Diagramm nicht gespeichert: %1</source>
        <translation>Graphique non enregistré : %1</translation>
    </message>
</context>
<context>
    <name>krv</name>
    <message>
        <source>Seriennummer: </source>
        <translation>Numéro de série : </translation>
    </message>
    <message>
        <source>vask KRV antwortet unerwartet (Befehl %1 statt %2).</source>
        <translation>vask KRV a répondu de façon inattendue (commande %1 au lieu de %2).</translation>
    </message>
    <message>
        <source>Firmware File %1 ist größer als 2 MB.</source>
        <translation>Le fichier firmware %1 dépasse 2 Mo.</translation>
    </message>
    <message>
        <source>%1: der Name nennt keines der Images fw1, fw2, lvg.</source>
        <translation>%1 : le nom ne désigne aucune des images fw1, fw2, lvg.</translation>
    </message>
    <message>
        <source>Die Option %1 braucht einen Wert.</source>
        <translation>L&apos;option %1 demande une valeur.</translation>
    </message>
    <message>
        <source>Unbekannte Sprache: %1 (de, en, fr, it)</source>
        <translation>Langue inconnue : %1 (de, en, fr, it)</translation>
    </message>
    <message>
        <source>Unbekannte Option: %1</source>
        <translation>Option inconnue : %1</translation>
    </message>
    <message>
        <source>Kein Befehl angegeben. Hilfe: krv --help</source>
        <translation>Aucune commande indiquée. Aide : krv --help</translation>
    </message>
    <message>
        <source>Unbekannter Befehl: %1</source>
        <translation>Commande inconnue : %1</translation>
    </message>
    <message>
        <source>Zu wenige Angaben für &quot;%1&quot;. Hilfe: krv %1 --help</source>
        <translation>Arguments manquants pour « %1 ». Aide : krv %1 --help</translation>
    </message>
    <message>
        <source>Zu viele Angaben für &quot;%1&quot;: %2</source>
        <translation>Trop d&apos;arguments pour « %1 » : %2</translation>
    </message>
    <message>
        <source>Leerer Dateiname.</source>
        <translation>Nom de fichier vide.</translation>
    </message>
    <message>
        <source>Fragt Version und Seriennummer von vask KRV ab.</source>
        <translation>Demande à vask KRV sa version et son numéro de série.</translation>
    </message>
    <message>
        <source>Lädt die Konfiguration und schreibt sie nach FILE, wie &quot;Konfiguration speichern&quot;.</source>
        <translation>Télécharge la configuration et l&apos;écrit dans FILE, comme « Enregistrer la configuration ».</translation>
    </message>
    <message>
        <source>Löscht alle Serien auf vask KRV (nur mit --yes).</source>
        <translation>Supprime toutes les séries sur vask KRV (seulement avec --yes).</translation>
    </message>
    <message>
        <source>Prüft die drei Images (fw1, fw2, lvg), sendet sie und wartet auf den Neustart.</source>
        <translation>Vérifie les trois images (fw1, fw2, lvg), les envoie et attend le redémarrage.</translation>
    </message>
    <message>
        <source>Fernzugang: schreibt jede gesendete Serie als TXT nach DIR, bis SIGINT oder SIGTERM.</source>
        <translation>Accès à distance : écrit chaque série envoyée en TXT dans DIR, jusqu&apos;à SIGINT ou SIGTERM.</translation>
    </message>
    <message>
        <source>--host: Adresse von vask KRV (sonst die des Fensters). --lang: Sprache der Meldungen.</source>
        <translation>--host : adresse de vask KRV (sinon celle de la fenêtre). --lang : langue des messages.</translation>
    </message>
    <message>
        <source>Rückgabe: 0 erledigt, 1 abgelehnt oder abweichend, 2 Aufruf- oder Dateifehler, 3 vask KRV nicht erreichbar.</source>
        <translation>Code de retour : 0 fait, 1 refusé ou différent, 2 erreur d&apos;appel ou de fichier, 3 vask KRV injoignable.</translation>
    </message>
    <message>
        <source>Serien auf vask KRV werden nur mit --yes gelöscht.</source>
        <translation>Les séries sur vask KRV ne sont supprimées qu&apos;avec --yes.</translation>
    </message>
    <message>
        <source>&quot;series get&quot; braucht --csv FILE, --jsn FILE oder --pdf FILE.</source>
        <translation>« series get » demande --csv FILE, --jsn FILE ou --pdf FILE.</translation>
    </message>
    <message>
        <source>Sichert die Konfiguration von vask KRV, nennt die Änderungen, sendet die Konfiguration aus FILE, liest sie zurück und vergleicht (--dry-run: nur sichern und Änderungen nennen).</source>
        <translation>Sauvegarde la configuration du vask KRV, indique les modifications, envoie la configuration de FILE, la relit et compare (--dry-run : seulement sauvegarder et indiquer les modifications).</translation>
    </message>
    <message>
        <source>Lädt die Serien: CSV-Tabelle wie im Fenster, JSN wie empfangen, PDF als Prüfbericht.</source>
        <translation>Télécharge les séries : tableau CSV comme dans la fenêtre, JSN tel que reçu, PDF comme rapport d’essai.</translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 fehlt.</source>
        <translation>Pas de rapport PDF : %1 est absent.</translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 gehört einem anderen Benutzer oder ist für alle beschreibbar.</source>
        <translation>Pas de rapport PDF : %1 appartient à un autre utilisateur ou est modifiable par tous.</translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 lässt sich nicht laden (%2).</source>
        <translation>Pas de rapport PDF : %1 ne peut pas être chargé (%2).</translation>
    </message>
    <message>
        <source>PDF-Bericht nicht möglich: %1 gehört zu einer anderen Version von krv.</source>
        <translation>Pas de rapport PDF : %1 appartient à une autre version de krv.</translation>
    </message>
</context>
</TS>
