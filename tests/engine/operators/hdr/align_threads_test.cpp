// Alignments on several job threads at once: each on its own picture and work area,
// on threads with small stacks, give what they give alone.

#include "engine/core/mp_engine.h"
#include "engine/operators/hdr/mp_align.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/operators/hdr/align_test_util.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <vector>

using namespace align_test;

namespace {

// What one run leaves behind: result code, both scores, the four crop values and all pixels.
// Equality is exact, floats included, because a run beside other threads has to repeat the
// arithmetic of a run alone.
struct Outcome {
    MP_Result code = MP_SUCCESS;
    float before = 0, after = 0;
    int crop[4] = {0, 0, 0, 0};
    std::vector<uint16_t> picture;
    bool operator==(const Outcome& o) const
    {
        return code == o.code && before == o.before && after == o.after && crop[0] == o.crop[0] &&
               crop[1] == o.crop[1] && crop[2] == o.crop[2] && crop[3] == o.crop[3] && picture == o.picture;
    }
};

// One alignment job: a kind of search on its own copy of the exposure.
struct Job {
    int kind; // 0 translation, 1 rotation, 2 scale, 3 elastic
    // The master and its reference bitmap are borrowed and shared by all jobs, so they must
    // outlive every thread and nobody may write to them. Copying a job copies these pointers but
    // duplicates the exposure.
    const Picture* master;
    const std::vector<uint8_t>* reference;
    Picture exposure;

    // Searches on a copy of the exposure, so the same job can be run again later, alone or beside
    // others, from the same input.
    Outcome run() const
    {
        Outcome o;
        Picture p = exposure;
        // Each run owns its work area, 8 bytes per pixel. For 256 × 192 pixels that is 393216
        // bytes, more than the whole 262144-byte stack of a test thread, so it has to live on the
        // heap.
        std::vector<uint8_t> work(8 * p.pixels());
        const uint16_t* m = master->data();
        const uint8_t* ref = reference->data();
        int* c = o.crop;
        switch (kind) {
        case 0:
            o.code = MP_AlignScroll(work.data(), m, p.data(), p.w, p.h, 0, 1, &o.before, &o.after, c, c + 1, c + 2,
                                    c + 3, ref);
            break;
        case 1:
            o.code = MP_AlignRotate(1, work.data(), m, p.data(), p.w, p.h, 1, 0, 0.1f, 0, &o.before, &o.after, c, c + 1,
                                    c + 2, c + 3, ref);
            break;
        case 2:
            o.code = MP_AlignZoom(1, work.data(), m, p.data(), p.w, p.h, 1, 0, 0.1f, 0, &o.before, &o.after, c, c + 1,
                                  c + 2, c + 3, ref);
            break;
        // The elastic search takes no crop pointers, so the crop of its outcome stays at four
        // zeros.
        default:
            o.code = MP_AlignDetail(work.data(), m, p.data(), p.w, p.h, 1, 0.5f, 1.0f, 32, 0.9f, &o.before, &o.after, ref);
            break;
        }
        o.picture = p.px;
        return o;
    }
};

// Runs the jobs at once, each on its own thread with a 256 KiB stack (plain POSIX
// threads, so a thread sanitizer sees every start and join).
std::vector<Outcome> runConcurrently(const std::vector<Job>& jobs)
{
    struct Slot {
        const Job* job;
        Outcome result;
    };
    // Sized before the first thread starts and not resized afterwards, since every thread holds a
    // pointer to its element. Each thread writes its own slot, so no lock is needed.
    std::vector<Slot> slots(jobs.size());
    std::vector<pthread_t> threads(jobs.size());
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    for (size_t i = 0; i < jobs.size(); ++i) {
        slots[i].job = &jobs[i];
        // A lambda without captures converts to the plain function pointer pthread_create wants;
        // the slot travels through the void pointer.
        const int started = pthread_create(
            &threads[i], &attr,
            [](void* arg) -> void* {
                Slot* slot = static_cast<Slot*>(arg);
                slot->result = slot->job->run();
                return nullptr;
            },
            &slots[i]);
        EXPECT_EQ(started, 0);
    }
    pthread_attr_destroy(&attr);
    // The joins must come before the results are read: they make each thread's writes visible here
    // and keep slots and jobs alive until the last thread has ended.
    for (pthread_t& t : threads)
        pthread_join(t, nullptr);
    std::vector<Outcome> results;
    for (Slot& s : slots)
        results.push_back(std::move(s.result));
    return results;
}

} // namespace

TEST(AlignThreads, ConcurrentAlignmentsGiveTheResultsOfSingleRuns)
{
    // The quality is set once, before any thread starts, and left alone while they run.
    MP_UI_SetAlignQuality(1);
    const Picture m = master(256, 192);
    const std::vector<uint8_t> ref = reference(m);
    const double a = 1.25 * 3.14159265358979323846 / 180.0;
    std::vector<Job> jobs;
    // Content 4 pixels right of and 3 pixels above where the master has it.
    jobs.push_back({0, &m, &ref, render(256, 192, [](double x, double y, double& u, double& v) {
                        u = x - 4;
                        v = y + 3;
                    })});
    jobs.push_back({1, &m, &ref, render(256, 192, [&](double x, double y, double& u, double& v) {
                        u = 128 + (x - 128) * std::cos(a) + (y - 96) * std::sin(a);
                        v = 96 - (x - 128) * std::sin(a) + (y - 96) * std::cos(a);
                    })});
    jobs.push_back({2, &m, &ref, render(256, 192, [](double x, double y, double& u, double& v) {
                        u = 128 + (x - 128) / 1.02;
                        v = 96 + (y - 96) / 1.02;
                    })});
    // A smooth bump: no displacement at the left and top edges, the full (3, -2) pixels at the
    // centre (128, 96), where both sines are 1.
    jobs.push_back({3, &m, &ref, render(256, 192, [](double x, double y, double& u, double& v) {
                        const double b = std::sin(3.14159265358979323846 * x / 256) * std::sin(3.14159265358979323846 * y / 192);
                        u = x + 3.0 * b;
                        v = y - 2.0 * b;
                    })});

    std::vector<Outcome> alone;
    for (const Job& j : jobs)
        alone.push_back(j.run());
    // Every single run must succeed first; otherwise two equal failures would pass as agreement
    // below.
    for (const Outcome& o : alone)
        EXPECT_EQ(o.code, MP_SUCCESS);

    // Two of a kind at once, then all four at once.
    for (size_t i = 0; i < jobs.size(); ++i) {
        // Each job runs beside its successor, the last one beside the first (3 with 0), so every
        // job takes part in two pairs.
        const std::vector<Outcome> pair = runConcurrently({jobs[i], jobs[(i + 1) % jobs.size()]});
        EXPECT_TRUE(pair[0] == alone[i]) << "job " << i;
        EXPECT_TRUE(pair[1] == alone[(i + 1) % jobs.size()]) << "job " << (i + 1) % jobs.size();
    }
    const std::vector<Outcome> all = runConcurrently(jobs);
    for (size_t i = 0; i < jobs.size(); ++i)
        EXPECT_TRUE(all[i] == alone[i]) << "job " << i;
}
