// Shared fixture of the plug-in tests: a private home and temporary folder for
// every test, an application folder holding the stand-in program, plugin.ini
// pointing at it, and the expected export bytes computed from the document.
#ifndef TK_TESTS_PLUGIN_PLUGIN_FIXTURE_H
#define TK_TESTS_PLUGIN_PLUGIN_FIXTURE_H

#include "plugin/plugin_support.h"
#include "tests/plugin/test_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

std::string ReadWholeFile(const fs::path& path);
void WriteWholeFile(const fs::path& path, const std::string& strText);

// The bytes the plug-in must write for a document, computed from the file
// formats: PPM "P6" 16-bit big-endian top row first, PFM "PF" little-endian
// floats bottom row first; extra planes dropped, grey replicated.
std::string ExpectedExportBytes(const SHostDocument& document);
// R, G, B of pixel (x, y) as the file holds them, in the processor's order.
void ExpectedPixel16(const SHostDocument& document, int x, int y, std::uint16_t aRgb[3]);
void ExpectedPixelFloat(const SHostDocument& document, int x, int y, float aRgb[3]);

class PluginFixture : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // plugin.ini with these lines, each ended by strLineEnd.
    void WriteSettings(const std::vector<std::string>& lines, const std::string& strLineEnd = "\r\n");
    // The usual plugin.ini naming m_appFolder.
    void WriteDefaultSettings(const std::string& strLineEnd = "\r\n");
    // The record of the stand-in program once it has run (empty after the time-out).
    std::map<std::string, std::string> WaitForLaunchRecord(int iMilliseconds = 10000);
    bool LaunchRecordExists() const;
    // Back to the state after SetUp: the application in place, the usual
    // plugin.ini, no export folder and no launch record.
    void ResetWorld();

    fs::path ImportFolder() const { return m_temp / "TAVRINKelvanisImport"; }

    fs::path m_root;
    fs::path m_home;
    fs::path m_temp;
    fs::path m_appFolder;
    fs::path m_recordFile;

private:
    std::map<std::string, std::string> m_savedEnv;
    bool m_bHadEnv[3] = {};
};

#endif
