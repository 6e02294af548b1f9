// Writes a large synthetic graph straight into a store through the import's
// writer (stores/StoreWriter.h), never holding the graph: a graph after
// Chung and Lu's model, whose objects' expected numbers of links follow a
// power law, so that a few hubs have a large share of the links and most
// objects a few.
//
//   generate_store --objects N --links M [--seed S] [--exponent G] -o FILE_OR_URL [--replace]
//
// Object i is "n<i>", named "<Kind> <i>" after one of five kinds, with a
// second line. Its weight is (r + 1)^(-1/(G-1)) for its place r in an order
// shuffled by the seed. Each object has a share of the M links as large as
// its share of the weight (at most half as many as there are objects, the
// rest going to the next), and their other ends are drawn by weight, each
// once, as in the model, whose pairs are linked or not; one link in a
// hundred is written twice, and an object may draw itself. The same
// arguments give the same graph on every machine (the draws use
// mt19937_64's bits only). Prints the counts and how long the writing and
// the commit took.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numeric>
#include <random>
#include <vector>

#include "sources/GraphStore.h"
#include "stores/NamedStores.h"
#include "stores/StoreUrl.h"

namespace {

constexpr const char* kKinds[] = {"pump", "valve", "tank", "sensor", "pipe"};
constexpr const char* kNames[] = {"Pump", "Valve", "Tank", "Sensor", "Pipe"};

// A draw in [0, 1) from the generator's 53 high bits.
double Uniform(std::mt19937_64& random) { return static_cast<double>(random() >> 11) * 0x1.0p-53; }

// An index below bound, without a modulo's bias: draws above the last
// whole multiple of bound are drawn again.
std::uint64_t Below(std::mt19937_64& random, std::uint64_t bound) {
    const std::uint64_t whole = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t draw = random();
    while (draw >= whole) draw = random();
    return draw % bound;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t objects = 0;
    std::size_t links = 0;
    std::uint64_t seed = 1;
    double exponent = 2.0;
    std::string target;
    bool replace = false;
    CLI::App app{"generate_store: a power-law graph written straight into a store"};
    app.add_option("--objects", objects, "how many objects")->required()->check(CLI::PositiveNumber);
    app.add_option("--links", links, "how many links")->required();
    app.add_option("--seed", seed, "the seed of the draws")->capture_default_str();
    app.add_option("--exponent", exponent, "the power law's exponent, above 1")
        ->capture_default_str()
        ->check(CLI::Range(1.01, 10.0));
    app.add_option("-o,--output", target, "the store: an SQLite file or a postgresql:// URL")->required();
    app.add_flag("--replace", replace, "replace a store already there");
    CLI11_PARSE(app, argc, argv);

    try {
        std::mt19937_64 random(seed);
        // Each object's place in the weights, shuffled so that hubs are spread over the numbers.
        std::vector<std::uint32_t> place(objects);
        std::iota(place.begin(), place.end(), 0u);
        for (std::size_t i = objects; i > 1; --i) std::swap(place[i - 1], place[Below(random, i)]);
        std::vector<double> cumulative(objects);
        double total = 0.0;
        for (std::size_t i = 0; i < objects; ++i) {
            total += std::pow(static_cast<double>(place[i]) + 1.0, -1.0 / (exponent - 1.0));
            cumulative[i] = total;
        }
        std::vector<std::uint32_t>().swap(place);
        const auto draw = [&] {
            const double at = Uniform(random) * total;
            const auto found = std::upper_bound(cumulative.begin(), cumulative.end(), at);
            return std::min<std::size_t>(static_cast<std::size_t>(found - cumulative.begin()), objects - 1);
        };

        const auto start = std::chrono::steady_clock::now();
        const std::unique_ptr<lumgraph::StoreWriter> writer = lumgraph::CreateNamedStore(target, replace);
        for (std::size_t i = 0; i < objects; ++i) {
            const std::size_t kind = Below(random, std::size(kKinds));
            writer->AddObject({"n" + std::to_string(i),
                               {std::string(kNames[kind]) + " " + std::to_string(i), "Type " + std::to_string(i % 7)},
                               kKinds[kind],
                               ""});
        }
        const std::size_t most = std::max<std::size_t>(1, objects / 2);
        std::size_t owed = 0;
        std::vector<std::size_t> ends;
        std::vector<bool> drawn(objects);
        for (std::size_t i = 0; i < objects && writer->LinkCount() < links; ++i) {
            // This object's share: the links due by its cumulative weight, and any left over.
            const auto due = [&](std::size_t upTo) {
                return static_cast<std::size_t>(static_cast<long double>(links) * cumulative[upTo] / total);
            };
            owed += (i + 1 == objects ? links : std::min(links, due(i))) - (i == 0 ? 0 : std::min(links, due(i - 1)));
            const std::size_t count = std::min({owed, most, links - writer->LinkCount()});
            owed -= count;
            ends.clear();
            for (std::size_t made = 0; made < count; ++made) {
                if (!ends.empty() && Below(random, 100) == 0) {
                    ends.push_back(ends.back());
                    continue;
                }
                std::size_t end = draw();
                while (drawn[end]) end = draw();
                drawn[end] = true;
                ends.push_back(end);
            }
            for (const std::size_t end : ends) {
                drawn[end] = false;
                writer->AddLink(i, end, writer->LinkCount() % 10 == 0 ? "flow" : "");
            }
        }
        const double written = Seconds(start);
        writer->Commit();
        const double all = Seconds(start);
        std::cout << "generated " << objects << " objects and " << links << " links into " << writer->Target()
                  << ": written in " << written << " s, committed in " << all - written << " s, "
                  << static_cast<long long>(static_cast<double>(links) / all) << " links/s\n";
    } catch (const lumgraph::StoreError& e) {
        std::cerr << "generate_store: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
