// A chain whose entries alternate between the OpenCL device (PoCL's processor
// device) and the processor: the transfer flags the chain hands to each run keep
// the picture where the next run needs it, so the result equals the chain run on
// the processor alone.

#include "chain_test_util.h"

#include "engine/opencl/opencl_manager.h"
#include "tests/engine/opencl/test_fronts.h"

namespace {

class ChainOnDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        OpenCLManager* m = OpenCLManager::getInstance();
        s_ready = m->loadOpenCL() && m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0 &&
                  m->init(MP_CALCMODE_OPENCL_CPU) == 0;
        m->calcPixelPerKernelPack();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << "OpenCL processor device (PoCL) not available";
        InstallTestFronts();
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        MP_UI_SetLogOutput(0);
    }
    void TearDown() override { MP_UI_SetCalcForceMode(MP_CALCMODE_NONE); }
    static bool s_ready;
};
bool ChainOnDevice::s_ready = false;

std::vector<RGB48> run(CPostProcessing& chain, const std::vector<RGB48>& source, int w, int h, bool preview)
{
    EXPECT_TRUE(CPostProcessing::InitBuffer(source.data(), QSize(w, h), QSize(w, h), preview));
    chain.Process(w, h, preview);
    return resultPicture(preview);
}

} // namespace

TEST_F(ChainOnDevice, AlternatingDeviceAndProcessorEntriesMatchTheProcessorRun)
{
    CPostProcessing chain;
    chain.m_vOperators = {entry("MP_calcPixelNegative", {}), toneMapper("MP_calcPixelTMmeanlin", 0.01f, 0.6f),
                          entry("MP_calcPixelNegative", {}), entry("MP_calcPixelNegative", {}),
                          toneMapper("MP_calcPixelTMsigmoid", 0.01f, 0.5f), entry("MP_calcPixelNegative", {})};
    chain.m_vOperators[3].bActive = false;
    const std::vector<RGB48> source = makePicture(300, 200);
    for (bool preview : {false, true}) {
        RecordingExecutor rec;
        MP_UI_SetCalcForceMode(MP_CALCMODE_OPENCL_CPU);
        const std::vector<RGB48> device = run(chain, source, 300, 200, preview);
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        // The device entries keep the picture on the device between them only
        // where no processor step follows.
        ASSERT_EQ(rec.runs.size(), 5u);
        EXPECT_TRUE(rec.runs[0].upload);
        EXPECT_FALSE(rec.runs[0].download); // the tone mapper is not forced: it may take the picture on the device
        EXPECT_TRUE(rec.runs[4].download);
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
        const std::vector<RGB48> processor = run(chain, source, 300, 200, preview);
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        EXPECT_TRUE(samePicture(device, processor)) << "preview " << preview;
        EXPECT_FALSE(samePicture(device, source));
    }
}

TEST_F(ChainOnDevice, ShortChainsMatchTheProcessorRun)
{
    const std::vector<RGB48> source = makePicture(300, 200);
    std::vector<std::vector<SPPOperator>> chains = {
        {toneMapper("MP_calcPixelTMmeanlin", 0.01f, 0.6f)},
        {entry("MP_calcPixelNegative", {})},
        {entry("MP_calcPixelNegative", {}), entry("MP_calcPixelNegative", {})},
        {entry("MP_calcPixelNegative", {}), toneMapper("MP_calcPixelTMmeanlin", 0.01f, 0.6f)},
        {toneMapper("MP_calcPixelTMmeanlin", 0.01f, 0.6f), entry("MP_calcPixelNegative", {})},
    };
    for (size_t i = 0; i < chains.size(); ++i) {
        CPostProcessing chain;
        chain.m_vOperators = QVector<SPPOperator>(chains[i].begin(), chains[i].end());
        MP_UI_SetCalcForceMode(MP_CALCMODE_OPENCL_CPU);
        const std::vector<RGB48> device = run(chain, source, 300, 200, false);
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
        const std::vector<RGB48> processor = run(chain, source, 300, 200, false);
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        EXPECT_TRUE(samePicture(device, processor)) << "chain " << i;
    }
}
