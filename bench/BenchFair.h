#pragma once
// Side-by-side comparison of a variant with its plain baseline in one process: both are warmed
// up, then timed (thread CPU time) in rounds in shuffled order; every round gives one ratio, and the median ratio
// is printed with its goal. Each run returns a check value; variants that should compute the same
// result are compared, so a fast variant that computes something else cannot pass.
//
// The allocator keeps freed memory (no trimming, no mmap for big blocks) as a long-running program
// would: otherwise each variant's time depends on what ran before it in the process.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace BenchFair {

// Call once at the start of main, before the application object: fixes the allocator's thresholds
// and points the home and settings folders at a temporary folder.
inline void Prepare()
{
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
    static QTemporaryDir home;
    const QByteArray h = QDir(home.path()).absolutePath().toLocal8Bit();
    setenv("HOME", h.constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (h + "/.cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", h.constData(), 1);
}

struct TVariant
{
    std::string Name;
    std::function<double()> Run; // one run; its check value
};

enum class TCheck {
    Same,       // the variant computes the baseline's value
    Own,        // the variant's value only has to stay the same from run to run
};

struct TGoal
{
    double Ratio; // 0: no goal, only the ratio is reported
    bool Strict; // "<" instead of "<="
};

namespace detail {

// The thread's CPU time (user and system) in seconds: on a machine shared with other work the
// wall clock measures the neighbours as much as the variant.
inline double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline double Seconds(const std::function<double()> &Run, int Repeats, double &Value)
{
    const double t0 = CpuSeconds();
    for (int i = 0; i < Repeats; ++i) {
        Value = Run();
        benchmark::DoNotOptimize(static_cast<const double &>(Value)); // the non-const form may clobber a double
    }
    return (CpuSeconds() - t0) / Repeats;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline bool SameValue(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

inline int &Failures()
{
    static int f = 0;
    return f;
}
} // namespace detail

// Times Base and Variant interleaved and prints the median ratio Variant / Base with the goal.
// False when a check value differed (the comparison is then worthless).
inline bool Compare(const std::string &Title, const TVariant &Base, const TVariant &Variant, TGoal Goal,
                    TCheck Check, int Rounds = 15)
{
    using namespace detail;
    std::vector<const TVariant *> vs{&Base, &Variant};
    // Warm-up, the reference values and a repeat count that makes every timing at least ~20 ms.
    std::vector<double> ref(2);
    std::vector<int> repeats(2);
    for (size_t i = 0; i < 2; ++i) {
        double v = 0;
        Seconds(vs[i]->Run, 1, ref[i]);
        const double once = Seconds(vs[i]->Run, 1, v);
        repeats[i] = std::clamp(int(0.02 / std::max(once, 1e-9)), 1, 100000);
    }
    bool ok = true;
    if (Check == TCheck::Same && !SameValue(ref[0], ref[1])) {
        std::printf("FEHLER %s: %s ergibt %.17g, %s ergibt %.17g\n", Title.c_str(), Base.Name.c_str(), ref[0],
                    Variant.Name.c_str(), ref[1]);
        ok = false;
    }
    std::mt19937 rng(20261217);
    std::vector<double> ratios, tBase, tVar;
    for (int r = 0; r < std::max(Rounds, 5); ++r) {
        std::vector<size_t> order{0, 1};
        std::shuffle(order.begin(), order.end(), rng);
        double t[2] = {0, 0};
        for (size_t i : order) {
            double v = 0;
            t[i] = Seconds(vs[i]->Run, repeats[i], v);
            if (!SameValue(v, ref[i])) {
                std::printf("FEHLER %s: %s ergibt einmal %.17g, einmal %.17g\n", Title.c_str(),
                            vs[i]->Name.c_str(), ref[i], v);
                ok = false;
            }
        }
        tBase.push_back(t[0]);
        tVar.push_back(t[1]);
        ratios.push_back(t[1] / t[0]);
    }
    const double ratio = Median(ratios);
    const bool reached = Goal.Strict ? ratio < Goal.Ratio : ratio <= Goal.Ratio;
    std::printf("%-58s %-34s %10.3f ms CPU\n%-58s %-34s %10.3f ms CPU\n", Title.c_str(), Base.Name.c_str(),
                Median(tBase) * 1e3, "", Variant.Name.c_str(), Median(tVar) * 1e3);
    if (Goal.Ratio <= 0) // a measurement without a goal
        std::printf("%-58s Verhältnis (Median aus %zu Runden) %8.2f   %s\n\n", "", ratios.size(), ratio,
                    !ok ? "UNGÜLTIG" : "ohne Zielvorgabe");
    else
        std::printf("%-58s Verhältnis (Median aus %zu Runden) %8.2f   Ziel %s %g   %s\n\n", "", ratios.size(), ratio,
                    Goal.Strict ? "<" : "<=", Goal.Ratio, !ok ? "UNGÜLTIG" : reached ? "erreicht" : "verfehlt");
    std::fflush(stdout);
    if (!ok)
        ++Failures();
    return ok;
}

// Exit code of the benchmark program: 1 when any comparison was invalid.
inline int ExitCode()
{
    return detail::Failures() ? 1 : 0;
}

} // namespace BenchFair
