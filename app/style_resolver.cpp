/*
 * Turns the placeholders of a style sheet into hex colours and pixel radii, and keeps the chosen
 * style in an ini file. ResolveStyle branches on the style code: the free style computes its
 * values from a base colour in ResolveFreeStyle, a fixed style takes them from its row of
 * kFixedStyles. Both work group by group on a copy of the text and pair by position: entry i of a
 * name table goes with entry i of the value or factor table. The engine bit changes no text but
 * sets colours in the engine, so resolving with it has a lasting side effect.
 */
#include "app/style_resolver.h"

#include "app/program_info.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_outside_file.h"

#include <QFileInfo>
#include <QSettings>

#include <cmath>
#include <memory>
#include <cstdio>

namespace App {

namespace {

// Placeholders of each group in replacement order: every suffixed form before the
// bare name, so the bare name never eats the start of a suffixed one.
const char* const kBackground[] = {"STYLE_BACKGROUND+9", "STYLE_BACKGROUND+6", "STYLE_BACKGROUND+5",
                                   "STYLE_BACKGROUND+4", "STYLE_BACKGROUND+3", "STYLE_BACKGROUND+2",
                                   "STYLE_BACKGROUND+1", "STYLE_BACKGROUND"};
// This order is also the index order of SFixedStyle::border and of the border factors in
// ResolveFreeStyle. A name moved here without its values still compiles, but swaps the shades.
const char* const kBorderColor[] = {"STYLE_BORDERCOLOR+3", "STYLE_BORDERCOLOR+2", "STYLE_BORDERCOLOR+1",
                                    "STYLE_BORDERCOLOR"};
const char* const kBoxColor[] = {"STYLE_BOXCOLOR+1", "STYLE_BOXCOLOR-1", "STYLE_BOXCOLOR"};
const char* const kBorderRadius[] = {"STYLE_BORDERRADIUS-3", "STYLE_BORDERRADIUS-2", "STYLE_BORDERRADIUS-1",
                                     "STYLE_BORDERRADIUS+1", "STYLE_BORDERRADIUS"};
// The suffix is just part of the name; no number is computed from it. In the free style's dark
// table, for example, -9 gets factor 1.5 and -8 gets 1.7.
const char* const kTextColor[] = {"STYLE_TEXTCOLOR-9", "STYLE_TEXTCOLOR-8", "STYLE_TEXTCOLOR-4", "STYLE_TEXTCOLOR-1",
                                  "STYLE_TEXTCOLOR+1", "STYLE_TEXTCOLOR+2", "STYLE_TEXTCOLOR"};
const char* const kMainColor[] = {"STYLE_MAINCOLOR-2", "STYLE_MAINCOLOR-1", "STYLE_MAINCOLOR+1", "STYLE_MAINCOLOR+2",
                                  "STYLE_MAINCOLOR+3", "STYLE_MAINCOLOR+5", "STYLE_MAINCOLOR"};

// One fixed style. Each array runs parallel to the name table of its group, so the last entry
// belongs to the bare name. The strings carry no '#', because the sheet has it in front of the
// placeholder.
struct SFixedStyle {
    // ResolveStyle does not read color and round for a fixed style; they are handed out by
    // FixedStyleColor and FixedStyleRound. Changing them alone leaves the look of the style as it
    // is.
    int color;
    bool round;
    const char* background[8];
    const char* border[4];
    // Initialised by position in kFixedStyles, so reordering the fields of SEngineStyleColors
    // means reordering the rows too.
    SEngineStyleColors engine;
    const char* box[3];
    const char* radius[5];
    const char* progressText;
    const char* text[7];
    const char* select;
    const char* main[7];
};

// The index is the style code, 0 to 6. Inserting or moving a row would give codes already stored
// in stylecode.ini another look.
const SFixedStyle kFixedStyles[7] = {
    {0x635F67, true,
     {"bebebe", "8e8e8e", "7e7e7e", "6e6e6e", "5e5e5e", "4e4e4e", "3e3e3e", "2e2e2e"},
     {"3f3f3f", "2f2f2f", "1f1f1f", "0f0f0f"},
     {0x3E3E3E, 0xFFFFFF, 0.09f, 0xBFBFBF, 0xAFAFBF, 0x4F4F4F},
     {"5e5e5e", "3e3e3e", "4e4e4e"},
     {"2px", "3px", "4px", "6px", "5px"},
     "dfdfff",
     {"414141", "515151", "919191", "c1c1c1", "e1e1e1", "f1f1f1", "d1d1d1"},
     "5fbf5f",
     {"6f6f7f", "7f7f8f", "9f9faf", "afafbf", "bfbfcf", "dfdfff", "8f8f9f"}},
    {0x67675F, false,
     {"9e9e99", "6e6e69", "5e5e59", "4e4e49", "3e3e39", "2e2e29", "1e1e19", "0e0e09"},
     {"2f2f29", "272721", "1f1f19", "171711"},
     {0x1E1E1E, 0xFFFFFF, 0.09f, 0x9F9F8F, 0x9F9F9F, 0x2F2F2F},
     {"2e2e29", "1e1e19", "272721"},
     {"1px", "2px", "2px", "6px", "3px"},
     "e1e1d7",
     {"41413b", "51514b", "91918b", "c1c1bb", "e1e1db", "f1f1eb", "d1d1cb"},
     "57af57",
     {"4f4f3f", "5f5f4f", "7f7f6f", "8f8f7f", "9f9f8f", "bfbfaf", "6f6f5f"}},
    {0x676767, true,
     {"9e9e9e", "6e6e6e", "5e5e5e", "4e4e4e", "3e3e3e", "2e2e2e", "1e1e1e", "0e0e0e"},
     {"2f2f2f", "272727", "1f1f1f", "171717"},
     {0x1E1E1E, 0xFFFFFF, 0.09f, 0x9F9F9F, 0x9F9F9F, 0x2F2F2F},
     {"2e2e2e", "1e1e1e", "272727"},
     {"2px", "3px", "4px", "6px", "5px"},
     "e1e1e1",
     {"414141", "515151", "919191", "c1c1c1", "e1e1e1", "f1f1f1", "d1d1d1"},
     "57af57",
     {"4f4f4f", "5f5f5f", "7f7f7f", "8f8f8f", "9f9f9f", "bfbfbf", "6f6f6f"}},
    {0xBFBFBF, false,
     {"fefefe", "eeeeee", "dedede", "cecece", "bebebe", "aeaeae", "9e9e9e", "8e8e8e"},
     {"7f7f7f", "6f6f6f", "5f5f5f", "4f4f4f"},
     {0x9E9E9E, 0xFFFFFF, 0.22f, 0x5F5F5F, 0x7F7F7F, 0x3F3F3F},
     {"eeeeee", "dedede", "cecece"},
     {"0px", "1px", "1px", "6px", "2px"},
     "212121",
     {"070707", "0f0f0f", "171717", "1f1f1f", "2f2f2f", "373737", "272727"},
     "7fff7f",
     {"bfbfbf", "c7c7c7", "d7d7d7", "dfdfdf", "efefef", "ffffff", "cfcfcf"}},
    {0x5F5F67, true,
     {"9e9eae", "6e6e7e", "5e5e6e", "4e4e5e", "3e3e4e", "2e2e3e", "1e1e2e", "0e0e1e"},
     {"2f2f3f", "272737", "1f1f2f", "171727"},
     {0x1E1E2E, 0xFFFFFF, 0.09f, 0x9F9FAF, 0x9F9F9F, 0x2F2F2F},
     {"2e2e3e", "1e1e2e", "272737"},
     {"2px", "3px", "4px", "6px", "5px"},
     "e1e1f1",
     {"414151", "515161", "9191a1", "c1c1d1", "e1e1f1", "f1f1ff", "d1d1e1"},
     "57af57",
     {"4f4f5f", "5f5f6f", "7f7f8f", "8f8f9f", "9f9faf", "bfbfcf", "6f6f7f"}},
    {0x6F5F5F, false,
     {"aea7a7", "7e7777", "6e6767", "5e5757", "4e4747", "3e3737", "2e2727", "1e1717"},
     {"3f3737", "372f2f", "2f2727", "271f1f"},
     {0x2E2727, 0xFFFFFF, 0.09f, 0xAF9F9F, 0x9F9F9F, 0x2F2F2F},
     {"3e3737", "2e2727", "372f2f"},
     {"0px", "1px", "1px", "6px", "2px"},
     "f1e7e7",
     {"514747", "615757", "a19797", "d1c7c7", "f1e7e7", "fff7f7", "e1d7d7"},
     "57af57",
     {"5f5757", "6f6767", "8f8787", "9f9797", "afa7a7", "cfc7c7", "7f7777"}},
    {0x6F675F, true,
     {"aea79e", "7e776e", "6e675e", "5e574e", "4e473e", "3e372e", "2e271e", "1e170e"},
     {"3f372e", "372f27", "2f271e", "271f17"},
     {0x2E2727, 0xFFFFFF, 0.09f, 0xAF9F9F, 0x9F9F9F, 0x2F2F2F},
     {"3e372f", "2e271f", "372f27"},
     {"2px", "3px", "4px", "6px", "5px"},
     "f1e7df",
     {"51473f", "61574f", "a1978f", "d1c7bf", "f1e7df", "fff7ef", "e1d7cf"},
     "57af57",
     {"5f574f", "6f675f", "8f877f", "9f978f", "afa79f", "cfc7bf", "7f776f"}},
};

// N is deduced from both arrays, so a value list whose length differs from its name list does not
// compile.
template <size_t N>
void replaceAll(QString& text, const char* const (&names)[N], const char* const (&values)[N])
{
    for (size_t i = 0; i < N; ++i)
        text.replace(QLatin1String(names[i]), QLatin1String(values[i]), Qt::CaseSensitive);
}

// Factor i scales the base colour for name i. The inserted text is six hex digits, so it can never
// form a new placeholder for a later pass.
template <size_t N>
void replaceScaled(QString& text, const char* const (&names)[N], const float (&factors)[N], int r, int g, int b)
{
    for (size_t i = 0; i < N; ++i)
        text.replace(QLatin1String(names[i]), ScaledColorHex(r, g, b, factors[i]), Qt::CaseSensitive);
}

void applyEngineColors(const SEngineStyleColors& colors, SEngineStyleColors* report)
{
    MP_UI_SetBackgroundColor(colors.background);
    MP_UI_SetForegroundColor(colors.foreground);
    MP_UI_SetColorFactor(colors.colorFactor);
    MP_UI_SetLineColor(colors.line);
    MP_UI_SetStyleColor3(colors.styleColor3);
    MP_UI_SetStyleColor4(colors.styleColor4);
    if (report)
        *report = colors;
}

// The product is taken in double because truncation makes rounding visible: 10 * 0.7f gives
// 6.9999999 and so 6, where a float product would round to 7 first.
int scaledChannel(int channel, float factor)
{
    const double product = static_cast<double>(channel) * static_cast<double>(factor);
    if (!(product > 0.0))
        return 0;  // negative and NaN products clamp to 0
    // Clamping comes before the cast, since converting a double that does not fit into int is
    // undefined.
    if (product >= 255.0)
        return 255;
    return static_cast<int>(product);
}

// The file when it can be read; something that is no regular file in its place (a
// pipe, a device, a link loop) counts as no file: the defaults stand.
QSettings* openIfExists(bool& exists)
{
    // The caller owns the returned object. It is null exactly when exists is false, so the readers
    // test exists before they use it.
    exists = MP_SettingsFileReadable(StyleCodeIniPath());
    return exists ? new QSettings(StyleCodeIniPath(), QSettings::IniFormat) : nullptr;
}

} // namespace

// Example with 0x5D564F and factor 1.3: 93, 86 and 79 become 120, 111 and 102, which gives
// "786f66".
QString ScaledColorHex(int red, int green, int blue, float factor)
{
    // Each scaled channel lies in 0..255, so the three parts cannot carry into one another.
    const int packed = scaledChannel(red, factor) * 65536 + scaledChannel(green, factor) * 256 +
                       scaledChannel(blue, factor);
    // The padding keeps leading zeros: (0, 0, 10) with factor 1 would otherwise give "a" instead
    // of "00000a".
    return QString::number(packed, 16).rightJustified(6, QLatin1Char('0'));
}

QString ResolveFreeStyle(const QString& text, int red, int green, int blue, bool roundBorder, int mask,
                         SEngineStyleColors* engine)
{
    QString result = text;
    // Integer division, so the mean is rounded down: (128, 128, 127) gives 127 and still counts as
    // dark. The default 0x5D564F gives 86 and is dark.
    const int avg = (red + green + blue) / 3;
    const bool dark = avg < 128;
    if (mask & kStyleBackground) {
        // In kBackground order: +9 gets the first factor, the bare name the last. For the dark
        // base 0x5D564F the bare name becomes "12110f" (18, 17, 15).
        static const float darkF[8] = {2.0f, 1.3f, 1.2f, 1.0f, 0.85f, 0.65f, 0.45f, 0.2f};
        static const float brightF[8] = {1.5f, 1.4f, 1.3f, 1.2f, 1.1f, 1.0f, 0.9f, 0.8f};
        replaceScaled(result, kBackground, dark ? darkF : brightF, red, green, blue);
    }
    if (mask & kStyleBorderColor) {
        static const float darkF[4] = {0.65f, 0.55f, 0.45f, 0.35f};
        static const float brightF[4] = {0.8f, 0.7f, 0.6f, 0.5f};
        replaceScaled(result, kBorderColor, dark ? darkF : brightF, red, green, blue);
    }
    if (mask & kStyleEngineColors) {
        SEngineStyleColors colors;
        // Nothing is clamped here, unlike in ScaledColorHex, so the channels must already be
        // 0..255. ResolveStyle ensures that with its & 0xFF.
        const int base = (red << 16) | (green << 8) | blue;
        // Each channel is halved on its own; shifting the packed value would push the low bit of
        // one channel into the next. 0x5D564F becomes 0x2E2B27.
        colors.background = dark ? (((red >> 1) << 16) | ((green >> 1) << 8) | (blue >> 1)) : base;
        colors.foreground = 0xFFFFFF;
        colors.colorFactor = 0.09f;
        colors.line = dark ? 0xAFAFAF : 0x5F5F5F;
        colors.styleColor3 = dark ? 0x9F9F9F : 0x7F7F7F;
        colors.styleColor4 = dark ? 0x2F2F2F : 0x3F3F3F;
        applyEngineColors(colors, engine);
    }
    if (mask & kStyleBoxColor) {
        static const float darkF[3] = {0.6f, 0.4f, 0.5f};
        static const float brightF[3] = {1.3f, 1.1f, 1.2f};
        replaceScaled(result, kBoxColor, dark ? darkF : brightF, red, green, blue);
    }
    if (mask & kStyleProgressText)
        result.replace(QLatin1String("STYLE_PROBARTEXTCOL"), dark ? QLatin1String("f1e7df") : QLatin1String("212121"));
    if (mask & kStyleTextColor) {
        static const float darkF[7] = {1.5f, 1.7f, 2.5f, 3.1f, 3.5f, 3.7f, 3.3f};
        static const float brightF[7] = {0.1f, 0.15f, 0.25f, 0.35f, 0.45f, 0.5f, 0.4f};
        // The mean is passed for all three channels, so text is a neutral grey whatever the hue of
        // the base. With mean 86, STYLE_TEXTCOLOR-9 gives 129, "818181", while the bare name
        // reaches 283 and is clamped to "ffffff".
        replaceScaled(result, kTextColor, dark ? darkF : brightF, avg, avg, avg);
    }
    if (mask & kStyleSelectColor)
        result.replace(QLatin1String("STYLE_SELECTCOLOR"), dark ? QLatin1String("57af57") : QLatin1String("7fff7f"));
    if (mask & kStyleMainColor) {
        static const float darkF[7] = {1.0f, 1.1f, 1.3f, 1.4f, 1.5f, 1.7f, 1.2f};
        static const float brightF[7] = {1.1f, 1.2f, 1.4f, 1.5f, 1.6f, 1.8f, 1.3f};
        replaceScaled(result, kMainColor, dark ? darkF : brightF, red, green, blue);
    }
    if (mask & kStyleBorderRadius) {
        static const char* const round[5] = {"4px", "5px", "5px", "6px", "6px"};
        static const char* const square[5] = {"0px", "0px", "1px", "6px", "1px"};
        // Radii depend on the corner flag alone, not on the base colour.
        replaceAll(result, kBorderRadius, roundBorder ? round : square);
    }
    return result;
}

// For a fixed code, state.iColor and state.bRound are ignored. The order of the groups does not
// matter, as no group's placeholder is contained in another group's.
QString ResolveStyle(const QString& text, int mask, const SStyleState& state, SEngineStyleColors* engine)
{
    if (state.iCode == kFreeStyleCode)
        return ResolveFreeStyle(text, (state.iColor >> 16) & 0xFF, (state.iColor >> 8) & 0xFF, state.iColor & 0xFF,
                                state.bRound, mask, engine);
    // Unknown codes, such as -1 or 7 from an edited ini file, fall back to style 0, so the index
    // stays inside the table.
    const SFixedStyle& style = kFixedStyles[(state.iCode >= 1 && state.iCode <= 6) ? state.iCode : 0];
    QString result = text;
    if (mask & kStyleBackground)
        replaceAll(result, kBackground, style.background);
    if (mask & kStyleBorderColor)
        replaceAll(result, kBorderColor, style.border);
    // kStyleAll contains this bit, so resolving with the default "everything" mask also recolours
    // the engine's views.
    if (mask & kStyleEngineColors)
        applyEngineColors(style.engine, engine);
    if (mask & kStyleBoxColor)
        replaceAll(result, kBoxColor, style.box);
    if (mask & kStyleBorderRadius)
        replaceAll(result, kBorderRadius, style.radius);
    if (mask & kStyleProgressText)
        result.replace(QLatin1String("STYLE_PROBARTEXTCOL"), QLatin1String(style.progressText));
    if (mask & kStyleTextColor)
        replaceAll(result, kTextColor, style.text);
    if (mask & kStyleSelectColor)
        result.replace(QLatin1String("STYLE_SELECTCOLOR"), QLatin1String(style.select));
    if (mask & kStyleMainColor)
        replaceAll(result, kMainColor, style.main);
    return result;
}

// Outside 0..6, and so for the free style 99 too, the result is 0; there is no fallback to style 0
// as in ResolveStyle.
int FixedStyleColor(int code)
{
    return (code >= 0 && code <= 6) ? kFixedStyles[code].color : 0;
}

bool FixedStyleRound(int code)
{
    return (code >= 0 && code <= 6) && kFixedStyles[code].round;
}

// No separator is added between the two parts, so UserDataPath() has to end with one.
QString StyleCodeIniPath()
{
    return UserDataPath() + QStringLiteral("stylecode.ini");
}

// A missing file and a missing key differ: without the file the free style is chosen, while a file
// without the key yields 0, the first fixed style.
int ReadStyleCode()
{
    bool exists = false;
    std::unique_ptr<QSettings> settings(openIfExists(exists));
    const int code = exists ? settings->value(QStringLiteral("stylecode")).toInt() : kFreeStyleCode;
    std::printf("StyleCodeFromFolderSettings: %d\n", code);
    return code;
}

int ReadStyleColor()
{
    bool exists = false;
    std::unique_ptr<QSettings> settings(openIfExists(exists));
    // 6116943 is 0x5D564F, the default of SStyleState::iColor; the two must be changed together. A
    // file without the key gives 0, black.
    const int color = exists ? settings->value(QStringLiteral("stylecolor")).toInt() : 6116943;
    std::printf("StyleColorFromFolderSettings: %d\n", color);
    return color;
}

bool ReadStyleBorder()
{
    bool exists = false;
    std::unique_ptr<QSettings> settings(openIfExists(exists));
    // Without the file the corners are round, but a file that lacks the key reads as false,
    // square.
    const bool round = exists ? settings->value(QStringLiteral("styleborder")).toBool() : true;
    std::printf("StyleBorderFromFolderSettings: %d\n", round ? 1 : 0);
    return round;
}

// The folder is created first, so that the check and the write have a place to work in. If the
// file cannot be written the choice is dropped silently and the caller gets no sign of it.
void WriteStyleCode(int code, int color, bool roundBorder)
{
    EnsureUserDataPath();
    if (!MP_SettingsFileWritable(StyleCodeIniPath()))
        return;
    // The values reach the file at the latest when this object is destroyed at the end of the
    // function, so a reader called afterwards finds them.
    QSettings settings(StyleCodeIniPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("stylecode"), code);
    settings.setValue(QStringLiteral("stylecolor"), color);
    settings.setValue(QStringLiteral("styleborder"), roundBorder);
}

} // namespace App
