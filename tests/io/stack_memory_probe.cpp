// Stacks one frame file given count times and prints the process's peak resident
// memory in kB ("peak <kB> frames <n>"): run for different counts, the peaks show
// whether the memory grows with the number of frames.

#include "engine/core/mp_engine.h"
#include "io/image_stacking.h"
#include "platform/process_threads.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    Program::AwaitPoolThreadsAtExit();
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    FreeImage_Initialise(FALSE);
    MP_UI_Init("./textures/", 8);
    Stacking::SStackRequest request;
    // "<file> <count>" stacks one file count times; "--list <files...>" stacks the files.
    if (std::strcmp(argv[1], "--list") == 0) {
        for (int i = 2; i < argc; ++i)
            request.files << QString::fromLocal8Bit(argv[i]);
        request.files = Stacking::stackOrder(request.files);
    } else {
        for (int i = 0; i < std::atoi(argv[2]); ++i)
            request.files << QString::fromLocal8Bit(argv[1]);
    }
    request.kind = Stacking::eDarkFrames;
    Stacking::SStackResult result;
    Stacking::stackImages(request, result);
    long peak = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                peak = std::atol(line + 6);
        std::fclose(f);
    }
    std::fprintf(stderr, "peak %ld frames %d\n", peak, result.stack.frameCount());
    MP_UI_Exit();
    FreeImage_DeInitialise();
    return 0;
}
