#pragma once
// The optimizer's learned trends: "optimizer.ini" in the per-user folder, one
// numbered entry (trend x 100, UTC time stamp) per save and active tool.

#include <QString>
#include <QtGlobal>

// Entries of a tool that are read, the newest first.
constexpr int PP_TREND_WINDOW = 30;

// The time-weighted mean of the newest 30 entries of the tool, -1..1; 0 without entries.
float PP_ReadOptimizerTrend(const QString& file, const QString& tool);
// Appends one entry with the trend (a fraction of the slider range) and the time
// (seconds since 1970 UTC).
void PP_AppendOptimizerTrend(const QString& file, const QString& tool, float trend, quint32 now);

// The UTC clock of the appended entries (seconds since 1970); tests set a fixed one.
using PPTrendClock = quint32 (*)();
PPTrendClock PP_TrendClock();
void PP_SetTrendClock(PPTrendClock clock); // null: the system clock
