#pragma once
// Keyboard bindings read from the installation's settings/shortcuts.ini: one INI
// group per component, one key per shortcut. A value is "QKeySequence::" and a
// standard-key name (the platform's binding), "Qt::" and one of eight key names
// (plus the caller's modifier), or a portable key text whose first combination
// counts (plus the caller's modifier).

#include <QKeySequence>
#include <QString>

#include <memory>

class QSettings;
class QShortcut;
class QWidget;

class CShortcutSettings {
public:
    explicit CShortcutSettings(const QString& filePath);
    ~CShortcutSettings();
    CShortcutSettings(const CShortcutSettings&) = delete;
    CShortcutSettings& operator=(const CShortcutSettings&) = delete;

    void setGroup(const QString& group) { m_strGroup = group; }
    QKeySequence keySequence(const QString& name, int modifier) const;
    // A shortcut on parent (window context), or null when the file gives no binding.
    QShortcut* createShortcut(QWidget* parent, const QString& name, int modifier) const;

    static int keyCodeFromName(const QString& name);
    static QKeySequence::StandardKey standardKeyFromName(const QString& name);

private:
    std::unique_ptr<QSettings> m_pSettings;
    QString m_strGroup;
};
