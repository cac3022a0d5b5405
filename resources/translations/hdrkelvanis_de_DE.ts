<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>CLoadThread</name>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>Datei ist kein Bild</translation>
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
        <translation>&lt;p&gt;Copyright &amp;copy; Tavrin Kelvanis. Alle Rechte vorbehalten.&lt;/p&gt;&lt;p&gt;Homepage: &lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;CODE_HOMEPAGEURL&lt;/a&gt;&lt;/p&gt;</translation>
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
        <translation>Addon Informationen</translation>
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
        <translation>CODE_HOMEPAGEURLde/update/</translation>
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
</context>
<context>
    <name>HDRPostProcessingDockWidget</name>
    <message>
        <source>Wählen Sie Filter aus dem Katalog (Doppelklick) und stellen Sie ihre Werte ein.</source>
        <translation>Wählen Sie Filter aus dem Katalog (Doppelklick) und stellen Sie ihre Werte ein.</translation>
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
        <translation>Post-Processing Filter</translation>
    </message>
    <message>
        <source>gewählte Filter</source>
        <translation>gewählte Filter</translation>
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
        <translation>Radar: zeigt, wo im Bild %1 wirkt</translation>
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
    <name>HDRSlider</name>
    <message>
        <source>%</source>
        <translation>%</translation>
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
