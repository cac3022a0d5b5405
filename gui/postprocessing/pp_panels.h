#pragma once
// What the dock's assistant panels share: the tooltip form, theme icons and the
// slower key repeat of their sliders.

#include "gui/kit/hdr_slider.h"
#include "gui/kit/kit_host.h"

#include <QIcon>
#include <QString>

inline QString PP_Tooltip(const QString& text) { return GUI::ToolTipText(text); }

inline QIcon PP_ThemeIcon(const char* name) { return QIcon::fromTheme(QString::fromLatin1(name), QIcon()); }

// Assistant sliders accept a key press only 400 ms after the previous one.
inline void PP_SlowKeys(HDRSlider* slider)
{
    static_cast<Kit::QSlider*>(slider->innerSlider())->setKeyInterval(400.0);
}
