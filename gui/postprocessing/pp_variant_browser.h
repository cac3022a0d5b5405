#pragma once
// The variant browser as the dock's variant renderers use it: pictures handed over
// one by one (24-bit RGB, 3 bytes a pixel, rows packed top-down; the browser keeps
// the pointer, the caller frees the picture after the run), their captions, then a
// modal run that answers the chosen variant (0 or more), -1 when the browser was
// closed without a choice or -2 when it was aborted by a new project. The main
// window registers its browser here; without one the renderers do nothing.

#include <QStringList>

#include <functional>

struct SPPVariantBrowser {
    std::function<void(const unsigned char* picture, int n, int width, int height)> setVariant;
    std::function<void(const QStringList& names)> setVariantNames;
    // Sets the number of variants to show, runs the browser modally and answers its choice.
    std::function<int(int variantCount)> run;

    bool isSet() const { return setVariant && setVariantNames && run; }
};

void PP_SetVariantBrowser(const SPPVariantBrowser& browser);
const SPPVariantBrowser& PP_VariantBrowser();
