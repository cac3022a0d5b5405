#pragma once
// The program's embedded data: the "silk" icon theme, the cursors, the style sheet
// and its images, and the pictures windows draw with (all under ":/").

namespace Resources {

// Icons are looked up by name in the embedded "silk" theme only, so a desktop
// theme of the same name or the desktop's own icons never stand in for them; a
// name the theme lacks gives an empty icon.
void UseEmbeddedIconTheme();

} // namespace Resources
