#include "gui/postprocessing/optimizer_trends.h"

#include "engine/core/mp_outside_file.h"

#include <QDateTime>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

// The file is read only when it is a regular file of sane size: a file of a
// million entries would take seconds to parse at every start and save.
bool readable(const QString& file)
{
    const SOutsideFile check = MP_CheckOutsideFile(file, EOutsideFileKind::Preset);
    return check.ok();
}

QString entryKey(const QString& tool, int n, const char* name)
{
    return tool + QLatin1Char('/') + QString::asprintf("%d", n) + QLatin1Char('/') + QLatin1String(name);
}

int readInt(const QSettings& settings, const QString& key)
{
    bool ok = false;
    const qlonglong v = settings.value(key).toLongLong(&ok);
    return ok ? int(std::clamp<qlonglong>(v, INT_MIN, INT_MAX)) : 0;
}

quint32 systemClock() { return quint32(QDateTime::currentSecsSinceEpoch()); }
PPTrendClock g_clock = systemClock;

} // namespace

PPTrendClock PP_TrendClock() { return g_clock; }
void PP_SetTrendClock(PPTrendClock clock) { g_clock = clock ? clock : systemClock; }

float PP_ReadOptimizerTrend(const QString& file, const QString& tool)
{
    if (!readable(file))
        return 0.0f;
    QSettings settings(file, QSettings::IniFormat);
    const int amount = readInt(settings, tool + QStringLiteral("/amount"));
    if (amount < 1)
        return 0.0f;
    double trends[PP_TREND_WINDOW];
    quint32 times[PP_TREND_WINDOW];
    int m = 0;
    for (int i = amount - 1; i >= 0 && i >= amount - PP_TREND_WINDOW; --i, ++m) {
        // A trend is a fraction of the slider range: anything beyond it is garbage.
        trends[m] = std::clamp(readInt(settings, entryKey(tool, i, "trend")), -100, 100) * 0.01;
        times[m] = quint32(settings.value(entryKey(tool, i, "timestamp")).toLongLong());
    }
    const double newest = times[0];
    const double span = std::max(1.0, newest - double(times[m - 1]));
    double sum = 0.0, weights = 0.0;
    for (int k = 0; k < m; ++k) {
        if (times[k] == 0)
            continue;
        // An entry stamped after the newest one (a clock set wrong) counts like the
        // newest; it must not outweigh it.
        const double age = std::max(0.0, newest - double(times[k]));
        const double w = std::exp(-age / span);
        sum += w * trends[k];
        weights += w;
    }
    return float(weights > 0.0 ? sum / weights : sum);
}

void PP_AppendOptimizerTrend(const QString& file, const QString& tool, float trend, quint32 now)
{
    // An oversized or irregular file is left alone: rewriting it would take as long
    // as reading it, and the trends it holds are not read anyway.
    const SOutsideFile check = MP_CheckOutsideFile(file, EOutsideFileKind::Preset);
    if (!check.ok() && check.status != EOutsideFileStatus::Missing)
        return;
    QSettings settings(file, QSettings::IniFormat);
    const int n = std::max(0, readInt(settings, tool + QStringLiteral("/amount")));
    if (n == INT_MAX)
        return;
    settings.setValue(tool + QStringLiteral("/amount"), n + 1);
    const float t = std::isfinite(trend) ? std::clamp(trend, -1.0f, 1.0f) : 0.0f;
    settings.setValue(entryKey(tool, n, "trend"), int(t * 100.0f));
    settings.setValue(entryKey(tool, n, "timestamp"), uint(now));
}
