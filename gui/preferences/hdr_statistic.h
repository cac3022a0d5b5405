#pragma once
// Usage counters (program starts, loads, saves, tool windows opened, the largest
// image, the longest chain run) kept in statistic.ini in the per-user folder.
// Every count rewrites the whole file, so nothing needs saving at exit. Counts may
// come from the GUI thread and from the batch thread: one mutex serialises them.

#include <QMutex>
#include <QString>

#include <array>
#include <cstdint>

class HDRStatistic {
public:
    static constexpr int kCounterCount = 75;

    // folder: where statistic.ini lives, with its trailing slash. Reads the file and
    // writes it back at once, so a missing file is created with every counter at 0.
    explicit HDRStatistic(const QString& folder);
    virtual ~HDRStatistic();

    // Adds amount to the counter named key (the three maximum counters keep the
    // larger value instead); an unknown key changes nothing. Always rewrites the file.
    void addValue(const QString& key, int amount);
    void readStatistic();
    void writeStatistic();
    void setPath(const QString& folder);
    QString path() const { return m_strPath; }
    QString filePath() const { return m_strPath + QStringLiteral("statistic.ini"); }

    // The counter named key (0 for an unknown key); for the report.
    int value(const QString& key) const;
    // The counter names in file order.
    static const std::array<const char*, kCounterCount>& counterNames();
    static bool isMaximumCounter(int index);

    // The HTML report of 36 counters (kept in m_strReport and returned).
    QString createReport();

    QString m_strReport;

private:
    int indexOf(const QString& key) const;

    QString m_strPath;
    std::array<std::int32_t, kCounterCount> m_aCounters{};
    bool m_bReplaceFile = false; // the file read was damaged: the next write starts it anew
    mutable QMutex m_mutex;
};
