// The product-family file and the desktop registration of the project file type.

#include "app/registration.h"
#include "platform/desktop/file_type_registry.h"
#include "tests/app/temp_home.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Checks what the program writes into a user's home when it registers itself and its project file
// type, by comparing the resulting files with literal texts. Each test that touches the disk first
// creates a temporary home, puts there whatever should already exist, runs the registration and
// reads the files back, so the home has to exist before any path is asked for. The desktop tests
// share one sample registration in which only the program path varies. The last test needs no
// home, because it inspects the generated texts directly.
SFileTypeRegistration ProjectRegistration(const QString& program)
{
    SFileTypeRegistration r;
    // In the expected files this identifier appears in lower case with the blank and the dot
    // turned into hyphens: tavrin-kelvanis-project names both files and ends the MIME type.
    r.strIdentifier = QStringLiteral("Tavrin Kelvanis.Project");
    r.strDescription = QStringLiteral("Tavrin Kelvanis Projektdatei");
    // The leading dot belongs to the value; the expected glob is this text with a star in front,
    // *.tavrinProject.
    r.strExtension = QStringLiteral(".tavrinProject");
    r.strProgramPath = program;
    r.strProgramName = QStringLiteral("Tavrin Kelvanis");
    return r;
}

} // namespace

TEST(ProductFamily, FileMatchesTheHandWrittenOneAndKeepsForeignKeys)
{
    CTempHome home;
    QDir().mkpath(home.path() + QStringLiteral("/Kelvanis Series"));
    // Path is a key the registration owns, so its old value must be replaced; InstalledBy is not,
    // so it must come through unchanged.
    WriteText(App::ProductFamilyFilePath(), "[General]\nPath=/old/place\nInstalledBy=someone\n");
    registerProductFamily(QStringLiteral("/opt/Tavrin Kelvanis 3/Tavrin Kelvanis"));
    EXPECT_EQ(App::ProductFamilyFilePath(), home.path() + QStringLiteral("/Kelvanis Series/Tavrin Kelvanis 3.ini"));
    // The whole text is compared, so a lost foreign key, a stray extra key or another key order
    // fails as well. Path is the program path without its last part.
    EXPECT_EQ(ReadText(App::ProductFamilyFilePath()),
              QStringLiteral("[General]\n"
                             "Application=/opt/Tavrin Kelvanis 3/Tavrin Kelvanis\n"
                             "Display_Name=Tavrin Kelvanis\n"
                             "InstalledBy=someone\n"
                             "Path=/opt/Tavrin Kelvanis 3\n"
                             "Version_Build=2375\n"
                             "Version_Family=6\n"
                             "Version_Major=3\n"
                             "Version_Minor=21\n"
                             "Version_Version=2\n"));
    // Started from another folder: rewritten at once.
    registerProductFamily(QStringLiteral("/usr/local/tk/Tavrin Kelvanis"));
    QSettings family(App::ProductFamilyFilePath(), QSettings::IniFormat);
    EXPECT_EQ(family.value(QStringLiteral("Path")).toString(), QStringLiteral("/usr/local/tk"));
    EXPECT_EQ(family.value(QStringLiteral("Application")).toString(), QStringLiteral("/usr/local/tk/Tavrin Kelvanis"));
}

TEST(DesktopRegistration, FreshUserGetsTypeEntryAndDefault)
{
    CTempHome home;
    CDesktopFileTypeRegistry registry;
    ASSERT_TRUE(registry.registerFileType(ProjectRegistration(QStringLiteral("/opt/tk/Tavrin Kelvanis"))));
    const QString data = home.path() + QStringLiteral("/.local/share");
    // The description ends up as the type's comment, and the glob is marked case-sensitive so that
    // the capital P in the extension counts.
    EXPECT_EQ(ReadText(data + QStringLiteral("/mime/packages/tavrin-kelvanis-project.xml")),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                             "  <mime-type type=\"application/x-tavrin-kelvanis-project\">\n"
                             "    <comment>Tavrin Kelvanis Projektdatei</comment>\n"
                             "    <glob pattern=\"*.tavrinProject\" case-sensitive=\"true\"/>\n"
                             "  </mime-type>\n"
                             "</mime-info>\n"));
    // Exec quotes the program because its path contains a blank and the line is split into
    // arguments; TryExec holds a single path and stays unquoted. The %f stands for the one file
    // being opened.
    EXPECT_EQ(ReadText(data + QStringLiteral("/applications/tavrin-kelvanis-project.desktop")),
              QStringLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Tavrin Kelvanis\n"
                             "Comment=Tavrin Kelvanis Projektdatei\n"
                             "Exec=\"/opt/tk/Tavrin Kelvanis\" %f\n"
                             "TryExec=/opt/tk/Tavrin Kelvanis\n"
                             "MimeType=application/x-tavrin-kelvanis-project;\n"
                             "Terminal=false\n"
                             "Categories=Graphics;Photography;\n"));
    EXPECT_EQ(ReadText(home.path() + QStringLiteral("/.config/mimeapps.list")),
              QStringLiteral("[Default Applications]\n"
                             "application/x-tavrin-kelvanis-project=tavrin-kelvanis-project.desktop;\n"));
}

TEST(DesktopRegistration, DefaultsOfOtherProgramsAndOtherTypesSurvive)
{
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    // An entry naming another program is kept, an empty one is filled. In the last case the new
    // line must join the end of its own group, before the blank line that precedes the next group,
    // not the end of the file.
    const Case cases[] = {
        {"another program holds the type", "[Default Applications]\napplication/x-tavrin-kelvanis-project=other.desktop;\n",
         "[Default Applications]\napplication/x-tavrin-kelvanis-project=other.desktop;\n"},
        {"an empty entry is ours to fill", "[Default Applications]\napplication/x-tavrin-kelvanis-project=\n",
         "[Default Applications]\napplication/x-tavrin-kelvanis-project=tavrin-kelvanis-project.desktop;\n"},
        {"other types and groups stay",
         "[Added Associations]\nimage/png=gimp.desktop;\n\n[Default Applications]\nimage/jpeg=eog.desktop;\n\n[Removed Associations]\ntext/plain=x.desktop;\n",
         "[Added Associations]\nimage/png=gimp.desktop;\n\n[Default Applications]\nimage/jpeg=eog.desktop;\n"
         "application/x-tavrin-kelvanis-project=tavrin-kelvanis-project.desktop;\n\n[Removed Associations]\ntext/plain=x.desktop;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new home for each case keeps one case's files from deciding the next one's result.
        CTempHome home;
        QDir().mkpath(home.path() + QStringLiteral("/.config"));
        WriteText(home.path() + QStringLiteral("/.config/mimeapps.list"), c.before);
        int warnings = 0;
        CDesktopFileTypeRegistry registry([&](const QString&, const QString&) { ++warnings; });
        // Leaving another program's default in place still counts as success, so true and zero
        // warnings are expected in every case.
        EXPECT_TRUE(registry.registerFileType(ProjectRegistration(QStringLiteral("/opt/tk/Tavrin Kelvanis"))));
        EXPECT_EQ(ReadText(home.path() + QStringLiteral("/.config/mimeapps.list")), QString::fromUtf8(c.after));
        EXPECT_EQ(warnings, 0);
    }
}

TEST(DesktopRegistration, FailedWriteWarnsOnceAndStops)
{
    CTempHome home;
    // A file where the data folder should be: nothing below it can be written.
    QDir().mkpath(home.path() + QStringLiteral("/.local"));
    WriteText(home.path() + QStringLiteral("/.local/share"), "not a folder");
    QStringList warnings;
    CDesktopFileTypeRegistry registry([&](const QString& title, const QString& text) { warnings << title << text; });
    EXPECT_FALSE(registry.registerFileType(ProjectRegistration(QStringLiteral("/opt/tk/Tavrin Kelvanis"))));
    // Each warning appends a title and a text, so two strings mean exactly one warning. The
    // assertion also guards the indexing below.
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_EQ(warnings[0], QStringLiteral("Error in setting Registry values"));
    EXPECT_TRUE(warnings[1].startsWith(QStringLiteral("registration database update failed for key '")));
    // The defaults list lies under .config, which the blocked data folder does not affect; its
    // absence therefore shows that the registration stopped at the first failure.
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/.config/mimeapps.list")));
}

TEST(DesktopRegistration, ExecLineQuotesWhatTheFormatReserves)
{
    // The path holds a quote, a dollar sign, a backslash and a percent sign, each of which needs
    // escaping in an Exec line.
    SFileTypeRegistration r = ProjectRegistration(QStringLiteral("/opt/a \"b\" $c\\d 100%/Tavrin Kelvanis"));
    const QString entry = QString::fromUtf8(CDesktopFileTypeRegistry::desktopEntryText(r));
    // Two escapings add up: quoting puts a backslash before the quote, the dollar sign and the
    // backslash, then the entry's string rules double every backslash. In the file a quote or
    // dollar sign thus follows two backslashes, and the one backslash becomes four. The percent
    // sign is doubled so that it is not read as a field code.
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"/opt/a \\\\\"b\\\\\" \\\\$c\\\\\\\\d 100%%/Tavrin Kelvanis\" %f\n")))
        << entry.toStdString();
    // The description goes into XML text, so angle brackets and the ampersand must come out as
    // entities, each escaped once.
    r.strDescription = QStringLiteral("a <b> & c");
    EXPECT_TRUE(QString::fromUtf8(CDesktopFileTypeRegistry::mimePackageText(r))
                    .contains(QStringLiteral("<comment>a &lt;b&gt; &amp; c</comment>")));
}
