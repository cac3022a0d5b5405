// The looks of the add-on packages that ship with the program. Each chain builds on
// operators that only its package defines, with the program's own operators around
// them; category keys are those of the preset browser's filter buttons.

#include "factory_preset_table.h"

namespace Factory {

// The table is built on the first call, and C++ guarantees that this happens once even when
// several threads call together. Callers share one constant vector and must copy what they want to
// change.
const std::vector<AddonPreset>& AddonPresets()
{
    // Each package has a pair of texts, its key and the prefix for its looks, and a row must take
    // both from the same pair. Look numbers restart at "01" in each package, so the prefix is what
    // tells "01" of one package from "01" of another.
    static const char* const kArt = "tavrin_artwork";
    static const char* const kArtPrefix = "tavrinaddon_artwork_";
    // The constants say colour but their texts say "colorlight". The texts are the data:
    // respelling one of them changes the key.
    static const char* const kColour = "tavrin_colorlight";
    static const char* const kColourPrefix = "tavrinaddon_colorlight_";
    static const char* const kDetail = "tavrin_detail";
    static const char* const kDetailPrefix = "tavrinaddon_detail_";
    // A row gives the package key, the prefix and the look: number, filter category, German and
    // English title, German and English group, then the operator chain. Parameter names are German
    // and contain umlauts, so saving the source in another encoding would change them. Values that
    // belong together must be changed together: "Neon" gives the same tint, 0.2, 0.9, 1.0, to both
    // of its operators, and the curve of "Altweibersommer" is symmetrical, with -64 and -40
    // against 40 and 64.
    static const std::vector<AddonPreset> presets = {
        // ---------------------------------------------------------------- art and alienation
        {kArt, kArtPrefix,
         {"01", "freestyle", "Ölgemälde", "Oil painting", "Addon Kunst", "Add-on art",
          {Op("MP_calcPixelOilpaint").s("Radius", 60),
           Op("MP_calcPixelArtworkEnhance").s("Radius", 120).s("Detail", 40),
           Op("MP_calcPixelBasicTools").s("Kontrast", 10)}}},
        {kArt, kArtPrefix,
         {"02", "freestyle", "Bleistiftskizze", "Pencil sketch", "Addon Kunst", "Add-on art",
          {Op("MP_calcPixelPencilPaint").s("Linienstärke", 45).s("Linienhärte", 60)}}},
        {kArt, kArtPrefix,
         {"03", "freestyle", "Comic", "Comic", "Addon Kunst", "Add-on art",
          {Op("MP_calcPixelComicPaint").s("Radius", 6).s("Linienstärke", 25).s("Solarisierung", 0).s("Abstufungen", 70),
           Op("MP_calcPixelBasicTools").s("Helligkeit", 15)}}},
        {kArt, kArtPrefix,
         {"04", "freestyle", "Pop-Art", "Pop art", "Addon Kunst", "Add-on art",
          {Op("MP_calcPixelPopart").s("Anzahl", 1).s("Abstufungen", 40)}}},
        // ---------------------------------------------------------------- colour and light
        {kColour, kColourPrefix,
         {"01", "freestyle", "Cross-Entwicklung", "Cross processing", "Addon Farbe", "Add-on colour",
          {Op("MP_calcPixelStyleCross").s("Körnung", 15).s("Vignette", -30)}}},
        {kColour, kColourPrefix,
         {"02", "freestyle", "Infrarot", "Infrared", "Addon Farbe", "Add-on colour",
          {Op("MP_calcPixelStyleInfrared").s("Intensität", 45).s("Helligkeit", -30).s("Körnung", 10)}}},
        {kColour, kColourPrefix,
         {"03", "freestyle", "Orton Traum", "Orton dream", "Addon Farbe", "Add-on colour",
          {Op("MP_calcPixelStyleOrton").s("Intensität", 35).s("Helligkeit", -35)}}},
        {kColour, kColourPrefix,
         {"04", "freestyle", "Altweibersommer", "Indian summer", "Addon Farbe", "Add-on colour",
          {Op("MP_calcPixelStyleIndianSummer").s("Intensität", 90).s("Sättigung", 40).s("Leuchten", 35),
           Op("MP_calcPixelColorTemperature").s("Temperatur", 9000),
           Op("MP_calcPixelColorPalette").s("Rot", 20).s("Orange", 40).s("Gelb", 30),
           // The shadows' two middle bands held lower and the lights' two raised
           // further than the operator starts them: a firmer, warmer-looking curve.
           Op("MP_calcPixelAdjustLuminance").s("Schatten", -64).s("helle Schatten", -40).s("dunkle Lichter", 40)
               .s("Lichter", 64)}}},
        // ---------------------------------------------------------------- detail and softness
        {kDetail, kDetailPrefix,
         {"01", "freestyle", "Klar und scharf", "Clear and sharp", "Addon Detail", "Add-on detail",
          {Op("MP_calcPixelDeNoiseAverage").s("Schärfe", 10), Op("MP_calcPixelHDSharpen").s("Stärke", 100),
           Op("MP_calcPixelLocalContrast").s("Stärke", 170)}}},
        {kDetail, kDetailPrefix,
         {"02", "freestyle", "Weicher Glanz", "Soft gloss", "Addon Detail", "Add-on detail",
          {Op("MP_calcPixelImageSmooth").s("Radius", 150).s("Schärfe", 35)}}},
        {kDetail, kDetailPrefix,
         {"03", "freestyle", "Kirlian Aura", "Kirlian aura", "Addon Detail", "Add-on detail",
          {Op("MP_calcPixelKirlian").s("Leuchten", 40)}}},
        {kDetail, kDetailPrefix,
         {"04", "freestyle", "Neon", "Neon", "Addon Detail", "Add-on detail",
          {Op("MP_calcPixelKirlian").s("Leuchten", 70).s("Original", 30).color("Farbton", 0.2, 0.9, 1.0),
           Op("MP_calcPixelNeonLight").s("Stärke", 80).s("Weichheit", 40).s("Abdunkeln", 50)
               .color("Farbton", 0.2, 0.9, 1.0)}}},
    };
    // The reference stays valid until the program ends, because the vector is a local static.
    return presets;
}

} // namespace Factory
