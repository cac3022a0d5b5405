/*
 * Gives a plug-in test its own directory tree and works out, from the document's samples alone,
 * the bytes an export should hold. SetUp saves the environment, creates the tree, points the
 * environment at it and lets ResetWorld fill in the application and the settings. TearDown puts
 * the environment back before it deletes the tree. The expected bytes are built here without
 * calling the plug-in's converters, so a test compares two separate results.
 */
#include "tests/plugin/plugin_fixture.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef TK_LAUNCH_RECORDER_PATH
#error "TK_LAUNCH_RECORDER_PATH must name the stand-in program"
#endif

namespace {
// The index into this list is also the index into m_bHadEnv, so both must keep the same length and
// order.
const char* const kEnvNames[3] = { "HOME", "TMPDIR", "TK_RECORD_FILE" };
}

// A file that cannot be opened gives an empty string, which the waiting loops rely on while a file
// does not exist yet.
std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteWholeFile(const fs::path& path, const std::string& strText)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << strText;
}

void ExpectedPixel16(const SHostDocument& d, int x, int y, std::uint16_t aRgb[3])
{
    const bool bGrey = d.iMode == eHOST_MODE_GREYSCALE || d.iMode == eHOST_MODE_GREY16;
    for (int c = 0; c < 3; ++c)
    {
        // Grey documents have one plane that counts, so plane 0 feeds R, G and B alike.
        int iPlane = bGrey ? 0 : c;
        if (d.iDepth == 8)
            aRgb[c] = static_cast<std::uint16_t>(d.Sample8(x, y, iPlane) * 257);
        else
        {
            // 0..32768 spread over 0..65535, truncated; above 32768 is white.
            std::uint32_t v = d.Sample16(x, y, iPlane);
            // For example 16384 gives 32767 (32767.5 truncated) and 32767 gives 65533. The largest
            // product, 32767 * 65535, still fits in 32 unsigned bits.
            aRgb[c] = v >= 32768 ? 65535 : static_cast<std::uint16_t>(v * 65535u / 32768u);
        }
    }
}

void ExpectedPixelFloat(const SHostDocument& d, int x, int y, float aRgb[3])
{
    const bool bGrey = d.iMode == eHOST_MODE_GREY32;
    for (int c = 0; c < 3; ++c)
        aRgb[c] = d.Sample32(x, y, bGrey ? 0 : c);
}

std::string ExpectedExportBytes(const SHostDocument& d)
{
    std::string s;
    if (d.iDepth == 32)
    {
        // The minus sign of the scale tells a PFM reader that the floats are little-endian.
        s = "PF\n" + std::to_string(d.iWidth) + "\n" + std::to_string(d.iHeight) + "\n-1.0000\n";
        for (int y = d.iHeight - 1; y >= 0; --y)
            for (int x = 0; x < d.iWidth; ++x)
            {
                float a[3];
                ExpectedPixelFloat(d, x, y, a);
                for (float f : a)
                {
                    // Shifting the copied bit pattern puts the low byte first on any host: 1.0f is
                    // 0x3F800000 and is written as 00 00 80 3F.
                    std::uint32_t u;
                    std::memcpy(&u, &f, 4);
                    for (int b = 0; b < 4; ++b)
                        s += static_cast<char>((u >> (8 * b)) & 0xFF);
                }
            }
        return s;
    }
    s = "P6\n" + std::to_string(d.iWidth) + "\n" + std::to_string(d.iHeight) + "\n65535\n";
    for (int y = 0; y < d.iHeight; ++y)
        for (int x = 0; x < d.iWidth; ++x)
        {
            std::uint16_t a[3];
            ExpectedPixel16(d, x, y, a);
            for (std::uint16_t v : a)
            {
                s += static_cast<char>(v >> 8);
                s += static_cast<char>(v & 0xFF);
            }
        }
    return s;
}

void PluginFixture::SetUp()
{
    for (int i = 0; i < 3; ++i)
    {
        // The value is copied into m_savedEnv because the later setenv may invalidate the pointer.
        // The flag keeps an unset variable apart from one set to an empty string.
        const char* pszValue = std::getenv(kEnvNames[i]);
        m_bHadEnv[i] = pszValue != nullptr;
        if (pszValue)
            m_savedEnv[kEnvNames[i]] = pszValue;
    }
    // Must run before TMPDIR is changed below, since temp_directory_path reads that variable.
    std::string strTemplate = (fs::temp_directory_path() / "tk-plugin-test-XXXXXX").string();
    std::vector<char> buffer(strTemplate.begin(), strTemplate.end());
    buffer.push_back('\0');
    // mkdtemp replaces the X's in place, hence the writable, terminated buffer. On failure SetUp
    // returns here with m_root still empty, which TearDown checks.
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    m_root = buffer.data();
    // Blanks in every path the plug-in forms or hands on.
    m_home = m_root / "home of user";
    m_temp = m_root / "temp dir";
    m_appFolder = m_root / "Apps" / "Tavrin Kelvanis 3";
    m_recordFile = m_root / "launch record.txt";
    fs::create_directories(m_home / "Tavrin Kelvanis 3");
    fs::create_directories(m_temp);
    setenv("HOME", m_home.c_str(), 1);
    setenv("TMPDIR", m_temp.c_str(), 1);
    setenv("TK_RECORD_FILE", m_recordFile.c_str(), 1);
    ResetWorld();
}

void PluginFixture::ResetWorld()
{
    // Removing what does not exist is no error, so the first call from SetUp works too. The folder
    // has to go first because copy_file fails when its target exists.
    fs::remove_all(m_appFolder);
    fs::remove_all(m_temp / "TAVRINKelvanisImport");
    fs::remove(m_recordFile);
    fs::create_directories(m_appFolder);
    fs::copy_file(TK_LAUNCH_RECORDER_PATH, m_appFolder / kApplicationFileName);
    fs::permissions(m_appFolder / kApplicationFileName, fs::perms::owner_all);
    WriteDefaultSettings();
}

void PluginFixture::TearDown()
{
    for (int i = 0; i < 3; ++i)
    {
        if (m_bHadEnv[i])
            setenv(kEnvNames[i], m_savedEnv[kEnvNames[i]].c_str(), 1);
        else
            unsetenv(kEnvNames[i]);
    }
    std::error_code error;
    if (!m_root.empty())
    {
        // Restores the owner's rights on the root in case a test took them away. The error_code
        // overloads keep a failed clean-up from throwing.
        fs::permissions(m_root, fs::perms::owner_all, error);
        fs::remove_all(m_root, error);
    }
}

void PluginFixture::WriteSettings(const std::vector<std::string>& lines, const std::string& strLineEnd)
{
    std::string strText;
    // The last line gets its line end too; the reader ignores a line without one.
    for (const std::string& strLine : lines)
        strText += strLine + strLineEnd;
    WriteWholeFile(m_home / "Tavrin Kelvanis 3" / "plugin.ini", strText);
}

void PluginFixture::WriteDefaultSettings(const std::string& strLineEnd)
{
    WriteSettings({ "[General]", "ApplicationPath=" + m_appFolder.string(), "MaxImages=1" }, strLineEnd);
}

bool PluginFixture::LaunchRecordExists() const
{
    return fs::exists(m_recordFile);
}

std::map<std::string, std::string> PluginFixture::WaitForLaunchRecord(int iMilliseconds)
{
    std::map<std::string, std::string> record;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(iMilliseconds);
    while (!fs::exists(m_recordFile) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::istringstream in(ReadWholeFile(m_recordFile));
    std::string strLine;
    while (std::getline(in, strLine))
    {
        // Only the first equals sign splits, so "A=b=c" stores "b=c" under "A". A repeated name
        // keeps its last value.
        auto iEquals = strLine.find('=');
        if (iEquals != std::string::npos)
            record[strLine.substr(0, iEquals)] = strLine.substr(iEquals + 1);
    }
    return record;
}
