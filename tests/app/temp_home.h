#pragma once
// A private home folder for one test: HOME points at a temporary folder (so the
// per-user folder, the family folder and the desktop folders follow it) and the
// XDG folder variables are cleared; everything is restored afterwards.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <string>

class CTempHome {
public:
    CTempHome()
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "TMPDIR"}) {
            m_saved[name] = qgetenv(name);
            m_had[name] = qEnvironmentVariableIsSet(name);
        }
        qputenv("HOME", m_dir.path().toLocal8Bit());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~CTempHome()
    {
        for (const auto& [name, value] : m_saved) {
            if (m_had[name])
                qputenv(name.c_str(), value);
            else
                qunsetenv(name.c_str());
        }
    }
    QString path() const { return m_dir.path(); }
    QString userFolder() const { return m_dir.path() + QStringLiteral("/Tavrin Kelvanis 3/"); }

private:
    QTemporaryDir m_dir;
    std::map<std::string, QByteArray> m_saved;
    std::map<std::string, bool> m_had;
};

// Whole file as text ("" when missing).
inline QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

inline void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}
