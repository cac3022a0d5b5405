// Kernel runs of the documents go through the OpenCL manager, which picks the device
// or the processor front for each run.
#include "document/engine_services.h"
#include "document/project_file.h"
#include "document/services.h"
#include "engine/opencl/opencl_manager.h"

#include <cstdint>

namespace Document {

namespace {

class EngineKernelExecutorAdapter final : public IKernelExecutor {
public:
    int executeKernel(const char* kernel, int width, int height, const RGB48* source, RGB48* destination,
                      int sourceBytes, int destinationBytes, MP_Params* params, int stage, float offset, float span,
                      bool upload, bool download) override
    {
        return OpenCLManager::getInstance()->executeKernel(
            kernel, width, height, reinterpret_cast<const uint16_t*>(source), reinterpret_cast<uint16_t*>(destination),
            sourceBytes, destinationBytes, params, stage, offset, span, upload, download);
    }
};

} // namespace

IKernelExecutor* EngineKernelExecutor()
{
    static EngineKernelExecutorAdapter adapter;
    return &adapter;
}

void InstallEngineServices()
{
    SetHdrOperators(EngineHdrOperators());
    SetKernelExecutor(EngineKernelExecutor());
    InstallProjectFile();
}

} // namespace Document
