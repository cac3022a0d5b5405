// Parts of the plug-in reached directly: the plugin.ini reader, the lookup of
// the application folder, the converters' limits and the path helpers.
#include "plugin/export_writer.h"
#include "plugin/plugin_support.h"

#include "tests/plugin/plugin_fixture.h"

#include <cstring>

namespace {

// Every test here runs with the fixture's private HOME and TMPDIR, so settings and variables can
// be changed freely.
class PluginSupportTest : public PluginFixture
{
protected:
    // Loads text as plugin.ini would be loaded.
    bool LoadText(CIniReader& reader, const std::string& strText)
    {
        // A separate file under m_root, so that loading a text leaves the plugin.ini of the
        // fixture as it was.
        const fs::path file = m_root / "reader.ini";
        WriteWholeFile(file, strText);
        return reader.Load(file.c_str());
    }
};

// Each row loads its text into a fresh reader, then checks the number of entries and one lookup.
// The lookup passes null as its default, so a missing key (null) can be told from an empty value
// ("").
TEST_F(PluginSupportTest, IniReaderTable)
{
    struct SCase
    {
        const char* pszName;
        std::string strText;
        const char* pszSection;
        const char* pszKey;
        const char* pszExpected;  // null: not found
        // Section headings count as entries as well as keys: a heading and two keys make 3. Blank
        // lines, comments and junk are not counted.
        int iEntries;
    };
    // Two rows are easy to misread. A key below [Other] is still found when asking for General,
    // because the search runs on from the [General] entry to the end. A line with brackets in its
    // value is stored as a section, so it counts as an entry but its key cannot be found.
    const SCase cases[] = {
        { "CR LF", "[General]\r\nApplicationPath=D:/Apps/Tavrin Kelvanis 3\r\nMaxImages=1\r\n", "General",
          "ApplicationPath", "D:/Apps/Tavrin Kelvanis 3", 3 },
        { "LF", "[General]\nApplicationPath=D:/Apps/Tavrin Kelvanis 3\nMaxImages=1\n", "General", "ApplicationPath",
          "D:/Apps/Tavrin Kelvanis 3", 3 },
        { "last line without line end is not taken", "[General]\r\nApplicationPath=x\r\nMaxImages=1", "General",
          "MaxImages", nullptr, 2 },
        { "blanks and tabs trimmed", "[ \tGeneral ]\r\n \t ApplicationPath \t=\t  a b  \t\r\n", "General",
          "ApplicationPath", "a b", 2 },
        { "key before the section", "ApplicationPath=x\r\n[General]\r\n", "General", "ApplicationPath", nullptr, 2 },
        { "later section does not end the search", "[General]\r\n[Other]\r\nApplicationPath=y\r\n", "General",
          "ApplicationPath", "y", 3 },
        { "value with equals signs", "[General]\r\nKey=a=b\r\n", "General", "Key", "a=b", 2 },
        { "brackets in the value make a section", "[General]\r\nApplicationPath=D:/Apps [x]\r\n", "General",
          "ApplicationPath", nullptr, 2 },
        { "names are case-sensitive", "[general]\r\nApplicationPath=x\r\n", "General", "ApplicationPath", nullptr, 2 },
        { "other lines skipped", "junk\r\n\r\n[General]\r\n; comment\r\nA=1\r\n", "General", "A", "1", 2 },
        { "empty value", "[General]\r\nA=\r\n", "General", "A", "", 2 },
    };
    for (const SCase& c : cases)
    {
        // Names the row in a failure message, as the checks below share the same lines for all
        // rows.
        SCOPED_TRACE(c.pszName);
        CIniReader reader;
        ASSERT_TRUE(LoadText(reader, c.strText));
        EXPECT_EQ(reader.GetCount(), c.iEntries);
        const char* pszValue = reader.GetValue(c.pszSection, c.pszKey, nullptr);
        if (c.pszExpected)
        {
            ASSERT_NE(pszValue, nullptr);
            EXPECT_STREQ(pszValue, c.pszExpected);
        }
        else
            EXPECT_EQ(pszValue, nullptr);
    }
}

// One reader is used throughout, so the test also shows that a new Load replaces the entries of
// the one before and that a failed Load leaves the reader unloaded.
TEST_F(PluginSupportTest, IniReaderLimits)
{
    CIniReader reader;
    // Seventeen valid lines: the first sixteen are kept.
    std::string strText = "[General]\r\n";
    // The heading takes the first of the sixteen places, so K15 is the last key kept and K16, the
    // seventeenth line, yields the default.
    for (int i = 1; i < 17; ++i)
        strText += "K" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    ASSERT_TRUE(LoadText(reader, strText));
    EXPECT_EQ(reader.GetCount(), 16);
    EXPECT_STREQ(reader.GetValue("General", "K15", nullptr), "15");
    EXPECT_STREQ(reader.GetValue("General", "K16", "none"), "none");

    // 1,022 bytes are read; 1,023 are not; neither is an empty or missing file.
    std::string strHead = "[General]\r\nA=1\r\n";
    // The head is 16 bytes long, so 1,004 filler bytes and a line end make 1,022. The filler has
    // neither an equals sign nor brackets and adds no entry.
    std::string strFits = strHead + std::string(1022 - strHead.size() - 2, 'x') + "\r\n";
    ASSERT_EQ(strFits.size(), 1022u);
    EXPECT_TRUE(LoadText(reader, strFits));
    EXPECT_STREQ(reader.GetValue("General", "A", nullptr), "1");
    EXPECT_FALSE(LoadText(reader, strHead + std::string(1023 - strHead.size() - 2, 'x') + "\r\n"));
    // The reader had loaded successfully just before; the refused file must not leave the old
    // entries in use.
    EXPECT_FALSE(reader.IsLoaded());
    EXPECT_FALSE(LoadText(reader, ""));
    EXPECT_FALSE(reader.Load((m_root / "missing.ini").c_str()));
    // Asking an unloaded reader is a failed check.
    EXPECT_THROW(reader.GetValue("General", "A", nullptr), EError);
    EXPECT_THROW(reader.EntryNameIs("A", 0), EError);
}

TEST_F(PluginSupportTest, ApplicationFolderFromTheSettings)
{
    char acFolder[kPluginPathSize];
    WriteSettings({ "[General]", "ApplicationPath=D:/Apps/Tavrin Kelvanis 3", "MaxImages=1" });
    ASSERT_TRUE(GetApplicationPath(acFolder, sizeof acFolder));
    // The folder comes back with a closing separator, ready for a file name to be appended. One
    // that is already there, as in the next case, is not doubled.
    EXPECT_STREQ(acFolder, "D:/Apps/Tavrin Kelvanis 3/");

    WriteSettings({ "[General]", "ApplicationPath=/opt/tk/" });
    ASSERT_TRUE(GetApplicationPath(acFolder, sizeof acFolder));
    EXPECT_STREQ(acFolder, "/opt/tk/");

    // The file name is exactly plugin.ini.
    fs::rename(m_home / "Tavrin Kelvanis 3" / "plugin.ini", m_home / "Tavrin Kelvanis 3" / "Plugin.ini");
    // The buffer still holds "/opt/tk/" from the call before, so this also checks that a failed
    // lookup empties it.
    EXPECT_FALSE(GetApplicationPath(acFolder, sizeof acFolder));
    EXPECT_STREQ(acFolder, "");
}

TEST_F(PluginSupportTest, ConvertersKeepTheirLimits)
{
    // Zeroed first, so the fields not set below have a known value.
    SHostExportRecord record{};
    record.iImageMode = eHOST_MODE_RGB;
    record.iDepth = 8;
    record.iPlanes = 3;
    IConvertBuffer* pConverter = CreateConverter(&record);
    ASSERT_NE(pConverter, nullptr);
    std::uint8_t acInput[60000] = {};

    // Use before Init is a failed check.
    EXPECT_THROW(pConverter->Convert(1), EError);
    // A zero in either argument is a failed check and throws, unlike too little input further
    // down, which only returns false.
    EXPECT_THROW(pConverter->Init(0, 3), EError);
    EXPECT_THROW(pConverter->Init(1, 0), EError);

    // The chunk is capped at 10,000 pixels up to three planes. Beyond that the values follow
    // 30,000 / planes, for example 30,000 / 4 = 7,500.
    const unsigned aiExpected[] = { 10000, 10000, 10000, 7500, 6000, 5000 };
    for (unsigned iPlanes = 1; iPlanes <= 6; ++iPlanes)
    {
        // Init may be called again on the same converter; each call sets the chunk size anew.
        ASSERT_TRUE(pConverter->Init(iPlanes < 3 ? 2 : 1, iPlanes));
        EXPECT_EQ(pConverter->GetPixelsPerChunk(), aiExpected[iPlanes - 1]) << iPlanes << " planes";
    }

    ASSERT_TRUE(pConverter->Init(1, 3));
    EXPECT_THROW(pConverter->SetInput(acInput, sizeof acInput, 0), EError);
    // With three planes the chunk holds 10,000 pixels, so this is one too many.
    EXPECT_THROW(pConverter->SetInput(acInput, sizeof acInput, 10001), EError);
    EXPECT_THROW(pConverter->SetInput(nullptr, sizeof acInput, 1), EError);
    EXPECT_THROW(pConverter->SetInput(acInput, 0, 1), EError);
    // Fewer bytes than the pixels need is refused, not read past.
    EXPECT_FALSE(pConverter->SetInput(acInput, 29, 10));
    // Ten pixels of three planes at one byte each need exactly 30 bytes.
    EXPECT_TRUE(pConverter->SetInput(acInput, 30, 10));
    EXPECT_TRUE(pConverter->SetInput(acInput, 30000, 10000));
    EXPECT_TRUE(pConverter->Convert(10000));
    const void* pOutput = nullptr;
    std::size_t iBytes = 0;
    EXPECT_TRUE(pConverter->GetOutput(&pOutput, &iBytes, 10000));
    // 8-bit input leaves as 16-bit samples: 10,000 pixels * 3 channels * 2 bytes.
    EXPECT_EQ(iBytes, 60000u);
    DeleteConverter(&pConverter);
    EXPECT_EQ(pConverter, nullptr);

    // An unsupported depth is reported by a null result, so there is no converter to delete.
    record.iDepth = 12;
    EXPECT_EQ(CreateConverter(&record), nullptr);
}

TEST_F(PluginSupportTest, PathHelpersNeverCutAPath)
{
    char acPath[16];
    EXPECT_TRUE(JoinPath(acPath, sizeof acPath, "/tmp", "a.ppm"));
    EXPECT_STREQ(acPath, "/tmp/a.ppm");
    EXPECT_TRUE(JoinPath(acPath, sizeof acPath, "/tmp/", "a.ppm"));
    EXPECT_STREQ(acPath, "/tmp/a.ppm");
    // The joined path would need 25 characters and a terminator, more than the 16 bytes available.
    // The result is emptied so that no partial path can be used.
    EXPECT_FALSE(JoinPath(acPath, sizeof acPath, "/tmp/folder", "long-name.ppm"));
    EXPECT_STREQ(acPath, "");

    // Five characters and the terminator fill the array, leaving no room for a separator. Here the
    // text stays as it was, where JoinPath clears its buffer.
    char acShort[6] = "/abcd";
    EXPECT_FALSE(AppendSeparator(acShort, sizeof acShort));
    EXPECT_STREQ(acShort, "/abcd");
    char acEmpty[4] = "";
    // An empty path stays empty; a separator would turn it into the root folder.
    EXPECT_TRUE(AppendSeparator(acEmpty, sizeof acEmpty));
    EXPECT_STREQ(acEmpty, "");
    EXPECT_THROW(CheckedStrLen(nullptr), EError);

    char acCopy[4];
    // Unlike the path helpers above, this copy does shorten: three characters fit beside the
    // terminator.
    SafeStrCopy(acCopy, "abcdef", sizeof acCopy);
    EXPECT_STREQ(acCopy, "abc");
}

TEST_F(PluginSupportTest, TemporaryAndHomeFolders)
{
    char acFolder[kPluginPathSize];
    ASSERT_TRUE(GetTempFolder(acFolder, sizeof acFolder));
    EXPECT_EQ(std::string(acFolder), m_temp.string() + "/");
    // A relative or missing value falls back to /tmp.
    setenv("TMPDIR", "relative/dir", 1);
    ASSERT_TRUE(GetTempFolder(acFolder, sizeof acFolder));
    EXPECT_STREQ(acFolder, "/tmp/");
    // No restoring is needed here, as TearDown puts TMPDIR back.
    unsetenv("TMPDIR");
    ASSERT_TRUE(GetTempFolder(acFolder, sizeof acFolder));
    EXPECT_STREQ(acFolder, "/tmp/");

    ASSERT_TRUE(GetUserHomeFolder(acFolder, sizeof acFolder));
    EXPECT_EQ(std::string(acFolder), m_home.string() + "/");
}

} // namespace
