#pragma once
// Small helpers the assistant panels of the dock share.

#include "gui/kit/hdr_slider.h"

#include <QString>

namespace PP {

// Tooltips of the dock: the translated text in a heading paragraph.
inline QString WrapTooltip(const QString& text)
{
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

// Sliders of the assistant panels accept a key press only 400 ms after the previous one.
inline void SetAssistantKeyInterval(HDRSlider* slider)
{
    if (auto* inner = dynamic_cast<Kit::QSlider*>(slider->innerSlider()))
        inner->setKeyInterval(400.0);
}

} // namespace PP
