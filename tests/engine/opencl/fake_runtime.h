#pragma once
// A fake OpenCL runtime for the failure paths: device answers are set by the
// test, buffers live in host memory and every kernel computes the negative of
// its input (65535 - v per sample), recording its enqueues.

#include "engine/opencl/opencl_runtime.h"

#include <string>
#include <vector>

struct FakeRuntime {
    // Device answers.
    std::string version = "OpenCL 1.2 fake";
    cl_ulong maxMemAllocSize = 256ull * 1024 * 1024;
    cl_device_type deviceKinds = CL_DEVICE_TYPE_CPU | CL_DEVICE_TYPE_GPU;
    size_t maxItemSize = 1024;
    size_t maxGroupSize = 1024;
    // Failures to provoke.
    bool rejectOutOfOrder = false;
    bool failCreateKernel = false;
    bool failBuild = false;
    // What happened.
    std::vector<cl_command_queue_properties> queueProperties;
    struct Enqueue {
        size_t offset[2], size[2], local[2];
    };
    std::vector<Enqueue> enqueues;
    int kernelsCreated = 0;
    int eventsCreated = 0;
    int eventsReleased = 0;
    int buffersLive = 0;
    int uploads = 0;
    int downloads = 0;
};

// The runtime the fake entry points answer from (reset by each test).
FakeRuntime& Fake();
void ResetFake();
OpenCLEntryPoints FakeEntryPoints();
