#pragma once
// What chain processing tells the main window and asks of it: the bookkeeping at the
// start of a main run, the stencil painter's strokes, the usage counter of the
// longest run and the refresh mark after a stopped run.

namespace App {
void InstallChainHost();
void RemoveChainHost();
} // namespace App
