#pragma once
// The colour styles of the interface. Style sheets are written with placeholders
// (#STYLE_BACKGROUND+3, STYLE_BORDERRADIUS, ...); the active style turns them into
// colours and radii. Seven fixed styles (codes 0..6) and a free style (99) derived
// from one base colour and a round/square corner choice.

#include <QString>

namespace App {

// Placeholder groups, selected by the bits of a mask.
enum EStyleGroup : int {
    kStyleBackground = 0x1,
    kStyleBorderColor = 0x2,
    kStyleBoxColor = 0x4,
    kStyleBorderRadius = 0x8,
    kStyleTextColor = 0x10,
    kStyleMainColor = 0x20,
    kStyleProgressText = 0x40,
    kStyleSelectColor = 0x80,
    kStyleEngineColors = 0x8000000,
    kStyleAll = 0x7FFFFFFF,
};

inline constexpr int kFreeStyleCode = 99;

struct SStyleState {
    int iCode = kFreeStyleCode;
    int iColor = 0x5D564F;  // 0xRRGGBB
    bool bRound = true;
};

// The six colour values of painted views that a style sets in the engine.
struct SEngineStyleColors {
    int background = 0;
    int foreground = 0;
    float colorFactor = 0.0f;
    int line = 0;
    int styleColor3 = 0;
    int styleColor4 = 0;
};

// Six lowercase hex digits of (red, green, blue) each scaled by factor: the product
// in double precision, truncated toward zero, clamped to 0..255.
QString ScaledColorHex(int red, int green, int blue, float factor);

// Replaces every placeholder of the groups in mask for the style in state. With the
// engine bit set, the engine's view colours are set too (and reported in engine
// when given).
QString ResolveStyle(const QString& text, int mask, const SStyleState& state, SEngineStyleColors* engine = nullptr);

// The free style from its base colour and corner flag.
QString ResolveFreeStyle(const QString& text, int red, int green, int blue, bool roundBorder, int mask,
                         SEngineStyleColors* engine = nullptr);

// The colour and corner flag stored when fixed style code (0..6) is picked.
int FixedStyleColor(int code);
bool FixedStyleRound(int code);

// "stylecode.ini" in the per-user folder; each reader goes to the file.
QString StyleCodeIniPath();
int ReadStyleCode();
int ReadStyleColor();
bool ReadStyleBorder();
void WriteStyleCode(int code, int color, bool roundBorder);

} // namespace App
