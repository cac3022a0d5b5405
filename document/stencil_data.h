#pragma once
// One stencil correction unit: a soft-edged disk copied from a source position onto
// a target position of the processed picture. Positions are fractions of the
// picture's width and height, the radius a fraction of its shorter side. Project
// files store the units under "PostProcessingDock/" as "StencilAmount" and one group
// "Stencil%d/" per unit with the keys below.

struct SStencilData {
    bool bFindBestMatch = true; // the source is searched automatically
    float fRadius = 0.025f;
    float fOpacity = 1.0f;      // stored with the unit; nothing paints with it
    double dDstX = 0.5;
    double dDstY = 0.5;
    double dSrcX = 0.5;
    double dSrcY = 0.5;
};

// The keys of one unit's group, in the order written.
inline constexpr const char* kStencilKeySrcX = "srcx";
inline constexpr const char* kStencilKeySrcY = "srcy";
inline constexpr const char* kStencilKeyRadius = "radius";
inline constexpr const char* kStencilKeyOpacity = "opacity";
inline constexpr const char* kStencilKeyDstX = "dstx";
inline constexpr const char* kStencilKeyDstY = "dsty";
inline constexpr const char* kStencilKeyFindBestMatch = "findbestmatch";
