/*
 * Turns entries of an INI file into key sequences and shortcuts. An entry is found by group and
 * name, so the group must be set before the first lookup. Its value takes one of three forms: a
 * standard key with the prefix "QKeySequence::", a single key with the prefix "Qt::", or portable
 * key text such as "Ctrl+S". Whatever cannot be resolved gives an empty sequence when no modifier
 * is passed, and createShortcut then creates nothing.
 */
#include "app/shortcut_settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QShortcut>
#include <QWidget>

CShortcutSettings::CShortcutSettings(const QString& filePath)
    : m_pSettings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

// Deleting through unique_ptr needs the complete QSettings type, which is included here.
CShortcutSettings::~CShortcutSettings() = default;

// Names are compared exactly, without the "Qt::" prefix; 0 means unknown, and other keys need an
// entry in this table before the prefixed form can name them.
int CShortcutSettings::keyCodeFromName(const QString& name)
{
    struct Entry {
        const char* name;
        int code;
    };
    static const Entry entries[] = {
        {"Key_Left", Qt::Key_Left},   {"Key_Right", Qt::Key_Right}, {"Key_Up", Qt::Key_Up},
        {"Key_Down", Qt::Key_Down},   {"Key_Plus", Qt::Key_Plus},   {"Key_Minus", Qt::Key_Minus},
        {"Key_Space", Qt::Key_Space}, {"Key_Enter", Qt::Key_Enter},
    };
    for (const Entry& entry : entries)
        if (name == QLatin1String(entry.name))
            return entry.code;
    return 0;
}

QKeySequence::StandardKey CShortcutSettings::standardKeyFromName(const QString& name)
{
// Text and enum value come from the same token, so a name cannot drift from its key.
#define TK_STANDARD_KEY(key) {#key, QKeySequence::key}
    struct Entry {
        const char* name;
        QKeySequence::StandardKey key;
    };
    static const Entry entries[] = {
        TK_STANDARD_KEY(HelpContents), TK_STANDARD_KEY(WhatsThis), TK_STANDARD_KEY(Open),
        TK_STANDARD_KEY(Close), TK_STANDARD_KEY(Save), TK_STANDARD_KEY(New), TK_STANDARD_KEY(Delete),
        TK_STANDARD_KEY(Cut), TK_STANDARD_KEY(Copy), TK_STANDARD_KEY(Paste), TK_STANDARD_KEY(Undo),
        TK_STANDARD_KEY(Redo), TK_STANDARD_KEY(Back), TK_STANDARD_KEY(Forward), TK_STANDARD_KEY(Refresh),
        TK_STANDARD_KEY(ZoomIn), TK_STANDARD_KEY(ZoomOut), TK_STANDARD_KEY(Print), TK_STANDARD_KEY(AddTab),
        TK_STANDARD_KEY(NextChild), TK_STANDARD_KEY(PreviousChild), TK_STANDARD_KEY(Find),
        TK_STANDARD_KEY(FindNext), TK_STANDARD_KEY(FindPrevious), TK_STANDARD_KEY(Replace),
        TK_STANDARD_KEY(SelectAll), TK_STANDARD_KEY(Bold), TK_STANDARD_KEY(Italic), TK_STANDARD_KEY(Underline),
        TK_STANDARD_KEY(MoveToNextChar), TK_STANDARD_KEY(MoveToPreviousChar), TK_STANDARD_KEY(MoveToNextWord),
        TK_STANDARD_KEY(MoveToPreviousWord), TK_STANDARD_KEY(MoveToNextLine), TK_STANDARD_KEY(MoveToPreviousLine),
        TK_STANDARD_KEY(MoveToNextPage), TK_STANDARD_KEY(MoveToPreviousPage), TK_STANDARD_KEY(MoveToStartOfLine),
        TK_STANDARD_KEY(MoveToEndOfLine), TK_STANDARD_KEY(MoveToStartOfBlock), TK_STANDARD_KEY(MoveToEndOfBlock),
        TK_STANDARD_KEY(MoveToStartOfDocument), TK_STANDARD_KEY(MoveToEndOfDocument),
        TK_STANDARD_KEY(SelectNextChar), TK_STANDARD_KEY(SelectPreviousChar), TK_STANDARD_KEY(SelectNextWord),
        TK_STANDARD_KEY(SelectPreviousWord), TK_STANDARD_KEY(SelectNextLine), TK_STANDARD_KEY(SelectPreviousLine),
        TK_STANDARD_KEY(SelectNextPage), TK_STANDARD_KEY(SelectPreviousPage), TK_STANDARD_KEY(SelectStartOfLine),
        TK_STANDARD_KEY(SelectEndOfLine), TK_STANDARD_KEY(SelectStartOfBlock), TK_STANDARD_KEY(SelectEndOfBlock),
        TK_STANDARD_KEY(SelectStartOfDocument), TK_STANDARD_KEY(SelectEndOfDocument),
        TK_STANDARD_KEY(DeleteStartOfWord), TK_STANDARD_KEY(DeleteEndOfWord), TK_STANDARD_KEY(DeleteEndOfLine),
        TK_STANDARD_KEY(InsertParagraphSeparator), TK_STANDARD_KEY(InsertLineSeparator), TK_STANDARD_KEY(SaveAs),
        TK_STANDARD_KEY(Preferences), TK_STANDARD_KEY(Quit),
    };
#undef TK_STANDARD_KEY
    // Adding or removing an entry stops the build until this count is changed too.
    static_assert(sizeof(entries) / sizeof(entries[0]) == 65, "every standard key has its name");
    for (const Entry& entry : entries)
        if (name == QLatin1String(entry.name))
            return entry.key;
    return QKeySequence::UnknownKey;
}

QKeySequence CShortcutSettings::keySequence(const QString& name, int modifier) const
{
    // A missing group or a settings file with an access or format error counts as no shortcut.
    if (m_strGroup.isEmpty() || !m_pSettings || m_pSettings->status() != QSettings::NoError)
        return {};
    // Group "RawModule" and name "Open" give the key "RawModule/Open".
    const QString key = QStringLiteral("%1/%2").arg(m_strGroup, name);
    if (!m_pSettings->contains(key))
        return {};
    QString value = m_pSettings->value(key).toString();
    if (value.isEmpty())
        return {};
    if (value.startsWith(QLatin1String("QKeySequence::"))) {
        // 14 is the length of "QKeySequence::", so "QKeySequence::Save" leaves "Save".
        value.remove(0, 14);
        // The platform decides the keys, and only its first binding is used. An unknown name
        // becomes UnknownKey, which has no bindings and so gives an empty sequence. The modifier
        // plays no part in this form.
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(standardKeyFromName(value));
        return bindings.isEmpty() ? QKeySequence() : bindings.first();
    }
    int code = 0;
    if (value.startsWith(QLatin1String("Qt::"))) {
        value.remove(0, 4);
        code = QKeySequence(keyCodeFromName(value))[0].toCombined();
    } else {
        // Only the first key combination counts: text parsed as "Ctrl+K, Ctrl+C" gives Ctrl+K. The
        // check for empty text keeps code at 0.
        const QKeySequence parsed = QKeySequence::fromString(value, QKeySequence::PortableText);
        code = parsed.isEmpty() ? 0 : parsed[0].toCombined();
    }
    // "Qt::Key_Left" with the value of Qt::ControlModifier gives Ctrl+Left. The modifier is added,
    // not or-ed, so it must not be in the stored value already: Ctrl added to Ctrl would carry
    // into the Alt bit.
    return QKeySequence(code + modifier);
}

QShortcut* CShortcutSettings::createShortcut(QWidget* parent, const QString& name, int modifier) const
{
    // Callers get a null pointer when the entry is missing or empty, so they must check before
    // using the result.
    const QKeySequence sequence = keySequence(name, modifier);
    if (sequence.isEmpty())
        return nullptr;
    // The parent owns the shortcut and deletes it with itself.
    auto* shortcut = new QShortcut(sequence, static_cast<QObject*>(parent));
    shortcut->setContext(Qt::WindowShortcut);
    return shortcut;
}
