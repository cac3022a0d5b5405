// Chain entries and the chain's queries: values, ids, layer states, transfer
// flags and the result buffers.

#include "chain_test_util.h"

#include "document/exposure.h"
#include "engine/core/mp_kernels.h"

TEST(ChainEntries, NewEntryIsActiveWithoutParametersAndCopiesAreIndependent)
{
    SPPOperator fresh;
    EXPECT_TRUE(fresh.bActive);
    EXPECT_TRUE(fresh.vParameters.isEmpty());
    EXPECT_EQ(fresh.uiId, 0u);
    EXPECT_FALSE(fresh.bCalcBW || fresh.bReadBWPoint || fresh.bCalcGradation || fresh.bPano);

    SPPOperator full = entry("MP_calcPixelSharpen", {});
    full.vParameters.clear();
    for (int k = 0; k < PP_INLINE_PARAMETERS; ++k) {
        SPPParameter p = param(k % 7);
        for (int i = 0; i < PP_PARAMETER_VALUES; ++i)
            p.pfValues[i] = float(k * 1000 + i) * 0.001f;
        full.vParameters.append(p);
    }
    SPPOperator copy = full;
    EXPECT_EQ(copy, full);
    copy.vParameters[255].pfValues[255] = -1.0f;
    EXPECT_NE(copy, full);
    EXPECT_FLOAT_EQ(full.vParameters[255].pfValues[255], 255.255f);
    copy = copy; // self-assignment changes nothing
    EXPECT_FLOAT_EQ(copy.vParameters[255].pfValues[255], -1.0f);
}

TEST(ChainEntries, KernelIdIsTheClassicStringHash)
{
    EXPECT_EQ(PP_KernelId(QString()), 0u);
    EXPECT_EQ(PP_KernelId(QStringLiteral("ab")), 97u * 16 + 98);
    // A name long enough for the top nibble to fold back.
    EXPECT_EQ(PP_KernelId(QStringLiteral("MP_calcPixelLocalContrast")), 33979844u);
}

TEST(ChainEntries, ClampBringsFileValuesIntoTheirRanges)
{
    struct Case {
        int kind;
        std::vector<float> in, out;
    } cases[] = {
        {eSLIDER, {4294967.0f, 7.0f}, {1.0f, 0.0f}},
        {ePOSITION, {-2.0f, 0.25f, 9.0f}, {0.0f, 0.25f, 0.0f}},
        {eCOMBO, {57.9f, 250.0f}, {42.0f, 100.0f}},
        {eCOMBO, {3.9f, 40.0f}, {3.0f, 40.0f}},
        {eCOLOR, {0.5f, NAN, 2.0f, 0.1f, 0.2f, 5.0f}, {0.5f, 0.0f, 1.0f, 0.1f, 0.2f, 0.0f}},
        {eGEO, {5.0f, 3.0f, 0.5f, 0, 0, 0, 0, 0, 1.7f}, {2.0f, 1.0f, 0.5f, 0, 0, 0, 0, 0, 1.0f}},
    };
    for (const Case& c : cases) {
        SPPParameter p = param(c.kind);
        for (size_t i = 0; i < c.in.size(); ++i)
            p.pfValues[i] = c.in[i];
        PP_ClampParameter(p);
        for (size_t i = 0; i < c.out.size(); ++i)
            EXPECT_EQ(p.pfValues[i], c.out[i]) << "kind " << c.kind << " value " << i;
    }
}

TEST(ChainQueries, LayerStateFollowsBlendModeAndGeometry)
{
    CPostProcessing chain;
    chain.m_vOperators.append(entry("MP_calcPixelSharpen", {0.5f}));          // normal, no mask
    chain.m_vOperators.append(entry("MP_calcPixelSharpen", {0.5f}));          // mode 0.9 truncates to 0
    chain.m_vOperators.last().vParameters[1].pfValues[0] = 0.9f;
    chain.m_vOperators.append(chain.m_vOperators.last());                     // ... with an active set
    chain.m_vOperators.last().vParameters[2].pfValues[8 * 5] = 2.0f;
    chain.m_vOperators.append(entry("MP_calcPixelSharpen", {0.5f}));          // mode 3 with a set
    chain.m_vOperators.last().vParameters[1].pfValues[0] = 3.0f;
    chain.m_vOperators.last().vParameters[2].pfValues[0] = 1.0f;
    chain.m_vOperators.append(SPPOperator());                                 // no parameters
    SPPOperator noBlend;
    noBlend.vParameters.append(param(eSLIDER, {0.2f}));
    chain.m_vOperators.append(noBlend);

    const int expected[] = {0, 0, 2, 3, 4, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(chain.GetLayerState(i), expected[i]) << i;
    EXPECT_EQ(chain.GetLayerState(-1), 4);
    EXPECT_EQ(chain.GetLayerState(6), 4);
}

TEST(ChainQueries, StepQueriesWalkActiveEntriesOnly)
{
    ASSERT_TRUE(MP_SetKernelForceCPUFlag("MP_calcPixelSharpen", 1));
    ASSERT_TRUE(MP_SetKernelForceCPUFlag("MP_calcPixelColorIntensity", 0));
    CPostProcessing chain;
    SPPOperator sharpen = entry("MP_calcPixelSharpen", {0.5f, 0.0f, 0.0f}); // effect, forced to the processor
    SPPOperator neutral = entry("MP_calcPixelSharpen", {0.0f, 0.0f, 0.0f}); // no effect
    SPPOperator colour = entry("MP_calcPixelColorIntensity", {0.8f});       // effect, on the device
    ASSERT_TRUE(CPostProcessing::OperatorHasEffect(sharpen));
    ASSERT_FALSE(CPostProcessing::OperatorHasEffect(neutral));
    ASSERT_TRUE(CPostProcessing::OperatorHasEffect(colour));

    chain.m_vOperators = {colour, neutral, sharpen, colour};
    EXPECT_TRUE(chain.PreviousStepOnCPU(0));  // the start counts as the processor
    EXPECT_TRUE(chain.NextStepOnCPU(3));      // so does the end
    EXPECT_FALSE(chain.PreviousStepOnCPU(2)); // neutral passed over, colour decides
    EXPECT_TRUE(chain.NextStepOnCPU(0));      // neutral passed over, sharpen decides
    EXPECT_TRUE(chain.PreviousStepOnCPU(3));
    EXPECT_FALSE(chain.NextStepOnCPU(2));

    // An inactive entry never decides, even when it would.
    chain.m_vOperators[2].bActive = false;
    EXPECT_FALSE(chain.NextStepOnCPU(0));
    EXPECT_FALSE(chain.PreviousStepOnCPU(3));

    // The order of the tests: pre-smoothing first going forward, black and white
    // point first going back.
    chain.m_vOperators = {colour, colour};
    chain.m_vOperators[1].iprecalcSmooth = 1; // local contrast is not forced
    chain.m_vOperators[0].bCalcBW = true;     // the black and white point always is
    EXPECT_FALSE(chain.NextStepOnCPU(0));
    EXPECT_TRUE(chain.PreviousStepOnCPU(1));
    MP_SetKernelForceCPUFlag("MP_calcPixelSharpen", 0);
}

TEST(ChainBuffers, InitBufferFitsTheBoxAndReusesTheBuffer)
{
    const std::vector<RGB48> source = makePicture(400, 300);
    struct Case {
        QSize box, fitted;
    } cases[] = {
        {{16, 16}, {16, 12}}, {{10, 16}, {10, 7}}, {{0, 0}, {400, 300}}, {{500, 100}, {400, 300}},
        {{400, 300}, {400, 300}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CPostProcessing::InitBuffer(source.data(), QSize(400, 300), c.box, true));
        EXPECT_EQ(CPostProcessing::GetPreviewResultSize(), c.fitted) << c.box.width() << "x" << c.box.height();
    }
    // The worked sizes of a 4000 x 3000 source.
    int w = 160, h = 160;
    FitSizeIntoBox(w, h, 4000, 3000);
    EXPECT_EQ(QSize(w, h), QSize(160, 120));
    w = 100, h = 160;
    FitSizeIntoBox(w, h, 4000, 3000);
    EXPECT_EQ(QSize(w, h), QSize(100, 75));

    // Equal size copies the rows; the same fitted size keeps the buffer.
    EXPECT_TRUE(samePicture(resultPicture(true), source));
    const RGB48* first = CPostProcessing::GetPreviewResultBuffer();
    ASSERT_TRUE(CPostProcessing::InitBuffer(source.data(), QSize(400, 300), QSize(400, 300), true));
    EXPECT_EQ(CPostProcessing::GetPreviewResultBuffer(), first);
    // The main buffer is a separate one.
    ASSERT_TRUE(CPostProcessing::InitBuffer(source.data(), QSize(400, 300), QSize(200, 150), false));
    EXPECT_NE(CPostProcessing::GetResultBuffer(), first);
    EXPECT_EQ(CPostProcessing::GetResultSize(), QSize(200, 150));
    EXPECT_FALSE(CPostProcessing::GetResultPixmap(true, false).isNull());
    EXPECT_FALSE(CPostProcessing::InitBuffer(nullptr, QSize(400, 300), QSize(10, 10), false));
}

TEST(ChainIdentity, NamesAndCategories)
{
    CPostProcessing chain;
    EXPECT_TRUE(chain.m_strSearchTagText.isEmpty());
    EXPECT_FALSE(chain.m_strSearchTagText.isNull());
    EXPECT_FLOAT_EQ(chain.m_afStructureStrength[3], 1.0f);
    EXPECT_EQ(chain.m_aiStructureColor[0], 0xFFFFFF);
    chain.SetDisplayName(QStringLiteral("Mein Bild"));
    EXPECT_EQ(chain.GetCategoryAndName(), QStringLiteral("Mein Bild"));
    chain.SetCategory(QStringLiteral("user"));
    EXPECT_EQ(chain.GetCategoryAndName(), QStringLiteral("user Mein Bild"));
    chain.SetStructureDetection(3, 0.5f, 0.1f, 0.2f, 0.3f, 0.4f, true, 1, 2, 3, 4);
    EXPECT_EQ(chain.m_iStructureType, 3);
    EXPECT_FLOAT_EQ(chain.m_afStructureStrength[2], 0.3f);
    EXPECT_TRUE(chain.m_bShowStructure);
    EXPECT_EQ(chain.m_aiStructureColor[3], 4);
}
