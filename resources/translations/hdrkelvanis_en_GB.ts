<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>Addons</name>
    <message>
        <source>Die Beschreibungsdatei ist größer als %1 Bytes.</source>
        <translation>The description file is larger than %1 bytes.</translation>
    </message>
    <message>
        <source>Die Beschreibungsdatei ist keine Textdatei.</source>
        <translation>The description file is not a text file.</translation>
    </message>
    <message>
        <source>Die Beschreibungsdatei kann nicht gelesen werden.</source>
        <translation>The description file cannot be read.</translation>
    </message>
    <message>
        <source>Die Beschreibungsdatei ist unvollständig (Zeile %1).</source>
        <translation type="vanished">The description file is incomplete (line %1).</translation>
    </message>
    <message>
        <source>Die Beschreibungsdatei enthält keine Gruppe [Addon].</source>
        <translation type="vanished">The description file has no [Addon] group.</translation>
    </message>
    <message>
        <source>Der Eintrag &quot;%1&quot; ist kein einfacher Name: %2</source>
        <translation>The entry &quot;%1&quot; is not a plain name: %2</translation>
    </message>
    <message>
        <source>Der Ordner des Addons kann nicht gelesen werden.</source>
        <translation>The add-on&apos;s folder cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei liegt außerhalb des Addon-Ordners: %1</source>
        <translation>The file lies outside the add-on&apos;s folder: %1</translation>
    </message>
    <message>
        <source>Der Addon-Ordner verweist aus dem Benutzerordner heraus: %1</source>
        <translation>The add-on folder points out of the user folder: %1</translation>
    </message>
    <message>
        <source>Die Dateiliste ist zu groß.</source>
        <translation>The file list is too large.</translation>
    </message>
    <message>
        <source>Die Dateiliste verweist aus dem Addon-Ordner heraus: %1</source>
        <translation>The file list points out of the add-on folder: %1</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>Ladevorgang abgelehnt</source>
        <translation>Loading refused</translation>
    </message>
    <message>
        <source>Der Ladevorgang konnte nicht während des Batch ausgeführt werden.</source>
        <translation>No picture can be loaded while the batch processing window is open.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Dieses Programm kann keine Projektdateien öffnen</source>
        <translation>This program cannot open project files</translation>
    </message>
</context>
<context>
    <name>Benchmark</name>
    <message>
        <source>Chromatische Verzerrung</source>
        <translation>Chromatic distortion</translation>
    </message>
    <message>
        <source>Geometrie</source>
        <translation>Geometry</translation>
    </message>
    <message>
        <source>Details extrahieren</source>
        <translation>Detail extraction</translation>
    </message>
    <message>
        <source>Sepia-Tönung</source>
        <translation>Sepia toning</translation>
    </message>
    <message>
        <source>Radiale Weichzeichnung</source>
        <translation>Radial blur</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation>Benchmark</translation>
    </message>
    <message>
        <source>Ihr Ergebnis</source>
        <translation>Your result</translation>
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
        <translation>Split the view with a vertical line</translation>
    </message>
    <message>
        <source>tooltip Compare Window Horizontal</source>
        <translation>Split the view with a horizontal line</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal1</source>
        <translation>Split the view along the diagonal from top right to bottom left</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal2</source>
        <translation>Split the view along the diagonal from top left to bottom right</translation>
    </message>
    <message>
        <source>Compare Window</source>
        <translation>Compare window</translation>
    </message>
    <message>
        <source>tooltip Compare Window Buffer Flip</source>
        <translation>Swap the two pictures</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Toggle</source>
        <translation>Mark a brightness zone in both pictures</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Mode</source>
        <translation>Zone kind: near the thresholds, between them, or outside them</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Thresholds</source>
        <translation>Drag the two markers to set the zone; a double click restores a marker</translation>
    </message>
</context>
<context>
    <name>CCropWindow</name>
    <message>
        <source>Crop Window Exposure Series Title</source>
        <translation>Crop the exposure series</translation>
    </message>
    <message>
        <source>Crop Window Title</source>
        <translation>Crop and subtitle</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Free</source>
        <translation>Free aspect ratio: drag the frame and its corners as you like</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio</source>
        <translation>Fixed aspect ratio: the frame keeps this ratio while you drag its edges</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines None</source>
        <translation>No composition lines</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenerSchnitt</source>
        <translation>Composition lines at the golden ratio</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines Drittel</source>
        <translation>Composition lines at the thirds</translation>
    </message>
    <message>
        <source>Texteingabe</source>
        <translation>Subtitle</translation>
    </message>
    <message>
        <source>tooltip Crop Window SubTitle</source>
        <translation>Text burnt into the saved picture</translation>
    </message>
    <message>
        <source>tooltip Crop Window Background</source>
        <translation>Shows a dark box behind the subtitle in this preview</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Small</source>
        <translation>Small subtitle</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Normal</source>
        <translation>Medium subtitle</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Large</source>
        <translation>Large subtitle</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Bottom</source>
        <translation>Subtitle at the bottom edge</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Top</source>
        <translation>Subtitle at the top edge</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset</source>
        <translation>Back to the whole picture without subtitle</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Übernehmen</source>
        <translation>Crops every exposure of the series to the frame</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Abbrechen</source>
        <translation>Closes the window without cropping</translation>
    </message>
    <message>
        <source>tooltip Crop Window Speichern</source>
        <translation>Saves the picture cut to the frame, with the subtitle</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>tooltip Crop Window Abbrechen</source>
        <translation>Closes the window without saving</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CExposureSeries</name>
    <message>
        <source>Die maximale Anzahl ladbarer Bilddateien ist erreicht.</source>
        <translation>The maximum number of picture files that can be loaded has been reached.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat eine zu geringe Auflösung.</source>
        <translation>The loaded picture file has too low a resolution.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat nicht die passene Auflösung.</source>
        <translation>The loaded picture file does not have the matching resolution.</translation>
    </message>
    <message>
        <source>Speichere Projektdatei.</source>
        <translation>Saving the project file.</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird komprimiert</source>
        <translation>Compressing the picture of the series</translation>
    </message>
    <message>
        <source>Bitte Geduld</source>
        <translation>Please wait</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>File error:</translation>
    </message>
    <message>
        <source>Eine Datei konnte nicht geschrieben werden</source>
        <translation>A file could not be written</translation>
    </message>
    <message>
        <source>Projekt gespeichert</source>
        <translation>Project saved</translation>
    </message>
    <message>
        <source>Lade Projektdatei.</source>
        <translation>Loading the project file.</translation>
    </message>
    <message>
        <source>Projekt could not be loaded</source>
        <translation>Project could not be loaded</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird dekomprimiert</source>
        <translation>Decompressing the picture of the series</translation>
    </message>
    <message>
        <source>Erzeuge Previewbilder</source>
        <translation>Creating the preview pictures</translation>
    </message>
    <message>
        <source>Erzeuge synthetische Bilder</source>
        <translation>Creating the synthetic pictures</translation>
    </message>
    <message>
        <source>Projekt geladen</source>
        <translation>Project loaded</translation>
    </message>
    <message>
        <source>Berechne Bildausrichtung</source>
        <translation>Calculating the alignment</translation>
    </message>
    <message>
        <source>Masterbild wird temporär umbelichtet</source>
        <translation>Master picture is temporarily re-exposed</translation>
    </message>
    <message>
        <source>Masterbild wird wieder hergestellt</source>
        <translation>Master picture is being restored</translation>
    </message>
    <message>
        <source>wird temporär umbelichtet</source>
        <translation>is temporarily re-exposed</translation>
    </message>
    <message>
        <source>wurde erfolgreich ausgerichtet</source>
        <translation>was aligned successfully</translation>
    </message>
    <message>
        <source>erreichte keine Verbesserung</source>
        <translation>achieved no improvement</translation>
    </message>
    <message>
        <source>benötigt keine Ausrichtung</source>
        <translation>needs no alignment</translation>
    </message>
    <message>
        <source>enthält zu wenig Information</source>
        <translation>holds too little information</translation>
    </message>
    <message>
        <source>enthält einen Leerzeiger</source>
        <translation>holds a null pointer</translation>
    </message>
    <message>
        <source>nicht genug freier Speicher verfügbar</source>
        <translation>not enough free memory available</translation>
    </message>
    <message>
        <source>Unnötige Bereiche werden entfernt</source>
        <translation>Removing unneeded areas</translation>
    </message>
    <message>
        <source>Erstelle Preview Belichtungsreihe</source>
        <translation>Creating the preview exposure series</translation>
    </message>
    <message>
        <source>Ermittle Geisterbilder</source>
        <translation>Detecting ghosts</translation>
    </message>
    <message>
        <source>Glätte Geisterbildbereiche</source>
        <translation>Smoothing ghost areas</translation>
    </message>
    <message>
        <source>Berechne HDR-Bild</source>
        <translation>Calculating HDR picture</translation>
    </message>
    <message>
        <source>Erzeuge Gewichtungsmaps</source>
        <translation>Creating weight maps</translation>
    </message>
    <message>
        <source>Fusioniere Belichtungsreihe</source>
        <translation>Fusing exposure series</translation>
    </message>
    <message>
        <source>Erzeuge Luminanz-Karte</source>
        <translation>Creating luminance map</translation>
    </message>
    <message>
        <source>HDR-Berechnung abgeschlossen</source>
        <translation>HDR calculation finished</translation>
    </message>
    <message>
        <source>Bild wird vorbereitet</source>
        <translation>Preparing picture</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Bilder geladen werden.</source>
        <translation>Not all pictures could be loaded.</translation>
    </message>
    <message>
        <source>Berechne Belichtungsreihen Optimierung</source>
        <translation>Calculating exposure series optimisation</translation>
    </message>
    <message>
        <source>Belichtungen werden ermittelt</source>
        <translation>Determining exposures</translation>
    </message>
    <message>
        <source>Belichtungsreihen Optimierung abgeschlossen</source>
        <translation>Exposure series optimisation finished</translation>
    </message>
    <message>
        <source>Drei (-2, 0 EV, +2)</source>
        <translation>Three (-2, 0 EV, +2)</translation>
    </message>
    <message>
        <source>Fünf (-2 .. 0 EV .. +2)</source>
        <translation>Five (-2 .. 0 EV .. +2)</translation>
    </message>
    <message>
        <source>Neun (-4 .. 0 EV .. +4)</source>
        <translation>Nine (-4 .. 0 EV .. +4)</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen</source>
        <translation>Create exposure series</translation>
    </message>
    <message>
        <source>Wie viele Belichtungen soll die Belichtungsreihe beinhalten?</source>
        <translation>How many exposures should the exposure series contain?</translation>
    </message>
    <message>
        <source>Lightframes</source>
        <translation>Light frames</translation>
    </message>
    <message>
        <source>Darkframes</source>
        <translation>Dark frames</translation>
    </message>
    <message>
        <source>Flatframes</source>
        <translation>Flat frames</translation>
    </message>
    <message>
        <source>Bildsequenz stapeln</source>
        <translation>Stack picture sequence</translation>
    </message>
    <message>
        <source>Welche Art von Bildern wollen Sie stapeln?</source>
        <translation>Which kind of pictures do you want to stack?</translation>
    </message>
</context>
<context>
    <name>CGeometryPainter</name>
    <message>
        <source>Geometry Painter</source>
        <translation>Geometry masks</translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation>Rounding</translation>
    </message>
    <message>
        <source>Raute</source>
        <translation>Diamond</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Exponent</source>
        <translation>Shape of the selected mask, from diamond to rectangle</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>Weich</source>
        <translation>Soft</translation>
    </message>
    <message>
        <source>Scharf</source>
        <translation>Sharp</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Sharpness</source>
        <translation>Edge sharpness of the selected mask</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>Gering</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation>High</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Intensity</source>
        <translation>Strength of the selected mask</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Reset</source>
        <translation>Removes all masks</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Positive</source>
        <translation>Adds a mask in which the filter acts</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Negative</source>
        <translation>Adds a mask in which the filter does not act</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert Selected</source>
        <translation>Inverts the selected mask</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Duplicate Selected</source>
        <translation>Duplicates the selected mask into the picture centre</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Delete Selected</source>
        <translation>Deletes the selected mask</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert All</source>
        <translation>Inverts all masks</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries None</source>
        <translation>Shows no mask preview</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries Single</source>
        <translation>Shows the preview of the selected mask (right click: strength)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries All</source>
        <translation>Shows the preview of all masks (right click: strength)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Next Geometry</source>
        <translation>Selects the next mask</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Previous Geometry</source>
        <translation>Selects the previous mask</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Beenden</source>
        <translation>Closes the window; every change is already applied</translation>
    </message>
    <message>
        <source>Darstellung stark</source>
        <translation>Strong preview</translation>
    </message>
    <message>
        <source>Darstellung normal</source>
        <translation>Normal preview</translation>
    </message>
    <message>
        <source>Darstellung schwach</source>
        <translation>Weak preview</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Delete all masks</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien wirklich gelöscht werden?</source>
        <translation>Do you really want to delete all masks?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>CImageLoader</name>
    <message>
        <source>Ladevorgang</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>Lade Bild</source>
        <translation>Loading picture</translation>
    </message>
    <message>
        <source>Prüfe Datei</source>
        <translation>Checking file</translation>
    </message>
</context>
<context>
    <name>CLoadThread</name>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>The file is not a picture</translation>
    </message>
</context>
<context>
    <name>CProjectFile</name>
    <message>
        <source>Es liegen keine Daten vor.</source>
        <translation>There is no data.</translation>
    </message>
    <message>
        <source>Die Daten konnten nicht komprimiert werden.</source>
        <translation>The data could not be compressed.</translation>
    </message>
    <message>
        <source>Der Ordner fehlt oder ist kein gewöhnlicher Ordner.</source>
        <translation>The folder is missing or is not a regular folder.</translation>
    </message>
    <message>
        <source>Die Datei ist eine symbolische Verknüpfung und wird nicht gelesen.</source>
        <translation>The file is a symbolic link and is not read.</translation>
    </message>
    <message>
        <source>Die Datei fehlt oder ist keine gewöhnliche Datei.</source>
        <translation>The file is missing or is not a regular file.</translation>
    </message>
    <message>
        <source>Die Datei hat nicht die Länge, die das Projekt angibt.</source>
        <translation>The file does not have the length the project states.</translation>
    </message>
    <message>
        <source>Die in der Datei angegebene Größe passt nicht zum Projekt.</source>
        <translation>The size stated in the file does not match the project.</translation>
    </message>
    <message>
        <source>Der Name führt aus dem Ordner des Projekts heraus.</source>
        <translation>The name leads out of the project&apos;s folder.</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß für eine Projektdatei.</source>
        <translation>The file is too large for a project file.</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt.</source>
        <translation>The file is damaged.</translation>
    </message>
    <message>
        <source>Die Projektdatei nennt eine ungültige Bildgröße.</source>
        <translation>The project file states an invalid picture size.</translation>
    </message>
</context>
<context>
    <name>CRawModule</name>
    <message>
        <source>Raw Adjust Window</source>
        <translation>RAW Adjustment</translation>
    </message>
    <message>
        <source>Unbearbeitet</source>
        <translation>Unedited</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Reset To Defaults</source>
        <translation>Set every value back to its default</translation>
    </message>
    <message>
        <source>Anwenden</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Anwenden</source>
        <translation>Apply the values to every exposure of the series</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Schließen</source>
        <translation>Close without applying</translation>
    </message>
</context>
<context>
    <name>CRawModuleControls</name>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe Pipette</source>
        <translation>Pick a neutral grey or white in the picture</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen</source>
        <translation>Reset the white balance colour</translation>
    </message>
    <message>
        <source>Automatisch einpassen</source>
        <translation>Fit automatically</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window DistortionAutofit</source>
        <translation>Fits the corrected picture into the frame</translation>
    </message>
    <message>
        <source>360-Grad Panorama-Modus</source>
        <translation>360-degree panorama mode</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window PanoramaMode</source>
        <translation>Treats the picture as a 360-degree panorama that wraps at its left and right edges</translation>
    </message>
    <message>
        <source>Weißabgleich</source>
        <translation>White balance</translation>
    </message>
    <message>
        <source>Entrauschen / Schärfen</source>
        <translation>Denoise / Sharpen</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Colour balance</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Exposure</translation>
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
        <translation>Distortion</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>General</translation>
    </message>
</context>
<context>
    <name>CRawModuleExposure</name>
    <message>
        <source>Masterbild</source>
        <translation>Master image</translation>
    </message>
</context>
<context>
    <name>CRawModuleOptions</name>
    <message>
        <source>tooltip Raw Adjust Window Preview Mode</source>
        <translation>Compute the preview from the preview pictures</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Smooth Transform</source>
        <translation>Scale the picture smoothly</translation>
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
        <translation>Zoom of the picture view</translation>
    </message>
</context>
<context>
    <name>CRawModuleProfileControls</name>
    <message>
        <source>tooltip Raw Adjust Window Reset To Profile</source>
        <translation>Load the values of the selected profile again</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window List Of Profiles</source>
        <translation>Camera profiles</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Save Profile</source>
        <translation>Save the values into the selected profile</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Set Auto Profile</source>
        <translation>Select the camera&apos;s own profile</translation>
    </message>
    <message>
        <source>Profil speichern</source>
        <translation>Save profile</translation>
    </message>
    <message>
        <source>Das Profil „%1“ konnte nicht gespeichert werden.</source>
        <translation>The profile “%1” could not be saved.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Kameraprofil</source>
        <translation>Camera profile</translation>
    </message>
    <message>
        <source>Das Kameraprofil „%1“ ist ungültig. Es wurde als „%2“ aufbewahrt und durch ein neues Profil ersetzt.</source>
        <translation>The camera profile “%1” is not valid. It was kept as “%2” and replaced by a new profile.</translation>
    </message>
    <message>
        <source>Profile (%1):</source>
        <translation>Profiles (%1):</translation>
    </message>
    <message>
        <source>Soll das Profil gespeichert werden?</source>
        <translation>Save the profile?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>CRawModuleSelector</name>
    <message>
        <source>tooltip Raw Adjust Window Category Selector All</source>
        <translation>Show all categories</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Category Selector %1</source>
        <translation>Show only “%1”</translation>
    </message>
</context>
<context>
    <name>CRawModuleSliderDescContainer</name>
    <message>
        <source>Temperatur</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>kalt</source>
        <translation>cool</translation>
    </message>
    <message>
        <source>warm</source>
        <translation>warm</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Temperatur</source>
        <translation>Colour temperature of the light the photo was taken in</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>low</translation>
    </message>
    <message>
        <source>hoch </source>
        <translation>high </translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Qualität</source>
        <translation>Quality of denoising and sharpening; higher takes longer</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Denoise</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>low</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Entrauschen</source>
        <translation>Strength of the luminance noise reduction</translation>
    </message>
    <message>
        <source>Glätten</source>
        <translation>Smooth</translation>
    </message>
    <message>
        <source>rau</source>
        <translation>rough</translation>
    </message>
    <message>
        <source>glatt</source>
        <translation>smooth</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Glätten</source>
        <translation>Smooths fine structures</translation>
    </message>
    <message>
        <source>Hotpixel</source>
        <translation>Hot pixels</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Hotpixel</source>
        <translation>Removes single bright or dark pixels</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Schärfen</source>
        <translation>Strength of the final sharpening</translation>
    </message>
    <message>
        <source>Magenta/Grün</source>
        <translation>Magenta/Green</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance MagentaGrün</source>
        <translation>Shifts the colours between magenta and green</translation>
    </message>
    <message>
        <source>Cyan/Rot</source>
        <translation>Cyan/Red</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance CyanRot</source>
        <translation>Shifts the colours between cyan and red</translation>
    </message>
    <message>
        <source>Gelb/Blau</source>
        <translation>Yellow/Blue</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance GelbBlau</source>
        <translation>Shifts the colours between yellow and blue</translation>
    </message>
    <message>
        <source>Brillianz</source>
        <translation>Brilliance</translation>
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
        <translation>Adds brilliance to the tones</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>bright</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Helligkeit</source>
        <translation>Brightens or darkens the midtones</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Kontrast</source>
        <translation>Raises or lowers the contrast</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Shadows</translation>
    </message>
    <message>
        <source>dunkler</source>
        <translation>darker</translation>
    </message>
    <message>
        <source>heller</source>
        <translation>brighter</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Schatten</source>
        <translation>Brightens or darkens the shadows</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Highlights</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Lichter</source>
        <translation>Brightens or darkens the highlights</translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation>Black point</translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation>black</translation>
    </message>
    <message>
        <source>grau</source>
        <translation>grey</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Schwarzpunkt</source>
        <translation>Tone that becomes black</translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation>White point</translation>
    </message>
    <message>
        <source>weiß</source>
        <translation>white</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Weißpunkt</source>
        <translation>Tone that becomes white</translation>
    </message>
    <message>
        <source>Klarheit</source>
        <translation>Clarity</translation>
    </message>
    <message>
        <source>klar</source>
        <translation>clear</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit</source>
        <translation>Local contrast of larger structures</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Schatten</source>
        <translation>Clarity in the shadows</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Midtones</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Mitteltöne</source>
        <translation>Clarity in the midtones</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Lichter</source>
        <translation>Clarity in the highlights</translation>
    </message>
    <message>
        <source>Mikrodetails</source>
        <translation>Micro detail</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails</source>
        <translation>Local contrast of fine structures</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Schatten</source>
        <translation>Micro detail in the shadows</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Mitteltöne</source>
        <translation>Micro detail in the midtones</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Lichter</source>
        <translation>Micro detail in the highlights</translation>
    </message>
    <message>
        <source>Aberrationsk.</source>
        <translation>Aberration corr.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Aberrationskorrektur</source>
        <translation>Reduces colour fringes at edges</translation>
    </message>
    <message>
        <source>Leuchtkraft</source>
        <translation>Vibrance</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Leuchtkraft</source>
        <translation>Strength of the colours</translation>
    </message>
    <message>
        <source>farblos</source>
        <translation>colourless</translation>
    </message>
    <message>
        <source>farbig</source>
        <translation>colourful</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Schatten</source>
        <translation>Colour strength in the shadows</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Lichter</source>
        <translation>Colour strength in the highlights</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Rot</source>
        <translation>Strength of the red tones</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Orange</source>
        <translation>Strength of the orange tones</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Gelb</source>
        <translation>Strength of the yellow tones</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Grün</source>
        <translation>Strength of the green tones</translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation>Sky blue</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Himmelblau</source>
        <translation>Strength of the sky-blue tones</translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation>Royal blue</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Königsblau</source>
        <translation>Strength of the royal-blue tones</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Violett</source>
        <translation>Strength of the violet tones</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Magenta</source>
        <translation>Strength of the magenta tones</translation>
    </message>
    <message>
        <source>Randlicht</source>
        <translation>Vignetting</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Randlicht</source>
        <translation>Darkens or brightens the corners</translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation>Lens correction</translation>
    </message>
    <message>
        <source>Tonne</source>
        <translation>barrel</translation>
    </message>
    <message>
        <source>Kissen</source>
        <translation>pincushion</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Linsenkorrektur</source>
        <translation>Corrects barrel or pincushion distortion</translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>links</source>
        <translation>left</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>right</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Drehung</source>
        <translation>Turns the picture (in minutes of arc)</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>vorn</source>
        <translation>front</translation>
    </message>
    <message>
        <source>hinten</source>
        <translation>back</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Vertikal</source>
        <translation>Corrects converging verticals</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Horizontal</source>
        <translation>Corrects the horizontal perspective</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation>smaller</translation>
    </message>
    <message>
        <source>größer</source>
        <translation>larger</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Zoom</source>
        <translation>Enlarges or reduces the picture</translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation>Aspect</translation>
    </message>
    <message>
        <source>schmal</source>
        <translation>narrow</translation>
    </message>
    <message>
        <source>breit</source>
        <translation>wide</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Aspekt</source>
        <translation>Changes the aspect ratio</translation>
    </message>
    <message>
        <source>Verschiebung L-R</source>
        <translation>Shift left-right</translation>
    </message>
    <message>
        <source>rechts </source>
        <translation>right </translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Verschiebung L-R</source>
        <translation>Shifts the picture left or right</translation>
    </message>
    <message>
        <source>Verschiebung O-U</source>
        <translation>Shift up-down</translation>
    </message>
    <message>
        <source>oben</source>
        <translation>up</translation>
    </message>
    <message>
        <source>unten</source>
        <translation>down</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Verschiebung O-U</source>
        <translation>Shifts the picture up or down</translation>
    </message>
</context>
<context>
    <name>CRawModuleSpinBoxDescContainer</name>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe</source>
        <translation>Colour that becomes neutral (red, green, blue)</translation>
    </message>
</context>
<context>
    <name>CRawModuleTopControls</name>
    <message>
        <source>tooltip Raw Adjust Window Grid</source>
        <translation>Show a grid over the picture</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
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
        <translation>Spacing of the grid lines</translation>
    </message>
</context>
<context>
    <name>CSePa_CentralControls</name>
    <message>
        <source>Auswahl schließen</source>
        <translation>Close selection</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Auswahl schließen</source>
        <translation>Close the texture selection and return to the picture</translation>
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
        <translation>Picture</translation>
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
        <translation>Effects</translation>
    </message>
    <message>
        <source>Bildmontage</source>
        <translation>Montage</translation>
    </message>
    <message>
        <source>Texturen</source>
        <translation>Textures</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Maskenart</source>
        <translation>Kind of masks: effects, montage or textures</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Maske</source>
        <translation>The mask you are editing</translation>
    </message>
    <message>
        <source>Maske aktiv</source>
        <translation>Mask active</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Maske aktiv</source>
        <translation>Switches the effect of this mask on or off</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Strength</translation>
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
        <translation>Copy</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Kopieren</source>
        <translation>Copies the mask to the painter&apos;s clipboard</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Einfügen</source>
        <translation>Replaces the mask with the copied one</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Rückgängig</source>
        <translation>Undoes the last paste, invert or clear</translation>
    </message>
    <message>
        <source>Umkehren</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Umkehren</source>
        <translation>Inverts the mask</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Löschen</source>
        <translation>Clears the painted mask</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Bild laden</source>
        <translation>Loads the picture that is laid into the painted area</translation>
    </message>
    <message>
        <source>Kacheln</source>
        <translation>Tile</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Kacheln</source>
        <translation>Repeats the picture over the whole area</translation>
    </message>
    <message>
        <source>Seitenverhältnis des Bildes</source>
        <translation>Picture&apos;s aspect</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Seitenverhältnis</source>
        <translation>Keeps the aspect ratio of the loaded picture</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>small</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>large</translation>
    </message>
    <message>
        <source>Verschiebung horizontal</source>
        <translation>Horizontal shift</translation>
    </message>
    <message>
        <source>links</source>
        <translation>left</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>right</translation>
    </message>
    <message>
        <source>Verschiebung vertikal</source>
        <translation>Vertical shift</translation>
    </message>
    <message>
        <source>oben</source>
        <translation>up</translation>
    </message>
    <message>
        <source>unten</source>
        <translation>down</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>bright</translation>
    </message>
    <message>
        <source>Seitenverhältnis</source>
        <translation>Aspect ratio</translation>
    </message>
    <message>
        <source>schmal</source>
        <translation>narrow</translation>
    </message>
    <message>
        <source>breit</source>
        <translation>wide</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Textur wählen</source>
        <translation>Chooses the texture that is laid into the painted area</translation>
    </message>
    <message>
        <source>Glanz</source>
        <translation>Gloss</translation>
    </message>
    <message>
        <source>matt</source>
        <translation>matt</translation>
    </message>
    <message>
        <source>glänzend</source>
        <translation>glossy</translation>
    </message>
    <message>
        <source>Bildstruktur</source>
        <translation>Picture structure</translation>
    </message>
    <message>
        <source>flach</source>
        <translation>flat</translation>
    </message>
    <message>
        <source>tief</source>
        <translation>deep</translation>
    </message>
    <message>
        <source>Verzerrung horizontal</source>
        <translation>Horizontal distortion</translation>
    </message>
    <message>
        <source>Verzerrung vertikal</source>
        <translation>Vertical distortion</translation>
    </message>
    <message>
        <source>Farbquelle</source>
        <translation>Colour source</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Textur</source>
        <translation>Texture</translation>
    </message>
    <message>
        <source>mask_standard_originalblend</source>
        <translation>Back to the HDR picture</translation>
    </message>
    <message>
        <source>mask_standard_expose_pos</source>
        <translation>Brighten</translation>
    </message>
    <message>
        <source>mask_standard_expose_neg</source>
        <translation>Darken</translation>
    </message>
    <message>
        <source>mask_standard_colorize_pos</source>
        <translation>More colour</translation>
    </message>
    <message>
        <source>mask_standard_colorize_neg</source>
        <translation>Less colour</translation>
    </message>
    <message>
        <source>mask_standard_hueshift</source>
        <translation>Shift hue</translation>
    </message>
    <message>
        <source>mask_standard_sharpen</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>mask_standard_blur</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>mask_standard_details_pos</source>
        <translation>More detail</translation>
    </message>
    <message>
        <source>mask_standard_details_neg</source>
        <translation>Less detail</translation>
    </message>
    <message>
        <source>mask_composite_%1</source>
        <translation>Montage %1</translation>
    </message>
    <message>
        <source>mask_texture_%1</source>
        <translation>Texture %1</translation>
    </message>
</context>
<context>
    <name>CSePa_MaskOpacityControls</name>
    <message>
        <source>Maskendeckkraft</source>
        <translation>Mask opacity</translation>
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
        <translation>Hide mask</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Maske ausblenden</source>
        <translation>Shows the picture without the mask; click again to show it</translation>
    </message>
    <message>
        <source>Maske voll zeigen</source>
        <translation>Show mask fully</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Maske voll zeigen</source>
        <translation>Shows the mask fully opaque; click again to undo</translation>
    </message>
</context>
<context>
    <name>CSePa_PageControls</name>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter schließen</source>
        <translation>Closes the selective painter</translation>
    </message>
</context>
<context>
    <name>CSePa_PaintControls</name>
    <message>
        <source>Malen</source>
        <translation>Paint</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Malen</source>
        <translation>Paints the mask with the mouse</translation>
    </message>
    <message>
        <source>Radieren</source>
        <translation>Erase</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Radieren</source>
        <translation>Erases the mask with the mouse</translation>
    </message>
    <message>
        <source>Kantenpinsel</source>
        <translation>Edge brush</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Kantenpinsel</source>
        <translation>A brush that stops at the picture&apos;s edges</translation>
    </message>
    <message>
        <source>Flächenpinsel</source>
        <translation>Area brush</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Flächenpinsel</source>
        <translation>A brush that fills similar colours</translation>
    </message>
    <message>
        <source>Pinselgröße</source>
        <translation>Brush size</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>small</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>large</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>wenig</source>
        <translation>low</translation>
    </message>
    <message>
        <source>voll</source>
        <translation>full</translation>
    </message>
    <message>
        <source>Kantenerkennung</source>
        <translation>Edge detection</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation>Softness</translation>
    </message>
    <message>
        <source>hart</source>
        <translation>hard</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
</context>
<context>
    <name>CSelectivePainter</name>
    <message>
        <source>Bild für die Bildmontage laden</source>
        <translation>Load the picture for the montage</translation>
    </message>
    <message>
        <source>Selektiver Maler</source>
        <translation>Selective painter</translation>
    </message>
</context>
<context>
    <name>CSequencePlayer</name>
    <message>
        <source>Sequence Player</source>
        <translation>Sequence player</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Enable Image Blend</source>
        <translation>Cross-fade between neighbouring exposures</translation>
    </message>
    <message>
        <source>Gewichtung</source>
        <translation>Weighting</translation>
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
        <translation>How strongly the weight maps emphasise each exposure</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode PingPong</source>
        <translation>Play forwards and backwards in turn</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode Forward</source>
        <translation>Play forwards</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode Backward</source>
        <translation>Play backwards</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Play Pause</source>
        <translation>Play or pause</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Speed</source>
        <translation>Exposures a second</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Defaults</source>
        <translation>Back to the default settings</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Close</source>
        <translation>Close the player</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>CStencilPainter</name>
    <message>
        <source>Stencil Painter</source>
        <translation>Stencil painter</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Zoom</source>
        <translation>Overview: click or drag to move the view, use the wheel to zoom</translation>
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
        <translation>Shows an edge sketch that makes dust and scratches stand out</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Variation Intensity</source>
        <translation>Strength of the edge sketch</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Stencil Active</source>
        <translation>Shows the picture with the corrections</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Show Sources</source>
        <translation>Shows the source of every correction</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Recalc All</source>
        <translation>Searches the sources of all corrections again</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Delete All</source>
        <translation>Deletes all corrections</translation>
    </message>
    <message>
        <source>tooltip Stencil Window New Stencil</source>
        <translation>New correction: click on the spot to hide</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>tooltip Stencil Window New Stencil Size</source>
        <translation>Size of the next correction</translation>
    </message>
    <message>
        <source>Selektierter Bereich</source>
        <translation>Selected correction</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Stencil Size</source>
        <translation>Size of the selected correction</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Best Match</source>
        <translation>Searches the best source for the selected correction</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Delete</source>
        <translation>Deletes the selected correction</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Finish</source>
        <translation>Closes the window; the corrections stay</translation>
    </message>
    <message>
        <source>Korrektureinheiten</source>
        <translation>Corrections</translation>
    </message>
    <message>
        <source>Alle Korrekturen löschen</source>
        <translation>Delete all corrections</translation>
    </message>
    <message>
        <source>Sollen alle Korrekturen wirklich gelöscht werden?</source>
        <translation>Do you really want to delete all corrections?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>CTextureSelector</name>
    <message>
        <source>Texture Selector</source>
        <translation>Choose a texture</translation>
    </message>
</context>
<context>
    <name>HDRAboutWindow</name>
    <message>
        <source>Über Tavrin Kelvanis</source>
        <translation>About Tavrin Kelvanis</translation>
    </message>
    <message>
        <source>About Groupbox Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>TAVRIN About copyright text &amp; links</source>
        <translation>Copyright &amp;copy; Tavrin Kelvanis&lt;/H4&gt;&lt;p&gt;All rights reserved.&lt;/p&gt;&lt;p&gt;Homepage: &lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;CODE_HOMEPAGEURL&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Groupbox Credits</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>About credits Liste</source>
        <translation>&lt;p&gt;Image processing and user interface: the Tavrin Kelvanis team.&lt;/p&gt;&lt;p&gt;Icons: Silk Icons by Mark James (famfamfam.com), extended by our own icons in the same style.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Groupbox License</source>
        <translation>Licences</translation>
    </message>
    <message>
        <source>About License Liste</source>
        <translation>&lt;p&gt;&lt;b&gt;Qt&lt;/b&gt; &amp;ndash; GNU Lesser General Public License v3 (The Qt Company).&lt;/p&gt;&lt;p&gt;&lt;b&gt;FreeImage&lt;/b&gt; &amp;ndash; FreeImage Public License 1.0 (freeimage.sourceforge.net).&lt;/p&gt;&lt;p&gt;&lt;b&gt;Silk Icons&lt;/b&gt; &amp;ndash; Mark James, Creative Commons Attribution 3.0 (CC BY 3.0), http://www.famfamfam.com/lab/icons/silk/ &amp;ndash; https://creativecommons.org/licenses/by/3.0/&lt;/p&gt;</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About verlassen</source>
        <translation>Close the window</translation>
    </message>
</context>
<context>
    <name>HDRAlgorithmBrowser</name>
    <message>
        <source>Varianten-Browser</source>
        <translation>Variant browser</translation>
    </message>
    <message>
        <source>Browser schließen</source>
        <translation>Close browser</translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser schließen</source>
        <translation>Closes the browser without a choice</translation>
    </message>
</context>
<context>
    <name>HDRApplication</name>
    <message>
        <source>Betriebssystem</source>
        <translation>Operating system</translation>
    </message>
    <message>
        <source>Client Version</source>
        <translation>Client version</translation>
    </message>
    <message>
        <source>Ein schwerwiegender Speicherfehler ist aufgetreten</source>
        <translation>A serious memory error has occurred</translation>
    </message>
    <message>
        <source>Ein schwerwiegender Fehler ist aufgetreten</source>
        <translation>A serious error has occurred</translation>
    </message>
    <message>
        <source>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</source>
        <translation>A project file has been saved - it will be loaded automatically the next time the program starts.</translation>
    </message>
</context>
<context>
    <name>HDRBatchExposureWidget</name>
    <message>
        <source>gefundene Belichtungsreihe tavrin Browser</source>
        <translation>A picture found in the folder. Double-click its preview or use the context menu to open it as a project.</translation>
    </message>
    <message>
        <source>gefundene Belichtungsreihe tavrin</source>
        <translation>A picture found in the folder. Only checked pictures are processed; the context menu opens it as a project, deactivates or removes it.</translation>
    </message>
    <message>
        <source>Als Projekt öffnen</source>
        <translation>Open as project</translation>
    </message>
    <message>
        <source>Bild deaktivieren</source>
        <translation>Deactivate picture</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation>Remove picture</translation>
    </message>
    <message>
        <source>Bild in neue Reihe verschieben</source>
        <translation>Move picture to a new series</translation>
    </message>
    <message>
        <source>Bild ausschneiden</source>
        <translation>Cut picture</translation>
    </message>
    <message>
        <source>Bild einfügen</source>
        <translation>Paste picture</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Image preparation</translation>
    </message>
    <message>
        <source>Belichtungsreihe konnte nicht geladen werden.</source>
        <translation>The exposure series could not be loaded.</translation>
    </message>
    <message>
        <source>Post Processing</source>
        <translation>Post-processing</translation>
    </message>
</context>
<context>
    <name>HDRBatchWindow</name>
    <message>
        <source>abgeschlossen</source>
        <translation>completed</translation>
    </message>
    <message>
        <source>geschätze Restzeit</source>
        <translation>estimated time left</translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>minute</translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Sekunde</source>
        <translation>second</translation>
    </message>
    <message>
        <source>Zu wenig Arbeitsspeicher</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>Speichere</source>
        <translation>Saving</translation>
    </message>
    <message>
        <source>Die Bilddatei ist beschädigt oder unvollständig, es wird kein Ergebnis gespeichert.</source>
        <translation>The picture file is damaged or incomplete; no result is saved.</translation>
    </message>
    <message>
        <source>Datei konnte nicht gespeichert werden:</source>
        <translation>The file could not be saved:</translation>
    </message>
    <message>
        <source>Bilder</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Stapelverarbeitung</source>
        <translation>Batch processing</translation>
    </message>
    <message>
        <source>Quelldaten</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Quellordner:</source>
        <translation>Source folder:</translation>
    </message>
    <message>
        <source>Tooltip Quellpfad auswählen</source>
        <translation>Choose the folder whose pictures are processed.</translation>
    </message>
    <message>
        <source>Zuordnung:</source>
        <translation>Grouping:</translation>
    </message>
    <message>
        <source>Automatische Zuordnung</source>
        <translation>Automatic grouping</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation>Single pictures</translation>
    </message>
    <message>
        <source>%1-Bilder Gruppierung</source>
        <translation>Groups of %1 pictures</translation>
    </message>
    <message>
        <source>Zuordnungsverfahren wählen</source>
        <translation>Choose how pictures are grouped into jobs.</translation>
    </message>
    <message>
        <source>Unterverzeichnisse einbeziehen</source>
        <translation>Include subfolders</translation>
    </message>
    <message>
        <source>Checkbox rekursiv</source>
        <translation>Also take the pictures of all subfolders.</translation>
    </message>
    <message>
        <source>Ausgabedaten</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Zielordner:</source>
        <translation>Target folder:</translation>
    </message>
    <message>
        <source>Tooltip Ausgabepfad auswählen</source>
        <translation>Choose the folder the results are written to.</translation>
    </message>
    <message>
        <source>Zielformat:</source>
        <translation>Target format:</translation>
    </message>
    <message>
        <source>Speicherformat wählen</source>
        <translation>Choose the file format of the results.</translation>
    </message>
    <message>
        <source>Dateien auf Festplatte umsortieren</source>
        <translation>Sort files on disk</translation>
    </message>
    <message>
        <source>tooltip Dateien auf Festplatte umsortieren</source>
        <translation>Move the files of each job into a folder of its own instead of processing them.</translation>
    </message>
    <message>
        <source>Dateifilter</source>
        <translation>File filter</translation>
    </message>
    <message>
        <source>Dateityp:</source>
        <translation>File type:</translation>
    </message>
    <message>
        <source>alle Bilder</source>
        <translation>all pictures</translation>
    </message>
    <message>
        <source>Kamera RAW</source>
        <translation>Camera RAW</translation>
    </message>
    <message>
        <source>Jpeg</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>Tif</source>
        <translation>TIFF</translation>
    </message>
    <message>
        <source>Png</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>HDR-Formate</source>
        <translation>HDR formats</translation>
    </message>
    <message>
        <source>tooltip Dateiextension Filter wählen</source>
        <translation>Show only files of this type.</translation>
    </message>
    <message>
        <source>Textfilter:</source>
        <translation>Text filter:</translation>
    </message>
    <message>
        <source>tooltip Textfilter eingeben</source>
        <translation>Show only files whose name contains this text (&quot;/IMG&quot;: names beginning with IMG).</translation>
    </message>
    <message>
        <source>Tooltip Textfilter zurücksetzen</source>
        <translation>Clear the text filter.</translation>
    </message>
    <message>
        <source>Verarbeitung</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>HDR Vorbereitung tavrin:</source>
        <translation>Preparation:</translation>
    </message>
    <message>
        <source>Tooltip HDR Vorbereiten tavrin</source>
        <translation>Open the RAW development settings used for every picture.</translation>
    </message>
    <message>
        <source>Batch HDR Preset</source>
        <translation>HDR method of the batch.</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>360 degree panorama mode</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Treat the pictures as 360 degree panoramas.</translation>
    </message>
    <message>
        <source>PP Voreinstellung Tavrin:</source>
        <translation>Preset:</translation>
    </message>
    <message>
        <source>Batch PostProcessing Preset</source>
        <translation>The preset applied to every picture.</translation>
    </message>
    <message>
        <source>automatische Bildoptimierung</source>
        <translation>automatic picture optimisation</translation>
    </message>
    <message>
        <source>tooltip automatische Bildoptimierung</source>
        <translation>Optimise every picture automatically.</translation>
    </message>
    <message>
        <source>Batch Einzelbildbereich</source>
        <translation>The pictures found, each with the preview of its result.</translation>
    </message>
    <message>
        <source>Stapelverarbeitung auf Standardwerte zurücksetzen</source>
        <translation>Reset the batch processing to its defaults.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Stapelverarbeitung Abbrechen</source>
        <translation>Close the batch processing.</translation>
    </message>
    <message>
        <source>Stapelverarbeitung starten</source>
        <translation>Process every checked picture and save the results.</translation>
    </message>
    <message>
        <source>Batchbutton Beenden</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Browser beenden</source>
        <translation>Close the image browser.</translation>
    </message>
    <message>
        <source>Bitte gültigen Quell &amp; Zielordner wählen...</source>
        <translation>Please choose a valid source and target folder...</translation>
    </message>
    <message>
        <source>Bilddaten-Browser</source>
        <translation>Image browser</translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation>TIFF 8-bit (*.tif)</translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation>JPEG 8-bit (*.jpg)</translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation>TIFF 16-bit (*.tiff)</translation>
    </message>
    <message>
        <source>PNG 16-Bit (*.png)</source>
        <translation>PNG 16-bit (*.png)</translation>
    </message>
    <message>
        <source>Jpeg 16-Bit (*.jp2)</source>
        <translation>JPEG 2000 16-bit (*.jp2)</translation>
    </message>
    <message>
        <source>Radiance RGBE (*.hdr)</source>
        <translation>Radiance RGBE (*.hdr)</translation>
    </message>
    <message>
        <source>Open EXR (*.exr)</source>
        <translation>OpenEXR (*.exr)</translation>
    </message>
    <message>
        <source>TIFF 32-Bit (*.tif32)</source>
        <translation>TIFF 32-bit (*.tif32)</translation>
    </message>
    <message>
        <source>Portable Floatmap 32-Bit (*.pfm)</source>
        <translation>Portable float map 32-bit (*.pfm)</translation>
    </message>
    <message>
        <source>HDRBatchWindowBrowser Infotext tavrin</source>
        <translation>&lt;h3&gt;Image browser&lt;/h3&gt;&lt;p&gt;Choose a folder: every picture in it is shown with a preview. Double-click a preview to open that picture as a project.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRBatchWindow Infotext tavrin</source>
        <translation>&lt;h3&gt;Batch processing&lt;/h3&gt;&lt;p&gt;Choose a source and a target folder, a preset and a file format. Every checked picture is processed with the preset and saved into the target folder; existing files are never overwritten.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Quellpfad auswählen</source>
        <translation>Choose source folder</translation>
    </message>
    <message>
        <source>Zielpfad auswählen</source>
        <translation>Choose target folder</translation>
    </message>
    <message>
        <source>starte...</source>
        <translation>starting...</translation>
    </message>
    <message>
        <source>Wird abgebrochen</source>
        <translation>Stopping</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Batch Dateisortierung wurde aktiviert.</source>
        <translation>Batch file sorting has been switched on.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Der Quellordner wird nach Dateien durchsucht.</source>
        <translation>Searching the source folder for files.</translation>
    </message>
    <message>
        <source>Der Quellordner enthält keine Bilddateien.</source>
        <translation>The source folder holds no picture files.</translation>
    </message>
    <message>
        <source>Order wird nach Bildmaterial durchsucht...</source>
        <translation>Searching the folder for pictures...</translation>
    </message>
    <message>
        <source>Previews der gefundenen Bilder werden erzeugt...</source>
        <translation>Creating previews of the pictures found...</translation>
    </message>
    <message>
        <source>Bildersuche abgeschlossen</source>
        <translation>Picture search completed</translation>
    </message>
    <message>
        <source>Bilder anpassen oder Berechnung starten</source>
        <translation>Adjust the pictures or start the calculation</translation>
    </message>
    <message>
        <source>Progress Stapelverarbeitung starten</source>
        <translation>Batch processing starts</translation>
    </message>
    <message>
        <source>kleiner als 500 Pixel</source>
        <translation>smaller than 500 pixels</translation>
    </message>
    <message>
        <source>nicht lesbar</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <source>%1 nicht aufgenommen: %2</source>
        <translation>%1 left out: %2</translation>
    </message>
    <message>
        <source>Kein Bild des Quellordners konnte aufgenommen werden (die Gründe stehen unten).</source>
        <translation>No picture of the source folder could be taken (the reasons are below).</translation>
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
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip BenchnarkWindow verlassen</source>
        <translation>Ends the benchmark</translation>
    </message>
</context>
<context>
    <name>HDRExifDockwidget</name>
    <message>
        <source>GPS auf Google Maps öffnen</source>
        <translation>Open GPS position on Google Maps</translation>
    </message>
    <message>
        <source>tooltip GPS auf Google Maps öffnen</source>
        <translation>Shows where the picture was taken on a web map</translation>
    </message>
</context>
<context>
    <name>HDRExposureDockWidget</name>
    <message>
        <source>HDR WeightPresets</source>
        <translation>Weight presets</translation>
    </message>
    <message>
        <source>HDRExposureDockWidget tavrin</source>
        <translation>&lt;b&gt;Exposure&lt;/b&gt;&lt;br&gt;The picture of the series with its weight map. Switch it on or off, set its global weight and its exposure value; click a thumbnail to show it in the preview.</translation>
    </message>
    <message numerus="yes">
        <source>Belichtungsreihe mit %n Bild(ern)</source>
        <translation>
            <numerusform>Exposure series with %n picture</numerusform>
            <numerusform>Exposure series with %n pictures</numerusform>
        </translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Exposure series</translation>
    </message>
    <message>
        <source>tooltip HDRWeightPreset Groupbox</source>
        <translation>Weights of the exposures taken from a rule</translation>
    </message>
    <message>
        <source>HDR WeightPreset custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>HDR WeightPreset equal</source>
        <translation>Equal</translation>
    </message>
    <message>
        <source>HDR WeightPreset Luminance</source>
        <translation>Luminance</translation>
    </message>
    <message>
        <source>HDR WeightPreset Congruence</source>
        <translation>Congruence</translation>
    </message>
    <message>
        <source>HDR WeightPreset LuminanceCongruence</source>
        <translation>Luminance and congruence</translation>
    </message>
    <message>
        <source>tooltip Belichtungsreihenbild an/aus</source>
        <translation>Switches the exposure on or off for the calculation</translation>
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
        <translation>Synthetic</translation>
    </message>
    <message>
        <source>Globales Gewicht</source>
        <translation>Global weight</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>Belichtungswert</source>
        <translation>Exposure value</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>bright</translation>
    </message>
    <message>
        <source>tooltip Belichtungsreihenbild</source>
        <translation>The exposure: click to show it in the preview</translation>
    </message>
    <message>
        <source>tooltip Gewichtungsbild</source>
        <translation>Its weight map: click to show it in the preview</translation>
    </message>
    <message>
        <source>tooltip Synthetisch checkbox</source>
        <translation>A synthetic exposure made from the master</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation>Remove picture</translation>
    </message>
    <message>
        <source>tooltip Global weight slider</source>
        <translation>How strongly this exposure takes part in the result</translation>
    </message>
    <message>
        <source>tooltip EV slider</source>
        <translation>Makes the exposure darker or brighter</translation>
    </message>
</context>
<context>
    <name>HDRHistogramDockWidget</name>
    <message>
        <source>Luminanz</source>
        <translation>Luminance</translation>
    </message>
    <message>
        <source>tooltip Histogramm Luminanz</source>
        <translation>Show the luminance curve</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>tooltip Histogramm Rotanteil</source>
        <translation>Show the red channel</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>tooltip Histogramm Grünanteil</source>
        <translation>Show the green channel</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>tooltip Histogramm Blauanteil</source>
        <translation>Show the blue channel</translation>
    </message>
    <message>
        <source>kumulativ</source>
        <translation>cumulative</translation>
    </message>
    <message>
        <source>tooltip Histogramm kumulativ</source>
        <translation>Draw the histogram summed up from dark to bright</translation>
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
        <translation>Pictures</translation>
    </message>
    <message>
        <source>tooltip History Bilder</source>
        <translation>Shows the pictures worked on</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>tooltip History Projekte</source>
        <translation>Shows the saved projects</translation>
    </message>
    <message>
        <source>Heute</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Letzte 7 Tage</source>
        <translation>Last 7 days</translation>
    </message>
    <message>
        <source>Letzte 30 Tage</source>
        <translation>Last 30 days</translation>
    </message>
    <message>
        <source>Letzte 90 Tage</source>
        <translation>Last 90 days</translation>
    </message>
    <message>
        <source>Letztes Jahr</source>
        <translation>Last year</translation>
    </message>
    <message>
        <source>Alle Einträge</source>
        <translation>All entries</translation>
    </message>
    <message>
        <source>tooltip History Zeitraum</source>
        <translation>Shows only entries of this period</translation>
    </message>
    <message>
        <source>Automatisch</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>tooltip History Automatisch</source>
        <translation>Runs through the entries by itself</translation>
    </message>
    <message>
        <source>tooltip History Anfang</source>
        <translation>To the first entry</translation>
    </message>
    <message>
        <source>tooltip History Seite zurück</source>
        <translation>One page back</translation>
    </message>
    <message>
        <source>tooltip History zurück</source>
        <translation>One entry back</translation>
    </message>
    <message>
        <source>tooltip History vor</source>
        <translation>One entry forward</translation>
    </message>
    <message>
        <source>tooltip History Seite vor</source>
        <translation>One page forward</translation>
    </message>
    <message>
        <source>tooltip History Ende</source>
        <translation>To the last entry</translation>
    </message>
    <message>
        <source>History löschen</source>
        <translation>Clear history</translation>
    </message>
    <message>
        <source>tooltip History löschen</source>
        <translation>Deletes all history entries</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip History schließen</source>
        <translation>Closes the history</translation>
    </message>
    <message>
        <source>History löschen?</source>
        <translation>Clear history?</translation>
    </message>
    <message>
        <source>Wollen Sie alle History Einträge endgültig löschen?</source>
        <translation>Do you want to delete all history entries for good?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Eintrag</source>
        <translation>Entry</translation>
    </message>
    <message>
        <source>Auflösung</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation>megapixels</translation>
    </message>
    <message>
        <source>Kameradaten</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>Hinzugefügt</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>keine Einträge gefunden</source>
        <translation>no entries found</translation>
    </message>
</context>
<context>
    <name>HDRImagePreview</name>
    <message>
        <source>Zoomfaktor</source>
        <translation>Zoom factor</translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation>smaller</translation>
    </message>
    <message>
        <source>größer</source>
        <translation>larger</translation>
    </message>
    <message>
        <source>Abkürzung Megapixel</source>
        <translation>MP</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>pixels</translation>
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
        <translation>Preview mode on/off</translation>
    </message>
    <message>
        <source>Echtzeitberechnung an/aus</source>
        <translation>Real-time calculation on/off</translation>
    </message>
    <message>
        <source>neu berechnen</source>
        <translation>Recalculate</translation>
    </message>
    <message>
        <source>Tooltip DisplayQuality</source>
        <translation>Display quality: fast or smoothed preview picture</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>passende Größe</source>
        <translation>Fit to window</translation>
    </message>
    <message>
        <source>Zusatzfunktionen ein-/ausblenden</source>
        <translation>Show/hide additional tools</translation>
    </message>
    <message>
        <source>horizontal spiegeln COLOR SILVER</source>
        <translation>Mirror horizontally</translation>
    </message>
    <message>
        <source>vertikal spiegeln COLOR SILVER</source>
        <translation>Flip vertically</translation>
    </message>
    <message>
        <source>90 Grad nach links drehen COLOR SILVER</source>
        <translation>Rotate 90 degrees left</translation>
    </message>
    <message>
        <source>90 Grad nach rechts drehen COLOR SILVER</source>
        <translation>Rotate 90 degrees right</translation>
    </message>
</context>
<context>
    <name>HDRInfoDialog</name>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>HDRMainWindow</name>
    <message>
        <source>Tavrin Kelvanis Start</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;center&gt;&lt;p&gt;&lt;img src=&quot;images/startup.png&quot;&gt;&lt;/p&gt;&lt;h2&gt;Welcome to Tavrin Kelvanis 3&lt;/h2&gt;&lt;p&gt;Load a picture with &lt;b&gt;File &amp;gt; Load single image&lt;/b&gt; or drop it onto the window. Then pick a preset and refine the result in expert mode.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;Homepage, tutorials and news&lt;/a&gt;&lt;/p&gt;&lt;/center&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Tavrin-Kelvanis Projektdatei</source>
        <translation>Tavrin Kelvanis project file</translation>
    </message>
    <message>
        <source>Automatisch gespeichertes Projekt</source>
        <translation>Automatically saved project</translation>
    </message>
    <message>
        <source>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</source>
        <translation>An automatically saved project was found. Do you want to load it?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Startseite</source>
        <translation>Start page</translation>
    </message>
    <message>
        <source>Projekt öffnen...</source>
        <translation>Open project...</translation>
    </message>
    <message>
        <source>Beispiel laden</source>
        <translation>Load example</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Save project</translation>
    </message>
    <message>
        <source>Projekt speichern unter...</source>
        <translation>Save project as...</translation>
    </message>
    <message>
        <source>tavrin kelvanis Einzelbild laden...</source>
        <translation>Load single image...</translation>
    </message>
    <message>
        <source>Bilddaten-Browser...</source>
        <translation>Image data browser...</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern...</source>
        <translation>Save result image...</translation>
    </message>
    <message>
        <source>Ergebnisbild drucken...</source>
        <translation>Print result image...</translation>
    </message>
    <message>
        <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der &apos;kelvanis&apos;-Produktfamilie.</source>
        <translation>Sends the current picture to the selected application of the &apos;kelvanis&apos; product family.</translation>
    </message>
    <message>
        <source>Wählen Sie eine Anwendung der &apos;kelvanis&apos;-Produktfamilie für die Übertragung.</source>
        <translation>Choose an application of the &apos;kelvanis&apos; product family to send to.</translation>
    </message>
    <message>
        <source>Ergebnisbild extern öffnen</source>
        <translation>Open result image externally</translation>
    </message>
    <message>
        <source>Undopunkt setzen</source>
        <translation>Set undo point</translation>
    </message>
    <message>
        <source>Undopunkt holen</source>
        <translation>Restore undo point</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>Bildsequenz Player</source>
        <translation>Image sequence player</translation>
    </message>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama viewer</translation>
    </message>
    <message>
        <source>Compare Window</source>
        <translation>Compare window</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Raw Adjust Window</source>
        <translation>RAW adjustment</translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation>Tone mapping/post-processing</translation>
    </message>
    <message>
        <source>RAW-Entwicklung tavrin...</source>
        <translation>RAW development...</translation>
    </message>
    <message>
        <source>Fenster zurücksetzen</source>
        <translation>Reset windows</translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>Stapelverarbeitung...</source>
        <translation>Batch processing...</translation>
    </message>
    <message>
        <source>Tavrin Kelvanis Homepage</source>
        <translation>Tavrin Kelvanis homepage</translation>
    </message>
    <message>
        <source>Tavrin Kelvanis updatePage</source>
        <translation>Tavrin Kelvanis updates</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation>Benchmark</translation>
    </message>
    <message>
        <source>Über Tavrin Kelvanis...</source>
        <translation>About Tavrin Kelvanis...</translation>
    </message>
    <message>
        <source>Informationsfenster</source>
        <translation>Information window</translation>
    </message>
    <message>
        <source>Exif</source>
        <translation>Exif information</translation>
    </message>
    <message>
        <source>Histogramm</source>
        <translation>Histogram</translation>
    </message>
    <message>
        <source>Interface ein/ausblenden</source>
        <translation>Show/hide interface</translation>
    </message>
    <message>
        <source>StyleSheet %1</source>
        <translation>Style %1</translation>
    </message>
    <message>
        <source>StyleSheet free</source>
        <translation>Free style</translation>
    </message>
    <message>
        <source>Addon importieren</source>
        <translation>Import add-on</translation>
    </message>
    <message>
        <source>Addon entfernen</source>
        <translation>Remove add-on</translation>
    </message>
    <message>
        <source>Addon Informationen</source>
        <translation>Add-on information</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Projekte...</source>
        <translation>Projects...</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Styles...</source>
        <translation>Styles...</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Addons</source>
        <translation>Add-ons</translation>
    </message>
    <message>
        <source>Werkzeugleiste</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Bildfunktionen</source>
        <translation>Picture tools</translation>
    </message>
    <message>
        <source>32-Bit</source>
        <translation>64-Bit</translation>
    </message>
    <message>
        <source>StyleSheet 1</source>
        <translation>Style 1</translation>
    </message>
    <message>
        <source>StyleSheet 2</source>
        <translation>Style 2</translation>
    </message>
    <message>
        <source>StyleSheet 3</source>
        <translation>Style 3</translation>
    </message>
    <message>
        <source>StyleSheet 4</source>
        <translation>Style 4</translation>
    </message>
    <message>
        <source>StyleSheet 5</source>
        <translation>Style 5</translation>
    </message>
    <message>
        <source>StyleSheet 6</source>
        <translation>Style 6</translation>
    </message>
    <message>
        <source>StyleSheet 7</source>
        <translation>Style 7</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Datei nicht gefunden</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Datei nicht lesbar</source>
        <translation>File cannot be read</translation>
    </message>
    <message>
        <source>MyImage</source>
        <translation>MyImage</translation>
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
        <translation>CODE_HOMEPAGEURLen/</translation>
    </message>
    <message>
        <source>UpdatePage URL</source>
        <translation>CODE_UPDATEPAGEURLen/</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>File error:</translation>
    </message>
    <message>
        <source>konnte nicht erstellt werden</source>
        <translation>could not be created</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</source>
        <translation>Not enough memory available to crop the picture.</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
        <translation>Not enough memory available to save.</translation>
    </message>
    <message>
        <source>Speichern erfolgreich</source>
        <translation>Saved successfully</translation>
    </message>
    <message>
        <source>wird als 8-Bit .tif gespeichert.</source>
        <translation>is being saved as 8-bit .tif.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .png gespeichert.</source>
        <translation>is being saved as 8-bit .png.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .jpg gespeichert.</source>
        <translation>is being saved as 8-bit .jpg.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .tiff gespeichert.</source>
        <translation>is being saved as 16-bit .tiff.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .png gespeichert.</source>
        <translation>is being saved as 16-bit .png.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .jp2 gespeichert.</source>
        <translation>is being saved as 16-bit .jp2.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .tif32 gespeichert.</source>
        <translation>is being saved as 32-bit .tif32.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .pfm gespeichert.</source>
        <translation>is being saved as 32-bit .pfm.</translation>
    </message>
    <message>
        <source>wird als HDR .hdr gespeichert.</source>
        <translation>is being saved as HDR .hdr.</translation>
    </message>
    <message>
        <source>wird als OpenEXR .exr gespeichert.</source>
        <translation>is being saved as OpenEXR .exr.</translation>
    </message>
    <message>
        <source>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</source>
        <translation>The selected crop is smaller than the minimum size and will be adjusted.</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Ambient</source>
        <translation>Frame colour: ambient</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Graukarte</source>
        <translation>Frame colour: grey card</translation>
    </message>
    <message>
        <source>tavrin kelvanis Einzelbild laden</source>
        <translation>Load single image</translation>
    </message>
    <message>
        <source>Bildsequenz laden</source>
        <translation>Load image sequence</translation>
    </message>
    <message>
        <source>Die Bilddatei %1 ist beschädigt oder unvollständig.</source>
        <translation>The image file %1 is damaged or incomplete.</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern</source>
        <translation>Save result image</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen für SendTo?</source>
        <translation>The preview is active. Do you want to recalculate the picture at full size before sending it?</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen?</source>
        <translation>The preview is active. Do you want to recalculate the picture at full size before saving it?</translation>
    </message>
    <message>
        <source>Speichern wird vorbereitet.</source>
        <translation>Preparing to save.</translation>
    </message>
    <message>
        <source>Berechne Post Processing</source>
        <translation>Calculating post-processing</translation>
    </message>
    <message>
        <source>HDR Algorithmen</source>
        <translation>HDR algorithms</translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Exposure series</translation>
    </message>
    <message>
        <source>Exif-Informationen</source>
        <translation>Exif information</translation>
    </message>
    <message>
        <source>HDR-Histogramm</source>
        <translation>HDR histogram</translation>
    </message>
    <message>
        <source>Bilddaten werden gespiegelt</source>
        <translation>Mirroring picture data</translation>
    </message>
    <message>
        <source>Bilddaten werden gedreht</source>
        <translation>Rotating picture data</translation>
    </message>
    <message>
        <source>Projektdateien unvollständig.</source>
        <translation>Project files incomplete.</translation>
    </message>
    <message>
        <source>Projektdateien sind nicht kompatibel.</source>
        <translation>Project files are not compatible.</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Load project</translation>
    </message>
    <message>
        <source>MyProject</source>
        <translation>MyProject</translation>
    </message>
    <message>
        <source>Projekt überschreiben nicht nöglich</source>
        <translation>Project cannot be overwritten</translation>
    </message>
    <message>
        <source>Beispielprojekte können nicht überschrieben werden.</source>
        <translation>Example projects cannot be overwritten.</translation>
    </message>
    <message>
        <source>Die Datei %1 existiert bereits.
Soll sie überschrieben werden?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert. Speichern?</source>
        <translation>The project has not been saved. Save it?</translation>
    </message>
    <message>
        <source>Undo-Speicherplatz</source>
        <translation>Undo storage</translation>
    </message>
    <message>
        <source>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</source>
        <translation>Little space is left for further undo points. Do you want the oldest undo points removed automatically?</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Timeline Window</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>Dieses Addon ist nicht kompatibel zu</source>
        <translation>This add-on is not compatible with</translation>
    </message>
    <message>
        <source>Dieses Addon benötigt mindestens die Programmversion</source>
        <translation>This add-on needs at least program version</translation>
    </message>
    <message>
        <source>Ihre Programmversion ist</source>
        <translation>Your program version is</translation>
    </message>
    <message>
        <source>Das Addon wurde nicht importiert:</source>
        <translation>The add-on was not imported:</translation>
    </message>
    <message>
        <source>Addon importiert</source>
        <translation>Add-on imported</translation>
    </message>
    <message>
        <source>Das Addon wurde erfolgtreich importiert.</source>
        <translation>The add-on was imported successfully.</translation>
    </message>
    <message>
        <source>NEUSTART erforderlich:</source>
        <translation>RESTART required:</translation>
    </message>
    <message>
        <source>Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut.</source>
        <translation>To use the add-on, please close the program and start it again.</translation>
    </message>
    <message>
        <source>Das Addon wurde nicht vollständig importiert. Diese Dateien fehlen:</source>
        <translation>The add-on was not imported completely. These files are missing:</translation>
    </message>
    <message>
        <source>Es konnten keine importierten Addons gefunden werden.</source>
        <translation>No imported add-ons were found.</translation>
    </message>
    <message>
        <source>Addon</source>
        <translation>Add-on</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>active</translation>
    </message>
    <message>
        <source>deaktiviert</source>
        <translation>deactivated</translation>
    </message>
    <message>
        <source>erfordert</source>
        <translation>requires</translation>
    </message>
    <message>
        <source>veränderte Dateien wurden festgestellt.</source>
        <translation>changed files were found.</translation>
    </message>
    <message>
        <source>NEUSTART erforderlich</source>
        <translation>RESTART required</translation>
    </message>
    <message>
        <source>Aktivierung</source>
        <translation>activation</translation>
    </message>
    <message>
        <source>Deaktivierung</source>
        <translation>deactivation</translation>
    </message>
    <message>
        <source>Addon Information</source>
        <translation>Add-on information</translation>
    </message>
    <message>
        <source>Wollen Sie das Addon wirklich entfernen?</source>
        <translation>Do you really want to remove the add-on?</translation>
    </message>
    <message>
        <source>Das Addon wurde nicht entfernt:</source>
        <translation>The add-on was not removed:</translation>
    </message>
    <message>
        <source>Addon entfernt</source>
        <translation>Add-on removed</translation>
    </message>
    <message>
        <source>Das Addon wurde erfolgtreich entfernt.</source>
        <translation>The add-on was removed successfully.</translation>
    </message>
    <message>
        <source>Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam.</source>
        <translation>This change takes effect the next time the main application starts.</translation>
    </message>
    <message>
        <source>Bitte nur eine Datei einladen.</source>
        <translation>Please load only one file.</translation>
    </message>
    <message>
        <source>Programm auswählen</source>
        <translation>Choose program</translation>
    </message>
    <message>
        <source>Programme</source>
        <translation>Programs</translation>
    </message>
    <message>
        <source>Der Exportordner kann nicht verwendet werden:</source>
        <translation>The export folder cannot be used:</translation>
    </message>
    <message>
        <source>Bilddaten werden zugeschnitten</source>
        <translation>Cropping image data</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher vorhanden.</source>
        <translation>Not enough memory available.</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Save depth map</translation>
    </message>
    <message>
        <source>Tiefenkarte wird gespeichert</source>
        <translation>Saving the depth map</translation>
    </message>
    <message>
        <source>Nicht genug RAM zum Speichern verfügbar.</source>
        <translation>Not enough RAM available for saving.</translation>
    </message>
    <message>
        <source>Belichtungsreihe exportieren</source>
        <translation>Export exposure series</translation>
    </message>
    <message>
        <source>Belichtungsreihe wird erzeugt.</source>
        <translation>Creating the exposure series.</translation>
    </message>
    <message>
        <source>Automatisch öffnen</source>
        <translation>Open automatically</translation>
    </message>
    <message>
        <source>Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?</source>
        <translation>Open the created exposure series in your external editor?</translation>
    </message>
    <message>
        <source>Belichtungsreihe wird exportiert.</source>
        <translation>Exporting the exposure series.</translation>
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
        <translation>Save stacked picture</translation>
    </message>
    <message>
        <source>Gestapeltes Bild einladen</source>
        <translation>Load stacked picture</translation>
    </message>
    <message>
        <source>Wollen Sie das gestapelte Ergebnisbild einladen?</source>
        <translation>Do you want to load the stacked result picture?</translation>
    </message>
    <message>
        <source>Video speichern</source>
        <translation>Save video</translation>
    </message>
    <message>
        <source>Speicherpfad auswählen</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>Erstellt mit</source>
        <translation>Created with</translation>
    </message>
    <message>
        <source>Eine neue Version ist verfügbar</source>
        <translation>A new version is available</translation>
    </message>
    <message>
        <source>Zum Download bitte den Link anklicken</source>
        <translation>Please click the link to download it</translation>
    </message>
    <message>
        <source>Update-Information</source>
        <translation>Update information</translation>
    </message>
    <message>
        <source>Neuigkeiten</source>
        <translation>News</translation>
    </message>
    <message>
        <source>Nicht genug Speicher für das Stacking-Ergebnisbild</source>
        <translation>Not enough memory for the stacked result picture</translation>
    </message>
    <message>
        <source>Nicht genug Speicher für die Bildverrechnung</source>
        <translation>Not enough memory to add the picture</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert: %1 ist belegt. Bitte umbenennen oder entfernen.</source>
        <translation>Project not saved: %1 is in the way. Please rename or remove it.</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert: %1 wird gerade von einem anderen laufenden Programm gespeichert. Bitte später erneut versuchen.</source>
        <translation>Project not saved: %1 is being saved by another running program. Please try again later.</translation>
    </message>
    <message>
        <source>Projekt nicht geöffnet: %1 wird gerade von einem anderen laufenden Programm gespeichert. Bitte später erneut versuchen.</source>
        <translation>Project not opened: %1 is being saved by another running program. Please try again later.</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert: Ein anderes laufendes Programm gibt %1 nicht frei. Bitte später erneut versuchen.</source>
        <translation>Project not saved: another running program does not let go of %1. Please try again later.</translation>
    </message>
    <message>
        <source>Projekt nicht geöffnet: %1 ist belegt. Bitte umbenennen oder entfernen.</source>
        <translation>Project not opened: %1 is in the way. Please rename or remove it.</translation>
    </message>
    <message>
        <source>Projekt nicht geöffnet: Ein anderes laufendes Programm gibt %1 nicht frei. Bitte später erneut versuchen.</source>
        <translation>Project not opened: another running program does not let go of %1. Please try again later.</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert: Der Name %1 ist zu lang. Bitte einen kürzeren Namen wählen.</source>
        <translation>Project not saved: the name %1 is too long. Please choose a shorter name.</translation>
    </message>
    <message>
        <source>Undo-Punkt %1 nicht gespeichert: %2 konnte nicht gelesen werden (%3). Das Projekt enthält die Undo-Punkte davor.</source>
        <translation>Undo point %1 not saved: %2 could not be read (%3). The project holds the undo points before it.</translation>
    </message>
    <message>
        <source>Der aktuelle Stand konnte nicht als Undo-Punkt gesichert werden: %1. Der ältere Undo-Punkt wurde deshalb nicht geladen.</source>
        <translation>The current state could not be kept as an undo point: %1. The older undo point was therefore not loaded.</translation>
    </message>
    <message>
        <source>Undo-Punkt %1 nicht gespeichert: %2 konnte nicht gelesen werden (%3). Das Projekt enthält keinen Undo-Punkt.</source>
        <translation>Undo point %1 not saved: %2 could not be read (%3). The project holds no undo point.</translation>
    </message>
    <message>
        <source>Undo-Punkt %1 nicht geladen: %2 konnte nicht gelesen werden (%3).</source>
        <translation>Undo point %1 not loaded: %2 could not be read (%3).</translation>
    </message>
    <message>
        <source>Undo-Punkt %1 nicht geladen: %2 konnte nicht geschrieben werden (%3).</source>
        <translation>Undo point %1 not loaded: %2 could not be written (%3).</translation>
    </message>
    <message>
        <source>Das nächste Speichern behält keinen Undo-Punkt.</source>
        <translation>The next save keeps no undo point.</translation>
    </message>
    <message>
        <source>Das nächste Speichern behält nur die Undo-Punkte davor.</source>
        <translation>The next save keeps only the undo points before it.</translation>
    </message>
    <message>
        <source>Der zuletzt gespeicherte Stand liegt in %1.</source>
        <translation>The last saved state is in %1.</translation>
    </message>
    <message>
        <source>Projekt nicht geöffnet: %1 ist der neueste gespeicherte Stand, doch die Ordner daneben sind nicht so, wie eine Speicherung sie hinterlässt. Bitte den Datenträger prüfen.</source>
        <translation>Project not opened: %1 is the newest save, but the folders beside it are not as a save leaves them. Please check the disk.</translation>
    </message>
    <message>
        <source>Projekt nicht geöffnet: %1.</source>
        <translation>Project not opened: %1.</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert: %1.</source>
        <translation>Project not saved: %1.</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert: %1 ist der neueste gespeicherte Stand, doch die Ordner daneben sind nicht so, wie eine Speicherung sie hinterlässt. Bitte den Datenträger prüfen.</source>
        <translation>Project not saved: %1 is the newest save, but the folders beside it are not as a save leaves them. Please check the disk.</translation>
    </message>
    <message>
        <source>Die unvollständige Kopie %1 konnte nicht entfernt werden (%2).</source>
        <translation>The incomplete copy %1 could not be removed (%2).</translation>
    </message>
</context>
<context>
    <name>HDROperatorDockWidget</name>
    <message>
        <source>individuell</source>
        <translation>custom</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
    <message>
        <source>sehr weich</source>
        <translation>very soft</translation>
    </message>
    <message>
        <source>HDR Presets</source>
        <translation>HDR presets</translation>
    </message>
    <message>
        <source>HDROperatorDockWidget tavrin</source>
        <translation>&lt;h3&gt;HDR method&lt;/h3&gt;&lt;p&gt;Here you choose how the exposure series is merged into an HDR picture: the method, the fusion and the scenario, the smoothing of the weights, de-ghosting for moving subjects, the depth map and the compression of the HDR dynamic range. Every change recalculates the picture.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDR Methode</source>
        <translation>HDR method</translation>
    </message>
    <message>
        <source>Szenario</source>
        <translation>Scenario</translation>
    </message>
    <message>
        <source>Metrik: Tageslicht</source>
        <translation>Metric: daylight</translation>
    </message>
    <message>
        <source>Metrik: Landschaft</source>
        <translation>Metric: landscape</translation>
    </message>
    <message>
        <source>Metrik: blaue Stunde</source>
        <translation>Metric: blue hour</translation>
    </message>
    <message>
        <source>Metrik: Architektur</source>
        <translation>Metric: architecture</translation>
    </message>
    <message>
        <source>Metrik: Innenraum</source>
        <translation>Metric: interior</translation>
    </message>
    <message>
        <source>Metrik: Nachtaufnahme</source>
        <translation>Metric: night shot</translation>
    </message>
    <message>
        <source>Diskrete Fusion (standard)</source>
        <translation>Discrete fusion (standard)</translation>
    </message>
    <message>
        <source>Integrale Fusion (Ultra HDR)</source>
        <translation>Integral fusion (ultra HDR)</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>De-ghosting</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Local motion detection</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation>Landscape/sky</translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation>Streets/buildings</translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation>People/animals</translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation>Sports cars/fire</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>360-degree panorama</translation>
    </message>
    <message>
        <source>Tiefenkarte</source>
        <translation>Depth map</translation>
    </message>
    <message>
        <source>Tiefenkarte invertieren</source>
        <translation>Invert depth map</translation>
    </message>
    <message>
        <source>Depthmap Glättung</source>
        <translation>Depth map smoothing</translation>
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
        <translation>Save depth map</translation>
    </message>
    <message>
        <source>HDR-Dynamik</source>
        <translation>HDR dynamic range</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Hochkontrast</source>
        <translation>High contrast</translation>
    </message>
    <message>
        <source>Optimal</source>
        <translation>Optimal</translation>
    </message>
    <message>
        <source>Komprimiert</source>
        <translation>Compressed</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Dynamik: nur im Vollbild-Modus</source>
        <translation>Dynamic range: at full size only</translation>
    </message>
    <message>
        <source>Dynamik:</source>
        <translation>Dynamic range:</translation>
    </message>
    <message>
        <source>automatische Geisterbildkorrektur aktivieren?</source>
        <translation>Switch on automatic de-ghosting?</translation>
    </message>
    <message>
        <source>automatische Geisterbildkorrektur deaktivieren?</source>
        <translation>Switch off automatic de-ghosting?</translation>
    </message>
    <message>
        <source>Sollen die aktuellen Gewichte wirklich gelöscht und die automatische Geisterbildkorrektur aktiviert werden?</source>
        <translation>Do you really want to delete the current weights and switch on automatic de-ghosting?</translation>
    </message>
    <message>
        <source>Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur deaktiviert werden?</source>
        <translation>Do you really want to delete the current weights and switch off de-ghosting?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>tooltip HDRPreset Groupbox</source>
        <translation>Presets for the chosen HDR method that set its sliders to proven values</translation>
    </message>
    <message>
        <source>tooltip HDRSmoothing Groupbox</source>
        <translation>Sliders of the chosen HDR method that smooth the weights used to merge the exposures</translation>
    </message>
    <message>
        <source>tooltip HDRFusion Groupbox</source>
        <translation>Chooses how the exposure series is merged into an HDR picture</translation>
    </message>
    <message>
        <source>tooltip 32-Bit HDR</source>
        <translation>Merges the exposures into a 32-bit HDR picture</translation>
    </message>
    <message>
        <source>tooltip 64-Bit ultra HDR</source>
        <translation>Merges the exposures with 64-bit precision into an ultra HDR picture</translation>
    </message>
    <message>
        <source>tooltip HDRFusion Metric Combobox</source>
        <translation>Chooses the scenario by which the exposures are weighted</translation>
    </message>
    <message>
        <source>tooltip HDRFusion Combobox</source>
        <translation>Chooses between discrete fusion (standard) and integral fusion for ultra HDR</translation>
    </message>
    <message>
        <source>tooltip Tiefenkarte invertieren checkbox</source>
        <translation>Inverts the depth map so that near and far are swapped</translation>
    </message>
    <message>
        <source>Tooltip Depthmap Smooth Slider</source>
        <translation>How strongly the depth map is smoothed</translation>
    </message>
    <message>
        <source>tooltip Tiefenkarte speichern button</source>
        <translation>Saves the depth map as a picture</translation>
    </message>
    <message>
        <source>HDR Dynamik Slider Tooltip</source>
        <translation>How strongly the dynamic range of the HDR picture is compressed</translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Hochkontrast Button</source>
        <translation>Sets the compression to suit the brightness of the picture for high contrast</translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Optimal Button</source>
        <translation>Sets the compression to suit the brightness of the picture for a balanced result</translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Komprimiert Button</source>
        <translation>Sets the compression to suit the brightness of the picture for strong compression</translation>
    </message>
    <message>
        <source>tooltip HDR Dynamik Label Tooltip</source>
        <translation>Shows the curve with which the HDR dynamic range is compressed</translation>
    </message>
    <message>
        <source>tooltip HDR Dynamik anzeige</source>
        <translation>Dynamic range of the HDR picture as a contrast ratio and in exposure values (EV)</translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Detects moving subjects in the exposure series and suppresses ghosting when merging</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Detects movement locally, tuned to the kind of subject chosen beside it</translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>The kind of moving subject the local motion detection is tuned to</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>How strongly de-ghosting acts on the picture</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>How sharp the transitions between corrected and unchanged areas are</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>Treats the pictures as a 360-degree panorama so that alignment and de-ghosting work across the left and right edges</translation>
    </message>
    <message>
        <source>HDR Preset Durchschintt</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>HDR Preset Entropie scharf</source>
        <translation>Entropy (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie normal</source>
        <translation>Entropy (normal)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie weich</source>
        <translation>Entropy (soft)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie sehr weich</source>
        <translation>Entropy (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist scharf</source>
        <translation>Luminance distance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist normal</source>
        <translation>Luminance distance (normal)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist weich</source>
        <translation>Luminance distance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist sehr weich</source>
        <translation>Luminance distance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix scharf</source>
        <translation>Colour mix (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix weich</source>
        <translation>Colour mix (soft)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix sehr weich</source>
        <translation>Colour mix (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr scharf</source>
        <translation>Luminance entropy (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr weich</source>
        <translation>Luminance entropy (soft)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr sehr weich</source>
        <translation>Luminance entropy (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB scharf</source>
        <translation>Luminance RGB (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB weich</source>
        <translation>Luminance RGB (soft)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB sehr weich</source>
        <translation>Luminance RGB (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset linLum scharf</source>
        <translation>Linear luminance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset linLum weich</source>
        <translation>Linear luminance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset linLum sehr weich</source>
        <translation>Linear luminance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset logLum scharf</source>
        <translation>Logarithmic luminance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset logLum weich</source>
        <translation>Logarithmic luminance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset logLum sehr weich</source>
        <translation>Logarithmic luminance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum scharf</source>
        <translation>Quadratic luminance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum weich</source>
        <translation>Quadratic luminance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum sehr weich</source>
        <translation>Quadratic luminance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset Sat scharf</source>
        <translation>Colour saturation (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset Sat weich</source>
        <translation>Colour saturation (soft)</translation>
    </message>
    <message>
        <source>HDR Preset Sat sehr weich</source>
        <translation>Colour saturation (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset absDist scharf</source>
        <translation>Absolute distance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset absDist normal</source>
        <translation>Absolute distance (normal)</translation>
    </message>
    <message>
        <source>HDR Preset absDist weich</source>
        <translation>Absolute distance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset absDist sehr weich</source>
        <translation>Absolute distance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset Detail scharf</source>
        <translation>Detail (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset Detail weich</source>
        <translation>Detail (soft)</translation>
    </message>
    <message>
        <source>HDR Preset Detail sehr weich</source>
        <translation>Detail (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail scharf</source>
        <translation>RGB detail (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail weich</source>
        <translation>RGB detail (soft)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail sehr weich</source>
        <translation>RGB detail (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist scharf</source>
        <translation>Absolute RGB distance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist normal</source>
        <translation>Absolute RGB distance (normal)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist weich</source>
        <translation>Absolute RGB distance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist sehr weich</source>
        <translation>Absolute RGB distance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie scharf</source>
        <translation>Maximum entropy (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie normal</source>
        <translation>Maximum entropy (normal)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie weich</source>
        <translation>Maximum entropy (soft)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie sehr weich</source>
        <translation>Maximum entropy (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE scharf</source>
        <translation>Focus stacking MSE (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE weich</source>
        <translation>Focus stacking MSE (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE sehr weich</source>
        <translation>Focus stacking MSE (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE scharf</source>
        <translation>Focus stacking MCE (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE weich</source>
        <translation>Focus stacking MCE (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE sehr weich</source>
        <translation>Focus stacking MCE (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE scharf</source>
        <translation>Focus stacking pyramid MSE (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE weich</source>
        <translation>Focus stacking pyramid MSE (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE sehr weich</source>
        <translation>Focus stacking pyramid MSE (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE scharf</source>
        <translation>Focus stacking pyramid MCE (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE weich</source>
        <translation>Focus stacking pyramid MCE (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE sehr weich</source>
        <translation>Focus stacking pyramid MCE (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB scharf</source>
        <translation>Focus stacking RGB (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB weich</source>
        <translation>Focus stacking RGB (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB sehr weich</source>
        <translation>Focus stacking RGB (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar scharf</source>
        <translation>Focus stacking variance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar weich</source>
        <translation>Focus stacking variance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar sehr weich</source>
        <translation>Focus stacking variance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin scharf</source>
        <translation>Focus stacking linear (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin weich</source>
        <translation>Focus stacking linear (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin sehr weich</source>
        <translation>Focus stacking linear (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum scharf</source>
        <translation>Focus stacking luminance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum weich</source>
        <translation>Focus stacking luminance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum sehr weich</source>
        <translation>Focus stacking luminance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMTB scharf</source>
        <translation>Remove detail MTB (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMTB normal</source>
        <translation>Remove detail MTB (normal)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMTB weich</source>
        <translation>Remove detail MTB (soft)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveLUM scharf</source>
        <translation>Remove detail luminance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveLUM normal</source>
        <translation>Remove detail luminance (normal)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveLUM weich</source>
        <translation>Remove detail luminance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveRGB scharf</source>
        <translation>Remove detail RGB (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveRGB normal</source>
        <translation>Remove detail RGB (normal)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveRGB weich</source>
        <translation>Remove detail RGB (soft)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM scharf</source>
        <translation>Reveal detail luminance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM normal</source>
        <translation>Reveal detail luminance (normal)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM weich</source>
        <translation>Reveal detail luminance (soft)</translation>
    </message>
</context>
<context>
    <name>HDROperators.xml</name>
    <message>
        <source>Durchschnitt</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>tooltip Radius</source>
        <translation>Size of the neighbourhood evaluated for the weight of a pixel</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>low</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>Halo-Anpassung</source>
        <translation>Halo adjustment</translation>
    </message>
    <message>
        <source>tooltip Halo Anpassung</source>
        <translation>How strongly edges are respected when weighting, to avoid halos</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>low</translation>
    </message>
    <message>
        <source>stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf</source>
        <translation>stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf</translation>
    </message>
    <message>
        <source>Entrauschung</source>
        <translation>Noise reduction</translation>
    </message>
    <message>
        <source>tooltip Entrauschung</source>
        <translation>Suppresses noise when merging the exposures</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
    <message>
        <source>stop:0 #bfbfbf, stop:1 #3f3f3f</source>
        <translation>stop:0 #bfbfbf, stop:1 #3f3f3f</translation>
    </message>
    <message>
        <source>Nacht-Tag</source>
        <translation>Night–day</translation>
    </message>
    <message>
        <source>tooltip Nacht-Tag</source>
        <translation>The brightness at which the exposures count most: to the left in dark areas, to the right in bright ones</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>stop:0 #07070f, stop:1 #efefcf</source>
        <translation>stop:0 #07070f, stop:1 #efefcf</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>tooltip Glättung</source>
        <translation>How soft the transitions between the exposures are</translation>
    </message>
    <message>
        <source>hart</source>
        <translation>hard</translation>
    </message>
    <message>
        <source>Entropie</source>
        <translation>Entropy</translation>
    </message>
    <message>
        <source>Luminanz Distanz</source>
        <translation>Luminance distance</translation>
    </message>
    <message>
        <source>Farbmix</source>
        <translation>Colour mix</translation>
    </message>
    <message>
        <source>Luminanz Entropie</source>
        <translation>Luminance entropy</translation>
    </message>
    <message>
        <source>Luminanz RGB</source>
        <translation>Luminance RGB</translation>
    </message>
    <message>
        <source>lineare Luminanz</source>
        <translation>Linear luminance</translation>
    </message>
    <message>
        <source>logarithmische Luminanz</source>
        <translation>Logarithmic luminance</translation>
    </message>
    <message>
        <source>quadrische Luminanz</source>
        <translation>Quadratic luminance</translation>
    </message>
    <message>
        <source>Farbsättigung</source>
        <translation>Colour saturation</translation>
    </message>
    <message>
        <source>absolute Distanz</source>
        <translation>Absolute distance</translation>
    </message>
    <message>
        <source>Focus Stacking MSE</source>
        <translation>Focus stacking MSE</translation>
    </message>
    <message>
        <source>tooltip Focus Radius</source>
        <translation>Size of the neighbourhood in which the sharpness of a pixel is measured</translation>
    </message>
    <message>
        <source>Focus Stacking MCE</source>
        <translation>Focus stacking MCE</translation>
    </message>
    <message>
        <source>Focus Stacking Pyramid MSE</source>
        <translation>Focus stacking pyramid MSE</translation>
    </message>
    <message>
        <source>Focus Glättung</source>
        <translation>Focus smoothing</translation>
    </message>
    <message>
        <source>tooltip Focus Glättung</source>
        <translation>How soft the transitions between the sharp areas of the pictures are</translation>
    </message>
    <message>
        <source>Focus Stacking Pyramid MCE</source>
        <translation>Focus stacking pyramid MCE</translation>
    </message>
    <message>
        <source>Focus Stacking RGB</source>
        <translation>Focus stacking RGB</translation>
    </message>
    <message>
        <source>Focus Stacking Varianz</source>
        <translation>Focus stacking variance</translation>
    </message>
    <message>
        <source>Focus Stacking Lin</source>
        <translation>Focus stacking linear</translation>
    </message>
    <message>
        <source>Focus Stacking Lum</source>
        <translation>Focus stacking luminance</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRaverage</source>
        <translation>Merges the exposures with equal weights into their average</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRentropy</source>
        <translation>Weights each pixel by the information content of its brightness</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRdistance</source>
        <translation>Weights each pixel by how close its luminance is to mid-grey</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRrgrbgb</source>
        <translation>Weights each pixel by the relation of its colour channels to one another</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRlumentropy</source>
        <translation>Weights each pixel by the entropy of the luminance around it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRlumrgb</source>
        <translation>Weights each pixel by its luminance and its colour channels</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRlinear</source>
        <translation>Weights each pixel linearly by its luminance</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRloglinear</source>
        <translation>Weights each pixel by the logarithm of its luminance</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRquadriclinear</source>
        <translation>Weights each pixel quadratically by its luminance</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRsatlig</source>
        <translation>Weights each pixel by its colour saturation and lightness</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFastHDRabsdist</source>
        <translation>Weights each pixel by the absolute distance of its luminance from a reference value</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstackmse</source>
        <translation>Merges pictures focused at different distances, each picture counting where it is sharp; sharpness is measured as the mean squared error</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstackmce</source>
        <translation>Merges pictures focused at different distances, each picture counting where it is sharp; sharpness is measured with the MCE measure</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstackpyramidmse</source>
        <translation>Merges pictures focused at different distances, each picture counting where it is sharp; sharpness is measured as the mean squared error at several levels of a picture pyramid</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstackpyramidmce</source>
        <translation>Merges pictures focused at different distances, each picture counting where it is sharp; sharpness is measured with the MCE measure at several levels of a picture pyramid</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstackrgb</source>
        <translation>Merges pictures focused at different distances, each picture counting where it is sharp; sharpness is measured in all three colour channels</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstackvar</source>
        <translation>Merges pictures focused at different distances, each picture counting where it is sharp; sharpness is measured as the variance around each pixel</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstacklin</source>
        <translation>Merges pictures focused at different distances, each picture counting where it is sharp; sharpness is measured linearly from the local contrast</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDRfocusstacklum</source>
        <translation>Merges pictures focused at different distances, each picture counting where it is sharp; sharpness is measured on the luminance</translation>
    </message>
</context>
<context>
    <name>HDROptionsWindow</name>
    <message>
        <source>Bildbearbeiter</source>
        <translation>Image editor</translation>
    </message>
    <message>
        <source>Bildbearbeiter CS6</source>
        <translation>Image editor 2</translation>
    </message>
    <message>
        <source>Bildbearbeiter LR4</source>
        <translation>Image editor 3</translation>
    </message>
    <message>
        <source>Bildbearbeiter ELE11</source>
        <translation>Image editor 4</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Exportdateien im Originalpfad speichern</source>
        <translation>Save export files in the original folder</translation>
    </message>
    <message>
        <source>HDR-Gamma in der Bildanzeige</source>
        <translation>HDR gamma in the picture display</translation>
    </message>
    <message>
        <source>OpenCL verwenden</source>
        <translation>Use OpenCL</translation>
    </message>
    <message>
        <source>beliebig</source>
        <translation>any</translation>
    </message>
    <message>
        <source> GB</source>
        <translation> GB</translation>
    </message>
    <message>
        <source>1:1 Pixel</source>
        <translation>1:1 pixels</translation>
    </message>
    <message>
        <source>schnell</source>
        <translation>fast</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>low</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>ultra</source>
        <translation>ultra</translation>
    </message>
    <message>
        <source>extrem</source>
        <translation>extreme</translation>
    </message>
    <message>
        <source>ultimativ</source>
        <translation>ultimate</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>User</translation>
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
        <translation>uncompressed</translation>
    </message>
    <message>
        <source>Packbits</source>
        <translation>PackBits</translation>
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
        <translation>fast</translation>
    </message>
    <message>
        <source>png compress normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>png compress maximal</source>
        <translation>maximum</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Interlaced</translation>
    </message>
    <message>
        <source>ToolTips Aktivieren</source>
        <translation>Show help texts</translation>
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
        <translation>HDR picture</translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation>Tone mapping/post-processing</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der RAW-Entwicklung</source>
        <translation>Automatic undo point before RAW development</translation>
    </message>
    <message>
        <source>Bildvorbereitung bei Import anzeigen</source>
        <translation>Show picture preparation on import</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>German</translation>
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
        <translation>Spanish</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>file name</translation>
    </message>
    <message>
        <source>Standardpfade</source>
        <translation>Default folders</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>Belichtungsreihen</source>
        <translation>Exposure series</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation>Single pictures</translation>
    </message>
    <message>
        <source>Ergebnisbilder</source>
        <translation>Result pictures</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>PATH_PROJECTS</source>
        <translation>Folder the project dialogs start in.</translation>
    </message>
    <message>
        <source>PATH_SERIES</source>
        <translation>Folder the exposure-series dialogs start in.</translation>
    </message>
    <message>
        <source>PATH_SINGLE</source>
        <translation>Folder the picture dialogs start in.</translation>
    </message>
    <message>
        <source>PATH_RESULTS</source>
        <translation>Folder results are saved to by default.</translation>
    </message>
    <message>
        <source>Pfad auswählen</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Gamma Optionen</source>
        <translation>Gamma options</translation>
    </message>
    <message>
        <source>HDR Gamma-Wert</source>
        <translation>HDR gamma value</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma Wert</source>
        <translation>Gamma of floating-point pictures.</translation>
    </message>
    <message>
        <source>Wird nur bei Fließkomma-Bildformaten genutzt.</source>
        <translation>Used for floating-point formats only.</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma View</source>
        <translation>Show floating-point pictures with this gamma.</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Anzeigesprache</source>
        <translation>Display language</translation>
    </message>
    <message>
        <source>Erfordert einen Neustart des Programms.</source>
        <translation>Takes effect after a restart of the program.</translation>
    </message>
    <message>
        <source>GPU Beschleunigung</source>
        <translation>GPU acceleration</translation>
    </message>
    <message>
        <source>OpenCL aktivieren/deaktivieren</source>
        <translation>Use the graphics card for calculations.</translation>
    </message>
    <message>
        <source>OpenCL nicht verfügbar</source>
        <translation>OpenCL not available</translation>
    </message>
    <message>
        <source>Groupbox ToolTips</source>
        <translation>Tool tips</translation>
    </message>
    <message>
        <source>ToolTips aktivieren/deaktivieren</source>
        <translation>Show tool tips.</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Tooltip Projektkompression</source>
        <translation>Compression of the data files of saved projects.</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Undo-Speicherung</source>
        <translation>Undo storage</translation>
    </message>
    <message>
        <source>Tooltip Undo in Projekten speichern</source>
        <translation>Keep the undo points in saved projects.</translation>
    </message>
    <message>
        <source>maximale Undo-Stufen</source>
        <translation>maximum undo levels</translation>
    </message>
    <message>
        <source>tooltip m_pUndoMaxAmount</source>
        <translation>How many undo points are kept at most.</translation>
    </message>
    <message>
        <source>minimal freier Speicherplatz</source>
        <translation>minimum free disk space</translation>
    </message>
    <message>
        <source>Tooltip UndoSafetySpeicherplatz</source>
        <translation>Older undo points are removed when less disk space is free.</translation>
    </message>
    <message>
        <source>Groupbox Previewgröße</source>
        <translation>Preview size</translation>
    </message>
    <message>
        <source>Previewgröße</source>
        <translation>Preview size</translation>
    </message>
    <message>
        <source>Tooltip 1:1 Pixel</source>
        <translation>Preview at the size of the screen area (one picture pixel per screen pixel).</translation>
    </message>
    <message>
        <source>Tooltip Schnell</source>
        <translation>A small preview for fast work.</translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation>megapixels</translation>
    </message>
    <message>
        <source>Tooltip HDR Preview Size</source>
        <translation>Size of the preview picture in megapixels.</translation>
    </message>
    <message>
        <source>Externe Programme</source>
        <translation>External programs</translation>
    </message>
    <message>
        <source>Exportformat:</source>
        <translation>Export format:</translation>
    </message>
    <message>
        <source>tooltip Exportformat</source>
        <translation>File format of pictures handed to other programs.</translation>
    </message>
    <message>
        <source>Tooltip im Originalpfad speichern</source>
        <translation>Save handed-over pictures beside the original file.</translation>
    </message>
    <message>
        <source>Datei-Prefix:</source>
        <translation>Prefix:</translation>
    </message>
    <message>
        <source>Prefix eingeben</source>
        <translation>Text put before the file name.</translation>
    </message>
    <message>
        <source>Datei-Suffix:</source>
        <translation>Suffix:</translation>
    </message>
    <message>
        <source>Suffix eingeben</source>
        <translation>Text put after the file name.</translation>
    </message>
    <message>
        <source>EXTERNAL_EDITOR</source>
        <translation>The program that receives the result picture.</translation>
    </message>
    <message>
        <source>Programm auswählen</source>
        <translation>Choose program</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Warnung CalcOptions</source>
        <translation>Higher quality settings make every calculation slower.</translation>
    </message>
    <message>
        <source>m_pQualitySlider</source>
        <translation>Size of the filter kernels: higher is finer and slower.</translation>
    </message>
    <message>
        <source>m_pSuperquadricSlider</source>
        <translation>Shape of the filter kernels, from star to square.</translation>
    </message>
    <message>
        <source>m_pQualityLabel</source>
        <translation>The shape and size of the filter kernel.</translation>
    </message>
    <message>
        <source>Abtastrate</source>
        <translation>Sample rate</translation>
    </message>
    <message>
        <source>Tooltip Abtastrate low</source>
        <translation>How densely the filters sample the picture.</translation>
    </message>
    <message>
        <source>HDR Optionen</source>
        <translation>HDR options</translation>
    </message>
    <message>
        <source>Glättungsmodus</source>
        <translation>Smoothing mode</translation>
    </message>
    <message>
        <source>m_pBlurModeComboBox</source>
        <translation>How smoothing interpolates.</translation>
    </message>
    <message>
        <source>m_pOptimizeSlider</source>
        <translation>Curve of the exposure optimisation.</translation>
    </message>
    <message>
        <source>m_pOptimizeLabel</source>
        <translation>The exposure curve.</translation>
    </message>
    <message>
        <source>Tonemapping Optionen</source>
        <translation>Tone-mapping options</translation>
    </message>
    <message>
        <source>Tooltip Options m_pTM3dRSlider</source>
        <translation>Iterations of the tone mapping.</translation>
    </message>
    <message>
        <source>Luminanzkonvertierung</source>
        <translation>Luminance conversion</translation>
    </message>
    <message>
        <source>Tooltip SCA (Smart Colorspace Adaption) verwenden</source>
        <translation>Measure the luminance weights from each picture.</translation>
    </message>
    <message>
        <source>Tooltip Supersampling</source>
        <translation>Measure the weights per pixel.</translation>
    </message>
    <message>
        <source>m_pLuminancePresetsComboBox</source>
        <translation>Standard luminance weights.</translation>
    </message>
    <message>
        <source>m_pLuminanceRSlider</source>
        <translation>Weight of red in the luminance.</translation>
    </message>
    <message>
        <source>m_pLuminanceGSlider</source>
        <translation>Weight of green in the luminance.</translation>
    </message>
    <message>
        <source>m_pLuminanceBSlider</source>
        <translation>Weight of blue in the luminance.</translation>
    </message>
    <message>
        <source>m_pLuminanceColorLabel</source>
        <translation>The colours...</translation>
    </message>
    <message>
        <source>m_pLuminanceGrayLabel</source>
        <translation>...and their luminance with these weights.</translation>
    </message>
    <message>
        <source>Jpeg</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>Tooltip jpg qualität</source>
        <translation>JPEG quality: higher gives larger files.</translation>
    </message>
    <message>
        <source>Tooltip Jpeg optimize</source>
        <translation>Optimise the JPEG coding (smaller file).</translation>
    </message>
    <message>
        <source>Tooltip Jpeg progressive</source>
        <translation>Save the JPEG progressively.</translation>
    </message>
    <message>
        <source>Tiff</source>
        <translation>TIFF</translation>
    </message>
    <message>
        <source>Tooltip Fileformat Tif Compression Type</source>
        <translation>Compression of TIFF files.</translation>
    </message>
    <message>
        <source>Png</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>Tooltip Fileformat Png Compression Type</source>
        <translation>Compression of PNG files.</translation>
    </message>
    <message>
        <source>Tooltip png interlace</source>
        <translation>Save PNG files interlaced.</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Berechnung</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>Speicherformate</source>
        <translation>File formats</translation>
    </message>
    <message>
        <source>Einstellungen auf Standardwerte zurücksetzen</source>
        <translation>Reset the settings of this page to their defaults.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Einstellungen Bestätigen</source>
        <translation>Apply the settings and close.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Einstellungen Abbrechen</source>
        <translation>Discard the changes and close.</translation>
    </message>
    <message>
        <source>Einstellungen Übernehmen</source>
        <translation>Apply the settings.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>HDROptionsWindow Programm tavrin</source>
        <translation>&lt;h3&gt;Settings&lt;/h3&gt;&lt;p&gt;Default folders, language and the handing over of pictures to other programs.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Compression</source>
        <translation>&lt;p&gt;&lt;b&gt;Projects:&lt;/b&gt; the compression of saved projects.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Undo</source>
        <translation>&lt;p&gt;&lt;b&gt;Undo:&lt;/b&gt; how many undo points are kept and how much disk space stays free.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Previewsize</source>
        <translation>&lt;p&gt;&lt;b&gt;Preview size:&lt;/b&gt; the size of the picture you work on.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Berechnung tavrin</source>
        <translation>&lt;h3&gt;Calculation&lt;/h3&gt;&lt;p&gt;Quality and shape of the filter kernels, the sample rate and the luminance weights.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Fileformat</source>
        <translation>&lt;h3&gt;File formats&lt;/h3&gt;&lt;p&gt;JPEG quality and the compression of TIFF and PNG files.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Automatics</source>
        <translation>&lt;h3&gt;Automatics&lt;/h3&gt;&lt;p&gt;Questions and automatic undo points.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Programme (*)</source>
        <translation>Programs (*)</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 5</source>
        <translation>Caution: sample density level 5</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 6</source>
        <translation>Caution: sample density level 6</translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation>TIFF 8-bit (*.tif)</translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation>JPEG 8-bit (*.jpg)</translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation>TIFF 16-bit (*.tiff)</translation>
    </message>
    <message>
        <source>Stufe</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Undo Stufen in Projekten speichern</source>
        <translation>Save undo levels in projects</translation>
    </message>
    <message>
        <source>Berechnungsqualität</source>
        <translation>Calculation quality</translation>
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
        <translation>Superquadric</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>small</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>large</translation>
    </message>
    <message>
        <source>SCA (Smart Colorspace Adaption) verwenden</source>
        <translation>Use SCA (smart colour-space adaption)</translation>
    </message>
    <message>
        <source>Supersampling (erhöhte Berechnungszeit)</source>
        <translation>Supersampling (longer calculation)</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>kleine Datei</source>
        <translation>small file</translation>
    </message>
    <message>
        <source>Progressive Jpeg speichern</source>
        <translation>Save progressive JPEG</translation>
    </message>
    <message>
        <source>Optimiertes Jpeg</source>
        <translation>Optimised JPEG</translation>
    </message>
    <message>
        <source>Belichtungskurve</source>
        <translation>Exposure curve</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>bright</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation>Iterations</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Sicherheitsabfragen immer anzeigen</source>
        <translation>Always ask before destructive steps</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem HDR-Painter</source>
        <translation>automatic undo point before the HDR painter</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</source>
        <translation>automatic undo point before the sensor-defect correction</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem selektiven Zeichnen</source>
        <translation>automatic undo point before selective painting</translation>
    </message>
</context>
<context>
    <name>HDRPanoramaView</name>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama viewer</translation>
    </message>
    <message>
        <source>Panorama Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>tooltip Panoramaview reset</source>
        <translation>Back to the starting view</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseVertikalInvert</source>
        <translation>Invert the vertical mouse direction</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseHorizontalInvert</source>
        <translation>Invert the horizontal mouse direction</translation>
    </message>
    <message>
        <source>Panorama Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>tooltip Panoramaview automatic</source>
        <translation>Let the camera fly around by itself</translation>
    </message>
    <message>
        <source>Panorama Exit</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip Panoramaview verlassen</source>
        <translation>Close the panorama viewer</translation>
    </message>
</context>
<context>
    <name>HDRPositionPicker</name>
    <message>
        <source>eSplGradation custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>eSplGradation linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>eSplGradation over exposed</source>
        <translation>Overexposed</translation>
    </message>
    <message>
        <source>eSplGradation under exposed</source>
        <translation>Underexposed</translation>
    </message>
    <message>
        <source>eSplGradation compress</source>
        <translation>Compress</translation>
    </message>
    <message>
        <source>eSplGradation expand</source>
        <translation>Expand</translation>
    </message>
    <message>
        <source>eSplGradation compress intense</source>
        <translation>Compress strongly</translation>
    </message>
    <message>
        <source>eSplGradation overexpand</source>
        <translation>Expand strongly</translation>
    </message>
    <message>
        <source>eSplGradation bright light</source>
        <translation>Bright light</translation>
    </message>
    <message>
        <source>eSplGradation deep shadow</source>
        <translation>Deep shadows</translation>
    </message>
    <message>
        <source>eSplGradation Artwork</source>
        <translation>Artwork</translation>
    </message>
    <message>
        <source>eSplGradation inverted</source>
        <translation>Inverted</translation>
    </message>
    <message>
        <source>eSplEffect custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>eSplEffect flat</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>eSplEffect lights</source>
        <translation>Highlights</translation>
    </message>
    <message>
        <source>eSplEffect midtones</source>
        <translation>Midtones</translation>
    </message>
    <message>
        <source>eSplEffect shadows</source>
        <translation>Shadows</translation>
    </message>
    <message>
        <source>eSplEffect extremes</source>
        <translation>Extremes</translation>
    </message>
    <message>
        <source>eSplEffect constant low</source>
        <translation>Evenly weak</translation>
    </message>
    <message>
        <source>eSplEffect cut extremes</source>
        <translation>Without extremes</translation>
    </message>
    <message>
        <source>eSplEffect protect light</source>
        <translation>Protect highlights</translation>
    </message>
    <message>
        <source>eSplEffect protect shadow</source>
        <translation>Protect shadows</translation>
    </message>
    <message>
        <source>eSplEffect protect light&amp;shadow</source>
        <translation>Protect highlights and shadows</translation>
    </message>
    <message>
        <source>eSplEffect centered</source>
        <translation>Centred</translation>
    </message>
    <message>
        <source>Pipette</source>
        <translation>Eyedropper: pick a colour by clicking in the picture</translation>
    </message>
    <message>
        <source>tooltip Position Picker Position Pick Button</source>
        <translation>Choose the position by clicking in the picture</translation>
    </message>
</context>
<context>
    <name>HDRPostProcessListWidget</name>
    <message>
        <source>m_pFilterAllAct</source>
        <translation>Show all filters</translation>
    </message>
    <message>
        <source>m_pFilterEnhanceAct</source>
        <translation>Detail and sharpness</translation>
    </message>
    <message>
        <source>m_pFilterGeometryAct</source>
        <translation>Geometry</translation>
    </message>
    <message>
        <source>m_pFilterExposureAct</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>m_pFilterColorizeAct</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>m_pFilterSmoothAct</source>
        <translation>Soft focus</translation>
    </message>
    <message>
        <source>m_pFilterArtisticAct</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>m_pFilterPanoramaAct</source>
        <translation>Only filters for 360-degree panoramas</translation>
    </message>
    <message>
        <source>m_pFilterNoneAct</source>
        <translation>Show no filters</translation>
    </message>
</context>
<context>
    <name>HDRPostProcessingDockWidget</name>
    <message>
        <source>Wählen Sie Filter aus dem Katalog (Doppelklick) und stellen Sie ihre Werte ein.</source>
        <translation type="vanished">Choose filters from the catalogue (double-click) and set their values.</translation>
    </message>
    <message>
        <source>Filter suchen</source>
        <translation>Search filters</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>Tooltip LayerEffekt SpinBox</source>
        <translation>Opacity of the filter over the picture below it, in percent</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Texture Select</source>
        <translation>Choose a texture</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Realtime Preview</source>
        <translation>Show the slider&apos;s effect as an animation in the preview</translation>
    </message>
    <message>
        <source>keine Parameter verfügbar</source>
        <translation>no parameters available</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Tone mapping</translation>
    </message>
    <message>
        <source>Post-Processing Filter</source>
        <translation>Post-processing filters</translation>
    </message>
    <message>
        <source>gewählte Filter</source>
        <translation>Selected filters</translation>
    </message>
    <message>
        <source>kopieren</source>
        <translation type="vanished">Copy</translation>
    </message>
    <message>
        <source>zurücksetzen</source>
        <translation type="vanished">Reset</translation>
    </message>
    <message>
        <source>zum Listenanfang</source>
        <translation type="vanished">Move to top</translation>
    </message>
    <message>
        <source>zum Listenende</source>
        <translation type="vanished">Move to bottom</translation>
    </message>
    <message>
        <source>entfernen</source>
        <translation type="vanished">Remove</translation>
    </message>
    <message>
        <source>alle entfernen</source>
        <translation type="vanished">Remove all</translation>
    </message>
    <message>
        <source>alle</source>
        <translation>all</translation>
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
        <translation>Light</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Weich</source>
        <translation>Soft</translation>
    </message>
    <message>
        <source>Kunst</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Panorama</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>alle Filter zeigen</source>
        <translation>Show all filters</translation>
    </message>
    <message>
        <source>Details und Schärfe</source>
        <translation>Detail and sharpness</translation>
    </message>
    <message>
        <source>Geometrie</source>
        <translation>Geometry</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Weichzeichner</source>
        <translation>Soft focus</translation>
    </message>
    <message>
        <source>nur Filter für 360-Grad-Panoramen</source>
        <translation>Only filters for 360-degree panoramas</translation>
    </message>
    <message>
        <source>keine Filter zeigen</source>
        <translation>Show no filters</translation>
    </message>
    <message>
        <source>alle aktivieren</source>
        <translation>Activate all</translation>
    </message>
    <message>
        <source>Kantenfilter</source>
        <translation>Edge filters</translation>
    </message>
    <message>
        <source>Geometriefilter</source>
        <translation>Geometry filters</translation>
    </message>
    <message>
        <source>Belichtungsfilter</source>
        <translation>Exposure filters</translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation>Colour filters</translation>
    </message>
    <message>
        <source>Glättungsfilter</source>
        <translation>Smoothing filters</translation>
    </message>
    <message>
        <source>künstlerische Filter</source>
        <translation>Artistic filters</translation>
    </message>
    <message>
        <source>alle deaktivieren</source>
        <translation>Deactivate all</translation>
    </message>
    <message>
        <source>Tooltip GeometryButton Select</source>
        <translation>Edit the mask of this filter</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonCopy Select</source>
        <translation>Copy the mask</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonPaste Select</source>
        <translation>Paste the copied mask</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonClear Select</source>
        <translation>Delete the mask</translation>
    </message>
    <message>
        <source>tooltip Radar groupBox</source>
        <translation>Magnifier: enlarges the spot under the mouse; %1 locks it</translation>
    </message>
    <message>
        <source>Blendmode Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Blendmode Aufhellen</source>
        <translation>Lighten</translation>
    </message>
    <message>
        <source>Blendmode Abdunkeln</source>
        <translation>Darken</translation>
    </message>
    <message>
        <source>Blendmode Durchschnitt</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Blendmode Multiplizieren</source>
        <translation>Multiply</translation>
    </message>
    <message>
        <source>Blendmode Länge</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Blendmode Doppelte Stärke</source>
        <translation>Double strength</translation>
    </message>
    <message>
        <source>Blendmode Kubisch</source>
        <translation>Cubic</translation>
    </message>
    <message>
        <source>Blendmode Euklidisch</source>
        <translation>Euclidean</translation>
    </message>
    <message>
        <source>Blendmode Überblenden</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>Blendmode Differenz</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Blendmode Negation</source>
        <translation>Negation</translation>
    </message>
    <message>
        <source>Blendmode Ausschluss</source>
        <translation>Exclusion</translation>
    </message>
    <message>
        <source>Blendmode Invers Addieren</source>
        <translation>Inverse add</translation>
    </message>
    <message>
        <source>Blendmode Negativ Multiplizieren</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>Blendmode Weiches Licht</source>
        <translation>Soft light</translation>
    </message>
    <message>
        <source>Blendmode Hartes Licht</source>
        <translation>Hard light</translation>
    </message>
    <message>
        <source>Blendmode Lineares Licht</source>
        <translation>Linear light</translation>
    </message>
    <message>
        <source>Blendmode Strahlendes Licht</source>
        <translation>Vivid light</translation>
    </message>
    <message>
        <source>Blendmode Lichtpunkt</source>
        <translation>Pin light</translation>
    </message>
    <message>
        <source>Blendmode Farbig abwedeln</source>
        <translation>Colour dodge</translation>
    </message>
    <message>
        <source>Blendmode Farbig nachbelichten</source>
        <translation>Colour burn</translation>
    </message>
    <message>
        <source>Blendmode Linear abwedeln</source>
        <translation>Linear dodge</translation>
    </message>
    <message>
        <source>Blendmode Linear nachbelichten</source>
        <translation>Linear burn</translation>
    </message>
    <message>
        <source>Blendmode Reflektieren</source>
        <translation>Reflect</translation>
    </message>
    <message>
        <source>Blendmode Leuchten</source>
        <translation>Glow</translation>
    </message>
    <message>
        <source>Blendmode Farbe expandieren</source>
        <translation>Expand colour</translation>
    </message>
    <message>
        <source>Blendmode Farbe komprimieren</source>
        <translation>Compress colour</translation>
    </message>
    <message>
        <source>Blendmode Harte Mischung</source>
        <translation>Hard mix</translation>
    </message>
    <message>
        <source>Blendmode Quadratische Division</source>
        <translation>Quadratic division</translation>
    </message>
    <message>
        <source>Blendmode Phoenix</source>
        <translation>Phoenix</translation>
    </message>
    <message>
        <source>Blendmode Division</source>
        <translation>Divide</translation>
    </message>
    <message>
        <source>Blendmode Schatten dominieren</source>
        <translation>Shadows dominate</translation>
    </message>
    <message>
        <source>Blendmode Mitteltöne dominieren</source>
        <translation>Midtones dominate</translation>
    </message>
    <message>
        <source>Blendmode Lichter dominieren</source>
        <translation>Highlights dominate</translation>
    </message>
    <message>
        <source>Blendmode Graustufen dominieren</source>
        <translation>Greys dominate</translation>
    </message>
    <message>
        <source>Blendmode Farben dominieren</source>
        <translation>Colours dominate</translation>
    </message>
    <message>
        <source>Blendmode Rotkanal</source>
        <translation>Red channel</translation>
    </message>
    <message>
        <source>Blendmode Grünkanal</source>
        <translation>Green channel</translation>
    </message>
    <message>
        <source>Blendmode Blaukanal</source>
        <translation>Blue channel</translation>
    </message>
    <message>
        <source>Blendmode kein Rotkanal</source>
        <translation>No red channel</translation>
    </message>
    <message>
        <source>Blendmode kein Grünkanal</source>
        <translation>No green channel</translation>
    </message>
    <message>
        <source>Blendmode kein Blaukanal</source>
        <translation>No blue channel</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget tavrin VERSION_NORMAL</source>
        <translation>&lt;h3&gt;Post-processing&lt;/h3&gt;&lt;p&gt;The catalogue lists the filters: a double-click appends a filter to the list of selected filters. The selected filters act on the picture from top to bottom; their controls appear below the list. The context menu of the lists activates, copies, moves, resets and removes filters.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget RealtimeAnimMode</source>
        <translation>&lt;p&gt;&lt;b&gt;Real-time playback:&lt;/b&gt; the button beside a slider plays its range of values as an animation in the preview; the space bar stops the playback.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>360-degree panorama</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Treats the picture as a 360-degree panorama so that the filters work seamlessly across its left and right edges</translation>
    </message>
    <message>
        <source>Tooltip Radiusanzeige ein/aus</source>
        <translation>Shows or hides a circle in the preview that marks the size of a radius while you move a radius slider</translation>
    </message>
    <message>
        <source>Operator entfernen</source>
        <translation>Remove filter</translation>
    </message>
    <message>
        <source>Soll der Operator &quot;%1&quot; aus der Liste entfernt werden?</source>
        <translation>Do you want to remove the filter “%1” from the list?</translation>
    </message>
    <message>
        <source>Alle Operatoren entfernen</source>
        <translation>Remove all filters</translation>
    </message>
    <message>
        <source>Sollen alle Operatoren aus der Liste entfernt werden?</source>
        <translation>Do you want to remove all filters from the list?</translation>
    </message>
    <message>
        <source>m_pFilterAllActivateAct</source>
        <translation type="vanished">Activate all</translation>
    </message>
    <message>
        <source>m_pFilterAllDeactivateAct</source>
        <translation type="vanished">Deactivate all</translation>
    </message>
    <message>
        <source>deaktivieren</source>
        <translation type="vanished">Deactivate</translation>
    </message>
    <message>
        <source>aktivieren</source>
        <translation type="vanished">Activate</translation>
    </message>
    <message>
        <source>m_pFilterAllToggleAct</source>
        <translation type="vanished">Activate all up to this one</translation>
    </message>
    <message>
        <source>m_pFilterAllSingleAct</source>
        <translation type="vanished">Activate only this one</translation>
    </message>
    <message>
        <source>hinzufügen</source>
        <translation type="vanished">Add</translation>
    </message>
    <message>
        <source>m_pFilterAllAct</source>
        <translation type="vanished">Show all filters</translation>
    </message>
    <message>
        <source>m_pFilterNoneAct</source>
        <translation type="vanished">Show no filters</translation>
    </message>
    <message>
        <source>Layer Effekt: </source>
        <translation>Layer mode: </translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Titel Echtzeit-Wiedergabe</source>
        <translation>Real-time playback</translation>
    </message>
    <message>
        <source>Message Echtzeit-Wiedergabe nur im Preview Mode</source>
        <translation>Real-time playback works in the preview only. Do you want to switch to the preview?</translation>
    </message>
    <message>
        <source>Geometrien einfügen</source>
        <translation>Paste masks</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
        <translation>Do you want to paste all masks from the clipboard?</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Delete all masks</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
        <translation>Do you want to remove all masks of this filter?</translation>
    </message>
    <message>
        <source>alle gewählten Filter aktivieren</source>
        <translation>Activate all chosen filters</translation>
    </message>
    <message>
        <source>alle bis zum selektierten Filter einschalten</source>
        <translation>Switch on all filters up to the selected one</translation>
    </message>
    <message>
        <source>nur selektierten Filter einschalten</source>
        <translation>Switch on only the selected filter</translation>
    </message>
    <message>
        <source>alle gewählten Filter deaktivieren</source>
        <translation>Deactivate all chosen filters</translation>
    </message>
    <message>
        <source>Farbtonungen</source>
        <translation>Colour toning</translation>
    </message>
    <message>
        <source>tooltip Farbtonungen Groupbox</source>
        <translation>Tints the whole picture with one of eight toning looks; opacity, saturation and hue set its strength and colour</translation>
    </message>
    <message>
        <source>Tooltip ColorTones Reset</source>
        <translation>Switches the colour toning off</translation>
    </message>
    <message>
        <source>Tooltip Colortones 1</source>
        <translation>Toning 1: warm tone over the shadows</translation>
    </message>
    <message>
        <source>Tooltip Colortones 2</source>
        <translation>Toning 2: tone over the highlights</translation>
    </message>
    <message>
        <source>Tooltip Colortones 3</source>
        <translation>Toning 3: tone over the highlights, shadows kept</translation>
    </message>
    <message>
        <source>Tooltip Colortones 4</source>
        <translation>Toning 4: tone over the midtones</translation>
    </message>
    <message>
        <source>Tooltip Colortones 5</source>
        <translation>Toning 5: split toning, opposite colour in the shadows</translation>
    </message>
    <message>
        <source>Tooltip Colortones 6</source>
        <translation>Toning 6: split toning with strong shadows</translation>
    </message>
    <message>
        <source>Tooltip Colortones 7</source>
        <translation>Toning 7: split toning, even spread</translation>
    </message>
    <message>
        <source>Tooltip Colortones 8</source>
        <translation>Toning 8: split toning of the extremes against the midtones</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>low</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>tooltip ColorTones Deckkraft Slider</source>
        <translation>How strongly the toning covers the picture</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>tooltip ColorTones Saturation Slider</source>
        <translation>From an almost grey tone to the pure tone colour</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Hue</translation>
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
        <translation>The tone colour; the opposite colour on the colour wheel tints the other tonal range</translation>
    </message>
    <message>
        <source>Filmtyp</source>
        <translation>Film type</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp ResetButton</source>
        <translation>No film type</translation>
    </message>
    <message>
        <source>Tooltip FilmType Browser Button</source>
        <translation>Shows every film type on the current picture to choose from</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp</source>
        <translation>Gives the whole picture the look of a film stock</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PreButton</source>
        <translation>Apply the film type before the filters</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PostButton</source>
        <translation>Apply the film type after the filters</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>tooltip Filmtype Intensity Slider</source>
        <translation>How strongly the film type acts on the picture</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Grain</translation>
    </message>
    <message>
        <source>tooltip Filmtype Graining Slider</source>
        <translation>Strength of the film grain</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorFilter Button</source>
        <translation>Show the colour filter in the finishing view</translation>
    </message>
    <message>
        <source>Farbfilter aktiv</source>
        <translation>Colour filter on</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorFilter Clear Button</source>
        <translation>Switch the colour filter off</translation>
    </message>
    <message>
        <source>tooltip InfoArea FilmType Button</source>
        <translation>Show the film type in the finishing view</translation>
    </message>
    <message>
        <source>Fotofilm aktiv</source>
        <translation>Film type on</translation>
    </message>
    <message>
        <source>tooltip InfoArea FilmType Clear Button</source>
        <translation>Switch the film type off</translation>
    </message>
    <message>
        <source>tooltip InfoArea Optimizer Button</source>
        <translation>Show the optimizer in the finishing view</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent aktiv</source>
        <translation>Optimizer on</translation>
    </message>
    <message>
        <source>tooltip InfoArea Optimizer Clear Button</source>
        <translation>Switch every optimizer tool off</translation>
    </message>
    <message>
        <source>tooltip InfoArea HSLBlend Button</source>
        <translation>Show the luminance blending in the finishing view</translation>
    </message>
    <message>
        <source>X Color aktiv</source>
        <translation>X Color on</translation>
    </message>
    <message>
        <source>tooltip InfoArea HSLBlend Clear Button</source>
        <translation>Switch the luminance blending off</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorTone Button</source>
        <translation>Show the colour toning in the finishing view</translation>
    </message>
    <message>
        <source>Farbtonung aktiv</source>
        <translation>Colour toning on</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorTone Clear Button</source>
        <translation>Switch the colour toning off</translation>
    </message>
    <message>
        <source>Informations-Assistent</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>tooltip Informations-Assistent</source>
        <translation>Which special functions act on the picture besides the filters</translation>
    </message>
    <message>
        <source>keine Sonderfunktionen aktiv</source>
        <translation>No special functions on</translation>
    </message>
    <message>
        <source>optimale Entrauschung</source>
        <translation>optimal noise reduction</translation>
    </message>
    <message>
        <source>schwächer</source>
        <translation>weaker</translation>
    </message>
    <message>
        <source>stärker</source>
        <translation>stronger</translation>
    </message>
    <message>
        <source>optimaler Tonwert</source>
        <translation>optimal tonal value</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>bright</translation>
    </message>
    <message>
        <source>optimale Klarheit</source>
        <translation>optimal clarity</translation>
    </message>
    <message>
        <source>optimale Dynamik</source>
        <translation>optimal vibrance</translation>
    </message>
    <message>
        <source>optimale Schärfe</source>
        <translation>optimal sharpness</translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich</source>
        <translation>Optimization: natural</translation>
    </message>
    <message>
        <source>Optimierungstyp: brillant</source>
        <translation>Optimization: brilliant</translation>
    </message>
    <message>
        <source>Optimierungstyp: fein</source>
        <translation>Optimization: fine</translation>
    </message>
    <message>
        <source>Optimierungstyp: weich</source>
        <translation>Optimization: soft</translation>
    </message>
    <message>
        <source>Optimierungstyp: intensiv</source>
        <translation>Optimization: intense</translation>
    </message>
    <message>
        <source>Optimierungstyp: gedeckte Farben</source>
        <translation>Optimization: muted colours</translation>
    </message>
    <message>
        <source>Optimierungstyp: High Key</source>
        <translation>Optimization: high key</translation>
    </message>
    <message>
        <source>Optimierungstyp: Low Key</source>
        <translation>Optimization: low key</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent</source>
        <translation>Optimizer</translation>
    </message>
    <message>
        <source>tooltip Optimierungs-Assistent</source>
        <translation>Measures the picture and applies the optimal strength of each tool; your corrections are learned when you save a result</translation>
    </message>
    <message>
        <source>Tooltip OptimizerVarianten Browser Button</source>
        <translation>Shows every optimization type on the current picture to choose from</translation>
    </message>
    <message>
        <source>Tooltip OptimizeType Combobox</source>
        <translation>How the optimizer weighs tone and detail</translation>
    </message>
    <message>
        <source>Tooltip Optimizer Reset</source>
        <translation>Forgets every learned correction</translation>
    </message>
    <message>
        <source>Alle aktivieren</source>
        <translation>All on</translation>
    </message>
    <message>
        <source>tooltip Optimize Alle aktivieren</source>
        <translation>Switches every optimizer tool on</translation>
    </message>
    <message>
        <source>Alle abschalten</source>
        <translation>All off</translation>
    </message>
    <message>
        <source>tooltip Optimize Alles abschalten</source>
        <translation>Switches every optimizer tool off</translation>
    </message>
    <message>
        <source>Alle Trends löschen?</source>
        <translation>Delete all trends?</translation>
    </message>
    <message>
        <source>Sollen alle Trends gelöscht werden?</source>
        <translation>Do you want to delete all learned trends?</translation>
    </message>
    <message>
        <source>Web-Animationen</source>
        <translation>Web animations</translation>
    </message>
    <message>
        <source>tooltip Web-Animationen</source>
        <translation>A before-and-after animation of the picture for a web page</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Title</source>
        <translation>Title shown under the animation</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation>Author:</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Autor</source>
        <translation>Author shown under the animation</translation>
    </message>
    <message>
        <source>Jpg-Qualität</source>
        <translation>JPEG quality</translation>
    </message>
    <message>
        <source>tooltip Jpg-Qualität</source>
        <translation>JPEG quality of the animation frames</translation>
    </message>
    <message>
        <source>Web-Animation speichern</source>
        <translation>Save web animation</translation>
    </message>
    <message>
        <source>tooltip Web-Animation speichern</source>
        <translation>Writes the animation as a web page and opens it</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Optimal</source>
        <translation>Reduces noise as much as the picture needs</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Slider</source>
        <translation>Less or more noise reduction than the optimum</translation>
    </message>
    <message>
        <source>tooltip Gamma Optimal</source>
        <translation>Sets the brightness of the midtones for the picture</translation>
    </message>
    <message>
        <source>tooltip Gamma Slider</source>
        <translation>Darker or brighter than the optimum</translation>
    </message>
    <message>
        <source>tooltip Klarheit Optimal</source>
        <translation>Brings out local contrast as far as the picture allows</translation>
    </message>
    <message>
        <source>tooltip Klarheit Slider</source>
        <translation>Less or more clarity than the optimum</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Optimal</source>
        <translation>Raises the colour saturation as far as the picture allows</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Slider</source>
        <translation>Less or more vibrance than the optimum</translation>
    </message>
    <message>
        <source>tooltip Schärfen Optimal</source>
        <translation>Sharpens as much as the picture needs</translation>
    </message>
    <message>
        <source>tooltip Schärfen Slider</source>
        <translation>Less or more sharpening than the optimum</translation>
    </message>
    <message>
        <source>Finalisieren</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>tooltip Finalisieren Button</source>
        <translation>Finish: the assistants that complete a look</translation>
    </message>
    <message>
        <source>Experte</source>
        <translation>Expert</translation>
    </message>
    <message>
        <source>tooltip Expertenmodus Button</source>
        <translation>Expert mode: filter catalogue, filter list and parameters</translation>
    </message>
    <message>
        <source>inaktiv</source>
        <translation>inactive</translation>
    </message>
    <message>
        <source>Bildmittelwert</source>
        <translation>Picture average</translation>
    </message>
    <message>
        <source>Supersampling</source>
        <translation>Supersampling</translation>
    </message>
    <message>
        <source>intelligenter Farbraum (SCA)</source>
        <translation>Smart colour space (SCA)</translation>
    </message>
    <message>
        <source>tooltip intelligenter Farbraum (SCA) Groupbox</source>
        <translation>How the brightness is weighted from the colour channels</translation>
    </message>
    <message>
        <source>Tooltip SCA ComboBox</source>
        <translation>inactive: the fixed weights of the settings; picture average: weights from the picture; supersampling: per pixel</translation>
    </message>
    <message>
        <source>tooltip SCA anzeigen an/aus</source>
        <translation>Show the weighting on/off</translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation>Export -&gt; Lightroom</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Finish and return the result to Lightroom</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation>Export -&gt; Photoshop</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Finish and return the result to Photoshop</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation>Export -&gt; Photoshop Elements</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Finish and return the result to Photoshop Elements</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter Reset</source>
        <translation>Reset the colour filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter weiss</source>
        <translation>No colour filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter rot</source>
        <translation>Red filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter orange</source>
        <translation>Orange filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter gelb</source>
        <translation>Yellow filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter grun</source>
        <translation>Green filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter cyan</source>
        <translation>Cyan filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter blau</source>
        <translation>Blue filter</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter violett</source>
        <translation>Violet filter</translation>
    </message>
    <message>
        <source>Grauwandlung</source>
        <translation>Greyscale conversion</translation>
    </message>
    <message>
        <source>tooltip Greyscale Farbton Slider</source>
        <translation>Hue of the black-and-white conversion&apos;s filter</translation>
    </message>
    <message>
        <source>tooltip Greyscale Intensity Slider</source>
        <translation>Strength of the colour filter</translation>
    </message>
    <message>
        <source>HSL Blend: HSL Belichtung</source>
        <translation>HSL blend: HSL exposure</translation>
    </message>
    <message>
        <source>HSL Blend: RGB gleichmäßig</source>
        <translation>HSL blend: RGB even</translation>
    </message>
    <message>
        <source>HSL Blend: RGB gewichtet</source>
        <translation>HSL blend: RGB weighted</translation>
    </message>
    <message>
        <source>HSL Blend: RGB quadratisch</source>
        <translation>HSL blend: RGB squared</translation>
    </message>
    <message>
        <source>HSL Blend: RGB Länge</source>
        <translation>HSL blend: RGB length</translation>
    </message>
    <message>
        <source>Luminanz-Blending</source>
        <translation>Luminance blending</translation>
    </message>
    <message>
        <source>tooltip Luminanz-Blending</source>
        <translation>Blends the brightness of the source picture back into the result</translation>
    </message>
    <message>
        <source>Tooltip Luminanz-Blending Reset</source>
        <translation>Reset luminance blending</translation>
    </message>
    <message>
        <source>Tooltip Luminanz-Blending Combobox</source>
        <translation>Method of the luminance blending</translation>
    </message>
    <message>
        <source>tooltip HSL Blend Slider</source>
        <translation>Strength of the luminance blending</translation>
    </message>
    <message>
        <source>Lichtwirkung</source>
        <translation>Light effect</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung im Tonemapping</source>
        <translation>Light effect of the tone mapping</translation>
    </message>
    <message>
        <source>Tageslicht</source>
        <translation>Daylight</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Tageslicht</source>
        <translation>Tone mapping for daylight</translation>
    </message>
    <message>
        <source>Dämmerung</source>
        <translation>Dusk</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Dämmerung</source>
        <translation>Tone mapping for dusk</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Nacht</source>
        <translation>Tone mapping for the night</translation>
    </message>
    <message>
        <source>Detailschutz</source>
        <translation>Detail protection</translation>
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
        <translation>Protects fine details during tone mapping</translation>
    </message>
    <message>
        <source>Lupe</source>
        <translation>Magnifier</translation>
    </message>
    <message>
        <source>Kratzer/Sensorverunreinigungen</source>
        <translation>Scratches/sensor dust</translation>
    </message>
    <message>
        <source>tooltip Kratzer &amp; Sensorfehler</source>
        <translation>Remove scratches and sensor dust</translation>
    </message>
    <message>
        <source>Korrekturfenster Öffnen</source>
        <translation>Open the correction window</translation>
    </message>
    <message>
        <source>tooltip Korrekturfenster Öffnen</source>
        <translation>Opens the window in which scratches and sensor dust are painted over</translation>
    </message>
    <message>
        <source>tooltip Stencil an/aus</source>
        <translation>Apply the corrections on/off</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ keiner</source>
        <translation>No structure detection</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Landschaft</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>organisch</source>
        <translation>organic</translation>
    </message>
    <message>
        <source>blauer Himmel</source>
        <translation>blue sky</translation>
    </message>
    <message>
        <source>Wolken/Nebel</source>
        <translation>clouds/fog</translation>
    </message>
    <message>
        <source>andere</source>
        <translation>other</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Altstadt</source>
        <translation>Old town</translation>
    </message>
    <message>
        <source>Himmel</source>
        <translation>sky</translation>
    </message>
    <message>
        <source>Holz/Steine</source>
        <translation>wood/stone</translation>
    </message>
    <message>
        <source>Beton/Wolken</source>
        <translation>concrete/clouds</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Strand</source>
        <translation>Beach</translation>
    </message>
    <message>
        <source>Sand</source>
        <translation>sand</translation>
    </message>
    <message>
        <source>Wasser/Himmel</source>
        <translation>water/sky</translation>
    </message>
    <message>
        <source>Wolken/Gischt</source>
        <translation>clouds/spray</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Blumen</source>
        <translation>Flowers</translation>
    </message>
    <message>
        <source>Blüten</source>
        <translation>blossoms</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wald</source>
        <translation>Forest</translation>
    </message>
    <message>
        <source>grünes Laub</source>
        <translation>green leaves</translation>
    </message>
    <message>
        <source>Herbstlaub</source>
        <translation>autumn leaves</translation>
    </message>
    <message>
        <source>Himmel/Wolken</source>
        <translation>sky/clouds</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wüste</source>
        <translation>Desert</translation>
    </message>
    <message>
        <source>Sand/Steine</source>
        <translation>sand/stones</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schneeberge</source>
        <translation>Snowy mountains</translation>
    </message>
    <message>
        <source>Schnee/Wolken</source>
        <translation>snow/clouds</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schärfe</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>hohe Schärfe</source>
        <translation>high sharpness</translation>
    </message>
    <message>
        <source>mittlere Schärfe</source>
        <translation>medium sharpness</translation>
    </message>
    <message>
        <source>geringe Schärfe</source>
        <translation>low sharpness</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Helligkeit</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>highlights</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>midtones</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>shadows</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>kräftige Farbe</source>
        <translation>strong colour</translation>
    </message>
    <message>
        <source>normale Farbe</source>
        <translation>normal colour</translation>
    </message>
    <message>
        <source>gringe Farbe</source>
        <translation>weak colour</translation>
    </message>
    <message>
        <source>Struktur-Assistent</source>
        <translation>Structure assistant</translation>
    </message>
    <message>
        <source>tooltip Struktur-Assistent</source>
        <translation>Weights the content classes of the picture</translation>
    </message>
    <message>
        <source>tooltip Struktur anzeigen</source>
        <translation>Show the detected classes</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Zero</source>
        <translation>All classes to 0 %</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Full</source>
        <translation>All classes to 100 %</translation>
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
        <translation>Weight of this content class</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>tooltip Struktur Glättung Slider</source>
        <translation>Smoothing of the detected classes</translation>
    </message>
</context>
<context>
    <name>HDRPresetCombineWindow</name>
    <message>
        <source>Voreinstellungen kombinieren</source>
        <translation>Combine presets</translation>
    </message>
    <message>
        <source>PostProcessing Preset A</source>
        <translation>First preset</translation>
    </message>
    <message>
        <source>PostProcessing Preset B</source>
        <translation>Second preset</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox A</source>
        <translation>The picture with the first preset</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox B</source>
        <translation>The picture with the second preset</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox Result</source>
        <translation>The picture with both presets, one after the other</translation>
    </message>
    <message>
        <source>Addieren</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Kombinieren</source>
        <translation>Combine</translation>
    </message>
    <message>
        <source>Kombinieren ausführen</source>
        <translation>Keep the combination as a preset of your own</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Kombinieren abbrechen</source>
        <translation>Close the window without keeping anything</translation>
    </message>
    <message>
        <source>HDRPresetCombineWindow Addition</source>
        <translation>&lt;h3&gt;Combine presets&lt;/h3&gt;&lt;p&gt;Choose two presets at the top. The large tile shows your picture with both: first every filter of the first, then every filter of the second.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Combine&lt;/b&gt; asks for a name and keeps the combination as a preset of your own; &lt;b&gt;Cancel&lt;/b&gt; closes the window without keeping anything.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Enter a name:</translation>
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
        <translation>Favourite</translation>
    </message>
    <message>
        <source>Duplizieren</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Nach oben schieben</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Nach unten schieben</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Voreinstellung kopieren</source>
        <translation>Copy preset</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Enter a name:</translation>
    </message>
    <message>
        <source>Kopie</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Voreinstellung umbenennen</source>
        <translation>Rename preset</translation>
    </message>
    <message>
        <source>Vergeben sie einen neuen Namen:</source>
        <translation>Enter a new name:</translation>
    </message>
    <message>
        <source>Voreinstellung zurücksetzen</source>
        <translation>Reset preset</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich zurückgesetzt werden?</source>
        <translation>Do you really want to reset the preset &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Voreinstellung löschen</source>
        <translation>Delete preset</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich gelöscht werden?</source>
        <translation>Do you really want to delete the preset &quot;%1&quot;?</translation>
    </message>
</context>
<context>
    <name>HDRPresetsDockWidget</name>
    <message>
        <source>Critical error</source>
        <translation>Critical error</translation>
    </message>
    <message>
        <source>No post-processing presets found! Please reinstall...</source>
        <translation>No post-processing presets found! Please reinstall the program.</translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget tavrin</source>
        <translation>&lt;h3&gt;Presets&lt;/h3&gt;&lt;p&gt;Each tile shows your picture as the preset renders it. Click a tile to apply it to the picture; you can then refine it in expert mode.&lt;/p&gt;&lt;p&gt;The buttons at the top filter the tiles by category, by your own presets or by your favourites. The search field finds presets by name, category and search term.&lt;/p&gt;&lt;p&gt;Beside each tile: mark as favourite, duplicate, reset and, for your own presets, save, rename and delete.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget PresetCombiner</source>
        <translation>&lt;p&gt;&lt;b&gt;Combine&lt;/b&gt; opens a window in which you join two presets into a new preset of your own.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget PresetImportExport</source>
        <translation>&lt;p&gt;&lt;b&gt;Import presets&lt;/b&gt; adds preset files as presets of your own; &lt;b&gt;Export preset&lt;/b&gt; saves the selected preset to a file.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Nassplatte</source>
        <translation>Wet plate</translation>
    </message>
    <message>
        <source>Rollfilm</source>
        <translation>Roll film</translation>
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
        <translation>Pocket camera</translation>
    </message>
    <message>
        <source>Alte Zeitung</source>
        <translation>Old newspaper</translation>
    </message>
    <message>
        <source>Plastiklinse</source>
        <translation>Plastic lens</translation>
    </message>
    <message>
        <source>Lomografie</source>
        <translation>Lomography</translation>
    </message>
    <message>
        <source>Kamera Obscura</source>
        <translation>Camera obscura</translation>
    </message>
    <message>
        <source>Freestyle</source>
        <translation>Freestyle</translation>
    </message>
    <message>
        <source>Favouriten</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>Kombinieren</source>
        <translation>Combine</translation>
    </message>
    <message>
        <source>tooltip Votreinstellungen kombinieren</source>
        <translation>Join two presets into a new one</translation>
    </message>
    <message>
        <source>Preset Import</source>
        <translation>Import presets</translation>
    </message>
    <message>
        <source>Tooltip Preset Import</source>
        <translation>Add preset files as presets of your own</translation>
    </message>
    <message>
        <source>Preset Export</source>
        <translation>Export preset</translation>
    </message>
    <message>
        <source>Tooltip Preset Export</source>
        <translation>Save the selected preset to a file</translation>
    </message>
    <message>
        <source>Tooltip PP Preset Suchfilter</source>
        <translation>Find presets by name, category or search term</translation>
    </message>
    <message>
        <source>Tooltip PP Preset SearchTag Combobox</source>
        <translation>Choose a search term from the list</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox</source>
        <translation>Click to apply the preset to the picture</translation>
    </message>
    <message>
        <source>SearchTag Benutzer</source>
        <translation>Own search</translation>
    </message>
    <message>
        <source>SearchTag leer</source>
        <translation>All terms</translation>
    </message>
    <message>
        <source>Presets importieren</source>
        <translation>Import presets</translation>
    </message>
    <message>
        <source>Importierte Presets:</source>
        <translation>Imported presets:</translation>
    </message>
    <message>
        <source>Bereits vorhandene Presets:</source>
        <translation>Presets already present:</translation>
    </message>
    <message>
        <source>Inkompatible Presets:</source>
        <translation>Incompatible presets:</translation>
    </message>
    <message>
        <source>Fehlerhafte Presets:</source>
        <translation>Faulty presets:</translation>
    </message>
    <message>
        <source>Zu Addons gehörende Presets:</source>
        <translation>Presets belonging to add-ons:</translation>
    </message>
    <message>
        <source>Preset Import Messagetitle</source>
        <translation>Preset import</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>MyPreset</source>
        <translation>MyPreset</translation>
    </message>
    <message>
        <source>Preset exportieren</source>
        <translation>Export preset</translation>
    </message>
</context>
<context>
    <name>HDRProgressThread</name>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
</context>
<context>
    <name>HDRProgressWindow</name>
    <message>
        <source>Fortfahren</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
        <translation>An error has occurred: see the log or continue</translation>
    </message>
</context>
<context>
    <name>HDRRAWDevelopmentWindow</name>
    <message>
        <source>automatisch</source>
        <translation>automatic</translation>
    </message>
    <message>
        <source>Kerzenschein</source>
        <translation>Candlelight</translation>
    </message>
    <message>
        <source>Glühbirne 60 Watt</source>
        <translation>60-watt light bulb</translation>
    </message>
    <message>
        <source>Glühbirne 100 Watt</source>
        <translation>100-watt light bulb</translation>
    </message>
    <message>
        <source>Glühbirne 200 Watt</source>
        <translation>200-watt light bulb</translation>
    </message>
    <message>
        <source>Halogenlampe</source>
        <translation>Halogen lamp</translation>
    </message>
    <message>
        <source>Leuchtstofflampe</source>
        <translation>Fluorescent lamp</translation>
    </message>
    <message>
        <source>Morgen-/Abendsonne</source>
        <translation>Morning/evening sun</translation>
    </message>
    <message>
        <source>Vor-/Nachmittagssonne</source>
        <translation>Mid-morning/afternoon sun</translation>
    </message>
    <message>
        <source>Mittagssonne</source>
        <translation>Midday sun</translation>
    </message>
    <message>
        <source>bedeckter Himmel</source>
        <translation>Overcast sky</translation>
    </message>
    <message>
        <source>Nebel</source>
        <translation>Fog</translation>
    </message>
    <message>
        <source>Blauer Himmel (Schatten)</source>
        <translation>Blue sky (shade)</translation>
    </message>
    <message>
        <source>nördliches Himmelslicht</source>
        <translation>North skylight</translation>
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
        <translation>RAW development</translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation>Always show this window</translation>
    </message>
    <message>
        <source>ImageType</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation>Scaling</translation>
    </message>
    <message>
        <source>1st order BSpline</source>
        <translation>First-order B-spline</translation>
    </message>
    <message>
        <source>bilinear</source>
        <translation>Bilinear</translation>
    </message>
    <message>
        <source>cubic bspline</source>
        <translation>Cubic B-spline</translation>
    </message>
    <message>
        <source>cubic</source>
        <translation>Cubic</translation>
    </message>
    <message>
        <source>O-Spline</source>
        <translation>O-spline</translation>
    </message>
    <message>
        <source>sinc filter</source>
        <translation>Sinc filter</translation>
    </message>
    <message>
        <source>Farbraum</source>
        <translation>Colour space</translation>
    </message>
    <message>
        <source>Exif Orientierung in RAW-Dateien</source>
        <translation>Exif orientation in RAW files</translation>
    </message>
    <message>
        <source>automatische Drehung</source>
        <translation>Rotate automatically</translation>
    </message>
    <message>
        <source>Weißabgleich</source>
        <translation>White balance</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation>Colour temperature</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Noise reduction</translation>
    </message>
    <message>
        <source>Qualität normal</source>
        <translation>Normal quality</translation>
    </message>
    <message>
        <source>Qualität hoch</source>
        <translation>High quality</translation>
    </message>
    <message>
        <source>Qualität ultra</source>
        <translation>Ultra quality</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
    <message>
        <source>dunkle Bilder stärker entrauschen</source>
        <translation>Reduce noise more strongly in dark pictures</translation>
    </message>
    <message>
        <source>Hotpixel korrigieren</source>
        <translation>Correct hot pixels</translation>
    </message>
    <message>
        <source>Optimierung der Belichtung</source>
        <translation>Exposure optimisation</translation>
    </message>
    <message>
        <source>Belichtung optimieren</source>
        <translation>Optimise exposure</translation>
    </message>
    <message>
        <source>dunkle Bereiche farblich optimieren</source>
        <translation>Optimise the colours of dark areas</translation>
    </message>
    <message>
        <source>Details in Lichtern extrahieren</source>
        <translation>Recover detail in the highlights</translation>
    </message>
    <message>
        <source>original Sensordaten verwenden (RAW)</source>
        <translation>Use the original sensor data (RAW)</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>Qualität schnell</source>
        <translation>Fast quality</translation>
    </message>
    <message>
        <source>Interpolation keine</source>
        <translation>No interpolation</translation>
    </message>
    <message>
        <source>Interpolation linear</source>
        <translation>Linear interpolation</translation>
    </message>
    <message>
        <source>Interpolation quadratisch</source>
        <translation>Quadratic interpolation</translation>
    </message>
    <message>
        <source>Interpolation kubisch</source>
        <translation>Cubic interpolation</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve</source>
        <translation>S-curve interpolation</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve quadratisch</source>
        <translation>Quadratic S-curve interpolation</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve kubisch</source>
        <translation>Cubic S-curve interpolation</translation>
    </message>
    <message>
        <source>automatischer Beschnitt ausgerichteter Bilder</source>
        <translation>Crop aligned pictures automatically</translation>
    </message>
    <message>
        <source>Verschiebung korrigieren</source>
        <translation>Correct shift</translation>
    </message>
    <message>
        <source>Kamerarotation korrigieren</source>
        <translation>Correct camera rotation</translation>
    </message>
    <message>
        <source>Kamerazoom korrigieren</source>
        <translation>Correct camera zoom</translation>
    </message>
    <message>
        <source>Bewegung/ Scherung/ Drehung korrigieren</source>
        <translation>Correct movement/shear/rotation</translation>
    </message>
    <message>
        <source>Mikrodetails korrigieren</source>
        <translation>Correct micro-detail</translation>
    </message>
    <message>
        <source>Genauigkeit</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>low</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>Suchradius</source>
        <translation>Search radius</translation>
    </message>
    <message>
        <source>genetischen Algorithmus verwenden</source>
        <translation>Use the genetic algorithm</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>De-ghosting</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Local motion detection</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation>Landscape/sky</translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation>Streets/buildings</translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation>People/animals</translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation>Sports cars/fire</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>360-degree panorama</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow tavrin Topic</source>
        <translation>&lt;h3&gt;RAW development&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow tavrin VERSION_NORMAL</source>
        <translation>&lt;p&gt;These settings prepare the pictures as they are loaded: subject, scaling, colour space, white balance and Exif orientation of RAW files, noise reduction, exposure optimisation, alignment of the exposure series and de-ghosting.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Detects moving subjects in the exposure series and suppresses ghosting when merging</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Detects movement locally, tuned to the kind of subject chosen beside it</translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>The kind of moving subject the local motion detection is tuned to</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>How strongly de-ghosting acts on the picture</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>How sharp the transitions between corrected and unchanged areas are</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>Treats the pictures as a 360-degree panorama so that alignment and de-ghosting work across the left and right edges</translation>
    </message>
    <message>
        <source>RAW auf Standardwerte zurücksetzen</source>
        <translation>Resets all settings of this window to their defaults</translation>
    </message>
    <message>
        <source>RAW Bestätigen</source>
        <translation>Applies the settings and closes the window</translation>
    </message>
    <message>
        <source>RAW Skalierung Spinbox</source>
        <translation>Size to which the pictures are scaled as they are loaded, in percent</translation>
    </message>
    <message>
        <source>RAW Skalierung Methode</source>
        <translation>Method used to scale the pictures</translation>
    </message>
    <message>
        <source>RAW Farbraum</source>
        <translation>Colour space into which the RAW data are converted</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Listbox</source>
        <translation>Light source that the white balance is set for</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Temperatur Slider</source>
        <translation>Colour temperature that the white balance is set for</translation>
    </message>
    <message>
        <source>RAW DeNoise Slider Schärfe</source>
        <translation>How much detail noise reduction keeps: sharp keeps more detail, soft removes more noise</translation>
    </message>
    <message>
        <source>RAW tooltip Ausrichtungsartefakte reduzieren</source>
        <translation>Interpolation used to resample the aligned pictures, reducing artefacts</translation>
    </message>
    <message>
        <source>RAW Align Genauigkeit Slider</source>
        <translation>How precisely the pictures are aligned to one another; higher accuracy takes longer</translation>
    </message>
    <message>
        <source>RAW Align Suchradius Slider</source>
        <translation>How far alignment searches for shifts between the pictures</translation>
    </message>
    <message>
        <source>Tooltip Fenster immer anzeigen</source>
        <translation>Shows this window every time an exposure series is loaded</translation>
    </message>
    <message>
        <source>Tooltip Groupbox ImageType</source>
        <translation>The kind of subject the pictures show</translation>
    </message>
    <message>
        <source>RAW Skalierung Groupbox</source>
        <translation>Scales the pictures as they are loaded</translation>
    </message>
    <message>
        <source>RAW Farbraum Groupbox</source>
        <translation>Converts the RAW data into the chosen colour space</translation>
    </message>
    <message>
        <source>RAW Exif Orientation Groupbox</source>
        <translation>How the orientation stored in the Exif data of RAW files is handled</translation>
    </message>
    <message>
        <source>RAW Exif Orientation Automatic Rotate</source>
        <translation>Rotates the pictures according to their stored Exif orientation</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Groupbox</source>
        <translation>Adjusts the colours of RAW pictures to the light of the shot</translation>
    </message>
    <message>
        <source>RAW DeNoise Groupbox</source>
        <translation>Reduces the noise of the RAW data</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality normal</source>
        <translation>Reduces noise quickly at normal quality</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality hoch</source>
        <translation>Reduces noise more thoroughly at high quality; takes longer</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality ultra</source>
        <translation>Reduces noise at the highest quality; takes the longest</translation>
    </message>
    <message>
        <source>RAW DeNoise dunklere Bilder</source>
        <translation>Reduces noise more strongly in the darker exposures of the series than in the bright ones</translation>
    </message>
    <message>
        <source>RAW DeNoise HotPixel</source>
        <translation>Removes single faulty bright pixels of the sensor</translation>
    </message>
    <message>
        <source>RAW Optimize Groupbox</source>
        <translation>Optimises the exposure of the pictures as they are loaded</translation>
    </message>
    <message>
        <source>RAW Optimize Belichtung optimieren</source>
        <translation>Adjusts the exposure of the pictures automatically</translation>
    </message>
    <message>
        <source>RAW Optimize Darkgrey</source>
        <translation>Improves the colours in dark areas of the picture</translation>
    </message>
    <message>
        <source>RAW Optimize Lights</source>
        <translation>Recovers detail from bright areas of the picture</translation>
    </message>
    <message>
        <source>RAW Optimize SensorData</source>
        <translation>Uses the unaltered sensor data of the RAW file</translation>
    </message>
    <message>
        <source>RAW Alignment Groupbox</source>
        <translation>Aligns the pictures of the exposure series to one another to compensate for camera shake</translation>
    </message>
    <message>
        <source>Tooltip Align Quality low</source>
        <translation>Fast alignment with low accuracy</translation>
    </message>
    <message>
        <source>Tooltip Align Quality normal</source>
        <translation>Alignment with normal accuracy</translation>
    </message>
    <message>
        <source>Tooltip Align Quality high</source>
        <translation>More accurate alignment; takes longer</translation>
    </message>
    <message>
        <source>Tooltip Align Quality Ultra</source>
        <translation>Most accurate alignment; takes the longest</translation>
    </message>
    <message>
        <source>RAW automatischer Beschnitt</source>
        <translation>Crops away the edges that aligning the pictures leaves empty</translation>
    </message>
    <message>
        <source>RAW Align Verschiebung</source>
        <translation>Corrects horizontal and vertical shifts between the pictures</translation>
    </message>
    <message>
        <source>RAW Align Rotate</source>
        <translation>Corrects rotation and zoom of the camera between the pictures</translation>
    </message>
    <message>
        <source>RAW Align Ghosting/Details</source>
        <translation>Corrects movement, shear and rotation within the pictures</translation>
    </message>
    <message>
        <source>RAW Align Mikrodetails</source>
        <translation>Corrects the smallest misalignments of fine detail between the pictures</translation>
    </message>
    <message>
        <source>RAW genetischer Algorithmus</source>
        <translation>Searches for the best alignment with a genetic algorithm; more thorough but slower</translation>
    </message>
    <message>
        <source>Tooltip ImageType Landschaft</source>
        <translation>Subject: landscape</translation>
    </message>
    <message>
        <source>Tooltip ImageType Architektur</source>
        <translation>Subject: architecture</translation>
    </message>
    <message>
        <source>Tooltip ImageType Nachtaufnahme</source>
        <translation>Subject: night shot</translation>
    </message>
    <message>
        <source>Tooltip ImageType Portrait</source>
        <translation>Subject: portrait</translation>
    </message>
    <message>
        <source>Tooltip ImageType alteGewölbe</source>
        <translation>Subject: old vaults</translation>
    </message>
    <message>
        <source>Tooltip ImageType Innenaufnahmen</source>
        <translation>Subject: interior shot</translation>
    </message>
    <message>
        <source>Tooltip ImageType Botanik</source>
        <translation>Subject: plants</translation>
    </message>
    <message>
        <source>Tooltip ImageType Gewaesser</source>
        <translation>Subject: water</translation>
    </message>
    <message>
        <source>Tooltip ImageType Makroaufnahme</source>
        <translation>Subject: close-up</translation>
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
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Statistic Exit</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip StatistikWindow verlassen</source>
        <translation>Close the statistics.</translation>
    </message>
</context>
<context>
    <name>HDRStyleSelectWindow</name>
    <message>
        <source>Interface Stil anpassen</source>
        <translation>Customise interface style</translation>
    </message>
    <message>
        <source>Stil anpassen</source>
        <translation>Customise style</translation>
    </message>
    <message>
        <source>Tooltip ColorSelectLabel</source>
        <translation>Click or drag to choose the base colour of the interface</translation>
    </message>
    <message>
        <source>Tooltip ColorLabel</source>
        <translation>The chosen colour</translation>
    </message>
    <message>
        <source>helles Design</source>
        <translation>bright design</translation>
    </message>
    <message>
        <source>Tooltip helles Design</source>
        <translation>Offer the bright range of colours</translation>
    </message>
    <message>
        <source>rundes Design</source>
        <translation>round design</translation>
    </message>
    <message>
        <source>Tooltip rundes Design</source>
        <translation>Rounded corners on buttons and frames</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>tooltip Übernehmen</source>
        <translation>Use the chosen style</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>tooltip Verwerfen</source>
        <translation>Keep the present style</translation>
    </message>
</context>
<context>
    <name>HDRTimelineDockWidget</name>
    <message>
        <source>tooltip Timeline-Punkt einladen</source>
        <translation>Loads this undo point: the picture and the settings as they were when it was set.</translation>
    </message>
    <message>
        <source>tooltip Timeline-Punkt löschen</source>
        <translation>Deletes this undo point.</translation>
    </message>
    <message>
        <source>Undo-Eintrag</source>
        <translation>undo point</translation>
    </message>
    <message>
        <source>Undo-Einträge</source>
        <translation>undo points</translation>
    </message>
    <message>
        <source>verfügbar</source>
        <translation>available</translation>
    </message>
    <message>
        <source>Löschen eines Undo-Punktes</source>
        <translation>Delete an undo point</translation>
    </message>
    <message>
        <source>Soll dieser Undo-Punkt wirklich gelöscht werden?</source>
        <translation>Do you really want to delete this undo point?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>HDRTonemappingListWidget</name>
    <message>
        <source>hinzufügen</source>
        <translation>Add</translation>
    </message>
</context>
<context>
    <name>HDRWelcomeWindow</name>
    <message>
        <source>Willkommen</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation>Always show this window</translation>
    </message>
    <message>
        <source>tooltip Checkbox immer anzeigen</source>
        <translation>Show the welcome page at every start</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Welcome verlassen</source>
        <translation>Close the welcome page</translation>
    </message>
</context>
<context>
    <name>IExposure</name>
    <message>
        <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
        <translation>There is not enough memory available.</translation>
    </message>
    <message>
        <source>Kritischer Fehler</source>
        <translation>Critical error</translation>
    </message>
    <message>
        <source>Es steht nicht genügend Arbeitsspeicher zur Verfügung.</source>
        <translation>There is not enough memory available.</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>The file could not be loaded.</translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht neu geladen werden</source>
        <translation>The picture file could not be reloaded</translation>
    </message>
    <message>
        <source>Die neu geladene Bilddatei hat nicht die passene Auflösung</source>
        <translation>The reloaded picture file does not have the matching resolution</translation>
    </message>
</context>
<context>
    <name>Kit::QListWidget</name>
    <message>
        <source>aktivieren</source>
        <translation>Activate</translation>
    </message>
    <message>
        <source>deaktivieren</source>
        <translation>Deactivate</translation>
    </message>
    <message>
        <source>m_pFilterAllActivateAct</source>
        <translation>Activate all</translation>
    </message>
    <message>
        <source>m_pFilterAllToggleAct</source>
        <translation>Activate all up to this one</translation>
    </message>
    <message>
        <source>m_pFilterAllSingleAct</source>
        <translation>Activate only this one</translation>
    </message>
    <message>
        <source>m_pFilterAllDeactivateAct</source>
        <translation>Deactivate all</translation>
    </message>
    <message>
        <source>kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>zum Listenanfang</source>
        <translation>Move to top</translation>
    </message>
    <message>
        <source>zum Listenende</source>
        <translation>Move to bottom</translation>
    </message>
    <message>
        <source>entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>alle entfernen</source>
        <translation>Remove all</translation>
    </message>
</context>
<context>
    <name>Kit::QPreviewLabel</name>
    <message>
        <source>Leertaste zum stoppen</source>
        <translation>Press Space to stop</translation>
    </message>
    <message>
        <source>Vorschaubilder werden erzeugt</source>
        <translation>Creating previews</translation>
    </message>
    <message>
        <source>Bitte einen Moment Geduld</source>
        <translation>Please wait a moment</translation>
    </message>
</context>
<context>
    <name>PPOperators.xml</name>
    <message>
        <source>Tonemapping Fattal</source>
        <translation>Tone mapping Fattal</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>tooltip TM Radius</source>
        <translation>Radius of the filter</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>small</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>large</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>tooltip TM Intensität</source>
        <translation>Intensity of the filter</translation>
    </message>
    <message>
        <source>wenig</source>
        <translation>little</translation>
    </message>
    <message>
        <source>viel</source>
        <translation>much</translation>
    </message>
    <message>
        <source>Lichtkompression</source>
        <translation>Highlight compression</translation>
    </message>
    <message>
        <source>tooltip TM Lichtkompression</source>
        <translation>Highlight compression of the filter</translation>
    </message>
    <message>
        <source>Makrodetail</source>
        <translation>Macro detail</translation>
    </message>
    <message>
        <source>tooltip TM Makrodetail</source>
        <translation>Macro detail of the filter</translation>
    </message>
    <message>
        <source>Mikrodetail</source>
        <translation>Micro detail</translation>
    </message>
    <message>
        <source>tooltip TM Mikrodetail</source>
        <translation>Micro detail of the filter</translation>
    </message>
    <message>
        <source>Maskierung</source>
        <translation>Masking</translation>
    </message>
    <message>
        <source>tooltip TM Maskierung</source>
        <translation>Curve “Masking” of the filter: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip LayerEffekt Combo</source>
        <translation>Layer mode: how the filter is blended with the picture below it</translation>
    </message>
    <message>
        <source>tooltip Geometry</source>
        <translation>Masks: limit the filter&apos;s effect to areas of the picture</translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert</source>
        <translation>Tone mapping mean</translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert-Exponent</source>
        <translation>Tone mapping mean exponent</translation>
    </message>
    <message>
        <source>Tonemapping Sigmoid</source>
        <translation>Tone mapping sigmoid</translation>
    </message>
    <message>
        <source>Tonemapping Surreal</source>
        <translation>Tone mapping surreal</translation>
    </message>
    <message>
        <source>Tonemapping Quotient</source>
        <translation>Tone mapping quotient</translation>
    </message>
    <message>
        <source>Tonemapping Gradient-Luminanz</source>
        <translation>Tone mapping gradient luminance</translation>
    </message>
    <message>
        <source>Tonemapping Konstanter Gradient</source>
        <translation>Tone mapping constant gradient</translation>
    </message>
    <message>
        <source>Tonemapping Mittelwert-Gradient</source>
        <translation>Tone mapping mean gradient</translation>
    </message>
    <message>
        <source>Dither (Floyd Steinberg)</source>
        <translation>Dither (Floyd-Steinberg)</translation>
    </message>
    <message>
        <source>tooltip DitherFS Intensität</source>
        <translation>Intensity of the filter “Dither (Floyd-Steinberg)”</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>tooltip Sharpen Stärke</source>
        <translation>Strength of the filter “Sharpen”</translation>
    </message>
    <message>
        <source>tooltip Sharpen Maskierung</source>
        <translation>Curve “Masking” of the filter “Sharpen”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Himmel entrauschen</source>
        <translation>Denoise sky</translation>
    </message>
    <message>
        <source>tooltip SkySmooth Radius</source>
        <translation>Radius of the filter “Denoise sky”</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>tooltip SkySmooth Schärfe</source>
        <translation>Sharpness of the filter “Denoise sky”</translation>
    </message>
    <message>
        <source>Himmelfarbe</source>
        <translation>Sky colour</translation>
    </message>
    <message>
        <source>tooltip SkySmooth Himmelfarbe</source>
        <translation>Colour “Sky colour” of the filter “Denoise sky”: click to choose it</translation>
    </message>
    <message>
        <source>Entrauschen (Min-Max)</source>
        <translation>Denoise (min-max)</translation>
    </message>
    <message>
        <source>tooltip DeNoiseMinMax Schärfe</source>
        <translation>Sharpness of the filter “Denoise (min-max)”</translation>
    </message>
    <message>
        <source>tooltip DeNoiseMinMax Maskierung</source>
        <translation>Curve “Masking” of the filter “Denoise (min-max)”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Entrauschen Farbwolken</source>
        <translation>Denoise colour clouds</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (UHD)</source>
        <translation>Denoise luminance (UHD)</translation>
    </message>
    <message>
        <source>Entrauschen (Gap Fill)</source>
        <translation>Denoise (gap fill)</translation>
    </message>
    <message>
        <source>Details restaurieren</source>
        <translation>Restore details</translation>
    </message>
    <message>
        <source>Entrauschen (Farbe)</source>
        <translation>Denoise (colour)</translation>
    </message>
    <message>
        <source>Entrauschen (Flächen glätten)</source>
        <translation>Denoise (smooth areas)</translation>
    </message>
    <message>
        <source>Entrauschen (Banding)</source>
        <translation>Denoise (banding)</translation>
    </message>
    <message>
        <source>Kantenverstärker</source>
        <translation>Edge enhancer</translation>
    </message>
    <message>
        <source>Farbton Kantenverstärker</source>
        <translation>Hue edge enhancer</translation>
    </message>
    <message>
        <source>Entrauschen (soften)</source>
        <translation>Denoise (soften)</translation>
    </message>
    <message>
        <source>Schärfen HD Gradient</source>
        <translation>Sharpen HD gradient</translation>
    </message>
    <message>
        <source>Schärfen Chrominance (HD)</source>
        <translation>Sharpen chrominance (HD)</translation>
    </message>
    <message>
        <source>Schärfen Luminance (HD)</source>
        <translation>Sharpen luminance (HD)</translation>
    </message>
    <message>
        <source>Schärfen Luminance (UHD)</source>
        <translation>Sharpen luminance (UHD)</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Denoise</translation>
    </message>
    <message>
        <source>Entrauschen (Median)</source>
        <translation>Denoise (median)</translation>
    </message>
    <message>
        <source>Entrauschen (Varianz)</source>
        <translation>Denoise (variance)</translation>
    </message>
    <message>
        <source>Entrauschen (Iterativ)</source>
        <translation>Denoise (iterative)</translation>
    </message>
    <message>
        <source>Entrauschen Chrominance (HD)</source>
        <translation>Denoise chrominance (HD)</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD)</source>
        <translation>Denoise luminance (HD)</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD iter)</source>
        <translation>Denoise luminance (HD iterative)</translation>
    </message>
    <message>
        <source>Artefakte reduzieren</source>
        <translation>Reduce artefacts</translation>
    </message>
    <message>
        <source>Bewegungsunschärfe reduzieren</source>
        <translation>Reduce motion blur</translation>
    </message>
    <message>
        <source>Erosion</source>
        <translation>Erosion</translation>
    </message>
    <message>
        <source>Dilatation</source>
        <translation>Dilation</translation>
    </message>
    <message>
        <source>Doppler</source>
        <translation>Doppler</translation>
    </message>
    <message>
        <source>Horizont ausrichten</source>
        <translation>Straighten horizon</translation>
    </message>
    <message>
        <source>Bogenminuten</source>
        <translation>Arc minutes</translation>
    </message>
    <message>
        <source>tooltip Horizon Bogenminuten</source>
        <translation>Arc minutes of the filter “Straighten horizon”</translation>
    </message>
    <message>
        <source>weniger</source>
        <translation>less</translation>
    </message>
    <message>
        <source>mehr</source>
        <translation>more</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>tooltip Horizon Zoom</source>
        <translation>Zoom of the filter “Straighten horizon”</translation>
    </message>
    <message>
        <source>Zentrum</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>tooltip Horizon Zentrum</source>
        <translation>Centre of the filter “Straighten horizon”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Winkel</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>tooltip Rotate Winkel</source>
        <translation>Angle of the filter “Rotation”</translation>
    </message>
    <message>
        <source>Twist</source>
        <translation>Twist</translation>
    </message>
    <message>
        <source>tooltip Rotate Twist</source>
        <translation>Twist of the filter “Rotation”</translation>
    </message>
    <message>
        <source>tooltip Rotate Zoom</source>
        <translation>Zoom of the filter “Rotation”</translation>
    </message>
    <message>
        <source>tooltip Rotate Zentrum</source>
        <translation>Centre of the filter “Rotation”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Perspektive korrigieren</source>
        <translation>Correct perspective</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>tooltip Perspective Vertikal</source>
        <translation>Vertical of the filter “Correct perspective”</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>tooltip Perspective Horizontal</source>
        <translation>Horizontal of the filter “Correct perspective”</translation>
    </message>
    <message>
        <source>tooltip Perspective Zoom</source>
        <translation>Zoom of the filter “Correct perspective”</translation>
    </message>
    <message>
        <source>tooltip Perspective Zentrum</source>
        <translation>Centre of the filter “Correct perspective”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation>Lens correction</translation>
    </message>
    <message>
        <source>tooltip LensCorrection Stärke</source>
        <translation>Strength of the filter “Lens correction”</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>tooltip LensCorrection Position</source>
        <translation>Position of the filter “Lens correction”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Chromatische Verschiebung</source>
        <translation>Chromatic shift</translation>
    </message>
    <message>
        <source>Beugung</source>
        <translation>Diffraction</translation>
    </message>
    <message>
        <source>tooltip ChromaticMove Beugung</source>
        <translation>Diffraction of the filter “Chromatic shift”</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>tooltip ChromaticMove Rot</source>
        <translation>Red of the filter “Chromatic shift”</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>tooltip ChromaticMove Grün</source>
        <translation>Green of the filter “Chromatic shift”</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>tooltip ChromaticMove Blau</source>
        <translation>Blue of the filter “Chromatic shift”</translation>
    </message>
    <message>
        <source>tooltip ChromaticMove Position</source>
        <translation>Position of the filter “Chromatic shift”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Airbag</source>
        <translation>Airbag</translation>
    </message>
    <message>
        <source>Verzerrung</source>
        <translation>Distortion</translation>
    </message>
    <message>
        <source>tooltip Airbag Verzerrung</source>
        <translation>Distortion of the filter “Airbag”</translation>
    </message>
    <message>
        <source>tooltip Airbag Zoom</source>
        <translation>Zoom of the filter “Airbag”</translation>
    </message>
    <message>
        <source>tooltip Airbag Position</source>
        <translation>Position of the filter “Airbag”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Motiv verkleinern</source>
        <translation>Shrink subject</translation>
    </message>
    <message>
        <source>Magnet</source>
        <translation>Magnet</translation>
    </message>
    <message>
        <source>Glasscheibe</source>
        <translation>Glass pane</translation>
    </message>
    <message>
        <source>Verwirbeln</source>
        <translation>Swirl</translation>
    </message>
    <message>
        <source>Weiche Details</source>
        <translation>Soft details</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>tooltip SoftDetail Glättung</source>
        <translation>Smoothing of the filter “Soft details”</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>tooltip SoftDetail Details</source>
        <translation>Details of the filter “Soft details”</translation>
    </message>
    <message>
        <source>tooltip SoftDetail Maskierung</source>
        <translation>Curve “Masking” of the filter “Soft details”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Randlicht-Verteilung</source>
        <translation>Edge light distribution</translation>
    </message>
    <message>
        <source>tooltip SoftBorderlight Glättung</source>
        <translation>Smoothing of the filter “Edge light distribution”</translation>
    </message>
    <message>
        <source>tooltip SoftBorderlight Stärke</source>
        <translation>Strength of the filter “Edge light distribution”</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>tooltip SoftBorderlight Links</source>
        <translation>Left of the filter “Edge light distribution”</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>tooltip SoftBorderlight Rechts</source>
        <translation>Right of the filter “Edge light distribution”</translation>
    </message>
    <message>
        <source>Oben</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>tooltip SoftBorderlight Oben</source>
        <translation>Top of the filter “Edge light distribution”</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>tooltip SoftBorderlight Unten</source>
        <translation>Bottom of the filter “Edge light distribution”</translation>
    </message>
    <message>
        <source>tooltip SoftBorderlight Maskierung</source>
        <translation>Curve “Masking” of the filter “Edge light distribution”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Dynamische Helligkeit</source>
        <translation>Dynamic brightness</translation>
    </message>
    <message>
        <source>tooltip DynamicLuminance Intensität</source>
        <translation>Intensity of the filter “Dynamic brightness”</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>tooltip DynamicLuminance Kompression</source>
        <translation>Compression of the filter “Dynamic brightness”</translation>
    </message>
    <message>
        <source>automatischer Schwarz/Weißpunkt</source>
        <translation>Automatic black/white point</translation>
    </message>
    <message>
        <source>gewogener Schwarz/Weißpunkt</source>
        <translation>Weighted black/white point</translation>
    </message>
    <message>
        <source>Spreizung</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>tooltip WeighedBW Spreizung</source>
        <translation>Spread of the filter “Weighted black/white point”</translation>
    </message>
    <message>
        <source>Helligkeit Kontrast Gamma</source>
        <translation>Brightness contrast gamma</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>tooltip BasicTools Helligkeit</source>
        <translation>Brightness of the filter “Brightness contrast gamma”</translation>
    </message>
    <message>
        <source>stop:0 #0f0f0f, stop:1 #efefef</source>
        <translation>stop:0 #0f0f0f, stop:1 #efefef</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>tooltip BasicTools Kontrast</source>
        <translation>Contrast of the filter “Brightness contrast gamma”</translation>
    </message>
    <message>
        <source>Gamma Korrektur</source>
        <translation>Gamma correction</translation>
    </message>
    <message>
        <source>tooltip BasicTools Gamma Korrektur</source>
        <translation>Gamma correction of the filter “Brightness contrast gamma”</translation>
    </message>
    <message>
        <source>tooltip BasicTools Maskierung</source>
        <translation>Curve “Masking” of the filter “Brightness contrast gamma”: drag the points to shape it</translation>
    </message>
    <message>
        <source>manueller Schwarz/Weißpunkt</source>
        <translation>Manual black/white point</translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation>Black point</translation>
    </message>
    <message>
        <source>tooltip manualbwpoint Schwarzpunkt</source>
        <translation>Black point of the filter “Manual black/white point”</translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation>White point</translation>
    </message>
    <message>
        <source>tooltip manualbwpoint Weißpunkt</source>
        <translation>White point of the filter “Manual black/white point”</translation>
    </message>
    <message>
        <source>Gradationskurve</source>
        <translation>Tone curve</translation>
    </message>
    <message>
        <source>tooltip GradationLagrange Gradationskurve</source>
        <translation>Curve “Tone curve” of the filter “Tone curve”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Graustufenumwandlung</source>
        <translation>Greyscale conversion</translation>
    </message>
    <message>
        <source>Rotanteil</source>
        <translation>Red share</translation>
    </message>
    <message>
        <source>tooltip Greyscale Rotanteil</source>
        <translation>Red share of the filter “Greyscale conversion”</translation>
    </message>
    <message>
        <source>Gelbanteil</source>
        <translation>Yellow share</translation>
    </message>
    <message>
        <source>tooltip Greyscale Gelbanteil</source>
        <translation>Yellow share of the filter “Greyscale conversion”</translation>
    </message>
    <message>
        <source>Grünanteil</source>
        <translation>Green share</translation>
    </message>
    <message>
        <source>tooltip Greyscale Grünanteil</source>
        <translation>Green share of the filter “Greyscale conversion”</translation>
    </message>
    <message>
        <source>Cyananteil</source>
        <translation>Cyan share</translation>
    </message>
    <message>
        <source>tooltip Greyscale Cyananteil</source>
        <translation>Cyan share of the filter “Greyscale conversion”</translation>
    </message>
    <message>
        <source>Blauanteil</source>
        <translation>Blue share</translation>
    </message>
    <message>
        <source>tooltip Greyscale Blauanteil</source>
        <translation>Blue share of the filter “Greyscale conversion”</translation>
    </message>
    <message>
        <source>Violettanteil</source>
        <translation>Violet share</translation>
    </message>
    <message>
        <source>tooltip Greyscale Violettanteil</source>
        <translation>Violet share of the filter “Greyscale conversion”</translation>
    </message>
    <message>
        <source>Körnung hinzufügen</source>
        <translation>Add grain</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Grain</translation>
    </message>
    <message>
        <source>tooltip AddGrain Körnung</source>
        <translation>Grain of the filter “Add grain”</translation>
    </message>
    <message>
        <source>tooltip AddGrain Glättung</source>
        <translation>Smoothing of the filter “Add grain”</translation>
    </message>
    <message>
        <source>tooltip AddGrain Maskierung</source>
        <translation>Curve “Masking” of the filter “Add grain”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Local Contrast</source>
        <translation>Local contrast</translation>
    </message>
    <message>
        <source>tooltip LocalContrast Radius</source>
        <translation>Radius of the filter “Local contrast”</translation>
    </message>
    <message>
        <source>tooltip LocalContrast Stärke</source>
        <translation>Strength of the filter “Local contrast”</translation>
    </message>
    <message>
        <source>tooltip LocalContrast Maskierung</source>
        <translation>Curve “Masking” of the filter “Local contrast”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Struktur (Tonung)</source>
        <translation>Texture (toning)</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>tooltip StructureTone Typ</source>
        <translation>Type of the filter “Texture (toning)”</translation>
    </message>
    <message>
        <source>tooltip StructureTone Intensität</source>
        <translation>Intensity of the filter “Texture (toning)”</translation>
    </message>
    <message>
        <source>tooltip StructureTone Winkel</source>
        <translation>Angle of the filter “Texture (toning)”</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>tooltip StructureTone Farbton</source>
        <translation>Hue of the filter “Texture (toning)”</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>tooltip StructureTone Sättigung</source>
        <translation>Saturation of the filter “Texture (toning)”</translation>
    </message>
    <message>
        <source>stop:0 #808080, stop:1 #ff3030</source>
        <translation>stop:0 #808080, stop:1 #ff3030</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Shadows</translation>
    </message>
    <message>
        <source>tooltip StructureTone Schatten</source>
        <translation>Shadows of the filter “Texture (toning)”</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Highlights</translation>
    </message>
    <message>
        <source>tooltip StructureTone Lichter</source>
        <translation>Highlights of the filter “Texture (toning)”</translation>
    </message>
    <message>
        <source>tooltip StructureTone Maskierung</source>
        <translation>Curve “Masking” of the filter “Texture (toning)”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Struktur (Staub)</source>
        <translation>Texture (dust)</translation>
    </message>
    <message>
        <source>tooltip StructureDust Typ</source>
        <translation>Type of the filter “Texture (dust)”</translation>
    </message>
    <message>
        <source>Dichte</source>
        <translation>Density</translation>
    </message>
    <message>
        <source>tooltip StructureDust Dichte</source>
        <translation>Density of the filter “Texture (dust)”</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>tooltip StructureDust Größe</source>
        <translation>Size of the filter “Texture (dust)”</translation>
    </message>
    <message>
        <source>tooltip StructureDust Intensität</source>
        <translation>Intensity of the filter “Texture (dust)”</translation>
    </message>
    <message>
        <source>Zufall</source>
        <translation>Randomness</translation>
    </message>
    <message>
        <source>tooltip StructureDust Zufall</source>
        <translation>Randomness of the filter “Texture (dust)”</translation>
    </message>
    <message>
        <source>tooltip StructureDust Position</source>
        <translation>Position of the filter “Texture (dust)”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Struktur (Licht)</source>
        <translation>Texture (light)</translation>
    </message>
    <message>
        <source>tooltip StructureLight Typ</source>
        <translation>Type of the filter “Texture (light)”</translation>
    </message>
    <message>
        <source>tooltip StructureLight Intensität</source>
        <translation>Intensity of the filter “Texture (light)”</translation>
    </message>
    <message>
        <source>tooltip StructureLight Farbton</source>
        <translation>Hue of the filter “Texture (light)”</translation>
    </message>
    <message>
        <source>tooltip StructureLight Sättigung</source>
        <translation>Saturation of the filter “Texture (light)”</translation>
    </message>
    <message>
        <source>tooltip StructureLight Position</source>
        <translation>Position of the filter “Texture (light)”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip StructureLight Maskierung</source>
        <translation>Curve “Masking” of the filter “Texture (light)”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Struktur (Doppelbelichtung)</source>
        <translation>Texture (double exposure)</translation>
    </message>
    <message>
        <source>tooltip StructureDouble Typ</source>
        <translation>Type of the filter “Texture (double exposure)”</translation>
    </message>
    <message>
        <source>tooltip StructureDouble Intensität</source>
        <translation>Intensity of the filter “Texture (double exposure)”</translation>
    </message>
    <message>
        <source>tooltip StructureDouble Kontrast</source>
        <translation>Contrast of the filter “Texture (double exposure)”</translation>
    </message>
    <message>
        <source>tooltip StructureDouble Sättigung</source>
        <translation>Saturation of the filter “Texture (double exposure)”</translation>
    </message>
    <message>
        <source>tooltip StructureDouble Position</source>
        <translation>Position of the filter “Texture (double exposure)”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip StructureDouble Maskierung</source>
        <translation>Curve “Masking” of the filter “Texture (double exposure)”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Struktur (Projektion)</source>
        <translation>Texture (projection)</translation>
    </message>
    <message>
        <source>tooltip StructureProjection Typ</source>
        <translation>Type of the filter “Texture (projection)”</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>tooltip StructureProjection Belichtung</source>
        <translation>Exposure of the filter “Texture (projection)”</translation>
    </message>
    <message>
        <source>Perspektive</source>
        <translation>Perspective</translation>
    </message>
    <message>
        <source>tooltip StructureProjection Perspektive</source>
        <translation>Perspective of the filter “Texture (projection)”</translation>
    </message>
    <message>
        <source>Spiegelung</source>
        <translation>Reflection</translation>
    </message>
    <message>
        <source>tooltip StructureProjection Spiegelung</source>
        <translation>Reflection of the filter “Texture (projection)”</translation>
    </message>
    <message>
        <source>Struktur (Vignette)</source>
        <translation>Texture (vignette)</translation>
    </message>
    <message>
        <source>tooltip StructureVignette Typ</source>
        <translation>Type of the filter “Texture (vignette)”</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Vignette</translation>
    </message>
    <message>
        <source>tooltip StructureVignette Vignette</source>
        <translation>Vignette of the filter “Texture (vignette)”</translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation>Roundness</translation>
    </message>
    <message>
        <source>tooltip StructureVignette Rundung</source>
        <translation>Roundness of the filter “Texture (vignette)”</translation>
    </message>
    <message>
        <source>tooltip StructureVignette Position</source>
        <translation>Position of the filter “Texture (vignette)”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Struktur (Stein)</source>
        <translation>Texture (stone)</translation>
    </message>
    <message>
        <source>tooltip StructureStone Typ</source>
        <translation>Type of the filter “Texture (stone)”</translation>
    </message>
    <message>
        <source>Feinheit</source>
        <translation>Fineness</translation>
    </message>
    <message>
        <source>tooltip StructureStone Feinheit</source>
        <translation>Fineness of the filter “Texture (stone)”</translation>
    </message>
    <message>
        <source>Prägung</source>
        <translation>Embossing</translation>
    </message>
    <message>
        <source>tooltip StructureStone Prägung</source>
        <translation>Embossing of the filter “Texture (stone)”</translation>
    </message>
    <message>
        <source>Unschärfe</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>tooltip StructureStone Unschärfe</source>
        <translation>Blur of the filter “Texture (stone)”</translation>
    </message>
    <message>
        <source>tooltip StructureStone Winkel</source>
        <translation>Angle of the filter “Texture (stone)”</translation>
    </message>
    <message>
        <source>tooltip StructureStone Position</source>
        <translation>Position of the filter “Texture (stone)”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Struktur (Papier)</source>
        <translation>Texture (paper)</translation>
    </message>
    <message>
        <source>tooltip StructurePaper Typ</source>
        <translation>Type of the filter “Texture (paper)”</translation>
    </message>
    <message>
        <source>tooltip StructurePaper Feinheit</source>
        <translation>Fineness of the filter “Texture (paper)”</translation>
    </message>
    <message>
        <source>tooltip StructurePaper Prägung</source>
        <translation>Embossing of the filter “Texture (paper)”</translation>
    </message>
    <message>
        <source>tooltip StructurePaper Farbton</source>
        <translation>Colour “Hue” of the filter “Texture (paper)”: click to choose it</translation>
    </message>
    <message>
        <source>Zentrum belichten</source>
        <translation>Expose centre</translation>
    </message>
    <message>
        <source>Mitte</source>
        <translation>Middle</translation>
    </message>
    <message>
        <source>tooltip CenterLight Mitte</source>
        <translation>Middle of the filter “Expose centre”</translation>
    </message>
    <message>
        <source>Ränder</source>
        <translation>Edges</translation>
    </message>
    <message>
        <source>tooltip CenterLight Ränder</source>
        <translation>Edges of the filter “Expose centre”</translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation>Aspect</translation>
    </message>
    <message>
        <source>tooltip CenterLight Aspekt</source>
        <translation>Aspect of the filter “Expose centre”</translation>
    </message>
    <message>
        <source>tooltip CenterLight Position</source>
        <translation>Position of the filter “Expose centre”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Weicher Kontrast</source>
        <translation>Soft contrast</translation>
    </message>
    <message>
        <source>tooltip SoftContrast Glättung</source>
        <translation>Smoothing of the filter “Soft contrast”</translation>
    </message>
    <message>
        <source>tooltip SoftContrast Stärke</source>
        <translation>Strength of the filter “Soft contrast”</translation>
    </message>
    <message>
        <source>tooltip SoftContrast Maskierung</source>
        <translation>Curve “Masking” of the filter “Soft contrast”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Halftone</source>
        <translation>Halftone</translation>
    </message>
    <message>
        <source>tooltip Halftone Größe</source>
        <translation>Size of the filter “Halftone”</translation>
    </message>
    <message>
        <source>tooltip Halftone Intensität</source>
        <translation>Intensity of the filter “Halftone”</translation>
    </message>
    <message>
        <source>tooltip Halftone Schärfe</source>
        <translation>Sharpness of the filter “Halftone”</translation>
    </message>
    <message>
        <source>Weißkorrektur</source>
        <translation>White correction</translation>
    </message>
    <message>
        <source>Helligkeitsverlauf</source>
        <translation>Brightness gradient</translation>
    </message>
    <message>
        <source>Weiche Kontur</source>
        <translation>Soft contour</translation>
    </message>
    <message>
        <source>Histogramm Abgleich</source>
        <translation>Histogram equalisation</translation>
    </message>
    <message>
        <source>Licht/Schatten anpassen</source>
        <translation>Adjust highlights/shadows</translation>
    </message>
    <message>
        <source>Lichttuner</source>
        <translation>Light tuner</translation>
    </message>
    <message>
        <source>Percentile justieren</source>
        <translation>Adjust percentiles</translation>
    </message>
    <message>
        <source>Vignettierung</source>
        <translation>Vignetting</translation>
    </message>
    <message>
        <source>Tonwerte justieren</source>
        <translation>Adjust levels</translation>
    </message>
    <message>
        <source>Bleach Bypass</source>
        <translation>Bleach bypass</translation>
    </message>
    <message>
        <source>Veiling Glare</source>
        <translation>Veiling glare</translation>
    </message>
    <message>
        <source>Local Contour</source>
        <translation>Local contour</translation>
    </message>
    <message>
        <source>Struktur (Glow)</source>
        <translation>Texture (glow)</translation>
    </message>
    <message>
        <source>Struktur (Spot)</source>
        <translation>Texture (spot)</translation>
    </message>
    <message>
        <source>Struktur (Feuerwerk)</source>
        <translation>Texture (fireworks)</translation>
    </message>
    <message>
        <source>Struktur (Stoffe)</source>
        <translation>Texture (fabrics)</translation>
    </message>
    <message>
        <source>Struktur (Risse)</source>
        <translation>Texture (cracks)</translation>
    </message>
    <message>
        <source>Struktur (Metalle)</source>
        <translation>Texture (metals)</translation>
    </message>
    <message>
        <source>Struktur (Puzzle)</source>
        <translation>Texture (puzzle)</translation>
    </message>
    <message>
        <source>Schwarz-Weiß</source>
        <translation>Black and white</translation>
    </message>
    <message>
        <source>Struktur (Wellen)</source>
        <translation>Texture (waves)</translation>
    </message>
    <message>
        <source>Struktur (Leinen)</source>
        <translation>Texture (linen)</translation>
    </message>
    <message>
        <source>Farbkanal Gradation</source>
        <translation>Colour channel curves</translation>
    </message>
    <message>
        <source>tooltip ColorGradation Rot</source>
        <translation>Curve “Red” of the filter “Colour channel curves”: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip ColorGradation Grün</source>
        <translation>Curve “Green” of the filter “Colour channel curves”: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip ColorGradation Blau</source>
        <translation>Curve “Blue” of the filter “Colour channel curves”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Fotostil: Holga</source>
        <translation>Photo style: Holga</translation>
    </message>
    <message>
        <source>tooltip StyleHolga Intensität</source>
        <translation>Intensity of the filter “Photo style: Holga”</translation>
    </message>
    <message>
        <source>tooltip StyleHolga Helligkeit</source>
        <translation>Brightness of the filter “Photo style: Holga”</translation>
    </message>
    <message>
        <source>tooltip StyleHolga Körnung</source>
        <translation>Grain of the filter “Photo style: Holga”</translation>
    </message>
    <message>
        <source>tooltip StyleHolga Zentrum</source>
        <translation>Centre of the filter “Photo style: Holga”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Fotostil: Lomo</source>
        <translation>Photo style: Lomo</translation>
    </message>
    <message>
        <source>tooltip StyleLomo Intensität</source>
        <translation>Intensity of the filter “Photo style: Lomo”</translation>
    </message>
    <message>
        <source>tooltip StyleLomo Helligkeit</source>
        <translation>Brightness of the filter “Photo style: Lomo”</translation>
    </message>
    <message>
        <source>tooltip StyleLomo Körnung</source>
        <translation>Grain of the filter “Photo style: Lomo”</translation>
    </message>
    <message>
        <source>tooltip StyleLomo Zentrum</source>
        <translation>Centre of the filter “Photo style: Lomo”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Farbleuchtkraft</source>
        <translation>Colour vibrance</translation>
    </message>
    <message>
        <source>tooltip ColorIntensity Stärke</source>
        <translation>Strength of the filter “Colour vibrance”</translation>
    </message>
    <message>
        <source>tooltip ColorIntensity Maskierung</source>
        <translation>Curve “Masking” of the filter “Colour vibrance”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation>Colour temperature</translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>tooltip ColorTemperature Temperatur</source>
        <translation>Temperature of the filter “Colour temperature”</translation>
    </message>
    <message>
        <source>stop:0 #ff8a2a, stop:0.5 #fff4e6, stop:1 #9fc3ff</source>
        <translation>stop:0 #ff8a2a, stop:0.5 #fff4e6, stop:1 #9fc3ff</translation>
    </message>
    <message>
        <source>tooltip ColorTemperature Maskierung</source>
        <translation>Curve “Masking” of the filter “Colour temperature”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Farbtöne anpassen</source>
        <translation>Adjust hues</translation>
    </message>
    <message>
        <source>tooltip HueShift Rot</source>
        <translation>Red of the filter “Adjust hues”</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>tooltip HueShift Gelb</source>
        <translation>Yellow of the filter “Adjust hues”</translation>
    </message>
    <message>
        <source>tooltip HueShift Grün</source>
        <translation>Green of the filter “Adjust hues”</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>tooltip HueShift Cyan</source>
        <translation>Cyan of the filter “Adjust hues”</translation>
    </message>
    <message>
        <source>tooltip HueShift Blau</source>
        <translation>Blue of the filter “Adjust hues”</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>tooltip HueShift Violett</source>
        <translation>Violet of the filter “Adjust hues”</translation>
    </message>
    <message>
        <source>manueller Weißabgleich</source>
        <translation>Manual white balance</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>tooltip Whitebalance Farbe</source>
        <translation>Colour “Colour” of the filter “Manual white balance”: click to choose it</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Colour balance</translation>
    </message>
    <message>
        <source>Cyan-Rot</source>
        <translation>Cyan-red</translation>
    </message>
    <message>
        <source>tooltip ColorBalance Cyan-Rot</source>
        <translation>Cyan-red of the filter “Colour balance”</translation>
    </message>
    <message>
        <source>Magenta-Grün</source>
        <translation>Magenta-green</translation>
    </message>
    <message>
        <source>tooltip ColorBalance Magenta-Grün</source>
        <translation>Magenta-green of the filter “Colour balance”</translation>
    </message>
    <message>
        <source>Gelb-Blau</source>
        <translation>Yellow-blue</translation>
    </message>
    <message>
        <source>tooltip ColorBalance Gelb-Blau</source>
        <translation>Yellow-blue of the filter “Colour balance”</translation>
    </message>
    <message>
        <source>Sepia Tönung</source>
        <translation>Sepia toning</translation>
    </message>
    <message>
        <source>tooltip Sepia Maskierung</source>
        <translation>Curve “Masking” of the filter “Sepia toning”: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip Sepia Farbton</source>
        <translation>Colour “Hue” of the filter “Sepia toning”: click to choose it</translation>
    </message>
    <message>
        <source>Farbpalette</source>
        <translation>Colour palette</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Rot</source>
        <translation>Red of the filter “Colour palette”</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Orange</source>
        <translation>Orange of the filter “Colour palette”</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Gelb</source>
        <translation>Yellow of the filter “Colour palette”</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Grün</source>
        <translation>Green of the filter “Colour palette”</translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation>Sky blue</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Himmelblau</source>
        <translation>Sky blue of the filter “Colour palette”</translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation>Royal blue</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Königsblau</source>
        <translation>Royal blue of the filter “Colour palette”</translation>
    </message>
    <message>
        <source>Lila</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Lila</source>
        <translation>Purple of the filter “Colour palette”</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>tooltip ColorPalette Magenta</source>
        <translation>Magenta of the filter “Colour palette”</translation>
    </message>
    <message>
        <source>Farbverlauf</source>
        <translation>Colour gradient</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>tooltip TiltColor Breite</source>
        <translation>Width of the filter “Colour gradient”</translation>
    </message>
    <message>
        <source>tooltip TiltColor Intensität</source>
        <translation>Intensity of the filter “Colour gradient”</translation>
    </message>
    <message>
        <source>tooltip TiltColor Position</source>
        <translation>Position of the filter “Colour gradient”</translation>
    </message>
    <message>
        <source>tooltip TiltColor Farbton</source>
        <translation>Colour “Hue” of the filter “Colour gradient”: click to choose it</translation>
    </message>
    <message>
        <source>Polfilter</source>
        <translation>Polarising filter</translation>
    </message>
    <message>
        <source>tooltip Polfilter Details</source>
        <translation>Details of the filter “Polarising filter”</translation>
    </message>
    <message>
        <source>tooltip Polfilter Lichter</source>
        <translation>Highlights of the filter “Polarising filter”</translation>
    </message>
    <message>
        <source>tooltip Polfilter Farbe</source>
        <translation>Colour of the filter “Polarising filter”</translation>
    </message>
    <message>
        <source>Chrominanz ausgleichen</source>
        <translation>Balance chrominance</translation>
    </message>
    <message>
        <source>gewogene Farbkanäle</source>
        <translation>Weighted colour channels</translation>
    </message>
    <message>
        <source>Farbkanäle mischen</source>
        <translation>Mix colour channels</translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation>Colour filter</translation>
    </message>
    <message>
        <source>Fotostil: Low-Key</source>
        <translation>Photo style: low key</translation>
    </message>
    <message>
        <source>Fotostil: High-Key</source>
        <translation>Photo style: high key</translation>
    </message>
    <message>
        <source>Fotostil: Cross-Entwicklung</source>
        <translation>Photo style: cross processing</translation>
    </message>
    <message>
        <source>Fotostil: Indian Summer</source>
        <translation>Photo style: Indian summer</translation>
    </message>
    <message>
        <source>Fotostil: Infrarot</source>
        <translation>Photo style: infrared</translation>
    </message>
    <message>
        <source>Fotostil: Lith-Print</source>
        <translation>Photo style: lith print</translation>
    </message>
    <message>
        <source>Fotostil: Buttercream</source>
        <translation>Photo style: buttercream</translation>
    </message>
    <message>
        <source>Fotostil: Orton</source>
        <translation>Photo style: Orton</translation>
    </message>
    <message>
        <source>Fotostil: Dragan</source>
        <translation>Photo style: Dragan</translation>
    </message>
    <message>
        <source>Originalbild einblenden</source>
        <translation>Blend in the original picture</translation>
    </message>
    <message>
        <source>Motive (Halloween)</source>
        <translation>Motifs (Halloween)</translation>
    </message>
    <message>
        <source>Flaggen</source>
        <translation>Flags</translation>
    </message>
    <message>
        <source>Motive (Fußball)</source>
        <translation>Motifs (football)</translation>
    </message>
    <message>
        <source>automatischer lokaler Weißabgleich</source>
        <translation>Automatic local white balance</translation>
    </message>
    <message>
        <source>chromatische Aberrationen korrigieren</source>
        <translation>Correct chromatic aberration</translation>
    </message>
    <message>
        <source>Farbkanal Gamma</source>
        <translation>Colour channel gamma</translation>
    </message>
    <message>
        <source>Farbton hinzumischen</source>
        <translation>Mix in a hue</translation>
    </message>
    <message>
        <source>graue Tinte</source>
        <translation>Grey ink</translation>
    </message>
    <message>
        <source>Farbton Sättigung Belichtung</source>
        <translation>Hue saturation exposure</translation>
    </message>
    <message>
        <source>Farbtöne belichten</source>
        <translation>Expose hues</translation>
    </message>
    <message>
        <source>Licht/Schatten färben</source>
        <translation>Colour highlights/shadows</translation>
    </message>
    <message>
        <source>Negativ</source>
        <translation>Negative</translation>
    </message>
    <message>
        <source>Foto-Reflektor</source>
        <translation>Photo reflector</translation>
    </message>
    <message>
        <source>C64 Farben</source>
        <translation>C64 colours</translation>
    </message>
    <message>
        <source>Tageszeit</source>
        <translation>Time of day</translation>
    </message>
    <message>
        <source>Jahreszeit</source>
        <translation>Season</translation>
    </message>
    <message>
        <source>Color Contrast</source>
        <translation>Colour contrast</translation>
    </message>
    <message>
        <source>Rote Augen</source>
        <translation>Red eyes</translation>
    </message>
    <message>
        <source>manueller RGB-Punkt</source>
        <translation>Manual RGB point</translation>
    </message>
    <message>
        <source>Bildleuchten</source>
        <translation>Picture glow</translation>
    </message>
    <message>
        <source>tooltip ImageBloom Radius</source>
        <translation>Radius of the filter “Picture glow”</translation>
    </message>
    <message>
        <source>tooltip ImageBloom Stärke</source>
        <translation>Strength of the filter “Picture glow”</translation>
    </message>
    <message>
        <source>tooltip ImageBloom Temperatur</source>
        <translation>Temperature of the filter “Picture glow”</translation>
    </message>
    <message>
        <source>tooltip ImageBloom Maskierung</source>
        <translation>Curve “Masking” of the filter “Picture glow”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Gauss-Weichzeichnung</source>
        <translation>Gaussian blur</translation>
    </message>
    <message>
        <source>tooltip GaussSmooth Radius</source>
        <translation>Radius of the filter “Gaussian blur”</translation>
    </message>
    <message>
        <source>Aura</source>
        <translation>Aura</translation>
    </message>
    <message>
        <source>tooltip GaussAura Radius</source>
        <translation>Radius of the filter “Aura”</translation>
    </message>
    <message>
        <source>tooltip GaussAura Intensität</source>
        <translation>Intensity of the filter “Aura”</translation>
    </message>
    <message>
        <source>Abdunkeln</source>
        <translation>Darken</translation>
    </message>
    <message>
        <source>tooltip GaussAura Abdunkeln</source>
        <translation>Darken of the filter “Aura”</translation>
    </message>
    <message>
        <source>Kreis-Weichzeichnung</source>
        <translation>Circular blur</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>tooltip RadialBlur Länge</source>
        <translation>Length of the filter “Circular blur”</translation>
    </message>
    <message>
        <source>tooltip RadialBlur Winkel</source>
        <translation>Angle of the filter “Circular blur”</translation>
    </message>
    <message>
        <source>Bokeh</source>
        <translation>Bokeh</translation>
    </message>
    <message>
        <source>tooltip BokehBlur Typ</source>
        <translation>Type of the filter “Bokeh”</translation>
    </message>
    <message>
        <source>tooltip BokehBlur Unschärfe</source>
        <translation>Blur of the filter “Bokeh”</translation>
    </message>
    <message>
        <source>tooltip BokehBlur Winkel</source>
        <translation>Angle of the filter “Bokeh”</translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation>Glow</translation>
    </message>
    <message>
        <source>tooltip BokehBlur Leuchten</source>
        <translation>Glow of the filter “Bokeh”</translation>
    </message>
    <message>
        <source>tooltip BokehBlur Sättigung</source>
        <translation>Saturation of the filter “Bokeh”</translation>
    </message>
    <message>
        <source>Präzision</source>
        <translation>Precision</translation>
    </message>
    <message>
        <source>tooltip BokehBlur Präzision</source>
        <translation>Precision of the filter “Bokeh”</translation>
    </message>
    <message>
        <source>Warp</source>
        <translation>Warp</translation>
    </message>
    <message>
        <source>tooltip Warp Länge</source>
        <translation>Length of the filter “Warp”</translation>
    </message>
    <message>
        <source>tooltip Warp Leuchten</source>
        <translation>Glow of the filter “Warp”</translation>
    </message>
    <message>
        <source>tooltip Warp Zentrum</source>
        <translation>Centre of the filter “Warp”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip Warp Maskierung</source>
        <translation>Curve “Masking” of the filter “Warp”: drag the points to shape it</translation>
    </message>
    <message>
        <source>gerichtete Weichzeichnung</source>
        <translation>Directional blur</translation>
    </message>
    <message>
        <source>tooltip DirBlur Leuchten</source>
        <translation>Glow of the filter “Directional blur”</translation>
    </message>
    <message>
        <source>Richtung</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>tooltip DirBlur Richtung</source>
        <translation>Direction of the filter “Directional blur”</translation>
    </message>
    <message>
        <source>tooltip DirBlur Maskierung</source>
        <translation>Curve “Masking” of the filter “Directional blur”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Intensives Leuchten</source>
        <translation>Intense glow</translation>
    </message>
    <message>
        <source>tooltip SoftRGBContrast Glättung</source>
        <translation>Smoothing of the filter “Intense glow”</translation>
    </message>
    <message>
        <source>tooltip SoftRGBContrast Leuchten</source>
        <translation>Glow of the filter “Intense glow”</translation>
    </message>
    <message>
        <source>tooltip SoftRGBContrast Maskierung</source>
        <translation>Curve “Masking” of the filter “Intense glow”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Verflüssigen</source>
        <translation>Liquify</translation>
    </message>
    <message>
        <source>Kirlian Weichzeichnung</source>
        <translation>Kirlian blur</translation>
    </message>
    <message>
        <source>Kirlian Leuchten</source>
        <translation>Kirlian glow</translation>
    </message>
    <message>
        <source>Neon Leuchten</source>
        <translation>Neon glow</translation>
    </message>
    <message>
        <source>kantenerhaltende Weichzeichnung</source>
        <translation>Edge-preserving blur</translation>
    </message>
    <message>
        <source>Farbkanal Weichzeichnung</source>
        <translation>Colour channel blur</translation>
    </message>
    <message>
        <source>Farbton Weichzeichnung</source>
        <translation>Hue blur</translation>
    </message>
    <message>
        <source>Fokus</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>Licht-Bokeh</source>
        <translation>Light bokeh</translation>
    </message>
    <message>
        <source>Belichtungsfehler</source>
        <translation>Exposure fault</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Typ</source>
        <translation>Type of the filter “Exposure fault”</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Größe</source>
        <translation>Size of the filter “Exposure fault”</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Winkel</source>
        <translation>Angle of the filter “Exposure fault”</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Intensität</source>
        <translation>Intensity of the filter “Exposure fault”</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Aura</source>
        <translation>Aura of the filter “Exposure fault”</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Farbton</source>
        <translation>Hue of the filter “Exposure fault”</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Sättigung</source>
        <translation>Saturation of the filter “Exposure fault”</translation>
    </message>
    <message>
        <source>tooltip FaultExposure Maskierung</source>
        <translation>Curve “Masking” of the filter “Exposure fault”: drag the points to shape it</translation>
    </message>
    <message>
        <source>Weiches Relief</source>
        <translation>Soft relief</translation>
    </message>
    <message>
        <source>tooltip SoftRelief Radius</source>
        <translation>Radius of the filter “Soft relief”</translation>
    </message>
    <message>
        <source>tooltip SoftRelief Schärfe</source>
        <translation>Sharpness of the filter “Soft relief”</translation>
    </message>
    <message>
        <source>tooltip SoftRelief Glättung</source>
        <translation>Smoothing of the filter “Soft relief”</translation>
    </message>
    <message>
        <source>Farbtonung</source>
        <translation>Colour toning</translation>
    </message>
    <message>
        <source>tooltip SoftRelief Farbtonung</source>
        <translation>Colour toning of the filter “Soft relief”</translation>
    </message>
    <message>
        <source>Lichtquelle</source>
        <translation>Light source</translation>
    </message>
    <message>
        <source>tooltip SoftRelief Lichtquelle</source>
        <translation>Light source of the filter “Soft relief”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip SoftRelief Farbton</source>
        <translation>Colour “Hue” of the filter “Soft relief”: click to choose it</translation>
    </message>
    <message>
        <source>Solarize</source>
        <translation>Solarise</translation>
    </message>
    <message>
        <source>tooltip ColorSolarize Stärke</source>
        <translation>Strength of the filter “Solarise”</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterise</translation>
    </message>
    <message>
        <source>Abstufungen</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>tooltip Posterize Abstufungen</source>
        <translation>Steps of the filter “Posterise”</translation>
    </message>
    <message>
        <source>Rahmen</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>tooltip Border Rundung</source>
        <translation>Roundness of the filter “Frame”</translation>
    </message>
    <message>
        <source>tooltip Border Breite</source>
        <translation>Width of the filter “Frame”</translation>
    </message>
    <message>
        <source>Randfarbe</source>
        <translation>Edge colour</translation>
    </message>
    <message>
        <source>tooltip Border Randfarbe</source>
        <translation>Colour “Edge colour” of the filter “Frame”: click to choose it</translation>
    </message>
    <message>
        <source>Struktur (Filmrahmen)</source>
        <translation>Texture (film frame)</translation>
    </message>
    <message>
        <source>tooltip StructureFilmframe Typ</source>
        <translation>Type of the filter “Texture (film frame)”</translation>
    </message>
    <message>
        <source>tooltip StructureFilmframe Intensität</source>
        <translation>Intensity of the filter “Texture (film frame)”</translation>
    </message>
    <message>
        <source>Lichtschein</source>
        <translation>Light halo</translation>
    </message>
    <message>
        <source>tooltip LensGlow Intensität</source>
        <translation>Intensity of the filter “Light halo”</translation>
    </message>
    <message>
        <source>tooltip LensGlow Größe</source>
        <translation>Size of the filter “Light halo”</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>tooltip LensGlow Form</source>
        <translation>Shape of the filter “Light halo”</translation>
    </message>
    <message>
        <source>Strahlen</source>
        <translation>Rays</translation>
    </message>
    <message>
        <source>tooltip LensGlow Strahlen</source>
        <translation>Rays of the filter “Light halo”</translation>
    </message>
    <message>
        <source>tooltip LensGlow Stärke</source>
        <translation>Strength of the filter “Light halo”</translation>
    </message>
    <message>
        <source>tooltip LensGlow Farbton</source>
        <translation>Colour “Hue” of the filter “Light halo”: click to choose it</translation>
    </message>
    <message>
        <source>tooltip LensGlow Lichtquelle</source>
        <translation>Light source of the filter “Light halo”: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Polygonize</source>
        <translation>Polygonise</translation>
    </message>
    <message>
        <source>Lichtrahmen</source>
        <translation>Light frame</translation>
    </message>
    <message>
        <source>Foto Themen-Mosaik</source>
        <translation>Photo theme mosaic</translation>
    </message>
    <message>
        <source>Foto Mosaik</source>
        <translation>Photo mosaic</translation>
    </message>
    <message>
        <source>Kreidezeichnung</source>
        <translation>Chalk drawing</translation>
    </message>
    <message>
        <source>Blitz</source>
        <translation>Lightning</translation>
    </message>
    <message>
        <source>Feuer</source>
        <translation>Fire</translation>
    </message>
    <message>
        <source>Rauch</source>
        <translation>Smoke</translation>
    </message>
    <message>
        <source>Pinselstriche</source>
        <translation>Brush strokes</translation>
    </message>
    <message>
        <source>Schraffur</source>
        <translation>Hatching</translation>
    </message>
    <message>
        <source>Buntstiftzeichnung</source>
        <translation>Coloured pencil drawing</translation>
    </message>
    <message>
        <source>Lichtzeichnung</source>
        <translation>Light drawing</translation>
    </message>
    <message>
        <source>Gemälde</source>
        <translation>Painting</translation>
    </message>
    <message>
        <source>künstlerischer Kantenverstärker</source>
        <translation>Artistic edge enhancer</translation>
    </message>
    <message>
        <source>Wachsbild</source>
        <translation>Wax picture</translation>
    </message>
    <message>
        <source>Folie</source>
        <translation>Foil</translation>
    </message>
    <message>
        <source>Comic-Stil</source>
        <translation>Comic style</translation>
    </message>
    <message>
        <source>Bleistiftzeichnung</source>
        <translation>Pencil drawing</translation>
    </message>
    <message>
        <source>Tilt Shift</source>
        <translation>Tilt-shift</translation>
    </message>
    <message>
        <source>Unter Wasser</source>
        <translation>Under water</translation>
    </message>
    <message>
        <source>Wave Distort</source>
        <translation>Wave distortion</translation>
    </message>
    <message>
        <source>Sin City</source>
        <translation>Sin City</translation>
    </message>
    <message>
        <source>Sin City Invers</source>
        <translation>Sin City inverted</translation>
    </message>
    <message>
        <source>Nebel</source>
        <translation>Fog</translation>
    </message>
    <message>
        <source>Sternenhimmel</source>
        <translation>Starry sky</translation>
    </message>
    <message>
        <source>Mond</source>
        <translation>Moon</translation>
    </message>
    <message>
        <source>Würfel</source>
        <translation>Cubes</translation>
    </message>
    <message>
        <source>Linsenreflexion</source>
        <translation>Lens flare</translation>
    </message>
    <message>
        <source>Regen</source>
        <translation>Rain</translation>
    </message>
    <message>
        <source>Regenbogen</source>
        <translation>Rainbow</translation>
    </message>
    <message>
        <source>Bubble-Tea</source>
        <translation>Bubble tea</translation>
    </message>
    <message>
        <source>Pinselzeichnung</source>
        <translation>Brush drawing</translation>
    </message>
    <message>
        <source>Barock Gemälde</source>
        <translation>Baroque painting</translation>
    </message>
    <message>
        <source>Mandelbrot</source>
        <translation>Mandelbrot</translation>
    </message>
    <message>
        <source>Schnee</source>
        <translation>Snow</translation>
    </message>
    <message>
        <source>Luftblasen</source>
        <translation>Air bubbles</translation>
    </message>
    <message>
        <source>Seifenblasen</source>
        <translation>Soap bubbles</translation>
    </message>
    <message>
        <source>Polarlicht</source>
        <translation>Aurora</translation>
    </message>
    <message>
        <source>Pop-Art</source>
        <translation>Pop art</translation>
    </message>
    <message>
        <source>Psychedelic</source>
        <translation>Psychedelic</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorClouds Radius</source>
        <translation>Size of the colour clouds that are smoothed: larger values also remove large-scale colour noise</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>low</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorClouds Stärke</source>
        <translation>How firmly the colour clouds are evened out towards the surrounding colour</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorClouds Maskierung</source>
        <translation>Curve that sets how strongly “Denoise colour clouds” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumUHD Schärfe</source>
        <translation>How much sharpness is kept while removing brightness noise: soft removes more noise</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumUHD Qualität</source>
        <translation>Thoroughness of the noise analysis: higher values give cleaner areas but take longer</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumUHD Maskierung</source>
        <translation>Curve that sets how strongly “Denoise luminance (UHD)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>Grenzwert</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseGapfill Grenzwert</source>
        <translation>How far a pixel must differ from its neighbours to count as noise and be filled in</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation>Iterations</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseGapfill Iterationen</source>
        <translation>How many times in a row the detected noise is filled in</translation>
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
        <translation>Smooth</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseGapfill Glätten</source>
        <translation>How strongly the filled-in spots are blended with their surroundings</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseGapfill Maskierung</source>
        <translation>Curve that sets how strongly “Denoise (gap fill)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseRecover Radius</source>
        <translation>Size of the details that are brought back after denoising</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseRecover Intensität</source>
        <translation>How strongly lost details are brought back into the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseRecover Maskierung</source>
        <translation>Curve that sets how strongly “Restore details” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseColor Radius</source>
        <translation>Area over which the colour noise is averaged</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseColor Intensität</source>
        <translation>How strongly the colour noise is removed; the brightness stays unchanged</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseColor Maskierung</source>
        <translation>Curve that sets how strongly “Denoise (colour)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseFlatten Radius</source>
        <translation>Size of the areas that are smoothed</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseFlatten Intensität</source>
        <translation>How strongly even areas are smoothed; edges are kept</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseFlatten Maskierung</source>
        <translation>Curve that sets how strongly “Denoise (smooth areas)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseBanding Radius</source>
        <translation>Width of the bands and steps in gradients that are smoothed</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseBanding Intensität</source>
        <translation>How strongly steps in gradients are smoothed into soft transitions</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseBanding Maskierung</source>
        <translation>Curve that sets how strongly “Denoise (banding)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelEnhance Radius</source>
        <translation>Size of the surroundings against which edges are enhanced: larger values bring out coarser structures</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelEnhance Makrodetail</source>
        <translation>Enhances large structures and edges in the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelEnhance Mikrodetail</source>
        <translation>Enhances fine details and textures in the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelEnhance Maskierung</source>
        <translation>Curve that sets how strongly “Edge enhancer” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorEnhance Radius</source>
        <translation>Size of the surroundings against which the edges of the chosen hue are enhanced</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorEnhance Makrodetail</source>
        <translation>Enhances large structures in the chosen hue</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorEnhance Mikrodetail</source>
        <translation>Enhances fine details in the chosen hue</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorEnhance Farbton</source>
        <translation>Hue whose edges and details are enhanced: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften Radius</source>
        <translation>Area within which noise is smoothed along the gradients of the picture</translation>
    </message>
    <message>
        <source>Konturen</source>
        <translation>Contours</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften Konturen</source>
        <translation>How well contours are spared while smoothing</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften Stärke</source>
        <translation>How strongly the picture is smoothed</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften Qualität</source>
        <translation>Precision of the calculation: higher values smooth more cleanly but take longer</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften Maskierung</source>
        <translation>Curve that sets how strongly “Denoise (soften)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen Radius</source>
        <translation>Size of the details that are sharpened along the gradients of the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen Konturen</source>
        <translation>How strongly contours are sharpened compared with fine textures</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen Stärke</source>
        <translation>How strongly the picture is sharpened</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen Qualität</source>
        <translation>Precision of the calculation: higher values sharpen more cleanly but take longer</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen Maskierung</source>
        <translation>Curve that sets how strongly “Sharpen HD gradient” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDSharpen Stärke</source>
        <translation>How strongly the colour edges are sharpened</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDSharpen Qualität</source>
        <translation>Precision of the calculation: higher values sharpen more cleanly but take longer</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDSharpen Maskierung</source>
        <translation>Curve that sets how strongly “Sharpen chrominance (HD)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDLumSharpen Stärke</source>
        <translation>How strongly the brightness edges are sharpened; the colours stay unchanged</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDLumSharpen Qualität</source>
        <translation>Precision of the calculation: higher values sharpen more cleanly but take longer</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDLumSharpen Maskierung</source>
        <translation>Curve that sets how strongly “Sharpen luminance (HD)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUHDLumSharpen Stärke</source>
        <translation>How strongly the brightness edges are sharpened; the colours stay unchanged</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUHDLumSharpen Qualität</source>
        <translation>Thoroughness of the calculation: higher values sharpen more cleanly but take longer</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUHDLumSharpen Maskierung</source>
        <translation>Curve that sets how strongly “Sharpen luminance (UHD)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseAverage Schärfe</source>
        <translation>How much sharpness is kept while averaging out the noise: soft removes more noise</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseAverage Maskierung</source>
        <translation>Curve that sets how strongly “Denoise” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMedian Schärfe</source>
        <translation>How much sharpness the median filter keeps: soft removes more noise and single outliers</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMedian Maskierung</source>
        <translation>Curve that sets how strongly “Denoise (median)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseVariance Radius</source>
        <translation>Area within which the variation of the pixels is measured to tell noise from detail</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseVariance Schärfe</source>
        <translation>How much sharpness is kept while denoising: soft removes more noise</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseVariance Maskierung</source>
        <translation>Curve that sets how strongly “Denoise (variance)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseIterative Radius</source>
        <translation>Area that is smoothed in each pass</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseIterative Iterationen</source>
        <translation>Number of passes: more passes remove more noise</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseIterative Schärfe</source>
        <translation>How much sharpness is kept while denoising: soft removes more noise</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseIterative Maskierung</source>
        <translation>Curve that sets how strongly “Denoise (iterative)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseHD Schärfe</source>
        <translation>How much colour sharpness is kept while removing colour noise: soft removes more noise</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseHD Qualität</source>
        <translation>Precision of the calculation: higher values denoise more cleanly but take longer</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseHD Maskierung</source>
        <translation>Curve that sets how strongly “Denoise chrominance (HD)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumHD Schärfe</source>
        <translation>How much sharpness is kept while removing brightness noise: soft removes more noise</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumHD Qualität</source>
        <translation>Precision of the calculation: higher values denoise more cleanly but take longer</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumHD Maskierung</source>
        <translation>Curve that sets how strongly “Denoise luminance (HD)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumIterHD Schärfe</source>
        <translation>How much sharpness each pass keeps: soft removes more noise</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumIterHD Qualität</source>
        <translation>Precision of each pass: higher values denoise more cleanly but take longer</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumIterHD Iterationen</source>
        <translation>Number of passes in which the brightness noise is removed step by step</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumIterHD Maskierung</source>
        <translation>Curve that sets how strongly “Denoise luminance (HD iterative)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>Korrektur</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRemoveArtifacts Korrektur</source>
        <translation>How strongly block and compression artefacts are smoothed</translation>
    </message>
    <message>
        <source>Streuung</source>
        <translation>Scatter</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRemoveArtifacts Streuung</source>
        <translation>Size of the area over which the artefacts are spread and evened out</translation>
    </message>
    <message>
        <source>Dither</source>
        <translation>Dither</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRemoveArtifacts Dither</source>
        <translation>Fine random noise that hides hard steps left after the correction</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirSharpen Stärke</source>
        <translation>How strongly the motion blur along the chosen direction is taken back</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirSharpen Richtung</source>
        <translation>Direction of the motion blur: draw the line in the picture along the shake</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirSharpen Maskierung</source>
        <translation>Curve that sets how strongly “Reduce motion blur” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelErode Qualität</source>
        <translation>Reach of the erosion: higher values let dark areas grow further into light ones</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelErode Schärfe</source>
        <translation>How hard the edges of the grown dark areas are</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelErode Maskierung</source>
        <translation>Curve that sets how strongly “Erosion” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDilate Qualität</source>
        <translation>Reach of the dilation: higher values let light areas grow further into dark ones</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDilate Schärfe</source>
        <translation>How hard the edges of the grown light areas are</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDilate Maskierung</source>
        <translation>Curve that sets how strongly “Dilation” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDoppler Qualität</source>
        <translation>Precision of the double-image effect: higher values give finer transitions</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDoppler Schärfe</source>
        <translation>How sharp the shifted copies of the picture appear: soft lets them blur</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDoppler Maskierung</source>
        <translation>Curve that sets how strongly “Doppler” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddFrame Zoom</source>
        <translation>How much the subject is shrunk; the edge that becomes free is filled</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddFrame Zentrum</source>
        <translation>Spot where the shrunk subject is placed: click in the picture to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMagnet Stärke</source>
        <translation>Whether the picture is pulled towards the centre or pushed away from it, and how strongly</translation>
    </message>
    <message>
        <source>anziehen</source>
        <translation>attract</translation>
    </message>
    <message>
        <source>abstoßen</source>
        <translation>repel</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMagnet Größe</source>
        <translation>Size of the area around the centre that the magnet distorts</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMagnet Zoom</source>
        <translation>Enlarges the picture so that no empty edges appear</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMagnet Zentrum</source>
        <translation>Centre of the magnet: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Struktur</source>
        <translation>Texture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGlasStruct Struktur</source>
        <translation>Grain of the glass texture: coarse gives large bumps, fine gives small ones</translation>
    </message>
    <message>
        <source>grob</source>
        <translation>coarse</translation>
    </message>
    <message>
        <source>fein</source>
        <translation>fine</translation>
    </message>
    <message>
        <source>Brechung</source>
        <translation>Refraction</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGlasStruct Brechung</source>
        <translation>How strongly the glass distorts the picture behind it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGlasStruct Lichtquelle</source>
        <translation>Direction from which the light falls on the glass pane: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTwirl Größe</source>
        <translation>Size of the swirl around the centre</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTwirl Twist</source>
        <translation>How strongly and in which direction the picture is twisted</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTwirl Zoom</source>
        <translation>Enlarges the picture so that no empty edges appear</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTwirl Zentrum</source>
        <translation>Centre of the swirl: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>White</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection Weiß</source>
        <translation>Shifts the light, nearly white tones lighter or darker</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection Cyan</source>
        <translation>Removes cyan from the light tones or adds it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection Magenta</source>
        <translation>Removes magenta from the light tones or adds it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection Gelb</source>
        <translation>Removes yellow from the light tones or adds it</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection Schwarz</source>
        <translation>Shifts the dark, nearly black tones lighter or darker</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltGamma Helligkeit</source>
        <translation>Whether the gradient lightens or darkens the picture on one side of the line, and how strongly</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>light</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation>Softness</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltGamma Weichheit</source>
        <translation>Width of the transition between the changed and the unchanged area</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltGamma Position</source>
        <translation>Position and direction of the brightness gradient: draw the line in the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContour Glättung</source>
        <translation>Width of the contours that are softened or brought out</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContour Stärke</source>
        <translation>Negative values soften contours, positive values bring them out</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContour Maskierung</source>
        <translation>Curve that sets how strongly “Soft contour” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHistogramEqualize Stärke</source>
        <translation>How strongly the brightness values are spread evenly over the whole tonal range</translation>
    </message>
    <message>
        <source>Lichter abschneiden</source>
        <translation>Clip highlights</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightShadow Lichter abschneiden</source>
        <translation>Brightness above which the highlights are set to white</translation>
    </message>
    <message>
        <source>Schatten abschneiden</source>
        <translation>Clip shadows</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightShadow Schatten abschneiden</source>
        <translation>Brightness below which the shadows are set to black</translation>
    </message>
    <message>
        <source>Lichter anpassen</source>
        <translation>Adjust highlights</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightShadow Lichter anpassen</source>
        <translation>Makes the highlights lighter or darker</translation>
    </message>
    <message>
        <source>Schatten anpassen</source>
        <translation>Adjust shadows</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightShadow Schatten anpassen</source>
        <translation>Makes the shadows lighter or darker</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightTuner Radius</source>
        <translation>Size of the surroundings by which the brightness is evened out locally</translation>
    </message>
    <message>
        <source>Lichtschärfe</source>
        <translation>Light sharpness</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightTuner Lichtschärfe</source>
        <translation>How sharp the borders between light and dark areas stay</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightTuner Position</source>
        <translation>Spot in the picture whose brightness serves as the reference: click in the picture to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelpercentbwpoint Schatten</source>
        <translation>Share of the darkest pixels that is set to black</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Midtones</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelpercentbwpoint Mitteltöne</source>
        <translation>Share of the pixels that should fall on middle grey: shifts the midtones lighter or darker</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelpercentbwpoint Lichter</source>
        <translation>Share of the brightest pixels that is set to white</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette Intensität</source>
        <translation>Whether the edges of the picture are lightened or darkened, and how strongly</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette Schärfe</source>
        <translation>How hard the transition from the middle of the picture to the vignetted edge is</translation>
    </message>
    <message>
        <source>Seitenverhältnis</source>
        <translation>Aspect ratio</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette Seitenverhältnis</source>
        <translation>Shape of the vignette: round or following the aspect ratio of the picture</translation>
    </message>
    <message>
        <source>rund</source>
        <translation>round</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette Position</source>
        <translation>Centre of the vignette: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette Farbton</source>
        <translation>Colour with which the edges are tinted: click to choose it</translation>
    </message>
    <message>
        <source>tiefe Schatten</source>
        <translation>Deep shadows</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance tiefe Schatten</source>
        <translation>Makes the deepest shadows lighter or darker</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance Schatten</source>
        <translation>Makes the shadows lighter or darker</translation>
    </message>
    <message>
        <source>helle Schatten</source>
        <translation>Light shadows</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance helle Schatten</source>
        <translation>Makes the light shadows lighter or darker</translation>
    </message>
    <message>
        <source>dunkle Mitteltöne</source>
        <translation>Dark midtones</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance dunkle Mitteltöne</source>
        <translation>Makes the dark midtones lighter or darker</translation>
    </message>
    <message>
        <source>helle Mitteltöne</source>
        <translation>Light midtones</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance helle Mitteltöne</source>
        <translation>Makes the light midtones lighter or darker</translation>
    </message>
    <message>
        <source>dunkle Lichter</source>
        <translation>Dark highlights</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance dunkle Lichter</source>
        <translation>Makes the dark highlights lighter or darker</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance Lichter</source>
        <translation>Makes the highlights lighter or darker</translation>
    </message>
    <message>
        <source>helle Lichter</source>
        <translation>Bright highlights</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance helle Lichter</source>
        <translation>Makes the brightest highlights lighter or darker</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBleachBypass Stärke</source>
        <translation>How strongly the high-contrast, desaturated bleach bypass look is applied</translation>
    </message>
    <message>
        <source>Entfärbung</source>
        <translation>Desaturation</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBleachBypass Entfärbung</source>
        <translation>How much the colours are washed out in the process</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBleachBypass Maskierung</source>
        <translation>Curve that sets how strongly “Bleach bypass” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVeilingGlare Radius</source>
        <translation>How far the stray light spreads around bright areas of the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVeilingGlare Stärke</source>
        <translation>How strongly the stray light is removed to win back contrast and clarity</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVeilingGlare Maskierung</source>
        <translation>Curve that sets how strongly “Veiling glare” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContour Radius</source>
        <translation>Size of the surroundings against which local contours are brought out</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContour Stärke</source>
        <translation>Positive values bring out the local contours, negative values soften them</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContour Maskierung</source>
        <translation>Curve that sets how strongly “Local contour” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Typ</source>
        <translation>Chooses the pattern for “Texture (glow)”: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Größe</source>
        <translation>Size of the glow pattern in the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Winkel</source>
        <translation>Rotation of the glow pattern</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Intensität</source>
        <translation>How brightly the glow pattern is laid over the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Farbton</source>
        <translation>Shifts the hue of the glow pattern</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Sättigung</source>
        <translation>Makes the colours of the glow pattern stronger or paler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Position</source>
        <translation>Centre of the glow pattern: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow Maskierung</source>
        <translation>Curve that sets how strongly “Texture (glow)” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot Typ</source>
        <translation>Chooses the pattern for “Texture (spot)”: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot Größe</source>
        <translation>Size of the light spot in the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot Winkel</source>
        <translation>Rotation of the light spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot Intensität</source>
        <translation>How brightly the light spot is laid over the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot Sättigung</source>
        <translation>Makes the colours of the light spot stronger or paler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot Position</source>
        <translation>Centre of the light spot: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot Farbton</source>
        <translation>Colour with which the light spot is tinted: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Typ</source>
        <translation>Chooses the pattern for “Texture (fireworks)”: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Größe</source>
        <translation>Size of the fireworks in the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Winkel</source>
        <translation>Rotation of the fireworks</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Intensität</source>
        <translation>How brightly the fireworks are laid over the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Farbton</source>
        <translation>Shifts the hue of the fireworks</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Sättigung</source>
        <translation>Makes the colours of the fireworks stronger or paler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Zufall</source>
        <translation>Seed of the randomness: every value spreads the fireworks differently</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework Position</source>
        <translation>Centre of the fireworks: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCloth Typ</source>
        <translation>Chooses the pattern for “Texture (fabrics)”: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCloth Feinheit</source>
        <translation>Scale of the fabric pattern: higher values give a finer weave</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCloth Prägung</source>
        <translation>How deeply the fabric pattern is embossed into the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCloth Unschärfe</source>
        <translation>Softens the fabric pattern</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCrack Typ</source>
        <translation>Chooses the pattern for “Texture (cracks)”: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCrack Feinheit</source>
        <translation>Scale of the crack pattern: higher values give finer cracks</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCrack Prägung</source>
        <translation>How deeply the cracks are embossed into the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCrack Unschärfe</source>
        <translation>Softens the crack pattern</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal Typ</source>
        <translation>Chooses the pattern for “Texture (metals)”: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal Feinheit</source>
        <translation>Scale of the metal texture: higher values give a finer surface</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal Prägung</source>
        <translation>How deeply the metal texture is embossed into the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal Unschärfe</source>
        <translation>Softens the metal texture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal Lichtquelle</source>
        <translation>Direction from which the light falls on the metal surface: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePuzzle Typ</source>
        <translation>Chooses the pattern for “Texture (puzzle)”: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePuzzle Feinheit</source>
        <translation>Size of the puzzle pieces: higher values give more, smaller pieces</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePuzzle Prägung</source>
        <translation>How deeply the joints between the puzzle pieces are embossed into the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePuzzle Lichtquelle</source>
        <translation>Direction from which the light falls on the puzzle: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBlackWhite Radius</source>
        <translation>Size of the surroundings by which the grey tones are weighted locally</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBlackWhite Weißpunkt</source>
        <translation>Brightness above which the grey tones turn white</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBlackWhite Maskierung</source>
        <translation>Curve that sets how strongly “Black and white” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureWave Typ</source>
        <translation>Chooses the pattern for “Texture (waves)”: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureWave Prägung</source>
        <translation>How deeply the wave pattern is embossed into the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureWave Unschärfe</source>
        <translation>Softens the wave pattern</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureWave Lichtquelle</source>
        <translation>Direction from which the light falls on the waves: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLinen Typ</source>
        <translation>Chooses the pattern for “Texture (linen)”: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLinen Feinheit</source>
        <translation>Scale of the linen weave: higher values give a finer weave</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLinen Prägung</source>
        <translation>How deeply the linen weave is embossed into the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLinen Unschärfe</source>
        <translation>Softens the linen weave</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBalanceChroma Stärke</source>
        <translation>How strongly the colour saturation is evened out across the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBalanceChroma Iterationen</source>
        <translation>Number of balancing passes: more passes even out more thoroughly</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBalanceChroma Maskierung</source>
        <translation>Curve that sets how strongly “Balance chrominance” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip CO WeighedRGB SpreizungR</source>
        <translation>Stretches the red channel between its darkest and brightest value</translation>
    </message>
    <message>
        <source>tooltip CO WeighedRGB SpreizungG</source>
        <translation>Stretches the green channel between its darkest and brightest value</translation>
    </message>
    <message>
        <source>tooltip CO WeighedRGB SpreizungB</source>
        <translation>Stretches the blue channel between its darkest and brightest value</translation>
    </message>
    <message>
        <source>Rot-Grün</source>
        <translation>Red-green</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorExchange Rot-Grün</source>
        <translation>Mixes the red and green channels: towards the middle the two channels swap content</translation>
    </message>
    <message>
        <source>Rot-Blau</source>
        <translation>Red-blue</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorExchange Rot-Blau</source>
        <translation>Mixes the red and blue channels: towards the middle the two channels swap content</translation>
    </message>
    <message>
        <source>Grün-Blau</source>
        <translation>Green-blue</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorExchange Grün-Blau</source>
        <translation>Mixes the green and blue channels: towards the middle the two channels swap content</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorFilter Farbton</source>
        <translation>Colour of the filter, placed in front of the lens like a coloured glass</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorFilter Intensität</source>
        <translation>How strongly the colour filter tints the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorFilter Entfärbung</source>
        <translation>How much of the original colour is removed before tinting</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLowKey Intensität</source>
        <translation>How strongly the picture is turned into the dark low-key style with few bright accents</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLowKey Details</source>
        <translation>How clearly the details in the dark areas are kept</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLowKey Farbe</source>
        <translation>Makes the colours stronger or takes them back towards black and white</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLowKey Glättung</source>
        <translation>How soft the transitions between light and shadow become</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey Intensität</source>
        <translation>How strongly the picture is turned into the bright high-key style with few shadows</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey Details</source>
        <translation>How clearly the details in the bright areas are kept</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey Farbe</source>
        <translation>Makes the colours stronger or takes them back towards black and white</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey Glättung</source>
        <translation>How soft the transitions between light and shadow become</translation>
    </message>
    <message>
        <source>Bleichen</source>
        <translation>Bleach</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey Bleichen</source>
        <translation>How strongly the light tones are bleached towards white</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross Rot</source>
        <translation>Shifts the red channel towards more or less red, as in cross processing</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross Grün</source>
        <translation>Shifts the green channel towards more or less green, as in cross processing</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross Blau</source>
        <translation>Shifts the blue channel towards more or less blue, as in cross processing</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross Helligkeit</source>
        <translation>Makes the picture lighter or darker</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross Körnung</source>
        <translation>How much film grain is added to the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross Vignette</source>
        <translation>Darkens or lightens the edges of the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer Intensität</source>
        <translation>How strongly the warm autumn colours of the Indian summer look are applied</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer Helligkeit</source>
        <translation>Makes the picture lighter or darker</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer Sättigung</source>
        <translation>Makes the colours stronger or paler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer Körnung</source>
        <translation>How much film grain is added to the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer Leuchten</source>
        <translation>How strongly the bright areas glow softly</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleInfrared Intensität</source>
        <translation>How strongly the look of infrared film, with bright foliage and a dark sky, is applied</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleInfrared Helligkeit</source>
        <translation>Makes the picture lighter or darker</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleInfrared Körnung</source>
        <translation>How much film grain is added to the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLithPrint Intensität</source>
        <translation>How strongly the lith print look, with hard shadows and soft, tinted highlights, is applied</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLithPrint Helligkeit</source>
        <translation>Makes the picture lighter or darker</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLithPrint Körnung</source>
        <translation>How much film grain is added to the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLithPrint Farbton</source>
        <translation>Colour with which the print is toned: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleButtercream Intensität</source>
        <translation>How strongly the soft, creamy pastel look is applied</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleButtercream Helligkeit</source>
        <translation>Makes the picture lighter or darker</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleButtercream Körnung</source>
        <translation>How much film grain is added to the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleButtercream Farbton</source>
        <translation>Colour with which the picture is tinted: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleOrton Intensität</source>
        <translation>How strongly a blurred, overexposed copy is laid over the picture to make it glow dreamily</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleOrton Helligkeit</source>
        <translation>Makes the picture lighter or darker</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleOrton Körnung</source>
        <translation>How much film grain is added to the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleDragan Intensität</source>
        <translation>How strongly the hard, detailed and desaturated portrait look is applied</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleDragan Helligkeit</source>
        <translation>Makes the picture lighter or darker</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleDragan Detail</source>
        <translation>How strongly fine details and skin textures are brought out</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleDragan Farbe</source>
        <translation>How much of the original colour is kept</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOriginalBlend Intensität</source>
        <translation>How strongly the unprocessed original picture is blended back in; negative values blend it in inverted</translation>
    </message>
    <message>
        <source>invers</source>
        <translation>inverse</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOriginalBlend Maskierung</source>
        <translation>Curve that sets how strongly “Blend in the original picture” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHWMotiv Typ</source>
        <translation>Chooses the Halloween motif that is placed in the picture: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHWMotiv Intensität</source>
        <translation>How clearly the motif appears over the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlags Typ</source>
        <translation>Chooses the flag that is laid over the picture: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlags Intensität</source>
        <translation>How clearly the flag appears over the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMotiv Typ</source>
        <translation>Chooses the football motif that is placed in the picture: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMotiv Intensität</source>
        <translation>How clearly the motif appears over the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalWhitebalance Radius</source>
        <translation>Size of the areas for which the white balance is worked out separately</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalWhitebalance Stärke</source>
        <translation>How strongly colour casts in the individual areas of the picture are neutralised</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticAberration Radius</source>
        <translation>Width of the colour fringes along edges that are removed</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticAberration Schärfe</source>
        <translation>How sharp the edges stay after the colour fringes are removed</translation>
    </message>
    <message>
        <source>Gamma Rotanteil</source>
        <translation>Red gamma</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGammaColor Gamma Rotanteil</source>
        <translation>Changes the gamma of the red channel: raises or lowers red mainly in the midtones</translation>
    </message>
    <message>
        <source>geringer</source>
        <translation>lower</translation>
    </message>
    <message>
        <source>stärker</source>
        <translation>higher</translation>
    </message>
    <message>
        <source>Gamma Grünanteil</source>
        <translation>Green gamma</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGammaColor Gamma Grünanteil</source>
        <translation>Changes the gamma of the green channel: raises or lowers green mainly in the midtones</translation>
    </message>
    <message>
        <source>Gamma Blauanteil</source>
        <translation>Blue gamma</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGammaColor Gamma Blauanteil</source>
        <translation>Changes the gamma of the blue channel: raises or lowers blue mainly in the midtones</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorMix Stärke</source>
        <translation>How strongly the chosen hue is mixed into the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorMix Farbton</source>
        <translation>Hue that is mixed into the picture: click to choose it</translation>
    </message>
    <message>
        <source>Bleichung</source>
        <translation>Bleaching</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTint Bleichung</source>
        <translation>How strongly the colours are bleached into grey, ink-like tones</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTint Maskierung</source>
        <translation>Curve that sets how strongly “Grey ink” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip LI HSL Farbton</source>
        <translation>Turns all hues of the picture around the colour wheel</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHSL Sättigung</source>
        <translation>Makes the colours stronger or paler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHSL Belichtung</source>
        <translation>Makes the picture lighter or darker without changing the hues</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHSL Maskierung</source>
        <translation>Curve that sets how strongly “Hue saturation exposure” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip LI HueExpose Farbton</source>
        <translation>Makes all parts of the picture in this hue lighter or darker</translation>
    </message>
    <message>
        <source>Lichter färben</source>
        <translation>Colour highlights</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorLightShadow Lichter färben</source>
        <translation>Shifts the colour balance of the highlights: above 100 % their colours grow stronger, below it paler</translation>
    </message>
    <message>
        <source>Schatten färben</source>
        <translation>Colour shadows</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorLightShadow Schatten färben</source>
        <translation>Shifts the colour balance of the shadows: above 100 % their colours grow stronger, below it paler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddReflector Position</source>
        <translation>Spot from which the reflector throws extra light on the subject: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddReflector Farbe</source>
        <translation>Colour of the reflector light, such as gold for warm or silver for neutral light: click to choose it</translation>
    </message>
    <message>
        <source>Raster</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelC64 Raster</source>
        <translation>Pixel size of the coarse grid in the colours of a home computer</translation>
    </message>
    <message>
        <source>Uhrzeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDaytime Uhrzeit</source>
        <translation>Time of day whose light the picture takes on: from night through dawn and dusk to midday light</translation>
    </message>
    <message>
        <source>0 Uhr</source>
        <translation>00:00</translation>
    </message>
    <message>
        <source>24 Uhr</source>
        <translation>24:00</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDaytime Maskierung</source>
        <translation>Curve that sets how strongly “Time of day” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelYeartime Tag</source>
        <translation>Day of the year whose mood and colours the picture takes on, from winter through summer back to winter</translation>
    </message>
    <message>
        <source>Winter</source>
        <translation>winter</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorContrast Radius</source>
        <translation>Size of the surroundings against which the colour contrast is raised locally</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorContrast Stärke</source>
        <translation>How strongly neighbouring colours stand apart from each other; negative values even them out</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorContrast Maskierung</source>
        <translation>Curve that sets how strongly “Colour contrast” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRedEyes Korrektur</source>
        <translation>How strongly red pupils are darkened and desaturated</translation>
    </message>
    <message>
        <source>Dunkelrot</source>
        <translation>Dark red</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint Dunkelrot</source>
        <translation>Black point of the red channel: red values below it turn black</translation>
    </message>
    <message>
        <source>Hellrot</source>
        <translation>Light red</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint Hellrot</source>
        <translation>White point of the red channel: red values above it reach full red</translation>
    </message>
    <message>
        <source>Dunkelgrün</source>
        <translation>Dark green</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint Dunkelgrün</source>
        <translation>Black point of the green channel: green values below it turn black</translation>
    </message>
    <message>
        <source>Hellgrün</source>
        <translation>Light green</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint Hellgrün</source>
        <translation>White point of the green channel: green values above it reach full green</translation>
    </message>
    <message>
        <source>Dunkelblau</source>
        <translation>Dark blue</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint Dunkelblau</source>
        <translation>Black point of the blue channel: blue values below it turn black</translation>
    </message>
    <message>
        <source>Hellblau</source>
        <translation>Light blue</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint Hellblau</source>
        <translation>White point of the blue channel: blue values above it reach full blue</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFluidKirlian Glättung</source>
        <translation>How strongly the picture is smoothed before the direction of flow is worked out</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFluidKirlian Länge</source>
        <translation>How far the colours run downwards</translation>
    </message>
    <message>
        <source>Kohäsion</source>
        <translation>Cohesion</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFluidKirlian Kohäsion</source>
        <translation>How closely the flow lines follow the contours of the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftKirlian Glättung</source>
        <translation>How strongly the picture is smoothed before the direction of flow is worked out</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftKirlian Länge</source>
        <translation>Length of the flow lines along which the colours are averaged</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftKirlian Kohäsion</source>
        <translation>How closely the flow lines follow the contours of the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Glättung</source>
        <translation>How strongly the picture is smoothed before the direction of the glow streaks is worked out</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Länge</source>
        <translation>How far the glow streaks reach out from the edges</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Leuchten</source>
        <translation>Brightness of the glow streaks</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Original</source>
        <translation>How much of the original picture stays visible under the glow streaks</translation>
    </message>
    <message>
        <source>Basis</source>
        <translation>Base</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Basis</source>
        <translation>Whether the glow streaks start from light or from dark edges</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Kohäsion</source>
        <translation>How closely the glow streaks bend along the contours of the picture</translation>
    </message>
    <message>
        <source>Unruhe</source>
        <translation>Unrest</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Unruhe</source>
        <translation>How restless and random the course of the glow streaks is</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian Farbton</source>
        <translation>Colour of the glow streaks: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNeonLight Stärke</source>
        <translation>How brightly the edges glow as neon lines</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNeonLight Weichheit</source>
        <translation>How far the neon light spreads around the lines</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNeonLight Abdunkeln</source>
        <translation>How much the rest of the picture is darkened so that the neon light stands out</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNeonLight Farbton</source>
        <translation>Colour of the neon light: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageSmooth Radius</source>
        <translation>Reach of the blur; edges are kept</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageSmooth Schärfe</source>
        <translation>How well edges are protected from the blur: soft blurs them too</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageSmooth Maskierung</source>
        <translation>Curve that sets how strongly “Edge-preserving blur” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChannelSmooth Radius</source>
        <translation>Reach over which the colour channels are blurred</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChannelSmooth Rotanteil</source>
        <translation>How strongly the red channel is blurred</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChannelSmooth Grünanteil</source>
        <translation>How strongly the green channel is blurred</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChannelSmooth Blauanteil</source>
        <translation>How strongly the blue channel is blurred</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSmooth Radius</source>
        <translation>Reach over which the parts of the picture in the chosen hue are blurred</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSmooth Schärfe</source>
        <translation>How closely the blur keeps to the chosen hue</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSmooth Farbton</source>
        <translation>Hue whose parts of the picture are blurred: click to choose it</translation>
    </message>
    <message>
        <source>Weichzeichnung</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFocus Weichzeichnung</source>
        <translation>How strongly everything outside the sharp area is blurred</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFocus Radius</source>
        <translation>Size of the sharp area around the centre</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFocus Zentrum</source>
        <translation>Centre of the sharp area: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight Typ</source>
        <translation>Chooses the shape of the light spots, such as circles, stars or hearts: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight Unschärfe</source>
        <translation>How strongly the picture behind the light spots is blurred</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight Winkel</source>
        <translation>Rotation of the light spot shapes</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight Leuchten</source>
        <translation>How brightly the light spots flare at the bright places of the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight Sättigung</source>
        <translation>Makes the colours of the light spots stronger or paler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight Präzision</source>
        <translation>How precisely the light spots are drawn: higher values look cleaner but take longer</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Radius</source>
        <translation>Size of the polygons into which the picture is split</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Feinheit</source>
        <translation>How finely the polygons follow the shapes of the picture</translation>
    </message>
    <message>
        <source>Relief</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Relief</source>
        <translation>How three-dimensional the polygons look through light and shade</translation>
    </message>
    <message>
        <source>Ecken</source>
        <translation>Corners</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Ecken</source>
        <translation>Number of corners of the polygons: triangles or quadrilaterals</translation>
    </message>
    <message>
        <source>Umranden</source>
        <translation>Outline</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Umranden</source>
        <translation>Weight of the lines that outline the polygons</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Struktur</source>
        <translation>How much of the original picture stays visible inside the polygons; 0 gives flat single-colour areas</translation>
    </message>
    <message>
        <source>Auflösen</source>
        <translation>Dissolve</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Auflösen</source>
        <translation>How readily neighbouring polygons of similar colour merge into larger areas</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize Randfarbe</source>
        <translation>Colour of the polygon outlines: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelReflection Intensität</source>
        <translation>How clearly the mirrored picture appears below the horizon</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelReflection Winkel</source>
        <translation>Tilt of the reflecting surface, which squeezes or stretches the reflection</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelReflection Brechung</source>
        <translation>How strongly small ripples distort the reflection</translation>
    </message>
    <message>
        <source>Horizont</source>
        <translation>Horizon</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelReflection Horizont</source>
        <translation>Height of the mirror axis at which the picture is reflected: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Typ</source>
        <translation>Chooses the pattern for “Light frame”: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Größe</source>
        <translation>Size of the light frame relative to the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Winkel</source>
        <translation>Rotation of the light frame</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Intensität</source>
        <translation>How brightly the light frame shines</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Aura</source>
        <translation>How far the glow of the frame spreads into the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Farbton</source>
        <translation>Shifts the hue of the light frame</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Sättigung</source>
        <translation>Makes the colours of the light frame stronger or paler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder Maskierung</source>
        <translation>Curve that sets how strongly “Light frame” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelThemeMosaik Typ</source>
        <translation>Chooses the theme of the photos from which the mosaic is laid: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelThemeMosaik Feinheit</source>
        <translation>Size of the mosaic tiles: higher values give more, smaller tiles</translation>
    </message>
    <message>
        <source>Tonung</source>
        <translation>Toning</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelThemeMosaik Tonung</source>
        <translation>How strongly each tile is toned in the colour of the spot of the picture it replaces</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFotoMosaik Feinheit</source>
        <translation>Size of the mosaic tiles: higher values give more, smaller tiles</translation>
    </message>
    <message>
        <source>Ausschnitte</source>
        <translation>Cut-outs</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFotoMosaik Ausschnitte</source>
        <translation>Number of cut-outs of the picture itself that serve as mosaic tiles</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFotoMosaik Tonung</source>
        <translation>How strongly each tile is toned in the colour of the spot of the picture it replaces</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint Typ</source>
        <translation>Chooses the paper on which the chalk drawing is made: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint Details</source>
        <translation>How much detail the chalk strokes show</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint Feinheit</source>
        <translation>Width of the chalk strokes: higher values give finer strokes</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint Bleichen</source>
        <translation>How strongly the colours of the drawing are bleached</translation>
    </message>
    <message>
        <source>Blenden</source>
        <translation>Blend</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint Blenden</source>
        <translation>How much of the original picture shows through the drawing</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint Farbton</source>
        <translation>Colour of the paper: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Breite</source>
        <translation>Thickness of the lightning bolt</translation>
    </message>
    <message>
        <source>Energie</source>
        <translation>Energy</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Energie</source>
        <translation>How far the bolt reaches before it dies out</translation>
    </message>
    <message>
        <source>Teilung</source>
        <translation>Branching</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Teilung</source>
        <translation>How often the bolt splits into side branches</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Aura</source>
        <translation>How far the glow around the bolt spreads</translation>
    </message>
    <message>
        <source>Dynamik</source>
        <translation>Dynamics</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Dynamik</source>
        <translation>How much the bolt zigzags; 0 gives a straight line</translation>
    </message>
    <message>
        <source>Variation</source>
        <translation>Variation</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Variation</source>
        <translation>Seed of the randomness: every value gives a differently shaped bolt</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Position</source>
        <translation>Start and aim of the bolt: draw the line in the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash Farbton</source>
        <translation>Colour of the lightning: click to choose it</translation>
    </message>
    <message>
        <source>Flammen</source>
        <translation>Flames</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire Flammen</source>
        <translation>How strongly the picture is smoothed before the flames rise from its edges: higher values give larger, calmer flames</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire Länge</source>
        <translation>How high the flames reach</translation>
    </message>
    <message>
        <source>Hitze</source>
        <translation>Heat</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire Hitze</source>
        <translation>How brightly and hotly the flames glow</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire Aura</source>
        <translation>How far the glow of the fire spreads around the flames</translation>
    </message>
    <message>
        <source>Wind</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire Wind</source>
        <translation>Bends the flames to the left or right, as if the wind were blowing</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire Kohäsion</source>
        <translation>How closely the flames hold together instead of flickering apart</translation>
    </message>
    <message>
        <source>LEER</source>
        <translation>unused</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire LEER</source>
        <translation>Has no effect; this slider is not shown</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire Farbton</source>
        <translation>Colour of the flames: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke Glättung</source>
        <translation>How strongly the picture is smoothed before the smoke rises from its edges: higher values give larger, calmer plumes</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke LEER</source>
        <translation>Has no effect; this slider is not shown</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke Dichte</source>
        <translation>How thick and opaque the smoke is</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke Wind</source>
        <translation>Drives the smoke to the left or right</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke Kohäsion</source>
        <translation>How closely the plumes of smoke hold together</translation>
    </message>
    <message>
        <source>Wirbel</source>
        <translation>Swirls</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke Wirbel</source>
        <translation>How much the smoke swirls as it rises</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke Variation</source>
        <translation>Seed of the randomness: every value gives different plumes of smoke</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke Farbton</source>
        <translation>Colour of the smoke: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush Typ</source>
        <translation>Chooses the brush shape with which the picture is painted: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>Schichten</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush Schichten</source>
        <translation>Number of paint layers applied on top of each other: more layers render the picture more faithfully</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush Größe</source>
        <translation>Size of the brush strokes</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush Deckkraft</source>
        <translation>How opaquely each brush stroke covers the paint below it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush Zufall</source>
        <translation>Seed of the randomness: every value spreads the brush strokes differently</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush Relief</source>
        <translation>How three-dimensional the paint of the brush strokes looks</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush Position</source>
        <translation>Shifts the pattern of the brush strokes: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHatching Dichte</source>
        <translation>How closely the hatching lines lie together</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHatching Länge</source>
        <translation>Length of the single hatching strokes</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHatching Richtung</source>
        <translation>Slant of the hatching lines</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHatching Intensität</source>
        <translation>How darkly the hatching is drawn over the picture</translation>
    </message>
    <message>
        <source>Linienstärke</source>
        <translation>Line width</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPencilPaint Linienstärke</source>
        <translation>Width of the coloured pencil strokes</translation>
    </message>
    <message>
        <source>Linienhärte</source>
        <translation>Line hardness</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPencilPaint Linienhärte</source>
        <translation>How hard and strong the strokes appear, as if drawn with more pressure</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPencilPaint Maskierung</source>
        <translation>Curve that sets how strongly “Coloured pencil drawing” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint Intensität</source>
        <translation>How brightly the contours glow as lines of light</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint Kontrast</source>
        <translation>Contrast of the lines of light against the dark background</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint Sättigung</source>
        <translation>Makes the colours of the lines of light stronger or paler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint Glätten</source>
        <translation>How strongly the picture is smoothed before drawing: higher values give fewer, calmer lines</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint Blenden</source>
        <translation>How much of the original picture stays visible under the lines of light</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOilpaint Radius</source>
        <translation>Size of the patches of colour into which the picture is merged, as if painted in oils</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelArtworkEnhance Radius</source>
        <translation>Size of the surroundings against which edges are exaggerated artistically</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelArtworkEnhance Detail</source>
        <translation>How strongly details and edges are exaggerated</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaxPaint Radius</source>
        <translation>Size of the smooth, waxy areas</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaxPaint Schärfe</source>
        <translation>How sharp the highlights on the wax surface appear</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaxPaint Position</source>
        <translation>Direction from which the light falls on the wax surface: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPlastics Details</source>
        <translation>Size of the details that are moulded into the foil</translation>
    </message>
    <message>
        <source>Transparenz</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPlastics Transparenz</source>
        <translation>How see-through the foil is and how much of the picture shows through it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPlastics Position</source>
        <translation>Direction from which the light falls on the foil: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint Radius</source>
        <translation>Size of the flat areas of colour into which the picture is simplified</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint Linienstärke</source>
        <translation>Width of the black outlines</translation>
    </message>
    <message>
        <source>Solarisierung</source>
        <translation>Solarisation</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint Solarisierung</source>
        <translation>How strongly the colours are partly inverted for a louder comic look</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint Abstufungen</source>
        <translation>Number of colour steps: fewer steps give flatter colours</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint Farbe</source>
        <translation>Colour of the outlines: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPencilPaint Linienstärke</source>
        <translation>Width of the pencil strokes</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPencilPaint Linienhärte</source>
        <translation>How hard and dark the strokes appear, as if drawn with a softer pencil</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPencilPaint Maskierung</source>
        <translation>Curve that sets how strongly “Pencil drawing” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltShift Radius</source>
        <translation>How strongly the area outside the sharp zone is blurred</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltShift Breite</source>
        <translation>Width of the sharp zone along the line</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltShift Farbe</source>
        <translation>Strengthens the colours for the typical miniature look</translation>
    </message>
    <message>
        <source>Schärfegrenze</source>
        <translation>Focus line</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltShift Schärfegrenze</source>
        <translation>Position and direction of the sharp zone: draw the line in the picture</translation>
    </message>
    <message>
        <source>Wassertiefe</source>
        <translation>Water depth</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUnderWater Wassertiefe</source>
        <translation>How deep under water the picture should look: with depth the reds fade first and the picture turns bluer and darker</translation>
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
        <translation>Horizontal frequency</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort horizontal Frequenz</source>
        <translation>How closely the waves follow each other horizontally</translation>
    </message>
    <message>
        <source>vertikal Frequenz</source>
        <translation>Vertical frequency</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort vertikal Frequenz</source>
        <translation>How closely the waves follow each other vertically</translation>
    </message>
    <message>
        <source>horizontal Amplitude</source>
        <translation>Horizontal amplitude</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort horizontal Amplitude</source>
        <translation>How far the waves shift the picture horizontally</translation>
    </message>
    <message>
        <source>vertikal Amplitude</source>
        <translation>Vertical amplitude</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort vertikal Amplitude</source>
        <translation>How far the waves shift the picture vertically</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort Zoom</source>
        <translation>Enlarges the picture so that no empty edges appear</translation>
    </message>
    <message>
        <source>Wellenreflektion</source>
        <translation>Wave reflection</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort Wellenreflektion</source>
        <translation>Curve that sets how strongly the crests of the waves shine depending on brightness: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSinCity Gradationskurve</source>
        <translation>Curve that turns brightness into the grey value of the black-and-white picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSinCity Farbton</source>
        <translation>The one colour that stays in the otherwise black-and-white picture: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelInvSinCity Gradationskurve</source>
        <translation>Curve that turns brightness into the grey value of the black-and-white parts: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelInvSinCity Farbton</source>
        <translation>The one colour that turns black and white while all others keep their colour: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog Typ</source>
        <translation>Chooses the kind of fog, such as haze or drifts: click the thumbnail to choose another one</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog Breite</source>
        <translation>Width of the transition from the clear to the foggy area</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog Dichte</source>
        <translation>How thick and opaque the fog is</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog Struktur</source>
        <translation>How strongly bright parts of the picture shine through the fog</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog Position</source>
        <translation>Position and direction of the edge of the fog: draw the line in the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog Farbton</source>
        <translation>Colour of the fog: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars Dichte</source>
        <translation>How many stars appear in the sky</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars Größe</source>
        <translation>Size of the stars</translation>
    </message>
    <message>
        <source>Himmelschärfe</source>
        <translation>Sky sharpness</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars Himmelschärfe</source>
        <translation>How strictly the stars keep to the sky and leave out other parts of the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars Horizont</source>
        <translation>Height of the horizon above which the stars appear: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars Himmelfarbe</source>
        <translation>Colour of the sky in which the stars appear: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon Größe</source>
        <translation>Size of the moon</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon Phase</source>
        <translation>Phase of the moon, from new moon through half moon to full moon</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon Intensität</source>
        <translation>How brightly the moon shines in the sky</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon Farbe</source>
        <translation>How strongly the moon is tinted in the colour of the sky</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon Leuchten</source>
        <translation>How far the glow around the moon spreads</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon Position</source>
        <translation>Place where the moon stands: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCubify Größe</source>
        <translation>Size of the cubes the picture is built from</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCubify Transparenz</source>
        <translation>How much of each pixel&apos;s own colour shows through its cube; 0 gives every cube a single colour</translation>
    </message>
    <message>
        <source>Rand</source>
        <translation>Edge</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCubify Rand</source>
        <translation>Width of the gaps between the cubes</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCubify Maskierung</source>
        <translation>Curve that sets how strongly “Cubes” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare Intensität</source>
        <translation>How brightly the lens flare shines</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare Größe</source>
        <translation>Size of the light source and its reflections</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare Form</source>
        <translation>Shape of the aperture reflections, from diamond to rectangle</translation>
    </message>
    <message>
        <source>Raute</source>
        <translation>diamond</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>rectangle</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare Strahlen</source>
        <translation>Number of rays that leave the light source</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare Stärke</source>
        <translation>How clearly the reflections along the line through the middle of the picture appear</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare Lichtquelle</source>
        <translation>Position of the light source the flare comes from: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare Farbton</source>
        <translation>Colour of the lens flare: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRain Dichte</source>
        <translation>How many raindrops fall</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRain Länge</source>
        <translation>Length of the rain streaks</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRain Richtung</source>
        <translation>Slant at which the rain falls</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRain Transparenz</source>
        <translation>How see-through the rain streaks are</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen Intensität</source>
        <translation>How vividly the rainbow shines</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen Radius</source>
        <translation>Size of the rainbow</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen Breite</source>
        <translation>Width of the band of colours</translation>
    </message>
    <message>
        <source>Bogen links</source>
        <translation>Left arc</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen Bogen links</source>
        <translation>How far the arc reaches to the left before it fades out</translation>
    </message>
    <message>
        <source>lang</source>
        <translation>long</translation>
    </message>
    <message>
        <source>kurz</source>
        <translation>short</translation>
    </message>
    <message>
        <source>Bogen rechts</source>
        <translation>Right arc</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen Bogen rechts</source>
        <translation>How far the arc reaches to the right before it fades out</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen Position</source>
        <translation>Centre of the rainbow: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBubble Raster</source>
        <translation>Size of the balls into which the picture is split</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBubble Struktur</source>
        <translation>How much of the picture&apos;s own colour stays in each ball</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBubble Lichtquelle</source>
        <translation>Direction from which the light falls on the balls: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>Pinsel</source>
        <translation>Brush</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPainting Pinsel</source>
        <translation>Size of the brush with which the picture is painted</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPainting Schärfe</source>
        <translation>How closely the brush strokes follow the contours of the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOelbild Relief</source>
        <translation>How thick and three-dimensional the oil paint looks</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOelbild Pinsel</source>
        <translation>Size of the brush with which the picture is painted</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOelbild Schärfe</source>
        <translation>How closely the brush strokes follow the contours of the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOelbild Lichtquelle</source>
        <translation>Direction from which the light falls on the paint: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot Iterationen</source>
        <translation>Depth of the fractal calculation: more iterations show finer detail</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot Zoom</source>
        <translation>Magnification of the fractal</translation>
    </message>
    <message>
        <source>FarbOffset</source>
        <translation>Colour offset</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot FarbOffset</source>
        <translation>Shifts the colours along the fractal</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot Position</source>
        <translation>Part of the fractal that lies in the middle of the picture: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot Farbton</source>
        <translation>Base colour of the fractal: click to choose it</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSnow Dichte</source>
        <translation>How many snowflakes fall</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSnow Größe</source>
        <translation>Size of the snowflakes</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSnow Intensität</source>
        <translation>How bright and opaque the snowflakes appear</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles Dichte</source>
        <translation>How many air bubbles rise</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles Größe</source>
        <translation>Size of the air bubbles</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles Intensität</source>
        <translation>How clearly the air bubbles appear</translation>
    </message>
    <message>
        <source>Emitter</source>
        <translation>Emitter spread</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles Emitter</source>
        <translation>How widely the air bubbles spread around their starting point; 0 makes them all start at the same place</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles Position</source>
        <translation>Starting point from which the air bubbles rise: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles Dichte</source>
        <translation>How many soap bubbles appear</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles Größe</source>
        <translation>Size of the soap bubbles</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles Intensität</source>
        <translation>How clearly the shimmering soap bubbles appear</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles Emitter</source>
        <translation>How widely the soap bubbles spread around their starting point; 0 puts them all on the same point</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles Position</source>
        <translation>Starting point around which the soap bubbles are spread: click in the picture to choose the spot</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight Intensität</source>
        <translation>How brightly the aurora shines</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight Höhe</source>
        <translation>How high the curtains of light rise above the line</translation>
    </message>
    <message>
        <source>Fluktuation</source>
        <translation>Fluctuation</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight Fluktuation</source>
        <translation>How strongly the curtains of light sway; weak gives a smooth band</translation>
    </message>
    <message>
        <source>Variante</source>
        <translation>Variant</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight Variante</source>
        <translation>Seed of the randomness: every value gives a differently shaped aurora</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight Position</source>
        <translation>Position and course of the aurora: draw the line in the picture</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight Farbton</source>
        <translation>Colour of the aurora: click to choose it</translation>
    </message>
    <message>
        <source>Anzahl</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart Anzahl</source>
        <translation>Number of copies of the picture per side that are set next to each other</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart Farbton</source>
        <translation>Turns the hues of the copies around the colour wheel</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart Sättigung</source>
        <translation>Makes the colours stronger or paler</translation>
    </message>
    <message>
        <source>Farbabstand</source>
        <translation>Colour spacing</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart Farbabstand</source>
        <translation>How far the hues of the single copies differ from each other</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart Abstufungen</source>
        <translation>Number of colour steps: fewer steps give flatter, bolder colours</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPsycho Farbton</source>
        <translation>Turns the hues of the picture around the colour wheel</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPsycho Sättigung</source>
        <translation>Makes the colours stronger or paler</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPsycho Farbabstand</source>
        <translation>How much the turn of the hues changes with brightness, which creates shimmering rings of colour</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPsycho Maskierung</source>
        <translation>Curve that sets how strongly “Psychedelic” acts depending on the brightness of the picture: drag the points to shape it</translation>
    </message>
</context>
<context>
    <name>PPOperators.xml</name>
    <message>
        <source>tooltip MP_calcPixelTMfattal</source>
        <translation>Compresses the brightness range of the HDR picture after Fattal: large differences in brightness are squeezed by a power law while edges stay intact. Radius sets the size of the compared surroundings, Intensity the strength; Light compression tames the bright areas, Macro and Micro detail stress coarse and fine structure.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanlog</source>
        <translation>Tone mapping that compares each pixel logarithmically with the mean brightness of its surroundings, for natural, balanced pictures. Radius sets the size of the surroundings, Intensity the strength; Light compression tames the bright areas, Macro and Micro detail stress coarse and fine structure.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanexp</source>
        <translation>Tone mapping by a power of the ratio between a pixel and the mean brightness around it; stronger and richer in contrast than the mean mapper. Radius sets the size of the surroundings, Intensity the strength; Light compression tames the bright areas, Macro and Micro detail stress coarse and fine structure.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMsigmoid</source>
        <translation>Tone mapping through an S-curve of the logarithmic brightness, shifted by the difference to the surroundings; soft highlights and open shadows. Radius sets the size of the surroundings, Intensity the strength; Light compression tames the bright areas, Macro and Micro detail stress coarse and fine structure.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeandiff</source>
        <translation>Surreal tone mapping: the distance of each pixel from the mean brightness around it is amplified, for dramatic, detailed pictures with halos. Radius sets the size of the surroundings, Intensity the strength; Light compression tames the bright areas, Macro and Micro detail stress coarse and fine structure.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMmeanlin</source>
        <translation>Tone mapping by the quotient of a pixel and the mean brightness around it, raised by the local detail; clear, three-dimensional pictures. Radius sets the size of the surroundings, Intensity the strength; Light compression tames the bright areas, Macro and Micro detail stress coarse and fine structure.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMgradlum</source>
        <translation>Tone mapping that brightens dark areas in inverse proportion to their brightness and returns to the original colour along strong brightness gradients. Radius sets the size of the surroundings, Intensity the strength; Light compression tames the bright areas, Macro and Micro detail stress coarse and fine structure.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMconstgradlum</source>
        <translation>Tone mapping that mixes a brightening relative to the surroundings with the original colour, weighted by the brightness gradient; an even effect across the picture. Radius sets the size of the surroundings, Intensity the strength; Light compression tames the bright areas, Macro and Micro detail stress coarse and fine structure.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTMlummeangrad</source>
        <translation>Tone mapping from the inverse brightness of the surroundings plus a power of the brightness difference; stresses structure strongly. Radius sets the size of the surroundings, Intensity the strength; Light compression tames the bright areas, Macro and Micro detail stress coarse and fine structure.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDitherFS</source>
        <translation>Reduces the number of colour levels and spreads each rounding error to the neighbouring pixels (Floyd-Steinberg), so gradients turn into a fine dot pattern. Intensity sets how coarse the levels, and so the pattern, become.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSharpen</source>
        <translation>Sharpens the picture by stretching each pixel&apos;s brightness within its 3 × 3 neighbourhood. Strength sets how clearly edges stand out; the mask curve decides at which brightness levels the sharpening acts.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSkySmooth</source>
        <translation>Smooths the noise in areas whose colour is close to the chosen sky colour and leaves the rest of the picture sharp. Radius sets the reach of the smoothing, Sharpness how much structure is kept.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMinMax</source>
        <translation>Removes noise from even areas: where the brightness of the 3 × 3 neighbourhood hardly varies, the pixel is moved towards its mean, while edges stay. Sharpness sets from which difference an area counts as an edge.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorClouds</source>
        <translation>Removes colour clouds (blotchy colour noise) in even areas by taking the colour of the surroundings at the pixel&apos;s own brightness. Radius sets the size of the blotches that go, Strength how far the colour is evened out.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumUHD</source>
        <translation>Removes brightness noise by comparing similar patches of the picture in a large search window; very thorough and slow. Sharpness balances smoothing against detail, Quality sets the size of the search window.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseGapfill</source>
        <translation>Replaces pixels that stand out moderately from their surroundings with the surroundings&apos; median, in several passes; flat areas and strong edges are left alone. Threshold decides which outliers are replaced, Iterations the number of passes, Smooth the strength.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseRecover</source>
        <translation>Brings fine brightness structure back from the picture before the denoising wherever the picture still shows structure. Radius sets the size of the examined surroundings, Intensity how much detail returns.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseColor</source>
        <translation>Removes colour noise: each pixel takes the colour direction of its surroundings of similar brightness and keeps its own brightness. Radius sets the size of the surroundings, Intensity the strength.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseFlatten</source>
        <translation>Flattens even areas by moving their pixels towards the mean brightness of their surroundings; structured areas stay as they are. Radius sets the size of the surroundings, Intensity the strength.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseBanding</source>
        <translation>Softens the steps (banding) in shallow gradients such as skies by mixing even areas with the colour of their surroundings. Radius sets the width of the steps that are smoothed, Intensity the strength.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelEnhance</source>
        <translation>Enhances edges and structure by pushing each pixel away from the edge-preserving mean of its surroundings. Radius sets the size of the surroundings, Macro detail stresses large structures, Micro detail fine ones.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorEnhance</source>
        <translation>Enhances edges and structure like the edge enhancer, but only in areas close to the chosen hue. Radius sets the size of the surroundings, Macro and Micro detail stress coarse and fine structure.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientSoften</source>
        <translation>Removes noise from even areas by lowering the local contrast, weighted by the brightness gradient, so contours stay sharp. Radius sets the size of the surroundings, Contours how much edges are spared, Strength the effect, Quality the precision.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradientHDSharpen</source>
        <translation>Sharpens along contours by raising the local contrast where the brightness changes strongly; even areas and their noise are left alone. Radius sets the size of the surroundings, Contours which edges are chosen, Strength the effect, Quality the precision.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDSharpen</source>
        <translation>Sharpens each colour channel on its own, away from an estimate made from similar patches of the picture; strong, colour-true sharpening. Strength sets the effect, Quality the size of the search window.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHDLumSharpen</source>
        <translation>Sharpens the brightness away from an estimate made from similar patches of the picture, without colour fringes. Strength sets the effect, Quality the size of the search window.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUHDLumSharpen</source>
        <translation>Sharpens the brightness like the HD variant, but with a large search window; very precise and slow. Strength sets the effect, Quality the size of the search window.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseAverage</source>
        <translation>Simple denoising: each pixel moves towards the mean of its 3 × 3 neighbourhood, the more the flatter it is; edges keep their colour. Sharpness balances smoothing against detail.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseMedian</source>
        <translation>Replaces single outliers such as hot pixels and salt noise with the median of their 3 × 3 neighbourhood. Sharpness sets how far a pixel moves towards the median.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseVariance</source>
        <translation>Denoises with an edge-preserving mean over a disc: even areas take the mean, structured ones keep their colour. Radius sets the size of the disc, Sharpness the balance of smoothing and detail.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseIterative</source>
        <translation>Denoises in several passes of falling strength and blends the result over the original. Radius sets the size of the surroundings, Iterations the number of passes, Sharpness the balance of smoothing and detail.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseHD</source>
        <translation>Removes colour noise by comparing similar patches of the picture, for each colour channel on its own. Sharpness balances smoothing against detail, Quality sets the size of the search window.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumHD</source>
        <translation>Removes brightness noise by comparing similar patches of the picture; all colour channels are weighted alike, so colours stay true. Sharpness balances smoothing against detail, Quality sets the size of the search window.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDeNoiseLumIterHD</source>
        <translation>Removes brightness noise like the HD variant in several passes, for very noisy pictures. Sharpness balances smoothing against detail, Quality sets the size of the search window, Iterations the number of passes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRemoveArtifacts</source>
        <translation>Softens compression artefacts such as JPEG blocks and steps by replacing each pixel with a mean of its surroundings of like brightness and dithering flat areas finely. Correction sets the strength, Spread the reach, Dither the fine noise against steps.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirSharpen</source>
        <translation>Reduces motion blur by sharpening along the set direction. The line gives the direction of the movement, Strength the effect.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelErode</source>
        <translation>Erosion: each pixel becomes the mean of its darker neighbours, so dark structures spread and bright details shrink. Quality sets the size of the neighbourhood, Sharpness how tightly it is weighted.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDilate</source>
        <translation>Dilation: each pixel becomes the mean of its brighter neighbours, so bright structures spread and dark details shrink. Quality sets the size of the neighbourhood, Sharpness how tightly it is weighted.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDoppler</source>
        <translation>Each pixel becomes the mean of the neighbours that differ from it in brightness, weighted by the difference, which gives soft double contours. Quality sets the size of the neighbourhood, Sharpness the transition.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHorizon</source>
        <translation>Levels a tilted horizon by turning the picture about the centre and enlarging it so that no empty corners remain. Arc minutes sets the angle, Zoom the enlargement, the point the centre of rotation.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRotate</source>
        <translation>Turns the picture about the chosen centre; Twist also swirls it towards the middle. Angle sets the rotation, Twist the swirl, Zoom the enlargement.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPerspective</source>
        <translation>Corrects converging lines by distorting the picture&apos;s perspective vertically and horizontally. Vertical and Horizontal set the tilt, Zoom the enlargement, the point the centre.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensCorrection</source>
        <translation>Corrects the barrel or pincushion distortion of the lens, depending on the distance from the chosen centre. Strength sets the direction and amount of the correction.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticMove</source>
        <translation>Moves the colour channels radially against each other, to correct the lens&apos;s colour fringes or to create them as an effect. Diffraction sets the overall strength, Red, Green and Blue the shift of each channel, the point the centre.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirbag</source>
        <translation>Bulges the picture outwards around the chosen point as if it were inflated. Distortion sets the strength of the bulge, Zoom the enlargement.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddFrame</source>
        <translation>Shrinks the subject about the chosen centre, leaving a black border. Zoom sets the size of the subject.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMagnet</source>
        <translation>Pulls the picture towards the chosen point or pushes it away, as if bent by a magnet. Strength sets attraction or repulsion, Size the area affected, Zoom the enlargement.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGlasStruct</source>
        <translation>Shows the picture as through a textured pane of glass that refracts and shades it. Structure sets the fineness of the glass, Refraction the displacement, the point the light source.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTwirl</source>
        <translation>Twirls the picture about the chosen centre, more strongly inside than outside. Size sets the area affected, Twist the direction and strength of the turn, Zoom the enlargement.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftDetail</source>
        <translation>Compares each pixel with a heavily blurred version of the picture and so raises or lowers the detail softly. Smoothing sets the width of the blur, Details whether detail is strengthened or softened.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftBorderlight</source>
        <translation>Brightens or darkens the picture&apos;s borders softly, each border on its own. Smoothing sets the width of the transition, Strength the overall effect, Left, Right, Top and Bottom the single borders.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDynamicLuminance</source>
        <translation>Adjusts the brightness dynamically: the picture is stretched to its brightness range and brightened or darkened while the light and dark areas are compressed. Intensity sets the direction and strength, Compression how much the range is drawn together.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelautomaticbwpoint</source>
        <translation>Stretches the picture automatically to the full brightness range: the darkest point becomes black, the brightest white. No sliders.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWeighedBW</source>
        <translation>Sets the black and white points from the histogram so that a small share of the pixels is clipped at both ends, for more contrast. Spread sets how much is clipped.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBasicTools</source>
        <translation>Basic corrections: changes the picture&apos;s brightness, contrast and gamma. Brightness raises or lowers all tones, Contrast spreads or compresses them, Gamma correction lightens or darkens the midtones.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelmanualbwpoint</source>
        <translation>Sets the black and white points by hand: all tones below the black point become black, above the white point white, and the range between is stretched linearly. Black point and White point set the two limits.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGradationLagrange</source>
        <translation>Changes the tones through a freely shaped gradation curve of the brightness, keeping the colours. The curve gives every brightness a new one: pulled up it brightens, pulled down it darkens.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGreyscale</source>
        <translation>Converts the picture to greyscale; how bright each colour appears in the grey picture can be set. The sliders Red to Violet share lighten or darken the areas of their hue in the grey picture.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddGrain</source>
        <translation>Adds film grain. Grain sets the strength of the grain, Smoothing how soft it looks; the mask curve decides at which brightness levels it shows.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContrast</source>
        <translation>Raises the local contrast by pushing each pixel away from the mean brightness of its surroundings; pictures look clearer and more three-dimensional. Radius sets the size of the surroundings, Strength the effect (negative values soften the picture).</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureTone</source>
        <translation>Tones the picture with a colour texture applied according to each pixel&apos;s brightness. Type chooses the texture, Intensity the strength, Angle its rotation, Hue and Saturation its colour; Shadows and Highlights set how much dark and bright areas are toned.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureDust</source>
        <translation>Scatters dust and scratches from a dust texture at random, repeatable places that lighten or darken the picture. Type chooses the kind of dust, Density the amount, Size the particle size, Intensity light or dark, Random another distribution.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLight</source>
        <translation>Lays a tinted light texture over the picture and then stretches it to the full range. Type chooses the light, Intensity the strength, Hue and Saturation its colour, the point its position.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureDouble</source>
        <translation>Double exposure: a second picture from a texture is mixed with the photo. Type chooses the picture, Intensity its share, Contrast and Saturation its look, the point its position.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureProjection</source>
        <translation>Throws the photo onto a textured wall as with a projector. Type chooses the wall, Exposure the brightness of the projection, Perspective the slant, Mirror flips the picture.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureVignette</source>
        <translation>Darkens or brightens the borders with a vignette texture. Type chooses the shape, Vignette the direction and strength, Roundness the shape of the corners, the point the centre.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureStone</source>
        <translation>Embosses a stone structure into the picture as if it were printed on stone. Type chooses the stone, Fineness the scale of the structure, Embossing its depth, Blur its softness, Angle the rotation.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePaper</source>
        <translation>Embosses a paper structure into the picture and tones it in the paper&apos;s colour. Type chooses the paper, Fineness the scale of the structure, Embossing its depth, the colour the paper tone.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCenterLight</source>
        <translation>Lightens or darkens the middle of the picture and treats the borders separately, to guide the eye. Centre and Borders set the change in brightness, Aspect the shape of the area, the point its position.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContrast</source>
        <translation>Changes the contrast softly by comparing each pixel with a heavily blurred version of the picture. Smoothing sets the width of the blur, Strength whether the contrast rises or falls.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHalftone</source>
        <translation>Screens the picture into staggered, soft dark dots as in newspaper print. Size sets the screen spacing, Intensity how much the dots cover, Sharpness their edges.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBWcorrection</source>
        <translation>Corrects bright and dark tones separately: White lightens or darkens the highlights, Black the shadows. The sliders Cyan, Magenta and Yellow each shift the colour of the highlights or of the shadows.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltGamma</source>
        <translation>Lightens or darkens the picture with growing distance from the line, like a graduated filter. Brightness sets the direction and strength, Softness the transition, the line the position and direction.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftContour</source>
        <translation>Stresses or softens contours gently, using the sign of the local contrast in a heavily blurred version of the picture. Smoothing sets the width, Strength the direction and amount of the effect.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHistogramEqualize</source>
        <translation>Equalises the histogram so that the brightness levels are spread more evenly, bringing out detail in flat pictures. Strength sets how far the result is mixed with the original.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightShadow</source>
        <translation>Clips highlights and shadows and lightens or darkens each of them on its own. Clip highlights and Clip shadows set the limits, Adjust highlights and Adjust shadows change their brightness.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightTuner</source>
        <translation>Reads the brightness as a relief and lights it from the chosen light source so the picture looks three-dimensional. Radius sets the size of the relief structures, Light sharpness the hardness of the light, the point the direction of the light.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelpercentbwpoint</source>
        <translation>Sets the black, mid and white points through percentiles of the histogram. Shadows, Midtones and Highlights set which share of the pixels becomes black, mid grey and white.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVignette</source>
        <translation>Darkens or brightens the borders of the picture, optionally in a hue. Intensity sets light or dark, Sharpness the transition, Aspect ratio whether the vignette is round or follows the picture&apos;s format, the point the centre.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAdjustLuminance</source>
        <translation>Adjusts the tones in eight brightness ranges from deep shadows to bright highlights through a curve over the slider heights. Each slider lightens or darkens its range.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBleachBypass</source>
        <translation>Imitates a bleach bypass: more contrast, less colour, a metallic film look. Strength sets the contrast curve, Bleaching how much colour is lost.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelVeilingGlare</source>
        <translation>Adds a veil of light as stray light in the lens would: bright areas flare into their surroundings. Radius sets the spread of the veil, Strength its brightness.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalContour</source>
        <translation>Strengthens or softens contours by pushing each pixel away from, or towards, the edge-preserving mean of its surroundings. Radius sets the size of the surroundings, Strength the direction and amount.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureGlow</source>
        <translation>Places a glow with a halo from a light texture at the chosen point. Type chooses the light; Size, Angle and Intensity its extent, rotation and brightness; Hue and Saturation its colour.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureSpot</source>
        <translation>Casts a shaped spot of light from a light texture onto the picture. Type chooses the shape; Size, Angle and Intensity its extent, rotation and brightness; Saturation and the colour the light; the point its position.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFirework</source>
        <translation>Lights a firework from a light texture at the chosen point, scattered at random with several glowing halos. Type chooses the firework; Size, Angle and Intensity its extent, rotation and brightness; Hue and Saturation its colour; Random the scatter.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCloth</source>
        <translation>Embosses a fabric structure into the picture as if it were printed on cloth. Type chooses the fabric, Fineness the scale of the structure, Embossing its depth, Blur its softness.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureCrack</source>
        <translation>Embosses cracks into the picture as if it were printed on cracked plaster. Type chooses the crack pattern, Fineness its scale, Embossing the depth, Blur the softness.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureMetal</source>
        <translation>Shows the picture on a lit metal surface whose relief displaces and shades it. Type chooses the metal, Fineness the scale of the structure, Embossing its depth, Blur its softness, the point the light source.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructurePuzzle</source>
        <translation>Lays a lit jigsaw pattern over the picture. Type chooses the pattern, Fineness the size of the pieces, Embossing the depth of the joints, the point the light source.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBlackWhite</source>
        <translation>Turns the picture into pure black and white with a local threshold: a pixel becomes white when it is brighter than the chosen share of its surroundings. Radius sets the size of the surroundings, White point the threshold.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureWave</source>
        <translation>Lays a lit wave relief over the picture that displaces and shades it, as under moving water. Type chooses the waves, Embossing their depth, Blur their softness, the point the light source.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureLinen</source>
        <translation>Embosses a linen structure into the picture as if it were printed on canvas. Type chooses the linen, Fineness the scale of the structure, Embossing its depth, Blur its softness.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorGradation</source>
        <translation>Changes each colour channel through a gradation curve of its own, for colour moods and corrections. The Red, Green and Blue curves raise or lower their channel at the respective brightness levels.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHolga</source>
        <translation>Photo style of a toy camera: colour fringes, soft borders, dark corners and grain. Intensity sets the strength, Brightness lightens or darkens, Grain adds grain, the point sets the centre.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLomo</source>
        <translation>Lomography photo style: shifted colours, hard contrast, dark corners and soft borders. Intensity sets the strength, Brightness lightens or darkens, Grain adds grain, the point sets the centre.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorIntensity</source>
        <translation>Raises or lowers the vividness of the colours, pale colours more than strong ones. Strength sets the direction and amount; the mask curve decides at which brightness levels it acts.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTemperature</source>
        <translation>Shifts the colour temperature of the picture towards warmer or cooler tones. Temperature gives the colour temperature in kelvin: low values tint a warm red, high values a cool blue.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHueShift</source>
        <translation>Turns the hue of six colour ranges on their own, say green towards yellow or blue towards cyan; greys are hardly touched. Each slider from Red to Violet turns the hue of its range.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWhitebalance</source>
        <translation>Manual white balance: the chosen colour becomes neutral grey and the whole picture is recoloured to match. The colour gives the tone that is to become neutral.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorBalance</source>
        <translation>Shifts the colour balance between opposite colours. Cyan-Red, Magenta-Green and Yellow-Blue each move the picture towards one colour or the other.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSepia</source>
        <translation>Tones the picture in a single colour, classically sepia. The colour sets the tone; the mask curve decides at which brightness levels the toning acts.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPalette</source>
        <translation>Raises or lowers the saturation of eight colour ranges on their own, say to strengthen sky blue or calm skin tones. Each slider from Red to Magenta acts on the colours near its hue.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltColor</source>
        <translation>Tints the picture with growing distance from the line, like a coloured graduated filter. Width sets the untinted band, Intensity the strength, the colour the tint, the line the position and direction.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolfilter</source>
        <translation>Imitates a polarising filter: a deeper sky, fewer reflections, stronger colours. Details sets the local contrast, Highlights how much bright areas are tamed, Colour the colouring of highlights and shadows.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBalanceChroma</source>
        <translation>Evens out the colour channels of each pixel at the same brightness: overly strong channels are drawn back, so garish, oversaturated colours look calmer. Strength sets the effect, Iterations how often it is evened out.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWeighedRGB</source>
        <translation>Sets a black and white point of its own for each colour channel from its histogram, which removes colour casts. The three Spread sliders set how much is clipped for red, green and blue.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorExchange</source>
        <translation>Mixes colour channels with each other or swaps them, for unusual colour worlds. Red-Green, Red-Blue and Green-Blue set how far the two channels of each pair are exchanged.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorFilter</source>
        <translation>Lays a colour filter over the picture as if in front of the lens. Hue sets the colour of the filter, Intensity its density, Bleaching how much the other colours are drawn back.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLowKey</source>
        <translation>Low-key photo style: a dark picture with deep shadows from which only the highlights emerge. Intensity sets the strength, Details the local contrast, Colour the saturation, Smoothing the softness.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleHighKey</source>
        <translation>High-key photo style: a bright, airy picture with soft shadows. Intensity sets the strength, Details the local contrast, Colour the saturation, Smoothing the softness, Bleach the loss of colour.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleCross</source>
        <translation>Cross-processing photo style: shifted colours and hard contrast like a film developed in the wrong chemistry. Red, Green and Blue shift the channels, Brightness lightens or darkens, Grain adds grain, Vignette darkens the borders.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleIndianSummer</source>
        <translation>Autumn photo style: green foliage turns red and golden. Intensity sets the change of colour, Brightness and Saturation the picture, Grain adds grain, Glow a soft shine.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleInfrared</source>
        <translation>Imitates infrared film: colour filters and bleaching give an almost monochrome, contrasty picture with a soft glow. Intensity sets the strength, Brightness lightens or darkens, Grain adds grain.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleLithPrint</source>
        <translation>Lith print photo style: hard, deep shadows, soft highlights and a warm tone. Intensity sets the strength, Brightness lightens or darkens, Grain adds grain, the colour sets the tone.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleButtercream</source>
        <translation>Soft, creamy photo style with pale, tinted colours. Intensity sets the strength, Brightness lightens or darkens, Grain adds grain, the colour sets the tone.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleOrton</source>
        <translation>Orton photo style: a softened, glowing picture that keeps its contours, for a dreamy shine. Intensity sets the strength, Brightness lightens or darkens, Grain adds grain.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStyleDragan</source>
        <translation>Dragan photo style: hard contrast, strong detail and desaturated colours, especially for portraits. Intensity sets the strength, Brightness lightens or darkens, Detail the local contrast, Colour the remaining saturation.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOriginalBlend</source>
        <translation>Blends the original picture over the processed result, for example to draw an effect back at certain brightness levels. Intensity sets the original&apos;s share (negative values strengthen the processing instead); the mask curve decides the brightness levels.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHWMotiv</source>
        <translation>Lays a Halloween motif over the picture and multiplies it in. Type chooses the motif, Intensity its opacity.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlags</source>
        <translation>Stretches a national flag over the picture and mixes it in. Type chooses the flag, Intensity its opacity.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMotiv</source>
        <translation>Lays a football motif over the picture and multiplies it in. Type chooses the motif, Intensity its opacity.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLocalWhitebalance</source>
        <translation>Balances the colour locally: each pixel is compared with the mean colour of its surroundings, so that changing colour casts go. Radius sets the size of the surroundings, Strength the effect.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChromaticAberration</source>
        <translation>Removes colour fringes along edges (chromatic aberration) by desaturating areas of strong colour spread at equal brightness. Radius sets the width of the fringes, Sharpness how precisely they are found.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGammaColor</source>
        <translation>Changes the gamma of each colour channel on its own, shifting the colour of the midtones. Gamma red, green and blue share raise or lower their channel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorMix</source>
        <translation>Mixes a hue into the picture, like coloured light. The colour sets the hue, Strength its share.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorTint</source>
        <translation>Bleaches the picture towards white like a pale grey ink. Bleaching sets the strength; the mask curve decides at which brightness levels it bleaches.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHSL</source>
        <translation>Changes the hue, saturation and brightness of the whole picture. Hue turns all colours round the colour wheel, Saturation makes them stronger or paler, Exposure lightens or darkens.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHueExpose</source>
        <translation>Lightens or darkens six colour ranges on their own, say to darken a blue sky; greys are hardly touched. Each slider from Red to Violet acts on its range.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorLightShadow</source>
        <translation>Strengthens the colours of the highlights and of the shadows separately. Colour highlights and Colour shadows set the strength of each.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNegative</source>
        <translation>Inverts all colours and brightness levels, giving a negative. No sliders.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAddReflector</source>
        <translation>Lights the subject as with a photo reflector: the brightness is read as a relief and lit in colour from the chosen point. The point sets the reflector&apos;s position, the colour the light.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelC64</source>
        <translation>Shows the picture in the 16 colours of an old home computer, in blocks twice as wide as high. Raster sets the size of the blocks.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDaytime</source>
        <translation>Exposes and colours the picture as in the light of a certain time of day: brightness and colour of the light follow the course of the day. Time chooses the time of day; the mask curve decides the brightness levels.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelYeartime</source>
        <translation>Colours the picture as in a certain season, through colour palette, colour temperature and light. Day chooses the day of the year, from winter through summer back to winter.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorContrast</source>
        <translation>Raises the colour contrast locally by pushing each colour channel away from the mean of the neighbouring colours. Radius sets the size of the surroundings, Strength the effect (negative values soften it).</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRedEyes</source>
        <translation>Removes red eyes: where red is well above green and blue, it is pulled towards their mean. Correction sets how strictly red is detected. Limit it to the eyes with a geometry.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelManualRGBpoint</source>
        <translation>Sets the black and white point of each colour channel by hand, to remove colour casts or spread the colours. Dark and light red, green and blue set the limits of their channel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageBloom</source>
        <translation>Lets bright areas bloom softly into their surroundings, in the colour of a light temperature. Radius sets the spread of the glow, Strength its brightness, Temperature its colour.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGaussSmooth</source>
        <translation>Blurs the whole picture evenly. Radius sets the strength of the blur, relative to the picture size.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelGaussAura</source>
        <translation>Lays a soft, glowing aura made from a blurred copy over the picture. Radius sets its width, Intensity its brightness, Darken how much the picture beneath is darkened.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRadialBlur</source>
        <translation>Blurs the picture in circles about its centre, as if it were spinning. Length sets the length of the trail, Angle the angle of the turn.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehBlur</source>
        <translation>Blurs the picture like an out-of-focus background; bright points turn into discs of light in the chosen shape. Type chooses the shape, Blur the strength, Angle the rotation, Glow the brightness of the lights, Saturation their colour, Precision the accuracy.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWarp</source>
        <translation>Zoom blur: the picture is streaked radially towards the chosen centre, as when zooming during the exposure. Length sets the length of the streaks, Glow how much bright areas shine.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelDirBlur</source>
        <translation>Streaks the picture in the direction of the line, like movement during the exposure. The line gives the direction and length of the movement, Glow how much bright areas shine.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftRGBContrast</source>
        <translation>Makes the picture glow intensely by comparing each colour channel with a heavily blurred version of it; strong colours and soft highlights. Smoothing sets the width of the blur, Glow the strength.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFluidKirlian</source>
        <translation>Makes the picture flow downwards as if liquefied: each pixel becomes the mean along a flow line. Smoothing sets the softness, Length the length of the flow lines, Cohesion how much they hold together.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftKirlian</source>
        <translation>Blurs the picture along flow lines that follow its contours, like a watercolour. Smoothing sets the softness, Length the length of the flow lines, Cohesion how much they hold together.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelKirlian</source>
        <translation>Sends coloured glowing streaks out from high-contrast edges, as in Kirlian photography. Length and Glow set the length and brightness of the streaks, Original the share of the picture, Cohesion and Unrest their course, the colour their tint.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelNeonLight</source>
        <translation>Makes the areas close to the chosen colour glow like neon tubes over a darkened picture. Strength sets the brightness, Softness the spread of the glow, Darken how dark the rest of the picture becomes.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelImageSmooth</source>
        <translation>Smooths areas while keeping edges sharp, for smooth skin or calm surfaces. Radius sets the reach, Sharpness how much edges are spared.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChannelSmooth</source>
        <translation>Blurs each colour channel on its own, say to smooth the noise in the blue channel. Radius sets the reach, Red, Green and Blue share the strength for each channel.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSmooth</source>
        <translation>Blurs only the areas whose colour is close to the chosen hue. Radius sets the reach, Sharpness how narrowly the colour is picked, the colour the hue.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFocus</source>
        <translation>Keeps a round zone about the chosen centre sharp and blurs increasingly towards the outside, like a shallow depth of field. Blur sets the blur outside, Radius the size of the sharp zone.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBokehLight</source>
        <translation>Turns bright pixels into glowing, shaped out-of-focus discs, like lights in a blurred background. Type chooses the shape, Blur the strength, Angle the rotation, Glow the brightness, Saturation the colour, Precision the accuracy.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFaultExposure</source>
        <translation>Imitates faults of exposure such as light leaks: a light texture with a glowing halo is laid over the picture. Type chooses the fault, Size and Angle its placement, Intensity and Aura its brightness and halo, Hue and Saturation its colour.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoftRelief</source>
        <translation>Embosses the picture as a soft, toned relief lit from the chosen light source. Radius sets the size of the structures, Sharpness and Smoothing their edges, Toning and the colour the tint, the point the light.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorSolarize</source>
        <translation>Solarisation: bright tones fold over and turn dark again, as on an overexposed film. Strength sets how far the tones fold over.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPosterize</source>
        <translation>Reduces the brightness levels to a few flat areas, like a poster. Levels sets the number of steps.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBorder</source>
        <translation>Puts a coloured frame with rounded corners round the picture. Width sets the frame&apos;s width, Roundness the corners, the colour the frame.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStructureFilmframe</source>
        <translation>Lays a film frame from a texture over the picture, such as a film strip or an instant-photo border. Type chooses the frame, Intensity its opacity.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensGlow</source>
        <translation>Adds a glow with rays around the chosen light source, as against the light. Intensity and Size set its brightness and spread, Shape and Rays its form, Strength the rays, the colour the light.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolygonize</source>
        <translation>Rebuilds the picture from triangles or quadrilaterals in their mean colour whose corners sit on strong edges. Radius and Fineness set the size of the pieces, Corners their shape; Outline, Relief, Structure and Dissolve their look; the colour the outline.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelReflection</source>
        <translation>Mirrors the picture below the horizon as on a water surface. Intensity sets how clear the reflection is, Angle how much it is compressed, Refraction the waves, the point the horizon.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightBorder</source>
        <translation>Lays a glowing frame of light from a light texture with a soft halo over the picture. Type chooses the frame, Size and Angle its placement, Intensity and Aura its brightness and halo, Hue and Saturation its colour.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelThemeMosaik</source>
        <translation>Rebuilds the picture as a mosaic of small pictures of a theme; each tile shows the best-matching one, toned in the colour of its place. Type chooses the theme, Fineness the tile size, Toning the match to the colour.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFotoMosaik</source>
        <translation>Rebuilds the picture as a mosaic of small cut-outs of itself; each tile shows the best-matching one. Fineness sets the tile size, Cut-outs the number of sources, Toning the match to the colour.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelChalkPaint</source>
        <translation>Draws the picture in chalk on coloured paper: its edges become rough chalk strokes. Type chooses the chalk, Details and Fineness the strokes, Bleach the colourfulness, Blend the share of the photo, the colour the paper.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFlash</source>
        <translation>Draws a lightning bolt with random branches and a glowing halo along the line into the picture. Width, Energy and Division set its strength and branching, Aura the glow, Dynamics and Variation its course, the colour the light.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelFire</source>
        <translation>Makes flames rise from the edges of the subject, with a glowing halo. Flames and Length set the number and height of the flames, Heat their brightness, Aura the glow, Wind their lean, Cohesion how they hold together, the colour the flame colour.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSmoke</source>
        <translation>Makes smoke rise from the edges of the subject and swirl. Smoothing sets the softness, Density the opacity, Wind the lean, Cohesion and Swirl its course, Variation another shape, the colour the smoke.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPaintbrush</source>
        <translation>Repaints the picture in brush strokes laid in several layers, each in the colour of the picture beneath. Type chooses the brush, Layers the number of coats, Size and Opacity the strokes, Random their spread, Relief the thickness of the paint.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelHatching</source>
        <translation>Lays hatching of fine strokes over the picture, denser in dark areas. Density sets the number of strokes, Length their length, Direction their angle, Intensity their opacity.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelColorPencilPaint</source>
        <translation>Turns the photo into a coloured pencil drawing: strong differences in brightness become coloured lines on a light ground. Line strength sets their thickness, Line hardness their contrast.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLightPaint</source>
        <translation>Makes the edges of the picture glow over the photo as if painted with light. Intensity sets the brightness, Contrast and Saturation the look, Smooth the spread of the glow, Blend the share of the photo.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOilpaint</source>
        <translation>Turns the photo into a painting of soft patches of colour: pixels brighter or darker than most of their neighbours take the neighbours&apos; mean colour. Radius sets the size of the patches.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelArtworkEnhance</source>
        <translation>Enhances edges and structure strongly and graphically, for an artistic look. Radius sets the size of the surroundings, Detail the strength.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaxPaint</source>
        <translation>Makes the picture look like a glossy wax painting: its brightness is lit as a relief. Radius sets the size of the structures, Sharpness their gloss, the point the light source.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPlastics</source>
        <translation>Covers the picture with a glossy foil whose relief comes from its brightness. Details sets the size of the structures, Transparency how much of the photo shows through, the point the light source.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelComicPaint</source>
        <translation>Turns the photo into a comic: bold outlines and a few flat colour levels. Radius and Line strength set the lines, Solarisation and Levels the colour areas, the colour the lines.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPencilPaint</source>
        <translation>Turns the photo into a pencil drawing: strong differences in brightness become grey lines on a white ground. Line strength sets their thickness, Line hardness their contrast.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltShift</source>
        <translation>Miniature effect: a sharp band along the line with growing blur and stronger colours above and below, so that scenes look like models. Radius sets the blur, Width the sharp band, Colour the colour boost.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelUnderWater</source>
        <translation>Makes the picture look as if under water: with depth red goes first, then green, more so towards the bottom. Water depth sets the depth in metres.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelWaveDistort</source>
        <translation>Distorts the picture in waves in both directions. Frequency and Amplitude set the density and height of the horizontal and vertical waves, Zoom the enlargement, the curve the shape of the waves.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSinCity</source>
        <translation>Shows the picture in black and white and keeps, and intensifies, only the colours near the chosen hue. The gradation curve shapes the greys, the colour sets the hue that stays.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelInvSinCity</source>
        <translation>The reverse of Sin City: colours near the chosen hue turn grey while all others keep their colour. The gradation curve shapes the greys, the colour sets the hue that is bleached.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelTiltFog</source>
        <translation>Lays fog from a fog texture over the picture, densest along the line. Type chooses the fog, Width its spread, Density its opacity, Structure its texture, the colour its tint.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelStars</source>
        <translation>Puts a starry sky with a random star field above the horizon. Density and Size set the number and size of the stars, Sky sharpness how sharply the sky is told apart, the colour the sky that is recognised, the point the horizon.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMoon</source>
        <translation>Places a moon with a surface texture and a glowing halo at the chosen point. Size sets its diameter, Phase the phase of the moon, Intensity its brightness, Colour its tint, Glow the halo.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelCubify</source>
        <translation>Rebuilds the picture from shaded cubes in staggered rows. Size sets the size of the cubes, Transparency how much of the photo shows through, Edge the width of the joints.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelLensFlare</source>
        <translation>Adds a lens flare: spots and rings of light along the line from the light source through the centre of the picture. Intensity and Size set brightness and spread, Shape the form of the spots, Rays and Strength the rays, the colour the light.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRain</source>
        <translation>Lets rain fall over the picture as streaks in the chosen direction. Density sets the amount, Length the length of the drops, Direction their slant, Transparency their opacity.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelRegenbogen</source>
        <translation>Spans a rainbow across the picture with softly fading ends. Intensity sets how clear it is, Radius and Width the size of the arc, Arc left and right the length of its ends, the point its centre.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelBubble</source>
        <translation>Rebuilds the picture from glossy spheres on a grid, each as large as its cell is bright, like the pearls of bubble tea. Raster sets the cell size, Structure the share of the photo beneath, the point the light source.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPainting</source>
        <translation>Repaints the picture as areas of similar colour, each in its mean colour, as with a broad brush. Brush sets the size of the areas, Sharpness how strictly colours are told apart.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelOelbild</source>
        <translation>Paints the picture as a baroque oil painting with areas of colour and a glossy relief of paint. Relief sets the depth of the paint, Brush the size of the areas, Sharpness how strictly colours are told apart, the point the light source.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelMandelbrot</source>
        <translation>Draws a fractal of the Mandelbrot set in one colour, which the layer blend can combine with the photo. Iterations sets the fineness, Zoom and the point the section shown, Colour offset the colour cycle, the colour the tint.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSnow</source>
        <translation>Lets snowflakes fall over the picture. Density sets the amount, Size the size of the flakes, Intensity their brightness.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelAirBubbles</source>
        <translation>Makes air bubbles rise from a source point, as under water. Density sets the amount, Size the size of the bubbles, Intensity how clear they are, Emitter the scatter around the point, the point the source.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelSoapBubbles</source>
        <translation>Makes shimmering soap bubbles float around a source point. Density sets the amount, Size the size of the bubbles, Intensity how clear they are, Emitter the scatter around the point, the point the source.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPolarLight</source>
        <translation>Draws northern lights of waving curtains of light along the line across the sky. Intensity sets the brightness, Height the length of the curtains, Fluctuation their waving, Variant another shape, the colour the light.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPopart</source>
        <translation>Pop art in the manner of a screen print: the picture appears several times on a grid, each copy in turned, poster-like colours. Number sets the copies per row, Hue and Colour distance the colours, Saturation their strength, Levels the number of steps.</translation>
    </message>
    <message>
        <source>tooltip MP_calcPixelPsycho</source>
        <translation>Psychedelic colours: the hue keeps turning with the brightness, giving bands of bright colour. Hue sets the starting hue, Saturation the strength of colour, Colour distance how quickly the colours change.</translation>
    </message>
</context>
<context>
    <name>PPPreset</name>
    <message>
        <source>Kollodium</source>
        <translation>Collodion</translation>
    </message>
    <message>
        <source>Ambrotypie</source>
        <translation>Ambrotype</translation>
    </message>
    <message>
        <source>Ferrotypie</source>
        <translation>Tintype</translation>
    </message>
    <message>
        <source>Daguerreotypie</source>
        <translation>Daguerreotype</translation>
    </message>
    <message>
        <source>Glasplatte</source>
        <translation>Glass plate</translation>
    </message>
    <message>
        <source>Kabinettkarte</source>
        <translation>Cabinet card</translation>
    </message>
    <message>
        <source>Diafilm</source>
        <translation>Slide film</translation>
    </message>
    <message>
        <source>Negativ Pastell</source>
        <translation>Pastel negative</translation>
    </message>
    <message>
        <source>Schwarzweiß 400</source>
        <translation>Black and white 400</translation>
    </message>
    <message>
        <source>Kinofilm</source>
        <translation>Cinema film</translation>
    </message>
    <message>
        <source>Kleinbild</source>
        <translation>35 mm</translation>
    </message>
    <message>
        <source>Mittelformat</source>
        <translation>Medium format</translation>
    </message>
    <message>
        <source>Crossentwicklung</source>
        <translation>Cross processing</translation>
    </message>
    <message>
        <source>Siebziger</source>
        <translation>Seventies</translation>
    </message>
    <message>
        <source>Fotoalbum</source>
        <translation>Photo album</translation>
    </message>
    <message>
        <source>Handkoloriert</source>
        <translation>Hand-coloured</translation>
    </message>
    <message>
        <source>Sofortbild</source>
        <translation>Instant photo</translation>
    </message>
    <message>
        <source>Vergilbt</source>
        <translation>Yellowed</translation>
    </message>
    <message>
        <source>Lichtleck</source>
        <translation>Light leak</translation>
    </message>
    <message>
        <source>Postkarte</source>
        <translation>Postcard</translation>
    </message>
    <message>
        <source>Sanft</source>
        <translation>Gentle</translation>
    </message>
    <message>
        <source>Kräftig</source>
        <translation>Strong</translation>
    </message>
    <message>
        <source>Tiefblauer Himmel</source>
        <translation>Deep blue sky</translation>
    </message>
    <message>
        <source>Rotfilter</source>
        <translation>Red filter</translation>
    </message>
    <message>
        <source>Abendlicht</source>
        <translation>Evening light</translation>
    </message>
    <message>
        <source>Brillanz</source>
        <translation>Brilliance</translation>
    </message>
    <message>
        <source>Klares Wasser</source>
        <translation>Clear water</translation>
    </message>
    <message>
        <source>Blitzlicht</source>
        <translation>Flash</translation>
    </message>
    <message>
        <source>110er Film</source>
        <translation>110 film</translation>
    </message>
    <message>
        <source>Urlaubsfoto</source>
        <translation>Holiday snap</translation>
    </message>
    <message>
        <source>Einwegkamera</source>
        <translation>Disposable camera</translation>
    </message>
    <message>
        <source>Verwackelt</source>
        <translation>Camera shake</translation>
    </message>
    <message>
        <source>Gelbstich</source>
        <translation>Yellow cast</translation>
    </message>
    <message>
        <source>Schiefer Horizont</source>
        <translation>Tilted horizon</translation>
    </message>
    <message>
        <source>Zeitungsdruck</source>
        <translation>Newsprint</translation>
    </message>
    <message>
        <source>Vergilbte Zeitung</source>
        <translation>Yellowed newspaper</translation>
    </message>
    <message>
        <source>Grobes Raster</source>
        <translation>Coarse screen</translation>
    </message>
    <message>
        <source>Tiefdruck</source>
        <translation>Photogravure</translation>
    </message>
    <message>
        <source>Flugblatt</source>
        <translation>Leaflet</translation>
    </message>
    <message>
        <source>Farbbeilage</source>
        <translation>Colour supplement</translation>
    </message>
    <message>
        <source>Klassisch</source>
        <translation>Classic</translation>
    </message>
    <message>
        <source>Schwarzweiß</source>
        <translation>Black and white</translation>
    </message>
    <message>
        <source>Undichte Kamera</source>
        <translation>Leaky camera</translation>
    </message>
    <message>
        <source>Zonenunschärfe</source>
        <translation>Soft zones</translation>
    </message>
    <message>
        <source>Farbsaum</source>
        <translation>Colour fringe</translation>
    </message>
    <message>
        <source>Rollfilm Rahmen</source>
        <translation>Roll film frame</translation>
    </message>
    <message>
        <source>Lomo klassisch</source>
        <translation>Classic Lomo</translation>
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
        <translation>Colour rush</translation>
    </message>
    <message>
        <source>Fischauge</source>
        <translation>Fisheye</translation>
    </message>
    <message>
        <source>Doppelbelichtung</source>
        <translation>Double exposure</translation>
    </message>
    <message>
        <source>Ziegelwand</source>
        <translation>Brick wall</translation>
    </message>
    <message>
        <source>Tapete</source>
        <translation>Wallpaper</translation>
    </message>
    <message>
        <source>Putz</source>
        <translation>Plaster</translation>
    </message>
    <message>
        <source>Lochkamera</source>
        <translation>Pinhole</translation>
    </message>
    <message>
        <source>Kopfstand</source>
        <translation>Upside down</translation>
    </message>
    <message>
        <source>Dunkelkammer</source>
        <translation>Darkroom</translation>
    </message>
    <message>
        <source>Traumleuchten</source>
        <translation>Dream glow</translation>
    </message>
    <message>
        <source>Pop Poster</source>
        <translation>Pop poster</translation>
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
        <translation>Light rays</translation>
    </message>
    <message>
        <source>Bokeh</source>
        <translation>Bokeh</translation>
    </message>
    <message>
        <source>Steindruck</source>
        <translation>Lithograph</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>Ölgemälde</source>
        <translation>Oil painting</translation>
    </message>
    <message>
        <source>Bleistiftskizze</source>
        <translation>Pencil sketch</translation>
    </message>
    <message>
        <source>Comic</source>
        <translation>Comic</translation>
    </message>
    <message>
        <source>Pop-Art</source>
        <translation>Pop art</translation>
    </message>
    <message>
        <source>Cross-Entwicklung</source>
        <translation>Cross processing</translation>
    </message>
    <message>
        <source>Infrarot</source>
        <translation>Infrared</translation>
    </message>
    <message>
        <source>Orton Traum</source>
        <translation>Orton dream</translation>
    </message>
    <message>
        <source>Altweibersommer</source>
        <translation>Indian summer</translation>
    </message>
    <message>
        <source>Klar und scharf</source>
        <translation>Clear and sharp</translation>
    </message>
    <message>
        <source>Weicher Glanz</source>
        <translation>Soft gloss</translation>
    </message>
    <message>
        <source>Kirlian Aura</source>
        <translation>Kirlian aura</translation>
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
        <translation>User</translation>
    </message>
    <message>
        <source>wetplate</source>
        <translation>Wet plate</translation>
    </message>
    <message>
        <source>rollfilm</source>
        <translation>Roll film</translation>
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
        <translation>Pocket camera</translation>
    </message>
    <message>
        <source>newspaper</source>
        <translation>Old newspaper</translation>
    </message>
    <message>
        <source>holga</source>
        <translation>Plastic lens</translation>
    </message>
    <message>
        <source>lomo</source>
        <translation>Lomography</translation>
    </message>
    <message>
        <source>obscura</source>
        <translation>Camera obscura</translation>
    </message>
    <message>
        <source>freestyle</source>
        <translation>Freestyle</translation>
    </message>
    <message>
        <source>Schwarzweiß Porträt</source>
        <translation>Black and white portrait</translation>
    </message>
    <message>
        <source>Sepia Porträt</source>
        <translation>Sepia portrait</translation>
    </message>
    <message>
        <source>Schwarzweiß Rahmen</source>
        <translation>Black and white frame</translation>
    </message>
    <message>
        <source>Silber Porträt</source>
        <translation>Silver portrait</translation>
    </message>
    <message>
        <source>Schwarzweiß Risse</source>
        <translation>Black and white cracks</translation>
    </message>
    <message>
        <source>Sepia Papier</source>
        <translation>Sepia paper</translation>
    </message>
    <message>
        <source>Farbe kräftig</source>
        <translation>Colour vivid</translation>
    </message>
    <message>
        <source>Farbe blass</source>
        <translation>Colour pale</translation>
    </message>
    <message>
        <source>Schwarzweiß Körnung</source>
        <translation>Black and white grain</translation>
    </message>
    <message>
        <source>Farbe Film</source>
        <translation>Colour film</translation>
    </message>
    <message>
        <source>Filmstreifen</source>
        <translation>Film strip</translation>
    </message>
    <message>
        <source>Rahmen weiß</source>
        <translation>Frame white</translation>
    </message>
    <message>
        <source>Papier alt</source>
        <translation>Paper old</translation>
    </message>
    <message>
        <source>Licht Fehler</source>
        <translation>Light fault</translation>
    </message>
    <message>
        <source>Raster Farbe</source>
        <translation>Screen colour</translation>
    </message>
    <message>
        <source>Himmel blau</source>
        <translation>Sky blue</translation>
    </message>
    <message>
        <source>Schwarzweiß Himmel</source>
        <translation>Black and white sky</translation>
    </message>
    <message>
        <source>Himmel warm</source>
        <translation>Sky warm</translation>
    </message>
    <message>
        <source>Landschaft HDR</source>
        <translation>Landscape HDR</translation>
    </message>
    <message>
        <source>Landschaft Wasser</source>
        <translation>Landscape water</translation>
    </message>
    <message>
        <source>Blitz</source>
        <translation>Flash</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Grain</translation>
    </message>
    <message>
        <source>Farbe warm</source>
        <translation>Colour warm</translation>
    </message>
    <message>
        <source>Bewegung</source>
        <translation>Motion</translation>
    </message>
    <message>
        <source>Schnappschuss</source>
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>Raster Schwarzweiß</source>
        <translation>Screen black and white</translation>
    </message>
    <message>
        <source>Druck Sepia</source>
        <translation>Print sepia</translation>
    </message>
    <message>
        <source>Druck Kontrast</source>
        <translation>Print contrast</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Vignette</translation>
    </message>
    <message>
        <source>Schwarzweiß Vignette</source>
        <translation>Black and white vignette</translation>
    </message>
    <message>
        <source>Unschärfe</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Farbe rot</source>
        <translation>Colour red</translation>
    </message>
    <message>
        <source>Verzerrung</source>
        <translation>Distortion</translation>
    </message>
    <message>
        <source>Landschaft</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>Projektion</source>
        <translation>Projection</translation>
    </message>
    <message>
        <source>Unschärfe Vignette</source>
        <translation>Blur vignette</translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation>Glow</translation>
    </message>
    <message>
        <source>Kunst</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Licht</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Addon Kunst</source>
        <translation>Add-on art</translation>
    </message>
    <message>
        <source>Addon Farbe</source>
        <translation>Add-on colour</translation>
    </message>
    <message>
        <source>Addon Detail</source>
        <translation>Add-on detail</translation>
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
        <translation>Loading pictures</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Saving picture</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Tone mapping</translation>
    </message>
    <message>
        <source>RAW-Entwicklung</source>
        <translation>RAW development</translation>
    </message>
    <message>
        <source>Ladevorgang</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>Bildausrichtung</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>De-ghosting</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Picture preparation</translation>
    </message>
    <message>
        <source>Belichtungsoptimierung</source>
        <translation>Exposure optimisation</translation>
    </message>
    <message>
        <source>Undo-Daten bereinigen</source>
        <translation>Cleaning up undo data</translation>
    </message>
    <message>
        <source>Neuberechnung</source>
        <translation>Recalculation</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Save depth map</translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen</source>
        <translation>Create exposure series</translation>
    </message>
    <message>
        <source>Belichtungsreihe exportieren</source>
        <translation>Export exposure series</translation>
    </message>
    <message>
        <source>Bildsequenz Stapeln</source>
        <translation>Stacking picture sequence</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Web-Animation</source>
        <translation>Web animation</translation>
    </message>
    <message>
        <source>Stapelverarbeitung</source>
        <translation>Batch processing</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Saving project</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Loading project</translation>
    </message>
    <message>
        <source>Undo recovery</source>
        <translation>Recovering undo data</translation>
    </message>
    <message>
        <source>Undo-Punkt speichern</source>
        <translation>Saving undo point</translation>
    </message>
</context>
<context>
    <name>QListWidgetWithContextMenu</name>
    <message>
        <source>zurücksetzen</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Expertenmodus</source>
        <translation>Expert mode</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Initialisiere System</source>
        <translation>Initialising system</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Benutzerordner nicht beschreibbar</source>
        <translation>User folder not writable</translation>
    </message>
    <message>
        <source>Im Ordner „%1“ kann nichts gespeichert werden. Einstellungen, Fensterpositionen und Projekte lassen sich dort nicht speichern und gehen beim Beenden verloren.</source>
        <translation>Nothing can be saved in the folder “%1”. Settings, window positions and projects cannot be saved there and are lost when the program ends.</translation>
    </message>
</context>
<context>
    <name>Statistic</name>
    <message>
        <source>Megapixel/Sekunde</source>
        <translation>megapixels/second</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Programmstarts</source>
        <translation>Program starts</translation>
    </message>
    <message>
        <source>Laden &amp; Speichern</source>
        <translation>Loading &amp; saving</translation>
    </message>
    <message>
        <source>Einzelbilder eingeladen</source>
        <translation>Single pictures loaded</translation>
    </message>
    <message>
        <source>Ergebnisbilder gespeichert</source>
        <translation>Result pictures saved</translation>
    </message>
    <message>
        <source>Bestehende Projekte eingeladen</source>
        <translation>Existing projects loaded</translation>
    </message>
    <message>
        <source>Neue Projekte angelegt</source>
        <translation>New projects created</translation>
    </message>
    <message>
        <source>Größte geladene Bilddatei (in Megapixel)</source>
        <translation>Largest picture loaded (megapixels)</translation>
    </message>
    <message>
        <source>An Externe Programme übertragene Bilddateien</source>
        <translation>Pictures handed to other programs</translation>
    </message>
    <message>
        <source>Vom Plugin importierte Bilddateien</source>
        <translation>Pictures imported from the plug-in</translation>
    </message>
    <message>
        <source>Gesicherte Wiederherstellungspunkte</source>
        <translation>Restore points saved</translation>
    </message>
    <message>
        <source>Geladene Wiederherstellungspunkte</source>
        <translation>Restore points loaded</translation>
    </message>
    <message>
        <source>Einzelbilder per Drag &amp; Drop geladen</source>
        <translation>Single pictures loaded by drag &amp; drop</translation>
    </message>
    <message>
        <source>Projekte per Drag &amp; Drop geladen</source>
        <translation>Projects loaded by drag &amp; drop</translation>
    </message>
    <message>
        <source>Ordner per Drag &amp; Drop geladen</source>
        <translation>Folders loaded by drag &amp; drop</translation>
    </message>
    <message>
        <source>Post-Processing &amp; Voreinstellungen</source>
        <translation>Post-processing &amp; presets</translation>
    </message>
    <message>
        <source>Aufwendigste Berechnung (in Sekunden)</source>
        <translation>Longest calculation (seconds)</translation>
    </message>
    <message>
        <source>Echtzeit Animationsmodus</source>
        <translation>Real-time animation mode</translation>
    </message>
    <message>
        <source>Voreinstellungen erzeugt</source>
        <translation>Presets created</translation>
    </message>
    <message>
        <source>Voreinstellungen gelöscht</source>
        <translation>Presets deleted</translation>
    </message>
    <message>
        <source>Voreinstellungen importiert</source>
        <translation>Presets imported</translation>
    </message>
    <message>
        <source>Voreinstellungen exportiert</source>
        <translation>Presets exported</translation>
    </message>
    <message>
        <source>Voreinstellungen umbenannt</source>
        <translation>Presets renamed</translation>
    </message>
    <message>
        <source>Preset-Combiner</source>
        <translation>Preset combiner</translation>
    </message>
    <message>
        <source>Modulnutzung</source>
        <translation>Module use</translation>
    </message>
    <message>
        <source>Bilddaten-Browser geöffnet</source>
        <translation>Image browser opened</translation>
    </message>
    <message>
        <source>Stapelverarbeitung geöffnet</source>
        <translation>Batch processing opened</translation>
    </message>
    <message>
        <source>EXIF-Informationen geöffnet</source>
        <translation>EXIF information opened</translation>
    </message>
    <message>
        <source>RAW-Entwicklung geöffnet</source>
        <translation>RAW development opened</translation>
    </message>
    <message>
        <source>Kratzer &amp; Sensorfehlerkorrektur geöffnet</source>
        <translation>Scratch &amp; sensor-defect correction opened</translation>
    </message>
    <message>
        <source>Einstellungen geöffnet</source>
        <translation>Settings opened</translation>
    </message>
    <message>
        <source>Hilfe geöffnet</source>
        <translation>Help opened</translation>
    </message>
    <message>
        <source>Homepage aufgerufen</source>
        <translation>Home page visited</translation>
    </message>
    <message>
        <source>Updatepage aufgerufen</source>
        <translation>Update page visited</translation>
    </message>
    <message>
        <source>About Fenster angezeigt</source>
        <translation>About window shown</translation>
    </message>
    <message>
        <source>Fenster zurückgesetzt</source>
        <translation>Windows reset</translation>
    </message>
    <message>
        <source>Zusatzfunktionen</source>
        <translation>Extra functions</translation>
    </message>
    <message>
        <source>Belichtungsreihe horizontal gespiegelt</source>
        <translation>Series mirrored horizontally</translation>
    </message>
    <message>
        <source>Belichtungsreihe vertikal gespiegelt</source>
        <translation>Series mirrored vertically</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach links rotiert</source>
        <translation>Series rotated left</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach rechts rotiert</source>
        <translation>Series rotated right</translation>
    </message>
</context>
<context>
    <name>WindowsRegistryHelper</name>
    <message>
        <source>Tavrin Kelvanis Projektdatei</source>
        <translation>Tavrin Kelvanis project file</translation>
    </message>
</context>
<context>
    <name>postprocessing</name>
    <message>
        <source>Berechnung abgebrochen</source>
        <translation>Calculation cancelled</translation>
    </message>
</context>
</TS>
