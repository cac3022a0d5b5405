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

// A long step that runs on the thread that owns the windows holds that thread for
// its whole length; the window that shows its progress must still repaint and move.
// The engine calls the heartbeat wherever that thread waits for its tasks; the GUI
// kit installs it (it pumps the window at most every few tens of milliseconds and
// returns at once otherwise, so calling it often costs little). It answers whether
// the calling thread keeps a window alive: such a thread leaves its tasks to the
// pool and waits in short sleeps, beating between them, instead of running a task
// itself or sleeping until the last one ends.
using MP_Heartbeat = bool (*)();
void MP_SetHeartbeat(MP_Heartbeat heartbeat);
// False without a heartbeat.
bool MP_Beat();

// A thread that waits for another that cannot be stopped (a loader inside the image
// library, which may take minutes over a hostile file) calls MP_EndIfAsked between
// its short sleeps. When the program has been asked to end, the check the program
// installed ends the process there and does not return; otherwise, and without a
// check, it returns at once.
using MP_EndCheck = void (*)();
void MP_SetEndCheck(MP_EndCheck check);
void MP_EndIfAsked();
