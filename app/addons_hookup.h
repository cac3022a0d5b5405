#pragma once
// The add-on table reaches the docks that read it: the presets browser takes the
// preset-name prefixes of the active add-ons (the post-processing dock takes their
// operator files when it is built, dock_hookup.cpp).

namespace App {

void InstallAddons();

} // namespace App
