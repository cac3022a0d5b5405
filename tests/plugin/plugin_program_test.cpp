// The export plug-in driven by the test host starts the real program, and the
// program receives the exported file: on its command line when it is the first
// start, through the single-instance channel when an instance already runs.

#include "tests/plugin/plugin_fixture.h"
#include "tests/support/sanitizer_pace.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

class PluginProgramTest : public PluginFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        m_host = std::make_unique<CTestHost>(TK_PLUGIN_PATH);
        ASSERT_TRUE(m_host->IsLoaded()) << "cannot load " << TK_PLUGIN_PATH;
        m_userFolder = m_home / "Tavrin Kelvanis 3";
        // The program writes plugin.ini itself: the plug-in then finds the build's program.
        fs::remove(m_userFolder / "plugin.ini");
        ASSERT_EQ(Run("\"" + std::string(TK_PROGRAM_PATH) + "\" -InitializeAndExit"), 0);
    }
    void TearDown() override
    {
        StopProgram();
        m_host.reset();
        PluginFixture::TearDown();
    }

    static int Run(const std::string& strCommand) { return std::system(strCommand.c_str()); }

    // Waits until the file holds text.
    static bool WaitForText(const fs::path& file, const std::string& strText, int iSeconds = 60)
    {
        const auto deadline = std::chrono::steady_clock::now() + tk_tests::Paced(std::chrono::seconds(iSeconds));
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (ReadWholeFile(file).find(strText) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The running instance's process, from the lock file that names its owner.
    pid_t RunningProgram() const
    {
        std::istringstream in(ReadWholeFile(m_userFolder / "TAVRIN_KELVANIS_3_2_38D54FE3.lock"));
        long iPid = 0;
        in >> iPid;
        return iPid > 0 && ::kill(static_cast<pid_t>(iPid), 0) == 0 ? static_cast<pid_t>(iPid) : 0;
    }

    // Ends the running instance as the session would and waits until it is gone.
    void StopProgram()
    {
        const pid_t iPid = RunningProgram();
        if (iPid == 0)
            return;
        ::kill(iPid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + tk_tests::Paced(std::chrono::seconds(60));
        while (::kill(iPid, 0) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_NE(::kill(iPid, 0), 0) << "the program did not end";
    }

    SHostDocument Picture(const std::string& strName)
    {
        SHostDocument d = SHostDocument::Make(eHOST_MODE_RGB, 16, 3, 32, 24);
        d.strName = strName;
        return d;
    }

    std::unique_ptr<CTestHost> m_host;
    fs::path m_userFolder;
};

} // namespace

TEST_F(PluginProgramTest, PluginAndProgramAgreeOnTheSettingsFile)
{
    const std::string strSettings = ReadWholeFile(m_userFolder / "plugin.ini");
    EXPECT_EQ(strSettings, "[General]\nApplicationPath=" + fs::path(TK_PROGRAM_PATH).parent_path().string() +
                               "\nMaxImages=1\n");
}

TEST_F(PluginProgramTest, FirstStartReceivesTheExportedFileOnItsCommandLine)
{
    ASSERT_EQ(m_host->Export(Picture("Strand am Abend.psd")).iStart, 0);
    const fs::path file = ImportFolder() / "Strand_am_Abend.ppm";
    ASSERT_TRUE(fs::exists(file));
    const fs::path log = m_userFolder / "startup.log";
    ASSERT_TRUE(WaitForText(log, "Starting...")) << ReadWholeFile(log);
    const std::string strLog = ReadWholeFile(log);
    EXPECT_NE(strLog.find("Argc: 2 Argv: " + file.string() + "\n"), std::string::npos) << strLog;
    EXPECT_NE(strLog.find("Command Line Load:" + file.string() + "\n"), std::string::npos) << strLog;
    EXPECT_NE(RunningProgram(), 0);
}

TEST_F(PluginProgramTest, RunningInstanceReceivesTheExportedFile)
{
    // The first instance, started here so that its output can be read.
    const fs::path output = m_root / "first instance.txt";
    ASSERT_EQ(Run("\"" + std::string(TK_PROGRAM_PATH) + "\" > \"" + output.string() + "\" 2>&1 &"), 0);
    ASSERT_TRUE(WaitForText(m_userFolder / "startup.log", "Starting..."));
    ASSERT_TRUE(WaitForText(output, "Startup-Time"));
    const pid_t iFirst = RunningProgram();
    ASSERT_NE(iFirst, 0);

    ASSERT_EQ(m_host->Export(Picture("zweites Bild.psd")).iStart, 0);
    const fs::path file = ImportFolder() / "zweites_Bild.ppm";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(WaitForText(output, "Message received: " + file.string() + "\n")) << ReadWholeFile(output);
    // The second start handed the file over and ended; the first runs on.
    EXPECT_TRUE(WaitForText(m_userFolder / "startup.log", "SendMessage: " + file.string()));
    EXPECT_EQ(RunningProgram(), iFirst);
}
