#pragma once
// Progress reporting of the engine.
//
// The engine links no GUI. Its steps report through MP_ProgressReport; the GUI kit's
// progress API installs itself as the sink at start-up. Without a sink the engine
// only keeps its own progress value (MP_UI_SetProgress).

using MP_ProgressSink = void (*)(int stage, float fraction);

// Installs the sink that receives reports of stages 0 or more; nullptr removes it.
void MP_SetProgressSink(MP_ProgressSink sink);
MP_ProgressSink MP_GetProgressSink();

// One progress report: stage < 0 means "no stage" and only raises the engine's own
// progress value; otherwise the sink (if any) gets (stage, fraction) first.
void MP_ProgressReport(int stage, float fraction);
