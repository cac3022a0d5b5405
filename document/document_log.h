#pragma once
// Log lines, timing lines and progress messages of the exposure code (internal).

#include <QCoreApplication>
#include <QString>

namespace Document {

// A plain log line on standard output.
void Log(const QString& line);
// A timing line ("%11.4f ms " and the step), written only while the engine's
// timing-log switch is on.
void LogTiming(double ms, const QString& step);
// A progress message to the current progress scope (none: nothing).
void Message(int stage, const QString& text, int severity);

inline QString Tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

// Milliseconds since a start taken with Now().
double Now();
double ElapsedMs(double start);

} // namespace Document
