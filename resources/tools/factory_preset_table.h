#pragma once
// The table of the factory presets: for each look its file, category, names and
// search tag, and its chain as a list of operators with the controls the look sets
// (named as on the operator's page, in the control's own units).

#include "gui/postprocessing/pp_catalogue.h"

#include <initializer_list>
#include <vector>

namespace Factory {

struct Edit {
    EPPControlKind kind;
    const char* control; // control name as in the catalogue (empty: the first of its kind)
    double values[12];
};

struct Op {
    const char* kernel;
    std::vector<Edit> edits;

    explicit Op(const char* k) : kernel(k) {}
    // A slider in its own units (percent, degrees, pixels, texture number ...).
    Op& s(const char* name, double v)
    {
        edits.push_back({EPPControlKind::Slider, name, {v}});
        return *this;
    }
    Op& pos(const char* name, double x, double y)
    {
        edits.push_back({EPPControlKind::Position, name, {x, y}});
        return *this;
    }
    Op& line(const char* name, double x1, double y1, double x2, double y2)
    {
        edits.push_back({EPPControlKind::Line, name, {x1, y1, x2, y2}});
        return *this;
    }
    Op& color(const char* name, double r, double g, double b)
    {
        edits.push_back({EPPControlKind::Color, name, {r, g, b}});
        return *this;
    }
    // A curve through six points (x ascending), given as x0, y0, ..., x5, y5.
    Op& curve(const char* name, std::initializer_list<double> points)
    {
        Edit e{EPPControlKind::Spline, name, {}};
        int i = 0;
        for (double v : points)
            if (i < 12)
                e.values[i++] = v;
        edits.push_back(e);
        return *this;
    }
    // Layer blend mode (0 normal) and opacity in percent.
    Op& blend(int mode, double opacity)
    {
        edits.push_back({EPPControlKind::Combo, "", {double(mode), opacity}});
        return *this;
    }
    // A soft ellipse the effect leaves out (a subtractive set of the selective
    // geometry): centre and half-axes in fractions of the picture, softness 0..1.
    Op& leaveOut(double x, double y, double halfWidth, double halfHeight, double softness)
    {
        edits.push_back({EPPControlKind::Geometry, "", {x, y, halfWidth, halfHeight, softness}});
        return *this;
    }
};

struct Preset {
    const char* file;     // the part of the file name after "tavrinpp_v2_"
    const char* category; // category key of a filter button
    const char* nameDe;   // display name: German source text (translation key)
    const char* nameEn;
    const char* tagDe;    // search tag: German source text (translation key)
    const char* tagEn;
    std::vector<Op> ops;
};

struct Category {
    const char* key;
    const char* de;
    const char* en;
};

const std::vector<Preset>& Presets();
const std::vector<Category>& Categories();

// Presets of the add-on packages that ship with the program: each uses operators
// that only its package defines. The file is the package's preset prefix followed by
// 'preset.file' and ".ini", in the package's settings folder.
struct AddonPreset {
    const char* package; // folder under resources/program/addons
    const char* prefix;  // the package's "Addon/presets"
    Preset preset;
};
const std::vector<AddonPreset>& AddonPresets();

} // namespace Factory
