// Exposure buffer codec on a 24-megapixel exposure: encoding and decoding in each
// mode, reported as a ratio to the banded parallel copy of the same picture measured
// in the same run ("vs_copy"). The codec runs in one thread (several exposure jobs
// run it at once), so the ratio also counts the copy's threads.

#include "bench_common.h"
#include "engine/operators/hdr/mp_codec.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double copyMs()
{
    static double ms = [] {
        auto& src = bench::picture24MP();
        uint16_t* dst = bench::output24MP();
        bench::bandedCopy(src.data(), dst, bench::kWidth, bench::kHeight); // warm the pages
        const int runs = 20;
        const auto t0 = Clock::now();
        for (int i = 0; i < runs; ++i)
            bench::bandedCopy(src.data(), dst, bench::kWidth, bench::kHeight);
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / runs;
    }();
    return ms;
}

template <class Op>
void measure(benchmark::State& state, Op op)
{
    const double base = copyMs();
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        op();
        total += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    state.counters["vs_copy"] = total / static_cast<double>(state.iterations()) / base;
    state.counters["copy_ms"] = base;
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

void BM_CodecEncode(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    auto& src = bench::picture24MP();
    uint16_t* out = bench::output24MP();
    measure(state, [&] {
        MP_EncodeExposureBuffer(src.data(), bench::kWidth, bench::kHeight, mode, out, src.size() * 2);
    });
}

void BM_CodecDecode(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    auto& src = bench::picture24MP();
    uint16_t* encoded = bench::buffer(1, src.size());
    uint16_t* out = bench::output24MP();
    MP_EncodeExposureBuffer(src.data(), bench::kWidth, bench::kHeight, mode, encoded, src.size() * 2);
    measure(state, [&] {
        MP_DecodeExposureBuffer(reinterpret_cast<const uint8_t*>(encoded), src.size() * 2, bench::kWidth,
                                bench::kHeight, mode, out);
    });
}

// Modes: 0 plain, 1 byte planes, 2 deltas, 3 legacy (deltas + byte planes),
// 4 cosine transform, 8 cosine transform regrouped (current).
BENCHMARK(BM_CodecEncode)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CodecDecode)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
