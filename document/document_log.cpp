/*
 * Writes log and timing lines to standard output, passes progress messages to the progress thread
 * class and reads the engine's millisecond clock.
 */
#include "document/document_log.h"

#include "engine/core/mp_engine.h"
#include "gui/kit/progress.h"

#include <cstdio>

namespace Document {

void Log(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

void LogTiming(double ms, const QString& step)
{
    // Tested first, so with the switch off the step is not converted to UTF-8.
    if (!MP_UI_GetLogOutput())
        return;
    std::printf("%11.4f ms %s\n", ms, step.toUtf8().constData());
}

void Message(int stage, const QString& text, int severity) { HDRProgressThread::message(stage, text, severity); }

double Now() { return MP_GetTicks(); }
double ElapsedMs(double start) { return MP_GetElapsedMs(start); }

} // namespace Document
