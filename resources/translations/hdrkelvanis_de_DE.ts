<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>Addons</name>
    <message>
        <source>Die Beschreibungsdatei ist größer als %1 Bytes.</source>
        <translation>Die Beschreibungsdatei ist größer als %1 Bytes.</translation>
    </message>
    <message>
        <source>Die Beschreibungsdatei ist keine Textdatei.</source>
        <translation>Die Beschreibungsdatei ist keine Textdatei.</translation>
    </message>
    <message>
        <source>Die Beschreibungsdatei kann nicht gelesen werden.</source>
        <translation>Die Beschreibungsdatei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Die Beschreibungsdatei ist unvollständig (Zeile %1).</source>
        <translation type="vanished">Die Beschreibungsdatei ist unvollständig (Zeile %1).</translation>
    </message>
    <message>
        <source>Die Beschreibungsdatei enthält keine Gruppe [Addon].</source>
        <translation type="vanished">Die Beschreibungsdatei enthält keine Gruppe [Addon].</translation>
    </message>
    <message>
        <source>Der Eintrag &quot;%1&quot; ist kein einfacher Name: %2</source>
        <translation>Der Eintrag &quot;%1&quot; ist kein einfacher Name: %2</translation>
    </message>
    <message>
        <source>Der Ordner des Addons kann nicht gelesen werden.</source>
        <translation>Der Ordner des Addons kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Die Datei liegt außerhalb des Addon-Ordners: %1</source>
        <translation>Die Datei liegt außerhalb des Addon-Ordners: %1</translation>
    </message>
    <message>
        <source>Der Addon-Ordner verweist aus dem Benutzerordner heraus: %1</source>
        <translation>Der Addon-Ordner verweist aus dem Benutzerordner heraus: %1</translation>
    </message>
    <message>
        <source>Die Dateiliste ist zu groß.</source>
        <translation>Die Dateiliste ist zu groß.</translation>
    </message>
    <message>
        <source>Die Dateiliste verweist aus dem Addon-Ordner heraus: %1</source>
        <translation>Die Dateiliste verweist aus dem Addon-Ordner heraus: %1</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>Ladevorgang abgelehnt</source>
        <translation>Ladevorgang abgelehnt</translation>
    </message>
    <message>
        <source>Der Ladevorgang konnte nicht während des Batch ausgeführt werden.</source>
        <translation>Solange das Fenster der Stapelverarbeitung geöffnet ist, kann kein Bild geladen werden.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Dieses Programm kann keine Projektdateien öffnen</source>
        <translation>Dieses Programm kann keine Projektdateien öffnen</translation>
    </message>
</context>
<context>
    <name>Benchmark</name>
    <message>
        <source>Chromatische Verzerrung</source>
        <translation>Chromatische Verzerrung</translation>
    </message>
    <message>
        <source>Geometrie</source>
        <translation>Geometrie</translation>
    </message>
    <message>
        <source>Details extrahieren</source>
        <translation>Details extrahieren</translation>
    </message>
    <message>
        <source>Sepia-Tönung</source>
        <translation>Sepia-Tönung</translation>
    </message>
    <message>
        <source>Radiale Weichzeichnung</source>
        <translation>Radiale Weichzeichnung</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation>Benchmark</translation>
    </message>
    <message>
        <source>Ihr Ergebnis</source>
        <translation>Ihr Ergebnis</translation>
    </message>
    <message>
        <source>Marks</source>
        <translation>Marks</translation>
    </message>
</context>
<context>
    <name>CCompareDockWidget</name>
    <message>
        <source>tooltip Compare Window Vertikal</source>
        <translation>Ansicht mit einer senkrechten Linie teilen</translation>
    </message>
    <message>
        <source>tooltip Compare Window Horizontal</source>
        <translation>Ansicht mit einer waagerechten Linie teilen</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal1</source>
        <translation>Ansicht entlang der Diagonale von oben rechts nach unten links teilen</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal2</source>
        <translation>Ansicht entlang der Diagonale von oben links nach unten rechts teilen</translation>
    </message>
    <message>
        <source>Compare Window</source>
        <translation>Vergleichsfenster</translation>
    </message>
    <message>
        <source>tooltip Compare Window Buffer Flip</source>
        <translation>Die beiden Bilder tauschen</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Toggle</source>
        <translation>Einen Helligkeitsbereich in beiden Bildern markieren</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Mode</source>
        <translation>Art des Bereichs: nahe den Schwellen, dazwischen oder außerhalb</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Thresholds</source>
        <translation>Die beiden Marken ziehen, um den Bereich zu wählen; ein Doppelklick setzt eine Marke zurück</translation>
    </message>
</context>
<context>
    <name>CCropWindow</name>
    <message>
        <source>Crop Window Exposure Series Title</source>
        <translation>Belichtungsreihe beschneiden</translation>
    </message>
    <message>
        <source>Crop Window Title</source>
        <translation>Beschneiden und beschriften</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Free</source>
        <translation>Freies Seitenverhältnis: Rahmen und Ecken beliebig ziehen</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio</source>
        <translation>Festes Seitenverhältnis: der Rahmen behält es beim Ziehen der Kanten</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines None</source>
        <translation>Keine Hilfslinien</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenerSchnitt</source>
        <translation>Hilfslinien im Goldenen Schnitt</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines Drittel</source>
        <translation>Hilfslinien in Dritteln</translation>
    </message>
    <message>
        <source>Texteingabe</source>
        <translation>Texteingabe</translation>
    </message>
    <message>
        <source>tooltip Crop Window SubTitle</source>
        <translation>Text, der in das gespeicherte Bild geschrieben wird</translation>
    </message>
    <message>
        <source>tooltip Crop Window Background</source>
        <translation>Zeigt in dieser Vorschau einen dunklen Kasten hinter dem Text</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Small</source>
        <translation>Kleine Schrift</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Normal</source>
        <translation>Mittlere Schrift</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Large</source>
        <translation>Große Schrift</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Bottom</source>
        <translation>Text am unteren Rand</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Top</source>
        <translation>Text am oberen Rand</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset</source>
        <translation>Zurück zum ganzen Bild ohne Text</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Übernehmen</source>
        <translation>Beschneidet jede Belichtung der Reihe auf den Rahmen</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Abbrechen</source>
        <translation>Schließt das Fenster ohne zu beschneiden</translation>
    </message>
    <message>
        <source>tooltip Crop Window Speichern</source>
        <translation>Speichert das Bild im Rahmen, mit dem Text</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>tooltip Crop Window Abbrechen</source>
        <translation>Schließt das Fenster ohne zu speichern</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CExposureSeries</name>
    <message>
        <source>Die maximale Anzahl ladbarer Bilddateien ist erreicht.</source>
        <translation>Die maximale Anzahl ladbarer Bilddateien ist erreicht.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat eine zu geringe Auflösung.</source>
        <translation>Die geladene Bilddatei hat eine zu geringe Auflösung.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat nicht die passene Auflösung.</source>
        <translation>Die geladene Bilddatei hat nicht die passene Auflösung.</translation>
    </message>
    <message>
        <source>Speichere Projektdatei.</source>
        <translation>Speichere Projektdatei.</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird komprimiert</source>
        <translation>Belichtungsreihenbild wird komprimiert</translation>
    </message>
    <message>
        <source>Bitte Geduld</source>
        <translation>Bitte Geduld</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>Dateifehler:</translation>
    </message>
    <message>
        <source>Eine Datei konnte nicht geschrieben werden</source>
        <translation>Eine Datei konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Projekt gespeichert</source>
        <translation>Projekt gespeichert</translation>
    </message>
    <message>
        <source>Lade Projektdatei.</source>
        <translation>Lade Projektdatei.</translation>
    </message>
    <message>
        <source>Projekt could not be loaded</source>
        <translation>Projekt could not be loaded</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird dekomprimiert</source>
        <translation>Belichtungsreihenbild wird dekomprimiert</translation>
    </message>
    <message>
        <source>Erzeuge Previewbilder</source>
        <translation>Erzeuge Previewbilder</translation>
    </message>
    <message>
        <source>Erzeuge synthetische Bilder</source>
        <translation>Erzeuge synthetische Bilder</translation>
    </message>
    <message>
        <source>Projekt geladen</source>
        <translation>Projekt geladen</translation>
    </message>
    <message>
        <source>Berechne Bildausrichtung</source>
        <translation>Berechne Bildausrichtung</translation>
    </message>
    <message>
        <source>Masterbild wird temporär umbelichtet</source>
        <translation>Masterbild wird temporär umbelichtet</translation>
    </message>
    <message>
        <source>Masterbild wird wieder hergestellt</source>
        <translation>Masterbild wird wieder hergestellt</translation>
    </message>
    <message>
        <source>wird temporär umbelichtet</source>
        <translation>wird temporär umbelichtet</translation>
    </message>
    <message>
        <source>wurde erfolgreich ausgerichtet</source>
        <translation>wurde erfolgreich ausgerichtet</translation>
    </message>
    <message>
        <source>erreichte keine Verbesserung</source>
        <translation>erreichte keine Verbesserung</translation>
    </message>
    <message>
        <source>benötigt keine Ausrichtung</source>
        <translation>benötigt keine Ausrichtung</translation>
    </message>
    <message>
        <source>enthält zu wenig Information</source>
        <translation>enthält zu wenig Information</translation>
    </message>
    <message>
        <source>enthält einen Leerzeiger</source>
        <translation>enthält einen Leerzeiger</translation>
    </message>
    <message>
        <source>nicht genug freier Speicher verfügbar</source>
        <translation>nicht genug freier Speicher verfügbar</translation>
    </message>
    <message>
        <source>Unnötige Bereiche werden entfernt</source>
        <translation>Unnötige Bereiche werden entfernt</translation>
    </message>
    <message>
        <source>Erstelle Preview Belichtungsreihe</source>
        <translation>Erstelle Preview Belichtungsreihe</translation>
    </message>
    <message>
        <source>Ermittle Geisterbilder</source>
        <translation>Ermittle Geisterbilder</translation>
    </message>
    <message>
        <source>Glätte Geisterbildbereiche</source>
        <translation>Glätte Geisterbildbereiche</translation>
    </message>
    <message>
        <source>Berechne HDR-Bild</source>
        <translation>Berechne HDR-Bild</translation>
    </message>
    <message>
        <source>Erzeuge Gewichtungsmaps</source>
        <translation>Erzeuge Gewichtungsmaps</translation>
    </message>
    <message>
        <source>Fusioniere Belichtungsreihe</source>
        <translation>Fusioniere Belichtungsreihe</translation>
    </message>
    <message>
        <source>Erzeuge Luminanz-Karte</source>
        <translation>Erzeuge Luminanz-Karte</translation>
    </message>
    <message>
        <source>HDR-Berechnung abgeschlossen</source>
        <translation>HDR-Berechnung abgeschlossen</translation>
    </message>
    <message>
        <source>Bild wird vorbereitet</source>
        <translation>Bild wird vorbereitet</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Bilder geladen werden.</source>
        <translation>Es konnten nicht alle Bilder geladen werden.</translation>
    </message>
    <message>
        <source>Berechne Belichtungsreihen Optimierung</source>
        <translation>Berechne Belichtungsreihen Optimierung</translation>
    </message>
    <message>
        <source>Belichtungen werden ermittelt</source>
        <translation>Belichtungen werden ermittelt</translation>
    </message>
    <message>
        <source>Belichtungsreihen Optimierung abgeschlossen</source>
        <translation>Belichtungsreihen Optimierung abgeschlossen</translation>
    </message>
    <message>
        <source>Drei (-2, 0 EV, +2)</source>
        <translation>Drei (-2, 0 EV, +2)</translation>
    </message>
    <message>
        <source>Fünf (-2 .. 0 EV .. +2)</source>
        <translation>Fünf (-2 .. 0 EV .. +2)</translation>
    </message>
    <message>
        <source>Neun (-4 .. 0 EV .. +4)</source>
        <translation>Neun (-4 .. 0 EV .. +4)</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen</source>
        <translation>Belichtungsreihe erzeugen</translation>
    </message>
    <message>
        <source>Wie viele Belichtungen soll die Belichtungsreihe beinhalten?</source>
        <translation>Wie viele Belichtungen soll die Belichtungsreihe beinhalten?</translation>
    </message>
    <message>
        <source>Lightframes</source>
        <translation>Lightframes</translation>
    </message>
    <message>
        <source>Darkframes</source>
        <translation>Darkframes</translation>
    </message>
    <message>
        <source>Flatframes</source>
        <translation>Flatframes</translation>
    </message>
    <message>
        <source>Bildsequenz stapeln</source>
        <translation>Bildsequenz stapeln</translation>
    </message>
    <message>
        <source>Welche Art von Bildern wollen Sie stapeln?</source>
        <translation>Welche Art von Bildern wollen Sie stapeln?</translation>
    </message>
</context>
<context>
    <name>CGeometryPainter</name>
    <message>
        <source>Geometry Painter</source>
        <translation>Geometrische Masken</translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation>Rundung</translation>
    </message>
    <message>
        <source>Raute</source>
        <translation>Raute</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Exponent</source>
        <translation>Form der gewählten Maske, von Raute bis Rechteck</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Schärfe</translation>
    </message>
    <message>
        <source>Weich</source>
        <translation>Weich</translation>
    </message>
    <message>
        <source>Scharf</source>
        <translation>Scharf</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Sharpness</source>
        <translation>Kantenschärfe der gewählten Maske</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Gering</source>
        <translation>Gering</translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Intensity</source>
        <translation>Stärke der gewählten Maske</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Reset</source>
        <translation>Entfernt alle Masken</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Positive</source>
        <translation>Neue Maske, in der der Filter wirkt</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Negative</source>
        <translation>Neue Maske, in der der Filter nicht wirkt</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert Selected</source>
        <translation>Kehrt die gewählte Maske um</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Duplicate Selected</source>
        <translation>Kopiert die gewählte Maske in die Bildmitte</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Delete Selected</source>
        <translation>Löscht die gewählte Maske</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert All</source>
        <translation>Kehrt alle Masken um</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries None</source>
        <translation>Keine Maskenvorschau</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries Single</source>
        <translation>Vorschau der gewählten Maske (rechte Maustaste: Stärke)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries All</source>
        <translation>Vorschau aller Masken (rechte Maustaste: Stärke)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Next Geometry</source>
        <translation>Wählt die nächste Maske</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Previous Geometry</source>
        <translation>Wählt die vorige Maske</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Beenden</source>
        <translation>Schließt das Fenster; jede Änderung ist schon übernommen</translation>
    </message>
    <message>
        <source>Darstellung stark</source>
        <translation>Darstellung stark</translation>
    </message>
    <message>
        <source>Darstellung normal</source>
        <translation>Darstellung normal</translation>
    </message>
    <message>
        <source>Darstellung schwach</source>
        <translation>Darstellung schwach</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Alle Geometrien löschen</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien wirklich gelöscht werden?</source>
        <translation>Sollen alle Geometrien wirklich gelöscht werden?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>CImageLoader</name>
    <message>
        <source>Ladevorgang</source>
        <translation>Ladevorgang</translation>
    </message>
    <message>
        <source>Lade Bild</source>
        <translation>Lade Bild</translation>
    </message>
    <message>
        <source>Prüfe Datei</source>
        <translation>Prüfe Datei</translation>
    </message>
</context>
<context>
    <name>CLoadThread</name>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>Datei ist kein Bild</translation>
    </message>
</context>
<context>
    <name>CProjectFile</name>
    <message>
        <source>Es liegen keine Daten vor.</source>
        <translation>Es liegen keine Daten vor.</translation>
    </message>
    <message>
        <source>Die Daten konnten nicht komprimiert werden.</source>
        <translation>Die Daten konnten nicht komprimiert werden.</translation>
    </message>
    <message>
        <source>Der Ordner fehlt oder ist kein gewöhnlicher Ordner.</source>
        <translation>Der Ordner fehlt oder ist kein gewöhnlicher Ordner.</translation>
    </message>
    <message>
        <source>Die Datei ist eine symbolische Verknüpfung und wird nicht gelesen.</source>
        <translation>Die Datei ist eine symbolische Verknüpfung und wird nicht gelesen.</translation>
    </message>
    <message>
        <source>Die Datei fehlt oder ist keine gewöhnliche Datei.</source>
        <translation>Die Datei fehlt oder ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>Die Datei hat nicht die Länge, die das Projekt angibt.</source>
        <translation>Die Datei hat nicht die Länge, die das Projekt angibt.</translation>
    </message>
    <message>
        <source>Die in der Datei angegebene Größe passt nicht zum Projekt.</source>
        <translation>Die in der Datei angegebene Größe passt nicht zum Projekt.</translation>
    </message>
    <message>
        <source>Der Name führt aus dem Ordner des Projekts heraus.</source>
        <translation>Der Name führt aus dem Ordner des Projekts heraus.</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß für eine Projektdatei.</source>
        <translation>Die Datei ist zu groß für eine Projektdatei.</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt.</source>
        <translation>Die Datei ist beschädigt.</translation>
    </message>
    <message>
        <source>Die Projektdatei nennt eine ungültige Bildgröße.</source>
        <translation>Die Projektdatei nennt eine ungültige Bildgröße.</translation>
    </message>
</context>
<context>
    <name>CRawModule</name>
    <message>
        <source>Raw Adjust Window</source>
        <translation>RAW-Anpassung</translation>
    </message>
    <message>
        <source>Unbearbeitet</source>
        <translation>Unbearbeitet</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Reset To Defaults</source>
        <translation>Alle Werte auf ihre Voreinstellung zurücksetzen</translation>
    </message>
    <message>
        <source>Anwenden</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Anwenden</source>
        <translation>Die Werte auf alle Belichtungen der Reihe anwenden</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Schließen</source>
        <translation>Schließen ohne anzuwenden</translation>
    </message>
</context>
<context>
    <name>CRawModuleControls</name>
    <message>
        <source>Farbe</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe Pipette</source>
        <translation>Ein neutrales Grau oder Weiß im Bild aufnehmen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen</source>
        <translation>Die Farbe des Weißabgleichs zurücksetzen</translation>
    </message>
    <message>
        <source>Automatisch einpassen</source>
        <translation>Automatisch einpassen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window DistortionAutofit</source>
        <translation>Passt das korrigierte Bild in den Rahmen ein</translation>
    </message>
    <message>
        <source>360-Grad Panorama-Modus</source>
        <translation>360-Grad Panorama-Modus</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window PanoramaMode</source>
        <translation>Behandelt das Bild als 360-Grad-Panorama, dessen linker und rechter Rand aneinanderstoßen</translation>
    </message>
    <message>
        <source>Weißabgleich</source>
        <translation>Weißabgleich</translation>
    </message>
    <message>
        <source>Entrauschen / Schärfen</source>
        <translation>Entrauschen / Schärfen</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Farbbalance</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Belichtung</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Verzeichnung</source>
        <translation>Verzeichnung</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>Allgemein</translation>
    </message>
</context>
<context>
    <name>CRawModuleExposure</name>
    <message>
        <source>Masterbild</source>
        <translation>Masterbild</translation>
    </message>
</context>
<context>
    <name>CRawModuleOptions</name>
    <message>
        <source>tooltip Raw Adjust Window Preview Mode</source>
        <translation>Die Vorschau aus den Vorschaubildern berechnen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Smooth Transform</source>
        <translation>Das Bild weich skalieren</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Zoom</source>
        <translation>Zoom der Bildansicht</translation>
    </message>
</context>
<context>
    <name>CRawModuleProfileControls</name>
    <message>
        <source>tooltip Raw Adjust Window Reset To Profile</source>
        <translation>Die Werte des gewählten Profils erneut laden</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window List Of Profiles</source>
        <translation>Kameraprofile</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Save Profile</source>
        <translation>Die Werte im gewählten Profil speichern</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Set Auto Profile</source>
        <translation>Das Profil dieser Kamera wählen</translation>
    </message>
    <message>
        <source>Profil speichern</source>
        <translation>Profil speichern</translation>
    </message>
    <message>
        <source>Das Profil „%1“ konnte nicht gespeichert werden.</source>
        <translation>Das Profil „%1“ konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Kameraprofil</source>
        <translation>Kameraprofil</translation>
    </message>
    <message>
        <source>Das Kameraprofil „%1“ ist ungültig. Es wurde als „%2“ aufbewahrt und durch ein neues Profil ersetzt.</source>
        <translation>Das Kameraprofil „%1“ ist ungültig. Es wurde als „%2“ aufbewahrt und durch ein neues Profil ersetzt.</translation>
    </message>
    <message>
        <source>Profile (%1):</source>
        <translation>Profile (%1):</translation>
    </message>
    <message>
        <source>Soll das Profil gespeichert werden?</source>
        <translation>Soll das Profil gespeichert werden?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>CRawModuleSelector</name>
    <message>
        <source>tooltip Raw Adjust Window Category Selector All</source>
        <translation>Alle Kategorien zeigen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Category Selector %1</source>
        <translation>Nur „%1“ zeigen</translation>
    </message>
</context>
<context>
    <name>CRawModuleSliderDescContainer</name>
    <message>
        <source>Temperatur</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>kalt</source>
        <translation>kalt</translation>
    </message>
    <message>
        <source>warm</source>
        <translation>warm</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Temperatur</source>
        <translation>Farbtemperatur des Lichts, in dem das Foto aufgenommen wurde</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>gering</translation>
    </message>
    <message>
        <source>hoch </source>
        <translation>hoch </translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Qualität</source>
        <translation>Qualität von Entrauschen und Schärfen; höher dauert länger</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Entrauschen</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>niedrig</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Entrauschen</source>
        <translation>Stärke der Rauschminderung der Helligkeit</translation>
    </message>
    <message>
        <source>Glätten</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>rau</source>
        <translation>rau</translation>
    </message>
    <message>
        <source>glatt</source>
        <translation>glatt</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Glätten</source>
        <translation>Glättet feine Strukturen</translation>
    </message>
    <message>
        <source>Hotpixel</source>
        <translation>Hotpixel</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>scharf</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>weich</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Hotpixel</source>
        <translation>Entfernt einzelne helle oder dunkle Pixel</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation>Schärfen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Schärfen</source>
        <translation>Stärke des abschließenden Schärfens</translation>
    </message>
    <message>
        <source>Magenta/Grün</source>
        <translation>Magenta/Grün</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance MagentaGrün</source>
        <translation>Verschiebt die Farben zwischen Magenta und Grün</translation>
    </message>
    <message>
        <source>Cyan/Rot</source>
        <translation>Cyan/Rot</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance CyanRot</source>
        <translation>Verschiebt die Farben zwischen Cyan und Rot</translation>
    </message>
    <message>
        <source>Gelb/Blau</source>
        <translation>Gelb/Blau</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance GelbBlau</source>
        <translation>Verschiebt die Farben zwischen Gelb und Blau</translation>
    </message>
    <message>
        <source>Brillianz</source>
        <translation>Brillianz</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>brilliant</source>
        <translation>brilliant</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Brillianz</source>
        <translation>Verleiht den Tönen Brillanz</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dunkel</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>hell</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Helligkeit</source>
        <translation>Hellt die Mitteltöne auf oder dunkelt sie ab</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Kontrast</source>
        <translation>Erhöht oder verringert den Kontrast</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>dunkler</source>
        <translation>dunkler</translation>
    </message>
    <message>
        <source>heller</source>
        <translation>heller</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Schatten</source>
        <translation>Hellt die Schatten auf oder dunkelt sie ab</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Lichter</source>
        <translation>Hellt die Lichter auf oder dunkelt sie ab</translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation>Schwarzpunkt</translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation>schwarz</translation>
    </message>
    <message>
        <source>grau</source>
        <translation>grau</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Schwarzpunkt</source>
        <translation>Ton, der zu Schwarz wird</translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation>Weißpunkt</translation>
    </message>
    <message>
        <source>weiß</source>
        <translation>weiß</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Weißpunkt</source>
        <translation>Ton, der zu Weiß wird</translation>
    </message>
    <message>
        <source>Klarheit</source>
        <translation>Klarheit</translation>
    </message>
    <message>
        <source>klar</source>
        <translation>klar</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit</source>
        <translation>Lokaler Kontrast größerer Strukturen</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>stark</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Schatten</source>
        <translation>Klarheit in den Schatten</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Mitteltöne</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Mitteltöne</source>
        <translation>Klarheit in den Mitteltönen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Lichter</source>
        <translation>Klarheit in den Lichtern</translation>
    </message>
    <message>
        <source>Mikrodetails</source>
        <translation>Mikrodetails</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails</source>
        <translation>Lokaler Kontrast feiner Strukturen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Schatten</source>
        <translation>Mikrodetails in den Schatten</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Mitteltöne</source>
        <translation>Mikrodetails in den Mitteltönen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Lichter</source>
        <translation>Mikrodetails in den Lichtern</translation>
    </message>
    <message>
        <source>Aberrationsk.</source>
        <translation>Aberrationsk.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Aberrationskorrektur</source>
        <translation>Verringert Farbsäume an Kanten</translation>
    </message>
    <message>
        <source>Leuchtkraft</source>
        <translation>Leuchtkraft</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Leuchtkraft</source>
        <translation>Stärke der Farben</translation>
    </message>
    <message>
        <source>farblos</source>
        <translation>farblos</translation>
    </message>
    <message>
        <source>farbig</source>
        <translation>farbig</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Schatten</source>
        <translation>Farbstärke in den Schatten</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Lichter</source>
        <translation>Farbstärke in den Lichtern</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Rot</source>
        <translation>Stärke der Rottöne</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Orange</source>
        <translation>Stärke der Orangetöne</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Gelb</source>
        <translation>Stärke der Gelbtöne</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Grün</source>
        <translation>Stärke der Grüntöne</translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation>Himmelblau</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Himmelblau</source>
        <translation>Stärke der himmelblauen Töne</translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation>Königsblau</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Königsblau</source>
        <translation>Stärke der königsblauen Töne</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Violett</source>
        <translation>Stärke der violetten Töne</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Magenta</source>
        <translation>Stärke der Magentatöne</translation>
    </message>
    <message>
        <source>Randlicht</source>
        <translation>Randlicht</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Randlicht</source>
        <translation>Dunkelt die Ecken ab oder hellt sie auf</translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation>Linsenkorrektur</translation>
    </message>
    <message>
        <source>Tonne</source>
        <translation>Tonne</translation>
    </message>
    <message>
        <source>Kissen</source>
        <translation>Kissen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Linsenkorrektur</source>
        <translation>Korrigiert tonnen- oder kissenförmige Verzeichnung</translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>links</source>
        <translation>links</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>rechts</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Drehung</source>
        <translation>Dreht das Bild (in Bogenminuten)</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertikal</translation>
    </message>
    <message>
        <source>vorn</source>
        <translation>vorn</translation>
    </message>
    <message>
        <source>hinten</source>
        <translation>hinten</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Vertikal</source>
        <translation>Korrigiert stürzende Linien</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Horizontal</source>
        <translation>Korrigiert die waagerechte Perspektive</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation>kleiner</translation>
    </message>
    <message>
        <source>größer</source>
        <translation>größer</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Zoom</source>
        <translation>Vergrößert oder verkleinert das Bild</translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation>Aspekt</translation>
    </message>
    <message>
        <source>schmal</source>
        <translation>schmal</translation>
    </message>
    <message>
        <source>breit</source>
        <translation>breit</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Aspekt</source>
        <translation>Ändert das Seitenverhältnis</translation>
    </message>
    <message>
        <source>Verschiebung L-R</source>
        <translation>Verschiebung L-R</translation>
    </message>
    <message>
        <source>rechts </source>
        <translation>rechts </translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Verschiebung L-R</source>
        <translation>Verschiebt das Bild nach links oder rechts</translation>
    </message>
    <message>
        <source>Verschiebung O-U</source>
        <translation>Verschiebung O-U</translation>
    </message>
    <message>
        <source>oben</source>
        <translation>oben</translation>
    </message>
    <message>
        <source>unten</source>
        <translation>unten</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Verschiebung O-U</source>
        <translation>Verschiebt das Bild nach oben oder unten</translation>
    </message>
</context>
<context>
    <name>CRawModuleSpinBoxDescContainer</name>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe</source>
        <translation>Farbe, die neutral wird (Rot, Grün, Blau)</translation>
    </message>
</context>
<context>
    <name>CRawModuleTopControls</name>
    <message>
        <source>tooltip Raw Adjust Window Grid</source>
        <translation>Ein Gitter über dem Bild zeigen</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Grid Size</source>
        <translation>Abstand der Gitterlinien</translation>
    </message>
</context>
<context>
    <name>CSePa_CentralControls</name>
    <message>
        <source>Auswahl schließen</source>
        <translation>Auswahl schließen</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Auswahl schließen</source>
        <translation>Texturauswahl schließen und zum Bild zurückkehren</translation>
    </message>
</context>
<context>
    <name>CSePa_MainControls</name>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
</context>
<context>
    <name>CSePa_MaskControls</name>
    <message>
        <source>Effekte</source>
        <translation>Effekte</translation>
    </message>
    <message>
        <source>Bildmontage</source>
        <translation>Bildmontage</translation>
    </message>
    <message>
        <source>Texturen</source>
        <translation>Texturen</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Maskenart</source>
        <translation>Art der Masken: Effekte, Bildmontage oder Texturen</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Maske</source>
        <translation>Die Maske, die Sie bearbeiten</translation>
    </message>
    <message>
        <source>Maske aktiv</source>
        <translation>Maske aktiv</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Maske aktiv</source>
        <translation>Schaltet die Wirkung dieser Maske ein oder aus</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>0 %</source>
        <translation>0 %</translation>
    </message>
    <message>
        <source>100 %</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Kopieren</source>
        <translation>Kopiert die Maske in die Zwischenablage des Malers</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Einfügen</source>
        <translation>Ersetzt die Maske durch die kopierte</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Rückgängig</source>
        <translation>Nimmt das letzte Einfügen, Umkehren oder Löschen zurück</translation>
    </message>
    <message>
        <source>Umkehren</source>
        <translation>Umkehren</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Umkehren</source>
        <translation>Kehrt die Maske um</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Löschen</source>
        <translation>Löscht die gemalte Maske</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Bild laden</source>
        <translation>Lädt das Bild, das in die gemalte Fläche eingesetzt wird</translation>
    </message>
    <message>
        <source>Kacheln</source>
        <translation>Kacheln</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Kacheln</source>
        <translation>Wiederholt das Bild über die ganze Fläche</translation>
    </message>
    <message>
        <source>Seitenverhältnis des Bildes</source>
        <translation>Seitenverhältnis des Bildes</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Seitenverhältnis</source>
        <translation>Übernimmt das Seitenverhältnis des geladenen Bildes</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>klein</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>groß</translation>
    </message>
    <message>
        <source>Verschiebung horizontal</source>
        <translation>Verschiebung horizontal</translation>
    </message>
    <message>
        <source>links</source>
        <translation>links</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>rechts</translation>
    </message>
    <message>
        <source>Verschiebung vertikal</source>
        <translation>Verschiebung vertikal</translation>
    </message>
    <message>
        <source>oben</source>
        <translation>oben</translation>
    </message>
    <message>
        <source>unten</source>
        <translation>unten</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dunkel</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>hell</translation>
    </message>
    <message>
        <source>Seitenverhältnis</source>
        <translation>Seitenverhältnis</translation>
    </message>
    <message>
        <source>schmal</source>
        <translation>schmal</translation>
    </message>
    <message>
        <source>breit</source>
        <translation>breit</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Textur wählen</source>
        <translation>Wählt die Textur, die in die gemalte Fläche gelegt wird</translation>
    </message>
    <message>
        <source>Glanz</source>
        <translation>Glanz</translation>
    </message>
    <message>
        <source>matt</source>
        <translation>matt</translation>
    </message>
    <message>
        <source>glänzend</source>
        <translation>glänzend</translation>
    </message>
    <message>
        <source>Bildstruktur</source>
        <translation>Bildstruktur</translation>
    </message>
    <message>
        <source>flach</source>
        <translation>flach</translation>
    </message>
    <message>
        <source>tief</source>
        <translation>tief</translation>
    </message>
    <message>
        <source>Verzerrung horizontal</source>
        <translation>Verzerrung horizontal</translation>
    </message>
    <message>
        <source>Verzerrung vertikal</source>
        <translation>Verzerrung vertikal</translation>
    </message>
    <message>
        <source>Farbquelle</source>
        <translation>Farbquelle</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Textur</source>
        <translation>Textur</translation>
    </message>
    <message>
        <source>mask_standard_originalblend</source>
        <translation>Zurück zum HDR-Bild</translation>
    </message>
    <message>
        <source>mask_standard_expose_pos</source>
        <translation>Aufhellen</translation>
    </message>
    <message>
        <source>mask_standard_expose_neg</source>
        <translation>Abdunkeln</translation>
    </message>
    <message>
        <source>mask_standard_colorize_pos</source>
        <translation>Farbe verstärken</translation>
    </message>
    <message>
        <source>mask_standard_colorize_neg</source>
        <translation>Farbe abschwächen</translation>
    </message>
    <message>
        <source>mask_standard_hueshift</source>
        <translation>Farbton verschieben</translation>
    </message>
    <message>
        <source>mask_standard_sharpen</source>
        <translation>Schärfen</translation>
    </message>
    <message>
        <source>mask_standard_blur</source>
        <translation>Weichzeichnen</translation>
    </message>
    <message>
        <source>mask_standard_details_pos</source>
        <translation>Details verstärken</translation>
    </message>
    <message>
        <source>mask_standard_details_neg</source>
        <translation>Details abschwächen</translation>
    </message>
    <message>
        <source>mask_composite_%1</source>
        <translation>Bildmontage %1</translation>
    </message>
    <message>
        <source>mask_texture_%1</source>
        <translation>Textur %1</translation>
    </message>
</context>
<context>
    <name>CSePa_MaskOpacityControls</name>
    <message>
        <source>Maskendeckkraft</source>
        <translation>Maskendeckkraft</translation>
    </message>
    <message>
        <source>0 %</source>
        <translation>0 %</translation>
    </message>
    <message>
        <source>100 %</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Maske ausblenden</source>
        <translation>Maske ausblenden</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Maske ausblenden</source>
        <translation>Zeigt das Bild ohne Maske; noch einmal klicken zeigt sie wieder</translation>
    </message>
    <message>
        <source>Maske voll zeigen</source>
        <translation>Maske voll zeigen</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Maske voll zeigen</source>
        <translation>Zeigt die Maske voll deckend; noch einmal klicken nimmt das zurück</translation>
    </message>
</context>
<context>
    <name>CSePa_PageControls</name>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter schließen</source>
        <translation>Schließt den selektiven Maler</translation>
    </message>
</context>
<context>
    <name>CSePa_PaintControls</name>
    <message>
        <source>Malen</source>
        <translation>Malen</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Malen</source>
        <translation>Malt die Maske mit der Maus</translation>
    </message>
    <message>
        <source>Radieren</source>
        <translation>Radieren</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Radieren</source>
        <translation>Radiert die Maske mit der Maus</translation>
    </message>
    <message>
        <source>Kantenpinsel</source>
        <translation>Kantenpinsel</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Kantenpinsel</source>
        <translation>Pinsel, der an Kanten des Bildes endet</translation>
    </message>
    <message>
        <source>Flächenpinsel</source>
        <translation>Flächenpinsel</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Flächenpinsel</source>
        <translation>Pinsel, der ähnliche Farben füllt</translation>
    </message>
    <message>
        <source>Pinselgröße</source>
        <translation>Pinselgröße</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>klein</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>groß</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>wenig</source>
        <translation>wenig</translation>
    </message>
    <message>
        <source>voll</source>
        <translation>voll</translation>
    </message>
    <message>
        <source>Kantenerkennung</source>
        <translation>Kantenerkennung</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>stark</translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation>Weichheit</translation>
    </message>
    <message>
        <source>hart</source>
        <translation>hart</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>weich</translation>
    </message>
</context>
<context>
    <name>CSelectivePainter</name>
    <message>
        <source>Bild für die Bildmontage laden</source>
        <translation>Bild für die Bildmontage laden</translation>
    </message>
    <message>
        <source>Selektiver Maler</source>
        <translation>Selektiver Maler</translation>
    </message>
</context>
<context>
    <name>CSequencePlayer</name>
    <message>
        <source>Sequence Player</source>
        <translation>Bildsequenz-Player</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Enable Image Blend</source>
        <translation>Zwischen benachbarten Belichtungen überblenden</translation>
    </message>
    <message>
        <source>Gewichtung</source>
        <translation>Gewichtung</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Weight Blend</source>
        <translation>Wie stark die Gewichtungsmaps jede Belichtung hervorheben</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode PingPong</source>
        <translation>Abwechselnd vorwärts und rückwärts abspielen</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode Forward</source>
        <translation>Vorwärts abspielen</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode Backward</source>
        <translation>Rückwärts abspielen</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Play Pause</source>
        <translation>Abspielen oder anhalten</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Speed</source>
        <translation>Belichtungen pro Sekunde</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Defaults</source>
        <translation>Zurück zu den Standardeinstellungen</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Close</source>
        <translation>Player schließen</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>CStencilPainter</name>
    <message>
        <source>Stencil Painter</source>
        <translation>Stempel</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Zoom</source>
        <translation>Übersicht: Klicken oder Ziehen verschiebt die Ansicht, das Mausrad zoomt</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Show Variation</source>
        <translation>Zeigt eine Kantenskizze, in der Staub und Kratzer hervortreten</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Variation Intensity</source>
        <translation>Stärke der Kantenskizze</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Stencil Active</source>
        <translation>Zeigt das Bild mit den Korrekturen</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Show Sources</source>
        <translation>Zeigt die Quelle jeder Korrektur</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Recalc All</source>
        <translation>Sucht die Quellen aller Korrekturen neu</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Delete All</source>
        <translation>Löscht alle Korrekturen</translation>
    </message>
    <message>
        <source>tooltip Stencil Window New Stencil</source>
        <translation>Neue Korrektur: auf die zu verdeckende Stelle klicken</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>tooltip Stencil Window New Stencil Size</source>
        <translation>Größe der nächsten Korrektur</translation>
    </message>
    <message>
        <source>Selektierter Bereich</source>
        <translation>Selektierter Bereich</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Stencil Size</source>
        <translation>Größe der gewählten Korrektur</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Best Match</source>
        <translation>Sucht die beste Quelle für die gewählte Korrektur</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Delete</source>
        <translation>Löscht die gewählte Korrektur</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Finish</source>
        <translation>Schließt das Fenster; die Korrekturen bleiben</translation>
    </message>
    <message>
        <source>Korrektureinheiten</source>
        <translation>Korrektureinheiten</translation>
    </message>
    <message>
        <source>Alle Korrekturen löschen</source>
        <translation>Alle Korrekturen löschen</translation>
    </message>
    <message>
        <source>Sollen alle Korrekturen wirklich gelöscht werden?</source>
        <translation>Sollen alle Korrekturen wirklich gelöscht werden?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>CTextureSelector</name>
    <message>
        <source>Texture Selector</source>
        <translation>Textur wählen</translation>
    </message>
</context>
<context>
    <name>HDRAboutWindow</name>
    <message>
        <source>Über Tavrin Kelvanis</source>
        <translation>Über Tavrin Kelvanis</translation>
    </message>
    <message>
        <source>About Groupbox Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>TAVRIN About copyright text &amp; links</source>
        <translation>Copyright &amp;copy; Tavrin Kelvanis&lt;/H4&gt;&lt;p&gt;Alle Rechte vorbehalten.&lt;/p&gt;&lt;p&gt;Homepage: &lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;CODE_HOMEPAGEURL&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Groupbox Credits</source>
        <translation>Mitwirkende</translation>
    </message>
    <message>
        <source>About credits Liste</source>
        <translation>&lt;p&gt;Bildverarbeitung und Benutzeroberfl&amp;auml;che: das Tavrin-Kelvanis-Team.&lt;/p&gt;&lt;p&gt;Symbole: Silk Icons von Mark James (famfamfam.com), erg&amp;auml;nzt um eigene Symbole im selben Stil.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Groupbox License</source>
        <translation>Lizenzen</translation>
    </message>
    <message>
        <source>About License Liste</source>
        <translation>&lt;p&gt;&lt;b&gt;Qt&lt;/b&gt; &amp;ndash; GNU Lesser General Public License v3 (The Qt Company).&lt;/p&gt;&lt;p&gt;&lt;b&gt;FreeImage&lt;/b&gt; &amp;ndash; FreeImage Public License 1.0 (freeimage.sourceforge.net).&lt;/p&gt;&lt;p&gt;&lt;b&gt;Silk Icons&lt;/b&gt; &amp;ndash; Mark James, Creative Commons Namensnennung 3.0 (CC BY 3.0), http://www.famfamfam.com/lab/icons/silk/ &amp;ndash; https://creativecommons.org/licenses/by/3.0/&lt;/p&gt;</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About verlassen</source>
        <translation>Fenster schließen</translation>
    </message>
</context>
<context>
    <name>HDRAlgorithmBrowser</name>
    <message>
        <source>Varianten-Browser</source>
        <translation>Varianten-Browser</translation>
    </message>
    <message>
        <source>Browser schließen</source>
        <translation>Browser schließen</translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser schließen</source>
        <translation>Schließt den Browser ohne Auswahl</translation>
    </message>
</context>
<context>
    <name>HDRApplication</name>
    <message>
        <source>Betriebssystem</source>
        <translation>Betriebssystem</translation>
    </message>
    <message>
        <source>Client Version</source>
        <translation>Client Version</translation>
    </message>
    <message>
        <source>Ein schwerwiegender Speicherfehler ist aufgetreten</source>
        <translation>Ein schwerwiegender Speicherfehler ist aufgetreten</translation>
    </message>
    <message>
        <source>Ein schwerwiegender Fehler ist aufgetreten</source>
        <translation>Ein schwerwiegender Fehler ist aufgetreten</translation>
    </message>
    <message>
        <source>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</source>
        <translation>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</translation>
    </message>
</context>
<context>
    <name>HDRBatchExposureWidget</name>
    <message>
        <source>gefundene Belichtungsreihe tavrin Browser</source>
        <translation>Ein im Ordner gefundenes Bild. Ein Doppelklick auf die Vorschau oder das Kontextmenü öffnet es als Projekt.</translation>
    </message>
    <message>
        <source>gefundene Belichtungsreihe tavrin</source>
        <translation>Ein im Ordner gefundenes Bild. Nur angehakte Bilder werden verarbeitet; das Kontextmenü öffnet es als Projekt, deaktiviert oder entfernt es.</translation>
    </message>
    <message>
        <source>Als Projekt öffnen</source>
        <translation>Als Projekt öffnen</translation>
    </message>
    <message>
        <source>Bild deaktivieren</source>
        <translation>Bild deaktivieren</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation>Bild entfernen</translation>
    </message>
    <message>
        <source>Bild in neue Reihe verschieben</source>
        <translation>Bild in neue Reihe verschieben</translation>
    </message>
    <message>
        <source>Bild ausschneiden</source>
        <translation>Bild ausschneiden</translation>
    </message>
    <message>
        <source>Bild einfügen</source>
        <translation>Bild einfügen</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Bildvorbereitung</translation>
    </message>
    <message>
        <source>Belichtungsreihe konnte nicht geladen werden.</source>
        <translation>Belichtungsreihe konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>Post Processing</source>
        <translation>Post-Processing</translation>
    </message>
</context>
<context>
    <name>HDRBatchWindow</name>
    <message>
        <source>abgeschlossen</source>
        <translation>abgeschlossen</translation>
    </message>
    <message>
        <source>geschätze Restzeit</source>
        <translation>geschätze Restzeit</translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Sekunde</source>
        <translation>Sekunde</translation>
    </message>
    <message>
        <source>Zu wenig Arbeitsspeicher</source>
        <translation>Zu wenig Arbeitsspeicher</translation>
    </message>
    <message>
        <source>Speichere</source>
        <translation>Speichere</translation>
    </message>
    <message>
        <source>Die Bilddatei ist beschädigt oder unvollständig, es wird kein Ergebnis gespeichert.</source>
        <translation>Die Bilddatei ist beschädigt oder unvollständig, es wird kein Ergebnis gespeichert.</translation>
    </message>
    <message>
        <source>Datei konnte nicht gespeichert werden:</source>
        <translation>Datei konnte nicht gespeichert werden:</translation>
    </message>
    <message>
        <source>Bilder</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Stapelverarbeitung</source>
        <translation>Stapelverarbeitung</translation>
    </message>
    <message>
        <source>Quelldaten</source>
        <translation>Quelldaten</translation>
    </message>
    <message>
        <source>Quellordner:</source>
        <translation>Quellordner:</translation>
    </message>
    <message>
        <source>Tooltip Quellpfad auswählen</source>
        <translation>Den Ordner wählen, dessen Bilder verarbeitet werden.</translation>
    </message>
    <message>
        <source>Zuordnung:</source>
        <translation>Zuordnung:</translation>
    </message>
    <message>
        <source>Automatische Zuordnung</source>
        <translation>Automatische Zuordnung</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation>Einzelbilder</translation>
    </message>
    <message>
        <source>%1-Bilder Gruppierung</source>
        <translation>%1-Bilder Gruppierung</translation>
    </message>
    <message>
        <source>Zuordnungsverfahren wählen</source>
        <translation>Wählen, wie Bilder zu Aufträgen gruppiert werden.</translation>
    </message>
    <message>
        <source>Unterverzeichnisse einbeziehen</source>
        <translation>Unterverzeichnisse einbeziehen</translation>
    </message>
    <message>
        <source>Checkbox rekursiv</source>
        <translation>Auch die Bilder aller Unterordner verwenden.</translation>
    </message>
    <message>
        <source>Ausgabedaten</source>
        <translation>Ausgabedaten</translation>
    </message>
    <message>
        <source>Zielordner:</source>
        <translation>Zielordner:</translation>
    </message>
    <message>
        <source>Tooltip Ausgabepfad auswählen</source>
        <translation>Den Ordner wählen, in den die Ergebnisse geschrieben werden.</translation>
    </message>
    <message>
        <source>Zielformat:</source>
        <translation>Zielformat:</translation>
    </message>
    <message>
        <source>Speicherformat wählen</source>
        <translation>Das Dateiformat der Ergebnisse wählen.</translation>
    </message>
    <message>
        <source>Dateien auf Festplatte umsortieren</source>
        <translation>Dateien auf Festplatte umsortieren</translation>
    </message>
    <message>
        <source>tooltip Dateien auf Festplatte umsortieren</source>
        <translation>Die Dateien jedes Auftrags in einen eigenen Ordner verschieben, statt sie zu verarbeiten.</translation>
    </message>
    <message>
        <source>Dateifilter</source>
        <translation>Dateifilter</translation>
    </message>
    <message>
        <source>Dateityp:</source>
        <translation>Dateityp:</translation>
    </message>
    <message>
        <source>alle Bilder</source>
        <translation>alle Bilder</translation>
    </message>
    <message>
        <source>Kamera RAW</source>
        <translation>Kamera RAW</translation>
    </message>
    <message>
        <source>Jpeg</source>
        <translation>Jpeg</translation>
    </message>
    <message>
        <source>Tif</source>
        <translation>Tif</translation>
    </message>
    <message>
        <source>Png</source>
        <translation>Png</translation>
    </message>
    <message>
        <source>HDR-Formate</source>
        <translation>HDR-Formate</translation>
    </message>
    <message>
        <source>tooltip Dateiextension Filter wählen</source>
        <translation>Nur Dateien dieses Typs anzeigen.</translation>
    </message>
    <message>
        <source>Textfilter:</source>
        <translation>Textfilter:</translation>
    </message>
    <message>
        <source>tooltip Textfilter eingeben</source>
        <translation>Nur Dateien anzeigen, deren Name diesen Text enthält (&quot;/IMG&quot;: Namen, die mit IMG beginnen).</translation>
    </message>
    <message>
        <source>Tooltip Textfilter zurücksetzen</source>
        <translation>Den Textfilter leeren.</translation>
    </message>
    <message>
        <source>Verarbeitung</source>
        <translation>Verarbeitung</translation>
    </message>
    <message>
        <source>HDR Vorbereitung tavrin:</source>
        <translation>Vorbereitung:</translation>
    </message>
    <message>
        <source>Tooltip HDR Vorbereiten tavrin</source>
        <translation>Die RAW-Entwicklungseinstellungen öffnen, die für jedes Bild gelten.</translation>
    </message>
    <message>
        <source>Batch HDR Preset</source>
        <translation>HDR-Methode der Stapelverarbeitung.</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>360 Grad Panorama mode</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Die Bilder als 360-Grad-Panoramen behandeln.</translation>
    </message>
    <message>
        <source>PP Voreinstellung Tavrin:</source>
        <translation>Voreinstellung:</translation>
    </message>
    <message>
        <source>Batch PostProcessing Preset</source>
        <translation>Die Voreinstellung, die auf jedes Bild angewendet wird.</translation>
    </message>
    <message>
        <source>automatische Bildoptimierung</source>
        <translation>automatische Bildoptimierung</translation>
    </message>
    <message>
        <source>tooltip automatische Bildoptimierung</source>
        <translation>Jedes Bild automatisch optimieren.</translation>
    </message>
    <message>
        <source>Batch Einzelbildbereich</source>
        <translation>Die gefundenen Bilder, jedes mit der Vorschau seines Ergebnisses.</translation>
    </message>
    <message>
        <source>Stapelverarbeitung auf Standardwerte zurücksetzen</source>
        <translation>Die Stapelverarbeitung auf ihre Standardwerte zurücksetzen.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stapelverarbeitung Abbrechen</source>
        <translation>Die Stapelverarbeitung schließen.</translation>
    </message>
    <message>
        <source>Stapelverarbeitung starten</source>
        <translation>Alle angehakten Bilder verarbeiten und die Ergebnisse speichern.</translation>
    </message>
    <message>
        <source>Batchbutton Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Browser beenden</source>
        <translation>Den Bilddaten-Browser schließen.</translation>
    </message>
    <message>
        <source>Bitte gültigen Quell &amp; Zielordner wählen...</source>
        <translation>Bitte gültigen Quell &amp; Zielordner wählen...</translation>
    </message>
    <message>
        <source>Bilddaten-Browser</source>
        <translation>Bilddaten-Browser</translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation>TIF 8-Bit (*.tif)</translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation>Jpeg 8-Bit (*.jpg)</translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation>TIFF 16-Bit (*.tiff)</translation>
    </message>
    <message>
        <source>PNG 16-Bit (*.png)</source>
        <translation>PNG 16-Bit (*.png)</translation>
    </message>
    <message>
        <source>Jpeg 16-Bit (*.jp2)</source>
        <translation>Jpeg 16-Bit (*.jp2)</translation>
    </message>
    <message>
        <source>Radiance RGBE (*.hdr)</source>
        <translation>Radiance RGBE (*.hdr)</translation>
    </message>
    <message>
        <source>Open EXR (*.exr)</source>
        <translation>Open EXR (*.exr)</translation>
    </message>
    <message>
        <source>TIFF 32-Bit (*.tif32)</source>
        <translation>TIFF 32-Bit (*.tif32)</translation>
    </message>
    <message>
        <source>Portable Floatmap 32-Bit (*.pfm)</source>
        <translation>Portable Floatmap 32-Bit (*.pfm)</translation>
    </message>
    <message>
        <source>HDRBatchWindowBrowser Infotext tavrin</source>
        <translation>&lt;h3&gt;Bilddaten-Browser&lt;/h3&gt;&lt;p&gt;Wählen Sie einen Ordner: jedes Bild darin wird mit einer Vorschau gezeigt. Ein Doppelklick auf eine Vorschau öffnet das Bild als Projekt.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRBatchWindow Infotext tavrin</source>
        <translation>&lt;h3&gt;Stapelverarbeitung&lt;/h3&gt;&lt;p&gt;Wählen Sie Quell- und Zielordner, eine Voreinstellung und ein Dateiformat. Jedes angehakte Bild wird mit der Voreinstellung bearbeitet und im Zielordner gespeichert; vorhandene Dateien werden nie überschrieben.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Quellpfad auswählen</source>
        <translation>Quellpfad auswählen</translation>
    </message>
    <message>
        <source>Zielpfad auswählen</source>
        <translation>Zielpfad auswählen</translation>
    </message>
    <message>
        <source>starte...</source>
        <translation>starte...</translation>
    </message>
    <message>
        <source>Wird abgebrochen</source>
        <translation>Wird abgebrochen</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Batch Dateisortierung wurde aktiviert.</source>
        <translation>Batch Dateisortierung wurde aktiviert.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Der Quellordner wird nach Dateien durchsucht.</source>
        <translation>Der Quellordner wird nach Dateien durchsucht.</translation>
    </message>
    <message>
        <source>Der Quellordner enthält keine Bilddateien.</source>
        <translation>Der Quellordner enthält keine Bilddateien.</translation>
    </message>
    <message>
        <source>Order wird nach Bildmaterial durchsucht...</source>
        <translation>Ordner wird nach Bildmaterial durchsucht...</translation>
    </message>
    <message>
        <source>Previews der gefundenen Bilder werden erzeugt...</source>
        <translation>Previews der gefundenen Bilder werden erzeugt...</translation>
    </message>
    <message>
        <source>Bildersuche abgeschlossen</source>
        <translation>Bildersuche abgeschlossen</translation>
    </message>
    <message>
        <source>Bilder anpassen oder Berechnung starten</source>
        <translation>Bilder anpassen oder Berechnung starten</translation>
    </message>
    <message>
        <source>Progress Stapelverarbeitung starten</source>
        <translation>Stapelverarbeitung startet</translation>
    </message>
    <message>
        <source>kleiner als 500 Pixel</source>
        <translation>kleiner als 500 Pixel</translation>
    </message>
    <message>
        <source>nicht lesbar</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>%1 nicht aufgenommen: %2</source>
        <translation>%1 nicht aufgenommen: %2</translation>
    </message>
    <message>
        <source>Kein Bild des Quellordners konnte aufgenommen werden (die Gründe stehen unten).</source>
        <translation>Kein Bild des Quellordners konnte aufgenommen werden (die Gründe stehen unten).</translation>
    </message>
</context>
<context>
    <name>HDRBenchmarkWindow</name>
    <message>
        <source>Benchmark Window Title</source>
        <translation>Benchmark</translation>
    </message>
    <message>
        <source>Benchmark Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>tooltip BenchnarkWindow verlassen</source>
        <translation>Beendet den Benchmark</translation>
    </message>
</context>
<context>
    <name>HDRExifDockwidget</name>
    <message>
        <source>GPS auf Google Maps öffnen</source>
        <translation>GPS auf Google Maps öffnen</translation>
    </message>
    <message>
        <source>tooltip GPS auf Google Maps öffnen</source>
        <translation>Zeigt den Aufnahmeort auf einer Webkarte</translation>
    </message>
</context>
<context>
    <name>HDRExposureDockWidget</name>
    <message>
        <source>HDR WeightPresets</source>
        <translation>Gewichtungsvorgaben</translation>
    </message>
    <message>
        <source>HDRExposureDockWidget tavrin</source>
        <translation>&lt;b&gt;Belichtung&lt;/b&gt;&lt;br&gt;Das Bild der Reihe mit seiner Gewichtungsmap. Schalten Sie es ein oder aus, stellen Sie sein globales Gewicht und seinen Belichtungswert ein; ein Klick auf ein Vorschaubild zeigt es in der Vorschau.</translation>
    </message>
    <message numerus="yes">
        <source>Belichtungsreihe mit %n Bild(ern)</source>
        <translation>
            <numerusform>Belichtungsreihe mit %n Bild</numerusform>
            <numerusform>Belichtungsreihe mit %n Bildern</numerusform>
        </translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Belichtungsreihe</translation>
    </message>
    <message>
        <source>tooltip HDRWeightPreset Groupbox</source>
        <translation>Gewichte der Belichtungen nach einer Regel</translation>
    </message>
    <message>
        <source>HDR WeightPreset custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>HDR WeightPreset equal</source>
        <translation>Gleich</translation>
    </message>
    <message>
        <source>HDR WeightPreset Luminance</source>
        <translation>Luminanz</translation>
    </message>
    <message>
        <source>HDR WeightPreset Congruence</source>
        <translation>Kongruenz</translation>
    </message>
    <message>
        <source>HDR WeightPreset LuminanceCongruence</source>
        <translation>Luminanz und Kongruenz</translation>
    </message>
    <message>
        <source>tooltip Belichtungsreihenbild an/aus</source>
        <translation>Schaltet die Belichtung für die Berechnung ein oder aus</translation>
    </message>
</context>
<context>
    <name>HDRExposureGroupBox</name>
    <message>
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>Synthetisch</source>
        <translation>Synthetisch</translation>
    </message>
    <message>
        <source>Globales Gewicht</source>
        <translation>Globales Gewicht</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>stark</translation>
    </message>
    <message>
        <source>Belichtungswert</source>
        <translation>Belichtungswert</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dunkel</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>hell</translation>
    </message>
    <message>
        <source>tooltip Belichtungsreihenbild</source>
        <translation>Die Belichtung: Klick zeigt sie in der Vorschau</translation>
    </message>
    <message>
        <source>tooltip Gewichtungsbild</source>
        <translation>Ihre Gewichtungsmap: Klick zeigt sie in der Vorschau</translation>
    </message>
    <message>
        <source>tooltip Synthetisch checkbox</source>
        <translation>Eine aus dem Master erzeugte synthetische Belichtung</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation>Bild entfernen</translation>
    </message>
    <message>
        <source>tooltip Global weight slider</source>
        <translation>Wie stark diese Belichtung in das Ergebnis eingeht</translation>
    </message>
    <message>
        <source>tooltip EV slider</source>
        <translation>Macht die Belichtung dunkler oder heller</translation>
    </message>
</context>
<context>
    <name>HDRHistogramDockWidget</name>
    <message>
        <source>Luminanz</source>
        <translation>Luminanz</translation>
    </message>
    <message>
        <source>tooltip Histogramm Luminanz</source>
        <translation>Luminanzkurve zeigen</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>tooltip Histogramm Rotanteil</source>
        <translation>Rotanteil zeigen</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>tooltip Histogramm Grünanteil</source>
        <translation>Grünanteil zeigen</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>tooltip Histogramm Blauanteil</source>
        <translation>Blauanteil zeigen</translation>
    </message>
    <message>
        <source>kumulativ</source>
        <translation>kumulativ</translation>
    </message>
    <message>
        <source>tooltip Histogramm kumulativ</source>
        <translation>Histogramm von dunkel nach hell aufsummiert zeigen</translation>
    </message>
</context>
<context>
    <name>HDRHistoryView</name>
    <message>
        <source>History</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Bilder</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>tooltip History Bilder</source>
        <translation>Zeigt die bearbeiteten Bilder</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projekte</translation>
    </message>
    <message>
        <source>tooltip History Projekte</source>
        <translation>Zeigt die gespeicherten Projekte</translation>
    </message>
    <message>
        <source>Heute</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Letzte 7 Tage</source>
        <translation>Letzte 7 Tage</translation>
    </message>
    <message>
        <source>Letzte 30 Tage</source>
        <translation>Letzte 30 Tage</translation>
    </message>
    <message>
        <source>Letzte 90 Tage</source>
        <translation>Letzte 90 Tage</translation>
    </message>
    <message>
        <source>Letztes Jahr</source>
        <translation>Letztes Jahr</translation>
    </message>
    <message>
        <source>Alle Einträge</source>
        <translation>Alle Einträge</translation>
    </message>
    <message>
        <source>tooltip History Zeitraum</source>
        <translation>Zeigt nur Einträge dieses Zeitraums</translation>
    </message>
    <message>
        <source>Automatisch</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>tooltip History Automatisch</source>
        <translation>Läuft von selbst durch die Einträge</translation>
    </message>
    <message>
        <source>tooltip History Anfang</source>
        <translation>Zum ersten Eintrag</translation>
    </message>
    <message>
        <source>tooltip History Seite zurück</source>
        <translation>Eine Seite zurück</translation>
    </message>
    <message>
        <source>tooltip History zurück</source>
        <translation>Ein Eintrag zurück</translation>
    </message>
    <message>
        <source>tooltip History vor</source>
        <translation>Ein Eintrag vor</translation>
    </message>
    <message>
        <source>tooltip History Seite vor</source>
        <translation>Eine Seite vor</translation>
    </message>
    <message>
        <source>tooltip History Ende</source>
        <translation>Zum letzten Eintrag</translation>
    </message>
    <message>
        <source>History löschen</source>
        <translation>History löschen</translation>
    </message>
    <message>
        <source>tooltip History löschen</source>
        <translation>Löscht alle History-Einträge</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>tooltip History schließen</source>
        <translation>Schließt die History</translation>
    </message>
    <message>
        <source>History löschen?</source>
        <translation>History löschen?</translation>
    </message>
    <message>
        <source>Wollen Sie alle History Einträge endgültig löschen?</source>
        <translation>Wollen Sie alle History Einträge endgültig löschen?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Eintrag</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>Auflösung</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation>Megapixel</translation>
    </message>
    <message>
        <source>Kameradaten</source>
        <translation>Kameradaten</translation>
    </message>
    <message>
        <source>Hinzugefügt</source>
        <translation>Hinzugefügt</translation>
    </message>
    <message>
        <source>keine Einträge gefunden</source>
        <translation>keine Einträge gefunden</translation>
    </message>
</context>
<context>
    <name>HDRImagePreview</name>
    <message>
        <source>Zoomfaktor</source>
        <translation>Zoomfaktor</translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation>kleiner</translation>
    </message>
    <message>
        <source>größer</source>
        <translation>größer</translation>
    </message>
    <message>
        <source>Abkürzung Megapixel</source>
        <translation>MP</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Vorschaumodus an/aus</source>
        <translation>Vorschaumodus an/aus</translation>
    </message>
    <message>
        <source>Echtzeitberechnung an/aus</source>
        <translation>Echtzeitberechnung an/aus</translation>
    </message>
    <message>
        <source>neu berechnen</source>
        <translation>neu berechnen</translation>
    </message>
    <message>
        <source>Tooltip DisplayQuality</source>
        <translation>Anzeigequalität: schnelle oder geglättete Darstellung des Vorschaubilds</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>passende Größe</source>
        <translation>passende Größe</translation>
    </message>
    <message>
        <source>Zusatzfunktionen ein-/ausblenden</source>
        <translation>Zusatzfunktionen ein-/ausblenden</translation>
    </message>
    <message>
        <source>horizontal spiegeln COLOR SILVER</source>
        <translation>horizontal spiegeln</translation>
    </message>
    <message>
        <source>vertikal spiegeln COLOR SILVER</source>
        <translation>vertikal spiegeln</translation>
    </message>
    <message>
        <source>90 Grad nach links drehen COLOR SILVER</source>
        <translation>90 Grad nach links drehen</translation>
    </message>
    <message>
        <source>90 Grad nach rechts drehen COLOR SILVER</source>
        <translation>90 Grad nach rechts drehen</translation>
    </message>
</context>
<context>
    <name>HDRInfoDialog</name>
    <message>
        <source>Informationen</source>
        <translation>Informationen</translation>
    </message>
</context>
<context>
    <name>HDRMainWindow</name>
    <message>
        <source>Tavrin Kelvanis Start</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;center&gt;&lt;p&gt;&lt;img src=&quot;images/startup.png&quot;&gt;&lt;/p&gt;&lt;h2&gt;Willkommen bei Tavrin Kelvanis 3&lt;/h2&gt;&lt;p&gt;Laden Sie ein Bild &amp;uuml;ber &lt;b&gt;Datei &amp;gt; Einzelbild laden&lt;/b&gt; oder ziehen Sie es in das Fenster. W&amp;auml;hlen Sie danach eine Voreinstellung und verfeinern Sie das Ergebnis im Expertenmodus.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;Homepage, Anleitungen und Neuigkeiten&lt;/a&gt;&lt;/p&gt;&lt;/center&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Tavrin-Kelvanis Projektdatei</source>
        <translation>Tavrin-Kelvanis Projektdatei</translation>
    </message>
    <message>
        <source>Automatisch gespeichertes Projekt</source>
        <translation>Automatisch gespeichertes Projekt</translation>
    </message>
    <message>
        <source>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</source>
        <translation>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Startseite</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>Projekt öffnen...</source>
        <translation>Projekt öffnen...</translation>
    </message>
    <message>
        <source>Beispiel laden</source>
        <translation>Beispiel laden</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Projekt speichern unter...</source>
        <translation>Projekt speichern unter...</translation>
    </message>
    <message>
        <source>tavrin kelvanis Einzelbild laden...</source>
        <translation>Einzelbild laden...</translation>
    </message>
    <message>
        <source>Bilddaten-Browser...</source>
        <translation>Bilddaten-Browser...</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern...</source>
        <translation>Ergebnisbild speichern...</translation>
    </message>
    <message>
        <source>Ergebnisbild drucken...</source>
        <translation>Ergebnisbild drucken...</translation>
    </message>
    <message>
        <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der &apos;kelvanis&apos;-Produktfamilie.</source>
        <translation>Überträgt das aktuelle Bild an die ausgewählte Anwendung der &apos;kelvanis&apos;-Produktfamilie.</translation>
    </message>
    <message>
        <source>Wählen Sie eine Anwendung der &apos;kelvanis&apos;-Produktfamilie für die Übertragung.</source>
        <translation>Wählen Sie eine Anwendung der &apos;kelvanis&apos;-Produktfamilie für die Übertragung.</translation>
    </message>
    <message>
        <source>Ergebnisbild extern öffnen</source>
        <translation>Ergebnisbild extern öffnen</translation>
    </message>
    <message>
        <source>Undopunkt setzen</source>
        <translation>Undopunkt setzen</translation>
    </message>
    <message>
        <source>Undopunkt holen</source>
        <translation>Undopunkt holen</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Zeitleiste</translation>
    </message>
    <message>
        <source>Bildsequenz Player</source>
        <translation>Bildsequenz Player</translation>
    </message>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama Viewer</translation>
    </message>
    <message>
        <source>Compare Window</source>
        <translation>Vergleichsfenster</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Raw Adjust Window</source>
        <translation>RAW-Anpassung</translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation>Tonemapping/Post-Processing</translation>
    </message>
    <message>
        <source>RAW-Entwicklung tavrin...</source>
        <translation>RAW-Entwicklung...</translation>
    </message>
    <message>
        <source>Fenster zurücksetzen</source>
        <translation>Fenster zurücksetzen</translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>Stapelverarbeitung...</source>
        <translation>Stapelverarbeitung...</translation>
    </message>
    <message>
        <source>Tavrin Kelvanis Homepage</source>
        <translation>Tavrin Kelvanis Homepage</translation>
    </message>
    <message>
        <source>Tavrin Kelvanis updatePage</source>
        <translation>Tavrin Kelvanis Aktualisierungen</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation>Benchmark</translation>
    </message>
    <message>
        <source>Über Tavrin Kelvanis...</source>
        <translation>Über Tavrin Kelvanis...</translation>
    </message>
    <message>
        <source>Informationsfenster</source>
        <translation>Informationsfenster</translation>
    </message>
    <message>
        <source>Exif</source>
        <translation>Exif-Informationen</translation>
    </message>
    <message>
        <source>Histogramm</source>
        <translation>Histogramm</translation>
    </message>
    <message>
        <source>Interface ein/ausblenden</source>
        <translation>Interface ein/ausblenden</translation>
    </message>
    <message>
        <source>StyleSheet %1</source>
        <translation>Stil %1</translation>
    </message>
    <message>
        <source>StyleSheet free</source>
        <translation>Freier Stil</translation>
    </message>
    <message>
        <source>Addon importieren</source>
        <translation>Addon importieren</translation>
    </message>
    <message>
        <source>Addon entfernen</source>
        <translation>Addon entfernen</translation>
    </message>
    <message>
        <source>Addon Informationen</source>
        <translation>Addon-Informationen</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Projekte...</source>
        <translation>Projekte...</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Styles...</source>
        <translation>Stile...</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Addons</source>
        <translation>Addons</translation>
    </message>
    <message>
        <source>Werkzeugleiste</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Bildfunktionen</source>
        <translation>Bildfunktionen</translation>
    </message>
    <message>
        <source>32-Bit</source>
        <translation>64-Bit</translation>
    </message>
    <message>
        <source>StyleSheet 1</source>
        <translation>StyleSheet 1</translation>
    </message>
    <message>
        <source>StyleSheet 2</source>
        <translation>StyleSheet 2</translation>
    </message>
    <message>
        <source>StyleSheet 3</source>
        <translation>StyleSheet 3</translation>
    </message>
    <message>
        <source>StyleSheet 4</source>
        <translation>StyleSheet 4</translation>
    </message>
    <message>
        <source>StyleSheet 5</source>
        <translation>StyleSheet 5</translation>
    </message>
    <message>
        <source>StyleSheet 6</source>
        <translation>StyleSheet 6</translation>
    </message>
    <message>
        <source>StyleSheet 7</source>
        <translation>StyleSheet 7</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Datei nicht gefunden</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Datei nicht lesbar</source>
        <translation>Datei nicht lesbar</translation>
    </message>
    <message>
        <source>MyImage</source>
        <translation>MeinBild</translation>
    </message>
    <message>
        <source>HomepageURL TAVRIN NORMAL</source>
        <translation>https://www.tavrin-kelvanis.example/</translation>
    </message>
    <message>
        <source>UpdatepageURL TAVRIN NORMAL</source>
        <translation>https://www.tavrin-kelvanis.example/update/</translation>
    </message>
    <message>
        <source>Homepage URL</source>
        <translation>CODE_HOMEPAGEURLde/</translation>
    </message>
    <message>
        <source>UpdatePage URL</source>
        <translation>CODE_UPDATEPAGEURLde/</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>Dateifehler:</translation>
    </message>
    <message>
        <source>konnte nicht erstellt werden</source>
        <translation>konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</source>
        <translation>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
        <translation>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</translation>
    </message>
    <message>
        <source>Speichern erfolgreich</source>
        <translation>Speichern erfolgreich</translation>
    </message>
    <message>
        <source>wird als 8-Bit .tif gespeichert.</source>
        <translation>wird als 8-Bit .tif gespeichert.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .png gespeichert.</source>
        <translation>wird als 8-Bit .png gespeichert.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .jpg gespeichert.</source>
        <translation>wird als 8-Bit .jpg gespeichert.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .tiff gespeichert.</source>
        <translation>wird als 16-Bit .tiff gespeichert.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .png gespeichert.</source>
        <translation>wird als 16-Bit .png gespeichert.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .jp2 gespeichert.</source>
        <translation>wird als 16-Bit .jp2 gespeichert.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .tif32 gespeichert.</source>
        <translation>wird als 32-Bit .tif32 gespeichert.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .pfm gespeichert.</source>
        <translation>wird als 32-Bit .pfm gespeichert.</translation>
    </message>
    <message>
        <source>wird als HDR .hdr gespeichert.</source>
        <translation>wird als HDR .hdr gespeichert.</translation>
    </message>
    <message>
        <source>wird als OpenEXR .exr gespeichert.</source>
        <translation>wird als OpenEXR .exr gespeichert.</translation>
    </message>
    <message>
        <source>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</source>
        <translation>Der gewählte Ausschnitt ist kleiner als die Mindestgröße und wird angepasst.</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Ambient</source>
        <translation>Rahmenfarbe: Umgebung</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Graukarte</source>
        <translation>Rahmenfarbe: Graukarte</translation>
    </message>
    <message>
        <source>tavrin kelvanis Einzelbild laden</source>
        <translation>Einzelbild laden</translation>
    </message>
    <message>
        <source>Bildsequenz laden</source>
        <translation>Bildsequenz laden</translation>
    </message>
    <message>
        <source>Die Bilddatei %1 ist beschädigt oder unvollständig.</source>
        <translation>Die Bilddatei %1 ist beschädigt oder unvollständig.</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern</source>
        <translation>Ergebnisbild speichern</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen für SendTo?</source>
        <translation>Die Vorschau ist aktiv. Soll das Bild vor dem Senden in voller Größe neu berechnet werden?</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen?</source>
        <translation>Die Vorschau ist aktiv. Soll das Bild vor dem Speichern in voller Größe neu berechnet werden?</translation>
    </message>
    <message>
        <source>Speichern wird vorbereitet.</source>
        <translation>Speichern wird vorbereitet.</translation>
    </message>
    <message>
        <source>Berechne Post Processing</source>
        <translation>Post-Processing wird berechnet</translation>
    </message>
    <message>
        <source>HDR Algorithmen</source>
        <translation>HDR-Algorithmen</translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Belichtungsreihe</translation>
    </message>
    <message>
        <source>Exif-Informationen</source>
        <translation>Exif-Informationen</translation>
    </message>
    <message>
        <source>HDR-Histogramm</source>
        <translation>HDR-Histogramm</translation>
    </message>
    <message>
        <source>Bilddaten werden gespiegelt</source>
        <translation>Bilddaten werden gespiegelt</translation>
    </message>
    <message>
        <source>Bilddaten werden gedreht</source>
        <translation>Bilddaten werden gedreht</translation>
    </message>
    <message>
        <source>Projektdateien unvollständig.</source>
        <translation>Projektdateien unvollständig.</translation>
    </message>
    <message>
        <source>Projektdateien sind nicht kompatibel.</source>
        <translation>Projektdateien sind nicht kompatibel.</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Projekt laden</translation>
    </message>
    <message>
        <source>MyProject</source>
        <translation>MyProject</translation>
    </message>
    <message>
        <source>Projekt überschreiben nicht nöglich</source>
        <translation>Projekt überschreiben nicht möglich</translation>
    </message>
    <message>
        <source>Beispielprojekte können nicht überschrieben werden.</source>
        <translation>Beispielprojekte können nicht überschrieben werden.</translation>
    </message>
    <message>
        <source>Die Datei %1 existiert bereits.
Soll sie überschrieben werden?</source>
        <translation>Die Datei %1 existiert bereits.
Soll sie überschrieben werden?</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert. Speichern?</source>
        <translation>Projekt nicht gespeichert. Speichern?</translation>
    </message>
    <message>
        <source>Undo-Speicherplatz</source>
        <translation>Undo-Speicherplatz</translation>
    </message>
    <message>
        <source>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</source>
        <translation>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Voreinstellungen</translation>
    </message>
    <message>
        <source>Timeline Window</source>
        <translation>Zeitleiste</translation>
    </message>
    <message>
        <source>Dieses Addon ist nicht kompatibel zu</source>
        <translation>Dieses Addon ist nicht kompatibel zu</translation>
    </message>
    <message>
        <source>Dieses Addon benötigt mindestens die Programmversion</source>
        <translation>Dieses Addon benötigt mindestens die Programmversion</translation>
    </message>
    <message>
        <source>Ihre Programmversion ist</source>
        <translation>Ihre Programmversion ist</translation>
    </message>
    <message>
        <source>Das Addon wurde nicht importiert:</source>
        <translation>Das Addon wurde nicht importiert:</translation>
    </message>
    <message>
        <source>Addon importiert</source>
        <translation>Addon importiert</translation>
    </message>
    <message>
        <source>Das Addon wurde erfolgtreich importiert.</source>
        <translation>Das Addon wurde erfolgtreich importiert.</translation>
    </message>
    <message>
        <source>NEUSTART erforderlich:</source>
        <translation>NEUSTART erforderlich:</translation>
    </message>
    <message>
        <source>Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut.</source>
        <translation>Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut.</translation>
    </message>
    <message>
        <source>Das Addon wurde nicht vollständig importiert. Diese Dateien fehlen:</source>
        <translation>Das Addon wurde nicht vollständig importiert. Diese Dateien fehlen:</translation>
    </message>
    <message>
        <source>Es konnten keine importierten Addons gefunden werden.</source>
        <translation>Es konnten keine importierten Addons gefunden werden.</translation>
    </message>
    <message>
        <source>Addon</source>
        <translation>Addon</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>aktiv</translation>
    </message>
    <message>
        <source>deaktiviert</source>
        <translation>deaktiviert</translation>
    </message>
    <message>
        <source>erfordert</source>
        <translation>erfordert</translation>
    </message>
    <message>
        <source>veränderte Dateien wurden festgestellt.</source>
        <translation>veränderte Dateien wurden festgestellt.</translation>
    </message>
    <message>
        <source>NEUSTART erforderlich</source>
        <translation>NEUSTART erforderlich</translation>
    </message>
    <message>
        <source>Aktivierung</source>
        <translation>Aktivierung</translation>
    </message>
    <message>
        <source>Deaktivierung</source>
        <translation>Deaktivierung</translation>
    </message>
    <message>
        <source>Addon Information</source>
        <translation>Addon-Information</translation>
    </message>
    <message>
        <source>Wollen Sie das Addon wirklich entfernen?</source>
        <translation>Wollen Sie das Addon wirklich entfernen?</translation>
    </message>
    <message>
        <source>Das Addon wurde nicht entfernt:</source>
        <translation>Das Addon wurde nicht entfernt:</translation>
    </message>
    <message>
        <source>Addon entfernt</source>
        <translation>Addon entfernt</translation>
    </message>
    <message>
        <source>Das Addon wurde erfolgtreich entfernt.</source>
        <translation>Das Addon wurde erfolgtreich entfernt.</translation>
    </message>
    <message>
        <source>Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam.</source>
        <translation>Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam.</translation>
    </message>
    <message>
        <source>Bitte nur eine Datei einladen.</source>
        <translation>Bitte nur eine Datei einladen.</translation>
    </message>
    <message>
        <source>Programm auswählen</source>
        <translation>Programm auswählen</translation>
    </message>
    <message>
        <source>Programme</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Der Exportordner kann nicht verwendet werden:</source>
        <translation>Der Exportordner kann nicht verwendet werden:</translation>
    </message>
    <message>
        <source>Bilddaten werden zugeschnitten</source>
        <translation>Bilddaten werden zugeschnitten</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher vorhanden.</source>
        <translation>Nicht genug Arbeitsspeicher vorhanden.</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Tiefenkarte speichern</translation>
    </message>
    <message>
        <source>Tiefenkarte wird gespeichert</source>
        <translation>Tiefenkarte wird gespeichert</translation>
    </message>
    <message>
        <source>Nicht genug RAM zum Speichern verfügbar.</source>
        <translation>Nicht genug RAM zum Speichern verfügbar.</translation>
    </message>
    <message>
        <source>Belichtungsreihe exportieren</source>
        <translation>Belichtungsreihe exportieren</translation>
    </message>
    <message>
        <source>Belichtungsreihe wird erzeugt.</source>
        <translation>Belichtungsreihe wird erzeugt.</translation>
    </message>
    <message>
        <source>Automatisch öffnen</source>
        <translation>Automatisch öffnen</translation>
    </message>
    <message>
        <source>Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?</source>
        <translation>Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?</translation>
    </message>
    <message>
        <source>Belichtungsreihe wird exportiert.</source>
        <translation>Belichtungsreihe wird exportiert.</translation>
    </message>
    <message>
        <source>Masterdark</source>
        <translation>Masterdark</translation>
    </message>
    <message>
        <source>Masterflat</source>
        <translation>Masterflat</translation>
    </message>
    <message>
        <source>Masterlight</source>
        <translation>Masterlight</translation>
    </message>
    <message>
        <source>gestapeltes Bild speichern</source>
        <translation>gestapeltes Bild speichern</translation>
    </message>
    <message>
        <source>Gestapeltes Bild einladen</source>
        <translation>Gestapeltes Bild einladen</translation>
    </message>
    <message>
        <source>Wollen Sie das gestapelte Ergebnisbild einladen?</source>
        <translation>Wollen Sie das gestapelte Ergebnisbild einladen?</translation>
    </message>
    <message>
        <source>Video speichern</source>
        <translation>Video speichern</translation>
    </message>
    <message>
        <source>Speicherpfad auswählen</source>
        <translation>Speicherpfad auswählen</translation>
    </message>
    <message>
        <source>Erstellt mit</source>
        <translation>Erstellt mit</translation>
    </message>
    <message>
        <source>Eine neue Version ist verfügbar</source>
        <translation>Eine neue Version ist verfügbar</translation>
    </message>
    <message>
        <source>Zum Download bitte den Link anklicken</source>
        <translation>Zum Download bitte den Link anklicken</translation>
    </message>
    <message>
        <source>Update-Information</source>
        <translation>Update-Information</translation>
    </message>
    <message>
        <source>Neuigkeiten</source>
        <translation>Neuigkeiten</translation>
    </message>
    <message>
        <source>Nicht genug Speicher für das Stacking-Ergebnisbild</source>
        <translation>Nicht genug Speicher für das Stacking-Ergebnisbild</translation>
    </message>
    <message>
        <source>Nicht genug Speicher für die Bildverrechnung</source>
        <translation>Nicht genug Speicher für die Bildverrechnung</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert: %1 ist belegt. Bitte umbenennen oder entfernen.</source>
        <translation>Projekt nicht gespeichert: %1 ist belegt. Bitte umbenennen oder entfernen.</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert: %1 wird gerade von einem anderen laufenden Programm gespeichert. Bitte später erneut versuchen.</source>
        <translation>Projekt nicht gespeichert: %1 wird gerade von einem anderen laufenden Programm gespeichert. Bitte später erneut versuchen.</translation>
    </message>
    <message>
        <source>Projekt nicht geöffnet: %1 wird gerade von einem anderen laufenden Programm gespeichert. Bitte später erneut versuchen.</source>
        <translation>Projekt nicht geöffnet: %1 wird gerade von einem anderen laufenden Programm gespeichert. Bitte später erneut versuchen.</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert: Ein anderes laufendes Programm gibt %1 nicht frei. Bitte später erneut versuchen.</source>
        <translation>Projekt nicht gespeichert: Ein anderes laufendes Programm gibt %1 nicht frei. Bitte später erneut versuchen.</translation>
    </message>
    <message>
        <source>Projekt nicht geöffnet: %1 ist belegt. Bitte umbenennen oder entfernen.</source>
        <translation>Projekt nicht geöffnet: %1 ist belegt. Bitte umbenennen oder entfernen.</translation>
    </message>
    <message>
        <source>Projekt nicht geöffnet: Ein anderes laufendes Programm gibt %1 nicht frei. Bitte später erneut versuchen.</source>
        <translation>Projekt nicht geöffnet: Ein anderes laufendes Programm gibt %1 nicht frei. Bitte später erneut versuchen.</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert: Der Name %1 ist zu lang. Bitte einen kürzeren Namen wählen.</source>
        <translation>Projekt nicht gespeichert: Der Name %1 ist zu lang. Bitte einen kürzeren Namen wählen.</translation>
    </message>
    <message>
        <source>Undo-Punkt %1 nicht gespeichert: %2 konnte nicht gelesen werden (%3). Das Projekt enthält die Undo-Punkte davor.</source>
        <translation>Undo-Punkt %1 nicht gespeichert: %2 konnte nicht gelesen werden (%3). Das Projekt enthält die Undo-Punkte davor.</translation>
    </message>
    <message>
        <source>Der aktuelle Stand konnte nicht als Undo-Punkt gesichert werden: %1. Der ältere Undo-Punkt wurde deshalb nicht geladen.</source>
        <translation>Der aktuelle Stand konnte nicht als Undo-Punkt gesichert werden: %1. Der ältere Undo-Punkt wurde deshalb nicht geladen.</translation>
    </message>
    <message>
        <source>Undo-Punkt %1 nicht gespeichert: %2 konnte nicht gelesen werden (%3). Das Projekt enthält keinen Undo-Punkt.</source>
        <translation>Undo-Punkt %1 nicht gespeichert: %2 konnte nicht gelesen werden (%3). Das Projekt enthält keinen Undo-Punkt.</translation>
    </message>
    <message>
        <source>Undo-Punkt %1 nicht geladen: %2 konnte nicht gelesen werden (%3).</source>
        <translation>Undo-Punkt %1 nicht geladen: %2 konnte nicht gelesen werden (%3).</translation>
    </message>
    <message>
        <source>Undo-Punkt %1 nicht geladen: %2 konnte nicht geschrieben werden (%3).</source>
        <translation>Undo-Punkt %1 nicht geladen: %2 konnte nicht geschrieben werden (%3).</translation>
    </message>
    <message>
        <source>Das nächste Speichern behält keinen Undo-Punkt.</source>
        <translation>Das nächste Speichern behält keinen Undo-Punkt.</translation>
    </message>
    <message>
        <source>Das nächste Speichern behält nur die Undo-Punkte davor.</source>
        <translation>Das nächste Speichern behält nur die Undo-Punkte davor.</translation>
    </message>
    <message>
        <source>Der zuletzt gespeicherte Stand liegt in %1.</source>
        <translation>Der zuletzt gespeicherte Stand liegt in %1.</translation>
    </message>
    <message>
        <source>Projekt nicht geöffnet: %1 ist der neueste gespeicherte Stand, doch die Ordner daneben sind nicht so, wie eine Speicherung sie hinterlässt. Bitte den Datenträger prüfen.</source>
        <translation>Projekt nicht geöffnet: %1 ist der neueste gespeicherte Stand, doch die Ordner daneben sind nicht so, wie eine Speicherung sie hinterlässt. Bitte den Datenträger prüfen.</translation>
    </message>
    <message>
        <source>Projekt nicht geöffnet: %1.</source>
        <translation>Projekt nicht geöffnet: %1.</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert: %1.</source>
        <translation>Projekt nicht gespeichert: %1.</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert: %1 ist der neueste gespeicherte Stand, doch die Ordner daneben sind nicht so, wie eine Speicherung sie hinterlässt. Bitte den Datenträger prüfen.</source>
        <translation>Projekt nicht gespeichert: %1 ist der neueste gespeicherte Stand, doch die Ordner daneben sind nicht so, wie eine Speicherung sie hinterlässt. Bitte den Datenträger prüfen.</translation>
    </message>
    <message>
        <source>Die unvollständige Kopie %1 konnte nicht entfernt werden (%2).</source>
        <translation>Die unvollständige Kopie %1 konnte nicht entfernt werden (%2).</translation>
    </message>
</context>
<context>
    <name>HDROperatorDockWidget</name>
    <message>
        <source>individuell</source>
        <translation>individuell</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>scharf</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>weich</translation>
    </message>
    <message>
        <source>sehr weich</source>
        <translation>sehr weich</translation>
    </message>
    <message>
        <source>HDR Presets</source>
        <translation>HDR-Voreinstellungen</translation>
    </message>
    <message>
        <source>HDROperatorDockWidget tavrin</source>
        <translation>&lt;h3&gt;HDR-Methode&lt;/h3&gt;&lt;p&gt;Hier wird festgelegt, wie die Belichtungsreihe zu einem HDR-Bild verschmolzen wird: Methode, Fusion und Szenario, die Glättung der Gewichte, die Geisterbildkorrektur für bewegte Motive, die Tiefenkarte und die Kompression der HDR-Dynamik. Jede Änderung berechnet das Bild neu.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDR Methode</source>
        <translation>HDR-Methode</translation>
    </message>
    <message>
        <source>Szenario</source>
        <translation>Szenario</translation>
    </message>
    <message>
        <source>Metrik: Tageslicht</source>
        <translation>Metrik: Tageslicht</translation>
    </message>
    <message>
        <source>Metrik: Landschaft</source>
        <translation>Metrik: Landschaft</translation>
    </message>
    <message>
        <source>Metrik: blaue Stunde</source>
        <translation>Metrik: blaue Stunde</translation>
    </message>
    <message>
        <source>Metrik: Architektur</source>
        <translation>Metrik: Architektur</translation>
    </message>
    <message>
        <source>Metrik: Innenraum</source>
        <translation>Metrik: Innenraum</translation>
    </message>
    <message>
        <source>Metrik: Nachtaufnahme</source>
        <translation>Metrik: Nachtaufnahme</translation>
    </message>
    <message>
        <source>Diskrete Fusion (standard)</source>
        <translation>Diskrete Fusion (Standard)</translation>
    </message>
    <message>
        <source>Integrale Fusion (Ultra HDR)</source>
        <translation>Integrale Fusion (Ultra HDR)</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>Geisterbildkorrektur</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>lokale Bewegungserkennung</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation>Landschaft/Himmel</translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation>Straßen/Gebäude</translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation>Menschen/Tiere</translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation>Sportwagen/Feuer</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>stark</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Schärfe</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>360-Grad-Panorama</translation>
    </message>
    <message>
        <source>Tiefenkarte</source>
        <translation>Tiefenkarte</translation>
    </message>
    <message>
        <source>Tiefenkarte invertieren</source>
        <translation>Tiefenkarte invertieren</translation>
    </message>
    <message>
        <source>Depthmap Glättung</source>
        <translation>Glättung der Tiefenkarte</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Tiefenkarte speichern</translation>
    </message>
    <message>
        <source>HDR-Dynamik</source>
        <translation>HDR-Dynamik</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Kompression</translation>
    </message>
    <message>
        <source>Hochkontrast</source>
        <translation>Hochkontrast</translation>
    </message>
    <message>
        <source>Optimal</source>
        <translation>Optimal</translation>
    </message>
    <message>
        <source>Komprimiert</source>
        <translation>Komprimiert</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>Dynamik: nur im Vollbild-Modus</source>
        <translation>Dynamik: nur in voller Bildgröße</translation>
    </message>
    <message>
        <source>Dynamik:</source>
        <translation>Dynamik:</translation>
    </message>
    <message>
        <source>automatische Geisterbildkorrektur aktivieren?</source>
        <translation>Automatische Geisterbildkorrektur aktivieren?</translation>
    </message>
    <message>
        <source>automatische Geisterbildkorrektur deaktivieren?</source>
        <translation>Automatische Geisterbildkorrektur deaktivieren?</translation>
    </message>
    <message>
        <source>Sollen die aktuellen Gewichte wirklich gelöscht und die automatische Geisterbildkorrektur aktiviert werden?</source>
        <translation>Sollen die aktuellen Gewichte wirklich gelöscht und die automatische Geisterbildkorrektur aktiviert werden?</translation>
    </message>
    <message>
        <source>Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur deaktiviert werden?</source>
        <translation>Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur deaktiviert werden?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>tooltip HDRPreset Groupbox</source>
        <translation>Voreinstellungen der gewählten HDR-Methode, die deren Regler auf bewährte Werte setzen</translation>
    </message>
    <message>
        <source>tooltip HDRSmoothing Groupbox</source>
        <translation>Regler der gewählten HDR-Methode, mit denen die Gewichte beim Verschmelzen der Belichtungen geglättet werden</translation>
    </message>
    <message>
        <source>tooltip HDRFusion Groupbox</source>
        <translation>Legt fest, wie die Belichtungsreihe zu einem HDR-Bild verschmolzen wird</translation>
    </message>
    <message>
        <source>tooltip 32-Bit HDR</source>
        <translation>Verschmilzt die Belichtungen zu einem 32-Bit-HDR-Bild</translation>
    </message>
    <message>
        <source>tooltip 64-Bit ultra HDR</source>
        <translation>Verschmilzt die Belichtungen mit 64-Bit-Genauigkeit zu einem Ultra-HDR-Bild</translation>
    </message>
    <message>
        <source>tooltip HDRFusion Metric Combobox</source>
        <translation>Wählt das Szenario, nach dem die Belichtungen gewichtet werden</translation>
    </message>
    <message>
        <source>tooltip HDRFusion Combobox</source>
        <translation>Wählt zwischen diskreter Fusion (Standard) und integraler Fusion für Ultra-HDR</translation>
    </message>
    <message>
        <source>tooltip Tiefenkarte invertieren checkbox</source>
        <translation>Kehrt die Tiefenkarte um, sodass Nähe und Ferne vertauscht werden</translation>
    </message>
    <message>
        <source>Tooltip Depthmap Smooth Slider</source>
        <translation>Wie stark die Tiefenkarte geglättet wird</translation>
    </message>
    <message>
        <source>tooltip Tiefenkarte speichern button</source>
        <translation>Speichert die Tiefenkarte als Bild</translation>
    </message>
    <message>
        <source>HDR Dynamik Slider Tooltip</source>
        <translation>Wie stark der Dynamikumfang des HDR-Bildes komprimiert wird</translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Hochkontrast Button</source>
        <translation>Stellt die Kompression passend zur Helligkeit des Bildes auf einen hohen Kontrast ein</translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Optimal Button</source>
        <translation>Stellt die Kompression passend zur Helligkeit des Bildes auf ein ausgewogenes Ergebnis ein</translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Komprimiert Button</source>
        <translation>Stellt die Kompression passend zur Helligkeit des Bildes auf eine starke Kompression ein</translation>
    </message>
    <message>
        <source>tooltip HDR Dynamik Label Tooltip</source>
        <translation>Zeigt die Kurve, mit der die HDR-Dynamik komprimiert wird</translation>
    </message>
    <message>
        <source>tooltip HDR Dynamik anzeige</source>
        <translation>Dynamikumfang des HDR-Bildes als Kontrastverhältnis und in Lichtwerten (EV)</translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Erkennt bewegte Motive in der Belichtungsreihe und unterdrückt Geisterbilder beim Verschmelzen</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Erkennt Bewegungen örtlich begrenzt, abgestimmt auf die daneben gewählte Art von Motiv</translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>Art der bewegten Motive, auf die die lokale Bewegungserkennung abgestimmt wird</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>Wie stark die Geisterbildkorrektur in das Bild eingreift</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>Wie scharf die Übergänge zwischen korrigierten und unveränderten Bereichen ausfallen</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>Behandelt die Bilder als 360-Grad-Panorama, sodass Ausrichtung und Geisterbildkorrektur über den linken und rechten Rand hinweg wirken</translation>
    </message>
    <message>
        <source>HDR Preset Durchschintt</source>
        <translation>Durchschnitt</translation>
    </message>
    <message>
        <source>HDR Preset Entropie scharf</source>
        <translation>Entropie (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie normal</source>
        <translation>Entropie (normal)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie weich</source>
        <translation>Entropie (weich)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie sehr weich</source>
        <translation>Entropie (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist scharf</source>
        <translation>Luminanz-Distanz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist normal</source>
        <translation>Luminanz-Distanz (normal)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist weich</source>
        <translation>Luminanz-Distanz (weich)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist sehr weich</source>
        <translation>Luminanz-Distanz (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix scharf</source>
        <translation>Farbmix (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix weich</source>
        <translation>Farbmix (weich)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix sehr weich</source>
        <translation>Farbmix (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr scharf</source>
        <translation>Luminanz-Entropie (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr weich</source>
        <translation>Luminanz-Entropie (weich)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr sehr weich</source>
        <translation>Luminanz-Entropie (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB scharf</source>
        <translation>Luminanz RGB (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB weich</source>
        <translation>Luminanz RGB (weich)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB sehr weich</source>
        <translation>Luminanz RGB (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset linLum scharf</source>
        <translation>lineare Luminanz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset linLum weich</source>
        <translation>lineare Luminanz (weich)</translation>
    </message>
    <message>
        <source>HDR Preset linLum sehr weich</source>
        <translation>lineare Luminanz (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset logLum scharf</source>
        <translation>logarithmische Luminanz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset logLum weich</source>
        <translation>logarithmische Luminanz (weich)</translation>
    </message>
    <message>
        <source>HDR Preset logLum sehr weich</source>
        <translation>logarithmische Luminanz (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum scharf</source>
        <translation>quadratische Luminanz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum weich</source>
        <translation>quadratische Luminanz (weich)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum sehr weich</source>
        <translation>quadratische Luminanz (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset Sat scharf</source>
        <translation>Farbsättigung (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset Sat weich</source>
        <translation>Farbsättigung (weich)</translation>
    </message>
    <message>
        <source>HDR Preset Sat sehr weich</source>
        <translation>Farbsättigung (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset absDist scharf</source>
        <translation>absolute Distanz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset absDist normal</source>
        <translation>absolute Distanz (normal)</translation>
    </message>
    <message>
        <source>HDR Preset absDist weich</source>
        <translation>absolute Distanz (weich)</translation>
    </message>
    <message>
        <source>HDR Preset absDist sehr weich</source>
        <translation>absolute Distanz (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset Detail scharf</source>
        <translation>Detail (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset Detail weich</source>
        <translation>Detail (weich)</translation>
    </message>
    <message>
        <source>HDR Preset Detail sehr weich</source>
        <translation>Detail (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail scharf</source>
        <translation>RGB-Detail (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail weich</source>
        <translation>RGB-Detail (weich)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail sehr weich</source>
        <translation>RGB-Detail (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist scharf</source>
        <translation>absolute RGB-Distanz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist normal</source>
        <translation>absolute RGB-Distanz (normal)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist weich</source>
        <translation>absolute RGB-Distanz (weich)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist sehr weich</source>
        <translation>absolute RGB-Distanz (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie scharf</source>
        <translation>maximale Entropie (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie normal</source>
        <translation>maximale Entropie (normal)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie weich</source>
        <translation>maximale Entropie (weich)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie sehr weich</source>
        <translation>maximale Entropie (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE scharf</source>
        <translation>Focus-Stacking MSE (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE weich</source>
        <translation>Focus-Stacking MSE (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE sehr weich</source>
        <translation>Focus-Stacking MSE (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE scharf</source>
        <translation>Focus-Stacking MCE (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE weich</source>
        <translation>Focus-Stacking MCE (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE sehr weich</source>
        <translation>Focus-Stacking MCE (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE scharf</source>
        <translation>Focus-Stacking Pyramide MSE (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE weich</source>
        <translation>Focus-Stacking Pyramide MSE (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE sehr weich</source>
        <translation>Focus-Stacking Pyramide MSE (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE scharf</source>
        <translation>Focus-Stacking Pyramide MCE (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE weich</source>
        <translation>Focus-Stacking Pyramide MCE (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE sehr weich</source>
        <translation>Focus-Stacking Pyramide MCE (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB scharf</source>
        <translation>Focus-Stacking RGB (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB weich</source>
        <translation>Focus-Stacking RGB (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB sehr weich</source>
        <translation>Focus-Stacking RGB (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar scharf</source>
        <translation>Focus-Stacking Varianz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar weich</source>
        <translation>Focus-Stacking Varianz (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar sehr weich</source>
        <translation>Focus-Stacking Varianz (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin scharf</source>
        <translation>Focus-Stacking linear (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin weich</source>
        <translation>Focus-Stacking linear (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin sehr weich</source>
        <translation>Focus-Stacking linear (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum scharf</source>
        <translation>Focus-Stacking Luminanz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum weich</source>
        <translation>Focus-Stacking Luminanz (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum sehr weich</source>
        <translation>Focus-Stacking Luminanz (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMTB scharf</source>
        <translation>Details entfernen MTB (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMTB normal</source>
        <translation>Details entfernen MTB (normal)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMTB weich</source>
        <translation>Details entfernen MTB (weich)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveLUM scharf</source>
        <translation>Details entfernen Luminanz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveLUM normal</source>
        <translation>Details entfernen Luminanz (normal)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveLUM weich</source>
        <translation>Details entfernen Luminanz (weich)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveRGB scharf</source>
        <translation>Details entfernen RGB (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveRGB normal</source>
        <translation>Details entfernen RGB (normal)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveRGB weich</source>
        <translation>Details entfernen RGB (weich)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM scharf</source>
        <translation>Details hervorheben Luminanz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM normal</source>
        <translation>Details hervorheben Luminanz (normal)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM weich</source>
        <translation>Details hervorheben Luminanz (weich)</translation>
    </message>
</context>
<context>
    <name>HDROperators.xml</name>
    <message>
        <source>Durchschnitt</source>
        <translation>Durchschnitt</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>tooltip Radius</source>
        <translation>Größe der Umgebung, die für das Gewicht eines Pixels ausgewertet wird</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>niedrig</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>Halo-Anpassung</source>
        <translation>Halo-Anpassung</translation>
    </message>
    <message>
        <source>tooltip Halo Anpassung</source>
        <translation>Wie stark Kanten beim Gewichten berücksichtigt werden, um Lichthöfe zu vermeiden</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>gering</translation>
    </message>
    <message>
        <source>stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf</source>
        <translation>stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf</translation>
    </message>
    <message>
        <source>Entrauschung</source>
        <translation>Entrauschung</translation>
    </message>
    <message>
        <source>tooltip Entrauschung</source>
        <translation>Unterdrückt Bildrauschen beim Verschmelzen der Belichtungen</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>scharf</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>weich</translation>
    </message>
    <message>
        <source>stop:0 #bfbfbf, stop:1 #3f3f3f</source>
        <translation>stop:0 #bfbfbf, stop:1 #3f3f3f</translation>
    </message>
    <message>
        <source>Nacht-Tag</source>
        <translation>Nacht-Tag</translation>
    </message>
    <message>
        <source>tooltip Nacht-Tag</source>
        <translation>Helligkeit, bei der die Belichtungen am stärksten zählen: links in dunklen, rechts in hellen Bildbereichen</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Nacht</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>stop:0 #07070f, stop:1 #efefcf</source>
        <translation>stop:0 #07070f, stop:1 #efefcf</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>tooltip Glättung</source>
        <translation>Wie weich die Übergänge zwischen den Belichtungen ausfallen</translation>
    </message>
    <message>
        <source>hart</source>
        <translation>hart</translation>
    </message>
    <message>
        <source>Entropie</source>
        <translation>Entropie</translation>
    </message>
    <message>
        <source>Luminanz Distanz</source>
        <translation>Luminanz-Distanz</translation>
    </message>
    <message>
        <source>Farbmix</source>
        <translation>Farbmix</translation>
    </message>
    <message>
        <source>Luminanz Entropie</source>
        <translation>Luminanz-Entropie</translation>
    </message>
    <message>
        <source>Luminanz RGB</source>
        <translation>Luminanz RGB</translation>
    </message>
    <message>
        <source>lineare Luminanz</source>
        <translation>lineare Luminanz</translation>
    </message>
    <message>
        <source>logarithmische Luminanz</source>
        <translation>logarithmische Luminanz</translation>
    </message>
    <message>
        <source>quadrische Luminanz</source>
        <translation>quadratische Luminanz</translation>
    </message>
    <message>
        <source>Farbsättigung</source>
        <translation>Farbsättigung</translation>
    </message>
    <message>
        <source>absolute Distanz</source>
        <translation>absolute Distanz</translation>
    </message>
    <message>
        <source>Focus Stacking MSE</source>
        <translation>Focus-Stacking MSE</translation>
    </message>
    <message>
        <source>tooltip Focus Radius</source>
        <translation>Größe der Umgebung, in der die Schärfe eines Pixels gemessen wird</translation>
    </message>
    <message>
        <source>Focus Stacking MCE</source>
        <translation>Focus-Stacking MCE</translation>
    </message>
    <message>
        <source>Focus Stacking Pyramid MSE</source>
        <translation>Focus-Stacking Pyramide MSE</translation>
    </message>
    <message>
        <source>Focus Glättung</source>
        <translation>Focus-Glättung</translation>
    </message>
    <message>
        <source>tooltip Focus Glättung</source>
        <translation>Wie weich die Übergänge zwischen den scharfen Bereichen der Bilder ausfallen</translation>
    </message>
    <message>
        <source>Focus Stacking Pyramid MCE</source>
        <translation>Focus-Stacking Pyramide MCE</translation>
    </message>
    <message>
        <source>Focus Stacking RGB</source>
        <translation>Focus-Stacking RGB</translation>
    </message>
    <message>
        <source>Focus Stacking Varianz</source>
        <translation>Focus-Stacking Varianz</translation>
    </message>
    <message>
        <source>Focus Stacking Lin</source>
        <translation>Focus-Stacking linear</translation>
    </message>
    <message>
        <source>Focus Stacking Lum</source>
        <translation>Focus-Stacking Luminanz</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRaverage</source>
        <translation>Verschmilzt die Belichtungen mit gleichen Gewichten zu ihrem Durchschnitt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRentropy</source>
        <translation>Gewichtet jedes Pixel nach dem Informationsgehalt seiner Helligkeit</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRdistance</source>
        <translation>Gewichtet jedes Pixel danach, wie nah seine Luminanz am mittleren Grau liegt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRrgrbgb</source>
        <translation>Gewichtet jedes Pixel nach dem Verhältnis seiner Farbkanäle zueinander</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRlumentropy</source>
        <translation>Gewichtet jedes Pixel nach der Entropie der Luminanz in seiner Umgebung</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRlumrgb</source>
        <translation>Gewichtet jedes Pixel nach seiner Luminanz und seinen Farbkanälen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRlinear</source>
        <translation>Gewichtet jedes Pixel linear nach seiner Luminanz</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRloglinear</source>
        <translation>Gewichtet jedes Pixel nach dem Logarithmus seiner Luminanz</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRquadriclinear</source>
        <translation>Gewichtet jedes Pixel quadratisch nach seiner Luminanz</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRsatlig</source>
        <translation>Gewichtet jedes Pixel nach seiner Farbsättigung und Helligkeit</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRabsdist</source>
        <translation>Gewichtet jedes Pixel nach dem absoluten Abstand seiner Luminanz von einem Bezugswert</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstackmse</source>
        <translation>Verschmilzt Bilder mit verschiedenen Schärfeebenen, wobei jedes Bild dort zählt, wo es scharf ist; die Schärfe wird als mittlere quadratische Abweichung gemessen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstackmce</source>
        <translation>Verschmilzt Bilder mit verschiedenen Schärfeebenen, wobei jedes Bild dort zählt, wo es scharf ist; die Schärfe wird nach dem MCE-Maß gemessen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstackpyramidmse</source>
        <translation>Verschmilzt Bilder mit verschiedenen Schärfeebenen, wobei jedes Bild dort zählt, wo es scharf ist; die Schärfe wird als mittlere quadratische Abweichung auf mehreren Größenstufen einer Bildpyramide gemessen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstackpyramidmce</source>
        <translation>Verschmilzt Bilder mit verschiedenen Schärfeebenen, wobei jedes Bild dort zählt, wo es scharf ist; die Schärfe wird nach dem MCE-Maß auf mehreren Größenstufen einer Bildpyramide gemessen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstackrgb</source>
        <translation>Verschmilzt Bilder mit verschiedenen Schärfeebenen, wobei jedes Bild dort zählt, wo es scharf ist; die Schärfe wird in allen drei Farbkanälen gemessen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstackvar</source>
        <translation>Verschmilzt Bilder mit verschiedenen Schärfeebenen, wobei jedes Bild dort zählt, wo es scharf ist; die Schärfe wird als Varianz in der Umgebung jedes Pixels gemessen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstacklin</source>
        <translation>Verschmilzt Bilder mit verschiedenen Schärfeebenen, wobei jedes Bild dort zählt, wo es scharf ist; die Schärfe wird linear aus dem lokalen Kontrast gemessen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstacklum</source>
        <translation>Verschmilzt Bilder mit verschiedenen Schärfeebenen, wobei jedes Bild dort zählt, wo es scharf ist; die Schärfe wird an der Luminanz gemessen</translation>
    </message>
</context>
<context>
    <name>HDROptionsWindow</name>
    <message>
        <source>Bildbearbeiter</source>
        <translation>Bildbearbeitung</translation>
    </message>
    <message>
        <source>Bildbearbeiter CS6</source>
        <translation>Bildbearbeitung 2</translation>
    </message>
    <message>
        <source>Bildbearbeiter LR4</source>
        <translation>Bildbearbeitung 3</translation>
    </message>
    <message>
        <source>Bildbearbeiter ELE11</source>
        <translation>Bildbearbeitung 4</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Exportdateien im Originalpfad speichern</source>
        <translation>Exportdateien im Originalpfad speichern</translation>
    </message>
    <message>
        <source>HDR-Gamma in der Bildanzeige</source>
        <translation>HDR-Gamma in der Bildanzeige</translation>
    </message>
    <message>
        <source>OpenCL verwenden</source>
        <translation>OpenCL verwenden</translation>
    </message>
    <message>
        <source>beliebig</source>
        <translation>beliebig</translation>
    </message>
    <message>
        <source> GB</source>
        <translation> GB</translation>
    </message>
    <message>
        <source>1:1 Pixel</source>
        <translation>1:1 Pixel</translation>
    </message>
    <message>
        <source>schnell</source>
        <translation>schnell</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>niedrig</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>ultra</source>
        <translation>ultra</translation>
    </message>
    <message>
        <source>extrem</source>
        <translation>extrem</translation>
    </message>
    <message>
        <source>ultimativ</source>
        <translation>ultimativ</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>SDTV</source>
        <translation>SDTV</translation>
    </message>
    <message>
        <source>HDTV</source>
        <translation>HDTV</translation>
    </message>
    <message>
        <source>nicht komprimiert</source>
        <translation>nicht komprimiert</translation>
    </message>
    <message>
        <source>Packbits</source>
        <translation>Packbits</translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation>Deflate</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>png compress schnell</source>
        <translation>schnell</translation>
    </message>
    <message>
        <source>png compress normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>png compress maximal</source>
        <translation>maximal</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Interlaced</translation>
    </message>
    <message>
        <source>ToolTips Aktivieren</source>
        <translation>Hilfetexte anzeigen</translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation>Bilinear</translation>
    </message>
    <message>
        <source>Trilinear</source>
        <translation>Trilinear</translation>
    </message>
    <message>
        <source>Quadlinear</source>
        <translation>Quadlinear</translation>
    </message>
    <message>
        <source>HDR-Bild</source>
        <translation>HDR-Bild</translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation>Tonemapping/Post-Processing</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der RAW-Entwicklung</source>
        <translation>automatischen Undo-Punkt vor der RAW-Entwicklung</translation>
    </message>
    <message>
        <source>Bildvorbereitung bei Import anzeigen</source>
        <translation>Bildvorbereitung bei Import anzeigen</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>English GB</source>
        <translation>English GB</translation>
    </message>
    <message>
        <source>English US</source>
        <translation>English US</translation>
    </message>
    <message>
        <source>French</source>
        <translation>French</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italian</translation>
    </message>
    <message>
        <source>Espanol</source>
        <translation>Espanol</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Standardpfade</source>
        <translation>Standardpfade</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projekte</translation>
    </message>
    <message>
        <source>Belichtungsreihen</source>
        <translation>Belichtungsreihen</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation>Einzelbilder</translation>
    </message>
    <message>
        <source>Ergebnisbilder</source>
        <translation>Ergebnisbilder</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Voreinstellungen</translation>
    </message>
    <message>
        <source>PATH_PROJECTS</source>
        <translation>Ordner, in dem die Projektdialoge beginnen.</translation>
    </message>
    <message>
        <source>PATH_SERIES</source>
        <translation>Ordner, in dem die Dialoge für Belichtungsreihen beginnen.</translation>
    </message>
    <message>
        <source>PATH_SINGLE</source>
        <translation>Ordner, in dem die Bilddialoge beginnen.</translation>
    </message>
    <message>
        <source>PATH_RESULTS</source>
        <translation>Ordner, in den Ergebnisse standardmäßig gespeichert werden.</translation>
    </message>
    <message>
        <source>Pfad auswählen</source>
        <translation>Pfad auswählen</translation>
    </message>
    <message>
        <source>Gamma Optionen</source>
        <translation>Gamma Optionen</translation>
    </message>
    <message>
        <source>HDR Gamma-Wert</source>
        <translation>HDR Gamma-Wert</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma Wert</source>
        <translation>Gamma von Fließkomma-Bildern.</translation>
    </message>
    <message>
        <source>Wird nur bei Fließkomma-Bildformaten genutzt.</source>
        <translation>Wird nur bei Fließkomma-Bildformaten genutzt.</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma View</source>
        <translation>Fließkomma-Bilder mit diesem Gamma anzeigen.</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Anzeigesprache</source>
        <translation>Anzeigesprache</translation>
    </message>
    <message>
        <source>Erfordert einen Neustart des Programms.</source>
        <translation>Erfordert einen Neustart des Programms.</translation>
    </message>
    <message>
        <source>GPU Beschleunigung</source>
        <translation>GPU Beschleunigung</translation>
    </message>
    <message>
        <source>OpenCL aktivieren/deaktivieren</source>
        <translation>Die Grafikkarte für Berechnungen verwenden.</translation>
    </message>
    <message>
        <source>OpenCL nicht verfügbar</source>
        <translation>OpenCL nicht verfügbar</translation>
    </message>
    <message>
        <source>Groupbox ToolTips</source>
        <translation>Tooltips</translation>
    </message>
    <message>
        <source>ToolTips aktivieren/deaktivieren</source>
        <translation>Tooltips anzeigen.</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Kompression</translation>
    </message>
    <message>
        <source>Tooltip Projektkompression</source>
        <translation>Kompression der Datendateien gespeicherter Projekte.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Undo-Speicherung</source>
        <translation>Undo-Speicherung</translation>
    </message>
    <message>
        <source>Tooltip Undo in Projekten speichern</source>
        <translation>Die Undo-Punkte in gespeicherten Projekten behalten.</translation>
    </message>
    <message>
        <source>maximale Undo-Stufen</source>
        <translation>maximale Undo-Stufen</translation>
    </message>
    <message>
        <source>tooltip m_pUndoMaxAmount</source>
        <translation>Wie viele Undo-Punkte höchstens behalten werden.</translation>
    </message>
    <message>
        <source>minimal freier Speicherplatz</source>
        <translation>min. freier Platz</translation>
    </message>
    <message>
        <source>Tooltip UndoSafetySpeicherplatz</source>
        <translation>Ältere Undo-Punkte werden entfernt, wenn weniger Speicherplatz frei ist.</translation>
    </message>
    <message>
        <source>Groupbox Previewgröße</source>
        <translation>Vorschaugröße</translation>
    </message>
    <message>
        <source>Previewgröße</source>
        <translation>Vorschaugröße</translation>
    </message>
    <message>
        <source>Tooltip 1:1 Pixel</source>
        <translation>Vorschau in der Größe des Bildbereichs (ein Bildpixel je Bildschirmpixel).</translation>
    </message>
    <message>
        <source>Tooltip Schnell</source>
        <translation>Eine kleine Vorschau für schnelles Arbeiten.</translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation>Megapixel</translation>
    </message>
    <message>
        <source>Tooltip HDR Preview Size</source>
        <translation>Größe des Vorschaubildes in Megapixeln.</translation>
    </message>
    <message>
        <source>Externe Programme</source>
        <translation>Externe Programme</translation>
    </message>
    <message>
        <source>Exportformat:</source>
        <translation>Exportformat:</translation>
    </message>
    <message>
        <source>tooltip Exportformat</source>
        <translation>Dateiformat der an andere Programme übergebenen Bilder.</translation>
    </message>
    <message>
        <source>Tooltip im Originalpfad speichern</source>
        <translation>Übergebene Bilder neben der Originaldatei speichern.</translation>
    </message>
    <message>
        <source>Datei-Prefix:</source>
        <translation>Datei-Prefix:</translation>
    </message>
    <message>
        <source>Prefix eingeben</source>
        <translation>Text vor dem Dateinamen.</translation>
    </message>
    <message>
        <source>Datei-Suffix:</source>
        <translation>Datei-Suffix:</translation>
    </message>
    <message>
        <source>Suffix eingeben</source>
        <translation>Text nach dem Dateinamen.</translation>
    </message>
    <message>
        <source>EXTERNAL_EDITOR</source>
        <translation>Das Programm, das das Ergebnisbild erhält.</translation>
    </message>
    <message>
        <source>Programm auswählen</source>
        <translation>Programm auswählen</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Warnung CalcOptions</source>
        <translation>Höhere Qualitätsstufen verlangsamen jede Berechnung.</translation>
    </message>
    <message>
        <source>m_pQualitySlider</source>
        <translation>Größe der Filterkerne: höher ist feiner und langsamer.</translation>
    </message>
    <message>
        <source>m_pSuperquadricSlider</source>
        <translation>Form der Filterkerne, vom Stern bis zum Quadrat.</translation>
    </message>
    <message>
        <source>m_pQualityLabel</source>
        <translation>Form und Größe des Filterkerns.</translation>
    </message>
    <message>
        <source>Abtastrate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>Tooltip Abtastrate low</source>
        <translation>Wie dicht die Filter das Bild abtasten.</translation>
    </message>
    <message>
        <source>HDR Optionen</source>
        <translation>HDR Optionen</translation>
    </message>
    <message>
        <source>Glättungsmodus</source>
        <translation>Glättungsmodus</translation>
    </message>
    <message>
        <source>m_pBlurModeComboBox</source>
        <translation>Wie die Glättung interpoliert.</translation>
    </message>
    <message>
        <source>m_pOptimizeSlider</source>
        <translation>Kurve der Belichtungsoptimierung.</translation>
    </message>
    <message>
        <source>m_pOptimizeLabel</source>
        <translation>Die Belichtungskurve.</translation>
    </message>
    <message>
        <source>Tonemapping Optionen</source>
        <translation>Tonemapping Optionen</translation>
    </message>
    <message>
        <source>Tooltip Options m_pTM3dRSlider</source>
        <translation>Iterationen des Tonemappings.</translation>
    </message>
    <message>
        <source>Luminanzkonvertierung</source>
        <translation>Luminanzkonvertierung</translation>
    </message>
    <message>
        <source>Tooltip SCA (Smart Colorspace Adaption) verwenden</source>
        <translation>Die Luminanzgewichte aus jedem Bild messen.</translation>
    </message>
    <message>
        <source>Tooltip Supersampling</source>
        <translation>Die Gewichte je Pixel messen.</translation>
    </message>
    <message>
        <source>m_pLuminancePresetsComboBox</source>
        <translation>Standard-Luminanzgewichte.</translation>
    </message>
    <message>
        <source>m_pLuminanceRSlider</source>
        <translation>Gewicht von Rot in der Luminanz.</translation>
    </message>
    <message>
        <source>m_pLuminanceGSlider</source>
        <translation>Gewicht von Grün in der Luminanz.</translation>
    </message>
    <message>
        <source>m_pLuminanceBSlider</source>
        <translation>Gewicht von Blau in der Luminanz.</translation>
    </message>
    <message>
        <source>m_pLuminanceColorLabel</source>
        <translation>Die Farben...</translation>
    </message>
    <message>
        <source>m_pLuminanceGrayLabel</source>
        <translation>...und ihre Luminanz mit diesen Gewichten.</translation>
    </message>
    <message>
        <source>Jpeg</source>
        <translation>Jpeg</translation>
    </message>
    <message>
        <source>Tooltip jpg qualität</source>
        <translation>JPEG-Qualität: höher ergibt größere Dateien.</translation>
    </message>
    <message>
        <source>Tooltip Jpeg optimize</source>
        <translation>Die JPEG-Kodierung optimieren (kleinere Datei).</translation>
    </message>
    <message>
        <source>Tooltip Jpeg progressive</source>
        <translation>Das JPEG progressiv speichern.</translation>
    </message>
    <message>
        <source>Tiff</source>
        <translation>Tiff</translation>
    </message>
    <message>
        <source>Tooltip Fileformat Tif Compression Type</source>
        <translation>Kompression von TIFF-Dateien.</translation>
    </message>
    <message>
        <source>Png</source>
        <translation>Png</translation>
    </message>
    <message>
        <source>Tooltip Fileformat Png Compression Type</source>
        <translation>Kompression von PNG-Dateien.</translation>
    </message>
    <message>
        <source>Tooltip png interlace</source>
        <translation>PNG-Dateien mit Zeilensprung speichern.</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Berechnung</source>
        <translation>Berechnung</translation>
    </message>
    <message>
        <source>Speicherformate</source>
        <translation>Speicherformate</translation>
    </message>
    <message>
        <source>Einstellungen auf Standardwerte zurücksetzen</source>
        <translation>Die Einstellungen dieser Seite auf Standardwerte zurücksetzen.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Einstellungen Bestätigen</source>
        <translation>Die Einstellungen übernehmen und schließen.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Einstellungen Abbrechen</source>
        <translation>Die Änderungen verwerfen und schließen.</translation>
    </message>
    <message>
        <source>Einstellungen Übernehmen</source>
        <translation>Die Einstellungen übernehmen.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>HDROptionsWindow Programm tavrin</source>
        <translation>&lt;h3&gt;Einstellungen&lt;/h3&gt;&lt;p&gt;Standardordner, Sprache und die Übergabe von Bildern an andere Programme.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Compression</source>
        <translation>&lt;p&gt;&lt;b&gt;Projekte:&lt;/b&gt; die Kompression gespeicherter Projekte.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Undo</source>
        <translation>&lt;p&gt;&lt;b&gt;Undo:&lt;/b&gt; wie viele Undo-Punkte behalten werden und wie viel Speicherplatz frei bleibt.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Previewsize</source>
        <translation>&lt;p&gt;&lt;b&gt;Vorschaugröße:&lt;/b&gt; die Größe des Bildes, an dem Sie arbeiten.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Berechnung tavrin</source>
        <translation>&lt;h3&gt;Berechnung&lt;/h3&gt;&lt;p&gt;Qualität und Form der Filterkerne, die Abtastrate und die Luminanzgewichte.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Fileformat</source>
        <translation>&lt;h3&gt;Speicherformate&lt;/h3&gt;&lt;p&gt;JPEG-Qualität und die Kompression von TIFF- und PNG-Dateien.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Automatics</source>
        <translation>&lt;h3&gt;Automatiken&lt;/h3&gt;&lt;p&gt;Sicherheitsabfragen und automatische Undo-Punkte.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Programme (*)</source>
        <translation>Programme (*)</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 5</source>
        <translation>Achtung: Abtastdichte Stufe 5</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 6</source>
        <translation>Achtung: Abtastdichte Stufe 6</translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation>TIF 8-Bit (*.tif)</translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation>Jpeg 8-Bit (*.jpg)</translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation>TIFF 16-Bit (*.tiff)</translation>
    </message>
    <message>
        <source>Stufe</source>
        <translation>Stufe</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>Undo Stufen in Projekten speichern</source>
        <translation>Undo Stufen in Projekten speichern</translation>
    </message>
    <message>
        <source>Berechnungsqualität</source>
        <translation>Berechnungsqualität</translation>
    </message>
    <message>
        <source>minimal</source>
        <translation>minimal</translation>
    </message>
    <message>
        <source>maximal</source>
        <translation>maximal</translation>
    </message>
    <message>
        <source>Superquadrik</source>
        <translation>Superquadrik</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>klein</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>groß</translation>
    </message>
    <message>
        <source>SCA (Smart Colorspace Adaption) verwenden</source>
        <translation>SCA (Smart Colorspace Adaption) verwenden</translation>
    </message>
    <message>
        <source>Supersampling (erhöhte Berechnungszeit)</source>
        <translation>Supersampling (erhöhte Berechnungszeit)</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>kleine Datei</source>
        <translation>kleine Datei</translation>
    </message>
    <message>
        <source>Progressive Jpeg speichern</source>
        <translation>Progressive Jpeg speichern</translation>
    </message>
    <message>
        <source>Optimiertes Jpeg</source>
        <translation>Optimiertes Jpeg</translation>
    </message>
    <message>
        <source>Belichtungskurve</source>
        <translation>Belichtungskurve</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dunkel</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>hell</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation>Iterationen</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Sicherheitsabfragen immer anzeigen</source>
        <translation>Sicherheitsabfragen immer anzeigen</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem HDR-Painter</source>
        <translation>automatischen Undo-Punkt vor dem HDR-Painter</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</source>
        <translation>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem selektiven Zeichnen</source>
        <translation>automatischen Undo-Punkt vor dem selektiven Zeichnen</translation>
    </message>
</context>
<context>
    <name>HDRPanoramaView</name>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama-Betrachter</translation>
    </message>
    <message>
        <source>Panorama Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip Panoramaview reset</source>
        <translation>Zurück zur Startansicht</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseVertikalInvert</source>
        <translation>Senkrechte Mausrichtung umkehren</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseHorizontalInvert</source>
        <translation>Waagerechte Mausrichtung umkehren</translation>
    </message>
    <message>
        <source>Panorama Automatic</source>
        <translation>Automatik</translation>
    </message>
    <message>
        <source>tooltip Panoramaview automatic</source>
        <translation>Die Kamera selbständig herumfliegen lassen</translation>
    </message>
    <message>
        <source>Panorama Exit</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>tooltip Panoramaview verlassen</source>
        <translation>Panorama-Betrachter schließen</translation>
    </message>
</context>
<context>
    <name>HDRPositionPicker</name>
    <message>
        <source>eSplGradation custom</source>
        <translation>benutzerdefiniert</translation>
    </message>
    <message>
        <source>eSplGradation linear</source>
        <translation>linear</translation>
    </message>
    <message>
        <source>eSplGradation over exposed</source>
        <translation>überbelichtet</translation>
    </message>
    <message>
        <source>eSplGradation under exposed</source>
        <translation>unterbelichtet</translation>
    </message>
    <message>
        <source>eSplGradation compress</source>
        <translation>komprimieren</translation>
    </message>
    <message>
        <source>eSplGradation expand</source>
        <translation>spreizen</translation>
    </message>
    <message>
        <source>eSplGradation compress intense</source>
        <translation>stark komprimieren</translation>
    </message>
    <message>
        <source>eSplGradation overexpand</source>
        <translation>stark spreizen</translation>
    </message>
    <message>
        <source>eSplGradation bright light</source>
        <translation>helles Licht</translation>
    </message>
    <message>
        <source>eSplGradation deep shadow</source>
        <translation>tiefe Schatten</translation>
    </message>
    <message>
        <source>eSplGradation Artwork</source>
        <translation>Kunst</translation>
    </message>
    <message>
        <source>eSplGradation inverted</source>
        <translation>invertiert</translation>
    </message>
    <message>
        <source>eSplEffect custom</source>
        <translation>benutzerdefiniert</translation>
    </message>
    <message>
        <source>eSplEffect flat</source>
        <translation>gleichmäßig</translation>
    </message>
    <message>
        <source>eSplEffect lights</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>eSplEffect midtones</source>
        <translation>Mitteltöne</translation>
    </message>
    <message>
        <source>eSplEffect shadows</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>eSplEffect extremes</source>
        <translation>Extreme</translation>
    </message>
    <message>
        <source>eSplEffect constant low</source>
        <translation>gleichmäßig schwach</translation>
    </message>
    <message>
        <source>eSplEffect cut extremes</source>
        <translation>ohne Extreme</translation>
    </message>
    <message>
        <source>eSplEffect protect light</source>
        <translation>Lichter schützen</translation>
    </message>
    <message>
        <source>eSplEffect protect shadow</source>
        <translation>Schatten schützen</translation>
    </message>
    <message>
        <source>eSplEffect protect light&amp;shadow</source>
        <translation>Lichter und Schatten schützen</translation>
    </message>
    <message>
        <source>eSplEffect centered</source>
        <translation>zentriert</translation>
    </message>
    <message>
        <source>Pipette</source>
        <translation>Pipette: Farbe durch Klick in das Bild aufnehmen</translation>
    </message>
    <message>
        <source>tooltip Position Picker Position Pick Button</source>
        <translation>Position durch Klick in das Bild wählen</translation>
    </message>
</context>
<context>
    <name>HDRPostProcessListWidget</name>
    <message>
        <source>m_pFilterAllAct</source>
        <translation>alle Filter zeigen</translation>
    </message>
    <message>
        <source>m_pFilterEnhanceAct</source>
        <translation>Details und Schärfe</translation>
    </message>
    <message>
        <source>m_pFilterGeometryAct</source>
        <translation>Geometrie</translation>
    </message>
    <message>
        <source>m_pFilterExposureAct</source>
        <translation>Belichtung</translation>
    </message>
    <message>
        <source>m_pFilterColorizeAct</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>m_pFilterSmoothAct</source>
        <translation>Weichzeichner</translation>
    </message>
    <message>
        <source>m_pFilterArtisticAct</source>
        <translation>Kunst</translation>
    </message>
    <message>
        <source>m_pFilterPanoramaAct</source>
        <translation>nur Filter für 360-Grad-Panoramen</translation>
    </message>
    <message>
        <source>m_pFilterNoneAct</source>
        <translation>keine Filter zeigen</translation>
    </message>
</context>
<context>
    <name>HDRPostProcessingDockWidget</name>
    <message>
        <source>Wählen Sie Filter aus dem Katalog (Doppelklick) und stellen Sie ihre Werte ein.</source>
        <translation type="vanished">Wählen Sie Filter aus dem Katalog (Doppelklick) und stellen Sie ihre Werte ein.</translation>
    </message>
    <message>
        <source>Filter suchen</source>
        <translation>Filter suchen</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Tooltip LayerEffekt SpinBox</source>
        <translation>Deckkraft des Filters über dem Bild darunter, in Prozent</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Texture Select</source>
        <translation>Textur auswählen</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Realtime Preview</source>
        <translation>Wirkung des Reglers als Animation in der Vorschau zeigen</translation>
    </message>
    <message>
        <source>keine Parameter verfügbar</source>
        <translation>keine Parameter verfügbar</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Tonemapping</translation>
    </message>
    <message>
        <source>Post-Processing Filter</source>
        <translation>Nachbearbeitungsfilter</translation>
    </message>
    <message>
        <source>gewählte Filter</source>
        <translation>gewählte Filter</translation>
    </message>
    <message>
        <source>kopieren</source>
        <translation type="vanished">kopieren</translation>
    </message>
    <message>
        <source>zurücksetzen</source>
        <translation type="vanished">zurücksetzen</translation>
    </message>
    <message>
        <source>zum Listenanfang</source>
        <translation type="vanished">zum Listenanfang</translation>
    </message>
    <message>
        <source>zum Listenende</source>
        <translation type="vanished">zum Listenende</translation>
    </message>
    <message>
        <source>entfernen</source>
        <translation type="vanished">entfernen</translation>
    </message>
    <message>
        <source>alle entfernen</source>
        <translation type="vanished">alle entfernen</translation>
    </message>
    <message>
        <source>alle</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>Geom.</source>
        <translation>Geom.</translation>
    </message>
    <message>
        <source>Licht</source>
        <translation>Licht</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Weich</source>
        <translation>Weich</translation>
    </message>
    <message>
        <source>Kunst</source>
        <translation>Kunst</translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>alle Filter zeigen</source>
        <translation>alle Filter zeigen</translation>
    </message>
    <message>
        <source>Details und Schärfe</source>
        <translation>Details und Schärfe</translation>
    </message>
    <message>
        <source>Geometrie</source>
        <translation>Geometrie</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Belichtung</translation>
    </message>
    <message>
        <source>Weichzeichner</source>
        <translation>Weichzeichner</translation>
    </message>
    <message>
        <source>nur Filter für 360-Grad-Panoramen</source>
        <translation>nur Filter für 360-Grad-Panoramen</translation>
    </message>
    <message>
        <source>keine Filter zeigen</source>
        <translation>keine Filter zeigen</translation>
    </message>
    <message>
        <source>alle aktivieren</source>
        <translation>alle aktivieren</translation>
    </message>
    <message>
        <source>Kantenfilter</source>
        <translation>Kantenfilter</translation>
    </message>
    <message>
        <source>Geometriefilter</source>
        <translation>Geometriefilter</translation>
    </message>
    <message>
        <source>Belichtungsfilter</source>
        <translation>Belichtungsfilter</translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation>Farbfilter</translation>
    </message>
    <message>
        <source>Glättungsfilter</source>
        <translation>Glättungsfilter</translation>
    </message>
    <message>
        <source>künstlerische Filter</source>
        <translation>künstlerische Filter</translation>
    </message>
    <message>
        <source>alle deaktivieren</source>
        <translation>alle deaktivieren</translation>
    </message>
    <message>
        <source>Tooltip GeometryButton Select</source>
        <translation>Maske für diesen Filter bearbeiten</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonCopy Select</source>
        <translation>Maske kopieren</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonPaste Select</source>
        <translation>kopierte Maske einfügen</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonClear Select</source>
        <translation>Maske löschen</translation>
    </message>
    <message>
        <source>tooltip Radar groupBox</source>
        <translation>Lupe: vergrößert die Stelle unter der Maus; %1 hält sie fest</translation>
    </message>
    <message>
        <source>Blendmode Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Blendmode Aufhellen</source>
        <translation>Aufhellen</translation>
    </message>
    <message>
        <source>Blendmode Abdunkeln</source>
        <translation>Abdunkeln</translation>
    </message>
    <message>
        <source>Blendmode Durchschnitt</source>
        <translation>Durchschnitt</translation>
    </message>
    <message>
        <source>Blendmode Multiplizieren</source>
        <translation>Multiplizieren</translation>
    </message>
    <message>
        <source>Blendmode Länge</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Blendmode Doppelte Stärke</source>
        <translation>Doppelte Stärke</translation>
    </message>
    <message>
        <source>Blendmode Kubisch</source>
        <translation>Kubisch</translation>
    </message>
    <message>
        <source>Blendmode Euklidisch</source>
        <translation>Euklidisch</translation>
    </message>
    <message>
        <source>Blendmode Überblenden</source>
        <translation>Überblenden</translation>
    </message>
    <message>
        <source>Blendmode Differenz</source>
        <translation>Differenz</translation>
    </message>
    <message>
        <source>Blendmode Negation</source>
        <translation>Negation</translation>
    </message>
    <message>
        <source>Blendmode Ausschluss</source>
        <translation>Ausschluss</translation>
    </message>
    <message>
        <source>Blendmode Invers Addieren</source>
        <translation>Invers addieren</translation>
    </message>
    <message>
        <source>Blendmode Negativ Multiplizieren</source>
        <translation>Negativ multiplizieren</translation>
    </message>
    <message>
        <source>Blendmode Weiches Licht</source>
        <translation>Weiches Licht</translation>
    </message>
    <message>
        <source>Blendmode Hartes Licht</source>
        <translation>Hartes Licht</translation>
    </message>
    <message>
        <source>Blendmode Lineares Licht</source>
        <translation>Lineares Licht</translation>
    </message>
    <message>
        <source>Blendmode Strahlendes Licht</source>
        <translation>Strahlendes Licht</translation>
    </message>
    <message>
        <source>Blendmode Lichtpunkt</source>
        <translation>Lichtpunkt</translation>
    </message>
    <message>
        <source>Blendmode Farbig abwedeln</source>
        <translation>Farbig abwedeln</translation>
    </message>
    <message>
        <source>Blendmode Farbig nachbelichten</source>
        <translation>Farbig nachbelichten</translation>
    </message>
    <message>
        <source>Blendmode Linear abwedeln</source>
        <translation>Linear abwedeln</translation>
    </message>
    <message>
        <source>Blendmode Linear nachbelichten</source>
        <translation>Linear nachbelichten</translation>
    </message>
    <message>
        <source>Blendmode Reflektieren</source>
        <translation>Reflektieren</translation>
    </message>
    <message>
        <source>Blendmode Leuchten</source>
        <translation>Leuchten</translation>
    </message>
    <message>
        <source>Blendmode Farbe expandieren</source>
        <translation>Farbe expandieren</translation>
    </message>
    <message>
        <source>Blendmode Farbe komprimieren</source>
        <translation>Farbe komprimieren</translation>
    </message>
    <message>
        <source>Blendmode Harte Mischung</source>
        <translation>Harte Mischung</translation>
    </message>
    <message>
        <source>Blendmode Quadratische Division</source>
        <translation>Quadratische Division</translation>
    </message>
    <message>
        <source>Blendmode Phoenix</source>
        <translation>Phoenix</translation>
    </message>
    <message>
        <source>Blendmode Division</source>
        <translation>Division</translation>
    </message>
    <message>
        <source>Blendmode Schatten dominieren</source>
        <translation>Schatten dominieren</translation>
    </message>
    <message>
        <source>Blendmode Mitteltöne dominieren</source>
        <translation>Mitteltöne dominieren</translation>
    </message>
    <message>
        <source>Blendmode Lichter dominieren</source>
        <translation>Lichter dominieren</translation>
    </message>
    <message>
        <source>Blendmode Graustufen dominieren</source>
        <translation>Graustufen dominieren</translation>
    </message>
    <message>
        <source>Blendmode Farben dominieren</source>
        <translation>Farben dominieren</translation>
    </message>
    <message>
        <source>Blendmode Rotkanal</source>
        <translation>Rotkanal</translation>
    </message>
    <message>
        <source>Blendmode Grünkanal</source>
        <translation>Grünkanal</translation>
    </message>
    <message>
        <source>Blendmode Blaukanal</source>
        <translation>Blaukanal</translation>
    </message>
    <message>
        <source>Blendmode kein Rotkanal</source>
        <translation>ohne Rotkanal</translation>
    </message>
    <message>
        <source>Blendmode kein Grünkanal</source>
        <translation>ohne Grünkanal</translation>
    </message>
    <message>
        <source>Blendmode kein Blaukanal</source>
        <translation>ohne Blaukanal</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget tavrin VERSION_NORMAL</source>
        <translation>&lt;h3&gt;Post-Processing&lt;/h3&gt;&lt;p&gt;Links stehen die Filter des Katalogs: ein Doppelklick hängt einen Filter an die Liste der gewählten Filter an. Die gewählten Filter wirken von oben nach unten auf das Bild; ihre Regler erscheinen darunter. Über das Kontextmenü der Listen lassen sich Filter aktivieren, kopieren, verschieben, zurücksetzen und entfernen.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget RealtimeAnimMode</source>
        <translation>&lt;p&gt;&lt;b&gt;Echtzeit-Wiedergabe:&lt;/b&gt; Der Knopf neben einem Regler spielt dessen Wertebereich als Animation in der Vorschau ab; die Leertaste hält die Wiedergabe an.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>360-Grad-Panorama</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Behandelt das Bild als 360-Grad-Panorama, sodass die Filter über den linken und rechten Rand hinweg nahtlos wirken</translation>
    </message>
    <message>
        <source>Tooltip Radiusanzeige ein/aus</source>
        <translation>Zeigt beim Verstellen eines Radius-Reglers einen Kreis in der Vorschau, der die Größe des Radius angibt, oder blendet ihn aus</translation>
    </message>
    <message>
        <source>Operator entfernen</source>
        <translation>Filter entfernen</translation>
    </message>
    <message>
        <source>Soll der Operator &quot;%1&quot; aus der Liste entfernt werden?</source>
        <translation>Soll der Filter „%1“ aus der Liste entfernt werden?</translation>
    </message>
    <message>
        <source>Alle Operatoren entfernen</source>
        <translation>Alle Filter entfernen</translation>
    </message>
    <message>
        <source>Sollen alle Operatoren aus der Liste entfernt werden?</source>
        <translation>Sollen alle Filter aus der Liste entfernt werden?</translation>
    </message>
    <message>
        <source>m_pFilterAllActivateAct</source>
        <translation type="vanished">alle aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllDeactivateAct</source>
        <translation type="vanished">alle deaktivieren</translation>
    </message>
    <message>
        <source>deaktivieren</source>
        <translation type="vanished">deaktivieren</translation>
    </message>
    <message>
        <source>aktivieren</source>
        <translation type="vanished">aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllToggleAct</source>
        <translation type="vanished">alle bis hierher aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllSingleAct</source>
        <translation type="vanished">nur diesen aktivieren</translation>
    </message>
    <message>
        <source>hinzufügen</source>
        <translation type="vanished">hinzufügen</translation>
    </message>
    <message>
        <source>m_pFilterAllAct</source>
        <translation type="vanished">alle Filter zeigen</translation>
    </message>
    <message>
        <source>m_pFilterNoneAct</source>
        <translation type="vanished">keine Filter zeigen</translation>
    </message>
    <message>
        <source>Layer Effekt: </source>
        <translation>Ebenenmodus: </translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Titel Echtzeit-Wiedergabe</source>
        <translation>Echtzeit-Wiedergabe</translation>
    </message>
    <message>
        <source>Message Echtzeit-Wiedergabe nur im Preview Mode</source>
        <translation>Die Echtzeit-Wiedergabe ist nur in der Vorschau möglich. Soll in die Vorschau gewechselt werden?</translation>
    </message>
    <message>
        <source>Geometrien einfügen</source>
        <translation>Masken einfügen</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
        <translation>Sollen alle Masken aus der Zwischenablage eingefügt werden?</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Alle Masken löschen</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
        <translation>Sollen alle Masken dieses Filters entfernt werden?</translation>
    </message>
    <message>
        <source>alle gewählten Filter aktivieren</source>
        <translation>alle gewählten Filter aktivieren</translation>
    </message>
    <message>
        <source>alle bis zum selektierten Filter einschalten</source>
        <translation>alle bis zum selektierten Filter einschalten</translation>
    </message>
    <message>
        <source>nur selektierten Filter einschalten</source>
        <translation>nur selektierten Filter einschalten</translation>
    </message>
    <message>
        <source>alle gewählten Filter deaktivieren</source>
        <translation>alle gewählten Filter deaktivieren</translation>
    </message>
    <message>
        <source>Farbtonungen</source>
        <translation>Farbtonungen</translation>
    </message>
    <message>
        <source>tooltip Farbtonungen Groupbox</source>
        <translation>Färbt das ganze Bild mit einer von acht Tonungen; Deckkraft, Sättigung und Farbton bestimmen Stärke und Farbe</translation>
    </message>
    <message>
        <source>Tooltip ColorTones Reset</source>
        <translation>Schaltet die Farbtonung ab</translation>
    </message>
    <message>
        <source>Tooltip Colortones 1</source>
        <translation>Tonung 1: warmer Ton über den Schatten</translation>
    </message>
    <message>
        <source>Tooltip Colortones 2</source>
        <translation>Tonung 2: Ton über den Lichtern</translation>
    </message>
    <message>
        <source>Tooltip Colortones 3</source>
        <translation>Tonung 3: Ton über den Lichtern, Schatten bleiben</translation>
    </message>
    <message>
        <source>Tooltip Colortones 4</source>
        <translation>Tonung 4: Ton über den Mitteltönen</translation>
    </message>
    <message>
        <source>Tooltip Colortones 5</source>
        <translation>Tonung 5: Split-Toning, Gegenfarbe in den Schatten</translation>
    </message>
    <message>
        <source>Tooltip Colortones 6</source>
        <translation>Tonung 6: Split-Toning mit kräftigen Schatten</translation>
    </message>
    <message>
        <source>Tooltip Colortones 7</source>
        <translation>Tonung 7: Split-Toning, gleichmäßig verteilt</translation>
    </message>
    <message>
        <source>Tooltip Colortones 8</source>
        <translation>Tonung 8: Split-Toning der Extreme gegen die Mitteltöne</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>gering</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>tooltip ColorTones Deckkraft Slider</source>
        <translation>Wie stark die Tonung das Bild bedeckt</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>tooltip ColorTones Saturation Slider</source>
        <translation>Von einem fast grauen Ton bis zur reinen Tonfarbe</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>-180°</source>
        <translation>-180°</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>tooltip ColorTones Angle Slider</source>
        <translation>Die Tonfarbe; die Gegenfarbe auf dem Farbkreis färbt den anderen Tonwertbereich</translation>
    </message>
    <message>
        <source>Filmtyp</source>
        <translation>Filmtyp</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp ResetButton</source>
        <translation>Kein Filmtyp</translation>
    </message>
    <message>
        <source>Tooltip FilmType Browser Button</source>
        <translation>Zeigt jeden Filmtyp am aktuellen Bild zur Auswahl</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp</source>
        <translation>Gibt dem ganzen Bild den Charakter eines Filmmaterials</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PreButton</source>
        <translation>Filmtyp vor den Filtern anwenden</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PostButton</source>
        <translation>Filmtyp nach den Filtern anwenden</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>stark</translation>
    </message>
    <message>
        <source>tooltip Filmtype Intensity Slider</source>
        <translation>Wie stark der Filmtyp auf das Bild wirkt</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Körnung</translation>
    </message>
    <message>
        <source>tooltip Filmtype Graining Slider</source>
        <translation>Stärke des Filmkorns</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorFilter Button</source>
        <translation>Farbfilter in der Finalisierung zeigen</translation>
    </message>
    <message>
        <source>Farbfilter aktiv</source>
        <translation>Farbfilter aktiv</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorFilter Clear Button</source>
        <translation>Farbfilter abschalten</translation>
    </message>
    <message>
        <source>tooltip InfoArea FilmType Button</source>
        <translation>Filmtyp in der Finalisierung zeigen</translation>
    </message>
    <message>
        <source>Fotofilm aktiv</source>
        <translation>Fotofilm aktiv</translation>
    </message>
    <message>
        <source>tooltip InfoArea FilmType Clear Button</source>
        <translation>Filmtyp abschalten</translation>
    </message>
    <message>
        <source>tooltip InfoArea Optimizer Button</source>
        <translation>Optimierungs-Assistent in der Finalisierung zeigen</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent aktiv</source>
        <translation>Optimierungs-Assistent aktiv</translation>
    </message>
    <message>
        <source>tooltip InfoArea Optimizer Clear Button</source>
        <translation>Alle Werkzeuge des Optimierungs-Assistenten abschalten</translation>
    </message>
    <message>
        <source>tooltip InfoArea HSLBlend Button</source>
        <translation>Helligkeitsmischung in der Finalisierung zeigen</translation>
    </message>
    <message>
        <source>X Color aktiv</source>
        <translation>X Color aktiv</translation>
    </message>
    <message>
        <source>tooltip InfoArea HSLBlend Clear Button</source>
        <translation>Helligkeitsmischung abschalten</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorTone Button</source>
        <translation>Farbtonung in der Finalisierung zeigen</translation>
    </message>
    <message>
        <source>Farbtonung aktiv</source>
        <translation>Farbtonung aktiv</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorTone Clear Button</source>
        <translation>Farbtonung abschalten</translation>
    </message>
    <message>
        <source>Informations-Assistent</source>
        <translation>Informations-Assistent</translation>
    </message>
    <message>
        <source>tooltip Informations-Assistent</source>
        <translation>Welche Sonderfunktionen außer den Filtern auf das Bild wirken</translation>
    </message>
    <message>
        <source>keine Sonderfunktionen aktiv</source>
        <translation>keine Sonderfunktionen aktiv</translation>
    </message>
    <message>
        <source>optimale Entrauschung</source>
        <translation>optimale Entrauschung</translation>
    </message>
    <message>
        <source>schwächer</source>
        <translation>schwächer</translation>
    </message>
    <message>
        <source>stärker</source>
        <translation>stärker</translation>
    </message>
    <message>
        <source>optimaler Tonwert</source>
        <translation>optimaler Tonwert</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dunkel</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>hell</translation>
    </message>
    <message>
        <source>optimale Klarheit</source>
        <translation>optimale Klarheit</translation>
    </message>
    <message>
        <source>optimale Dynamik</source>
        <translation>optimale Dynamik</translation>
    </message>
    <message>
        <source>optimale Schärfe</source>
        <translation>optimale Schärfe</translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich</source>
        <translation>Optimierungstyp: natürlich</translation>
    </message>
    <message>
        <source>Optimierungstyp: brillant</source>
        <translation>Optimierungstyp: brillant</translation>
    </message>
    <message>
        <source>Optimierungstyp: fein</source>
        <translation>Optimierungstyp: fein</translation>
    </message>
    <message>
        <source>Optimierungstyp: weich</source>
        <translation>Optimierungstyp: weich</translation>
    </message>
    <message>
        <source>Optimierungstyp: intensiv</source>
        <translation>Optimierungstyp: intensiv</translation>
    </message>
    <message>
        <source>Optimierungstyp: gedeckte Farben</source>
        <translation>Optimierungstyp: gedeckte Farben</translation>
    </message>
    <message>
        <source>Optimierungstyp: High Key</source>
        <translation>Optimierungstyp: High Key</translation>
    </message>
    <message>
        <source>Optimierungstyp: Low Key</source>
        <translation>Optimierungstyp: Low Key</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent</source>
        <translation>Optimierungs-Assistent</translation>
    </message>
    <message>
        <source>tooltip Optimierungs-Assistent</source>
        <translation>Misst das Bild und wendet jedes Werkzeug in optimaler Stärke an; Ihre Korrekturen werden beim Speichern eines Ergebnisses gelernt</translation>
    </message>
    <message>
        <source>Tooltip OptimizerVarianten Browser Button</source>
        <translation>Zeigt jeden Optimierungstyp am aktuellen Bild zur Auswahl</translation>
    </message>
    <message>
        <source>Tooltip OptimizeType Combobox</source>
        <translation>Wie der Optimierungs-Assistent Tonwert und Details gewichtet</translation>
    </message>
    <message>
        <source>Tooltip Optimizer Reset</source>
        <translation>Vergisst alle gelernten Korrekturen</translation>
    </message>
    <message>
        <source>Alle aktivieren</source>
        <translation>Alle aktivieren</translation>
    </message>
    <message>
        <source>tooltip Optimize Alle aktivieren</source>
        <translation>Schaltet alle Werkzeuge des Optimierungs-Assistenten ein</translation>
    </message>
    <message>
        <source>Alle abschalten</source>
        <translation>Alle abschalten</translation>
    </message>
    <message>
        <source>tooltip Optimize Alles abschalten</source>
        <translation>Schaltet alle Werkzeuge des Optimierungs-Assistenten ab</translation>
    </message>
    <message>
        <source>Alle Trends löschen?</source>
        <translation>Alle Trends löschen?</translation>
    </message>
    <message>
        <source>Sollen alle Trends gelöscht werden?</source>
        <translation>Sollen alle Trends gelöscht werden?</translation>
    </message>
    <message>
        <source>Web-Animationen</source>
        <translation>Web-Animationen</translation>
    </message>
    <message>
        <source>tooltip Web-Animationen</source>
        <translation>Eine Vorher-nachher-Animation des Bildes für eine Webseite</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Title</source>
        <translation>Titel unter der Animation</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation>Autor:</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Autor</source>
        <translation>Autor unter der Animation</translation>
    </message>
    <message>
        <source>Jpg-Qualität</source>
        <translation>Jpg-Qualität</translation>
    </message>
    <message>
        <source>tooltip Jpg-Qualität</source>
        <translation>JPEG-Qualität der Animationsbilder</translation>
    </message>
    <message>
        <source>Web-Animation speichern</source>
        <translation>Web-Animation speichern</translation>
    </message>
    <message>
        <source>tooltip Web-Animation speichern</source>
        <translation>Schreibt die Animation als Webseite und öffnet sie</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Optimal</source>
        <translation>Entrauscht so stark, wie das Bild es braucht</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Slider</source>
        <translation>Schwächer oder stärker entrauschen als das Optimum</translation>
    </message>
    <message>
        <source>tooltip Gamma Optimal</source>
        <translation>Stellt die Helligkeit der Mitteltöne für das Bild ein</translation>
    </message>
    <message>
        <source>tooltip Gamma Slider</source>
        <translation>Dunkler oder heller als das Optimum</translation>
    </message>
    <message>
        <source>tooltip Klarheit Optimal</source>
        <translation>Hebt den lokalen Kontrast so weit, wie das Bild es erlaubt</translation>
    </message>
    <message>
        <source>tooltip Klarheit Slider</source>
        <translation>Weniger oder mehr Klarheit als das Optimum</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Optimal</source>
        <translation>Hebt die Farbsättigung so weit, wie das Bild es erlaubt</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Slider</source>
        <translation>Weniger oder mehr Dynamik als das Optimum</translation>
    </message>
    <message>
        <source>tooltip Schärfen Optimal</source>
        <translation>Schärft so stark, wie das Bild es braucht</translation>
    </message>
    <message>
        <source>tooltip Schärfen Slider</source>
        <translation>Weniger oder mehr Schärfe als das Optimum</translation>
    </message>
    <message>
        <source>Finalisieren</source>
        <translation>Finalisieren</translation>
    </message>
    <message>
        <source>tooltip Finalisieren Button</source>
        <translation>Finalisieren: die Helfer, mit denen ein Look fertiggestellt wird</translation>
    </message>
    <message>
        <source>Experte</source>
        <translation>Experte</translation>
    </message>
    <message>
        <source>tooltip Expertenmodus Button</source>
        <translation>Expertenmodus: Filterkatalog, Filterliste und Parameter</translation>
    </message>
    <message>
        <source>inaktiv</source>
        <translation>inaktiv</translation>
    </message>
    <message>
        <source>Bildmittelwert</source>
        <translation>Bildmittelwert</translation>
    </message>
    <message>
        <source>Supersampling</source>
        <translation>Supersampling</translation>
    </message>
    <message>
        <source>intelligenter Farbraum (SCA)</source>
        <translation>intelligenter Farbraum (SCA)</translation>
    </message>
    <message>
        <source>tooltip intelligenter Farbraum (SCA) Groupbox</source>
        <translation>Wie die Helligkeit aus den Farbkanälen gewichtet wird</translation>
    </message>
    <message>
        <source>Tooltip SCA ComboBox</source>
        <translation>inaktiv: feste Gewichte der Einstellungen; Bildmittelwert: Gewichte aus dem Bild; Supersampling: pro Bildpunkt</translation>
    </message>
    <message>
        <source>tooltip SCA anzeigen an/aus</source>
        <translation>Gewichtung anzeigen an/aus</translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation>Export -&gt; Lightroom</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Abschließen und das Ergebnis an Lightroom zurückgeben</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation>Export -&gt; Photoshop</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Abschließen und das Ergebnis an Photoshop zurückgeben</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation>Export -&gt; Photoshop Elements</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Abschließen und das Ergebnis an Photoshop Elements zurückgeben</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter Reset</source>
        <translation>Farbfilter zurücksetzen</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter weiss</source>
        <translation>kein Farbfilter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter rot</source>
        <translation>Rotfilter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter orange</source>
        <translation>Orangefilter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter gelb</source>
        <translation>Gelbfilter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter grun</source>
        <translation>Grünfilter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter cyan</source>
        <translation>Cyanfilter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter blau</source>
        <translation>Blaufilter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter violett</source>
        <translation>Violettfilter</translation>
    </message>
    <message>
        <source>Grauwandlung</source>
        <translation>Grauwandlung</translation>
    </message>
    <message>
        <source>tooltip Greyscale Farbton Slider</source>
        <translation>Farbton des Filters der Schwarzweißwandlung</translation>
    </message>
    <message>
        <source>tooltip Greyscale Intensity Slider</source>
        <translation>Stärke des Farbfilters</translation>
    </message>
    <message>
        <source>HSL Blend: HSL Belichtung</source>
        <translation>HSL Blend: HSL Belichtung</translation>
    </message>
    <message>
        <source>HSL Blend: RGB gleichmäßig</source>
        <translation>HSL Blend: RGB gleichmäßig</translation>
    </message>
    <message>
        <source>HSL Blend: RGB gewichtet</source>
        <translation>HSL Blend: RGB gewichtet</translation>
    </message>
    <message>
        <source>HSL Blend: RGB quadratisch</source>
        <translation>HSL Blend: RGB quadratisch</translation>
    </message>
    <message>
        <source>HSL Blend: RGB Länge</source>
        <translation>HSL Blend: RGB Länge</translation>
    </message>
    <message>
        <source>Luminanz-Blending</source>
        <translation>Luminanz-Blending</translation>
    </message>
    <message>
        <source>tooltip Luminanz-Blending</source>
        <translation>Mischt die Helligkeit des Ausgangsbilds in das Ergebnis zurück</translation>
    </message>
    <message>
        <source>Tooltip Luminanz-Blending Reset</source>
        <translation>Luminanz-Blending zurücksetzen</translation>
    </message>
    <message>
        <source>Tooltip Luminanz-Blending Combobox</source>
        <translation>Methode des Luminanz-Blendings</translation>
    </message>
    <message>
        <source>tooltip HSL Blend Slider</source>
        <translation>Stärke des Luminanz-Blendings</translation>
    </message>
    <message>
        <source>Lichtwirkung</source>
        <translation>Lichtwirkung</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung im Tonemapping</source>
        <translation>Lichtwirkung des Tonemappings</translation>
    </message>
    <message>
        <source>Tageslicht</source>
        <translation>Tageslicht</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Tageslicht</source>
        <translation>Tonemapping für Tageslicht</translation>
    </message>
    <message>
        <source>Dämmerung</source>
        <translation>Dämmerung</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Dämmerung</source>
        <translation>Tonemapping für die Dämmerung</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Nacht</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Nacht</source>
        <translation>Tonemapping für die Nacht</translation>
    </message>
    <message>
        <source>Detailschutz</source>
        <translation>Detailschutz</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>tooltip TM Detailschutz Slider</source>
        <translation>Schützt feine Details beim Tonemapping</translation>
    </message>
    <message>
        <source>Lupe</source>
        <translation>Lupe</translation>
    </message>
    <message>
        <source>Kratzer/Sensorverunreinigungen</source>
        <translation>Kratzer/Sensorverunreinigungen</translation>
    </message>
    <message>
        <source>tooltip Kratzer &amp; Sensorfehler</source>
        <translation>Kratzer und Sensorflecken entfernen</translation>
    </message>
    <message>
        <source>Korrekturfenster Öffnen</source>
        <translation>Korrekturfenster Öffnen</translation>
    </message>
    <message>
        <source>tooltip Korrekturfenster Öffnen</source>
        <translation>Öffnet das Fenster, in dem Kratzer und Sensorflecken übermalt werden</translation>
    </message>
    <message>
        <source>tooltip Stencil an/aus</source>
        <translation>Korrekturen anwenden an/aus</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ keiner</source>
        <translation>keine Strukturerkennung</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Landschaft</source>
        <translation>Landschaft</translation>
    </message>
    <message>
        <source>organisch</source>
        <translation>organisch</translation>
    </message>
    <message>
        <source>blauer Himmel</source>
        <translation>blauer Himmel</translation>
    </message>
    <message>
        <source>Wolken/Nebel</source>
        <translation>Wolken/Nebel</translation>
    </message>
    <message>
        <source>andere</source>
        <translation>andere</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Altstadt</source>
        <translation>Altstadt</translation>
    </message>
    <message>
        <source>Himmel</source>
        <translation>Himmel</translation>
    </message>
    <message>
        <source>Holz/Steine</source>
        <translation>Holz/Steine</translation>
    </message>
    <message>
        <source>Beton/Wolken</source>
        <translation>Beton/Wolken</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Strand</source>
        <translation>Strand</translation>
    </message>
    <message>
        <source>Sand</source>
        <translation>Sand</translation>
    </message>
    <message>
        <source>Wasser/Himmel</source>
        <translation>Wasser/Himmel</translation>
    </message>
    <message>
        <source>Wolken/Gischt</source>
        <translation>Wolken/Gischt</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Blumen</source>
        <translation>Blumen</translation>
    </message>
    <message>
        <source>Blüten</source>
        <translation>Blüten</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wald</source>
        <translation>Wald</translation>
    </message>
    <message>
        <source>grünes Laub</source>
        <translation>grünes Laub</translation>
    </message>
    <message>
        <source>Herbstlaub</source>
        <translation>Herbstlaub</translation>
    </message>
    <message>
        <source>Himmel/Wolken</source>
        <translation>Himmel/Wolken</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wüste</source>
        <translation>Wüste</translation>
    </message>
    <message>
        <source>Sand/Steine</source>
        <translation>Sand/Steine</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schneeberge</source>
        <translation>Schneeberge</translation>
    </message>
    <message>
        <source>Schnee/Wolken</source>
        <translation>Schnee/Wolken</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schärfe</source>
        <translation>Schärfe</translation>
    </message>
    <message>
        <source>hohe Schärfe</source>
        <translation>hohe Schärfe</translation>
    </message>
    <message>
        <source>mittlere Schärfe</source>
        <translation>mittlere Schärfe</translation>
    </message>
    <message>
        <source>geringe Schärfe</source>
        <translation>geringe Schärfe</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Helligkeit</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Mitteltöne</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Farbe</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>kräftige Farbe</source>
        <translation>kräftige Farbe</translation>
    </message>
    <message>
        <source>normale Farbe</source>
        <translation>normale Farbe</translation>
    </message>
    <message>
        <source>gringe Farbe</source>
        <translation>geringe Farbe</translation>
    </message>
    <message>
        <source>Struktur-Assistent</source>
        <translation>Struktur-Assistent</translation>
    </message>
    <message>
        <source>tooltip Struktur-Assistent</source>
        <translation>Gewichtet die Inhaltsklassen des Bildes</translation>
    </message>
    <message>
        <source>tooltip Struktur anzeigen</source>
        <translation>Erkannte Klassen anzeigen</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Zero</source>
        <translation>Alle Klassen auf 0 %</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Full</source>
        <translation>Alle Klassen auf 100 %</translation>
    </message>
    <message>
        <source>0%</source>
        <translation>0%</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>tooltip Struktur Slider</source>
        <translation>Gewicht dieser Inhaltsklasse</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>tooltip Struktur Glättung Slider</source>
        <translation>Glättung der erkannten Klassen</translation>
    </message>
</context>
<context>
    <name>HDRPresetCombineWindow</name>
    <message>
        <source>Voreinstellungen kombinieren</source>
        <translation>Voreinstellungen kombinieren</translation>
    </message>
    <message>
        <source>PostProcessing Preset A</source>
        <translation>Erste Voreinstellung</translation>
    </message>
    <message>
        <source>PostProcessing Preset B</source>
        <translation>Zweite Voreinstellung</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox A</source>
        <translation>Das Bild mit der ersten Voreinstellung</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox B</source>
        <translation>Das Bild mit der zweiten Voreinstellung</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox Result</source>
        <translation>Das Bild mit beiden Voreinstellungen nacheinander</translation>
    </message>
    <message>
        <source>Addieren</source>
        <translation>Addieren</translation>
    </message>
    <message>
        <source>Kombinieren</source>
        <translation>Kombinieren</translation>
    </message>
    <message>
        <source>Kombinieren ausführen</source>
        <translation>Die Kombination als eigene Voreinstellung behalten</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Kombinieren abbrechen</source>
        <translation>Fenster schließen, ohne etwas zu behalten</translation>
    </message>
    <message>
        <source>HDRPresetCombineWindow Addition</source>
        <translation>&lt;h3&gt;Voreinstellungen kombinieren&lt;/h3&gt;&lt;p&gt;Wählen Sie oben zwei Voreinstellungen. Die große Kachel zeigt Ihr Bild mit beiden: erst alle Filter der ersten, dann alle Filter der zweiten.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Kombinieren&lt;/b&gt; fragt nach einem Namen und behält die Verbindung als eigene Voreinstellung; &lt;b&gt;Abbrechen&lt;/b&gt; schließt das Fenster, ohne etwas zu behalten.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Vergeben Sie einen Namen:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>HDRPresetGroupBox</name>
    <message>
        <source>Favourit</source>
        <translation>Favorit</translation>
    </message>
    <message>
        <source>Duplizieren</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Nach oben schieben</source>
        <translation>Nach oben schieben</translation>
    </message>
    <message>
        <source>Nach unten schieben</source>
        <translation>Nach unten schieben</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Voreinstellung kopieren</source>
        <translation>Voreinstellung kopieren</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Vergeben Sie einen Namen:</translation>
    </message>
    <message>
        <source>Kopie</source>
        <translation>Kopie</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Voreinstellung umbenennen</source>
        <translation>Voreinstellung umbenennen</translation>
    </message>
    <message>
        <source>Vergeben sie einen neuen Namen:</source>
        <translation>Vergeben Sie einen neuen Namen:</translation>
    </message>
    <message>
        <source>Voreinstellung zurücksetzen</source>
        <translation>Voreinstellung zurücksetzen</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich zurückgesetzt werden?</source>
        <translation>Soll die Voreinstellung &quot;%1&quot; wirklich zurückgesetzt werden?</translation>
    </message>
    <message>
        <source>Voreinstellung löschen</source>
        <translation>Voreinstellung löschen</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich gelöscht werden?</source>
        <translation>Soll die Voreinstellung &quot;%1&quot; wirklich gelöscht werden?</translation>
    </message>
</context>
<context>
    <name>HDRPresetsDockWidget</name>
    <message>
        <source>Critical error</source>
        <translation>Kritischer Fehler</translation>
    </message>
    <message>
        <source>No post-processing presets found! Please reinstall...</source>
        <translation>Es wurden keine Voreinstellungen gefunden! Bitte installieren Sie das Programm neu.</translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget tavrin</source>
        <translation>&lt;h3&gt;Voreinstellungen&lt;/h3&gt;&lt;p&gt;Jede Kachel zeigt Ihr Bild so, wie die Voreinstellung es bearbeitet. Ein Klick auf eine Kachel wendet sie auf das Bild an; im Expertenmodus können Sie sie danach weiter anpassen.&lt;/p&gt;&lt;p&gt;Die Knöpfe oben filtern die Kacheln nach Kategorie, nach Ihren eigenen Voreinstellungen oder nach Ihren Favoriten. Das Suchfeld findet Voreinstellungen nach Name, Kategorie und Suchbegriff.&lt;/p&gt;&lt;p&gt;Neben jeder Kachel: als Favorit markieren, duplizieren, zurücksetzen und – bei eigenen Voreinstellungen – speichern, umbenennen und löschen.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget PresetCombiner</source>
        <translation>&lt;p&gt;&lt;b&gt;Kombinieren&lt;/b&gt; öffnet ein Fenster, in dem Sie zwei Voreinstellungen zu einer neuen eigenen Voreinstellung verbinden.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget PresetImportExport</source>
        <translation>&lt;p&gt;&lt;b&gt;Preset Import&lt;/b&gt; übernimmt Voreinstellungsdateien als eigene Voreinstellungen; &lt;b&gt;Preset Export&lt;/b&gt; speichert die gewählte Voreinstellung in eine Datei.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Nassplatte</source>
        <translation>Nassplatte</translation>
    </message>
    <message>
        <source>Rollfilm</source>
        <translation>Rollfilm</translation>
    </message>
    <message>
        <source>Vintage</source>
        <translation>Vintage</translation>
    </message>
    <message>
        <source>Polarisation</source>
        <translation>Polarisation</translation>
    </message>
    <message>
        <source>Pocket Kamera</source>
        <translation>Pocket Kamera</translation>
    </message>
    <message>
        <source>Alte Zeitung</source>
        <translation>Alte Zeitung</translation>
    </message>
    <message>
        <source>Plastiklinse</source>
        <translation>Plastiklinse</translation>
    </message>
    <message>
        <source>Lomografie</source>
        <translation>Lomografie</translation>
    </message>
    <message>
        <source>Kamera Obscura</source>
        <translation>Kamera Obscura</translation>
    </message>
    <message>
        <source>Freestyle</source>
        <translation>Freestyle</translation>
    </message>
    <message>
        <source>Favouriten</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Kombinieren</source>
        <translation>Kombinieren</translation>
    </message>
    <message>
        <source>tooltip Votreinstellungen kombinieren</source>
        <translation>Zwei Voreinstellungen zu einer neuen verbinden</translation>
    </message>
    <message>
        <source>Preset Import</source>
        <translation>Preset Import</translation>
    </message>
    <message>
        <source>Tooltip Preset Import</source>
        <translation>Voreinstellungsdateien als eigene Voreinstellungen übernehmen</translation>
    </message>
    <message>
        <source>Preset Export</source>
        <translation>Preset Export</translation>
    </message>
    <message>
        <source>Tooltip Preset Export</source>
        <translation>Die gewählte Voreinstellung in eine Datei speichern</translation>
    </message>
    <message>
        <source>Tooltip PP Preset Suchfilter</source>
        <translation>Voreinstellungen nach Name, Kategorie oder Suchbegriff finden</translation>
    </message>
    <message>
        <source>Tooltip PP Preset SearchTag Combobox</source>
        <translation>Einen Suchbegriff aus der Liste wählen</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox</source>
        <translation>Klicken, um die Voreinstellung auf das Bild anzuwenden</translation>
    </message>
    <message>
        <source>SearchTag Benutzer</source>
        <translation>Eigene Suche</translation>
    </message>
    <message>
        <source>SearchTag leer</source>
        <translation>Alle Begriffe</translation>
    </message>
    <message>
        <source>Presets importieren</source>
        <translation>Presets importieren</translation>
    </message>
    <message>
        <source>Importierte Presets:</source>
        <translation>Importierte Presets:</translation>
    </message>
    <message>
        <source>Bereits vorhandene Presets:</source>
        <translation>Bereits vorhandene Presets:</translation>
    </message>
    <message>
        <source>Inkompatible Presets:</source>
        <translation>Inkompatible Presets:</translation>
    </message>
    <message>
        <source>Fehlerhafte Presets:</source>
        <translation>Fehlerhafte Presets:</translation>
    </message>
    <message>
        <source>Zu Addons gehörende Presets:</source>
        <translation>Zu Addons gehörende Presets:</translation>
    </message>
    <message>
        <source>Preset Import Messagetitle</source>
        <translation>Preset Import</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>MyPreset</source>
        <translation>MeinPreset</translation>
    </message>
    <message>
        <source>Preset exportieren</source>
        <translation>Preset exportieren</translation>
    </message>
</context>
<context>
    <name>HDRProgressThread</name>
    <message>
        <source>Fortschritt</source>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>HDRProgressWindow</name>
    <message>
        <source>Fortfahren</source>
        <translation>Fortfahren</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
        <translation>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</translation>
    </message>
</context>
<context>
    <name>HDRRAWDevelopmentWindow</name>
    <message>
        <source>automatisch</source>
        <translation>automatisch</translation>
    </message>
    <message>
        <source>Kerzenschein</source>
        <translation>Kerzenschein</translation>
    </message>
    <message>
        <source>Glühbirne 60 Watt</source>
        <translation>Glühbirne 60 Watt</translation>
    </message>
    <message>
        <source>Glühbirne 100 Watt</source>
        <translation>Glühbirne 100 Watt</translation>
    </message>
    <message>
        <source>Glühbirne 200 Watt</source>
        <translation>Glühbirne 200 Watt</translation>
    </message>
    <message>
        <source>Halogenlampe</source>
        <translation>Halogenlampe</translation>
    </message>
    <message>
        <source>Leuchtstofflampe</source>
        <translation>Leuchtstofflampe</translation>
    </message>
    <message>
        <source>Morgen-/Abendsonne</source>
        <translation>Morgen-/Abendsonne</translation>
    </message>
    <message>
        <source>Vor-/Nachmittagssonne</source>
        <translation>Vor-/Nachmittagssonne</translation>
    </message>
    <message>
        <source>Mittagssonne</source>
        <translation>Mittagssonne</translation>
    </message>
    <message>
        <source>bedeckter Himmel</source>
        <translation>bedeckter Himmel</translation>
    </message>
    <message>
        <source>Nebel</source>
        <translation>Nebel</translation>
    </message>
    <message>
        <source>Blauer Himmel (Schatten)</source>
        <translation>Blauer Himmel (Schatten)</translation>
    </message>
    <message>
        <source>nördliches Himmelslicht</source>
        <translation>nördliches Himmelslicht</translation>
    </message>
    <message>
        <source>Colorspace sRGB</source>
        <translation>sRGB</translation>
    </message>
    <message>
        <source>Colorspace Adobe RGB</source>
        <translation>Adobe RGB</translation>
    </message>
    <message>
        <source>Colorspace ProPhoto RGB</source>
        <translation>ProPhoto RGB</translation>
    </message>
    <message>
        <source>Colorspace Apple RGB</source>
        <translation>Apple RGB</translation>
    </message>
    <message>
        <source>Colorspace Best RGB</source>
        <translation>Best RGB</translation>
    </message>
    <message>
        <source>Colorspace Wide Gamut RGB</source>
        <translation>Wide Gamut RGB</translation>
    </message>
    <message>
        <source>Colorspace Colormatch RGB</source>
        <translation>Colormatch RGB</translation>
    </message>
    <message>
        <source>Colorspace NTSC RGB</source>
        <translation>NTSC RGB</translation>
    </message>
    <message>
        <source>Colorspace PAL/SECAM RGB</source>
        <translation>PAL/SECAM RGB</translation>
    </message>
    <message>
        <source>Colorspace Beta RGB</source>
        <translation>Beta RGB</translation>
    </message>
    <message>
        <source>Colorspace Bruce RGB</source>
        <translation>Bruce RGB</translation>
    </message>
    <message>
        <source>Colorspace CIE RGB</source>
        <translation>CIE RGB</translation>
    </message>
    <message>
        <source>Colorspace Don RGB 4</source>
        <translation>Don RGB 4</translation>
    </message>
    <message>
        <source>Colorspace ECI RGB</source>
        <translation>ECI RGB</translation>
    </message>
    <message>
        <source>Colorspace Ekta Space PS5</source>
        <translation>Ekta Space PS5</translation>
    </message>
    <message>
        <source>Colorspace SMPTE-C RGB</source>
        <translation>SMPTE-C RGB</translation>
    </message>
    <message>
        <source>RAW-Entwicklung tavrin</source>
        <translation>RAW-Entwicklung</translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation>Fenster immer anzeigen</translation>
    </message>
    <message>
        <source>ImageType</source>
        <translation>Motiv</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation>Skalierung</translation>
    </message>
    <message>
        <source>1st order BSpline</source>
        <translation>B-Spline 1. Ordnung</translation>
    </message>
    <message>
        <source>bilinear</source>
        <translation>bilinear</translation>
    </message>
    <message>
        <source>cubic bspline</source>
        <translation>kubischer B-Spline</translation>
    </message>
    <message>
        <source>cubic</source>
        <translation>kubisch</translation>
    </message>
    <message>
        <source>O-Spline</source>
        <translation>O-Spline</translation>
    </message>
    <message>
        <source>sinc filter</source>
        <translation>Sinc-Filter</translation>
    </message>
    <message>
        <source>Farbraum</source>
        <translation>Farbraum</translation>
    </message>
    <message>
        <source>Exif Orientierung in RAW-Dateien</source>
        <translation>Exif-Ausrichtung in RAW-Dateien</translation>
    </message>
    <message>
        <source>automatische Drehung</source>
        <translation>automatische Drehung</translation>
    </message>
    <message>
        <source>Weißabgleich</source>
        <translation>Weißabgleich</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation>Farbtemperatur</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Entrauschen</translation>
    </message>
    <message>
        <source>Qualität normal</source>
        <translation>Qualität normal</translation>
    </message>
    <message>
        <source>Qualität hoch</source>
        <translation>Qualität hoch</translation>
    </message>
    <message>
        <source>Qualität ultra</source>
        <translation>Qualität ultra</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Schärfe</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>scharf</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>weich</translation>
    </message>
    <message>
        <source>dunkle Bilder stärker entrauschen</source>
        <translation>dunkle Bilder stärker entrauschen</translation>
    </message>
    <message>
        <source>Hotpixel korrigieren</source>
        <translation>Hotpixel korrigieren</translation>
    </message>
    <message>
        <source>Optimierung der Belichtung</source>
        <translation>Optimierung der Belichtung</translation>
    </message>
    <message>
        <source>Belichtung optimieren</source>
        <translation>Belichtung optimieren</translation>
    </message>
    <message>
        <source>dunkle Bereiche farblich optimieren</source>
        <translation>dunkle Bereiche farblich optimieren</translation>
    </message>
    <message>
        <source>Details in Lichtern extrahieren</source>
        <translation>Details in Lichtern extrahieren</translation>
    </message>
    <message>
        <source>original Sensordaten verwenden (RAW)</source>
        <translation>originale Sensordaten verwenden (RAW)</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>Qualität schnell</source>
        <translation>Qualität schnell</translation>
    </message>
    <message>
        <source>Interpolation keine</source>
        <translation>keine Interpolation</translation>
    </message>
    <message>
        <source>Interpolation linear</source>
        <translation>lineare Interpolation</translation>
    </message>
    <message>
        <source>Interpolation quadratisch</source>
        <translation>quadratische Interpolation</translation>
    </message>
    <message>
        <source>Interpolation kubisch</source>
        <translation>kubische Interpolation</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve</source>
        <translation>S-Kurven-Interpolation</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve quadratisch</source>
        <translation>quadratische S-Kurven-Interpolation</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve kubisch</source>
        <translation>kubische S-Kurven-Interpolation</translation>
    </message>
    <message>
        <source>automatischer Beschnitt ausgerichteter Bilder</source>
        <translation>ausgerichtete Bilder automatisch beschneiden</translation>
    </message>
    <message>
        <source>Verschiebung korrigieren</source>
        <translation>Verschiebung korrigieren</translation>
    </message>
    <message>
        <source>Kamerarotation korrigieren</source>
        <translation>Kamerarotation korrigieren</translation>
    </message>
    <message>
        <source>Kamerazoom korrigieren</source>
        <translation>Kamerazoom korrigieren</translation>
    </message>
    <message>
        <source>Bewegung/ Scherung/ Drehung korrigieren</source>
        <translation>Bewegung/Scherung/Drehung korrigieren</translation>
    </message>
    <message>
        <source>Mikrodetails korrigieren</source>
        <translation>Mikrodetails korrigieren</translation>
    </message>
    <message>
        <source>Genauigkeit</source>
        <translation>Genauigkeit</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>gering</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>Suchradius</source>
        <translation>Suchradius</translation>
    </message>
    <message>
        <source>genetischen Algorithmus verwenden</source>
        <translation>genetischen Algorithmus verwenden</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>Geisterbildkorrektur</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>lokale Bewegungserkennung</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation>Landschaft/Himmel</translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation>Straßen/Gebäude</translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation>Menschen/Tiere</translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation>Sportwagen/Feuer</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>stark</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>360-Grad-Panorama</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow tavrin Topic</source>
        <translation>&lt;h3&gt;RAW-Entwicklung&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow tavrin VERSION_NORMAL</source>
        <translation>&lt;p&gt;Diese Einstellungen bereiten die Bilder beim Laden vor: Motiv, Skalierung, Farbraum, Weißabgleich und Exif-Ausrichtung der RAW-Dateien, Entrauschen, Optimierung der Belichtung, Ausrichtung der Belichtungsreihe und Geisterbildkorrektur.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Erkennt bewegte Motive in der Belichtungsreihe und unterdrückt Geisterbilder beim Verschmelzen</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Erkennt Bewegungen örtlich begrenzt, abgestimmt auf die daneben gewählte Art von Motiv</translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>Art der bewegten Motive, auf die die lokale Bewegungserkennung abgestimmt wird</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>Wie stark die Geisterbildkorrektur in das Bild eingreift</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>Wie scharf die Übergänge zwischen korrigierten und unveränderten Bereichen ausfallen</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>Behandelt die Bilder als 360-Grad-Panorama, sodass Ausrichtung und Geisterbildkorrektur über den linken und rechten Rand hinweg wirken</translation>
    </message>
    <message>
        <source>RAW auf Standardwerte zurücksetzen</source>
        <translation>Setzt alle Einstellungen dieses Fensters auf ihre Standardwerte zurück</translation>
    </message>
    <message>
        <source>RAW Bestätigen</source>
        <translation>Übernimmt die Einstellungen und schließt das Fenster</translation>
    </message>
    <message>
        <source>RAW Skalierung Spinbox</source>
        <translation>Größe, auf die die Bilder beim Laden skaliert werden, in Prozent</translation>
    </message>
    <message>
        <source>RAW Skalierung Methode</source>
        <translation>Verfahren, mit dem die Bilder skaliert werden</translation>
    </message>
    <message>
        <source>RAW Farbraum</source>
        <translation>Farbraum, in den die RAW-Daten umgerechnet werden</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Listbox</source>
        <translation>Lichtquelle, auf die der Weißabgleich eingestellt wird</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Temperatur Slider</source>
        <translation>Farbtemperatur, auf die der Weißabgleich eingestellt wird</translation>
    </message>
    <message>
        <source>RAW DeNoise Slider Schärfe</source>
        <translation>Wie viele Details das Entrauschen erhält: scharf bewahrt mehr Details, weich entfernt mehr Rauschen</translation>
    </message>
    <message>
        <source>RAW tooltip Ausrichtungsartefakte reduzieren</source>
        <translation>Interpolation, mit der die ausgerichteten Bilder umgerechnet werden, um Artefakte zu verringern</translation>
    </message>
    <message>
        <source>RAW Align Genauigkeit Slider</source>
        <translation>Wie genau die Bilder zueinander ausgerichtet werden; eine höhere Genauigkeit dauert länger</translation>
    </message>
    <message>
        <source>RAW Align Suchradius Slider</source>
        <translation>Wie weit die Ausrichtung nach Verschiebungen zwischen den Bildern sucht</translation>
    </message>
    <message>
        <source>Tooltip Fenster immer anzeigen</source>
        <translation>Zeigt dieses Fenster jedes Mal, wenn eine Belichtungsreihe geladen wird</translation>
    </message>
    <message>
        <source>Tooltip Groupbox ImageType</source>
        <translation>Art des Motivs, das die Aufnahmen zeigen</translation>
    </message>
    <message>
        <source>RAW Skalierung Groupbox</source>
        <translation>Skaliert die Bilder beim Laden</translation>
    </message>
    <message>
        <source>RAW Farbraum Groupbox</source>
        <translation>Rechnet die RAW-Daten in den gewählten Farbraum um</translation>
    </message>
    <message>
        <source>RAW Exif Orientation Groupbox</source>
        <translation>Umgang mit der Ausrichtung, die in den Exif-Daten der RAW-Dateien gespeichert ist</translation>
    </message>
    <message>
        <source>RAW Exif Orientation Automatic Rotate</source>
        <translation>Dreht die Bilder nach ihrer gespeicherten Exif-Ausrichtung</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Groupbox</source>
        <translation>Gleicht die Farben der RAW-Bilder an das Licht der Aufnahme an</translation>
    </message>
    <message>
        <source>RAW DeNoise Groupbox</source>
        <translation>Verringert das Rauschen der RAW-Daten</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality normal</source>
        <translation>Entrauscht schnell in normaler Qualität</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality hoch</source>
        <translation>Entrauscht gründlicher in hoher Qualität; dauert länger</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality ultra</source>
        <translation>Entrauscht in höchster Qualität; dauert am längsten</translation>
    </message>
    <message>
        <source>RAW DeNoise dunklere Bilder</source>
        <translation>Entrauscht die dunkleren Belichtungen der Reihe stärker als die hellen</translation>
    </message>
    <message>
        <source>RAW DeNoise HotPixel</source>
        <translation>Entfernt einzelne fehlerhaft helle Pixel des Sensors</translation>
    </message>
    <message>
        <source>RAW Optimize Groupbox</source>
        <translation>Optimiert die Belichtung der Bilder beim Laden</translation>
    </message>
    <message>
        <source>RAW Optimize Belichtung optimieren</source>
        <translation>Gleicht die Belichtung der Bilder automatisch an</translation>
    </message>
    <message>
        <source>RAW Optimize Darkgrey</source>
        <translation>Verbessert die Farben in dunklen Bildbereichen</translation>
    </message>
    <message>
        <source>RAW Optimize Lights</source>
        <translation>Holt Zeichnung aus hellen Bildbereichen zurück</translation>
    </message>
    <message>
        <source>RAW Optimize SensorData</source>
        <translation>Verwendet die unveränderten Sensordaten der RAW-Datei</translation>
    </message>
    <message>
        <source>RAW Alignment Groupbox</source>
        <translation>Richtet die Bilder der Belichtungsreihe zueinander aus, um Verwacklungen auszugleichen</translation>
    </message>
    <message>
        <source>Tooltip Align Quality low</source>
        <translation>Schnelle Ausrichtung mit geringer Genauigkeit</translation>
    </message>
    <message>
        <source>Tooltip Align Quality normal</source>
        <translation>Ausrichtung mit normaler Genauigkeit</translation>
    </message>
    <message>
        <source>Tooltip Align Quality high</source>
        <translation>Genauere Ausrichtung; dauert länger</translation>
    </message>
    <message>
        <source>Tooltip Align Quality Ultra</source>
        <translation>Genaueste Ausrichtung; dauert am längsten</translation>
    </message>
    <message>
        <source>RAW automatischer Beschnitt</source>
        <translation>Schneidet die Ränder ab, die beim Ausrichten der Bilder leer bleiben</translation>
    </message>
    <message>
        <source>RAW Align Verschiebung</source>
        <translation>Gleicht waagerechte und senkrechte Verschiebungen zwischen den Bildern aus</translation>
    </message>
    <message>
        <source>RAW Align Rotate</source>
        <translation>Gleicht Drehung und Zoom der Kamera zwischen den Bildern aus</translation>
    </message>
    <message>
        <source>RAW Align Ghosting/Details</source>
        <translation>Gleicht Bewegung, Scherung und Drehung innerhalb der Bilder aus</translation>
    </message>
    <message>
        <source>RAW Align Mikrodetails</source>
        <translation>Gleicht kleinste Abweichungen feiner Details zwischen den Bildern aus</translation>
    </message>
    <message>
        <source>RAW genetischer Algorithmus</source>
        <translation>Sucht die beste Ausrichtung mit einem genetischen Algorithmus; gründlicher, aber langsamer</translation>
    </message>
    <message>
        <source>Tooltip ImageType Landschaft</source>
        <translation>Motiv: Landschaft</translation>
    </message>
    <message>
        <source>Tooltip ImageType Architektur</source>
        <translation>Motiv: Architektur</translation>
    </message>
    <message>
        <source>Tooltip ImageType Nachtaufnahme</source>
        <translation>Motiv: Nachtaufnahme</translation>
    </message>
    <message>
        <source>Tooltip ImageType Portrait</source>
        <translation>Motiv: Porträt</translation>
    </message>
    <message>
        <source>Tooltip ImageType alteGewölbe</source>
        <translation>Motiv: alte Gewölbe</translation>
    </message>
    <message>
        <source>Tooltip ImageType Innenaufnahmen</source>
        <translation>Motiv: Innenaufnahme</translation>
    </message>
    <message>
        <source>Tooltip ImageType Botanik</source>
        <translation>Motiv: Pflanzen</translation>
    </message>
    <message>
        <source>Tooltip ImageType Gewaesser</source>
        <translation>Motiv: Gewässer</translation>
    </message>
    <message>
        <source>Tooltip ImageType Makroaufnahme</source>
        <translation>Motiv: Makroaufnahme</translation>
    </message>
</context>
<context>
    <name>HDRSlider</name>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
</context>
<context>
    <name>HDRStatisticWindow</name>
    <message>
        <source>Statistic Window Title</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Statistic Exit</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>tooltip StatistikWindow verlassen</source>
        <translation>Die Statistik schließen.</translation>
    </message>
</context>
<context>
    <name>HDRStyleSelectWindow</name>
    <message>
        <source>Interface Stil anpassen</source>
        <translation>Interface-Stil anpassen</translation>
    </message>
    <message>
        <source>Stil anpassen</source>
        <translation>Stil anpassen</translation>
    </message>
    <message>
        <source>Tooltip ColorSelectLabel</source>
        <translation>Klicken oder ziehen, um die Grundfarbe der Oberfläche zu wählen</translation>
    </message>
    <message>
        <source>Tooltip ColorLabel</source>
        <translation>Die gewählte Farbe</translation>
    </message>
    <message>
        <source>helles Design</source>
        <translation>helles Design</translation>
    </message>
    <message>
        <source>Tooltip helles Design</source>
        <translation>Den hellen Farbbereich anbieten</translation>
    </message>
    <message>
        <source>rundes Design</source>
        <translation>rundes Design</translation>
    </message>
    <message>
        <source>Tooltip rundes Design</source>
        <translation>Abgerundete Ecken an Knöpfen und Rahmen</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>tooltip Übernehmen</source>
        <translation>Den gewählten Stil verwenden</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>tooltip Verwerfen</source>
        <translation>Den bisherigen Stil behalten</translation>
    </message>
</context>
<context>
    <name>HDRTimelineDockWidget</name>
    <message>
        <source>tooltip Timeline-Punkt einladen</source>
        <translation>Lädt diesen Punkt der Zeitleiste: das Bild und die Einstellungen, wie sie beim Setzen des Punkts waren.</translation>
    </message>
    <message>
        <source>tooltip Timeline-Punkt löschen</source>
        <translation>Löscht diesen Punkt der Zeitleiste.</translation>
    </message>
    <message>
        <source>Undo-Eintrag</source>
        <translation>Undo-Eintrag</translation>
    </message>
    <message>
        <source>Undo-Einträge</source>
        <translation>Undo-Einträge</translation>
    </message>
    <message>
        <source>verfügbar</source>
        <translation>verfügbar</translation>
    </message>
    <message>
        <source>Löschen eines Undo-Punktes</source>
        <translation>Löschen eines Undo-Punktes</translation>
    </message>
    <message>
        <source>Soll dieser Undo-Punkt wirklich gelöscht werden?</source>
        <translation>Soll dieser Undo-Punkt wirklich gelöscht werden?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>HDRTonemappingListWidget</name>
    <message>
        <source>hinzufügen</source>
        <translation>hinzufügen</translation>
    </message>
</context>
<context>
    <name>HDRWelcomeWindow</name>
    <message>
        <source>Willkommen</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation>Fenster immer anzeigen</translation>
    </message>
    <message>
        <source>tooltip Checkbox immer anzeigen</source>
        <translation>Die Willkommensseite bei jedem Start zeigen</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Welcome verlassen</source>
        <translation>Willkommensseite schließen</translation>
    </message>
</context>
<context>
    <name>IExposure</name>
    <message>
        <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
        <translation>Es steht nicht genug Arbeitsspeicher zur Verfügung.</translation>
    </message>
    <message>
        <source>Kritischer Fehler</source>
        <translation>Kritischer Fehler</translation>
    </message>
    <message>
        <source>Es steht nicht genügend Arbeitsspeicher zur Verfügung.</source>
        <translation>Es steht nicht genügend Arbeitsspeicher zur Verfügung.</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>Datei konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht neu geladen werden</source>
        <translation>Die Bilddatei konnte nicht neu geladen werden</translation>
    </message>
    <message>
        <source>Die neu geladene Bilddatei hat nicht die passene Auflösung</source>
        <translation>Die neu geladene Bilddatei hat nicht die passene Auflösung</translation>
    </message>
</context>
<context>
    <name>Kit::QListWidget</name>
    <message>
        <source>aktivieren</source>
        <translation>aktivieren</translation>
    </message>
    <message>
        <source>deaktivieren</source>
        <translation>deaktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllActivateAct</source>
        <translation>alle aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllToggleAct</source>
        <translation>alle bis hierher aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllSingleAct</source>
        <translation>nur diesen aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllDeactivateAct</source>
        <translation>alle deaktivieren</translation>
    </message>
    <message>
        <source>kopieren</source>
        <translation>kopieren</translation>
    </message>
    <message>
        <source>zurücksetzen</source>
        <translation>zurücksetzen</translation>
    </message>
    <message>
        <source>zum Listenanfang</source>
        <translation>zum Listenanfang</translation>
    </message>
    <message>
        <source>zum Listenende</source>
        <translation>zum Listenende</translation>
    </message>
    <message>
        <source>entfernen</source>
        <translation>entfernen</translation>
    </message>
    <message>
        <source>alle entfernen</source>
        <translation>alle entfernen</translation>
    </message>
</context>
<context>
    <name>Kit::QPreviewLabel</name>
    <message>
        <source>Leertaste zum stoppen</source>
        <translation>Leertaste zum stoppen</translation>
    </message>
    <message>
        <source>Vorschaubilder werden erzeugt</source>
        <translation>Vorschaubilder werden erzeugt</translation>
    </message>
    <message>
        <source>Bitte einen Moment Geduld</source>
        <translation>Bitte einen Moment Geduld</translation>
    </message>
</context>
<context>
    <name>PPOperators.xml</name>
    <message>
        <source>Tonemapping Fattal</source>
        <translation>Tonemapping Fattal</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>tooltip TM Radius</source>
        <translation>Radius des Filters</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>klein</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>groß</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>tooltip TM Intensität</source>
        <translation>Intensität des Filters</translation>
    </message>
    <message>
        <source>wenig</source>
        <translation>wenig</translation>
    </message>
    <message>
        <source>viel</source>
        <translation>viel</translation>
    </message>
    <message>
        <source>Lichtkompression</source>
        <translation>Lichtkompression</translation>
    </message>
    <message>
        <source>tooltip TM Lichtkompression</source>
        <translation>Lichtkompression des Filters</translation>
    </message>
    <message>
        <source>Makrodetail</source>
        <translation>Makrodetail</translation>
    </message>
    <message>
        <source>tooltip TM Makrodetail</source>
        <translation>Makrodetail des Filters</translation>
    </message>
    <message>
        <source>Mikrodetail</source>
        <translation>Mikrodetail</translation>
    </message>
    <message>
        <source>tooltip TM Mikrodetail</source>
        <translation>Mikrodetail des Filters</translation>
    </message>
    <message>
        <source>Maskierung</source>
        <translation>Maskierung</translation>
    </message>
    <message>
        <source>tooltip TM Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip LayerEffekt Combo</source>
        <translation>Ebenenmodus: wie der Filter mit dem Bild darunter gemischt wird</translation>
    </message>
    <message>
        <source>tooltip Geometry</source>
        <translation>Masken: begrenzen die Wirkung des Filters auf Bereiche des Bildes</translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert</source>
        <translation>Tonemapping Mittelwert</translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert-Exponent</source>
        <translation>Tonemapping Mittelwert-Exponent</translation>
    </message>
    <message>
        <source>Tonemapping Sigmoid</source>
        <translation>Tonemapping Sigmoid</translation>
    </message>
    <message>
        <source>Tonemapping Surreal</source>
        <translation>Tonemapping Surreal</translation>
    </message>
    <message>
        <source>Tonemapping Quotient</source>
        <translation>Tonemapping Quotient</translation>
    </message>
    <message>
        <source>Tonemapping Gradient-Luminanz</source>
        <translation>Tonemapping Gradient-Luminanz</translation>
    </message>
    <message>
        <source>Tonemapping Konstanter Gradient</source>
        <translation>Tonemapping Konstanter Gradient</translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert-Gradient</source>
        <translation>Tonemapping Mittelwert-Gradient</translation>
    </message>
    <message>
        <source>Dither (Floyd Steinberg)</source>
        <translation>Dither (Floyd Steinberg)</translation>
    </message>
    <message>
        <source>tooltip DitherFS Intensität</source>
        <translation>Intensität des Filters „Dither (Floyd Steinberg)“</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation>Schärfen</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>tooltip Sharpen Stärke</source>
        <translation>Stärke des Filters „Schärfen“</translation>
    </message>
    <message>
        <source>tooltip Sharpen Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Schärfen“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Himmel entrauschen</source>
        <translation>Himmel entrauschen</translation>
    </message>
    <message>
        <source>tooltip SkySmooth Radius</source>
        <translation>Radius des Filters „Himmel entrauschen“</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Schärfe</translation>
    </message>
    <message>
        <source>tooltip SkySmooth Schärfe</source>
        <translation>Schärfe des Filters „Himmel entrauschen“</translation>
    </message>
    <message>
        <source>Himmelfarbe</source>
        <translation>Himmelfarbe</translation>
    </message>
    <message>
        <source>tooltip SkySmooth Himmelfarbe</source>
        <translation>Farbe „Himmelfarbe“ des Filters „Himmel entrauschen“: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>Entrauschen (Min-Max)</source>
        <translation>Entrauschen (Min-Max)</translation>
    </message>
    <message>
        <source>tooltip DeNoiseMinMax Schärfe</source>
        <translation>Schärfe des Filters „Entrauschen (Min-Max)“</translation>
    </message>
    <message>
        <source>tooltip DeNoiseMinMax Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Entrauschen (Min-Max)“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Entrauschen Farbwolken</source>
        <translation>Entrauschen Farbwolken</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (UHD)</source>
        <translation>Entrauschen Luminance (UHD)</translation>
    </message>
    <message>
        <source>Entrauschen (Gap Fill)</source>
        <translation>Entrauschen (Gap Fill)</translation>
    </message>
    <message>
        <source>Details restaurieren</source>
        <translation>Details restaurieren</translation>
    </message>
    <message>
        <source>Entrauschen (Farbe)</source>
        <translation>Entrauschen (Farbe)</translation>
    </message>
    <message>
        <source>Entrauschen (Flächen glätten)</source>
        <translation>Entrauschen (Flächen glätten)</translation>
    </message>
    <message>
        <source>Entrauschen (Banding)</source>
        <translation>Entrauschen (Banding)</translation>
    </message>
    <message>
        <source>Kantenverstärker</source>
        <translation>Kantenverstärker</translation>
    </message>
    <message>
        <source>Farbton Kantenverstärker</source>
        <translation>Farbton Kantenverstärker</translation>
    </message>
    <message>
        <source>Entrauschen (soften)</source>
        <translation>Entrauschen (soften)</translation>
    </message>
    <message>
        <source>Schärfen HD Gradient</source>
        <translation>Schärfen HD Gradient</translation>
    </message>
    <message>
        <source>Schärfen Chrominance (HD)</source>
        <translation>Schärfen Chrominance (HD)</translation>
    </message>
    <message>
        <source>Schärfen Luminance (HD)</source>
        <translation>Schärfen Luminance (HD)</translation>
    </message>
    <message>
        <source>Schärfen Luminance (UHD)</source>
        <translation>Schärfen Luminance (UHD)</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Entrauschen</translation>
    </message>
    <message>
        <source>Entrauschen (Median)</source>
        <translation>Entrauschen (Median)</translation>
    </message>
    <message>
        <source>Entrauschen (Varianz)</source>
        <translation>Entrauschen (Varianz)</translation>
    </message>
    <message>
        <source>Entrauschen (Iterativ)</source>
        <translation>Entrauschen (Iterativ)</translation>
    </message>
    <message>
        <source>Entrauschen Chrominance (HD)</source>
        <translation>Entrauschen Chrominance (HD)</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD)</source>
        <translation>Entrauschen Luminance (HD)</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD iter)</source>
        <translation>Entrauschen Luminance (HD iter)</translation>
    </message>
    <message>
        <source>Artefakte reduzieren</source>
        <translation>Artefakte reduzieren</translation>
    </message>
    <message>
        <source>Bewegungsunschärfe reduzieren</source>
        <translation>Bewegungsunschärfe reduzieren</translation>
    </message>
    <message>
        <source>Erosion</source>
        <translation>Erosion</translation>
    </message>
    <message>
        <source>Dilatation</source>
        <translation>Dilatation</translation>
    </message>
    <message>
        <source>Doppler</source>
        <translation>Doppler</translation>
    </message>
    <message>
        <source>Horizont ausrichten</source>
        <translation>Horizont ausrichten</translation>
    </message>
    <message>
        <source>Bogenminuten</source>
        <translation>Bogenminuten</translation>
    </message>
    <message>
        <source>tooltip Horizon Bogenminuten</source>
        <translation>Bogenminuten des Filters „Horizont ausrichten“</translation>
    </message>
    <message>
        <source>weniger</source>
        <translation>weniger</translation>
    </message>
    <message>
        <source>mehr</source>
        <translation>mehr</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>tooltip Horizon Zoom</source>
        <translation>Zoom des Filters „Horizont ausrichten“</translation>
    </message>
    <message>
        <source>Zentrum</source>
        <translation>Zentrum</translation>
    </message>
    <message>
        <source>tooltip Horizon Zentrum</source>
        <translation>Zentrum des Filters „Horizont ausrichten“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>Winkel</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>tooltip Rotate Winkel</source>
        <translation>Winkel des Filters „Drehung“</translation>
    </message>
    <message>
        <source>Twist</source>
        <translation>Twist</translation>
    </message>
    <message>
        <source>tooltip Rotate Twist</source>
        <translation>Twist des Filters „Drehung“</translation>
    </message>
    <message>
        <source>tooltip Rotate Zoom</source>
        <translation>Zoom des Filters „Drehung“</translation>
    </message>
    <message>
        <source>tooltip Rotate Zentrum</source>
        <translation>Zentrum des Filters „Drehung“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Perspektive korrigieren</source>
        <translation>Perspektive korrigieren</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertikal</translation>
    </message>
    <message>
        <source>tooltip Perspective Vertikal</source>
        <translation>Vertikal des Filters „Perspektive korrigieren“</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>tooltip Perspective Horizontal</source>
        <translation>Horizontal des Filters „Perspektive korrigieren“</translation>
    </message>
    <message>
        <source>tooltip Perspective Zoom</source>
        <translation>Zoom des Filters „Perspektive korrigieren“</translation>
    </message>
    <message>
        <source>tooltip Perspective Zentrum</source>
        <translation>Zentrum des Filters „Perspektive korrigieren“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation>Linsenkorrektur</translation>
    </message>
    <message>
        <source>tooltip LensCorrection Stärke</source>
        <translation>Stärke des Filters „Linsenkorrektur“</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>tooltip LensCorrection Position</source>
        <translation>Position des Filters „Linsenkorrektur“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Chromatische Verschiebung</source>
        <translation>Chromatische Verschiebung</translation>
    </message>
    <message>
        <source>Beugung</source>
        <translation>Beugung</translation>
    </message>
    <message>
        <source>tooltip ChromaticMove Beugung</source>
        <translation>Beugung des Filters „Chromatische Verschiebung“</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>tooltip ChromaticMove Rot</source>
        <translation>Rot des Filters „Chromatische Verschiebung“</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>tooltip ChromaticMove Grün</source>
        <translation>Grün des Filters „Chromatische Verschiebung“</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>tooltip ChromaticMove Blau</source>
        <translation>Blau des Filters „Chromatische Verschiebung“</translation>
    </message>
    <message>
        <source>tooltip ChromaticMove Position</source>
        <translation>Position des Filters „Chromatische Verschiebung“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Airbag</source>
        <translation>Airbag</translation>
    </message>
    <message>
        <source>Verzerrung</source>
        <translation>Verzerrung</translation>
    </message>
    <message>
        <source>tooltip Airbag Verzerrung</source>
        <translation>Verzerrung des Filters „Airbag“</translation>
    </message>
    <message>
        <source>tooltip Airbag Zoom</source>
        <translation>Zoom des Filters „Airbag“</translation>
    </message>
    <message>
        <source>tooltip Airbag Position</source>
        <translation>Position des Filters „Airbag“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Motiv verkleinern</source>
        <translation>Motiv verkleinern</translation>
    </message>
    <message>
        <source>Magnet</source>
        <translation>Magnet</translation>
    </message>
    <message>
        <source>Glasscheibe</source>
        <translation>Glasscheibe</translation>
    </message>
    <message>
        <source>Verwirbeln</source>
        <translation>Verwirbeln</translation>
    </message>
    <message>
        <source>Weiche Details</source>
        <translation>Weiche Details</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>tooltip SoftDetail Glättung</source>
        <translation>Glättung des Filters „Weiche Details“</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>tooltip SoftDetail Details</source>
        <translation>Details des Filters „Weiche Details“</translation>
    </message>
    <message>
        <source>tooltip SoftDetail Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Weiche Details“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Randlicht-Verteilung</source>
        <translation>Randlicht-Verteilung</translation>
    </message>
    <message>
        <source>tooltip SoftBorderlight Glättung</source>
        <translation>Glättung des Filters „Randlicht-Verteilung“</translation>
    </message>
    <message>
        <source>tooltip SoftBorderlight Stärke</source>
        <translation>Stärke des Filters „Randlicht-Verteilung“</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>tooltip SoftBorderlight Links</source>
        <translation>Links des Filters „Randlicht-Verteilung“</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>tooltip SoftBorderlight Rechts</source>
        <translation>Rechts des Filters „Randlicht-Verteilung“</translation>
    </message>
    <message>
        <source>Oben</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>tooltip SoftBorderlight Oben</source>
        <translation>Oben des Filters „Randlicht-Verteilung“</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>tooltip SoftBorderlight Unten</source>
        <translation>Unten des Filters „Randlicht-Verteilung“</translation>
    </message>
    <message>
        <source>tooltip SoftBorderlight Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Randlicht-Verteilung“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Dynamische Helligkeit</source>
        <translation>Dynamische Helligkeit</translation>
    </message>
    <message>
        <source>tooltip DynamicLuminance Intensität</source>
        <translation>Intensität des Filters „Dynamische Helligkeit“</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Kompression</translation>
    </message>
    <message>
        <source>tooltip DynamicLuminance Kompression</source>
        <translation>Kompression des Filters „Dynamische Helligkeit“</translation>
    </message>
    <message>
        <source>automatischer Schwarz/Weißpunkt</source>
        <translation>automatischer Schwarz/Weißpunkt</translation>
    </message>
    <message>
        <source>gewogener Schwarz/Weißpunkt</source>
        <translation>gewogener Schwarz/Weißpunkt</translation>
    </message>
    <message>
        <source>Spreizung</source>
        <translation>Spreizung</translation>
    </message>
    <message>
        <source>tooltip WeighedBW Spreizung</source>
        <translation>Spreizung des Filters „gewogener Schwarz/Weißpunkt“</translation>
    </message>
    <message>
        <source>Helligkeit Kontrast Gamma</source>
        <translation>Helligkeit Kontrast Gamma</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>tooltip BasicTools Helligkeit</source>
        <translation>Helligkeit des Filters „Helligkeit Kontrast Gamma“</translation>
    </message>
    <message>
        <source>stop:0 #0f0f0f, stop:1 #efefef</source>
        <translation>stop:0 #0f0f0f, stop:1 #efefef</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>tooltip BasicTools Kontrast</source>
        <translation>Kontrast des Filters „Helligkeit Kontrast Gamma“</translation>
    </message>
    <message>
        <source>Gamma Korrektur</source>
        <translation>Gamma Korrektur</translation>
    </message>
    <message>
        <source>tooltip BasicTools Gamma Korrektur</source>
        <translation>Gamma Korrektur des Filters „Helligkeit Kontrast Gamma“</translation>
    </message>
    <message>
        <source>tooltip BasicTools Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Helligkeit Kontrast Gamma“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>manueller Schwarz/Weißpunkt</source>
        <translation>manueller Schwarz/Weißpunkt</translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation>Schwarzpunkt</translation>
    </message>
    <message>
        <source>tooltip manualbwpoint Schwarzpunkt</source>
        <translation>Schwarzpunkt des Filters „manueller Schwarz/Weißpunkt“</translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation>Weißpunkt</translation>
    </message>
    <message>
        <source>tooltip manualbwpoint Weißpunkt</source>
        <translation>Weißpunkt des Filters „manueller Schwarz/Weißpunkt“</translation>
    </message>
    <message>
        <source>Gradationskurve</source>
        <translation>Gradationskurve</translation>
    </message>
    <message>
        <source>tooltip GradationLagrange Gradationskurve</source>
        <translation>Kurve „Gradationskurve“ des Filters „Gradationskurve“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Graustufenumwandlung</source>
        <translation>Graustufenumwandlung</translation>
    </message>
    <message>
        <source>Rotanteil</source>
        <translation>Rotanteil</translation>
    </message>
    <message>
        <source>tooltip Greyscale Rotanteil</source>
        <translation>Rotanteil des Filters „Graustufenumwandlung“</translation>
    </message>
    <message>
        <source>Gelbanteil</source>
        <translation>Gelbanteil</translation>
    </message>
    <message>
        <source>tooltip Greyscale Gelbanteil</source>
        <translation>Gelbanteil des Filters „Graustufenumwandlung“</translation>
    </message>
    <message>
        <source>Grünanteil</source>
        <translation>Grünanteil</translation>
    </message>
    <message>
        <source>tooltip Greyscale Grünanteil</source>
        <translation>Grünanteil des Filters „Graustufenumwandlung“</translation>
    </message>
    <message>
        <source>Cyananteil</source>
        <translation>Cyananteil</translation>
    </message>
    <message>
        <source>tooltip Greyscale Cyananteil</source>
        <translation>Cyananteil des Filters „Graustufenumwandlung“</translation>
    </message>
    <message>
        <source>Blauanteil</source>
        <translation>Blauanteil</translation>
    </message>
    <message>
        <source>tooltip Greyscale Blauanteil</source>
        <translation>Blauanteil des Filters „Graustufenumwandlung“</translation>
    </message>
    <message>
        <source>Violettanteil</source>
        <translation>Violettanteil</translation>
    </message>
    <message>
        <source>tooltip Greyscale Violettanteil</source>
        <translation>Violettanteil des Filters „Graustufenumwandlung“</translation>
    </message>
    <message>
        <source>Körnung hinzufügen</source>
        <translation>Körnung hinzufügen</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Körnung</translation>
    </message>
    <message>
        <source>tooltip AddGrain Körnung</source>
        <translation>Körnung des Filters „Körnung hinzufügen“</translation>
    </message>
    <message>
        <source>tooltip AddGrain Glättung</source>
        <translation>Glättung des Filters „Körnung hinzufügen“</translation>
    </message>
    <message>
        <source>tooltip AddGrain Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Körnung hinzufügen“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Local Contrast</source>
        <translation>Local Contrast</translation>
    </message>
    <message>
        <source>tooltip LocalContrast Radius</source>
        <translation>Radius des Filters „Local Contrast“</translation>
    </message>
    <message>
        <source>tooltip LocalContrast Stärke</source>
        <translation>Stärke des Filters „Local Contrast“</translation>
    </message>
    <message>
        <source>tooltip LocalContrast Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Local Contrast“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Struktur (Tonung)</source>
        <translation>Struktur (Tonung)</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>tooltip StructureTone Typ</source>
        <translation>Typ des Filters „Struktur (Tonung)“</translation>
    </message>
    <message>
        <source>tooltip StructureTone Intensität</source>
        <translation>Intensität des Filters „Struktur (Tonung)“</translation>
    </message>
    <message>
        <source>tooltip StructureTone Winkel</source>
        <translation>Winkel des Filters „Struktur (Tonung)“</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>tooltip StructureTone Farbton</source>
        <translation>Farbton des Filters „Struktur (Tonung)“</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>tooltip StructureTone Sättigung</source>
        <translation>Sättigung des Filters „Struktur (Tonung)“</translation>
    </message>
    <message>
        <source>stop:0 #808080, stop:1 #ff3030</source>
        <translation>stop:0 #808080, stop:1 #ff3030</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>tooltip StructureTone Schatten</source>
        <translation>Schatten des Filters „Struktur (Tonung)“</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>tooltip StructureTone Lichter</source>
        <translation>Lichter des Filters „Struktur (Tonung)“</translation>
    </message>
    <message>
        <source>tooltip StructureTone Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Struktur (Tonung)“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Struktur (Staub)</source>
        <translation>Struktur (Staub)</translation>
    </message>
    <message>
        <source>tooltip StructureDust Typ</source>
        <translation>Typ des Filters „Struktur (Staub)“</translation>
    </message>
    <message>
        <source>Dichte</source>
        <translation>Dichte</translation>
    </message>
    <message>
        <source>tooltip StructureDust Dichte</source>
        <translation>Dichte des Filters „Struktur (Staub)“</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>tooltip StructureDust Größe</source>
        <translation>Größe des Filters „Struktur (Staub)“</translation>
    </message>
    <message>
        <source>tooltip StructureDust Intensität</source>
        <translation>Intensität des Filters „Struktur (Staub)“</translation>
    </message>
    <message>
        <source>Zufall</source>
        <translation>Zufall</translation>
    </message>
    <message>
        <source>tooltip StructureDust Zufall</source>
        <translation>Zufall des Filters „Struktur (Staub)“</translation>
    </message>
    <message>
        <source>tooltip StructureDust Position</source>
        <translation>Position des Filters „Struktur (Staub)“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Struktur (Licht)</source>
        <translation>Struktur (Licht)</translation>
    </message>
    <message>
        <source>tooltip StructureLight Typ</source>
        <translation>Typ des Filters „Struktur (Licht)“</translation>
    </message>
    <message>
        <source>tooltip StructureLight Intensität</source>
        <translation>Intensität des Filters „Struktur (Licht)“</translation>
    </message>
    <message>
        <source>tooltip StructureLight Farbton</source>
        <translation>Farbton des Filters „Struktur (Licht)“</translation>
    </message>
    <message>
        <source>tooltip StructureLight Sättigung</source>
        <translation>Sättigung des Filters „Struktur (Licht)“</translation>
    </message>
    <message>
        <source>tooltip StructureLight Position</source>
        <translation>Position des Filters „Struktur (Licht)“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip StructureLight Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Struktur (Licht)“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Struktur (Doppelbelichtung)</source>
        <translation>Struktur (Doppelbelichtung)</translation>
    </message>
    <message>
        <source>tooltip StructureDouble Typ</source>
        <translation>Typ des Filters „Struktur (Doppelbelichtung)“</translation>
    </message>
    <message>
        <source>tooltip StructureDouble Intensität</source>
        <translation>Intensität des Filters „Struktur (Doppelbelichtung)“</translation>
    </message>
    <message>
        <source>tooltip StructureDouble Kontrast</source>
        <translation>Kontrast des Filters „Struktur (Doppelbelichtung)“</translation>
    </message>
    <message>
        <source>tooltip StructureDouble Sättigung</source>
        <translation>Sättigung des Filters „Struktur (Doppelbelichtung)“</translation>
    </message>
    <message>
        <source>tooltip StructureDouble Position</source>
        <translation>Position des Filters „Struktur (Doppelbelichtung)“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip StructureDouble Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Struktur (Doppelbelichtung)“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Struktur (Projektion)</source>
        <translation>Struktur (Projektion)</translation>
    </message>
    <message>
        <source>tooltip StructureProjection Typ</source>
        <translation>Typ des Filters „Struktur (Projektion)“</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Belichtung</translation>
    </message>
    <message>
        <source>tooltip StructureProjection Belichtung</source>
        <translation>Belichtung des Filters „Struktur (Projektion)“</translation>
    </message>
    <message>
        <source>Perspektive</source>
        <translation>Perspektive</translation>
    </message>
    <message>
        <source>tooltip StructureProjection Perspektive</source>
        <translation>Perspektive des Filters „Struktur (Projektion)“</translation>
    </message>
    <message>
        <source>Spiegelung</source>
        <translation>Spiegelung</translation>
    </message>
    <message>
        <source>tooltip StructureProjection Spiegelung</source>
        <translation>Spiegelung des Filters „Struktur (Projektion)“</translation>
    </message>
    <message>
        <source>Struktur (Vignette)</source>
        <translation>Struktur (Vignette)</translation>
    </message>
    <message>
        <source>tooltip StructureVignette Typ</source>
        <translation>Typ des Filters „Struktur (Vignette)“</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Vignette</translation>
    </message>
    <message>
        <source>tooltip StructureVignette Vignette</source>
        <translation>Vignette des Filters „Struktur (Vignette)“</translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation>Rundung</translation>
    </message>
    <message>
        <source>tooltip StructureVignette Rundung</source>
        <translation>Rundung des Filters „Struktur (Vignette)“</translation>
    </message>
    <message>
        <source>tooltip StructureVignette Position</source>
        <translation>Position des Filters „Struktur (Vignette)“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Struktur (Stein)</source>
        <translation>Struktur (Stein)</translation>
    </message>
    <message>
        <source>tooltip StructureStone Typ</source>
        <translation>Typ des Filters „Struktur (Stein)“</translation>
    </message>
    <message>
        <source>Feinheit</source>
        <translation>Feinheit</translation>
    </message>
    <message>
        <source>tooltip StructureStone Feinheit</source>
        <translation>Feinheit des Filters „Struktur (Stein)“</translation>
    </message>
    <message>
        <source>Prägung</source>
        <translation>Prägung</translation>
    </message>
    <message>
        <source>tooltip StructureStone Prägung</source>
        <translation>Prägung des Filters „Struktur (Stein)“</translation>
    </message>
    <message>
        <source>Unschärfe</source>
        <translation>Unschärfe</translation>
    </message>
    <message>
        <source>tooltip StructureStone Unschärfe</source>
        <translation>Unschärfe des Filters „Struktur (Stein)“</translation>
    </message>
    <message>
        <source>tooltip StructureStone Winkel</source>
        <translation>Winkel des Filters „Struktur (Stein)“</translation>
    </message>
    <message>
        <source>tooltip StructureStone Position</source>
        <translation>Position des Filters „Struktur (Stein)“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Struktur (Papier)</source>
        <translation>Struktur (Papier)</translation>
    </message>
    <message>
        <source>tooltip StructurePaper Typ</source>
        <translation>Typ des Filters „Struktur (Papier)“</translation>
    </message>
    <message>
        <source>tooltip StructurePaper Feinheit</source>
        <translation>Feinheit des Filters „Struktur (Papier)“</translation>
    </message>
    <message>
        <source>tooltip StructurePaper Prägung</source>
        <translation>Prägung des Filters „Struktur (Papier)“</translation>
    </message>
    <message>
        <source>tooltip StructurePaper Farbton</source>
        <translation>Farbe „Farbton“ des Filters „Struktur (Papier)“: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>Zentrum belichten</source>
        <translation>Zentrum belichten</translation>
    </message>
    <message>
        <source>Mitte</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>tooltip CenterLight Mitte</source>
        <translation>Mitte des Filters „Zentrum belichten“</translation>
    </message>
    <message>
        <source>Ränder</source>
        <translation>Ränder</translation>
    </message>
    <message>
        <source>tooltip CenterLight Ränder</source>
        <translation>Ränder des Filters „Zentrum belichten“</translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation>Aspekt</translation>
    </message>
    <message>
        <source>tooltip CenterLight Aspekt</source>
        <translation>Aspekt des Filters „Zentrum belichten“</translation>
    </message>
    <message>
        <source>tooltip CenterLight Position</source>
        <translation>Position des Filters „Zentrum belichten“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Weicher Kontrast</source>
        <translation>Weicher Kontrast</translation>
    </message>
    <message>
        <source>tooltip SoftContrast Glättung</source>
        <translation>Glättung des Filters „Weicher Kontrast“</translation>
    </message>
    <message>
        <source>tooltip SoftContrast Stärke</source>
        <translation>Stärke des Filters „Weicher Kontrast“</translation>
    </message>
    <message>
        <source>tooltip SoftContrast Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Weicher Kontrast“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Halftone</source>
        <translation>Halftone</translation>
    </message>
    <message>
        <source>tooltip Halftone Größe</source>
        <translation>Größe des Filters „Halftone“</translation>
    </message>
    <message>
        <source>tooltip Halftone Intensität</source>
        <translation>Intensität des Filters „Halftone“</translation>
    </message>
    <message>
        <source>tooltip Halftone Schärfe</source>
        <translation>Schärfe des Filters „Halftone“</translation>
    </message>
    <message>
        <source>Weißkorrektur</source>
        <translation>Weißkorrektur</translation>
    </message>
    <message>
        <source>Helligkeitsverlauf</source>
        <translation>Helligkeitsverlauf</translation>
    </message>
    <message>
        <source>Weiche Kontur</source>
        <translation>Weiche Kontur</translation>
    </message>
    <message>
        <source>Histogramm Abgleich</source>
        <translation>Histogramm Abgleich</translation>
    </message>
    <message>
        <source>Licht/Schatten anpassen</source>
        <translation>Licht/Schatten anpassen</translation>
    </message>
    <message>
        <source>Lichttuner</source>
        <translation>Lichttuner</translation>
    </message>
    <message>
        <source>Percentile justieren</source>
        <translation>Percentile justieren</translation>
    </message>
    <message>
        <source>Vignettierung</source>
        <translation>Vignettierung</translation>
    </message>
    <message>
        <source>Tonwerte justieren</source>
        <translation>Tonwerte justieren</translation>
    </message>
    <message>
        <source>Bleach Bypass</source>
        <translation>Bleach Bypass</translation>
    </message>
    <message>
        <source>Veiling Glare</source>
        <translation>Veiling Glare</translation>
    </message>
    <message>
        <source>Local Contour</source>
        <translation>Local Contour</translation>
    </message>
    <message>
        <source>Struktur (Glow)</source>
        <translation>Struktur (Glow)</translation>
    </message>
    <message>
        <source>Struktur (Spot)</source>
        <translation>Struktur (Spot)</translation>
    </message>
    <message>
        <source>Struktur (Feuerwerk)</source>
        <translation>Struktur (Feuerwerk)</translation>
    </message>
    <message>
        <source>Struktur (Stoffe)</source>
        <translation>Struktur (Stoffe)</translation>
    </message>
    <message>
        <source>Struktur (Risse)</source>
        <translation>Struktur (Risse)</translation>
    </message>
    <message>
        <source>Struktur (Metalle)</source>
        <translation>Struktur (Metalle)</translation>
    </message>
    <message>
        <source>Struktur (Puzzle)</source>
        <translation>Struktur (Puzzle)</translation>
    </message>
    <message>
        <source>Schwarz-Weiß</source>
        <translation>Schwarz-Weiß</translation>
    </message>
    <message>
        <source>Struktur (Wellen)</source>
        <translation>Struktur (Wellen)</translation>
    </message>
    <message>
        <source>Struktur (Leinen)</source>
        <translation>Struktur (Leinen)</translation>
    </message>
    <message>
        <source>Farbkanal Gradation</source>
        <translation>Farbkanal Gradation</translation>
    </message>
    <message>
        <source>tooltip ColorGradation Rot</source>
        <translation>Kurve „Rot“ des Filters „Farbkanal Gradation“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip ColorGradation Grün</source>
        <translation>Kurve „Grün“ des Filters „Farbkanal Gradation“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip ColorGradation Blau</source>
        <translation>Kurve „Blau“ des Filters „Farbkanal Gradation“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Fotostil: Holga</source>
        <translation>Fotostil: Holga</translation>
    </message>
    <message>
        <source>tooltip StyleHolga Intensität</source>
        <translation>Intensität des Filters „Fotostil: Holga“</translation>
    </message>
    <message>
        <source>tooltip StyleHolga Helligkeit</source>
        <translation>Helligkeit des Filters „Fotostil: Holga“</translation>
    </message>
    <message>
        <source>tooltip StyleHolga Körnung</source>
        <translation>Körnung des Filters „Fotostil: Holga“</translation>
    </message>
    <message>
        <source>tooltip StyleHolga Zentrum</source>
        <translation>Zentrum des Filters „Fotostil: Holga“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Fotostil: Lomo</source>
        <translation>Fotostil: Lomo</translation>
    </message>
    <message>
        <source>tooltip StyleLomo Intensität</source>
        <translation>Intensität des Filters „Fotostil: Lomo“</translation>
    </message>
    <message>
        <source>tooltip StyleLomo Helligkeit</source>
        <translation>Helligkeit des Filters „Fotostil: Lomo“</translation>
    </message>
    <message>
        <source>tooltip StyleLomo Körnung</source>
        <translation>Körnung des Filters „Fotostil: Lomo“</translation>
    </message>
    <message>
        <source>tooltip StyleLomo Zentrum</source>
        <translation>Zentrum des Filters „Fotostil: Lomo“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Farbleuchtkraft</source>
        <translation>Farbleuchtkraft</translation>
    </message>
    <message>
        <source>tooltip ColorIntensity Stärke</source>
        <translation>Stärke des Filters „Farbleuchtkraft“</translation>
    </message>
    <message>
        <source>tooltip ColorIntensity Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Farbleuchtkraft“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation>Farbtemperatur</translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>tooltip ColorTemperature Temperatur</source>
        <translation>Temperatur des Filters „Farbtemperatur“</translation>
    </message>
    <message>
        <source>stop:0 #ff8a2a, stop:0.5 #fff4e6, stop:1 #9fc3ff</source>
        <translation>stop:0 #ff8a2a, stop:0.5 #fff4e6, stop:1 #9fc3ff</translation>
    </message>
    <message>
        <source>tooltip ColorTemperature Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Farbtemperatur“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Farbtöne anpassen</source>
        <translation>Farbtöne anpassen</translation>
    </message>
    <message>
        <source>tooltip HueShift Rot</source>
        <translation>Rot des Filters „Farbtöne anpassen“</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>tooltip HueShift Gelb</source>
        <translation>Gelb des Filters „Farbtöne anpassen“</translation>
    </message>
    <message>
        <source>tooltip HueShift Grün</source>
        <translation>Grün des Filters „Farbtöne anpassen“</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>tooltip HueShift Cyan</source>
        <translation>Cyan des Filters „Farbtöne anpassen“</translation>
    </message>
    <message>
        <source>tooltip HueShift Blau</source>
        <translation>Blau des Filters „Farbtöne anpassen“</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>tooltip HueShift Violett</source>
        <translation>Violett des Filters „Farbtöne anpassen“</translation>
    </message>
    <message>
        <source>manueller Weißabgleich</source>
        <translation>manueller Weißabgleich</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>tooltip Whitebalance Farbe</source>
        <translation>Farbe „Farbe“ des Filters „manueller Weißabgleich“: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Farbbalance</translation>
    </message>
    <message>
        <source>Cyan-Rot</source>
        <translation>Cyan-Rot</translation>
    </message>
    <message>
        <source>tooltip ColorBalance Cyan-Rot</source>
        <translation>Cyan-Rot des Filters „Farbbalance“</translation>
    </message>
    <message>
        <source>Magenta-Grün</source>
        <translation>Magenta-Grün</translation>
    </message>
    <message>
        <source>tooltip ColorBalance Magenta-Grün</source>
        <translation>Magenta-Grün des Filters „Farbbalance“</translation>
    </message>
    <message>
        <source>Gelb-Blau</source>
        <translation>Gelb-Blau</translation>
    </message>
    <message>
        <source>tooltip ColorBalance Gelb-Blau</source>
        <translation>Gelb-Blau des Filters „Farbbalance“</translation>
    </message>
    <message>
        <source>Sepia Tönung</source>
        <translation>Sepia Tönung</translation>
    </message>
    <message>
        <source>tooltip Sepia Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Sepia Tönung“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip Sepia Farbton</source>
        <translation>Farbe „Farbton“ des Filters „Sepia Tönung“: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>Farbpalette</source>
        <translation>Farbpalette</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Rot</source>
        <translation>Rot des Filters „Farbpalette“</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Orange</source>
        <translation>Orange des Filters „Farbpalette“</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Gelb</source>
        <translation>Gelb des Filters „Farbpalette“</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Grün</source>
        <translation>Grün des Filters „Farbpalette“</translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation>Himmelblau</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Himmelblau</source>
        <translation>Himmelblau des Filters „Farbpalette“</translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation>Königsblau</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Königsblau</source>
        <translation>Königsblau des Filters „Farbpalette“</translation>
    </message>
    <message>
        <source>Lila</source>
        <translation>Lila</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Lila</source>
        <translation>Lila des Filters „Farbpalette“</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Magenta</source>
        <translation>Magenta des Filters „Farbpalette“</translation>
    </message>
    <message>
        <source>Farbverlauf</source>
        <translation>Farbverlauf</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>tooltip TiltColor Breite</source>
        <translation>Breite des Filters „Farbverlauf“</translation>
    </message>
    <message>
        <source>tooltip TiltColor Intensität</source>
        <translation>Intensität des Filters „Farbverlauf“</translation>
    </message>
    <message>
        <source>tooltip TiltColor Position</source>
        <translation>Position des Filters „Farbverlauf“</translation>
    </message>
    <message>
        <source>tooltip TiltColor Farbton</source>
        <translation>Farbe „Farbton“ des Filters „Farbverlauf“: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>Polfilter</source>
        <translation>Polfilter</translation>
    </message>
    <message>
        <source>tooltip Polfilter Details</source>
        <translation>Details des Filters „Polfilter“</translation>
    </message>
    <message>
        <source>tooltip Polfilter Lichter</source>
        <translation>Lichter des Filters „Polfilter“</translation>
    </message>
    <message>
        <source>tooltip Polfilter Farbe</source>
        <translation>Farbe des Filters „Polfilter“</translation>
    </message>
    <message>
        <source>Chrominanz ausgleichen</source>
        <translation>Chrominanz ausgleichen</translation>
    </message>
    <message>
        <source>gewogene Farbkanäle</source>
        <translation>gewogene Farbkanäle</translation>
    </message>
    <message>
        <source>Farbkanäle mischen</source>
        <translation>Farbkanäle mischen</translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation>Farbfilter</translation>
    </message>
    <message>
        <source>Fotostil: Low-Key</source>
        <translation>Fotostil: Low-Key</translation>
    </message>
    <message>
        <source>Fotostil: High-Key</source>
        <translation>Fotostil: High-Key</translation>
    </message>
    <message>
        <source>Fotostil: Cross-Entwicklung</source>
        <translation>Fotostil: Cross-Entwicklung</translation>
    </message>
    <message>
        <source>Fotostil: Indian Summer</source>
        <translation>Fotostil: Indian Summer</translation>
    </message>
    <message>
        <source>Fotostil: Infrarot</source>
        <translation>Fotostil: Infrarot</translation>
    </message>
    <message>
        <source>Fotostil: Lith-Print</source>
        <translation>Fotostil: Lith-Print</translation>
    </message>
    <message>
        <source>Fotostil: Buttercream</source>
        <translation>Fotostil: Buttercream</translation>
    </message>
    <message>
        <source>Fotostil: Orton</source>
        <translation>Fotostil: Orton</translation>
    </message>
    <message>
        <source>Fotostil: Dragan</source>
        <translation>Fotostil: Dragan</translation>
    </message>
    <message>
        <source>Originalbild einblenden</source>
        <translation>Originalbild einblenden</translation>
    </message>
    <message>
        <source>Motive (Halloween)</source>
        <translation>Motive (Halloween)</translation>
    </message>
    <message>
        <source>Flaggen</source>
        <translation>Flaggen</translation>
    </message>
    <message>
        <source>Motive (Fußball)</source>
        <translation>Motive (Fußball)</translation>
    </message>
    <message>
        <source>automatischer lokaler Weißabgleich</source>
        <translation>automatischer lokaler Weißabgleich</translation>
    </message>
    <message>
        <source>chromatische Aberrationen korrigieren</source>
        <translation>chromatische Aberrationen korrigieren</translation>
    </message>
    <message>
        <source>Farbkanal Gamma</source>
        <translation>Farbkanal Gamma</translation>
    </message>
    <message>
        <source>Farbton hinzumischen</source>
        <translation>Farbton hinzumischen</translation>
    </message>
    <message>
        <source>graue Tinte</source>
        <translation>graue Tinte</translation>
    </message>
    <message>
        <source>Farbton Sättigung Belichtung</source>
        <translation>Farbton Sättigung Belichtung</translation>
    </message>
    <message>
        <source>Farbtöne belichten</source>
        <translation>Farbtöne belichten</translation>
    </message>
    <message>
        <source>Licht/Schatten färben</source>
        <translation>Licht/Schatten färben</translation>
    </message>
    <message>
        <source>Negativ</source>
        <translation>Negativ</translation>
    </message>
    <message>
        <source>Foto-Reflektor</source>
        <translation>Foto-Reflektor</translation>
    </message>
    <message>
        <source>C64 Farben</source>
        <translation>C64 Farben</translation>
    </message>
    <message>
        <source>Tageszeit</source>
        <translation>Tageszeit</translation>
    </message>
    <message>
        <source>Jahreszeit</source>
        <translation>Jahreszeit</translation>
    </message>
    <message>
        <source>Color Contrast</source>
        <translation>Color Contrast</translation>
    </message>
    <message>
        <source>Rote Augen</source>
        <translation>Rote Augen</translation>
    </message>
    <message>
        <source>manueller RGB-Punkt</source>
        <translation>manueller RGB-Punkt</translation>
    </message>
    <message>
        <source>Bildleuchten</source>
        <translation>Bildleuchten</translation>
    </message>
    <message>
        <source>tooltip ImageBloom Radius</source>
        <translation>Radius des Filters „Bildleuchten“</translation>
    </message>
    <message>
        <source>tooltip ImageBloom Stärke</source>
        <translation>Stärke des Filters „Bildleuchten“</translation>
    </message>
    <message>
        <source>tooltip ImageBloom Temperatur</source>
        <translation>Temperatur des Filters „Bildleuchten“</translation>
    </message>
    <message>
        <source>tooltip ImageBloom Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Bildleuchten“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Gauss-Weichzeichnung</source>
        <translation>Gauss-Weichzeichnung</translation>
    </message>
    <message>
        <source>tooltip GaussSmooth Radius</source>
        <translation>Radius des Filters „Gauss-Weichzeichnung“</translation>
    </message>
    <message>
        <source>Aura</source>
        <translation>Aura</translation>
    </message>
    <message>
        <source>tooltip GaussAura Radius</source>
        <translation>Radius des Filters „Aura“</translation>
    </message>
    <message>
        <source>tooltip GaussAura Intensität</source>
        <translation>Intensität des Filters „Aura“</translation>
    </message>
    <message>
        <source>Abdunkeln</source>
        <translation>Abdunkeln</translation>
    </message>
    <message>
        <source>tooltip GaussAura Abdunkeln</source>
        <translation>Abdunkeln des Filters „Aura“</translation>
    </message>
    <message>
        <source>Kreis-Weichzeichnung</source>
        <translation>Kreis-Weichzeichnung</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>tooltip RadialBlur Länge</source>
        <translation>Länge des Filters „Kreis-Weichzeichnung“</translation>
    </message>
    <message>
        <source>tooltip RadialBlur Winkel</source>
        <translation>Winkel des Filters „Kreis-Weichzeichnung“</translation>
    </message>
    <message>
        <source>Bokeh</source>
        <translation>Bokeh</translation>
    </message>
    <message>
        <source>tooltip BokehBlur Typ</source>
        <translation>Typ des Filters „Bokeh“</translation>
    </message>
    <message>
        <source>tooltip BokehBlur Unschärfe</source>
        <translation>Unschärfe des Filters „Bokeh“</translation>
    </message>
    <message>
        <source>tooltip BokehBlur Winkel</source>
        <translation>Winkel des Filters „Bokeh“</translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation>Leuchten</translation>
    </message>
    <message>
        <source>tooltip BokehBlur Leuchten</source>
        <translation>Leuchten des Filters „Bokeh“</translation>
    </message>
    <message>
        <source>tooltip BokehBlur Sättigung</source>
        <translation>Sättigung des Filters „Bokeh“</translation>
    </message>
    <message>
        <source>Präzision</source>
        <translation>Präzision</translation>
    </message>
    <message>
        <source>tooltip BokehBlur Präzision</source>
        <translation>Präzision des Filters „Bokeh“</translation>
    </message>
    <message>
        <source>Warp</source>
        <translation>Warp</translation>
    </message>
    <message>
        <source>tooltip Warp Länge</source>
        <translation>Länge des Filters „Warp“</translation>
    </message>
    <message>
        <source>tooltip Warp Leuchten</source>
        <translation>Leuchten des Filters „Warp“</translation>
    </message>
    <message>
        <source>tooltip Warp Zentrum</source>
        <translation>Zentrum des Filters „Warp“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip Warp Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Warp“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>gerichtete Weichzeichnung</source>
        <translation>gerichtete Weichzeichnung</translation>
    </message>
    <message>
        <source>tooltip DirBlur Leuchten</source>
        <translation>Leuchten des Filters „gerichtete Weichzeichnung“</translation>
    </message>
    <message>
        <source>Richtung</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>tooltip DirBlur Richtung</source>
        <translation>Richtung des Filters „gerichtete Weichzeichnung“</translation>
    </message>
    <message>
        <source>tooltip DirBlur Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „gerichtete Weichzeichnung“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Intensives Leuchten</source>
        <translation>Intensives Leuchten</translation>
    </message>
    <message>
        <source>tooltip SoftRGBContrast Glättung</source>
        <translation>Glättung des Filters „Intensives Leuchten“</translation>
    </message>
    <message>
        <source>tooltip SoftRGBContrast Leuchten</source>
        <translation>Leuchten des Filters „Intensives Leuchten“</translation>
    </message>
    <message>
        <source>tooltip SoftRGBContrast Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Intensives Leuchten“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Verflüssigen</source>
        <translation>Verflüssigen</translation>
    </message>
    <message>
        <source>Kirlian Weichzeichnung</source>
        <translation>Kirlian Weichzeichnung</translation>
    </message>
    <message>
        <source>Kirlian Leuchten</source>
        <translation>Kirlian Leuchten</translation>
    </message>
    <message>
        <source>Neon Leuchten</source>
        <translation>Neon Leuchten</translation>
    </message>
    <message>
        <source>kantenerhaltende Weichzeichnung</source>
        <translation>kantenerhaltende Weichzeichnung</translation>
    </message>
    <message>
        <source>Farbkanal Weichzeichnung</source>
        <translation>Farbkanal Weichzeichnung</translation>
    </message>
    <message>
        <source>Farbton Weichzeichnung</source>
        <translation>Farbton Weichzeichnung</translation>
    </message>
    <message>
        <source>Fokus</source>
        <translation>Fokus</translation>
    </message>
    <message>
        <source>Licht-Bokeh</source>
        <translation>Licht-Bokeh</translation>
    </message>
    <message>
        <source>Belichtungsfehler</source>
        <translation>Belichtungsfehler</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Typ</source>
        <translation>Typ des Filters „Belichtungsfehler“</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Größe</source>
        <translation>Größe des Filters „Belichtungsfehler“</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Winkel</source>
        <translation>Winkel des Filters „Belichtungsfehler“</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Intensität</source>
        <translation>Intensität des Filters „Belichtungsfehler“</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Aura</source>
        <translation>Aura des Filters „Belichtungsfehler“</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Farbton</source>
        <translation>Farbton des Filters „Belichtungsfehler“</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Sättigung</source>
        <translation>Sättigung des Filters „Belichtungsfehler“</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Maskierung</source>
        <translation>Kurve „Maskierung“ des Filters „Belichtungsfehler“: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Weiches Relief</source>
        <translation>Weiches Relief</translation>
    </message>
    <message>
        <source>tooltip SoftRelief Radius</source>
        <translation>Radius des Filters „Weiches Relief“</translation>
    </message>
    <message>
        <source>tooltip SoftRelief Schärfe</source>
        <translation>Schärfe des Filters „Weiches Relief“</translation>
    </message>
    <message>
        <source>tooltip SoftRelief Glättung</source>
        <translation>Glättung des Filters „Weiches Relief“</translation>
    </message>
    <message>
        <source>Farbtonung</source>
        <translation>Farbtonung</translation>
    </message>
    <message>
        <source>tooltip SoftRelief Farbtonung</source>
        <translation>Farbtonung des Filters „Weiches Relief“</translation>
    </message>
    <message>
        <source>Lichtquelle</source>
        <translation>Lichtquelle</translation>
    </message>
    <message>
        <source>tooltip SoftRelief Lichtquelle</source>
        <translation>Lichtquelle des Filters „Weiches Relief“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip SoftRelief Farbton</source>
        <translation>Farbe „Farbton“ des Filters „Weiches Relief“: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>Solarize</source>
        <translation>Solarize</translation>
    </message>
    <message>
        <source>tooltip ColorSolarize Stärke</source>
        <translation>Stärke des Filters „Solarize“</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterize</translation>
    </message>
    <message>
        <source>Abstufungen</source>
        <translation>Abstufungen</translation>
    </message>
    <message>
        <source>tooltip Posterize Abstufungen</source>
        <translation>Abstufungen des Filters „Posterize“</translation>
    </message>
    <message>
        <source>Rahmen</source>
        <translation>Rahmen</translation>
    </message>
    <message>
        <source>tooltip Border Rundung</source>
        <translation>Rundung des Filters „Rahmen“</translation>
    </message>
    <message>
        <source>tooltip Border Breite</source>
        <translation>Breite des Filters „Rahmen“</translation>
    </message>
    <message>
        <source>Randfarbe</source>
        <translation>Randfarbe</translation>
    </message>
    <message>
        <source>tooltip Border Randfarbe</source>
        <translation>Farbe „Randfarbe“ des Filters „Rahmen“: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>Struktur (Filmrahmen)</source>
        <translation>Struktur (Filmrahmen)</translation>
    </message>
    <message>
        <source>tooltip StructureFilmframe Typ</source>
        <translation>Typ des Filters „Struktur (Filmrahmen)“</translation>
    </message>
    <message>
        <source>tooltip StructureFilmframe Intensität</source>
        <translation>Intensität des Filters „Struktur (Filmrahmen)“</translation>
    </message>
    <message>
        <source>Lichtschein</source>
        <translation>Lichtschein</translation>
    </message>
    <message>
        <source>tooltip LensGlow Intensität</source>
        <translation>Intensität des Filters „Lichtschein“</translation>
    </message>
    <message>
        <source>tooltip LensGlow Größe</source>
        <translation>Größe des Filters „Lichtschein“</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>tooltip LensGlow Form</source>
        <translation>Form des Filters „Lichtschein“</translation>
    </message>
    <message>
        <source>Strahlen</source>
        <translation>Strahlen</translation>
    </message>
    <message>
        <source>tooltip LensGlow Strahlen</source>
        <translation>Strahlen des Filters „Lichtschein“</translation>
    </message>
    <message>
        <source>tooltip LensGlow Stärke</source>
        <translation>Stärke des Filters „Lichtschein“</translation>
    </message>
    <message>
        <source>tooltip LensGlow Farbton</source>
        <translation>Farbe „Farbton“ des Filters „Lichtschein“: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip LensGlow Lichtquelle</source>
        <translation>Lichtquelle des Filters „Lichtschein“: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Polygonize</source>
        <translation>Polygonize</translation>
    </message>
    <message>
        <source>Lichtrahmen</source>
        <translation>Lichtrahmen</translation>
    </message>
    <message>
        <source>Foto Themen-Mosaik</source>
        <translation>Foto Themen-Mosaik</translation>
    </message>
    <message>
        <source>Foto Mosaik</source>
        <translation>Foto Mosaik</translation>
    </message>
    <message>
        <source>Kreidezeichnung</source>
        <translation>Kreidezeichnung</translation>
    </message>
    <message>
        <source>Blitz</source>
        <translation>Blitz</translation>
    </message>
    <message>
        <source>Feuer</source>
        <translation>Feuer</translation>
    </message>
    <message>
        <source>Rauch</source>
        <translation>Rauch</translation>
    </message>
    <message>
        <source>Pinselstriche</source>
        <translation>Pinselstriche</translation>
    </message>
    <message>
        <source>Schraffur</source>
        <translation>Schraffur</translation>
    </message>
    <message>
        <source>Buntstiftzeichnung</source>
        <translation>Buntstiftzeichnung</translation>
    </message>
    <message>
        <source>Lichtzeichnung</source>
        <translation>Lichtzeichnung</translation>
    </message>
    <message>
        <source>Gemälde</source>
        <translation>Gemälde</translation>
    </message>
    <message>
        <source>künstlerischer Kantenverstärker</source>
        <translation>künstlerischer Kantenverstärker</translation>
    </message>
    <message>
        <source>Wachsbild</source>
        <translation>Wachsbild</translation>
    </message>
    <message>
        <source>Folie</source>
        <translation>Folie</translation>
    </message>
    <message>
        <source>Comic-Stil</source>
        <translation>Comic-Stil</translation>
    </message>
    <message>
        <source>Bleistiftzeichnung</source>
        <translation>Bleistiftzeichnung</translation>
    </message>
    <message>
        <source>Tilt Shift</source>
        <translation>Tilt Shift</translation>
    </message>
    <message>
        <source>Unter Wasser</source>
        <translation>Unter Wasser</translation>
    </message>
    <message>
        <source>Wave Distort</source>
        <translation>Wave Distort</translation>
    </message>
    <message>
        <source>Sin City</source>
        <translation>Sin City</translation>
    </message>
    <message>
        <source>Sin City Invers</source>
        <translation>Sin City Invers</translation>
    </message>
    <message>
        <source>Nebel</source>
        <translation>Nebel</translation>
    </message>
    <message>
        <source>Sternenhimmel</source>
        <translation>Sternenhimmel</translation>
    </message>
    <message>
        <source>Mond</source>
        <translation>Mond</translation>
    </message>
    <message>
        <source>Würfel</source>
        <translation>Würfel</translation>
    </message>
    <message>
        <source>Linsenreflexion</source>
        <translation>Linsenreflexion</translation>
    </message>
    <message>
        <source>Regen</source>
        <translation>Regen</translation>
    </message>
    <message>
        <source>Regenbogen</source>
        <translation>Regenbogen</translation>
    </message>
    <message>
        <source>Bubble-Tea</source>
        <translation>Bubble-Tea</translation>
    </message>
    <message>
        <source>Pinselzeichnung</source>
        <translation>Pinselzeichnung</translation>
    </message>
    <message>
        <source>Barock Gemälde</source>
        <translation>Barock Gemälde</translation>
    </message>
    <message>
        <source>Mandelbrot</source>
        <translation>Mandelbrot</translation>
    </message>
    <message>
        <source>Schnee</source>
        <translation>Schnee</translation>
    </message>
    <message>
        <source>Luftblasen</source>
        <translation>Luftblasen</translation>
    </message>
    <message>
        <source>Seifenblasen</source>
        <translation>Seifenblasen</translation>
    </message>
    <message>
        <source>Polarlicht</source>
        <translation>Polarlicht</translation>
    </message>
    <message>
        <source>Pop-Art</source>
        <translation>Pop-Art</translation>
    </message>
    <message>
        <source>Psychedelic</source>
        <translation>Psychedelic</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorClouds Radius</source>
        <translation>Größe der Farbwolken, die geglättet werden: größere Werte entfernen auch großflächiges Farbrauschen</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>gering</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorClouds Stärke</source>
        <translation>Wie kräftig die Farbwolken an die umgebende Farbe angeglichen werden</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>stark</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorClouds Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Entrauschen Farbwolken“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumUHD Schärfe</source>
        <translation>Wie viel Schärfe beim Entfernen des Helligkeitsrauschens erhalten bleibt: weich entfernt mehr Rauschen</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>scharf</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>weich</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumUHD Qualität</source>
        <translation>Gründlichkeit der Rauschanalyse: höhere Werte liefern sauberere Flächen, rechnen aber länger</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumUHD Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Entrauschen Luminance (UHD)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Grenzwert</source>
        <translation>Grenzwert</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseGapfill Grenzwert</source>
        <translation>Ab welcher Abweichung von seinen Nachbarn ein Pixel als Störung gilt und aufgefüllt wird</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation>Iterationen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseGapfill Iterationen</source>
        <translation>Wie oft die gefundenen Störungen nacheinander aufgefüllt werden</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>Glätten</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseGapfill Glätten</source>
        <translation>Wie stark die aufgefüllten Stellen mit ihrer Umgebung verschmolzen werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseGapfill Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Entrauschen (Gap Fill)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseRecover Radius</source>
        <translation>Größe der Details, die nach dem Entrauschen wiederhergestellt werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseRecover Intensität</source>
        <translation>Wie stark verlorene Details in das Bild zurückgeholt werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseRecover Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Details restaurieren“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseColor Radius</source>
        <translation>Umkreis, über den das Farbrauschen gemittelt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseColor Intensität</source>
        <translation>Wie stark das Farbrauschen entfernt wird; die Helligkeit bleibt unverändert</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseColor Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Entrauschen (Farbe)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseFlatten Radius</source>
        <translation>Größe der Flächen, die geglättet werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseFlatten Intensität</source>
        <translation>Wie stark gleichmäßige Flächen geglättet werden; Kanten bleiben erhalten</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseFlatten Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Entrauschen (Flächen glätten)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseBanding Radius</source>
        <translation>Breite der Streifen und Stufen in Farbverläufen, die geglättet werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseBanding Intensität</source>
        <translation>Wie stark Abstufungen in Farbverläufen zu weichen Übergängen geglättet werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseBanding Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Entrauschen (Banding)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelEnhance Radius</source>
        <translation>Größe der Umgebung, gegen die Kanten verstärkt werden: größere Werte betonen gröbere Strukturen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelEnhance Makrodetail</source>
        <translation>Verstärkt große Strukturen und Kanten im Bild</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelEnhance Mikrodetail</source>
        <translation>Verstärkt feine Details und Texturen im Bild</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelEnhance Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Kantenverstärker“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorEnhance Radius</source>
        <translation>Größe der Umgebung, gegen die Kanten des gewählten Farbtons verstärkt werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorEnhance Makrodetail</source>
        <translation>Verstärkt große Strukturen im gewählten Farbton</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorEnhance Mikrodetail</source>
        <translation>Verstärkt feine Details im gewählten Farbton</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorEnhance Farbton</source>
        <translation>Farbton, dessen Kanten und Details verstärkt werden: klicken Sie, um ihn zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften Radius</source>
        <translation>Umkreis, in dem das Rauschen entlang der Bildverläufe geglättet wird</translation>
    </message>
    <message>
        <source>Konturen</source>
        <translation>Konturen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften Konturen</source>
        <translation>Wie gut Konturen beim Glätten geschont werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften Stärke</source>
        <translation>Wie stark das Bild geglättet wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften Qualität</source>
        <translation>Genauigkeit der Berechnung: höhere Werte glätten sauberer, rechnen aber länger</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Entrauschen (soften)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen Radius</source>
        <translation>Größe der Details, die entlang der Bildverläufe geschärft werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen Konturen</source>
        <translation>Wie stark Konturen gegenüber feinen Texturen geschärft werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen Stärke</source>
        <translation>Wie stark das Bild geschärft wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen Qualität</source>
        <translation>Genauigkeit der Berechnung: höhere Werte schärfen sauberer, rechnen aber länger</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Schärfen HD Gradient“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDSharpen Stärke</source>
        <translation>Wie stark die Farbkanten geschärft werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDSharpen Qualität</source>
        <translation>Genauigkeit der Berechnung: höhere Werte schärfen sauberer, rechnen aber länger</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDSharpen Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Schärfen Chrominance (HD)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDLumSharpen Stärke</source>
        <translation>Wie stark die Helligkeitskanten geschärft werden; die Farben bleiben unverändert</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDLumSharpen Qualität</source>
        <translation>Genauigkeit der Berechnung: höhere Werte schärfen sauberer, rechnen aber länger</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDLumSharpen Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Schärfen Luminance (HD)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUHDLumSharpen Stärke</source>
        <translation>Wie stark die Helligkeitskanten geschärft werden; die Farben bleiben unverändert</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUHDLumSharpen Qualität</source>
        <translation>Gründlichkeit der Berechnung: höhere Werte schärfen sauberer, rechnen aber länger</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUHDLumSharpen Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Schärfen Luminance (UHD)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseAverage Schärfe</source>
        <translation>Wie viel Schärfe beim Mitteln des Rauschens erhalten bleibt: weich entfernt mehr Rauschen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseAverage Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Entrauschen“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMedian Schärfe</source>
        <translation>Wie viel Schärfe der Medianfilter erhält: weich entfernt mehr Rauschen und einzelne Ausreißer</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMedian Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Entrauschen (Median)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseVariance Radius</source>
        <translation>Umkreis, in dem die Schwankung der Pixel gemessen wird, um Rauschen von Details zu unterscheiden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseVariance Schärfe</source>
        <translation>Wie viel Schärfe beim Entrauschen erhalten bleibt: weich entfernt mehr Rauschen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseVariance Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Entrauschen (Varianz)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseIterative Radius</source>
        <translation>Umkreis, über den in jedem Durchgang geglättet wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseIterative Iterationen</source>
        <translation>Anzahl der Durchgänge: mehr Durchgänge entfernen mehr Rauschen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseIterative Schärfe</source>
        <translation>Wie viel Schärfe beim Entrauschen erhalten bleibt: weich entfernt mehr Rauschen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseIterative Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Entrauschen (Iterativ)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseHD Schärfe</source>
        <translation>Wie viel Farbschärfe beim Entfernen des Farbrauschens erhalten bleibt: weich entfernt mehr Rauschen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseHD Qualität</source>
        <translation>Genauigkeit der Berechnung: höhere Werte entrauschen sauberer, rechnen aber länger</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseHD Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Entrauschen Chrominance (HD)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumHD Schärfe</source>
        <translation>Wie viel Schärfe beim Entfernen des Helligkeitsrauschens erhalten bleibt: weich entfernt mehr Rauschen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumHD Qualität</source>
        <translation>Genauigkeit der Berechnung: höhere Werte entrauschen sauberer, rechnen aber länger</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumHD Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Entrauschen Luminance (HD)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumIterHD Schärfe</source>
        <translation>Wie viel Schärfe in jedem Durchgang erhalten bleibt: weich entfernt mehr Rauschen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumIterHD Qualität</source>
        <translation>Genauigkeit jedes Durchgangs: höhere Werte entrauschen sauberer, rechnen aber länger</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumIterHD Iterationen</source>
        <translation>Anzahl der Durchgänge, in denen das Helligkeitsrauschen schrittweise entfernt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumIterHD Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Entrauschen Luminance (HD iter)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Korrektur</source>
        <translation>Korrektur</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRemoveArtifacts Korrektur</source>
        <translation>Wie stark Block- und Kompressionsartefakte geglättet werden</translation>
    </message>
    <message>
        <source>Streuung</source>
        <translation>Streuung</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRemoveArtifacts Streuung</source>
        <translation>Größe des Bereichs, über den die Artefakte verteilt und ausgeglichen werden</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>Dither</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRemoveArtifacts Dither</source>
        <translation>Feines Zufallsrauschen, das harte Abstufungen nach der Korrektur verdeckt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirSharpen Stärke</source>
        <translation>Wie stark die Bewegungsunschärfe in der gewählten Richtung zurückgenommen wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirSharpen Richtung</source>
        <translation>Richtung der Bewegungsunschärfe: ziehen Sie die Linie im Bild entlang der Verwacklung</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirSharpen Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Bewegungsunschärfe reduzieren“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelErode Qualität</source>
        <translation>Reichweite der Erosion: höhere Werte lassen dunkle Bereiche weiter in helle hineinwachsen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelErode Schärfe</source>
        <translation>Wie hart die Übergänge der gewachsenen dunklen Bereiche sind</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelErode Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Erosion“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDilate Qualität</source>
        <translation>Reichweite der Dilatation: höhere Werte lassen helle Bereiche weiter in dunkle hineinwachsen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDilate Schärfe</source>
        <translation>Wie hart die Übergänge der gewachsenen hellen Bereiche sind</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDilate Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Dilatation“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDoppler Qualität</source>
        <translation>Genauigkeit des Doppelbild-Effekts: höhere Werte ergeben feinere Übergänge</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDoppler Schärfe</source>
        <translation>Wie scharf die verschobenen Bildkopien erscheinen: weich lässt sie verschwimmen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDoppler Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Doppler“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddFrame Zoom</source>
        <translation>Wie stark das Motiv verkleinert wird; der frei werdende Rand wird aufgefüllt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddFrame Zentrum</source>
        <translation>Stelle, auf die das verkleinerte Motiv gesetzt wird: klicken Sie in das Bild, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMagnet Stärke</source>
        <translation>Ob das Bild zum Zentrum hingezogen oder von ihm weggedrückt wird, und wie stark</translation>
    </message>
    <message>
        <source>anziehen</source>
        <translation>anziehen</translation>
    </message>
    <message>
        <source>abstoßen</source>
        <translation>abstoßen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMagnet Größe</source>
        <translation>Größe des Bereichs um das Zentrum, den der Magnet verformt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMagnet Zoom</source>
        <translation>Vergrößert das Bild, damit keine leeren Ränder entstehen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMagnet Zentrum</source>
        <translation>Mittelpunkt des Magneten: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Struktur</source>
        <translation>Struktur</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGlasStruct Struktur</source>
        <translation>Körnung der Glasstruktur: grob ergibt große Unebenheiten, fein kleine</translation>
    </message>
    <message>
        <source>grob</source>
        <translation>grob</translation>
    </message>
    <message>
        <source>fein</source>
        <translation>fein</translation>
    </message>
    <message>
        <source>Brechung</source>
        <translation>Brechung</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGlasStruct Brechung</source>
        <translation>Wie stark das Glas das Bild dahinter verzerrt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGlasStruct Lichtquelle</source>
        <translation>Richtung, aus der das Licht auf die Glasscheibe fällt: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTwirl Größe</source>
        <translation>Größe des Wirbels um das Zentrum</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTwirl Twist</source>
        <translation>Wie stark und in welche Richtung das Bild verdreht wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTwirl Zoom</source>
        <translation>Vergrößert das Bild, damit keine leeren Ränder entstehen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTwirl Zentrum</source>
        <translation>Mittelpunkt des Wirbels: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection Weiß</source>
        <translation>Verschiebt die hellen, fast weißen Töne heller oder dunkler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection Cyan</source>
        <translation>Nimmt Cyan aus den hellen Tönen heraus oder fügt es hinzu</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection Magenta</source>
        <translation>Nimmt Magenta aus den hellen Tönen heraus oder fügt es hinzu</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection Gelb</source>
        <translation>Nimmt Gelb aus den hellen Tönen heraus oder fügt es hinzu</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection Schwarz</source>
        <translation>Verschiebt die dunklen, fast schwarzen Töne heller oder dunkler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltGamma Helligkeit</source>
        <translation>Ob der Verlauf das Bild auf der einen Seite der Linie aufhellt oder abdunkelt, und wie stark</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>hell</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dunkel</translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation>Weichheit</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltGamma Weichheit</source>
        <translation>Breite des Übergangs zwischen verändertem und unverändertem Bereich</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltGamma Position</source>
        <translation>Lage und Richtung des Helligkeitsverlaufs: ziehen Sie die Linie im Bild</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContour Glättung</source>
        <translation>Breite der Konturen, die weichgezeichnet oder betont werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContour Stärke</source>
        <translation>Negative Werte zeichnen Konturen weich, positive betonen sie</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContour Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Weiche Kontur“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHistogramEqualize Stärke</source>
        <translation>Wie stark die Helligkeitswerte gleichmäßig über den ganzen Tonwertumfang verteilt werden</translation>
    </message>
    <message>
        <source>Lichter abschneiden</source>
        <translation>Lichter abschneiden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightShadow Lichter abschneiden</source>
        <translation>Helligkeit, ab der die Lichter auf Weiß gesetzt werden</translation>
    </message>
    <message>
        <source>Schatten abschneiden</source>
        <translation>Schatten abschneiden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightShadow Schatten abschneiden</source>
        <translation>Helligkeit, unter der die Schatten auf Schwarz gesetzt werden</translation>
    </message>
    <message>
        <source>Lichter anpassen</source>
        <translation>Lichter anpassen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightShadow Lichter anpassen</source>
        <translation>Macht die Lichter heller oder dunkler</translation>
    </message>
    <message>
        <source>Schatten anpassen</source>
        <translation>Schatten anpassen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightShadow Schatten anpassen</source>
        <translation>Macht die Schatten heller oder dunkler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightTuner Radius</source>
        <translation>Größe der Umgebung, nach der die Helligkeit lokal ausgeglichen wird</translation>
    </message>
    <message>
        <source>Lichtschärfe</source>
        <translation>Lichtschärfe</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightTuner Lichtschärfe</source>
        <translation>Wie scharf die Grenzen zwischen hellen und dunklen Bereichen bleiben</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightTuner Position</source>
        <translation>Stelle im Bild, deren Helligkeit als Bezug dient: klicken Sie in das Bild, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelpercentbwpoint Schatten</source>
        <translation>Anteil der dunkelsten Pixel, der auf Schwarz gesetzt wird</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Mitteltöne</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelpercentbwpoint Mitteltöne</source>
        <translation>Anteil der Pixel, der auf mittleres Grau fallen soll: verschiebt die Mitteltöne heller oder dunkler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelpercentbwpoint Lichter</source>
        <translation>Anteil der hellsten Pixel, der auf Weiß gesetzt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette Intensität</source>
        <translation>Ob die Ränder des Bildes aufgehellt oder abgedunkelt werden, und wie stark</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette Schärfe</source>
        <translation>Wie hart der Übergang von der Bildmitte zum vignettierten Rand ist</translation>
    </message>
    <message>
        <source>Seitenverhältnis</source>
        <translation>Seitenverhältnis</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette Seitenverhältnis</source>
        <translation>Form der Vignette: rund oder dem Seitenverhältnis des Bildes folgend</translation>
    </message>
    <message>
        <source>rund</source>
        <translation>rund</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette Position</source>
        <translation>Mittelpunkt der Vignette: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette Farbton</source>
        <translation>Farbe, mit der die Ränder getönt werden: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tiefe Schatten</source>
        <translation>tiefe Schatten</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance tiefe Schatten</source>
        <translation>Macht die tiefsten Schatten heller oder dunkler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance Schatten</source>
        <translation>Macht die Schatten heller oder dunkler</translation>
    </message>
    <message>
        <source>helle Schatten</source>
        <translation>helle Schatten</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance helle Schatten</source>
        <translation>Macht die hellen Schatten heller oder dunkler</translation>
    </message>
    <message>
        <source>dunkle Mitteltöne</source>
        <translation>dunkle Mitteltöne</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance dunkle Mitteltöne</source>
        <translation>Macht die dunklen Mitteltöne heller oder dunkler</translation>
    </message>
    <message>
        <source>helle Mitteltöne</source>
        <translation>helle Mitteltöne</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance helle Mitteltöne</source>
        <translation>Macht die hellen Mitteltöne heller oder dunkler</translation>
    </message>
    <message>
        <source>dunkle Lichter</source>
        <translation>dunkle Lichter</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance dunkle Lichter</source>
        <translation>Macht die dunklen Lichter heller oder dunkler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance Lichter</source>
        <translation>Macht die Lichter heller oder dunkler</translation>
    </message>
    <message>
        <source>helle Lichter</source>
        <translation>helle Lichter</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance helle Lichter</source>
        <translation>Macht die hellsten Lichter heller oder dunkler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBleachBypass Stärke</source>
        <translation>Wie stark der kontrastreiche, entsättigte Look der Bleichbadüberbrückung wirkt</translation>
    </message>
    <message>
        <source>Entfärbung</source>
        <translation>Entfärbung</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBleachBypass Entfärbung</source>
        <translation>Wie stark die Farben dabei ausgebleicht werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBleachBypass Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Bleach Bypass“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVeilingGlare Radius</source>
        <translation>Wie weit sich das Streulicht um helle Bildbereiche ausbreitet</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVeilingGlare Stärke</source>
        <translation>Wie stark das Streulicht entfernt wird, um Kontrast und Klarheit zurückzugewinnen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVeilingGlare Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Veiling Glare“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContour Radius</source>
        <translation>Größe der Umgebung, gegen die lokale Konturen betont werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContour Stärke</source>
        <translation>Positive Werte betonen die lokalen Konturen, negative mildern sie</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContour Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Local Contour“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Typ</source>
        <translation>Wählt die Vorlage für „Struktur (Glow)“: klicken Sie auf das Vorschaubild, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Größe</source>
        <translation>Größe des Leuchtmusters im Bild</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Winkel</source>
        <translation>Drehung des Leuchtmusters</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Intensität</source>
        <translation>Wie hell das Leuchtmuster über das Bild gelegt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Farbton</source>
        <translation>Verschiebt den Farbton des Leuchtmusters</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Sättigung</source>
        <translation>Macht die Farben des Leuchtmusters kräftiger oder blasser</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Position</source>
        <translation>Mittelpunkt des Leuchtmusters: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Struktur (Glow)“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot Typ</source>
        <translation>Wählt die Vorlage für „Struktur (Spot)“: klicken Sie auf das Vorschaubild, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot Größe</source>
        <translation>Größe des Lichtflecks im Bild</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot Winkel</source>
        <translation>Drehung des Lichtflecks</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot Intensität</source>
        <translation>Wie hell der Lichtfleck über das Bild gelegt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot Sättigung</source>
        <translation>Macht die Farben des Lichtflecks kräftiger oder blasser</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot Position</source>
        <translation>Mittelpunkt des Lichtflecks: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot Farbton</source>
        <translation>Farbe, mit der der Lichtfleck getönt wird: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Typ</source>
        <translation>Wählt die Vorlage für „Struktur (Feuerwerk)“: klicken Sie auf das Vorschaubild, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Größe</source>
        <translation>Größe der Feuerwerksraketen im Bild</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Winkel</source>
        <translation>Drehung des Feuerwerks</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Intensität</source>
        <translation>Wie hell das Feuerwerk über das Bild gelegt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Farbton</source>
        <translation>Verschiebt den Farbton des Feuerwerks</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Sättigung</source>
        <translation>Macht die Farben des Feuerwerks kräftiger oder blasser</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Zufall</source>
        <translation>Startwert des Zufalls: jeder Wert verteilt das Feuerwerk anders</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Position</source>
        <translation>Mittelpunkt des Feuerwerks: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCloth Typ</source>
        <translation>Wählt die Vorlage für „Struktur (Stoffe)“: klicken Sie auf das Vorschaubild, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCloth Feinheit</source>
        <translation>Maßstab des Stoffmusters: höhere Werte ergeben ein feineres Gewebe</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCloth Prägung</source>
        <translation>Wie tief das Stoffmuster in das Bild geprägt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCloth Unschärfe</source>
        <translation>Zeichnet das Stoffmuster weich</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCrack Typ</source>
        <translation>Wählt die Vorlage für „Struktur (Risse)“: klicken Sie auf das Vorschaubild, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCrack Feinheit</source>
        <translation>Maßstab des Rissmusters: höhere Werte ergeben feinere Risse</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCrack Prägung</source>
        <translation>Wie tief die Risse in das Bild geprägt werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCrack Unschärfe</source>
        <translation>Zeichnet das Rissmuster weich</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal Typ</source>
        <translation>Wählt die Vorlage für „Struktur (Metalle)“: klicken Sie auf das Vorschaubild, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal Feinheit</source>
        <translation>Maßstab der Metallstruktur: höhere Werte ergeben eine feinere Oberfläche</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal Prägung</source>
        <translation>Wie tief die Metallstruktur in das Bild geprägt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal Unschärfe</source>
        <translation>Zeichnet die Metallstruktur weich</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal Lichtquelle</source>
        <translation>Richtung, aus der das Licht auf die Metalloberfläche fällt: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePuzzle Typ</source>
        <translation>Wählt die Vorlage für „Struktur (Puzzle)“: klicken Sie auf das Vorschaubild, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePuzzle Feinheit</source>
        <translation>Größe der Puzzleteile: höhere Werte ergeben mehr, kleinere Teile</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePuzzle Prägung</source>
        <translation>Wie tief die Fugen der Puzzleteile in das Bild geprägt werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePuzzle Lichtquelle</source>
        <translation>Richtung, aus der das Licht auf das Puzzle fällt: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBlackWhite Radius</source>
        <translation>Größe der Umgebung, nach der die Grautöne lokal gewichtet werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBlackWhite Weißpunkt</source>
        <translation>Helligkeit, ab der die Grautöne zu Weiß werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBlackWhite Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Schwarz-Weiß“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureWave Typ</source>
        <translation>Wählt die Vorlage für „Struktur (Wellen)“: klicken Sie auf das Vorschaubild, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureWave Prägung</source>
        <translation>Wie tief das Wellenmuster in das Bild geprägt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureWave Unschärfe</source>
        <translation>Zeichnet das Wellenmuster weich</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureWave Lichtquelle</source>
        <translation>Richtung, aus der das Licht auf die Wellen fällt: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLinen Typ</source>
        <translation>Wählt die Vorlage für „Struktur (Leinen)“: klicken Sie auf das Vorschaubild, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLinen Feinheit</source>
        <translation>Maßstab des Leinengewebes: höhere Werte ergeben ein feineres Gewebe</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLinen Prägung</source>
        <translation>Wie tief das Leinengewebe in das Bild geprägt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLinen Unschärfe</source>
        <translation>Zeichnet das Leinengewebe weich</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBalanceChroma Stärke</source>
        <translation>Wie stark die Farbsättigung über das Bild hinweg angeglichen wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBalanceChroma Iterationen</source>
        <translation>Anzahl der Durchgänge des Ausgleichs: mehr Durchgänge glätten gründlicher</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBalanceChroma Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Chrominanz ausgleichen“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip CO WeighedRGB SpreizungR</source>
        <translation>Spreizt den Rotkanal zwischen seinem dunkelsten und hellsten Wert</translation>
    </message>
    <message>
        <source>tooltip CO WeighedRGB SpreizungG</source>
        <translation>Spreizt den Grünkanal zwischen seinem dunkelsten und hellsten Wert</translation>
    </message>
    <message>
        <source>tooltip CO WeighedRGB SpreizungB</source>
        <translation>Spreizt den Blaukanal zwischen seinem dunkelsten und hellsten Wert</translation>
    </message>
    <message>
        <source>Rot-Grün</source>
        <translation>Rot-Grün</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorExchange Rot-Grün</source>
        <translation>Mischt den Rot- und den Grünkanal: zur Mitte hin tauschen sich die beiden Kanäle aus</translation>
    </message>
    <message>
        <source>Rot-Blau</source>
        <translation>Rot-Blau</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorExchange Rot-Blau</source>
        <translation>Mischt den Rot- und den Blaukanal: zur Mitte hin tauschen sich die beiden Kanäle aus</translation>
    </message>
    <message>
        <source>Grün-Blau</source>
        <translation>Grün-Blau</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorExchange Grün-Blau</source>
        <translation>Mischt den Grün- und den Blaukanal: zur Mitte hin tauschen sich die beiden Kanäle aus</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorFilter Farbton</source>
        <translation>Farbe des Filters, der wie ein farbiges Glas vor das Objektiv gesetzt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorFilter Intensität</source>
        <translation>Wie stark der Farbfilter das Bild tönt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorFilter Entfärbung</source>
        <translation>Wie stark die ursprünglichen Farben vor dem Tönen entfernt werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLowKey Intensität</source>
        <translation>Wie stark das Bild in den dunklen Low-Key-Stil mit wenigen hellen Akzenten gesetzt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLowKey Details</source>
        <translation>Wie deutlich die Details in den dunklen Bereichen erhalten bleiben</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLowKey Farbe</source>
        <translation>Macht die Farben kräftiger oder nimmt sie bis zum Schwarz-Weiß zurück</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLowKey Glättung</source>
        <translation>Wie weich die Übergänge zwischen Licht und Schatten werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey Intensität</source>
        <translation>Wie stark das Bild in den hellen High-Key-Stil mit wenigen Schatten gesetzt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey Details</source>
        <translation>Wie deutlich die Details in den hellen Bereichen erhalten bleiben</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey Farbe</source>
        <translation>Macht die Farben kräftiger oder nimmt sie bis zum Schwarz-Weiß zurück</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey Glättung</source>
        <translation>Wie weich die Übergänge zwischen Licht und Schatten werden</translation>
    </message>
    <message>
        <source>Bleichen</source>
        <translation>Bleichen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey Bleichen</source>
        <translation>Wie stark die hellen Töne zu Weiß ausgebleicht werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross Rot</source>
        <translation>Verschiebt den Rotkanal wie bei der Cross-Entwicklung zu mehr oder weniger Rot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross Grün</source>
        <translation>Verschiebt den Grünkanal wie bei der Cross-Entwicklung zu mehr oder weniger Grün</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross Blau</source>
        <translation>Verschiebt den Blaukanal wie bei der Cross-Entwicklung zu mehr oder weniger Blau</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross Helligkeit</source>
        <translation>Macht das Bild heller oder dunkler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross Körnung</source>
        <translation>Wie viel Filmkorn dem Bild hinzugefügt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross Vignette</source>
        <translation>Dunkelt die Bildränder ab oder hellt sie auf</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer Intensität</source>
        <translation>Wie stark die warmen Herbstfarben des Indian Summer wirken</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer Helligkeit</source>
        <translation>Macht das Bild heller oder dunkler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer Sättigung</source>
        <translation>Macht die Farben kräftiger oder blasser</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer Körnung</source>
        <translation>Wie viel Filmkorn dem Bild hinzugefügt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer Leuchten</source>
        <translation>Wie stark die hellen Bereiche weich überstrahlen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleInfrared Intensität</source>
        <translation>Wie stark der Look eines Infrarotfilms mit hellem Laub und dunklem Himmel wirkt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleInfrared Helligkeit</source>
        <translation>Macht das Bild heller oder dunkler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleInfrared Körnung</source>
        <translation>Wie viel Filmkorn dem Bild hinzugefügt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLithPrint Intensität</source>
        <translation>Wie stark der Look eines Lith-Abzugs mit harten Schatten und weichen, getönten Lichtern wirkt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLithPrint Helligkeit</source>
        <translation>Macht das Bild heller oder dunkler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLithPrint Körnung</source>
        <translation>Wie viel Filmkorn dem Bild hinzugefügt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLithPrint Farbton</source>
        <translation>Farbe, mit der der Abzug getönt wird: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleButtercream Intensität</source>
        <translation>Wie stark der weiche, cremige Pastell-Look wirkt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleButtercream Helligkeit</source>
        <translation>Macht das Bild heller oder dunkler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleButtercream Körnung</source>
        <translation>Wie viel Filmkorn dem Bild hinzugefügt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleButtercream Farbton</source>
        <translation>Farbe, mit der das Bild getönt wird: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleOrton Intensität</source>
        <translation>Wie stark eine weichgezeichnete, überbelichtete Kopie über das Bild gelegt wird und es traumhaft leuchten lässt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleOrton Helligkeit</source>
        <translation>Macht das Bild heller oder dunkler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleOrton Körnung</source>
        <translation>Wie viel Filmkorn dem Bild hinzugefügt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleDragan Intensität</source>
        <translation>Wie stark der harte, detailreiche und entsättigte Porträt-Look wirkt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleDragan Helligkeit</source>
        <translation>Macht das Bild heller oder dunkler</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleDragan Detail</source>
        <translation>Wie stark feine Details und Hautstrukturen betont werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleDragan Farbe</source>
        <translation>Wie viel von den ursprünglichen Farben erhalten bleibt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOriginalBlend Intensität</source>
        <translation>Wie stark das unbearbeitete Originalbild wieder eingeblendet wird; negative Werte blenden es invertiert ein</translation>
    </message>
    <message>
        <source>invers</source>
        <translation>invers</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOriginalBlend Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Originalbild einblenden“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHWMotiv Typ</source>
        <translation>Wählt das Halloween-Motiv, das in das Bild gesetzt wird: klicken Sie auf das Vorschaubild, um ein anderes zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHWMotiv Intensität</source>
        <translation>Wie deutlich das Motiv über dem Bild erscheint</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlags Typ</source>
        <translation>Wählt die Flagge, die über das Bild gelegt wird: klicken Sie auf das Vorschaubild, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlags Intensität</source>
        <translation>Wie deutlich die Flagge über dem Bild erscheint</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMotiv Typ</source>
        <translation>Wählt das Fußball-Motiv, das in das Bild gesetzt wird: klicken Sie auf das Vorschaubild, um ein anderes zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMotiv Intensität</source>
        <translation>Wie deutlich das Motiv über dem Bild erscheint</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalWhitebalance Radius</source>
        <translation>Größe der Bereiche, in denen der Weißabgleich jeweils für sich berechnet wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalWhitebalance Stärke</source>
        <translation>Wie stark Farbstiche in den einzelnen Bildbereichen neutralisiert werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticAberration Radius</source>
        <translation>Breite der Farbsäume an Kanten, die entfernt werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticAberration Schärfe</source>
        <translation>Wie scharf die Kanten nach dem Entfernen der Farbsäume bleiben</translation>
    </message>
    <message>
        <source>Gamma Rotanteil</source>
        <translation>Gamma Rotanteil</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGammaColor Gamma Rotanteil</source>
        <translation>Ändert das Gamma des Rotkanals: hebt oder senkt Rot vor allem in den Mitteltönen</translation>
    </message>
    <message>
        <source>geringer</source>
        <translation>geringer</translation>
    </message>
    <message>
        <source>stärker</source>
        <translation>stärker</translation>
    </message>
    <message>
        <source>Gamma Grünanteil</source>
        <translation>Gamma Grünanteil</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGammaColor Gamma Grünanteil</source>
        <translation>Ändert das Gamma des Grünkanals: hebt oder senkt Grün vor allem in den Mitteltönen</translation>
    </message>
    <message>
        <source>Gamma Blauanteil</source>
        <translation>Gamma Blauanteil</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGammaColor Gamma Blauanteil</source>
        <translation>Ändert das Gamma des Blaukanals: hebt oder senkt Blau vor allem in den Mitteltönen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorMix Stärke</source>
        <translation>Wie stark der gewählte Farbton in das Bild gemischt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorMix Farbton</source>
        <translation>Farbton, der in das Bild gemischt wird: klicken Sie, um ihn zu wählen</translation>
    </message>
    <message>
        <source>Bleichung</source>
        <translation>Bleichung</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTint Bleichung</source>
        <translation>Wie stark die Farben zu grauen, tintenartigen Tönen ausgebleicht werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTint Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „graue Tinte“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip LI HSL Farbton</source>
        <translation>Dreht alle Farbtöne des Bildes im Farbkreis</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHSL Sättigung</source>
        <translation>Macht die Farben kräftiger oder blasser</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHSL Belichtung</source>
        <translation>Macht das Bild heller oder dunkler, ohne die Farbtöne zu ändern</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHSL Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Farbton Sättigung Belichtung“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip LI HueExpose Farbton</source>
        <translation>Macht alle Bildteile dieses Farbtons heller oder dunkler</translation>
    </message>
    <message>
        <source>Lichter färben</source>
        <translation>Lichter färben</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorLightShadow Lichter färben</source>
        <translation>Verschiebt die Farbbalance der Lichter: über 100 % werden ihre Farben kräftiger, darunter blasser</translation>
    </message>
    <message>
        <source>Schatten färben</source>
        <translation>Schatten färben</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorLightShadow Schatten färben</source>
        <translation>Verschiebt die Farbbalance der Schatten: über 100 % werden ihre Farben kräftiger, darunter blasser</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddReflector Position</source>
        <translation>Stelle, von der der Reflektor zusätzliches Licht auf das Motiv wirft: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddReflector Farbe</source>
        <translation>Farbe des Reflektorlichts, etwa Gold für warmes oder Silber für neutrales Licht: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>Raster</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelC64 Raster</source>
        <translation>Pixelgröße der groben Rasterung in den Farben eines Heimcomputers</translation>
    </message>
    <message>
        <source>Uhrzeit</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDaytime Uhrzeit</source>
        <translation>Tageszeit, deren Licht das Bild erhält: von der Nacht über Morgen- und Abendrot bis zum Mittagslicht</translation>
    </message>
    <message>
        <source>0 Uhr</source>
        <translation>0 Uhr</translation>
    </message>
    <message>
        <source>24 Uhr</source>
        <translation>24 Uhr</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDaytime Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Tageszeit“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelYeartime Tag</source>
        <translation>Tag des Jahres, dessen Stimmung und Farben das Bild erhält, vom Winter über den Sommer zurück zum Winter</translation>
    </message>
    <message>
        <source>Winter</source>
        <translation>Winter</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorContrast Radius</source>
        <translation>Größe der Umgebung, gegen die der Farbkontrast lokal verstärkt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorContrast Stärke</source>
        <translation>Wie stark sich benachbarte Farben voneinander abheben; negative Werte gleichen sie an</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorContrast Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Color Contrast“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRedEyes Korrektur</source>
        <translation>Wie stark rote Pupillen abgedunkelt und entfärbt werden</translation>
    </message>
    <message>
        <source>Dunkelrot</source>
        <translation>Dunkelrot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint Dunkelrot</source>
        <translation>Schwarzpunkt des Rotkanals: Rotwerte darunter werden zu Schwarz</translation>
    </message>
    <message>
        <source>Hellrot</source>
        <translation>Hellrot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint Hellrot</source>
        <translation>Weißpunkt des Rotkanals: Rotwerte darüber erreichen volles Rot</translation>
    </message>
    <message>
        <source>Dunkelgrün</source>
        <translation>Dunkelgrün</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint Dunkelgrün</source>
        <translation>Schwarzpunkt des Grünkanals: Grünwerte darunter werden zu Schwarz</translation>
    </message>
    <message>
        <source>Hellgrün</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint Hellgrün</source>
        <translation>Weißpunkt des Grünkanals: Grünwerte darüber erreichen volles Grün</translation>
    </message>
    <message>
        <source>Dunkelblau</source>
        <translation>Dunkelblau</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint Dunkelblau</source>
        <translation>Schwarzpunkt des Blaukanals: Blauwerte darunter werden zu Schwarz</translation>
    </message>
    <message>
        <source>Hellblau</source>
        <translation>Hellblau</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint Hellblau</source>
        <translation>Weißpunkt des Blaukanals: Blauwerte darüber erreichen volles Blau</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFluidKirlian Glättung</source>
        <translation>Wie stark das Bild geglättet wird, bevor die Fließrichtung bestimmt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFluidKirlian Länge</source>
        <translation>Wie weit die Farben nach unten verlaufen</translation>
    </message>
    <message>
        <source>Kohäsion</source>
        <translation>Kohäsion</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFluidKirlian Kohäsion</source>
        <translation>Wie eng die Fließlinien den Konturen des Bildes folgen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftKirlian Glättung</source>
        <translation>Wie stark das Bild geglättet wird, bevor die Fließrichtung bestimmt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftKirlian Länge</source>
        <translation>Länge der Fließlinien, entlang derer die Farben gemittelt werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftKirlian Kohäsion</source>
        <translation>Wie eng die Fließlinien den Konturen des Bildes folgen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Glättung</source>
        <translation>Wie stark das Bild geglättet wird, bevor die Richtung der Leuchtspuren bestimmt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Länge</source>
        <translation>Wie weit die Leuchtspuren von den Kanten ausstrahlen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Leuchten</source>
        <translation>Helligkeit der Leuchtspuren</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Original</source>
        <translation>Wie viel vom Originalbild unter den Leuchtspuren sichtbar bleibt</translation>
    </message>
    <message>
        <source>Basis</source>
        <translation>Basis</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Basis</source>
        <translation>Ob die Leuchtspuren von hellen oder von dunklen Kanten ausgehen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Kohäsion</source>
        <translation>Wie stark sich die Leuchtspuren den Konturen des Bildes anschmiegen</translation>
    </message>
    <message>
        <source>Unruhe</source>
        <translation>Unruhe</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Unruhe</source>
        <translation>Wie unruhig und zufällig die Leuchtspuren verlaufen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Farbton</source>
        <translation>Farbe der Leuchtspuren: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNeonLight Stärke</source>
        <translation>Wie hell die Kanten als Neonlinien leuchten</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNeonLight Weichheit</source>
        <translation>Wie weit das Neonlicht um die Linien herum strahlt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNeonLight Abdunkeln</source>
        <translation>Wie stark das übrige Bild abgedunkelt wird, damit das Neonlicht hervortritt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNeonLight Farbton</source>
        <translation>Farbe des Neonlichts: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageSmooth Radius</source>
        <translation>Umkreis der Weichzeichnung; Kanten bleiben dabei erhalten</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageSmooth Schärfe</source>
        <translation>Wie gut Kanten vor der Weichzeichnung geschützt werden: weich zeichnet auch sie weich</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageSmooth Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „kantenerhaltende Weichzeichnung“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChannelSmooth Radius</source>
        <translation>Umkreis, über den die Farbkanäle weichgezeichnet werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChannelSmooth Rotanteil</source>
        <translation>Wie stark der Rotkanal weichgezeichnet wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChannelSmooth Grünanteil</source>
        <translation>Wie stark der Grünkanal weichgezeichnet wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChannelSmooth Blauanteil</source>
        <translation>Wie stark der Blaukanal weichgezeichnet wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSmooth Radius</source>
        <translation>Umkreis, über den die Bildteile des gewählten Farbtons weichgezeichnet werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSmooth Schärfe</source>
        <translation>Wie genau sich die Weichzeichnung auf den gewählten Farbton beschränkt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSmooth Farbton</source>
        <translation>Farbton, dessen Bildteile weichgezeichnet werden: klicken Sie, um ihn zu wählen</translation>
    </message>
    <message>
        <source>Weichzeichnung</source>
        <translation>Weichzeichnung</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFocus Weichzeichnung</source>
        <translation>Wie stark alles außerhalb des scharfen Bereichs weichgezeichnet wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFocus Radius</source>
        <translation>Größe des scharfen Bereichs um das Zentrum</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFocus Zentrum</source>
        <translation>Mittelpunkt des scharfen Bereichs: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight Typ</source>
        <translation>Wählt die Form der Lichtpunkte, etwa Kreise, Sterne oder Herzen: klicken Sie auf das Vorschaubild, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight Unschärfe</source>
        <translation>Wie stark das Bild hinter den Lichtpunkten weichgezeichnet wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight Winkel</source>
        <translation>Drehung der Lichtpunktformen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight Leuchten</source>
        <translation>Wie hell die Lichtpunkte an den hellen Stellen des Bildes aufleuchten</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight Sättigung</source>
        <translation>Macht die Farben der Lichtpunkte kräftiger oder blasser</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight Präzision</source>
        <translation>Wie genau die Lichtpunkte gezeichnet werden: höhere Werte sehen sauberer aus, rechnen aber länger</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Radius</source>
        <translation>Größe der Vielecke, in die das Bild zerlegt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Feinheit</source>
        <translation>Wie fein die Vielecke den Formen des Bildes folgen</translation>
    </message>
    <message>
        <source>Relief</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Relief</source>
        <translation>Wie plastisch die Vielecke durch Licht und Schatten wirken</translation>
    </message>
    <message>
        <source>Ecken</source>
        <translation>Ecken</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Ecken</source>
        <translation>Anzahl der Ecken der Vielecke: Dreiecke oder Vierecke</translation>
    </message>
    <message>
        <source>Umranden</source>
        <translation>Umranden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Umranden</source>
        <translation>Stärke der Linien, die die Vielecke umranden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Struktur</source>
        <translation>Wie viel vom ursprünglichen Bild in den Vielecken sichtbar bleibt; 0 ergibt einfarbige Flächen</translation>
    </message>
    <message>
        <source>Auflösen</source>
        <translation>Auflösen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Auflösen</source>
        <translation>Wie stark benachbarte Vielecke ähnlicher Farbe zu größeren Flächen verschmelzen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Randfarbe</source>
        <translation>Farbe der Umrandung der Vielecke: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelReflection Intensität</source>
        <translation>Wie deutlich das gespiegelte Bild unterhalb des Horizonts erscheint</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelReflection Winkel</source>
        <translation>Neigung der spiegelnden Fläche, die die Spiegelung staucht oder streckt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelReflection Brechung</source>
        <translation>Wie stark kleine Wellen die Spiegelung verzerren</translation>
    </message>
    <message>
        <source>Horizont</source>
        <translation>Horizont</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelReflection Horizont</source>
        <translation>Höhe der Spiegelachse, an der das Bild gespiegelt wird: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Typ</source>
        <translation>Wählt die Vorlage für „Lichtrahmen“: klicken Sie auf das Vorschaubild, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Größe</source>
        <translation>Größe des Lichtrahmens im Verhältnis zum Bild</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Winkel</source>
        <translation>Drehung des Lichtrahmens</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Intensität</source>
        <translation>Wie hell der Lichtrahmen leuchtet</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Aura</source>
        <translation>Wie weit der Lichtschein des Rahmens in das Bild strahlt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Farbton</source>
        <translation>Verschiebt den Farbton des Lichtrahmens</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Sättigung</source>
        <translation>Macht die Farben des Lichtrahmens kräftiger oder blasser</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Lichtrahmen“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelThemeMosaik Typ</source>
        <translation>Wählt das Thema der Fotos, aus denen das Mosaik gelegt wird: klicken Sie auf das Vorschaubild, um ein anderes zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelThemeMosaik Feinheit</source>
        <translation>Größe der Mosaiksteine: höhere Werte ergeben mehr, kleinere Steine</translation>
    </message>
    <message>
        <source>Tonung</source>
        <translation>Tonung</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelThemeMosaik Tonung</source>
        <translation>Wie stark jeder Mosaikstein in der Farbe der Bildstelle getönt wird, die er ersetzt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFotoMosaik Feinheit</source>
        <translation>Größe der Mosaiksteine: höhere Werte ergeben mehr, kleinere Steine</translation>
    </message>
    <message>
        <source>Ausschnitte</source>
        <translation>Ausschnitte</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFotoMosaik Ausschnitte</source>
        <translation>Anzahl der Ausschnitte des eigenen Bildes, die als Mosaiksteine dienen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFotoMosaik Tonung</source>
        <translation>Wie stark jeder Mosaikstein in der Farbe der Bildstelle getönt wird, die er ersetzt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint Typ</source>
        <translation>Wählt das Papier, auf das mit Kreide gezeichnet wird: klicken Sie auf das Vorschaubild, um ein anderes zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint Details</source>
        <translation>Wie viele Details die Kreidestriche wiedergeben</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint Feinheit</source>
        <translation>Breite der Kreidestriche: höhere Werte ergeben feinere Striche</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint Bleichen</source>
        <translation>Wie stark die Farben der Zeichnung ausgebleicht werden</translation>
    </message>
    <message>
        <source>Blenden</source>
        <translation>Blenden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint Blenden</source>
        <translation>Wie viel vom Originalbild unter der Zeichnung durchscheint</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint Farbton</source>
        <translation>Farbe des Papiers: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Breite</source>
        <translation>Dicke des Blitzstrahls</translation>
    </message>
    <message>
        <source>Energie</source>
        <translation>Energie</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Energie</source>
        <translation>Wie weit der Blitz reicht, bevor er erlischt</translation>
    </message>
    <message>
        <source>Teilung</source>
        <translation>Teilung</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Teilung</source>
        <translation>Wie oft sich der Blitz in Seitenarme verzweigt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Aura</source>
        <translation>Wie weit der Lichtschein um den Blitz strahlt</translation>
    </message>
    <message>
        <source>Dynamik</source>
        <translation>Dynamik</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Dynamik</source>
        <translation>Wie stark der Blitz im Zickzack verläuft; 0 ergibt eine gerade Linie</translation>
    </message>
    <message>
        <source>Variation</source>
        <translation>Variation</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Variation</source>
        <translation>Startwert des Zufalls: jeder Wert ergibt einen anders geformten Blitz</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Position</source>
        <translation>Anfang und Ziel des Blitzes: ziehen Sie die Linie im Bild</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Farbton</source>
        <translation>Farbe des Blitzes: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>Flammen</source>
        <translation>Flammen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire Flammen</source>
        <translation>Wie stark das Bild geglättet wird, bevor die Flammen an seinen Kanten entstehen: höhere Werte ergeben größere, ruhigere Flammen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire Länge</source>
        <translation>Wie hoch die Flammen lodern</translation>
    </message>
    <message>
        <source>Hitze</source>
        <translation>Hitze</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire Hitze</source>
        <translation>Wie hell und heiß die Flammen leuchten</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire Aura</source>
        <translation>Wie weit der Feuerschein um die Flammen strahlt</translation>
    </message>
    <message>
        <source>Wind</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire Wind</source>
        <translation>Neigt die Flammen nach links oder rechts, als wehte Wind</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire Kohäsion</source>
        <translation>Wie eng die Flammen zusammenhalten, statt auseinanderzuzüngeln</translation>
    </message>
    <message>
        <source>LEER</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire LEER</source>
        <translation>Ohne Wirkung; dieser Regler wird nicht angezeigt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire Farbton</source>
        <translation>Farbe der Flammen: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke Glättung</source>
        <translation>Wie stark das Bild geglättet wird, bevor der Rauch an seinen Kanten aufsteigt: höhere Werte ergeben größere, ruhigere Schwaden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke LEER</source>
        <translation>Ohne Wirkung; dieser Regler wird nicht angezeigt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke Dichte</source>
        <translation>Wie dicht und deckend der Rauch ist</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke Wind</source>
        <translation>Treibt den Rauch nach links oder rechts</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke Kohäsion</source>
        <translation>Wie eng die Rauchschwaden zusammenhalten</translation>
    </message>
    <message>
        <source>Wirbel</source>
        <translation>Wirbel</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke Wirbel</source>
        <translation>Wie stark der Rauch beim Aufsteigen verwirbelt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke Variation</source>
        <translation>Startwert des Zufalls: jeder Wert ergibt andere Rauchschwaden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke Farbton</source>
        <translation>Farbe des Rauchs: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush Typ</source>
        <translation>Wählt die Pinselform, mit der das Bild gemalt wird: klicken Sie auf das Vorschaubild, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>Schichten</source>
        <translation>Schichten</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush Schichten</source>
        <translation>Anzahl der Farbschichten, die übereinander gemalt werden: mehr Schichten geben das Bild genauer wieder</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush Größe</source>
        <translation>Größe der Pinselstriche</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush Deckkraft</source>
        <translation>Wie deckend jeder Pinselstrich die Farbe darunter überdeckt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush Zufall</source>
        <translation>Startwert des Zufalls: jeder Wert verteilt die Pinselstriche anders</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush Relief</source>
        <translation>Wie plastisch die Farbschicht der Pinselstriche wirkt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush Position</source>
        <translation>Verschiebt das Muster der Pinselstriche: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHatching Dichte</source>
        <translation>Wie eng die Schraffurlinien beieinander liegen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHatching Länge</source>
        <translation>Länge der einzelnen Schraffurstriche</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHatching Richtung</source>
        <translation>Neigung der Schraffurlinien</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHatching Intensität</source>
        <translation>Wie dunkel die Schraffur über das Bild gezeichnet wird</translation>
    </message>
    <message>
        <source>Linienstärke</source>
        <translation>Linienstärke</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPencilPaint Linienstärke</source>
        <translation>Breite der Buntstiftstriche</translation>
    </message>
    <message>
        <source>Linienhärte</source>
        <translation>Linienhärte</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPencilPaint Linienhärte</source>
        <translation>Wie hart und kräftig die Striche erscheinen, als wäre mit mehr Druck gezeichnet</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPencilPaint Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Buntstiftzeichnung“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint Intensität</source>
        <translation>Wie hell die Konturen als Lichtlinien leuchten</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint Kontrast</source>
        <translation>Kontrast der Lichtlinien gegenüber dem dunklen Hintergrund</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint Sättigung</source>
        <translation>Macht die Farben der Lichtlinien kräftiger oder blasser</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint Glätten</source>
        <translation>Wie stark das Bild vor dem Zeichnen geglättet wird: höhere Werte ergeben weniger, ruhigere Linien</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint Blenden</source>
        <translation>Wie viel vom Originalbild unter den Lichtlinien sichtbar bleibt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOilpaint Radius</source>
        <translation>Größe der Farbflächen, zu denen das Bild wie mit Ölfarbe zusammengefasst wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelArtworkEnhance Radius</source>
        <translation>Größe der Umgebung, gegen die Kanten künstlerisch überzeichnet werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelArtworkEnhance Detail</source>
        <translation>Wie stark Details und Kanten überzeichnet werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaxPaint Radius</source>
        <translation>Größe der glatten, wachsartigen Flächen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaxPaint Schärfe</source>
        <translation>Wie scharf die Glanzlichter auf der Wachsoberfläche erscheinen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaxPaint Position</source>
        <translation>Richtung, aus der das Licht auf die Wachsoberfläche fällt: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPlastics Details</source>
        <translation>Größe der Details, die in der Folie nachgeformt werden</translation>
    </message>
    <message>
        <source>Transparenz</source>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPlastics Transparenz</source>
        <translation>Wie durchsichtig die Folie ist und wie viel vom Bild darunter durchscheint</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPlastics Position</source>
        <translation>Richtung, aus der das Licht auf die Folie fällt: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint Radius</source>
        <translation>Größe der einfarbigen Flächen, zu denen das Bild vereinfacht wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint Linienstärke</source>
        <translation>Breite der schwarzen Konturlinien</translation>
    </message>
    <message>
        <source>Solarisierung</source>
        <translation>Solarisierung</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint Solarisierung</source>
        <translation>Wie stark die Farben teilweise umgekehrt werden, für einen grelleren Comic-Look</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint Abstufungen</source>
        <translation>Anzahl der Farbstufen: weniger Stufen ergeben flächigere Farben</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint Farbe</source>
        <translation>Farbe der Konturlinien: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPencilPaint Linienstärke</source>
        <translation>Breite der Bleistiftstriche</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPencilPaint Linienhärte</source>
        <translation>Wie hart und dunkel die Striche erscheinen, als wäre ein weicherer Bleistift verwendet</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPencilPaint Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Bleistiftzeichnung“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltShift Radius</source>
        <translation>Wie stark der Bereich außerhalb der Schärfezone weichgezeichnet wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltShift Breite</source>
        <translation>Breite der scharfen Zone entlang der Linie</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltShift Farbe</source>
        <translation>Verstärkt die Farben für den typischen Miniatur-Look</translation>
    </message>
    <message>
        <source>Schärfegrenze</source>
        <translation>Schärfegrenze</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltShift Schärfegrenze</source>
        <translation>Lage und Richtung der scharfen Zone: ziehen Sie die Linie im Bild</translation>
    </message>
    <message>
        <source>Wassertiefe</source>
        <translation>Wassertiefe</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUnderWater Wassertiefe</source>
        <translation>Wie tief unter Wasser das Bild wirken soll: mit der Tiefe verschwinden zuerst die Rottöne und das Bild wird blauer und dunkler</translation>
    </message>
    <message>
        <source>0m</source>
        <translation>0 m</translation>
    </message>
    <message>
        <source>50m</source>
        <translation>50 m</translation>
    </message>
    <message>
        <source>horizontal Frequenz</source>
        <translation>Frequenz horizontal</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort horizontal Frequenz</source>
        <translation>Wie dicht die Wellen in waagrechter Richtung aufeinander folgen</translation>
    </message>
    <message>
        <source>vertikal Frequenz</source>
        <translation>Frequenz vertikal</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort vertikal Frequenz</source>
        <translation>Wie dicht die Wellen in senkrechter Richtung aufeinander folgen</translation>
    </message>
    <message>
        <source>horizontal Amplitude</source>
        <translation>Amplitude horizontal</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort horizontal Amplitude</source>
        <translation>Wie weit die Wellen das Bild waagrecht verschieben</translation>
    </message>
    <message>
        <source>vertikal Amplitude</source>
        <translation>Amplitude vertikal</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort vertikal Amplitude</source>
        <translation>Wie weit die Wellen das Bild senkrecht verschieben</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort Zoom</source>
        <translation>Vergrößert das Bild, damit keine leeren Ränder entstehen</translation>
    </message>
    <message>
        <source>Wellenreflektion</source>
        <translation>Wellenreflexion</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort Wellenreflektion</source>
        <translation>Kurve, die festlegt, wie stark die Wellenkämme je nach Helligkeit aufglänzen: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSinCity Gradationskurve</source>
        <translation>Kurve, die den Grauwert des schwarz-weißen Bildes aus der Helligkeit bildet: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSinCity Farbton</source>
        <translation>Farbe, die als einzige im sonst schwarz-weißen Bild erhalten bleibt: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelInvSinCity Gradationskurve</source>
        <translation>Kurve, die den Grauwert der schwarz-weißen Bildteile aus der Helligkeit bildet: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelInvSinCity Farbton</source>
        <translation>Farbe, die als einzige schwarz-weiß wird, während alle anderen farbig bleiben: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog Typ</source>
        <translation>Wählt die Art des Nebels, etwa Dunst oder Schwaden: klicken Sie auf das Vorschaubild, um eine andere zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog Breite</source>
        <translation>Breite des Übergangs vom klaren zum nebligen Bereich</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog Dichte</source>
        <translation>Wie dicht und deckend der Nebel ist</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog Struktur</source>
        <translation>Wie stark helle Bildteile durch den Nebel hindurchscheinen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog Position</source>
        <translation>Lage und Richtung der Nebelgrenze: ziehen Sie die Linie im Bild</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog Farbton</source>
        <translation>Farbe des Nebels: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars Dichte</source>
        <translation>Wie viele Sterne am Himmel erscheinen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars Größe</source>
        <translation>Größe der Sterne</translation>
    </message>
    <message>
        <source>Himmelschärfe</source>
        <translation>Himmelsschärfe</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars Himmelschärfe</source>
        <translation>Wie genau die Sterne auf den Himmel beschränkt bleiben und andere Bildteile aussparen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars Horizont</source>
        <translation>Höhe des Horizonts, über dem die Sterne erscheinen: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars Himmelfarbe</source>
        <translation>Farbe des Himmels, an der die Sterne erscheinen: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon Größe</source>
        <translation>Größe des Mondes</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon Phase</source>
        <translation>Mondphase, von Neumond über Halbmond bis Vollmond</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon Intensität</source>
        <translation>Wie hell der Mond am Himmel steht</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon Farbe</source>
        <translation>Wie stark der Mond in der Farbe des Himmels getönt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon Leuchten</source>
        <translation>Wie weit der Lichtschein um den Mond strahlt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon Position</source>
        <translation>Stelle, an der der Mond steht: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCubify Größe</source>
        <translation>Größe der Würfel, aus denen das Bild zusammengesetzt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCubify Transparenz</source>
        <translation>Wie viel von der eigenen Farbe jedes Pixels durch seinen Würfel scheint; 0 färbt jeden Würfel einheitlich</translation>
    </message>
    <message>
        <source>Rand</source>
        <translation>Rand</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCubify Rand</source>
        <translation>Breite der Fugen zwischen den Würfeln</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCubify Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Würfel“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare Intensität</source>
        <translation>Wie hell die Linsenreflexion leuchtet</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare Größe</source>
        <translation>Größe der Lichtquelle und ihrer Reflexe</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare Form</source>
        <translation>Form der Blendenreflexe, von der Raute bis zum Rechteck</translation>
    </message>
    <message>
        <source>Raute</source>
        <translation>Raute</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare Strahlen</source>
        <translation>Anzahl der Lichtstrahlen, die von der Lichtquelle ausgehen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare Stärke</source>
        <translation>Wie deutlich die Reflexe entlang der Linie durch die Bildmitte erscheinen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare Lichtquelle</source>
        <translation>Stelle der Lichtquelle, von der die Reflexion ausgeht: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare Farbton</source>
        <translation>Farbe der Linsenreflexion: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRain Dichte</source>
        <translation>Wie viele Regentropfen fallen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRain Länge</source>
        <translation>Länge der Regenstreifen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRain Richtung</source>
        <translation>Neigung, in der der Regen fällt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRain Transparenz</source>
        <translation>Wie durchsichtig die Regenstreifen sind</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen Intensität</source>
        <translation>Wie kräftig der Regenbogen leuchtet</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen Radius</source>
        <translation>Größe des Regenbogens</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen Breite</source>
        <translation>Breite des Farbbands</translation>
    </message>
    <message>
        <source>Bogen links</source>
        <translation>Bogen links</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen Bogen links</source>
        <translation>Wie weit der Bogen nach links reicht, bevor er ausläuft</translation>
    </message>
    <message>
        <source>lang</source>
        <translation>lang</translation>
    </message>
    <message>
        <source>kurz</source>
        <translation>kurz</translation>
    </message>
    <message>
        <source>Bogen rechts</source>
        <translation>Bogen rechts</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen Bogen rechts</source>
        <translation>Wie weit der Bogen nach rechts reicht, bevor er ausläuft</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen Position</source>
        <translation>Mittelpunkt des Regenbogens: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBubble Raster</source>
        <translation>Größe der Kugeln, in die das Bild zerlegt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBubble Struktur</source>
        <translation>Wie viel von der eigenen Farbe des Bildes in jeder Kugel erhalten bleibt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBubble Lichtquelle</source>
        <translation>Richtung, aus der das Licht auf die Kugeln fällt: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>Pinsel</source>
        <translation>Pinsel</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPainting Pinsel</source>
        <translation>Größe des Pinsels, mit dem das Bild gemalt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPainting Schärfe</source>
        <translation>Wie genau die Pinselstriche den Konturen des Bildes folgen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOelbild Relief</source>
        <translation>Wie dick und plastisch die Ölfarbe aufgetragen wirkt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOelbild Pinsel</source>
        <translation>Größe des Pinsels, mit dem das Bild gemalt wird</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOelbild Schärfe</source>
        <translation>Wie genau die Pinselstriche den Konturen des Bildes folgen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOelbild Lichtquelle</source>
        <translation>Richtung, aus der das Licht auf die Farbschicht fällt: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot Iterationen</source>
        <translation>Rechentiefe des Fraktals: mehr Iterationen zeigen feinere Verästelungen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot Zoom</source>
        <translation>Vergrößerung des Fraktals</translation>
    </message>
    <message>
        <source>FarbOffset</source>
        <translation>Farbversatz</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot FarbOffset</source>
        <translation>Verschiebt die Farben entlang des Fraktals</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot Position</source>
        <translation>Ausschnitt des Fraktals, der in der Bildmitte liegt: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot Farbton</source>
        <translation>Grundfarbe des Fraktals: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSnow Dichte</source>
        <translation>Wie viele Schneeflocken fallen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSnow Größe</source>
        <translation>Größe der Schneeflocken</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSnow Intensität</source>
        <translation>Wie hell und deckend die Schneeflocken erscheinen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles Dichte</source>
        <translation>Wie viele Luftblasen aufsteigen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles Größe</source>
        <translation>Größe der Luftblasen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles Intensität</source>
        <translation>Wie deutlich die Luftblasen erscheinen</translation>
    </message>
    <message>
        <source>Emitter</source>
        <translation>Emitter</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles Emitter</source>
        <translation>Wie weit sich die Luftblasen um ihren Ausgangspunkt verteilen; 0 lässt alle an derselben Stelle entstehen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles Position</source>
        <translation>Ausgangspunkt, von dem die Luftblasen aufsteigen: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles Dichte</source>
        <translation>Wie viele Seifenblasen erscheinen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles Größe</source>
        <translation>Größe der Seifenblasen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles Intensität</source>
        <translation>Wie deutlich die schillernden Seifenblasen erscheinen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles Emitter</source>
        <translation>Wie weit sich die Seifenblasen um ihren Ausgangspunkt verteilen; 0 setzt alle auf denselben Punkt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles Position</source>
        <translation>Ausgangspunkt, um den die Seifenblasen verteilt werden: klicken Sie in das Bild, um die Stelle zu wählen</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight Intensität</source>
        <translation>Wie hell das Polarlicht leuchtet</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight Höhe</source>
        <translation>Wie hoch die Lichtvorhänge über der Linie aufsteigen</translation>
    </message>
    <message>
        <source>Fluktuation</source>
        <translation>Fluktuation</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight Fluktuation</source>
        <translation>Wie stark die Lichtvorhänge wogen; schwach ergibt ein glattes Band</translation>
    </message>
    <message>
        <source>Variante</source>
        <translation>Variante</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight Variante</source>
        <translation>Startwert des Zufalls: jeder Wert ergibt ein anders geformtes Polarlicht</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight Position</source>
        <translation>Lage und Verlauf des Polarlichts: ziehen Sie die Linie im Bild</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight Farbton</source>
        <translation>Farbe des Polarlichts: klicken Sie, um sie zu wählen</translation>
    </message>
    <message>
        <source>Anzahl</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart Anzahl</source>
        <translation>Anzahl der Bildkopien je Seite, die nebeneinander gesetzt werden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart Farbton</source>
        <translation>Dreht die Farbtöne der Kopien im Farbkreis</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart Sättigung</source>
        <translation>Macht die Farben kräftiger oder blasser</translation>
    </message>
    <message>
        <source>Farbabstand</source>
        <translation>Farbabstand</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart Farbabstand</source>
        <translation>Wie weit sich die Farbtöne der einzelnen Kopien voneinander unterscheiden</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart Abstufungen</source>
        <translation>Anzahl der Farbstufen: weniger Stufen ergeben flächigere, plakativere Farben</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPsycho Farbton</source>
        <translation>Dreht die Farbtöne des Bildes im Farbkreis</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPsycho Sättigung</source>
        <translation>Macht die Farben kräftiger oder blasser</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPsycho Farbabstand</source>
        <translation>Wie stark sich die Farbdrehung mit der Helligkeit ändert, was schillernde Farbringe erzeugt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPsycho Maskierung</source>
        <translation>Kurve, die festlegt, wie stark „Psychedelic“ je nach Helligkeit des Bildes wirkt: ziehen Sie die Punkte, um sie zu formen</translation>
    </message>
</context>
<context>
    <name>PPOperators.xml</name>
    <message>
        <source>tooltip MP_calcPixelTMfattal</source>
        <translation>Verdichtet den Helligkeitsumfang des HDR-Bildes nach Fattal: große Helligkeitsunterschiede werden nach einem Potenzgesetz gestaucht, Kanten bleiben erhalten. Radius bestimmt die Größe der verglichenen Umgebung, Intensität die Stärke, Lichtkompression dämpft helle Bereiche, Makro- und Mikrodetail betonen grobe und feine Strukturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanlog</source>
        <translation>Tonemapping, das jeden Bildpunkt logarithmisch mit der mittleren Helligkeit seiner Umgebung vergleicht; ergibt natürliche, ausgewogene Bilder. Radius bestimmt die Größe der Umgebung, Intensität die Stärke, Lichtkompression dämpft helle Bereiche, Makro- und Mikrodetail betonen grobe und feine Strukturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanexp</source>
        <translation>Tonemapping über eine Potenz des Verhältnisses von Bildpunkt zu mittlerer Umgebungshelligkeit; kräftiger und kontrastreicher als der Mittelwert. Radius bestimmt die Größe der Umgebung, Intensität die Stärke, Lichtkompression dämpft helle Bereiche, Makro- und Mikrodetail betonen grobe und feine Strukturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMsigmoid</source>
        <translation>Tonemapping über eine S-Kurve der logarithmischen Helligkeit, verschoben um den Unterschied zur Umgebung; weiche Lichter und offene Schatten. Radius bestimmt die Größe der Umgebung, Intensität die Stärke, Lichtkompression dämpft helle Bereiche, Makro- und Mikrodetail betonen grobe und feine Strukturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeandiff</source>
        <translation>Surreales Tonemapping: der Abstand jedes Bildpunkts zur mittleren Umgebungshelligkeit wird verstärkt, für dramatische, detailreiche Bilder mit Lichthöfen. Radius bestimmt die Größe der Umgebung, Intensität die Stärke, Lichtkompression dämpft helle Bereiche, Makro- und Mikrodetail betonen grobe und feine Strukturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanlin</source>
        <translation>Tonemapping über den Quotienten aus Bildpunkt und mittlerer Umgebungshelligkeit, verstärkt um die lokalen Details; klare, plastische Bilder. Radius bestimmt die Größe der Umgebung, Intensität die Stärke, Lichtkompression dämpft helle Bereiche, Makro- und Mikrodetail betonen grobe und feine Strukturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMgradlum</source>
        <translation>Tonemapping, das dunkle Bereiche umgekehrt zur Helligkeit aufhellt und an starken Helligkeitsverläufen zur Originalfarbe zurückkehrt. Radius bestimmt die Größe der Umgebung, Intensität die Stärke, Lichtkompression dämpft helle Bereiche, Makro- und Mikrodetail betonen grobe und feine Strukturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMconstgradlum</source>
        <translation>Tonemapping, das eine auf die Umgebung bezogene Aufhellung mit der Originalfarbe mischt, gewichtet nach dem Helligkeitsverlauf; gleichmäßige Wirkung über das ganze Bild. Radius bestimmt die Größe der Umgebung, Intensität die Stärke, Lichtkompression dämpft helle Bereiche, Makro- und Mikrodetail betonen grobe und feine Strukturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMlummeangrad</source>
        <translation>Tonemapping aus der umgekehrten Umgebungshelligkeit und einer Potenz des Helligkeitsunterschieds; betont Strukturen stark. Radius bestimmt die Größe der Umgebung, Intensität die Stärke, Lichtkompression dämpft helle Bereiche, Makro- und Mikrodetail betonen grobe und feine Strukturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDitherFS</source>
        <translation>Reduziert die Farbabstufungen und verteilt den Rundungsfehler auf die Nachbarpunkte (Floyd-Steinberg), sodass Verläufe als feines Punktmuster erscheinen. Intensität bestimmt, wie grob die Abstufung und damit das Muster wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSharpen</source>
        <translation>Schärft das Bild, indem die Helligkeit jedes Bildpunkts innerhalb seiner 3 × 3-Umgebung gespreizt wird. Stärke bestimmt, wie deutlich Kanten hervortreten; die Maskierung legt fest, in welchen Helligkeiten geschärft wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSkySmooth</source>
        <translation>Glättet Rauschen in Flächen, deren Farbe der gewählten Himmelfarbe nahekommt, und lässt andere Bildteile scharf. Radius bestimmt die Reichweite der Glättung, Schärfe wie viel Struktur erhalten bleibt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMinMax</source>
        <translation>Entrauscht ebene Flächen: wo die Helligkeit in der 3 × 3-Umgebung kaum schwankt, wird der Bildpunkt an deren Mittel angeglichen, Kanten bleiben. Schärfe bestimmt, ab welchem Unterschied ein Bereich als Kante gilt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorClouds</source>
        <translation>Entfernt Farbwolken (fleckiges Farbrauschen) in gleichmäßigen Flächen, indem die Farbe der Umgebung bei gleicher Helligkeit übernommen wird. Radius bestimmt die Größe der Flecken, die verschwinden, Stärke wie weit die Farbe angeglichen wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumUHD</source>
        <translation>Entfernt Helligkeitsrauschen durch Vergleich ähnlicher Bildausschnitte in einem großen Suchfenster; sehr gründlich und langsam. Schärfe regelt das Verhältnis von Glättung und Detail, Qualität die Größe des Suchfensters.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseGapfill</source>
        <translation>Ersetzt Bildpunkte, die sich mäßig von ihrer Umgebung abheben, durch deren Median, in mehreren Durchgängen; ebene Flächen und starke Kanten bleiben unberührt. Grenzwert bestimmt, welche Ausreißer ersetzt werden, Iterationen die Zahl der Durchgänge, Glätten die Stärke.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseRecover</source>
        <translation>Holt nach dem Entrauschen feine Helligkeitsstrukturen aus dem vorherigen Bild zurück, wo das Bild noch Struktur zeigt. Radius bestimmt die Größe der betrachteten Umgebung, Intensität wie viel Detail zurückkehrt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseColor</source>
        <translation>Entfernt Farbrauschen: jeder Bildpunkt übernimmt die Farbrichtung seiner ähnlich hellen Umgebung und behält seine eigene Helligkeit. Radius bestimmt die Größe der Umgebung, Intensität die Stärke.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseFlatten</source>
        <translation>Glättet ebene Flächen, indem die Bildpunkte dort an die mittlere Helligkeit ihrer Umgebung angeglichen werden; strukturierte Bereiche bleiben. Radius bestimmt die Größe der Umgebung, Intensität die Stärke.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseBanding</source>
        <translation>Mildert Stufen (Banding) in flachen Verläufen wie Himmel, indem gleichmäßige Bereiche mit ihrer Umgebungsfarbe gemischt werden. Radius bestimmt die Breite der Stufen, die geglättet werden, Intensität die Stärke.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelEnhance</source>
        <translation>Verstärkt Kanten und Strukturen, indem jeder Bildpunkt vom kantenerhaltenden Mittel seiner Umgebung weggeschoben wird. Radius bestimmt die Größe der Umgebung, Makrodetail betont große, Mikrodetail feine Strukturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorEnhance</source>
        <translation>Verstärkt Kanten und Strukturen wie der Kantenverstärker, aber nur in Bereichen nahe dem gewählten Farbton. Radius bestimmt die Größe der Umgebung, Makro- und Mikrodetail betonen grobe und feine Strukturen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften</source>
        <translation>Entrauscht ebene Flächen durch Absenken des lokalen Kontrasts, gewichtet nach dem Helligkeitsverlauf; Konturen bleiben scharf. Radius bestimmt die Größe der Umgebung, Konturen wie stark Kanten geschont werden, Stärke die Wirkung, Qualität die Genauigkeit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen</source>
        <translation>Schärft gezielt an Konturen, indem der lokale Kontrast dort angehoben wird, wo die Helligkeit stark wechselt; ebene Flächen und ihr Rauschen bleiben unberührt. Radius bestimmt die Größe der Umgebung, Konturen die Auswahl der Kanten, Stärke die Wirkung, Qualität die Genauigkeit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDSharpen</source>
        <translation>Schärft jeden Farbkanal für sich, weg von einer Schätzung aus ähnlichen Bildausschnitten; kräftige, farbtreue Schärfung. Stärke bestimmt die Wirkung, Qualität die Größe des Suchfensters.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDLumSharpen</source>
        <translation>Schärft die Helligkeit weg von einer Schätzung aus ähnlichen Bildausschnitten, ohne Farbsäume zu erzeugen. Stärke bestimmt die Wirkung, Qualität die Größe des Suchfensters.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUHDLumSharpen</source>
        <translation>Schärft die Helligkeit wie die HD-Variante, aber mit einem großen Suchfenster; sehr genau und langsam. Stärke bestimmt die Wirkung, Qualität die Größe des Suchfensters.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseAverage</source>
        <translation>Einfaches Entrauschen: jeder Bildpunkt rückt zum Mittel seiner 3 × 3-Umgebung, umso mehr, je flacher sie ist; Kanten behalten ihre Farbe. Schärfe regelt das Verhältnis von Glättung und Detail.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMedian</source>
        <translation>Ersetzt einzelne Ausreißer wie Hotpixel und Salzrauschen durch den Median ihrer 3 × 3-Umgebung. Schärfe regelt, wie weit der Bildpunkt zum Median rückt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseVariance</source>
        <translation>Entrauscht mit einem kantenerhaltenden Mittel über eine Kreisfläche: ebene Bereiche übernehmen das Mittel, strukturierte behalten ihre Farbe. Radius bestimmt die Größe der Kreisfläche, Schärfe das Verhältnis von Glättung und Detail.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseIterative</source>
        <translation>Entrauscht in mehreren Durchgängen abnehmender Stärke und blendet das Ergebnis über das Original. Radius bestimmt die Größe der Umgebung, Iterationen die Zahl der Durchgänge, Schärfe das Verhältnis von Glättung und Detail.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseHD</source>
        <translation>Entfernt Farbrauschen durch Vergleich ähnlicher Bildausschnitte, für jeden Farbkanal einzeln. Schärfe regelt das Verhältnis von Glättung und Detail, Qualität die Größe des Suchfensters.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumHD</source>
        <translation>Entfernt Helligkeitsrauschen durch Vergleich ähnlicher Bildausschnitte; alle Farbkanäle werden gleich gewichtet, Farben bleiben unverändert. Schärfe regelt das Verhältnis von Glättung und Detail, Qualität die Größe des Suchfensters.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumIterHD</source>
        <translation>Entfernt Helligkeitsrauschen wie die HD-Variante in mehreren Durchgängen, für sehr verrauschte Bilder. Schärfe regelt das Verhältnis von Glättung und Detail, Qualität die Größe des Suchfensters, Iterationen die Zahl der Durchgänge.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRemoveArtifacts</source>
        <translation>Mildert Kompressionsartefakte wie JPEG-Blöcke und Stufen, indem jeder Bildpunkt durch ein Mittel seiner ähnlich hellen Umgebung ersetzt und in flachen Bereichen fein gerastert wird. Korrektur bestimmt die Stärke, Streuung die Reichweite, Dither das feine Rauschen gegen Stufen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirSharpen</source>
        <translation>Verringert Bewegungsunschärfe, indem entlang der eingestellten Richtung geschärft wird. Die Linie gibt die Richtung der Bewegung an, Stärke die Wirkung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelErode</source>
        <translation>Erosion: jeder Bildpunkt wird zum Mittel seiner dunkleren Nachbarn, dunkle Strukturen breiten sich aus und helle Details schrumpfen. Qualität bestimmt die Größe der Umgebung, Schärfe wie eng sie gewichtet wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDilate</source>
        <translation>Dilatation: jeder Bildpunkt wird zum Mittel seiner helleren Nachbarn, helle Strukturen breiten sich aus und dunkle Details schrumpfen. Qualität bestimmt die Größe der Umgebung, Schärfe wie eng sie gewichtet wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDoppler</source>
        <translation>Jeder Bildpunkt wird zum Mittel der Nachbarn, die sich in der Helligkeit von ihm unterscheiden, gewichtet nach dem Unterschied; ergibt weiche Doppelkonturen. Qualität bestimmt die Größe der Umgebung, Schärfe den Übergang.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHorizon</source>
        <translation>Richtet einen schiefen Horizont aus, indem das Bild um das Zentrum gedreht und so vergrößert wird, dass keine leeren Ecken bleiben. Bogenminuten bestimmt den Drehwinkel, Zoom die Vergrößerung, der Punkt das Drehzentrum.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRotate</source>
        <translation>Dreht das Bild um das gewählte Zentrum; Twist verdreht es zusätzlich wirbelartig zur Mitte hin. Winkel bestimmt die Drehung, Twist die Verwirbelung, Zoom die Vergrößerung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPerspective</source>
        <translation>Korrigiert stürzende Linien, indem das Bild vertikal und horizontal perspektivisch verzerrt wird. Vertikal und Horizontal bestimmen die Kippung, Zoom die Vergrößerung, der Punkt das Zentrum.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensCorrection</source>
        <translation>Gleicht tonnen- oder kissenförmige Verzeichnung des Objektivs aus, abhängig vom Abstand zum gewählten Zentrum. Stärke bestimmt Richtung und Maß der Korrektur.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticMove</source>
        <translation>Verschiebt die Farbkanäle radial gegeneinander, um Farbsäume des Objektivs zu korrigieren oder als Effekt zu erzeugen. Beugung bestimmt die Gesamtstärke, Rot, Grün und Blau die Verschiebung je Kanal, der Punkt das Zentrum.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirbag</source>
        <translation>Wölbt das Bild um den gewählten Punkt kissenartig nach außen, als wäre es aufgeblasen. Verzerrung bestimmt die Stärke der Wölbung, Zoom die Vergrößerung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddFrame</source>
        <translation>Verkleinert das Motiv um das gewählte Zentrum, sodass ein schwarzer Rand entsteht. Zoom bestimmt die Größe des Motivs.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMagnet</source>
        <translation>Zieht das Bild zum gewählten Punkt hin oder stößt es davon ab, wie von einem Magneten verformt. Stärke bestimmt Anziehen oder Abstoßen, Größe den Wirkungsbereich, Zoom die Vergrößerung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGlasStruct</source>
        <translation>Zeigt das Bild wie durch eine strukturierte Glasscheibe: eine Glastextur bricht und schattiert es. Struktur bestimmt die Feinheit des Glases, Brechung die Verschiebung, der Punkt die Lichtquelle.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTwirl</source>
        <translation>Verwirbelt das Bild um das gewählte Zentrum, innen stärker als außen. Größe bestimmt den Wirkungsbereich, Twist Richtung und Stärke der Drehung, Zoom die Vergrößerung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftDetail</source>
        <translation>Vergleicht jeden Bildpunkt mit einer stark weichgezeichneten Fassung des Bildes und hebt oder senkt so die Details weich. Glättung bestimmt die Weite der Weichzeichnung, Details ob Details verstärkt oder gemildert werden.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftBorderlight</source>
        <translation>Hellt die Bildränder weich auf oder dunkelt sie ab, für jeden Rand einzeln einstellbar. Glättung bestimmt die Breite des Übergangs, Stärke die Gesamtwirkung, Links, Rechts, Oben und Unten die einzelnen Ränder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDynamicLuminance</source>
        <translation>Passt die Helligkeit dynamisch an: das Bild wird auf seinen Helligkeitsumfang gespreizt und aufgehellt oder abgedunkelt, helle und dunkle Bereiche werden verdichtet. Intensität bestimmt Richtung und Stärke, Kompression wie stark der Umfang zusammengefasst wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelautomaticbwpoint</source>
        <translation>Spreizt das Bild automatisch auf den vollen Helligkeitsumfang: der dunkelste Punkt wird schwarz, der hellste weiß. Ohne Regler.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWeighedBW</source>
        <translation>Setzt Schwarz- und Weißpunkt aus dem Histogramm, sodass ein kleiner Anteil der Bildpunkte an beiden Enden abgeschnitten wird; kräftigerer Kontrast. Spreizung bestimmt, wie viel abgeschnitten wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBasicTools</source>
        <translation>Grundkorrekturen: ändert Helligkeit, Kontrast und Gamma des Bildes. Helligkeit hebt oder senkt alle Töne, Kontrast spreizt oder verdichtet sie, Gamma Korrektur hellt die Mitteltöne auf oder dunkelt sie ab.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelmanualbwpoint</source>
        <translation>Setzt Schwarz- und Weißpunkt von Hand: alle Töne unter dem Schwarzpunkt werden schwarz, über dem Weißpunkt weiß, dazwischen wird linear gespreizt. Schwarzpunkt und Weißpunkt bestimmen die beiden Grenzen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradationLagrange</source>
        <translation>Ändert die Tonwerte über eine frei formbare Gradationskurve der Helligkeit, Farben bleiben erhalten. Die Kurve ordnet jeder Helligkeit eine neue zu: nach oben gezogen hellt sie auf, nach unten dunkelt sie ab.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGreyscale</source>
        <translation>Wandelt das Bild in Graustufen um; wie hell jede Farbe im Graubild erscheint, ist einstellbar. Die Regler Rot- bis Violettanteil hellen die Bereiche ihres Farbtons im Graubild auf oder dunkeln sie ab.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddGrain</source>
        <translation>Fügt Filmkorn hinzu. Körnung bestimmt die Stärke des Korns, Glättung wie weich es wirkt; die Maskierung legt fest, in welchen Helligkeiten es erscheint.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContrast</source>
        <translation>Hebt den lokalen Kontrast, indem jeder Bildpunkt von der mittleren Helligkeit seiner Umgebung weggeschoben wird; Bilder wirken klarer und plastischer. Radius bestimmt die Größe der Umgebung, Stärke die Wirkung (negative Werte machen das Bild weicher).</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureTone</source>
        <translation>Tönt das Bild mit einer Farbtextur, die je nach Helligkeit des Bildpunkts eingesetzt wird. Typ wählt die Textur, Intensität die Stärke, Winkel ihre Drehung, Farbton und Sättigung ihre Farbe, Schatten und Lichter wie stark dunkle und helle Bereiche getönt werden.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureDust</source>
        <translation>Streut Staub und Kratzer aus einer Staubtextur an zufällige, wiederholbare Stellen, die das Bild aufhellen oder abdunkeln. Typ wählt die Staubart, Dichte die Menge, Größe die Partikelgröße, Intensität hell oder dunkel, Zufall eine andere Verteilung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLight</source>
        <translation>Legt eine getönte Lichttextur über das Bild und spreizt es danach auf den vollen Umfang. Typ wählt das Licht, Intensität die Stärke, Farbton und Sättigung seine Farbe, der Punkt seine Lage.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureDouble</source>
        <translation>Doppelbelichtung: ein zweites Motiv aus einer Textur wird mit dem Foto gemischt. Typ wählt das Motiv, Intensität den Anteil, Kontrast und Sättigung sein Aussehen, der Punkt seine Lage.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureProjection</source>
        <translation>Wirft das Foto wie mit einem Projektor auf eine strukturierte Wand. Typ wählt die Wand, Belichtung die Helligkeit der Projektion, Perspektive die Schräge, Spiegelung spiegelt das Bild.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureVignette</source>
        <translation>Dunkelt die Ränder mit einer Vignettentextur ab oder hellt sie auf. Typ wählt die Form, Vignette Richtung und Stärke, Rundung die Form der Ecken, der Punkt die Mitte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureStone</source>
        <translation>Prägt eine Steinstruktur ins Bild, als wäre es auf Stein gedruckt. Typ wählt den Stein, Feinheit die Größe der Struktur, Prägung ihre Tiefe, Unschärfe ihre Weichheit, Winkel die Drehung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePaper</source>
        <translation>Prägt eine Papierstruktur ins Bild und tönt es im Papierton. Typ wählt das Papier, Feinheit die Größe der Struktur, Prägung ihre Tiefe, die Farbe den Papierton.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCenterLight</source>
        <translation>Hellt die Bildmitte auf oder dunkelt sie ab und behandelt die Ränder getrennt davon, um den Blick zu lenken. Mitte und Ränder bestimmen die Helligkeitsänderung, Aspekt die Form des Bereichs, der Punkt seine Lage.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContrast</source>
        <translation>Ändert den Kontrast weich, indem jeder Bildpunkt mit einer stark weichgezeichneten Fassung des Bildes verglichen wird. Glättung bestimmt die Weite der Weichzeichnung, Stärke ob der Kontrast steigt oder sinkt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHalftone</source>
        <translation>Rastert das Bild wie im Zeitungsdruck in versetzte, weiche dunkle Punkte. Größe bestimmt den Rasterabstand, Intensität die Deckung der Punkte, Schärfe ihre Kanten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection</source>
        <translation>Korrigiert helle und dunkle Töne getrennt: Weiß hellt die Lichter auf oder dunkelt sie ab, Schwarz die Schatten. Die Regler Cyan, Magenta und Gelb verschieben jeweils die Farbe der Lichter bzw. der Schatten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltGamma</source>
        <translation>Hellt das Bild mit wachsendem Abstand von der Linie auf oder dunkelt es ab, wie ein Verlaufsfilter. Helligkeit bestimmt Richtung und Stärke, Weichheit den Übergang, die Linie Lage und Richtung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContour</source>
        <translation>Betont oder mildert Konturen weich, anhand des Vorzeichens des lokalen Kontrasts in einer stark weichgezeichneten Fassung des Bildes. Glättung bestimmt die Weite, Stärke Richtung und Maß der Wirkung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHistogramEqualize</source>
        <translation>Gleicht das Histogramm aus, sodass die Helligkeiten gleichmäßiger verteilt sind; holt Details aus flauen Bildern. Stärke bestimmt, wie weit das Ergebnis mit dem Original gemischt wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightShadow</source>
        <translation>Schneidet Lichter und Schatten ab und hellt sie getrennt voneinander auf oder dunkelt sie ab. Lichter abschneiden und Schatten abschneiden setzen die Grenzen, Lichter anpassen und Schatten anpassen ändern ihre Helligkeit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightTuner</source>
        <translation>Liest die Helligkeit als Relief und beleuchtet es von der gewählten Lichtquelle aus, sodass das Bild plastisch wirkt. Radius bestimmt die Größe der Reliefstrukturen, Lichtschärfe die Härte des Lichts, der Punkt die Richtung des Lichts.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelpercentbwpoint</source>
        <translation>Setzt Schwarz-, Mittel- und Weißpunkt über Perzentile des Histogramms. Schatten, Mitteltöne und Lichter bestimmen, welche Anteile der Bildpunkte schwarz, mittelgrau und weiß werden.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette</source>
        <translation>Dunkelt die Bildränder ab oder hellt sie auf, wahlweise in einem Farbton. Intensität bestimmt hell oder dunkel, Schärfe den Übergang, Seitenverhältnis ob die Vignette rund ist oder dem Bildformat folgt, der Punkt die Mitte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance</source>
        <translation>Justiert die Tonwerte in acht Helligkeitsbereichen von tiefen Schatten bis hellen Lichtern über eine Kurve durch die Reglerhöhen. Jeder Regler hellt seinen Bereich auf oder dunkelt ihn ab.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBleachBypass</source>
        <translation>Ahmt die Bleichbadüberbrückung nach: mehr Kontrast, weniger Farbe, ein metallischer Filmlook. Stärke bestimmt die Kontrastkurve, Entfärbung wie viel Farbe verloren geht.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVeilingGlare</source>
        <translation>Fügt einen Lichtschleier hinzu, wie ihn Streulicht im Objektiv erzeugt: helle Bereiche überstrahlen ihre Umgebung. Radius bestimmt die Ausdehnung des Schleiers, Stärke seine Helligkeit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContour</source>
        <translation>Verstärkt oder mildert Konturen, indem jeder Bildpunkt vom kantenerhaltenden Mittel seiner Umgebung weg- oder zu ihm hingeschoben wird. Radius bestimmt die Größe der Umgebung, Stärke Richtung und Maß.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow</source>
        <translation>Setzt einen Lichtschein mit Hof aus einer Lichttextur an den gewählten Punkt. Typ wählt das Licht, Größe, Winkel und Intensität seine Ausdehnung, Drehung und Helligkeit, Farbton und Sättigung seine Farbe.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot</source>
        <translation>Wirft einen geformten Lichtspot aus einer Lichttextur auf das Bild. Typ wählt die Form, Größe, Winkel und Intensität Ausdehnung, Drehung und Helligkeit, Sättigung und Farbe das Licht, der Punkt die Lage.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework</source>
        <translation>Lässt ein Feuerwerk aus einer Lichttextur am gewählten Punkt leuchten, mit zufälliger Streuung und mehrfachem Leuchthof. Typ wählt das Feuerwerk, Größe, Winkel und Intensität Ausdehnung, Drehung und Helligkeit, Farbton und Sättigung die Farbe, Zufall die Streuung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCloth</source>
        <translation>Prägt eine Stoffstruktur ins Bild, als wäre es auf Stoff gedruckt. Typ wählt den Stoff, Feinheit die Größe der Struktur, Prägung ihre Tiefe, Unschärfe ihre Weichheit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCrack</source>
        <translation>Prägt Risse ins Bild, als wäre es auf rissigen Putz gedruckt. Typ wählt das Rissmuster, Feinheit seine Größe, Prägung die Tiefe, Unschärfe die Weichheit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal</source>
        <translation>Zeigt das Bild auf einer beleuchteten Metalloberfläche, deren Relief es verschiebt und schattiert. Typ wählt das Metall, Feinheit die Größe der Struktur, Prägung ihre Tiefe, Unschärfe ihre Weichheit, der Punkt die Lichtquelle.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePuzzle</source>
        <translation>Legt ein beleuchtetes Puzzlemuster über das Bild. Typ wählt das Muster, Feinheit die Größe der Teile, Prägung die Tiefe der Fugen, der Punkt die Lichtquelle.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBlackWhite</source>
        <translation>Wandelt das Bild in reines Schwarz und Weiß mit örtlicher Schwelle: ein Bildpunkt wird weiß, wenn er heller ist als der gewählte Anteil seiner Umgebung. Radius bestimmt die Größe der Umgebung, Weißpunkt die Schwelle.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureWave</source>
        <translation>Legt ein beleuchtetes Wellenrelief über das Bild, das es verschiebt und schattiert, wie unter bewegtem Wasser. Typ wählt die Wellen, Prägung ihre Tiefe, Unschärfe ihre Weichheit, der Punkt die Lichtquelle.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLinen</source>
        <translation>Prägt eine Leinenstruktur ins Bild, als wäre es auf Leinwand gedruckt. Typ wählt das Leinen, Feinheit die Größe der Struktur, Prägung ihre Tiefe, Unschärfe ihre Weichheit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorGradation</source>
        <translation>Ändert jeden Farbkanal über seine eigene Gradationskurve, für Farbstimmungen und Farbkorrekturen. Die Kurven Rot, Grün und Blau heben oder senken den Kanal in den jeweiligen Helligkeiten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHolga</source>
        <translation>Fotostil einer Spielzeugkamera: Farbsäume, weiche Ränder, dunkle Ecken und Korn. Intensität bestimmt die Stärke, Helligkeit hellt auf oder dunkelt ab, Körnung fügt Korn hinzu, der Punkt setzt die Bildmitte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLomo</source>
        <translation>Fotostil der Lomografie: verschobene Farben, harter Kontrast, dunkle Ecken und weiche Ränder. Intensität bestimmt die Stärke, Helligkeit hellt auf oder dunkelt ab, Körnung fügt Korn hinzu, der Punkt setzt die Bildmitte.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorIntensity</source>
        <translation>Erhöht oder senkt die Leuchtkraft der Farben, schwach gesättigte Farben stärker als kräftige. Stärke bestimmt Richtung und Maß; die Maskierung legt fest, in welchen Helligkeiten es wirkt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTemperature</source>
        <translation>Verschiebt die Farbtemperatur des Bildes zu wärmeren oder kühleren Tönen. Temperatur gibt die Farbtemperatur in Kelvin an: niedrige Werte färben rötlich-warm, hohe bläulich-kalt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHueShift</source>
        <translation>Dreht den Farbton von sechs Farbbereichen einzeln, etwa um Grün zu Gelb oder Blau zu Cyan zu verschieben; Grautöne bleiben fast unberührt. Jeder Regler von Rot bis Violett dreht den Farbton seines Bereichs.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWhitebalance</source>
        <translation>Manueller Weißabgleich: die gewählte Farbe wird neutral grau, das ganze Bild wird entsprechend umgefärbt. Die Farbe gibt den Ton an, der neutral werden soll.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorBalance</source>
        <translation>Verschiebt die Farbbalance zwischen den Gegenfarben. Cyan-Rot, Magenta-Grün und Gelb-Blau verschieben das Bild jeweils zur einen oder anderen Farbe.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSepia</source>
        <translation>Tönt das Bild einfarbig, klassisch in Sepia. Die Farbe bestimmt den Ton; die Maskierung legt fest, in welchen Helligkeiten getönt wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPalette</source>
        <translation>Hebt oder senkt die Sättigung von acht Farbbereichen einzeln, etwa um Himmelblau zu verstärken oder Hauttöne zu beruhigen. Jeder Regler von Rot bis Magenta wirkt auf die Farben nahe seinem Ton.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltColor</source>
        <translation>Färbt das Bild mit wachsendem Abstand von der Linie ein, wie ein farbiger Verlaufsfilter. Breite bestimmt den ungefärbten Streifen, Intensität die Stärke, die Farbe den Ton, die Linie Lage und Richtung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolfilter</source>
        <translation>Ahmt einen Polarisationsfilter nach: mehr Tiefe im Himmel, weniger Spiegelungen, kräftigere Farben. Details bestimmt den lokalen Kontrast, Lichter die Dämpfung heller Bereiche, Farbe die Färbung von Lichtern und Schatten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBalanceChroma</source>
        <translation>Gleicht die Farbkanäle jedes Bildpunkts bei gleicher Helligkeit aus: überstarke Kanäle werden zurückgenommen, sodass grelle, übersättigte Farben ruhiger wirken. Stärke bestimmt die Wirkung, Iterationen wie oft ausgeglichen wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWeighedRGB</source>
        <translation>Setzt für jeden Farbkanal einen eigenen Schwarz- und Weißpunkt aus seinem Histogramm; entfernt Farbstiche. Die drei Spreizungsregler bestimmen für Rot, Grün und Blau, wie viel abgeschnitten wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorExchange</source>
        <translation>Mischt Farbkanäle untereinander oder tauscht sie aus, für ungewöhnliche Farbwelten. Rot-Grün, Rot-Blau und Grün-Blau bestimmen, wie weit die beiden Kanäle jedes Paares vertauscht werden.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorFilter</source>
        <translation>Legt einen Farbfilter wie vor dem Objektiv über das Bild. Farbton bestimmt die Farbe des Filters, Intensität seine Dichte, Entfärbung wie stark die übrigen Farben zurückgenommen werden.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLowKey</source>
        <translation>Low-Key-Fotostil: ein dunkles Bild mit tiefen Schatten, aus dem nur die Lichter hervortreten. Intensität bestimmt die Stärke, Details den lokalen Kontrast, Farbe die Sättigung, Glättung die Weichheit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey</source>
        <translation>High-Key-Fotostil: ein helles, luftiges Bild mit weichen Schatten. Intensität bestimmt die Stärke, Details den lokalen Kontrast, Farbe die Sättigung, Glättung die Weichheit, Bleichen die Entfärbung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross</source>
        <translation>Fotostil der Cross-Entwicklung: verschobene Farben und harter Kontrast wie bei einem Film im falschen Entwickler. Rot, Grün und Blau verschieben die Kanäle, Helligkeit hellt auf oder dunkelt ab, Körnung fügt Korn hinzu, Vignette dunkelt die Ränder.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer</source>
        <translation>Herbstlicher Fotostil: grünes Laub wird rot und golden. Intensität bestimmt die Verfärbung, Helligkeit und Sättigung das Bild, Körnung fügt Korn hinzu, Leuchten einen weichen Schein.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleInfrared</source>
        <translation>Ahmt Infrarotfilm nach: Farbfilter und Entfärbung ergeben ein fast einfarbiges, kontrastreiches Bild mit weichem Leuchten. Intensität bestimmt die Stärke, Helligkeit hellt auf oder dunkelt ab, Körnung fügt Korn hinzu.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLithPrint</source>
        <translation>Fotostil des Lith-Abzugs: harte, tiefe Schatten, weiche Lichter und ein warmer Ton. Intensität bestimmt die Stärke, Helligkeit hellt auf oder dunkelt ab, Körnung fügt Korn hinzu, die Farbe den Ton.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleButtercream</source>
        <translation>Weicher, cremiger Fotostil mit blassen, getönten Farben. Intensität bestimmt die Stärke, Helligkeit hellt auf oder dunkelt ab, Körnung fügt Korn hinzu, die Farbe den Ton.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleOrton</source>
        <translation>Orton-Fotostil: ein weichgezeichnetes, leuchtendes Bild mit erhaltenen Konturen, für einen träumerischen Schein. Intensität bestimmt die Stärke, Helligkeit hellt auf oder dunkelt ab, Körnung fügt Korn hinzu.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleDragan</source>
        <translation>Dragan-Fotostil: harter Kontrast, starke Details und entsättigte Farben, besonders für Porträts. Intensität bestimmt die Stärke, Helligkeit hellt auf oder dunkelt ab, Detail den lokalen Kontrast, Farbe die verbleibende Sättigung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOriginalBlend</source>
        <translation>Blendet das Originalbild über das bearbeitete Ergebnis, etwa um einen Effekt in bestimmten Helligkeiten zurückzunehmen. Intensität bestimmt den Anteil des Originals (negative Werte verstärken die Bearbeitung stattdessen); die Maskierung legt die Helligkeiten fest.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHWMotiv</source>
        <translation>Legt ein Halloween-Motiv über das Bild und multipliziert es hinein. Typ wählt das Motiv, Intensität seine Deckkraft.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlags</source>
        <translation>Spannt eine Nationalflagge über das Bild und mischt sie ein. Typ wählt die Flagge, Intensität ihre Deckkraft.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMotiv</source>
        <translation>Legt ein Fußballmotiv über das Bild und multipliziert es hinein. Typ wählt das Motiv, Intensität seine Deckkraft.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalWhitebalance</source>
        <translation>Gleicht die Farbe örtlich ab: jeder Bildpunkt wird mit dem Farbmittel seiner Umgebung verglichen, sodass wechselnde Farbstiche verschwinden. Radius bestimmt die Größe der Umgebung, Stärke die Wirkung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticAberration</source>
        <translation>Entfernt Farbsäume an Kanten (chromatische Aberration), indem Bereiche mit starker Farbstreuung bei gleicher Helligkeit entsättigt werden. Radius bestimmt die Breite der Säume, Schärfe wie genau sie erkannt werden.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGammaColor</source>
        <translation>Ändert das Gamma jedes Farbkanals einzeln und verschiebt so die Farbe der Mitteltöne. Gamma Rot-, Grün- und Blauanteil heben oder senken den jeweiligen Kanal.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorMix</source>
        <translation>Mischt dem Bild einen Farbton bei, wie ein farbiges Licht. Die Farbe bestimmt den Ton, Stärke seinen Anteil.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTint</source>
        <translation>Bleicht das Bild zu Weiß hin aus, wie eine blasse graue Tinte. Bleichung bestimmt die Stärke; die Maskierung legt fest, in welchen Helligkeiten gebleicht wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHSL</source>
        <translation>Ändert Farbton, Sättigung und Helligkeit des ganzen Bildes. Farbton dreht alle Farben im Farbkreis, Sättigung macht sie kräftiger oder blasser, Belichtung hellt auf oder dunkelt ab.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHueExpose</source>
        <translation>Hellt sechs Farbbereiche einzeln auf oder dunkelt sie ab, etwa um einen blauen Himmel abzudunkeln; Grautöne bleiben fast unberührt. Jeder Regler von Rot bis Violett wirkt auf seinen Bereich.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorLightShadow</source>
        <translation>Verstärkt die Farben der Lichter und der Schatten getrennt. Lichter färben und Schatten färben bestimmen jeweils die Stärke.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNegative</source>
        <translation>Kehrt alle Farben und Helligkeiten um und ergibt ein Negativ. Ohne Regler.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddReflector</source>
        <translation>Hellt das Motiv wie mit einem Fotoreflektor auf: die Helligkeit wird als Relief gelesen und vom gewählten Punkt aus farbig angestrahlt. Der Punkt bestimmt die Lage des Reflektors, die Farbe das Licht.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelC64</source>
        <translation>Zeigt das Bild in den 16 Farben eines alten Heimcomputers, in Blöcken doppelt so breit wie hoch. Raster bestimmt die Größe der Blöcke.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDaytime</source>
        <translation>Belichtet und färbt das Bild wie im Licht einer bestimmten Tageszeit: Helligkeit und Lichtfarbe folgen dem Lauf des Tages. Uhrzeit wählt die Tageszeit; die Maskierung legt die Helligkeiten fest.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelYeartime</source>
        <translation>Färbt das Bild wie zu einer bestimmten Jahreszeit, über Farbpalette, Farbtemperatur und Licht. Tag wählt den Tag im Jahr, von Winter über Sommer zurück zu Winter.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorContrast</source>
        <translation>Hebt den Farbkontrast örtlich, indem jeder Farbkanal vom Mittel der Nachbarfarben weggeschoben wird. Radius bestimmt die Größe der Umgebung, Stärke die Wirkung (negative Werte mildern ihn).</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRedEyes</source>
        <translation>Entfernt rote Augen: wo Rot deutlich über Grün und Blau liegt, wird es auf deren Mittel gezogen. Korrektur bestimmt, wie streng Rot erkannt wird. Mit einer Geometrie auf die Augen begrenzen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint</source>
        <translation>Setzt Schwarz- und Weißpunkt für jeden Farbkanal von Hand, um Farbstiche zu entfernen oder Farben zu spreizen. Dunkel- und Hellrot, -grün und -blau setzen die Grenzen des jeweiligen Kanals.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageBloom</source>
        <translation>Lässt helle Bereiche weich in ihre Umgebung überstrahlen, in der Farbe einer Lichttemperatur. Radius bestimmt die Ausdehnung des Scheins, Stärke seine Helligkeit, Temperatur seine Farbe.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGaussSmooth</source>
        <translation>Zeichnet das ganze Bild gleichmäßig weich. Radius bestimmt die Stärke der Weichzeichnung, bezogen auf die Bildgröße.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGaussAura</source>
        <translation>Legt eine weiche, leuchtende Aura aus einer weichgezeichneten Kopie über das Bild. Radius bestimmt die Weite, Intensität die Helligkeit der Aura, Abdunkeln wie stark das Bild darunter dunkler wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRadialBlur</source>
        <translation>Zeichnet das Bild kreisförmig um die Bildmitte weich, als würde es sich drehen. Länge bestimmt die Länge der Wischspur, Winkel den Drehwinkel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehBlur</source>
        <translation>Zeichnet das Bild wie ein unscharfer Hintergrund weich, helle Punkte werden zu Lichtscheiben in der gewählten Form. Typ wählt die Form, Unschärfe die Stärke, Winkel die Drehung, Leuchten die Helligkeit der Lichter, Sättigung ihre Farbe, Präzision die Genauigkeit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWarp</source>
        <translation>Zoom-Weichzeichnung: das Bild wird strahlenförmig zum gewählten Zentrum hin verwischt, wie bei einem Zoom während der Belichtung. Länge bestimmt die Länge der Spuren, Leuchten wie stark helle Bereiche strahlen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirBlur</source>
        <translation>Verwischt das Bild in der Richtung der Linie, wie eine Bewegung während der Belichtung. Die Linie gibt Richtung und Länge der Bewegung an, Leuchten wie stark helle Bereiche strahlen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftRGBContrast</source>
        <translation>Lässt das Bild intensiv leuchten, indem jeder Farbkanal mit einer stark weichgezeichneten Fassung verglichen wird; kräftige Farben und weiche Lichter. Glättung bestimmt die Weite der Weichzeichnung, Leuchten die Stärke.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFluidKirlian</source>
        <translation>Lässt das Bild verflüssigt nach unten fließen: jeder Bildpunkt wird zum Mittel entlang einer Fließlinie. Glättung bestimmt die Weichheit, Länge die Länge der Fließlinien, Kohäsion wie stark sie zusammenhalten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftKirlian</source>
        <translation>Zeichnet das Bild entlang von Fließlinien weich, die den Konturen folgen, wie ein gemaltes Aquarell. Glättung bestimmt die Weichheit, Länge die Länge der Fließlinien, Kohäsion wie stark sie zusammenhalten.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian</source>
        <translation>Lässt farbige Leuchtspuren von kontrastreichen Kanten ausgehen, wie bei einer Kirlian-Fotografie. Länge und Leuchten bestimmen Länge und Helligkeit der Spuren, Original den Anteil des Bildes, Kohäsion und Unruhe ihren Verlauf, die Farbe den Ton.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNeonLight</source>
        <translation>Lässt die Bereiche nahe der gewählten Farbe wie Neonröhren über einem abgedunkelten Bild leuchten. Stärke bestimmt die Helligkeit, Weichheit die Ausdehnung des Scheins, Abdunkeln wie dunkel das übrige Bild wird.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageSmooth</source>
        <translation>Zeichnet Flächen weich und lässt Kanten scharf, für glatte Haut oder ruhige Flächen. Radius bestimmt die Reichweite, Schärfe wie stark Kanten geschont werden.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChannelSmooth</source>
        <translation>Zeichnet jeden Farbkanal einzeln weich, etwa um Rauschen im Blaukanal zu glätten. Radius bestimmt die Reichweite, Rot-, Grün- und Blauanteil die Stärke je Kanal.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSmooth</source>
        <translation>Zeichnet nur Bereiche weich, deren Farbe dem gewählten Farbton nahekommt. Radius bestimmt die Reichweite, Schärfe wie eng die Farbe gewählt wird, die Farbe den Ton.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFocus</source>
        <translation>Lässt eine runde Zone um das gewählte Zentrum scharf und zeichnet nach außen zunehmend weich, wie eine geringe Schärfentiefe. Weichzeichnung bestimmt die Unschärfe außen, Radius die Größe der scharfen Zone.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight</source>
        <translation>Lässt helle Bildpunkte zu leuchtenden, geformten Lichtscheiben unscharf werden, wie Lichter im unscharfen Hintergrund. Typ wählt die Form, Unschärfe die Stärke, Winkel die Drehung, Leuchten die Helligkeit, Sättigung die Farbe, Präzision die Genauigkeit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFaultExposure</source>
        <translation>Ahmt Belichtungsfehler wie Lichtlecks nach: eine Lichttextur wird mit leuchtendem Hof über das Bild gelegt. Typ wählt den Fehler, Größe und Winkel seine Lage, Intensität und Aura seine Helligkeit und seinen Hof, Farbton und Sättigung seine Farbe.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftRelief</source>
        <translation>Prägt das Bild als weiches, getöntes Relief, beleuchtet von der gewählten Lichtquelle. Radius bestimmt die Größe der Strukturen, Schärfe und Glättung ihre Kanten, Farbtonung und die Farbe den Ton, der Punkt das Licht.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSolarize</source>
        <translation>Solarisation: helle Töne kippen um und werden wieder dunkel, wie bei einem überbelichteten Film. Stärke bestimmt, wie weit die Töne umkippen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPosterize</source>
        <translation>Reduziert die Helligkeitsstufen auf wenige Flächen, wie auf einem Plakat. Abstufungen bestimmt die Zahl der Stufen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBorder</source>
        <translation>Legt einen farbigen Rahmen mit abgerundeten Ecken um das Bild. Breite bestimmt die Rahmenbreite, Rundung die Ecken, die Farbe den Rahmen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFilmframe</source>
        <translation>Legt einen Filmrahmen aus einer Textur über das Bild, etwa Filmstreifen oder Sofortbildrand. Typ wählt den Rahmen, Intensität seine Deckkraft.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensGlow</source>
        <translation>Fügt einen Lichtschein mit Strahlen um die gewählte Lichtquelle hinzu, wie bei Gegenlicht. Intensität und Größe bestimmen Helligkeit und Ausdehnung, Form und Strahlen die Gestalt, Stärke die Strahlen, die Farbe das Licht.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize</source>
        <translation>Baut das Bild aus Dreiecken oder Vierecken in ihrer Mittelfarbe neu auf, deren Ecken an starken Kanten liegen. Radius und Feinheit bestimmen die Größe der Flächen, Ecken ihre Form, Umranden, Relief, Struktur und Auflösen das Aussehen, die Farbe die Umrandung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelReflection</source>
        <translation>Spiegelt das Bild unterhalb des Horizonts wie auf einer Wasserfläche. Intensität bestimmt die Deutlichkeit der Spiegelung, Winkel wie stark sie gestaucht wird, Brechung die Wellen, der Punkt den Horizont.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder</source>
        <translation>Legt einen leuchtenden Lichtrahmen aus einer Lichttextur mit weichem Hof über das Bild. Typ wählt den Rahmen, Größe und Winkel seine Lage, Intensität und Aura Helligkeit und Hof, Farbton und Sättigung die Farbe.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelThemeMosaik</source>
        <translation>Baut das Bild als Mosaik aus kleinen Bildern eines Themas nach; jede Kachel zeigt das passendste Motiv, getönt in der Farbe der Stelle. Typ wählt das Thema, Feinheit die Kachelgröße, Tonung die Anpassung an die Farbe.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFotoMosaik</source>
        <translation>Baut das Bild als Mosaik aus kleinen Ausschnitten seiner selbst nach; jede Kachel zeigt den passendsten Ausschnitt. Feinheit bestimmt die Kachelgröße, Ausschnitte die Zahl der Vorlagen, Tonung die Anpassung an die Farbe.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint</source>
        <translation>Zeichnet das Bild mit Kreide auf farbiges Papier: die Kanten werden zu rauen Kreidestrichen. Typ wählt die Kreide, Details und Feinheit die Striche, Bleichen die Farbigkeit, Blenden den Anteil des Fotos, die Farbe das Papier.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash</source>
        <translation>Zeichnet einen Blitz mit zufälligen Verästelungen und leuchtendem Hof entlang der Linie ins Bild. Breite, Energie und Teilung bestimmen Stärke und Verzweigung, Aura den Schein, Dynamik und Variation den Verlauf, die Farbe das Licht.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire</source>
        <translation>Lässt Flammen von den Kanten des Motivs aufsteigen, mit glühendem Hof. Flammen und Länge bestimmen Zahl und Höhe der Flammen, Hitze ihre Helligkeit, Aura den Schein, Wind die Neigung, Kohäsion den Zusammenhalt, die Farbe die Flammenfarbe.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke</source>
        <translation>Lässt Rauch von den Kanten des Motivs aufsteigen und verwirbeln. Glättung bestimmt die Weichheit, Dichte die Deckkraft, Wind die Neigung, Kohäsion und Wirbel den Verlauf, Variation eine andere Form, die Farbe den Rauch.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush</source>
        <translation>Malt das Bild mit Pinselstrichen in mehreren Schichten nach, jede in der Farbe des Bildes darunter. Typ wählt den Pinsel, Schichten die Zahl der Lagen, Größe und Deckkraft die Striche, Zufall ihre Verteilung, Relief die Farbdicke.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHatching</source>
        <translation>Legt eine Schraffur aus feinen Strichen über das Bild, dichter in dunklen Bereichen. Dichte bestimmt die Zahl der Striche, Länge ihre Länge, Richtung ihren Winkel, Intensität ihre Deckkraft.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPencilPaint</source>
        <translation>Wandelt das Foto in eine Buntstiftzeichnung: starke Helligkeitsunterschiede werden zu farbigen Linien auf hellem Grund. Linienstärke bestimmt die Dicke, Linienhärte den Kontrast der Linien.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint</source>
        <translation>Lässt die Kanten des Bildes wie mit Licht gemalt über dem Foto leuchten. Intensität bestimmt die Helligkeit, Kontrast und Sättigung das Aussehen, Glätten die Weite des Leuchtens, Blenden den Anteil des Fotos.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOilpaint</source>
        <translation>Verwandelt das Foto in ein Gemälde aus weichen Farbflächen: Bildpunkte, die heller oder dunkler als die meisten ihrer Nachbarn sind, nehmen deren Mittelfarbe an. Radius bestimmt die Größe der Farbflächen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelArtworkEnhance</source>
        <translation>Verstärkt Kanten und Strukturen kräftig und grafisch, für einen künstlerischen Look. Radius bestimmt die Größe der Umgebung, Detail die Stärke.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaxPaint</source>
        <translation>Lässt das Bild wie ein glänzendes Wachsbild wirken: die Helligkeit wird als Relief beleuchtet. Radius bestimmt die Größe der Strukturen, Schärfe ihren Glanz, der Punkt die Lichtquelle.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPlastics</source>
        <translation>Überzieht das Bild mit einer glänzenden Folie, deren Relief aus seiner Helligkeit entsteht. Details bestimmt die Größe der Strukturen, Transparenz wie viel vom Foto durchscheint, der Punkt die Lichtquelle.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint</source>
        <translation>Wandelt das Foto in einen Comic: kräftige Umrisslinien und wenige flächige Farbstufen. Radius und Linienstärke bestimmen die Linien, Solarisierung und Abstufungen die Farbflächen, die Farbe die Linienfarbe.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPencilPaint</source>
        <translation>Wandelt das Foto in eine Bleistiftzeichnung: starke Helligkeitsunterschiede werden zu grauen Linien auf weißem Grund. Linienstärke bestimmt die Dicke, Linienhärte den Kontrast der Linien.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltShift</source>
        <translation>Miniatureffekt: ein scharfer Streifen entlang der Linie, darüber und darunter zunehmende Unschärfe und kräftigere Farben, sodass Szenen wie Modelle wirken. Radius bestimmt die Unschärfe, Breite den scharfen Streifen, Farbe die Farbverstärkung.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUnderWater</source>
        <translation>Lässt das Bild wie unter Wasser erscheinen: mit der Tiefe verschwindet zuerst Rot, dann Grün, nach unten hin stärker. Wassertiefe bestimmt die Tiefe in Metern.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort</source>
        <translation>Verzerrt das Bild wellenförmig in beide Richtungen. Frequenz und Amplitude bestimmen für horizontal und vertikal Dichte und Höhe der Wellen, Zoom die Vergrößerung, die Kurve die Form der Wellen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSinCity</source>
        <translation>Zeigt das Bild in Schwarz-Weiß und lässt nur Farben nahe dem gewählten Farbton stehen und verstärkt sie. Die Gradationskurve bestimmt die Graustufen, die Farbe den bewahrten Ton.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelInvSinCity</source>
        <translation>Umkehrung von Sin City: Farben nahe dem gewählten Farbton werden grau, alle übrigen bleiben farbig. Die Gradationskurve bestimmt die Graustufen, die Farbe den entfärbten Ton.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog</source>
        <translation>Legt Nebel aus einer Nebeltextur über das Bild, am dichtesten entlang der Linie. Typ wählt den Nebel, Breite die Ausdehnung, Dichte die Deckkraft, Struktur die Zeichnung, die Farbe den Nebelton.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars</source>
        <translation>Setzt einen Sternenhimmel mit zufälligem Sternfeld über den Horizont. Dichte und Größe bestimmen Zahl und Größe der Sterne, Himmelschärfe wie klar der Himmel abgegrenzt wird, die Farbe den erkannten Himmel, der Punkt den Horizont.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon</source>
        <translation>Setzt einen Mond mit Oberflächentextur und Leuchthof an den gewählten Punkt. Größe bestimmt den Durchmesser, Phase die Mondphase, Intensität die Helligkeit, Farbe die Tönung, Leuchten den Hof.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCubify</source>
        <translation>Baut das Bild aus schattierten Würfeln in versetzten Reihen neu auf. Größe bestimmt die Würfelgröße, Transparenz wie viel vom Foto durchscheint, Rand die Fugenbreite.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare</source>
        <translation>Fügt eine Linsenreflexion hinzu: Lichtflecken und Ringe entlang der Linie von der Lichtquelle durch die Bildmitte. Intensität und Größe bestimmen Helligkeit und Ausdehnung, Form die Gestalt der Flecken, Strahlen und Stärke die Strahlen, die Farbe das Licht.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRain</source>
        <translation>Lässt Regen über das Bild fallen, als Schlieren in der gewählten Richtung. Dichte bestimmt die Menge, Länge die Länge der Tropfen, Richtung ihre Neigung, Transparenz ihre Deckkraft.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen</source>
        <translation>Spannt einen Regenbogen über das Bild, mit sanft auslaufenden Enden. Intensität bestimmt die Deutlichkeit, Radius und Breite die Größe des Bogens, Bogen links und rechts die Länge seiner Enden, der Punkt seinen Mittelpunkt.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBubble</source>
        <translation>Baut das Bild aus glänzenden Kugeln in einem Raster nach, jede so groß wie hell ihre Zelle ist, wie Perlen im Bubble-Tea. Raster bestimmt die Zellgröße, Struktur den Anteil des Fotos darunter, der Punkt die Lichtquelle.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPainting</source>
        <translation>Malt das Bild als Flächen ähnlicher Farbe nach, jede in ihrer Mittelfarbe, wie mit breitem Pinsel. Pinsel bestimmt die Größe der Flächen, Schärfe wie streng Farben getrennt werden.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOelbild</source>
        <translation>Malt das Bild als barockes Ölgemälde mit Farbflächen und glänzendem Farbrelief. Relief bestimmt die Tiefe der Farbe, Pinsel die Größe der Flächen, Schärfe wie streng Farben getrennt werden, der Punkt die Lichtquelle.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot</source>
        <translation>Zeichnet ein Fraktal der Mandelbrot-Menge in einer Farbe, das über die Ebenenmischung mit dem Foto kombiniert werden kann. Iterationen bestimmt die Feinheit, Zoom und der Punkt den Ausschnitt, FarbOffset den Farbverlauf, die Farbe den Ton.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSnow</source>
        <translation>Lässt Schneeflocken über das Bild fallen. Dichte bestimmt die Menge, Größe die Flockengröße, Intensität ihre Helligkeit.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles</source>
        <translation>Lässt Luftblasen von einem Ausgangspunkt aufsteigen, wie unter Wasser. Dichte bestimmt die Menge, Größe die Blasengröße, Intensität ihre Deutlichkeit, Emitter die Streuung um den Punkt, der Punkt den Ausgangsort.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles</source>
        <translation>Lässt schillernde Seifenblasen um einen Ausgangspunkt schweben. Dichte bestimmt die Menge, Größe die Blasengröße, Intensität ihre Deutlichkeit, Emitter die Streuung um den Punkt, der Punkt den Ausgangsort.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight</source>
        <translation>Lässt ein Polarlicht aus wehenden Lichtvorhängen entlang der Linie über den Himmel ziehen. Intensität bestimmt die Helligkeit, Höhe die Länge der Vorhänge, Fluktuation ihr Wogen, Variante eine andere Form, die Farbe das Licht.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart</source>
        <translation>Pop-Art im Stil eines Siebdrucks: das Bild erscheint mehrfach im Raster, jede Kopie in gedrehten, plakativen Farben. Anzahl bestimmt die Kopien je Reihe, Farbton und Farbabstand die Farben, Sättigung ihre Kraft, Abstufungen die Zahl der Stufen.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPsycho</source>
        <translation>Psychedelische Farben: der Farbton dreht sich mit der Helligkeit immer weiter, sodass bunte Farbbänder entstehen. Farbton bestimmt den Ausgangston, Sättigung die Farbkraft, Farbabstand wie schnell sich die Farben ändern.</translation>
    </message>
</context>
<context>
    <name>PPPreset</name>
    <message>
        <source>Kollodium</source>
        <translation>Kollodium</translation>
    </message>
    <message>
        <source>Ambrotypie</source>
        <translation>Ambrotypie</translation>
    </message>
    <message>
        <source>Ferrotypie</source>
        <translation>Ferrotypie</translation>
    </message>
    <message>
        <source>Daguerreotypie</source>
        <translation>Daguerreotypie</translation>
    </message>
    <message>
        <source>Glasplatte</source>
        <translation>Glasplatte</translation>
    </message>
    <message>
        <source>Kabinettkarte</source>
        <translation>Kabinettkarte</translation>
    </message>
    <message>
        <source>Diafilm</source>
        <translation>Diafilm</translation>
    </message>
    <message>
        <source>Negativ Pastell</source>
        <translation>Negativ Pastell</translation>
    </message>
    <message>
        <source>Schwarzweiß 400</source>
        <translation>Schwarzweiß 400</translation>
    </message>
    <message>
        <source>Kinofilm</source>
        <translation>Kinofilm</translation>
    </message>
    <message>
        <source>Kleinbild</source>
        <translation>Kleinbild</translation>
    </message>
    <message>
        <source>Mittelformat</source>
        <translation>Mittelformat</translation>
    </message>
    <message>
        <source>Crossentwicklung</source>
        <translation>Crossentwicklung</translation>
    </message>
    <message>
        <source>Siebziger</source>
        <translation>Siebziger</translation>
    </message>
    <message>
        <source>Fotoalbum</source>
        <translation>Fotoalbum</translation>
    </message>
    <message>
        <source>Handkoloriert</source>
        <translation>Handkoloriert</translation>
    </message>
    <message>
        <source>Sofortbild</source>
        <translation>Sofortbild</translation>
    </message>
    <message>
        <source>Vergilbt</source>
        <translation>Vergilbt</translation>
    </message>
    <message>
        <source>Lichtleck</source>
        <translation>Lichtleck</translation>
    </message>
    <message>
        <source>Postkarte</source>
        <translation>Postkarte</translation>
    </message>
    <message>
        <source>Sanft</source>
        <translation>Sanft</translation>
    </message>
    <message>
        <source>Kräftig</source>
        <translation>Kräftig</translation>
    </message>
    <message>
        <source>Tiefblauer Himmel</source>
        <translation>Tiefblauer Himmel</translation>
    </message>
    <message>
        <source>Rotfilter</source>
        <translation>Rotfilter</translation>
    </message>
    <message>
        <source>Abendlicht</source>
        <translation>Abendlicht</translation>
    </message>
    <message>
        <source>Brillanz</source>
        <translation>Brillanz</translation>
    </message>
    <message>
        <source>Klares Wasser</source>
        <translation>Klares Wasser</translation>
    </message>
    <message>
        <source>Blitzlicht</source>
        <translation>Blitzlicht</translation>
    </message>
    <message>
        <source>110er Film</source>
        <translation>110er Film</translation>
    </message>
    <message>
        <source>Urlaubsfoto</source>
        <translation>Urlaubsfoto</translation>
    </message>
    <message>
        <source>Einwegkamera</source>
        <translation>Einwegkamera</translation>
    </message>
    <message>
        <source>Verwackelt</source>
        <translation>Verwackelt</translation>
    </message>
    <message>
        <source>Gelbstich</source>
        <translation>Gelbstich</translation>
    </message>
    <message>
        <source>Schiefer Horizont</source>
        <translation>Schiefer Horizont</translation>
    </message>
    <message>
        <source>Zeitungsdruck</source>
        <translation>Zeitungsdruck</translation>
    </message>
    <message>
        <source>Vergilbte Zeitung</source>
        <translation>Vergilbte Zeitung</translation>
    </message>
    <message>
        <source>Grobes Raster</source>
        <translation>Grobes Raster</translation>
    </message>
    <message>
        <source>Tiefdruck</source>
        <translation>Tiefdruck</translation>
    </message>
    <message>
        <source>Flugblatt</source>
        <translation>Flugblatt</translation>
    </message>
    <message>
        <source>Farbbeilage</source>
        <translation>Farbbeilage</translation>
    </message>
    <message>
        <source>Klassisch</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>Schwarzweiß</source>
        <translation>Schwarzweiß</translation>
    </message>
    <message>
        <source>Undichte Kamera</source>
        <translation>Undichte Kamera</translation>
    </message>
    <message>
        <source>Zonenunschärfe</source>
        <translation>Zonenunschärfe</translation>
    </message>
    <message>
        <source>Farbsaum</source>
        <translation>Farbsaum</translation>
    </message>
    <message>
        <source>Rollfilm Rahmen</source>
        <translation>Rollfilm Rahmen</translation>
    </message>
    <message>
        <source>Lomo klassisch</source>
        <translation>Lomo klassisch</translation>
    </message>
    <message>
        <source>Cross</source>
        <translation>Cross</translation>
    </message>
    <message>
        <source>Redscale</source>
        <translation>Redscale</translation>
    </message>
    <message>
        <source>Tunnel</source>
        <translation>Tunnel</translation>
    </message>
    <message>
        <source>Farbrausch</source>
        <translation>Farbrausch</translation>
    </message>
    <message>
        <source>Fischauge</source>
        <translation>Fischauge</translation>
    </message>
    <message>
        <source>Doppelbelichtung</source>
        <translation>Doppelbelichtung</translation>
    </message>
    <message>
        <source>Ziegelwand</source>
        <translation>Ziegelwand</translation>
    </message>
    <message>
        <source>Tapete</source>
        <translation>Tapete</translation>
    </message>
    <message>
        <source>Putz</source>
        <translation>Putz</translation>
    </message>
    <message>
        <source>Lochkamera</source>
        <translation>Lochkamera</translation>
    </message>
    <message>
        <source>Kopfstand</source>
        <translation>Kopfstand</translation>
    </message>
    <message>
        <source>Dunkelkammer</source>
        <translation>Dunkelkammer</translation>
    </message>
    <message>
        <source>Traumleuchten</source>
        <translation>Traumleuchten</translation>
    </message>
    <message>
        <source>Pop Poster</source>
        <translation>Pop Poster</translation>
    </message>
    <message>
        <source>Solarisation</source>
        <translation>Solarisation</translation>
    </message>
    <message>
        <source>Relief</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>Warp</source>
        <translation>Warp</translation>
    </message>
    <message>
        <source>Surreal</source>
        <translation>Surreal</translation>
    </message>
    <message>
        <source>Lichtstrahlen</source>
        <translation>Lichtstrahlen</translation>
    </message>
    <message>
        <source>Bokeh</source>
        <translation>Bokeh</translation>
    </message>
    <message>
        <source>Steindruck</source>
        <translation>Steindruck</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>Ölgemälde</source>
        <translation>Ölgemälde</translation>
    </message>
    <message>
        <source>Bleistiftskizze</source>
        <translation>Bleistiftskizze</translation>
    </message>
    <message>
        <source>Comic</source>
        <translation>Comic</translation>
    </message>
    <message>
        <source>Pop-Art</source>
        <translation>Pop-Art</translation>
    </message>
    <message>
        <source>Cross-Entwicklung</source>
        <translation>Cross-Entwicklung</translation>
    </message>
    <message>
        <source>Infrarot</source>
        <translation>Infrarot</translation>
    </message>
    <message>
        <source>Orton Traum</source>
        <translation>Orton Traum</translation>
    </message>
    <message>
        <source>Altweibersommer</source>
        <translation>Altweibersommer</translation>
    </message>
    <message>
        <source>Klar und scharf</source>
        <translation>Klar und scharf</translation>
    </message>
    <message>
        <source>Weicher Glanz</source>
        <translation>Weicher Glanz</translation>
    </message>
    <message>
        <source>Kirlian Aura</source>
        <translation>Kirlian Aura</translation>
    </message>
    <message>
        <source>Neon</source>
        <translation>Neon</translation>
    </message>
</context>
<context>
    <name>PPPresetCategory</name>
    <message>
        <source>user</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>wetplate</source>
        <translation>Nassplatte</translation>
    </message>
    <message>
        <source>rollfilm</source>
        <translation>Rollfilm</translation>
    </message>
    <message>
        <source>vintage</source>
        <translation>Vintage</translation>
    </message>
    <message>
        <source>polarization</source>
        <translation>Polarisation</translation>
    </message>
    <message>
        <source>pocket</source>
        <translation>Pocket Kamera</translation>
    </message>
    <message>
        <source>newspaper</source>
        <translation>Alte Zeitung</translation>
    </message>
    <message>
        <source>holga</source>
        <translation>Plastiklinse</translation>
    </message>
    <message>
        <source>lomo</source>
        <translation>Lomografie</translation>
    </message>
    <message>
        <source>obscura</source>
        <translation>Kamera Obscura</translation>
    </message>
    <message>
        <source>freestyle</source>
        <translation>Freestyle</translation>
    </message>
    <message>
        <source>Schwarzweiß Porträt</source>
        <translation>Schwarzweiß Porträt</translation>
    </message>
    <message>
        <source>Sepia Porträt</source>
        <translation>Sepia Porträt</translation>
    </message>
    <message>
        <source>Schwarzweiß Rahmen</source>
        <translation>Schwarzweiß Rahmen</translation>
    </message>
    <message>
        <source>Silber Porträt</source>
        <translation>Silber Porträt</translation>
    </message>
    <message>
        <source>Schwarzweiß Risse</source>
        <translation>Schwarzweiß Risse</translation>
    </message>
    <message>
        <source>Sepia Papier</source>
        <translation>Sepia Papier</translation>
    </message>
    <message>
        <source>Farbe kräftig</source>
        <translation>Farbe kräftig</translation>
    </message>
    <message>
        <source>Farbe blass</source>
        <translation>Farbe blass</translation>
    </message>
    <message>
        <source>Schwarzweiß Körnung</source>
        <translation>Schwarzweiß Körnung</translation>
    </message>
    <message>
        <source>Farbe Film</source>
        <translation>Farbe Film</translation>
    </message>
    <message>
        <source>Filmstreifen</source>
        <translation>Filmstreifen</translation>
    </message>
    <message>
        <source>Rahmen weiß</source>
        <translation>Rahmen weiß</translation>
    </message>
    <message>
        <source>Papier alt</source>
        <translation>Papier alt</translation>
    </message>
    <message>
        <source>Licht Fehler</source>
        <translation>Licht Fehler</translation>
    </message>
    <message>
        <source>Raster Farbe</source>
        <translation>Raster Farbe</translation>
    </message>
    <message>
        <source>Himmel blau</source>
        <translation>Himmel blau</translation>
    </message>
    <message>
        <source>Schwarzweiß Himmel</source>
        <translation>Schwarzweiß Himmel</translation>
    </message>
    <message>
        <source>Himmel warm</source>
        <translation>Himmel warm</translation>
    </message>
    <message>
        <source>Landschaft HDR</source>
        <translation>Landschaft HDR</translation>
    </message>
    <message>
        <source>Landschaft Wasser</source>
        <translation>Landschaft Wasser</translation>
    </message>
    <message>
        <source>Blitz</source>
        <translation>Blitz</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Körnung</translation>
    </message>
    <message>
        <source>Farbe warm</source>
        <translation>Farbe warm</translation>
    </message>
    <message>
        <source>Bewegung</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>Schnappschuss</source>
        <translation>Schnappschuss</translation>
    </message>
    <message>
        <source>Raster Schwarzweiß</source>
        <translation>Raster Schwarzweiß</translation>
    </message>
    <message>
        <source>Druck Sepia</source>
        <translation>Druck Sepia</translation>
    </message>
    <message>
        <source>Druck Kontrast</source>
        <translation>Druck Kontrast</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Vignette</translation>
    </message>
    <message>
        <source>Schwarzweiß Vignette</source>
        <translation>Schwarzweiß Vignette</translation>
    </message>
    <message>
        <source>Unschärfe</source>
        <translation>Unschärfe</translation>
    </message>
    <message>
        <source>Farbe rot</source>
        <translation>Farbe rot</translation>
    </message>
    <message>
        <source>Verzerrung</source>
        <translation>Verzerrung</translation>
    </message>
    <message>
        <source>Landschaft</source>
        <translation>Landschaft</translation>
    </message>
    <message>
        <source>Projektion</source>
        <translation>Projektion</translation>
    </message>
    <message>
        <source>Unschärfe Vignette</source>
        <translation>Unschärfe Vignette</translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation>Leuchten</translation>
    </message>
    <message>
        <source>Kunst</source>
        <translation>Kunst</translation>
    </message>
    <message>
        <source>Licht</source>
        <translation>Licht</translation>
    </message>
    <message>
        <source>Addon Kunst</source>
        <translation>Addon Kunst</translation>
    </message>
    <message>
        <source>Addon Farbe</source>
        <translation>Addon Farbe</translation>
    </message>
    <message>
        <source>Addon Detail</source>
        <translation>Addon Detail</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>VERSION_NAME TAVRIN</source>
        <translation>Tavrin Kelvanis</translation>
    </message>
    <message>
        <source>TAVRIN VERSION_NORMAL</source>
        <translation>3</translation>
    </message>
    <message>
        <source>V3.21.02375</source>
        <translation>V3.21.02375</translation>
    </message>
</context>
<context>
    <name>ProgressWindowTitle</name>
    <message>
        <source>Bilder laden</source>
        <translation>Bilder laden</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Tonemapping</translation>
    </message>
    <message>
        <source>RAW-Entwicklung</source>
        <translation>RAW-Entwicklung</translation>
    </message>
    <message>
        <source>Ladevorgang</source>
        <translation>Ladevorgang</translation>
    </message>
    <message>
        <source>Bildausrichtung</source>
        <translation>Bildausrichtung</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>Geisterbildkorrektur</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Bildvorbereitung</translation>
    </message>
    <message>
        <source>Belichtungsoptimierung</source>
        <translation>Belichtungsoptimierung</translation>
    </message>
    <message>
        <source>Undo-Daten bereinigen</source>
        <translation>Undo-Daten bereinigen</translation>
    </message>
    <message>
        <source>Neuberechnung</source>
        <translation>Neuberechnung</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Tiefenkarte speichern</translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen</source>
        <translation>Belichtungsreihe erzeugen</translation>
    </message>
    <message>
        <source>Belichtungsreihe exportieren</source>
        <translation>Belichtungsreihe exportieren</translation>
    </message>
    <message>
        <source>Bildsequenz Stapeln</source>
        <translation>Bildsequenz Stapeln</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Web-Animation</source>
        <translation>Web-Animation</translation>
    </message>
    <message>
        <source>Stapelverarbeitung</source>
        <translation>Stapelverarbeitung</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Projekt laden</translation>
    </message>
    <message>
        <source>Undo recovery</source>
        <translation>Undo-Daten wiederherstellen</translation>
    </message>
    <message>
        <source>Undo-Punkt speichern</source>
        <translation>Undo-Punkt speichern</translation>
    </message>
</context>
<context>
    <name>QListWidgetWithContextMenu</name>
    <message>
        <source>zurücksetzen</source>
        <translation>zurücksetzen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Expertenmodus</source>
        <translation>Expertenmodus</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Initialisiere System</source>
        <translation>Initialisiere System</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Benutzerordner nicht beschreibbar</source>
        <translation>Benutzerordner nicht beschreibbar</translation>
    </message>
    <message>
        <source>Im Ordner „%1“ kann nichts gespeichert werden. Einstellungen, Fensterpositionen und Projekte lassen sich dort nicht speichern und gehen beim Beenden verloren.</source>
        <translation>Im Ordner „%1“ kann nichts gespeichert werden. Einstellungen, Fensterpositionen und Projekte lassen sich dort nicht speichern und gehen beim Beenden verloren.</translation>
    </message>
</context>
<context>
    <name>Statistic</name>
    <message>
        <source>Megapixel/Sekunde</source>
        <translation>Megapixel/Sekunde</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Programmstarts</source>
        <translation>Programmstarts</translation>
    </message>
    <message>
        <source>Laden &amp; Speichern</source>
        <translation>Laden &amp; Speichern</translation>
    </message>
    <message>
        <source>Einzelbilder eingeladen</source>
        <translation>Einzelbilder eingeladen</translation>
    </message>
    <message>
        <source>Ergebnisbilder gespeichert</source>
        <translation>Ergebnisbilder gespeichert</translation>
    </message>
    <message>
        <source>Bestehende Projekte eingeladen</source>
        <translation>Bestehende Projekte eingeladen</translation>
    </message>
    <message>
        <source>Neue Projekte angelegt</source>
        <translation>Neue Projekte angelegt</translation>
    </message>
    <message>
        <source>Größte geladene Bilddatei (in Megapixel)</source>
        <translation>Größte geladene Bilddatei (in Megapixel)</translation>
    </message>
    <message>
        <source>An Externe Programme übertragene Bilddateien</source>
        <translation>An Externe Programme übertragene Bilddateien</translation>
    </message>
    <message>
        <source>Vom Plugin importierte Bilddateien</source>
        <translation>Vom Plugin importierte Bilddateien</translation>
    </message>
    <message>
        <source>Gesicherte Wiederherstellungspunkte</source>
        <translation>Gesicherte Wiederherstellungspunkte</translation>
    </message>
    <message>
        <source>Geladene Wiederherstellungspunkte</source>
        <translation>Geladene Wiederherstellungspunkte</translation>
    </message>
    <message>
        <source>Einzelbilder per Drag &amp; Drop geladen</source>
        <translation>Einzelbilder per Drag &amp; Drop geladen</translation>
    </message>
    <message>
        <source>Projekte per Drag &amp; Drop geladen</source>
        <translation>Projekte per Drag &amp; Drop geladen</translation>
    </message>
    <message>
        <source>Ordner per Drag &amp; Drop geladen</source>
        <translation>Ordner per Drag &amp; Drop geladen</translation>
    </message>
    <message>
        <source>Post-Processing &amp; Voreinstellungen</source>
        <translation>Post-Processing &amp; Voreinstellungen</translation>
    </message>
    <message>
        <source>Aufwendigste Berechnung (in Sekunden)</source>
        <translation>Aufwendigste Berechnung (in Sekunden)</translation>
    </message>
    <message>
        <source>Echtzeit Animationsmodus</source>
        <translation>Echtzeit Animationsmodus</translation>
    </message>
    <message>
        <source>Voreinstellungen erzeugt</source>
        <translation>Voreinstellungen erzeugt</translation>
    </message>
    <message>
        <source>Voreinstellungen gelöscht</source>
        <translation>Voreinstellungen gelöscht</translation>
    </message>
    <message>
        <source>Voreinstellungen importiert</source>
        <translation>Voreinstellungen importiert</translation>
    </message>
    <message>
        <source>Voreinstellungen exportiert</source>
        <translation>Voreinstellungen exportiert</translation>
    </message>
    <message>
        <source>Voreinstellungen umbenannt</source>
        <translation>Voreinstellungen umbenannt</translation>
    </message>
    <message>
        <source>Preset-Combiner</source>
        <translation>Preset-Combiner</translation>
    </message>
    <message>
        <source>Modulnutzung</source>
        <translation>Modulnutzung</translation>
    </message>
    <message>
        <source>Bilddaten-Browser geöffnet</source>
        <translation>Bilddaten-Browser geöffnet</translation>
    </message>
    <message>
        <source>Stapelverarbeitung geöffnet</source>
        <translation>Stapelverarbeitung geöffnet</translation>
    </message>
    <message>
        <source>EXIF-Informationen geöffnet</source>
        <translation>EXIF-Informationen geöffnet</translation>
    </message>
    <message>
        <source>RAW-Entwicklung geöffnet</source>
        <translation>RAW-Entwicklung geöffnet</translation>
    </message>
    <message>
        <source>Kratzer &amp; Sensorfehlerkorrektur geöffnet</source>
        <translation>Kratzer &amp; Sensorfehlerkorrektur geöffnet</translation>
    </message>
    <message>
        <source>Einstellungen geöffnet</source>
        <translation>Einstellungen geöffnet</translation>
    </message>
    <message>
        <source>Hilfe geöffnet</source>
        <translation>Hilfe geöffnet</translation>
    </message>
    <message>
        <source>Homepage aufgerufen</source>
        <translation>Homepage aufgerufen</translation>
    </message>
    <message>
        <source>Updatepage aufgerufen</source>
        <translation>Updatepage aufgerufen</translation>
    </message>
    <message>
        <source>About Fenster angezeigt</source>
        <translation>About Fenster angezeigt</translation>
    </message>
    <message>
        <source>Fenster zurückgesetzt</source>
        <translation>Fenster zurückgesetzt</translation>
    </message>
    <message>
        <source>Zusatzfunktionen</source>
        <translation>Zusatzfunktionen</translation>
    </message>
    <message>
        <source>Belichtungsreihe horizontal gespiegelt</source>
        <translation>Belichtungsreihe horizontal gespiegelt</translation>
    </message>
    <message>
        <source>Belichtungsreihe vertikal gespiegelt</source>
        <translation>Belichtungsreihe vertikal gespiegelt</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach links rotiert</source>
        <translation>Belichtungsreihe nach links rotiert</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach rechts rotiert</source>
        <translation>Belichtungsreihe nach rechts rotiert</translation>
    </message>
</context>
<context>
    <name>WindowsRegistryHelper</name>
    <message>
        <source>Tavrin Kelvanis Projektdatei</source>
        <translation>Tavrin Kelvanis Projektdatei</translation>
    </message>
</context>
<context>
    <name>postprocessing</name>
    <message>
        <source>Berechnung abgebrochen</source>
        <translation>Berechnung abgebrochen</translation>
    </message>
</context>
</TS>
