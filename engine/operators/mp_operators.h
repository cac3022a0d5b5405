#pragma once
// The operator library's entry: installs every built operator front in the
// processor dispatcher. The application and the tests call it once before
// MP_UI_Init, which renders its start picture through the Mandelbrot front.

void MP_RegisterOperators();
