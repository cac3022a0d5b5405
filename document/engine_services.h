#pragma once
// The engine's implementations of the document services: the HDR merge operators and
// the kernel executor. The program installs them once at start-up, after the
// operator fronts are registered and before the first series is opened.

namespace Document {

class IHdrOperators;
class IKernelExecutor;

// The adapters themselves (one stateless object each, alive for the whole program).
IHdrOperators* EngineHdrOperators();
IKernelExecutor* EngineKernelExecutor();

// Registers both adapters (SetHdrOperators, SetKernelExecutor) and the project-file
// code as the series services (InstallProjectFile).
void InstallEngineServices();

} // namespace Document
