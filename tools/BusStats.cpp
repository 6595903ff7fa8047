// coachway_bus_stats: drives every bus of assets/vehicles.json through the physics trials and
// prints its measured figures and the garage stats they give. With --write it puts the stats
// into the catalogue in place (the file keeps its layout).
//   coachway_bus_stats [--write] [catalogue.json]
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/BusTrials.h"

namespace {
// %g keeps six significant digits and drops trailing zeros, so 80.0 becomes "80" and 7.5 stays
// "7.5". Any exponent it prints uses characters that the number scan in main accepts, so written
// files can be processed again.
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

int main(int argc, char** argv) {
    bool write = false;
    std::string path = std::string(COACHWAY_ASSET_DIR) + "/vehicles.json";
    // Any argument that is not an option is taken as the catalogue path, and the last one wins.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--write")
            write = true;
        else if (a == "--help" || a == "-h") {
            std::printf("usage: coachway_bus_stats [--write] [catalogue.json]\n");
            return 0;
        } else
            path = a;
    }
    const std::vector<content::BusEntry> buses = content::LoadBusCatalogue(path);
    std::vector<content::BusFigures> figures;
    // Every bus is measured before any is scored, because the reference is drawn from the whole
    // fleet. Changing one bus can therefore move the scores of others. Figures, scores and buses
    // share one index.
    for (const content::BusEntry& b : buses) figures.push_back(content::MeasureBus(b));
    const content::ScoreReference ref = content::ReferenceOf(figures);
    std::printf("%-16s %9s %9s %9s | %7s %8s %6s | stored\n", "bus", "top km/h", "lat m/s2", "stop m",
                "Speed", "Handling", "Break");
    std::vector<content::BusScore> scores;
    for (size_t i = 0; i < buses.size(); ++i) {
        const content::BusScore s = content::Score(figures[i], ref);
        scores.push_back(s);
        std::printf("%-16s %9.1f %9.2f %9.1f | %7.1f %8.1f %6.1f | %.1f %.1f %.1f\n", buses[i].name.c_str(),
                    figures[i].topSpeedKmh, figures[i].lateralGrip, figures[i].stopDistance, s.Speed,
                    s.Handling, s.Break, buses[i].Speed, buses[i].Handling, buses[i].Break);
    }
    if (!write) return 0;

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The whole file is held in memory, since opening it for output below empties it.
    const std::string source = text.str();
    // Each bus's three figures, from "Speed" to the end of the "Break" number, in catalogue order.
    std::string out;
    // Text before last is already copied or replaced; n counts the groups done.
    size_t n = 0, last = 0;
    while (n < scores.size()) {
        // Everything from "Speed" through the "Break" number is replaced, so the three keys must
        // stand together in that order.
        const size_t from = source.find("\"Speed\"", last);
        const size_t brk = from == std::string::npos ? from : source.find("\"Break\"", from);
        if (brk == std::string::npos) break;
        size_t end = source.find(':', brk);
        if (end == std::string::npos) break;
        end = source.find_first_not_of(" \t", end + 1);
        if (end == std::string::npos) break;
        // Stops at the first character after the number: in "Break": 7.5} that is the brace, which
        // is kept.
        end = source.find_first_not_of("0123456789.eE+-", end);
        if (end == std::string::npos) break;
        out += source.substr(last, from - last);
        out += "\"Speed\": " + Number(scores[n].Speed) + ", \"Handling\": " + Number(scores[n].Handling) +
               ", \"Break\": " + Number(scores[n].Break);
        last = end;
        ++n;
    }
    out += source.substr(last);
    // A shortfall means scores could land on the wrong bus, so the file is left untouched and the
    // exit code is 1.
    if (n != scores.size()) {
        std::fprintf(stderr, "%s: %zu buses but %zu Speed/Handling/Break groups; nothing written\n",
                     path.c_str(), scores.size(), n);
        return 1;
    }
    std::ofstream(path) << out;
    std::printf("wrote %zu buses' stats to %s\n", n, path.c_str());
    return 0;
}
