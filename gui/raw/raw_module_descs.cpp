// The RAW adjustment descriptors: ranges, defaults, texts and groove gradients.
#include "gui/raw/raw_module_descs.h"

#include "gui/kit/kit_functions.h"

#include <QCoreApplication>

namespace {

// Builds the fixed tables of RAW adjustment controls and converts between widget integers and
// stored fractions. Each container fills itself in its constructor: the slider one passes literal
// arguments through a helper that translates the texts and returns a finished descriptor, and the
// spin box one loops over three colours. Both hand the result to the base class's Append, so the
// order of the calls is the order in which At(i) returns them. The conversion functions hold no
// state; they need the iMin and iMax of the descriptor that the value belongs to.
SRawModuleSliderDesc Slider(int id, int min, int max, int def, int spacing, int page, const char* name,
                            const char* low, const char* high, const QString& unit, const char* toolTip,
                            const char* grooveStops)
{
    // The context string must match the one in the QT_TRANSLATE_NOOP marks below. Those marks only
    // let the translation tools find the literals; the lookup happens here, at run time. With no
    // matching translation, Qt returns the source text itself, so a tooltip would then show its
    // raw key. The lookup runs once, while the container is built, so a translator installed later
    // does not change texts already stored.
    auto tr = [](const char* text) { return QCoreApplication::translate("CRawModuleSliderDescContainer", text); };
    // The descriptor starts out as an invalid one, with id and category -1. The assignments below
    // overwrite all of its fields, so a field added to the struct also needs an assignment here or
    // it silently keeps its default.
    SRawModuleSliderDesc d;
    d.eParam = id;
    d.iMin = min;
    d.iMax = max;
    d.iDefault = def;
    // These are only the stops of a gradient, not a complete style rule, so whoever uses the
    // string has to wrap it in one. The Latin-1 conversion takes one byte per character, so the
    // stops must stay free of UTF-8 multi-byte characters.
    d.strStyleSheet = QLatin1String(grooveStops);
    // Unlike the groove stops, the texts go through translate(), which decodes the source as
    // UTF-8. The umlauts in the table therefore depend on this source being saved as UTF-8.
    d.strToolTip = tr(toolTip);
    d.iSpacing = spacing;
    // The page is a plain index, and the calls below use 0 to 7.
    d.iCategory = page;
    d.strName = tr(name);
    d.strLow = tr(low);
    d.strHigh = tr(high);
    // The unit is taken as it is and is not translated; an empty string stands for a value without
    // a unit.
    d.strUnit = unit;
    return d;
}

} // namespace

// Fills the list page by page. A position in the list is not a parameter id: callers that need the
// id have to read eParam from the descriptor. The list has room for 256 entries inside the object,
// so these 45 need no heap block for the array itself. Nothing checks for duplicate ids; adding
// one twice would give two descriptors for the same value.
CRawModuleSliderDescContainer::CRawModuleSliderDescContainer()
{
    const auto Add = [this](const SRawModuleSliderDesc& d) { Append(d); };
    // The arguments run id, minimum, maximum, default, spacing, page, name, low text, high text,
    // unit, tooltip, groove stops. The default of 5700 K lies (5700 - 1000) / 13500, about 0.35,
    // along the range, which is close to the white stop at 0.33, so the groove looks neutral near
    // the default and turns blue to the left and orange to the right.
    Add(Slider(eWHITEBALANCE_TEMPERATURE, 1000, 14500, 5700, 0, 0, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Temperatur"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "kalt"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "warm"), QStringLiteral("K"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Weißabgleich Temperatur"),
               "stop:0 #a0d0f0, stop:0.16 #a0d0ff, stop:0.33 #ffffff, stop:0.67 #ffc090, stop:1 #e04002"));
    // This is the one slider without a unit: a level from 1 to 10. The trailing space in the high
    // text is part of the translation key, so it is looked up separately from the plain "hoch"
    // used by other sliders; trimming it would switch to that other entry.
    Add(Slider(eDENOISE_QUALITY, 1, 10, 3, 0, 1, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Qualität"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "gering"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch "), QString(),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window EntrauschenSchärfen Qualität"),
               "stop:0 #1f9f1f, stop:0.5 #9f9f1f, stop:1 #9f1f1f"));
    // Per mille gives steps of a tenth of a percent, so 1000 is the full amount. The alternating
    // dark and light stops move apart from left to right, with gaps growing from 0.05 to 0.18, so
    // the stripes get coarser as the value rises.
    Add(Slider(eDENOISE_NOISE, 0, 1000, 0, 15, 1, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Entrauschen"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "niedrig"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch"), QStringLiteral("‰"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window EntrauschenSchärfen Entrauschen"),
               "stop:0 #3f3f3f, stop:0.05 #bfbfbf, stop:0.11 #3f3f3f, stop:0.18 #bfbfbf, stop:0.26 #3f3f3f, stop:0.35 #bfbfbf, stop:0.45 #3f3f3f, stop:0.56 #bfbfbf, stop:0.68 #3f3f3f, stop:0.82 #bfbfbf, stop:1 #3f3f3f"));
    // The default 0 is the left end here, as for the other per mille sliders on this page, so
    // these can only be raised from their default.
    Add(Slider(eDENOISE_SMOOTH, 0, 1000, 0, 0, 1, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Glätten"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "rau"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "glatt"), QStringLiteral("‰"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window EntrauschenSchärfen Glätten"),
               "stop:0 #7f7f7f, stop:1 #ffffff"));
    Add(Slider(eDENOISE_HOTPIXEL, 0, 1000, 0, 0, 1, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Hotpixel"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "scharf"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "weich"), QStringLiteral("‰"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window EntrauschenSchärfen Hotpixel"),
               "stop:0 #efefef, stop:1 #7f7f7f"));
    // The stops mirror those of the noise slider: the gaps shrink from 0.18 to 0.05, so the
    // stripes get finer towards the right. Changing one of the two gradients without the other
    // breaks that symmetry.
    Add(Slider(eDENOISE_SHARPEN, 0, 1000, 0, 15, 1, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Schärfen"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "niedrig"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch"), QStringLiteral("‰"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window EntrauschenSchärfen Schärfen"),
               "stop:0 #3f3f3f, stop:0.18 #bfbfbf, stop:0.32 #3f3f3f, stop:0.44 #bfbfbf, stop:0.55 #3f3f3f, stop:0.65 #bfbfbf, stop:0.74 #3f3f3f, stop:0.82 #bfbfbf, stop:0.89 #3f3f3f, stop:0.95 #bfbfbf, stop:1 #3f3f3f"));
    // The three balance sliders each span a pair of complementary colours. Negative values lead to
    // the first colour of the name and positive ones to the second, and the default 0 is the
    // midpoint, where the grey stop at 0.5 sits. Swapping the low and high texts would also
    // require reversing the stops.
    Add(Slider(eCOLORBALANCE_MG, -100, 100, 0, 0, 2, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Magenta/Grün"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Magenta"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Grün"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbbalance MagentaGrün"),
               "stop:0 #ff00ff, stop:0.5 #7f7f7f, stop:1 #00ff00"));
    Add(Slider(eCOLORBALANCE_CR, -100, 100, 0, 0, 2, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Cyan/Rot"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Cyan"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Rot"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbbalance CyanRot"),
               "stop:0 #00ffff, stop:0.5 #7f7f7f, stop:1 #ff0000"));
    Add(Slider(eCOLORBALANCE_YB, -100, 100, 0, 0, 2, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Gelb/Blau"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Gelb"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Blau"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbbalance GelbBlau"),
               "stop:0 #ffff00, stop:0.5 #7f7f7f, stop:1 #0000ff"));
    // Brilliance runs one way only, from 0 upwards, whereas the next four sliders on this page are
    // symmetric around 0.
    Add(Slider(eEXPOSE_BRILLIANCE, 0, 100, 0, 0, 3, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Brillianz"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "normal"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "brilliant"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Belichtung Brillianz"),
               "stop:0 #7f7f7f, stop:1 #ffffff"));
    // The id speaks of gamma while the user sees a brightness label, so look this slider up by its
    // id and not by its text.
    Add(Slider(eEXPOSE_GAMMA, -100, 100, 0, 0, 3, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Helligkeit"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkel"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hell"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Belichtung Helligkeit"),
               "stop:0 #0f0f0f, stop:1 #efefef"));
    Add(Slider(eEXPOSE_CONTRAST, -100, 100, 0, 0, 3, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Kontrast"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "gering"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Belichtung Kontrast"),
               "stop:0 #7f7f7f, stop:1 #ffffff"));
    Add(Slider(eEXPOSE_SHADOWS, -100, 100, 0, 15, 3, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Schatten"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkler"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "heller"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Belichtung Schatten"),
               "stop:0 #000000, stop:1 #bfbfbf"));
    Add(Slider(eEXPOSE_LIGHTS, -100, 100, 0, 0, 3, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Lichter"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkler"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "heller"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Belichtung Lichter"),
               "stop:0 #404040, stop:1 #ffffff"));
    // The black point stops at 50, where the range of the white point below begins, so the two can
    // meet at 50 but never cross. The groove shows the same span: it ends at #7f7f7f, which is 127
    // of 255 or about half of full white.
    Add(Slider(eEXPOSE_BLACKPOINT, 0, 50, 0, 15, 3, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Schwarzpunkt"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwarz"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "grau"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Belichtung Schwarzpunkt"),
               "stop:0 #000000, stop:1 #7f7f7f"));
    // The default is the maximum, so the resting position is the right end and the slider can only
    // be lowered. The groove starts at mid grey because the range starts at 50 and not at 0.
    Add(Slider(eEXPOSE_WHITEPOINT, 50, 100, 100, 0, 3, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Weißpunkt"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "grau"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "weiß"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Belichtung Weißpunkt"),
               "stop:0 #808080, stop:1 #ffffff"));
    // The range is lopsided, so the default 0 sits at 100 / 400, a quarter of the way along and
    // not in the middle. Stops in close pairs, such as 0.2 and 0.201, make hard edges instead of
    // blends and give five flat bands whose greys drift further apart to the right.
    Add(Slider(eDETAIL_CLARITY, -100, 300, 0, 0, 4, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Klarheit"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "weich"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "klar"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Detail Klarheit"),
               "stop:0 #7f7f7f, stop:0.2 #7f7f7f, stop:0.201 #6f6f6f, stop:0.4 #6f6f6f, stop:0.401 #8f8f8f, stop:0.6 #8f8f8f, stop:0.601 #5f5f5f, stop:0.8 #5f5f5f, stop:0.801 #9f9f9f, stop:1.0 #9f9f9f"));
    // This slider and the next two run from 0 to 200 with a default of 100, the midpoint, so each
    // can be lowered to nothing or doubled. Their names also occur on other pages and share one
    // translation per text there; only the tooltip keys tell them apart.
    Add(Slider(eDETAIL_CLARITY_SHADOWS, 0, 200, 100, 5, 4, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Schatten"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Detail Klarheit Schatten"),
               "stop:0 #1f1f1f, stop:1 #3f3f3f"));
    Add(Slider(eDETAIL_CLARITY_MIDTONES, 0, 200, 100, 0, 4, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Mitteltöne"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Detail Klarheit Mitteltöne"),
               "stop:0 #3f3f3f, stop:1 #bfbfbf"));
    Add(Slider(eDETAIL_CLARITY_LIGHTS, 0, 200, 100, 0, 4, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Lichter"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Detail Klarheit Lichter"),
               "stop:0 #bfbfbf, stop:1 #efefef"));
    // The range and default are those of the clarity slider, but the groove has nine narrower
    // bands, each about 0.11 wide, and again uses paired stops for hard edges. Three range sliders
    // follow it in the same pattern as above.
    Add(Slider(eDETAIL_MICRODETAIL, -100, 300, 0, 20, 4, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Mikrodetails"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "gering"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Detail Mikrodetails"),
               "stop:0 #7f7f7f, stop:0.11 #7f7f7f, stop:0.111 #6f6f6f, stop:0.22 #6f6f6f, stop:0.221 #8f8f8f, stop:0.33 #8f8f8f, stop:0.331 #5f5f5f, stop:0.44 #5f5f5f, stop:0.441 #9f9f9f, stop:0.55 #9f9f9f, stop:0.551 #4f4f4f, stop:0.66 #4f4f4f, stop:0.661 #afafaf, stop:0.77 #afafaf, stop:0.771 #3f3f3f, stop:0.88 #3f3f3f, stop:0.881 #bfbfbf, stop:1.0 #bfbfbf"));
    Add(Slider(eDETAIL_MICRODETAIL_SHADOWS, 0, 200, 100, 5, 4, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Schatten"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Detail Mikrodetails Schatten"),
               "stop:0 #1f1f1f, stop:1 #3f3f3f"));
    Add(Slider(eDETAIL_MICRODETAIL_MIDTONES, 0, 200, 100, 0, 4, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Mitteltöne"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Detail Mikrodetails Mitteltöne"),
               "stop:0 #3f3f3f, stop:1 #bfbfbf"));
    Add(Slider(eDETAIL_MICRODETAIL_LIGHTS, 0, 200, 100, 0, 4, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Lichter"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Detail Mikrodetails Lichter"),
               "stop:0 #bfbfbf, stop:1 #efefef"));
    // Correction starts at 0 and has no negative side, unlike the other three sliders on this
    // page.
    Add(Slider(eCOLOR_ABERRATION, 0, 100, 0, 0, 5, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Aberrationsk."), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "gering"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbe Aberrationskorrektur"),
               "stop:0 #ff0000, stop:0.16 #3fff3f, stop:0.33 #7f7fff, stop:0.50 #7e7e7e, stop:1 #ffffff"));
    // The neutral value here is 100, not 0. In the range from -100 to 300 that is (100 + 100) /
    // 400 = 0.5, so the slider still rests in the middle, on the blue stop. Code that resets
    // values must use iDefault and not assume 0.
    Add(Slider(eCOLOR_INTENSITY, -100, 300, 100, 15, 5, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Leuchtkraft"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "niedrig"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbe Leuchtkraft"),
               "stop:0 #7f7f7f, stop:0.5 #7f7fff, stop:0.75 #7fff7f, stop:1 #ff0000"));
    // The default 0 is the midpoint of the range, so the slider rests on the bluish stop at 0.5,
    // as the intensity slider above does, although the two defaults differ.
    Add(Slider(eCOLOR_SHADOWS, -100, 100, 0, 0, 5, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Schatten"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "farblos"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "farbig"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbe Schatten"),
               "stop:0 #3f3f3f, stop:0.5 #5f5fcf, stop:0.75 #5fcf5f, stop:1 #cf0000"));
    Add(Slider(eCOLOR_LIGHTS, -100, 100, 0, 0, 5, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Lichter"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "farblos"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "farbig"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbe Lichter"),
               "stop:0 #ffffff, stop:0.5 #7f7fcf, stop:0.75 #7fcf7f, stop:1 #cf0000"));
    // The eight palette sliders share the range -100 to 100, the default 0 and the low and high
    // texts. Each groove runs from the same grey to the colour being adjusted, so they differ only
    // in id, name, tooltip and final stop.
    Add(Slider(ePALETTE_RED, -100, 100, 0, 0, 6, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Rot"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Rot"),
               "stop:0 #7f7f7f, stop:1 #ff0000"));
    Add(Slider(ePALETTE_ORANGE, -100, 100, 0, 0, 6, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Orange"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Orange"),
               "stop:0 #7f7f7f, stop:1 #ff7f00"));
    Add(Slider(ePALETTE_YELLOW, -100, 100, 0, 0, 6, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Gelb"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Gelb"),
               "stop:0 #7f7f7f, stop:1 #ffff00"));
    Add(Slider(ePALETTE_GREEN, -100, 100, 0, 0, 6, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Grün"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Grün"),
               "stop:0 #7f7f7f, stop:1 #00ff00"));
    // The id says cyan, but the label and the end colour are a sky blue, #007fff, not the #00ffff
    // of the cyan and red balance slider.
    Add(Slider(ePALETTE_CYAN, -100, 100, 0, 0, 6, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Himmelblau"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Himmelblau"),
               "stop:0 #7f7f7f, stop:1 #007fff"));
    Add(Slider(ePALETTE_BLUE, -100, 100, 0, 0, 6, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Königsblau"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Königsblau"),
               "stop:0 #7f7f7f, stop:1 #0000ff"));
    Add(Slider(ePALETTE_PURPLE, -100, 100, 0, 0, 6, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Violett"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Violett"),
               "stop:0 #7f7f7f, stop:1 #7f00ff"));
    Add(Slider(ePALETTE_MAGENTA, -100, 100, 0, 0, 6, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Magenta"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), QStringLiteral("%"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Magenta"),
               "stop:0 #7f7f7f, stop:1 #ff00ff"));
    // Most of the geometry sliders on this last page use per mille around a default of 0; rotation
    // and zoom are the exceptions.
    Add(Slider(eDISTORTION_VIGNETTE, -1000, 1000, 0, 0, 7, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Randlicht"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkel"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hell"), QStringLiteral("‰"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Randlicht"),
               "stop:0 #0f0f0f, stop:1 #efefef"));
    // Negative values lean towards barrel and positive ones towards pincushion shape. The dark
    // stop at 0.5 marks the neutral middle.
    Add(Slider(eDISTORTION_LENS, -1000, 1000, 0, 15, 7, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Linsenkorrektur"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Tonne"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Kissen"), QStringLiteral("‰"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Linsenkorrektur"),
               "stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf"));
    // The unit is the arc minute sign, so 600 means 600 / 60 = 10 degrees to either side, in steps
    // of one minute.
    Add(Slider(eDISTORTION_ROTATE, -600, 600, 0, 0, 7, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Drehung"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "links"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "rechts"), QStringLiteral("'"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Drehung"),
               "stop:0 #7f7f7f, stop:0.5 #ffffff, stop:1 #7f7f7f"));
    Add(Slider(eDISTORTION_VERTICAL, -1000, 1000, 0, 0, 7, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Vertikal"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "vorn"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hinten"), QStringLiteral("‰"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Vertikal"),
               "stop:0 #3f3f3f, stop:0.5 #bfbfbf, stop:1 #3f3f3f"));
    Add(Slider(eDISTORTION_HORIZONTAL, -1000, 1000, 0, 0, 7, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Horizontal"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "links"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "rechts"), QStringLiteral("‰"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Horizontal"),
               "stop:0 #3f3f3f, stop:0.5 #bfbfbf, stop:1 #3f3f3f"));
    // Zoom is a factor in per mille: 1000 means unchanged size, 500 half and 1500 one and a half
    // times. The default is therefore 1000, which is again the middle of the range, and 0 lies
    // outside it.
    Add(Slider(eDISTORTION_ZOOM, 500, 1500, 1000, 0, 7, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Zoom"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "kleiner"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "größer"), QStringLiteral("‰"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Zoom"),
               "stop:0 #efefef, stop:0.5 #7f7f7f, stop:1 #efefef"));
    // Both stops have the same grey, so the groove is flat, yet the string keeps the form of a
    // gradient and can be used in the same way as the others.
    Add(Slider(eDISTORTION_ASPECT, -1000, 1000, 0, 15, 7, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Aspekt"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schmal"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "breit"), QStringLiteral("‰"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Aspekt"),
               "stop:0 #7f7f7f, stop:1 #7f7f7f"));
    // The high text ends in a space, which makes it a translation key of its own, apart from the
    // "rechts" of the rotation and horizontal sliders.
    Add(Slider(eDISTORTION_SCROLLH, -1000, 1000, 0, 15, 7, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Verschiebung L-R"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "links"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "rechts "), QStringLiteral("‰"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Verschiebung L-R"),
               "stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf"));
    Add(Slider(eDISTORTION_SCROLLV, -1000, 1000, 0, 0, 7, QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Verschiebung O-U"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "oben"), QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "unten"), QStringLiteral("‰"),
               QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Verschiebung O-U"),
               "stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf"));
}

CRawModuleSpinBoxDescContainer::CRawModuleSpinBoxDescContainer()
{
    // The mark only registers the text for translation and leaves the pointer to the plain
    // literal; the lookup on the next line does the work. Its context differs from that of the
    // sliders, so the two sets of texts are translated independently.
    static const char* const kTip =
        QT_TRANSLATE_NOOP("CRawModuleSpinBoxDescContainer", "tooltip Raw Adjust Window Weißabgleich Farbe");
    // Looked up once before the loop because the three boxes show the same tooltip.
    const QString tip = QCoreApplication::translate("CRawModuleSpinBoxDescContainer", kTip);
    // These are colour names for the style text, not labels for the user, so they must stay
    // untranslated. Their order has to follow that of the ids used in the loop.
    const char* const colours[3] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i) {
        SRawModuleSpinBoxDesc d;
        // This relies on the ids for red, green and blue being consecutive in that order. With i =
        // 2 the id is eWHITEBALANCE_RED + 2 and the border is blue; reordering the enum would pair
        // a box with the wrong value.
        d.eParam = eWHITEBALANCE_RED + i;
        d.iMin = 0;
        d.iMax = 255;
        // The default is the top of the 0 to 255 range, so an untouched set of boxes has all three
        // colours at full value.
        d.iDefault = 255;
        // Unlike the sliders, this is a complete rule with its own selector. The %1 is replaced by
        // the colour name, so the first box gets "border-color: red".
        d.strStyleSheet =
            QStringLiteral("QSpinBox { border-style: solid; border-width: 2px; border-color: %1; }").arg(colours[i]);
        d.strToolTip = tip;
        // The same page index as the temperature slider, which puts both kinds of white balance
        // control in one category.
        d.iCategory = 0;
        Append(d);
    }
}

namespace Raw {

// Stored values are fractions of a range, not widget units. Changing iMin or iMax of a descriptor
// therefore changes which integer an already stored fraction stands for. The clamp comes after
// normalising, so a value outside the range ends up at 0 or 1.
float ToStored(int iMin, int iMax, int value) { return GUI::ClampF(GUI::Normalize(iMin, iMax, value), 0.0f, 1.0f); }

// The reverse of ToStored, provided that both get the same iMin and iMax; a pair from another
// descriptor would yield a number on the wrong scale.
int ToWidget(int iMin, int iMax, float stored)
{
    // Clamping comes first here, so that the interpolation never gets a fraction beyond the ends:
    // a stored 1.2 is treated as 1.0 and a stored -0.3 as 0.0.
    return GUI::Interpolate(iMin, iMax, GUI::ClampF(stored, 0.0f, 1.0f));
}

} // namespace Raw
