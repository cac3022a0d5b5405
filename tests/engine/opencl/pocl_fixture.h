#pragma once
// Tests on the real OpenCL runtime (PoCL, a processor device): the program is
// set up once per test executable on the processor device (mode 2). A missing
// runtime or device fails every test.

#include "engine/core/mp_engine.h"
#include "engine/opencl/opencl_manager.h"
#include "test_fronts.h"
#include "tests/engine/core/engine_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

class PoclTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static bool tried = false;
        if (tried)
            return;
        tried = true;
        OpenCLManager* m = OpenCLManager::getInstance();
        ready() = m->loadOpenCL() && m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0 &&
                  m->init(MP_CALCMODE_OPENCL_CPU) == 0;
        m->calcPixelPerKernelPack();
        deviceLimit() = MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU);
    }
    static bool& ready()
    {
        static bool value = false;
        return value;
    }
    static double& deviceLimit()
    {
        static double value = 0.0;
        return value;
    }
    void SetUp() override
    {
        ASSERT_TRUE(ready()) << "OpenCL processor device (PoCL) not available";
        InstallTestFronts();
        m = OpenCLManager::getInstance();
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, deviceLimit());
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        MP_UI_SetAbort(0);
        MP_UI_SetLogOutput(0);
    }
    void TearDown() override
    {
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, deviceLimit());
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        MP_UI_SetLogOutput(0);
    }
    static MP_Params BaseParams()
    {
        MP_Params p;
        std::memset(&p, 0, sizeof(p));
        p.lumr = 0.299f;
        p.lumg = 0.587f;
        p.lumb = 0.114f;
        p.lummax = 1.0f;
        p.previewscalingfactor = 1.0f;
        p.kernel_exponent = 2.0f;
        p.loopstep = 1;
        return p;
    }
    // One run on a copy of the record (a processor front may prepare the
    // record's geometry row in place).
    MP_Result Run(const char* name, int width, int height, const uint16_t* source, uint16_t* destination,
                  const MP_Params& params, bool upload = true, bool download = true)
    {
        MP_Params copy = params;
        return m->executeKernel(name, width, height, source, destination, 6, 6, &copy, -1, 0.0f, 0.0f, upload,
                                download);
    }
    // The same run on the processor.
    MP_Result RunOnProcessor(const char* name, int width, int height, const uint16_t* source, uint16_t* destination,
                             const MP_Params& params)
    {
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
        const MP_Result r = Run(name, width, height, source, destination, params);
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        return r;
    }
    // Room for a stripe window of 'width' but not for the whole picture.
    void OnlyStripesFit(int width, int height)
    {
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 12.0 * width * height - 1.0);
    }

    OpenCLManager* m = nullptr;
};
