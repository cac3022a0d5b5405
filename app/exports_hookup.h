#pragma once
// The exports and the about window as the program wires them: the about window's
// factory, the depth-map button of the HDR-method dock, and the video and web-
// animation exports the post-processing dock calls with their nine parameters.

namespace App {

void InstallExports();
void RemoveExports();

} // namespace App
