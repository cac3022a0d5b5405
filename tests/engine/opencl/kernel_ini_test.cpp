// kernel.ini: the start counter, the flags and the speed verdict.

#include "engine/core/mp_kernels.h"
#include "engine/opencl/opencl_manager.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Checks how the manager loads and saves kernel.ini, using a temporary folder as HOME so that the
// user's own file stays untouched. Tests write the file by hand or through saveKernelIni, then
// call loadKernelIni, which returns true when the stored flags are used and false when a
// measurement is due. The flags, the environment and the manager instance outlive a single test,
// so the fixture resets them around each one. The last two suites need no file and check the rows
// used for timing and the verdict drawn from the times.
class KernelIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        // Opening a file for writing does not create its folder, so WriteIni depends on this.
        QDir(home.path()).mkpath(QStringLiteral("Tavrin Kelvanis 3"));
        // The flags live outside the fixture, so the ones these tests change are put back to 0.
        MP_SetKernelForceCPUFlag("MP_calcPixelNegative", 0);
        MP_SetKernelForceCPUFlag("MP_calcPixelLocalWhitebalance", 0);
        MP_SetKernelForceCPUFlag("MP_calcPixelDeNoiseHD", 0);
    }
    void TearDown() override
    {
        qputenv("HOME", oldHome);
        // Makes the next test start with a new manager instead of one that has already loaded a
        // file.
        OpenCLManager::destroyInstance();
    }
    void WriteIni(const QString& text)
    {
        // The file is closed when f goes out of scope, so the text is written out before the
        // caller loads it.
        QFile f(OpenCLManager::kernelIniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // Read from the file's text: QSettings may serve a cached earlier content of a
    // file rewritten at the same size within the same millisecond.
    unsigned StoredCounter()
    {
        QFile f(OpenCLManager::kernelIniPath());
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        // The prefix is 19 characters long, so mid(19) is the number. A missing file, a missing
        // line and a value that is no number all give 0.
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("forceCPU_MP_loaded="))
                return line.mid(19).toUInt();
        return 0;
    }

    QTemporaryDir home;
    QByteArray oldHome;
};

TEST_F(KernelIniTest, PathIsInThePerUserFolder)
{
    EXPECT_EQ(OpenCLManager::kernelIniPath(), home.path() + QStringLiteral("/Tavrin Kelvanis 3/kernel.ini"));
}

TEST_F(KernelIniTest, MissingFileAsksForMeasurement)
{
    EXPECT_FALSE(OpenCLManager::getInstance()->loadKernelIni());
}

TEST_F(KernelIniTest, CounterCountsToNineteenThenMeasuresAgain)
{
    // 18 becomes 19, the last count at which the stored flags are still used.
    WriteIni(QStringLiteral("[General]\nforceCPU_MP_loaded=18\nforceCPU_MP_calcPixelNegative=1\n"));
    EXPECT_TRUE(OpenCLManager::getInstance()->loadKernelIni());
    EXPECT_EQ(StoredCounter(), 19u);
    EXPECT_EQ(MP_GetKernelForceCPUFlag("MP_calcPixelNegative"), 1);

    // The start that would make it 20 measures and stores 0.
    EXPECT_FALSE(OpenCLManager::getInstance()->loadKernelIni());
    OpenCLManager::getInstance()->saveKernelIni();
    EXPECT_EQ(StoredCounter(), 0u);
    EXPECT_TRUE(OpenCLManager::getInstance()->loadKernelIni());
    EXPECT_EQ(StoredCounter(), 1u);
}

TEST_F(KernelIniTest, CapitalBKeyDrivesLocalWhitebalance)
{
    // The key in the file spells WhiteBalance with a capital B while the kernel's name has a small
    // one, so loading must map one to the other.
    WriteIni(QStringLiteral("[General]\nforceCPU_MP_loaded=3\nforceCPU_MP_calcPixelLocalWhiteBalance=1\n"));
    ASSERT_TRUE(OpenCLManager::getInstance()->loadKernelIni());
    EXPECT_EQ(MP_GetKernelForceCPUFlag("MP_calcPixelLocalWhitebalance"), 1);
    EXPECT_EQ(MP_isKernelForceCPU("MP_calcPixelLocalWhitebalance"), 1);
}

TEST_F(KernelIniTest, FileWrittenByOneStartIsReadByTheNext)
{
    MP_SetKernelForceCPUFlag("MP_calcPixelNegative", 1);
    MP_SetKernelForceCPUFlag("MP_calcPixelDeNoiseHD", 1);
    // With no file the load must leave the two flags set above alone, as the save writes them out.
    EXPECT_FALSE(OpenCLManager::getInstance()->loadKernelIni());
    OpenCLManager::getInstance()->saveKernelIni();
    // Stands for the end of the first start; the load further down runs on a new instance.
    OpenCLManager::destroyInstance();

    {
        QSettings ini(OpenCLManager::kernelIniPath(), QSettings::IniFormat);
        // The counter and 48 kernel flags.
        EXPECT_EQ(ini.allKeys().size(), 49);
        EXPECT_EQ(ini.value(QStringLiteral("forceCPU_MP_calcPixelNegative")).toInt(), 1);
        EXPECT_TRUE(ini.contains(QStringLiteral("forceCPU_MP_calcPixelLocalWhiteBalance")));
        EXPECT_TRUE(ini.contains(QStringLiteral("forceCPU_MP_calcPixelFastHDRrgbabsdist")));
    }

    {
        QFile f(OpenCLManager::kernelIniPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        // The header and 49 keys take indices 0 to 49; a final newline adds an empty entry, hence
        // at least 50. Reading the raw text also checks the order of keys.
        ASSERT_GE(lines.size(), 50);
        EXPECT_EQ(lines[0], "[General]");
        EXPECT_EQ(lines[1], "forceCPU_MP_loaded=0");
        EXPECT_EQ(lines[2], "forceCPU_MP_calcPixelReExposePicture=0");
        EXPECT_EQ(lines[7], "forceCPU_MP_calcPixelNegative=1");
        EXPECT_EQ(lines[49], "forceCPU_MP_calcPixelFastHDRrgbabsdist=0");
    }

    // Next start: flags start at 0 and come back from the file.
    MP_SetKernelForceCPUFlag("MP_calcPixelNegative", 0);
    MP_SetKernelForceCPUFlag("MP_calcPixelDeNoiseHD", 0);
    EXPECT_TRUE(OpenCLManager::getInstance()->loadKernelIni());
    EXPECT_EQ(MP_GetKernelForceCPUFlag("MP_calcPixelNegative"), 1);
    EXPECT_EQ(MP_GetKernelForceCPUFlag("MP_calcPixelDeNoiseHD"), 1);
    EXPECT_EQ(MP_GetKernelForceCPUFlag("MP_calcPixelLocalWhitebalance"), 0);
    EXPECT_EQ(StoredCounter(), 1u);
}

TEST_F(KernelIniTest, KeysThatAreNotReadSurviveTheCounterUpdate)
{
    // The second key is one that loading does not use. Raising the counter from 4 to 5 must not
    // drop it from the file.
    WriteIni(QStringLiteral("[General]\nforceCPU_MP_loaded=4\nforceCPU_MP_calcPixelHDRsatlig=1\n"));
    ASSERT_TRUE(OpenCLManager::getInstance()->loadKernelIni());
    QSettings ini(OpenCLManager::kernelIniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("forceCPU_MP_loaded")).toUInt(), 5u);
    EXPECT_EQ(ini.value(QStringLiteral("forceCPU_MP_calcPixelHDRsatlig")).toInt(), 1);
}

TEST_F(KernelIniTest, ValuesOtherThanOneKeepTheDevice)
{
    // A counter that is no number counts as 0 and is stored as 1. A flag of 7 is read as 0,
    // because only 1 selects the processor.
    WriteIni(QStringLiteral("[General]\nforceCPU_MP_loaded=oops\nforceCPU_MP_calcPixelNegative=7\n"));
    EXPECT_TRUE(OpenCLManager::getInstance()->loadKernelIni());
    EXPECT_EQ(MP_GetKernelForceCPUFlag("MP_calcPixelNegative"), 0);
    EXPECT_EQ(StoredCounter(), 1u);
}

// A neutral row set would let the run be skipped, and the verdict would time
// nothing: every measured kernel gets rows that its neutral test calls effective.
TEST(KernelSpeedRows, EveryMeasuredKernelIsEffective)
{
    const char* const* names = nullptr;
    const int n = OpenCLManager::speedMeasuredKernels(&names);
    // ASSERT, since the checks below index up to 32.
    ASSERT_EQ(n, 33);
    EXPECT_STREQ(names[0], "MP_calcPixelReExposePicture");
    EXPECT_STREQ(names[31], "MP_calcPixelDeNoiseHD");
    EXPECT_STREQ(names[32], "MP_calcPixelDeNoiseLumHD");
    MP_Params params;
    // Cleared once only: each kernel's rows are prepared on top of those left by the kernels
    // before it.
    std::memset(&params, 0, sizeof(params));
    for (int i = 0; i < n; ++i) {
        OpenCLManager::prepareSpeedRows(names[i], &params);
        EXPECT_EQ(MP_isKernelEffective(names[i], &params), 1) << names[i];
    }
}

TEST(KernelSpeedVerdict, ProcessorWinsBelowNinetyEightPercent)
{
    // 96 ms + 1 ms copy against 100 ms: 0.97 -> processor.
    EXPECT_TRUE(OpenCLManager::isProcessorFaster(96.0, 100.0, 1.0));
    // 98 ms without copy time: 0.98 is not below 0.98 -> device.
    EXPECT_FALSE(OpenCLManager::isProcessorFaster(98.0, 100.0, 0.0));
    // A device time of 0 must not hand the verdict to the processor: 5 is not below 0.
    EXPECT_FALSE(OpenCLManager::isProcessorFaster(5.0, 0.0, 0.0));
}

} // namespace
