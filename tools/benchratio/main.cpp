// Reads Google Benchmark JSON result files and prints each configured ratio beside its aim.
//   reefshot_benchratio bench/ratios.json results1.json [results2.json ...]
// Ratios use CPU time, not wall time: on a shared machine wall time swings with other work,
// while the CPU a thread spends on the same work holds much steadier. With repetitions, each
// benchmark's figure is the median of its repetitions, so one disturbed run moves nothing.
// A ratio may carry "per": [a, b] to compare per-item costs (of/a over over/b).

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RATIOS.json RESULTS.json...\n", argv[0]);
        return 2;
    }
    std::map<std::string, std::vector<double>> runs;  // name -> CPU time of each repetition, ns
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i]);
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("benchmarks")) {
            std::fprintf(stderr, "skipping %s: not a benchmark result\n", argv[i]);
            continue;
        }
        for (const auto& b : doc["benchmarks"]) {
            if (b.value("run_type", "iteration") != "iteration") continue;  // medians are taken here
            if (b.contains("error_occurred") && b.value("error_occurred", false)) continue;
            double t = b.value("cpu_time", 0.0);
            std::string unit = b.value("time_unit", "ns");
            double scale = unit == "ms" ? 1e6 : unit == "us" ? 1e3 : unit == "s" ? 1e9 : 1.0;
            std::string name = b.value("run_name", b.value("name", ""));
            runs[name].push_back(t * scale);
        }
    }
    std::map<std::string, double> times;
    for (const auto& [name, samples] : runs) times[name] = Median(samples);

    std::ifstream ratiosFile(argv[1]);
    nlohmann::json ratios = nlohmann::json::parse(ratiosFile, nullptr, false);
    if (ratios.is_discarded()) {
        std::fprintf(stderr, "%s does not parse\n", argv[1]);
        return 2;
    }
    std::printf("\n%-66s %9s %8s %4s\n", "ratio (CPU time, median of repetitions)", "measured", "aim", "reps");
    int missed = 0;
    for (const auto& r : ratios["ratios"]) {
        std::string of = r.value("of", ""), over = r.value("over", "");
        std::string what = r.value("what", of + " / " + over);
        if (!times.count(of) || !times.count(over) || times[over] <= 0) {
            std::printf("%-66s %9s\n", what.c_str(), "not run");
            continue;
        }
        double ratio = times[of] / times[over];
        if (r.contains("per")) ratio *= r["per"][1].get<double>() / r["per"][0].get<double>();
        const size_t reps = std::min(runs[of].size(), runs[over].size());
        if (r.contains("aim")) {
            double aim = r["aim"].get<double>();
            bool ok = ratio <= aim;
            missed += ok ? 0 : 1;
            std::printf("%-66s %8.2fx %7.2fx %4zu %s\n", what.c_str(), ratio, aim, reps, ok ? "ok" : "MISSED");
        } else {
            std::printf("%-66s %8.2fx %8s %4zu\n", what.c_str(), ratio, "-", reps);
        }
    }
    return missed == 0 ? 0 : 1;
}
