// Reads Google Benchmark JSON result files and prints each configured ratio beside its aim.
//   reefshot_benchratio bench/ratios.json results1.json [results2.json ...]

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RATIOS.json RESULTS.json...\n", argv[0]);
        return 2;
    }
    std::map<std::string, double> times;  // name -> real time in nanoseconds
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i]);
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("benchmarks")) {
            std::fprintf(stderr, "skipping %s: not a benchmark result\n", argv[i]);
            continue;
        }
        for (const auto& b : doc["benchmarks"]) {
            if (b.value("run_type", "iteration") != "iteration") continue;
            double t = b.value("real_time", 0.0);
            std::string unit = b.value("time_unit", "ns");
            double scale = unit == "ms" ? 1e6 : unit == "us" ? 1e3 : unit == "s" ? 1e9 : 1.0;
            times[b.value("name", "")] = t * scale;
        }
    }
    std::ifstream ratiosFile(argv[1]);
    nlohmann::json ratios = nlohmann::json::parse(ratiosFile, nullptr, false);
    if (ratios.is_discarded()) {
        std::fprintf(stderr, "%s does not parse\n", argv[1]);
        return 2;
    }
    std::printf("\n%-58s %9s %9s\n", "ratio", "measured", "aim");
    int missed = 0;
    for (const auto& r : ratios["ratios"]) {
        std::string of = r.value("of", ""), over = r.value("over", "");
        std::string what = r.value("what", of + " / " + over);
        if (!times.count(of) || !times.count(over) || times[over] <= 0) {
            std::printf("%-58s %9s\n", what.c_str(), "not run");
            continue;
        }
        double ratio = times[of] / times[over];
        if (r.contains("aim")) {
            double aim = r["aim"].get<double>();
            bool ok = ratio <= aim;
            missed += ok ? 0 : 1;
            std::printf("%-58s %8.2fx %7.1fx %s\n", what.c_str(), ratio, aim, ok ? "ok" : "MISSED");
        } else {
            std::printf("%-58s %8.2fx %9s\n", what.c_str(), ratio, "-");
        }
    }
    return missed == 0 ? 0 : 1;
}
