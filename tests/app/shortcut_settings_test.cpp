// Bindings from shortcuts.ini in its three forms.

#include "app/shortcut_settings.h"
#include "tests/app/temp_home.h"

#include <QShortcut>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

// Writes a small ini file, picks one group and compares each key's sequence with a table of
// expected values, covering standard key names, single key names and plain text.
TEST(ShortcutSettings, BindingTable)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/shortcuts.ini");
    // The quotes around the value of "two" keep QSettings from splitting it at the comma into a
    // string list.
    WriteText(path, "[Other]\n"
                    "zoomIn=QKeySequence::ZoomIn\n"
                    "left=Qt::Key_Left\n"
                    "enter=Qt::Key_Enter\n"
                    "unknown=Qt::Key_Banana\n"
                    "save=Ctrl+S\n"
                    "two=\"Ctrl+S, Ctrl+Q\"\n"
                    "lower=QKeySequence::zoomin\n"
                    "empty=\n");
    CShortcutSettings settings(path);
    struct Case {
        const char* key;
        int modifier;
        QKeySequence expected;
    };
    // A modifier is combined with a Qt::Key_ name: Shift 0x02000000 with Key_Left 0x01000012 gives
    // 0x03000012. A standard key ignores it, so both zoomIn rows expect the same. An unknown key
    // name counts as 0, leaving the bare modifier. Of two listed sequences only the first is kept,
    // and the wrong case in "lower" matches nothing.
    const Case cases[] = {
        {"zoomIn", 0, QKeySequence::keyBindings(QKeySequence::ZoomIn).value(0)},
        {"zoomIn", int(Qt::ShiftModifier), QKeySequence::keyBindings(QKeySequence::ZoomIn).value(0)},
        {"left", int(Qt::ShiftModifier), QKeySequence(Qt::SHIFT | Qt::Key_Left)},
        {"enter", 0, QKeySequence(Qt::Key_Enter)},
        {"unknown", 0, QKeySequence()},
        {"unknown", int(Qt::ControlModifier), QKeySequence(int(Qt::ControlModifier))},
        {"save", 0, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"two", 0, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"lower", 0, QKeySequence()},
        {"empty", 0, QKeySequence()},
        {"missing", 0, QKeySequence()},
    };
    // Before a group is chosen nothing is bound.
    EXPECT_TRUE(settings.keySequence(QStringLiteral("save"), 0).isEmpty());
    settings.setGroup(QStringLiteral("Other"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(settings.keySequence(QLatin1String(c.key), c.modifier), c.expected);
    }
    // If the platform had no binding for ZoomIn, the zoomIn rows would compare empty with empty
    // and prove nothing.
    EXPECT_FALSE(QKeySequence::keyBindings(QKeySequence::ZoomIn).isEmpty());
}

TEST(ShortcutSettings, ShortcutObjectOnlyForABinding)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/shortcuts.ini");
    WriteText(path, "[Menu]\nexitAct=Ctrl+Q\nnone=Qt::Nothing\n");
    CShortcutSettings settings(path);
    settings.setGroup(QStringLiteral("Menu"));
    QWidget window;
    QShortcut* shortcut = settings.createShortcut(&window, QStringLiteral("exitAct"), 0);
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->parent(), &window);
    EXPECT_EQ(shortcut->context(), Qt::WindowShortcut);
    EXPECT_EQ(shortcut->key(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // A name that resolves to no key yields no object, rather than a shortcut with an empty
    // sequence.
    EXPECT_EQ(settings.createShortcut(&window, QStringLiteral("none"), 0), nullptr);
    // This path was never written, so a missing file must behave like a missing binding.
    CShortcutSettings missing(folder.path() + QStringLiteral("/none.ini"));
    missing.setGroup(QStringLiteral("Menu"));
    EXPECT_EQ(missing.createShortcut(&window, QStringLiteral("exitAct"), 0), nullptr);
}

TEST(ShortcutSettings, NameTables)
{
    EXPECT_EQ(CShortcutSettings::keyCodeFromName(QStringLiteral("Key_Enter")), 0x01000005);
    EXPECT_EQ(CShortcutSettings::keyCodeFromName(QStringLiteral("Key_Plus")), 43);
    // Key_Return is a real Qt key, but the table does not hold it, so it gives 0 like an unknown
    // name.
    EXPECT_EQ(CShortcutSettings::keyCodeFromName(QStringLiteral("Key_Return")), 0);
    EXPECT_EQ(CShortcutSettings::standardKeyFromName(QStringLiteral("HelpContents")), QKeySequence::HelpContents);
    EXPECT_EQ(CShortcutSettings::standardKeyFromName(QStringLiteral("Quit")), QKeySequence::Quit);
    // Cancel is likewise a standard key in Qt that this table leaves out.
    EXPECT_EQ(CShortcutSettings::standardKeyFromName(QStringLiteral("Cancel")), QKeySequence::UnknownKey);
}
