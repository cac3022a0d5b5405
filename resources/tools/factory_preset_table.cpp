// The looks of the factory presets. Each chain uses only operators of the built-in
// catalogue. Category keys are those of the preset browser's filter buttons.

#include "factory_preset_table.h"

namespace Factory {

namespace {

// Curves (six points, x ascending) used by several looks.
#define FLAT_CURVE 0, 0, 0.2, 0.2, 0.4, 0.4, 0.6, 0.6, 0.8, 0.8, 1, 1

// Black and white as blue-sensitive plates saw it: reds go dark, blues light.
Op orthochromatic()
{
    // Six weights, one per colour range, decide how light that range comes out in grey. They rise
    // from 45 for red through 70, 90 and 160 to 200 for blue, then ease to 180 for violet, so a
    // red area lands far darker than an equally bright blue one. The Rotfilter preset in the
    // polarization group runs the other way, with 200 for red and 0 for blue, which is why it sets
    // its own weights and doesn't start from this helper. The quoted names are lookup text, not
    // labels: a changed letter or umlaut, or saving the source in another encoding, changes the
    // string the operator is given.
    return Op("MP_calcPixelGreyscale")
        .s("Rotanteil", 45)
        .s("Gelbanteil", 70)
        .s("Grünanteil", 90)
        .s("Cyananteil", 160)
        .s("Blauanteil", 200)
        .s("Violettanteil", 180);
}

// Neutral counterpart of orthochromatic(): the same greyscale operator, but with no weighting of
// its own. It stands first in most chains that use it, so the contrast, halftone, dither or sepia
// steps after it start from a grey picture. Two looks place it later on purpose: 08_holga_02 turns
// grey after the Holga style, and 11_freestyle_09 after the tone mapping and stone structure, so
// that colour from those steps is removed as well. Moving it to the front there would change the
// look.
Op panchromatic()
{
    // No weights are named, so the mix is whatever the operator uses when nothing is set. Adding a
    // weight here changes every look that calls this helper, from the cabinet card to the
    // newspaper group and the lithograph; a weight meant for one look belongs in that preset's own
    // row, as Rotfilter does it.
    return Op("MP_calcPixelGreyscale");
}

} // namespace

// Ties the presets to their groups. A row holds the key, then the German and the English label.
// The key is the text that the second field of a preset repeats, so renaming one means changing
// all the rows that carry it; no check here would report a mismatch. Keys are independent of the
// labels: "polarization" is shown as "Polarisation" and "holga" as "Plastic lens", so labels can
// be reworded freely. No row in Presets() carries "user", so that group gets nothing from the
// built-in table.
const std::vector<Category>& Categories()
{
    // Built on the first call and kept until the program ends; since C++11 the language guarantees
    // that this happens once even if several threads arrive together. Row order matches the number
    // that starts the preset ids: "user" is the first row, "wetplate" the second and its ids begin
    // with 02, and so on to "freestyle", the eleventh, with 11. Inserting a group in the middle
    // breaks that agreement unless the ids after it are renumbered too, so a new group is simplest
    // to add at the end, with 12.
    static const std::vector<Category> categories = {
        {"user", "Benutzer", "User"},
        {"wetplate", "Nassplatte", "Wet plate"},
        {"rollfilm", "Rollfilm", "Roll film"},
        {"vintage", "Vintage", "Vintage"},
        {"polarization", "Polarisation", "Polarisation"},
        {"pocket", "Pocket Kamera", "Pocket camera"},
        {"newspaper", "Alte Zeitung", "Old newspaper"},
        {"holga", "Plastiklinse", "Plastic lens"},
        {"lomo", "Lomografie", "Lomography"},
        {"obscura", "Kamera Obscura", "Camera obscura"},
        {"freestyle", "Freestyle", "Freestyle"},
    };
    // Hands out the one shared table, not a copy. A caller that binds it to a const reference pays
    // nothing, and pointers to its rows stay valid for the run because the table is const and is
    // never resized.
    return categories;
}

// Fields of a row, in order: id, category key, German name, English name, German keywords, English
// keywords, and the list of operators. The two languages come in pairs, so a swapped pair still
// compiles and shows the wrong language. An id joins the two-digit group number, the category key
// and a two-digit running number, as in 11_freestyle_10. The leading zeros make a plain text sort
// give the table order: without them 10 would come before 2. Nothing here rejects a duplicate id
// or an unknown key, so check both by hand when adding a row.
const std::vector<Preset>& Presets()
{
    // Operator order is part of a look: greyscale comes before sepia, because the other way round
    // would take the tint out again, and frames and borders mostly close the chain so that later
    // steps don't alter them. Curves are flat lists of x, y pairs, twelve numbers for six points.
    // In 03_rollfilm_02 black goes from 0 to 0.28 and white from 1 to 0.9, so the full range
    // shrinks to 0.62 and looks pale. Colours are three parts from 0 to 1. In
    // MP_calcPixelColorBalance the warm looks use a negative "Gelb-Blau" and a positive
    // "Cyan-Rot", the cool ones the reverse.
    static const std::vector<Preset> presets = {
        // ---------------------------------------------------------------- wet plate
        {"02_wetplate_01", "wetplate", "Kollodium", "Collodion", "Schwarzweiß Porträt", "Black and white portrait",
         {orthochromatic(),
          Op("MP_calcPixelBasicTools").s("Helligkeit", 10).s("Kontrast", 25).s("Gamma Korrektur", 15),
          Op("MP_calcPixelLocalContrast").s("Radius", 60).s("Stärke", 180),
          Op("MP_calcPixelStructureVignette").s("Typ", 243).s("Vignette", 70).s("Rundung", 30),
          Op("MP_calcPixelStructureDust").s("Typ", 62).s("Dichte", 30).s("Intensität", 70),
          Op("MP_calcPixelSepia").color("Farbton", 0.80, 0.82, 0.84)}},
        {"02_wetplate_02", "wetplate", "Ambrotypie", "Ambrotype", "Sepia Porträt", "Sepia portrait",
         {orthochromatic(),
          Op("MP_calcPixelBasicTools").s("Kontrast", 20).s("Gamma Korrektur", 10),
          Op("MP_calcPixelSepia").color("Farbton", 0.78, 0.64, 0.46),
          Op("MP_calcPixelCenterLight").s("Mitte", 30).s("Ränder", -60),
          Op("MP_calcPixelStructureFilmframe").s("Typ", 302).s("Intensität", 100)}},
        {"02_wetplate_03", "wetplate", "Ferrotypie", "Tintype", "Schwarzweiß Rahmen", "Black and white frame",
         {orthochromatic(),
          Op("MP_calcPixelSoftContrast").s("Glättung", 60).s("Stärke", 40),
          Op("MP_calcPixelColorGradation")
              .curve("Rot", {0, 0.02, 0.2, 0.19, 0.4, 0.42, 0.6, 0.64, 0.8, 0.83, 1, 0.95})
              .curve("Grün", {0, 0.02, 0.2, 0.18, 0.4, 0.4, 0.6, 0.61, 0.8, 0.8, 1, 0.93})
              .curve("Blau", {0, 0.0, 0.2, 0.13, 0.4, 0.31, 0.6, 0.5, 0.8, 0.68, 1, 0.8}),
          Op("MP_calcPixelStructureStone").s("Typ", 201).s("Feinheit", 40).s("Prägung", 20).s("Unschärfe", 60),
          Op("MP_calcPixelBorder").s("Rundung", 60).s("Breite", 6).color("Randfarbe", 0.08, 0.07, 0.06)}},
        {"02_wetplate_04", "wetplate", "Daguerreotypie", "Daguerreotype", "Silber Porträt", "Silver portrait",
         {orthochromatic(),
          Op("MP_calcPixelSoftDetail").s("Glättung", 60).s("Details", 40),
          Op("MP_calcPixelGaussAura").s("Radius", 30).s("Intensität", 80),
          Op("MP_calcPixelGradationLagrange")
              .curve("Gradationskurve", {0, 0.12, 0.2, 0.28, 0.4, 0.46, 0.6, 0.63, 0.8, 0.8, 1, 0.92}),
          Op("MP_calcPixelColorBalance").s("Cyan-Rot", -8).s("Gelb-Blau", 12),
          Op("MP_calcPixelStructureVignette").s("Typ", 250).s("Vignette", 60).s("Rundung", 80)}},
        {"02_wetplate_05", "wetplate", "Glasplatte", "Glass plate", "Schwarzweiß Risse", "Black and white cracks",
         {orthochromatic(),
          Op("MP_calcPixelmanualbwpoint").s("Schwarzpunkt", 8).s("Weißpunkt", 100),
          Op("MP_calcPixelStructureStone").s("Typ", 207).s("Feinheit", 70).s("Prägung", 30).s("Unschärfe", 10),
          Op("MP_calcPixelStructureDust").s("Typ", 65).s("Dichte", 60).s("Intensität", 90),
          Op("MP_calcPixelSoftBorderlight").s("Links", -60).s("Rechts", -60).s("Oben", -70).s("Unten", -70)}},
        {"02_wetplate_06", "wetplate", "Kabinettkarte", "Cabinet card", "Sepia Papier", "Sepia paper",
         {panchromatic(),
          Op("MP_calcPixelSepia").color("Farbton", 0.90, 0.78, 0.58),
          Op("MP_calcPixelStructurePaper").s("Typ", 21).s("Feinheit", 30).s("Prägung", 40),
          Op("MP_calcPixelBorder").s("Rundung", 20).s("Breite", 8).color("Randfarbe", 0.93, 0.89, 0.78)}},

        // ---------------------------------------------------------------- roll film
        {"03_rollfilm_01", "rollfilm", "Diafilm", "Slide film", "Farbe kräftig", "Colour vivid",
         {Op("MP_calcPixelBasicTools").s("Kontrast", 20),
          Op("MP_calcPixelColorIntensity").s("Stärke", 170),
          Op("MP_calcPixelColorGradation")
              .curve("Blau", {0, 0.03, 0.2, 0.2, 0.4, 0.4, 0.6, 0.6, 0.8, 0.78, 1, 0.95}),
          Op("MP_calcPixelSoftBorderlight").s("Links", -30).s("Rechts", -30).s("Oben", -30).s("Unten", -30)}},
        {"03_rollfilm_02", "rollfilm", "Negativ Pastell", "Pastel negative", "Farbe blass", "Colour pale",
         {Op("MP_calcPixelGradationLagrange")
              .curve("Gradationskurve", {0, 0.28, 0.2, 0.4, 0.4, 0.54, 0.6, 0.68, 0.8, 0.8, 1, 0.9}),
          Op("MP_calcPixelColorIntensity").s("Stärke", 45),
          Op("MP_calcPixelColorBalance").s("Cyan-Rot", -10).s("Magenta-Grün", -8).s("Gelb-Blau", 12),
          Op("MP_calcPixelAddGrain").s("Körnung", 25).s("Glättung", 30)}},
        {"03_rollfilm_03", "rollfilm", "Schwarzweiß 400", "Black and white 400", "Schwarzweiß Körnung",
         "Black and white grain",
         {panchromatic(),
          Op("MP_calcPixelLocalContrast").s("Radius", 40).s("Stärke", 160),
          Op("MP_calcPixelBasicTools").s("Kontrast", 25),
          Op("MP_calcPixelAddGrain").s("Körnung", 70).s("Glättung", 10)}},
        {"03_rollfilm_04", "rollfilm", "Kinofilm", "Cinema film", "Farbe Film", "Colour film",
         {Op("MP_calcPixelTMsigmoid").s("Radius", 60).s("Intensität", 45),
          Op("MP_calcPixelColorGradation")
              .curve("Rot", {0, 0.0, 0.2, 0.1, 0.4, 0.36, 0.6, 0.7, 0.8, 0.9, 1, 1})
              .curve("Grün", {0, 0.06, 0.2, 0.22, 0.4, 0.41, 0.6, 0.6, 0.8, 0.79, 1, 0.94})
              .curve("Blau", {0, 0.24, 0.2, 0.34, 0.4, 0.43, 0.6, 0.52, 0.8, 0.62, 1, 0.74}),
          Op("MP_calcPixelColorPalette").s("Orange", 40).s("Himmelblau", 40).s("Grün", -40)}},
        {"03_rollfilm_05", "rollfilm", "Kleinbild", "35 mm", "Filmstreifen", "Film strip",
         {Op("MP_calcPixelWhitebalance").color("Farbe", 0.95, 0.97, 1.0),
          Op("MP_calcPixelAddGrain").s("Körnung", 35).s("Glättung", 20),
          Op("MP_calcPixelStructureFilmframe").s("Typ", 300).s("Intensität", 100)}},
        {"03_rollfilm_06", "rollfilm", "Mittelformat", "Medium format", "Filmstreifen", "Film strip",
         {Op("MP_calcPixelTMmeanlin").s("Radius", 80).s("Intensität", 50),
          Op("MP_calcPixelColorIntensity").s("Stärke", 110),
          Op("MP_calcPixelAddGrain").s("Körnung", 15).s("Glättung", 30),
          Op("MP_calcPixelStructureFilmframe").s("Typ", 304).s("Intensität", 100)}},
        {"03_rollfilm_07", "rollfilm", "Crossentwicklung", "Cross processing", "Farbe kräftig", "Colour vivid",
         {Op("MP_calcPixelColorGradation")
              .curve("Rot", {0, 0.0, 0.2, 0.12, 0.4, 0.38, 0.6, 0.68, 0.8, 0.9, 1, 1})
              .curve("Grün", {0, 0.02, 0.2, 0.16, 0.4, 0.41, 0.6, 0.66, 0.8, 0.86, 1, 1})
              .curve("Blau", {0, 0.2, 0.2, 0.3, 0.4, 0.42, 0.6, 0.52, 0.8, 0.62, 1, 0.72}),
          Op("MP_calcPixelColorIntensity").s("Stärke", 150),
          Op("MP_calcPixelBasicTools").s("Kontrast", 15)}},

        // ---------------------------------------------------------------- vintage
        {"04_vintage_01", "vintage", "Siebziger", "Seventies", "Farbe blass", "Colour pale",
         {Op("MP_calcPixelGradationLagrange")
              .curve("Gradationskurve", {0, 0.12, 0.2, 0.28, 0.4, 0.46, 0.6, 0.63, 0.8, 0.79, 1, 0.9}),
          Op("MP_calcPixelColorTemperature").s("Temperatur", 8500),
          Op("MP_calcPixelColorIntensity").s("Stärke", 75),
          Op("MP_calcPixelColorBalance").s("Magenta-Grün", -15),
          Op("MP_calcPixelAddGrain").s("Körnung", 30).s("Glättung", 20)}},
        {"04_vintage_02", "vintage", "Fotoalbum", "Photo album", "Sepia Papier", "Sepia paper",
         {panchromatic(),
          Op("MP_calcPixelSepia").color("Farbton", 0.86, 0.72, 0.52),
          Op("MP_calcPixelStructurePaper").s("Typ", 19).s("Feinheit", 20).s("Prägung", 60),
          Op("MP_calcPixelBorder").s("Rundung", 0).s("Breite", 6).color("Randfarbe", 0.97, 0.96, 0.92)}},
        {"04_vintage_03", "vintage", "Handkoloriert", "Hand-coloured", "Farbe blass", "Colour pale",
         {Op("MP_calcPixelColorIntensity").s("Stärke", 20),
          Op("MP_calcPixelSepia").color("Farbton", 0.9, 0.8, 0.62).blend(0, 45),
          Op("MP_calcPixelColorPalette").s("Rot", 30).s("Himmelblau", 25).s("Grün", 20),
          Op("MP_calcPixelSoftContrast").s("Glättung", 80).s("Stärke", 30)}},
        {"04_vintage_04", "vintage", "Sofortbild", "Instant photo", "Rahmen weiß", "Frame white",
         {Op("MP_calcPixelColorGradation")
              .curve("Rot", {0, 0.04, 0.2, 0.2, 0.4, 0.44, 0.6, 0.67, 0.8, 0.87, 1, 0.98})
              .curve("Grün", {0, 0.14, 0.2, 0.28, 0.4, 0.45, 0.6, 0.62, 0.8, 0.78, 1, 0.92})
              .curve("Blau", {0, 0.22, 0.2, 0.32, 0.4, 0.44, 0.6, 0.55, 0.8, 0.66, 1, 0.76}),
          Op("MP_calcPixelSoftContrast").s("Glättung", 60).s("Stärke", 20),
          Op("MP_calcPixelBorder").s("Rundung", 0).s("Breite", 14).color("Randfarbe", 0.96, 0.95, 0.93)}},
        {"04_vintage_05", "vintage", "Vergilbt", "Yellowed", "Papier alt", "Paper old",
         {Op("MP_calcPixelStructureTone").s("Typ", 143).s("Intensität", 60),
          Op("MP_calcPixelStructurePaper").s("Typ", 23).s("Feinheit", 30).s("Prägung", 50)
              .color("Farbton", 0.95, 0.9, 0.7),
          Op("MP_calcPixelStructureDust").s("Typ", 63).s("Dichte", 40).s("Intensität", 60)}},
        {"04_vintage_06", "vintage", "Lichtleck", "Light leak", "Licht Fehler", "Light fault",
         {Op("MP_calcPixelFaultExposure").s("Typ", 680).s("Intensität", 100).s("Aura", 60),
          Op("MP_calcPixelGradationLagrange")
              .curve("Gradationskurve", {0, 0.08, 0.2, 0.25, 0.4, 0.45, 0.6, 0.64, 0.8, 0.82, 1, 0.95}),
          Op("MP_calcPixelColorIntensity").s("Stärke", 85)}},
        {"04_vintage_07", "vintage", "Postkarte", "Postcard", "Raster Farbe", "Screen colour",
         {Op("MP_calcPixelColorIntensity").s("Stärke", 140),
          Op("MP_calcPixelHalftone").s("Größe", 20).s("Intensität", 45).s("Schärfe", 40),
          Op("MP_calcPixelColorTemperature").s("Temperatur", 7000),
          Op("MP_calcPixelBorder").s("Rundung", 10).s("Breite", 5).color("Randfarbe", 0.95, 0.93, 0.86)}},

        // ---------------------------------------------------------------- polarisation
        {"05_polarization_01", "polarization", "Sanft", "Gentle", "Himmel blau", "Sky blue",
         {Op("MP_calcPixelPolfilter")}},
        {"05_polarization_02", "polarization", "Kräftig", "Strong", "Himmel blau", "Sky blue",
         {Op("MP_calcPixelPolfilter").s("Details", 160).s("Lichter", 180).s("Farbe", 190),
          Op("MP_calcPixelLocalContrast").s("Radius", 80).s("Stärke", 140)}},
        {"05_polarization_03", "polarization", "Tiefblauer Himmel", "Deep blue sky", "Himmel blau", "Sky blue",
         {Op("MP_calcPixelPolfilter").s("Details", 170).s("Farbe", 165),
          Op("MP_calcPixelColorPalette").s("Himmelblau", 100).s("Königsblau", 10)}},
        {"05_polarization_04", "polarization", "Rotfilter", "Red filter", "Schwarzweiß Himmel",
         "Black and white sky",
         {Op("MP_calcPixelGreyscale").s("Rotanteil", 200).s("Gelbanteil", 150).s("Grünanteil", 60).s("Cyananteil", 10)
              .s("Blauanteil", 0).s("Violettanteil", 40),
          Op("MP_calcPixelPolfilter").s("Details", 140),
          Op("MP_calcPixelBasicTools").s("Kontrast", 20)}},
        {"05_polarization_05", "polarization", "Abendlicht", "Evening light", "Himmel warm", "Sky warm",
         {Op("MP_calcPixelPolfilter").s("Farbe", 160),
          Op("MP_calcPixelColorTemperature").s("Temperatur", 8500),
          Op("MP_calcPixelTiltColor").s("Breite", 35).s("Intensität", 35).line("Position", 0.0, 1.0, 1.0, 1.0)
              .color("Farbton", 0.95, 0.6, 0.3)}},
        {"05_polarization_06", "polarization", "Brillanz", "Brilliance", "Landschaft HDR", "Landscape HDR",
         {Op("MP_calcPixelTMmeanlog").s("Radius", 80).s("Intensität", 55),
          Op("MP_calcPixelPolfilter").s("Details", 130).s("Farbe", 160),
          Op("MP_calcPixelSharpen").s("Stärke", 40)}},
        {"05_polarization_07", "polarization", "Klares Wasser", "Clear water", "Landschaft Wasser",
         "Landscape water",
         {Op("MP_calcPixelTMmeanexp").s("Radius", 60).s("Intensität", 40),
          Op("MP_calcPixelPolfilter").s("Lichter", 190),
          Op("MP_calcPixelHueShift").s("Cyan", 15).s("Blau", -10),
          Op("MP_calcPixelColorPalette").s("Himmelblau", 40).s("Königsblau", 20),
          Op("MP_calcPixelSkySmooth")}},

        // ---------------------------------------------------------------- pocket camera
        {"06_pocket_01", "pocket", "Blitzlicht", "Flash", "Blitz", "Flash",
         {Op("MP_calcPixelCenterLight").s("Mitte", 60).s("Ränder", -50),
          Op("MP_calcPixelBasicTools").s("Kontrast", 30),
          Op("MP_calcPixelColorTemperature").s("Temperatur", 5000),
          Op("MP_calcPixelAddGrain").s("Körnung", 30).s("Glättung", 20)}},
        {"06_pocket_02", "pocket", "110er Film", "110 film", "Körnung", "Grain",
         {Op("MP_calcPixelGaussSmooth").s("Radius", 8),
          Op("MP_calcPixelAddGrain").s("Körnung", 80).s("Glättung", 30),
          Op("MP_calcPixelColorIntensity").s("Stärke", 120),
          Op("MP_calcPixelSoftBorderlight").s("Links", -50).s("Rechts", -50).s("Oben", -50).s("Unten", -50)}},
        {"06_pocket_03", "pocket", "Urlaubsfoto", "Holiday snap", "Farbe warm", "Colour warm",
         {Op("MP_calcPixelColorBalance").s("Cyan-Rot", 15).s("Magenta-Grün", -20).s("Gelb-Blau", -35),
          Op("MP_calcPixelGradationLagrange")
              .curve("Gradationskurve", {0, 0.06, 0.2, 0.24, 0.4, 0.45, 0.6, 0.65, 0.8, 0.83, 1, 0.97}),
          Op("MP_calcPixelStructureVignette").s("Typ", 241).s("Vignette", 40)}},
        {"06_pocket_04", "pocket", "Einwegkamera", "Disposable camera", "Körnung", "Grain",
         {Op("MP_calcPixelLensCorrection").s("Stärke", 150),
          Op("MP_calcPixelColorGradation")
              .curve("Grün", {0, 0.06, 0.2, 0.24, 0.4, 0.43, 0.6, 0.62, 0.8, 0.8, 1, 0.98}),
          Op("MP_calcPixelAddGrain").s("Körnung", 55).s("Glättung", 20),
          Op("MP_calcPixelStructureVignette").s("Typ", 245).s("Vignette", 60)}},
        {"06_pocket_05", "pocket", "Verwackelt", "Camera shake", "Bewegung", "Motion",
         {Op("MP_calcPixelDirBlur").s("Leuchten", 30).line("Richtung", 0.44, 0.47, 0.56, 0.53),
          Op("MP_calcPixelColorIntensity").s("Stärke", 110)}},
        {"06_pocket_06", "pocket", "Gelbstich", "Yellow cast", "Farbe warm", "Colour warm",
         {Op("MP_calcPixelBasicTools").s("Helligkeit", 20).s("Kontrast", -10),
          Op("MP_calcPixelColorBalance").s("Gelb-Blau", -80).s("Cyan-Rot", 20),
          Op("MP_calcPixelColorTemperature").s("Temperatur", 9500),
          Op("MP_calcPixelDynamicLuminance").s("Intensität", 30)}},
        {"06_pocket_07", "pocket", "Schiefer Horizont", "Tilted horizon", "Schnappschuss", "Snapshot",
         {Op("MP_calcPixelHorizon").s("Bogenminuten", -480).s("Zoom", 118),
          Op("MP_calcPixelColorIntensity").s("Stärke", 115),
          Op("MP_calcPixelCenterLight").s("Mitte", 30).s("Ränder", -30)}},

        // ---------------------------------------------------------------- old newspaper
        {"07_newspaper_01", "newspaper", "Zeitungsdruck", "Newsprint", "Raster Schwarzweiß",
         "Screen black and white",
         {panchromatic(),
          Op("MP_calcPixelBasicTools").s("Kontrast", 20),
          Op("MP_calcPixelHalftone").s("Größe", 26).s("Intensität", 100).s("Schärfe", 70),
          Op("MP_calcPixelStructurePaper").s("Typ", 18).s("Feinheit", 20).s("Prägung", 30)
              .color("Farbton", 0.92, 0.91, 0.88)}},
        {"07_newspaper_02", "newspaper", "Vergilbte Zeitung", "Yellowed newspaper", "Papier alt", "Paper old",
         {panchromatic(),
          Op("MP_calcPixelHalftone").s("Größe", 20).s("Intensität", 100).s("Schärfe", 60),
          Op("MP_calcPixelSepia").color("Farbton", 0.95, 0.88, 0.66),
          Op("MP_calcPixelStructureDust").s("Typ", 64).s("Dichte", 40).s("Intensität", 50)}},
        {"07_newspaper_03", "newspaper", "Grobes Raster", "Coarse screen", "Raster Schwarzweiß",
         "Screen black and white",
         {panchromatic(),
          Op("MP_calcPixelHalftone").s("Größe", 50).s("Intensität", 100).s("Schärfe", 90)}},
        {"07_newspaper_04", "newspaper", "Tiefdruck", "Photogravure", "Druck Sepia", "Print sepia",
         {panchromatic(),
          Op("MP_calcPixelDitherFS").s("Intensität", 70),
          Op("MP_calcPixelSepia").color("Farbton", 0.7, 0.55, 0.4),
          Op("MP_calcPixelStructurePaper").s("Typ", 22).s("Feinheit", 40).s("Prägung", 40)}},
        {"07_newspaper_05", "newspaper", "Flugblatt", "Leaflet", "Druck Kontrast", "Print contrast",
         {panchromatic(),
          Op("MP_calcPixelBasicTools").s("Kontrast", 50),
          Op("MP_calcPixelPosterize").s("Abstufungen", 6),
          Op("MP_calcPixelDitherFS").s("Intensität", 100)}},
        {"07_newspaper_06", "newspaper", "Farbbeilage", "Colour supplement", "Raster Farbe", "Screen colour",
         {Op("MP_calcPixelColorIntensity").s("Stärke", 80),
          Op("MP_calcPixelHalftone").s("Größe", 32).s("Intensität", 80).s("Schärfe", 50),
          Op("MP_calcPixelStructurePaper").s("Typ", 20).s("Feinheit", 30).s("Prägung", 30)
              .color("Farbton", 0.96, 0.93, 0.85)}},

        // ---------------------------------------------------------------- plastic lens
        {"08_holga_01", "holga", "Klassisch", "Classic", "Vignette", "Vignette", {Op("MP_calcPixelStyleHolga")}},
        {"08_holga_02", "holga", "Schwarzweiß", "Black and white", "Schwarzweiß Vignette",
         "Black and white vignette",
         {Op("MP_calcPixelStyleHolga").s("Intensität", 90).s("Körnung", 40),
          panchromatic(),
          Op("MP_calcPixelBasicTools").s("Kontrast", 30)}},
        {"08_holga_03", "holga", "Undichte Kamera", "Leaky camera", "Licht Fehler", "Light fault",
         {Op("MP_calcPixelStyleHolga").s("Intensität", 70),
          Op("MP_calcPixelFaultExposure").s("Typ", 683).s("Intensität", 70).s("Winkel", 90)}},
        {"08_holga_04", "holga", "Zonenunschärfe", "Soft zones", "Unschärfe", "Blur",
         {Op("MP_calcPixelRadialBlur").s("Länge", 160).s("Winkel", 10).leaveOut(0.5, 0.5, 0.6, 0.6, 0.2),
          Op("MP_calcPixelStyleHolga").s("Intensität", 50),
          Op("MP_calcPixelColorTemperature").s("Temperatur", 4500)}},
        {"08_holga_05", "holga", "Farbsaum", "Colour fringe", "Unschärfe", "Blur",
         {Op("MP_calcPixelChromaticMove").s("Beugung", 100),
          Op("MP_calcPixelChromaticMove").s("Beugung", 100),
          Op("MP_calcPixelChromaticMove").s("Beugung", 100),
          Op("MP_calcPixelStyleHolga").s("Intensität", 40).s("Helligkeit", 10)}},
        {"08_holga_06", "holga", "Rollfilm Rahmen", "Roll film frame", "Filmstreifen", "Film strip",
         {Op("MP_calcPixelStyleHolga").s("Intensität", 60),
          Op("MP_calcPixelStructureFilmframe").s("Typ", 301).s("Intensität", 100)}},

        // ---------------------------------------------------------------- lomography
        {"09_lomo_01", "lomo", "Lomo klassisch", "Classic Lomo", "Farbe kräftig", "Colour vivid",
         {Op("MP_calcPixelStyleLomo")}},
        {"09_lomo_02", "lomo", "Cross", "Cross", "Farbe kräftig", "Colour vivid",
         {Op("MP_calcPixelColorGradation")
              .curve("Rot", {0, 0.0, 0.2, 0.1, 0.4, 0.36, 0.6, 0.7, 0.8, 0.92, 1, 1})
              .curve("Blau", {0, 0.22, 0.2, 0.32, 0.4, 0.44, 0.6, 0.54, 0.8, 0.64, 1, 0.75}),
          Op("MP_calcPixelStyleLomo").s("Intensität", 70)}},
        {"09_lomo_03", "lomo", "Redscale", "Redscale", "Farbe rot", "Colour red",
         {Op("MP_calcPixelColorGradation")
              .curve("Rot", {0, 0.05, 0.2, 0.35, 0.4, 0.6, 0.6, 0.8, 0.8, 0.93, 1, 1})
              .curve("Grün", {0, 0.0, 0.2, 0.12, 0.4, 0.3, 0.6, 0.48, 0.8, 0.66, 1, 0.82})
              .curve("Blau", {0, 0.0, 0.2, 0.04, 0.4, 0.1, 0.6, 0.18, 0.8, 0.28, 1, 0.4}),
          Op("MP_calcPixelStyleLomo").s("Intensität", 50)}},
        {"09_lomo_04", "lomo", "Tunnel", "Tunnel", "Vignette", "Vignette",
         {Op("MP_calcPixelStyleLomo").s("Intensität", 90),
          Op("MP_calcPixelStructureVignette").s("Typ", 255).s("Vignette", 100)}},
        {"09_lomo_05", "lomo", "Farbrausch", "Colour rush", "Farbe kräftig", "Colour vivid",
         {Op("MP_calcPixelStyleLomo").s("Intensität", 60),
          Op("MP_calcPixelColorIntensity").s("Stärke", 170),
          Op("MP_calcPixelSoftRGBContrast").s("Glättung", 40).s("Leuchten", 40)}},
        {"09_lomo_06", "lomo", "Fischauge", "Fisheye", "Verzerrung", "Distortion",
         {Op("MP_calcPixelAirbag").s("Verzerrung", 70).s("Zoom", 110),
          Op("MP_calcPixelStyleLomo").s("Intensität", 60),
          Op("MP_calcPixelBorder").s("Rundung", 100).s("Breite", 4).color("Randfarbe", 0, 0, 0)}},
        {"09_lomo_07", "lomo", "Doppelbelichtung", "Double exposure", "Landschaft", "Landscape",
         {Op("MP_calcPixelStructureDouble").s("Typ", 282).s("Intensität", 55),
          Op("MP_calcPixelStyleLomo").s("Intensität", 55)}},

        // ---------------------------------------------------------------- camera obscura
        {"10_obscura_01", "obscura", "Ziegelwand", "Brick wall", "Projektion", "Projection",
         {Op("MP_calcPixelStructureProjection").s("Typ", 340).s("Perspektive", 90)}},
        {"10_obscura_02", "obscura", "Tapete", "Wallpaper", "Projektion", "Projection",
         {Op("MP_calcPixelStructureProjection").s("Typ", 344).s("Belichtung", 90).s("Perspektive", 100),
          Op("MP_calcPixelColorTemperature").s("Temperatur", 8000)}},
        {"10_obscura_03", "obscura", "Putz", "Plaster", "Projektion", "Projection",
         {Op("MP_calcPixelStructureProjection").s("Typ", 342).s("Belichtung", 80).s("Perspektive", 100),
          Op("MP_calcPixelPerspective").s("Vertikal", 20).s("Zoom", 105)}},
        {"10_obscura_04", "obscura", "Lochkamera", "Pinhole", "Unschärfe Vignette", "Blur vignette",
         {Op("MP_calcPixelGaussSmooth").s("Radius", 6),
          Op("MP_calcPixelStructureVignette").s("Typ", 247).s("Vignette", 90).s("Rundung", 100),
          Op("MP_calcPixelSepia").color("Farbton", 0.88, 0.76, 0.58).blend(0, 70),
          Op("MP_calcPixelAddGrain").s("Körnung", 30)}},
        {"10_obscura_05", "obscura", "Kopfstand", "Upside down", "Projektion", "Projection",
         {Op("MP_calcPixelRotate").s("Winkel", 180),
          Op("MP_calcPixelGaussSmooth").s("Radius", 4),
          Op("MP_calcPixelCenterLight").s("Mitte", 10).s("Ränder", -70),
          Op("MP_calcPixelColorTemperature").s("Temperatur", 8500)}},
        {"10_obscura_06", "obscura", "Dunkelkammer", "Darkroom", "Projektion", "Projection",
         {Op("MP_calcPixelStructureProjection").s("Typ", 345).s("Spiegelung", 0).s("Perspektive", 80),
          Op("MP_calcPixelSepia").color("Farbton", 0.85, 0.7, 0.5),
          Op("MP_calcPixelBasicTools").s("Helligkeit", -10).s("Kontrast", 45)}},

        // ---------------------------------------------------------------- freestyle
        {"11_freestyle_01", "freestyle", "Traumleuchten", "Dream glow", "Leuchten", "Glow",
         {Op("MP_calcPixelImageBloom").s("Radius", 120).s("Stärke", 60),
          Op("MP_calcPixelGaussAura").s("Radius", 40).s("Intensität", 70),
          Op("MP_calcPixelColorIntensity").s("Stärke", 130)}},
        {"11_freestyle_02", "freestyle", "Pop Poster", "Pop poster", "Farbe kräftig", "Colour vivid",
         {Op("MP_calcPixelDeNoiseMinMax").s("Schärfe", 30),
          Op("MP_calcPixelPosterize").s("Abstufungen", 5),
          Op("MP_calcPixelColorIntensity").s("Stärke", 200)}},
        {"11_freestyle_03", "freestyle", "Solarisation", "Solarisation", "Kunst", "Art",
         {Op("MP_calcPixelColorSolarize").s("Stärke", 150),
          Op("MP_calcPixelautomaticbwpoint")}},
        {"11_freestyle_04", "freestyle", "Relief", "Relief", "Kunst", "Art",
         {Op("MP_calcPixelSoftRelief").s("Radius", 4).s("Farbtonung", 70)}},
        {"11_freestyle_05", "freestyle", "Warp", "Warp", "Bewegung", "Motion",
         {Op("MP_calcPixelWarp").s("Länge", 40).s("Leuchten", 60)}},
        {"11_freestyle_06", "freestyle", "Surreal", "Surreal", "Landschaft HDR", "Landscape HDR",
         {Op("MP_calcPixelTMmeandiff").s("Radius", 100).s("Intensität", 80).s("Mikrodetail", 40),
          Op("MP_calcPixelColorIntensity").s("Stärke", 150)}},
        {"11_freestyle_07", "freestyle", "Lichtstrahlen", "Light rays", "Licht", "Light",
         {Op("MP_calcPixelStructureLight").s("Typ", 110).s("Intensität", 70),
          Op("MP_calcPixelLensGlow").s("Intensität", 50).pos("Lichtquelle", 0.25, 0.2)}},
        {"11_freestyle_08", "freestyle", "Bokeh", "Bokeh", "Unschärfe", "Blur",
         {Op("MP_calcPixelBokehBlur").s("Typ", 70).s("Unschärfe", 70).s("Leuchten", 120)}},
        {"11_freestyle_09", "freestyle", "Steindruck", "Lithograph", "Kunst", "Art",
         {Op("MP_calcPixelTMfattal").s("Radius", 40).s("Intensität", 40),
          Op("MP_calcPixelStructureStone").s("Typ", 205).s("Feinheit", 50).s("Prägung", 90).s("Unschärfe", 0),
          panchromatic(),
          Op("MP_calcPixelSepia").color("Farbton", 0.85, 0.8, 0.72),
          Op("MP_calcPixelBasicTools").s("Helligkeit", -10).s("Kontrast", 30)}},
        {"11_freestyle_10", "freestyle", "Gradient", "Gradient", "Landschaft HDR", "Landscape HDR",
         {Op("MP_calcPixelTMgradlum").s("Radius", 60).s("Intensität", 75).s("Mikrodetail", 60),
          Op("MP_calcPixelTMconstgradlum").s("Radius", 30).s("Intensität", 50),
          Op("MP_calcPixelTMlummeangrad").s("Radius", 30).s("Intensität", 40).blend(0, 50),
          Op("MP_calcPixelWeighedBW").s("Spreizung", 70),
          Op("MP_calcPixelBasicTools").s("Helligkeit", -15).s("Kontrast", 20)}},
    };
    // The first call pays for building the whole table, including a fresh Op from each
    // orthochromatic() or panchromatic() in it, so no two chains share an operator object and
    // editing one row can't disturb another. Later calls only return the same reference. Since the
    // table is const, code that wants to vary a preset has to copy it first and change the copy.
    return presets;
}

} // namespace Factory
