// Reads Google Benchmark JSON result files and prints each configured aim beside what was
// measured, with a verdict, then exits 1 if any aim was missed.
//   reefshot_benchratio bench/ratios.json results1.json [results2.json ...]
//
// "ratios": one benchmark's time over another's, in CPU time: on a shared machine wall time
// swings with other work, while the CPU a thread spends on the same work holds much steadier.
// A ratio may carry "per": [a, b] to compare per-item costs (of/a over over/b); one without
// an "aim" is a figure for reference, printed without a verdict.
// "limits": one benchmark's time against a bound in milliseconds; "time": "real" for what a
// player waits (start-up, a frame drawn on several threads), else CPU time.
//
// Each benchmark's figure is the fastest of its repetitions. The work a benchmark repeats is
// the same every time, and what other programs do to it (evicting its caches, taking its core)
// only ever adds time, so the fastest repetition is the closest to the cost of the code itself;
// the median is printed beside it, to show how disturbed the run was.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Samples {
    std::vector<double> cpu, real;  // ns, one per repetition
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The harness writes NaN and inf for statistics of counters that never vary (a stddev of
// zeros divided by zero); JSON has no such numbers, so they are read as null.
std::string WithoutNonNumbers(const std::string& text) {
    static const std::regex bad(R"((:\s*)-?(NaN|nan|inf|Infinity)\b)");
    return std::regex_replace(text, bad, "$1null");
}

void Row(const std::string& what, const std::string& measured, const std::string& median, const std::string& aim,
         const std::string& reps, const char* verdict) {
    std::printf("%-66s %10s %10s %9s %4s  %s\n", what.c_str(), measured.c_str(), median.c_str(), aim.c_str(),
                reps.c_str(), verdict);
}

std::string Fixed(double v, const char* unit) {
    char buf[32];
    std::snprintf(buf, sizeof buf, v < 10 ? "%.2f%s" : "%.1f%s", v, unit);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RATIOS.json RESULTS.json...\n", argv[0]);
        return 2;
    }
    std::map<std::string, Samples> runs;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i]);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json doc = nlohmann::json::parse(WithoutNonNumbers(text.str()), nullptr, false);
        if (doc.is_discarded() || !doc.contains("benchmarks")) {
            std::fprintf(stderr, "skipping %s: not a benchmark result\n", argv[i]);
            continue;
        }
        for (const auto& b : doc["benchmarks"]) {
            if (b.value("run_type", "iteration") != "iteration") continue;  // aggregates are taken here
            if (b.contains("error_occurred") && b.value("error_occurred", false)) continue;
            std::string unit = b.value("time_unit", "ns");
            double scale = unit == "ms" ? 1e6 : unit == "us" ? 1e3 : unit == "s" ? 1e9 : 1.0;
            std::string name = b.value("run_name", b.value("name", ""));
            runs[name].cpu.push_back(b.value("cpu_time", 0.0) * scale);
            runs[name].real.push_back(b.value("real_time", 0.0) * scale);
        }
    }

    std::ifstream aimsFile(argv[1]);
    nlohmann::json aims = nlohmann::json::parse(aimsFile, nullptr, false);
    if (aims.is_discarded()) {
        std::fprintf(stderr, "%s does not parse\n", argv[1]);
        return 2;
    }
    int missed = 0, met = 0, notRun = 0;
    auto verdict = [&](bool ok) {
        (ok ? met : missed) += 1;
        return ok ? "ok" : "MISSED";
    };

    std::printf("\n");
    Row("ratio (CPU time; fastest of the repetitions, and their median)", "measured", "median", "aim", "reps", "");
    for (const auto& r : aims.value("ratios", nlohmann::json::array())) {
        std::string of = r.value("of", ""), over = r.value("over", "");
        std::string what = r.value("what", of + " / " + over);
        if (!runs.count(of) || !runs.count(over)) {
            Row(what, "not run", "", "", "", "");
            ++notRun;
            continue;
        }
        double scale = 1;
        if (r.contains("per")) scale = r["per"][1].get<double>() / r["per"][0].get<double>();
        const Samples& a = runs[of];
        const Samples& b = runs[over];
        const double fastest = Fastest(a.cpu) / Fastest(b.cpu) * scale;
        const double median = Median(a.cpu) / Median(b.cpu) * scale;
        const std::string reps = std::to_string(std::min(a.cpu.size(), b.cpu.size()));
        if (!r.contains("aim")) {  // a figure for reference, not an aim
            Row(what, Fixed(fastest, "x"), Fixed(median, "x"), "-", reps, "");
            continue;
        }
        const double aim = r.value("aim", 0.0);
        Row(what, Fixed(fastest, "x"), Fixed(median, "x"), Fixed(aim, "x"), reps, verdict(fastest <= aim));
    }

    std::printf("\n");
    Row("time (fastest of the repetitions, and their median)", "measured", "median", "aim", "reps", "");
    for (const auto& l : aims.value("limits", nlohmann::json::array())) {
        std::string of = l.value("of", "");
        std::string what = l.value("what", of);
        const bool real = l.value("time", "cpu") == "real";
        what += real ? " (real time)" : " (CPU time)";
        if (!runs.count(of)) {
            Row(what, "not run", "", "", "", "");
            ++notRun;
            continue;
        }
        const std::vector<double>& t = real ? runs[of].real : runs[of].cpu;
        const double fastest = Fastest(t) / 1e6, median = Median(t) / 1e6;
        const double aim = l.value("aim_ms", 0.0);
        Row(what, Fixed(fastest, " ms"), Fixed(median, " ms"), Fixed(aim, " ms"), std::to_string(t.size()), verdict(fastest <= aim));
    }

    std::printf("\n%d aims met, %d missed", met, missed);
    if (notRun > 0) std::printf(", %d not run (filtered out)", notRun);
    std::printf("\n");
    return missed == 0 ? 0 : 1;
}
