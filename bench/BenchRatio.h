#pragma once
// A console reporter that also prints each benchmark's time as a ratio to one reference
// benchmark of the same run, so that speed goals are read off one run on one machine.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit TRatioReporter(std::string Reference) : m_reference(std::move(Reference)) {}

    void ReportRuns(const std::vector<Run> &Reports) override
    {
        for (const Run &run : Reports)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(Reports);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto ref = m_times.find(m_reference);
        if (ref == m_times.end() || ref->second <= 0)
            return;
        std::printf("\nVerhältnis zu %s:\n", m_reference.c_str());
        for (const auto &[name, time] : m_times)
            std::printf("  %-50s %8.3f\n", name.c_str(), time / ref->second);
    }

private:
    std::string m_reference;
    std::map<std::string, double> m_times;
};
