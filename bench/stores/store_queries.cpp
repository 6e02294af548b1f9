// Times neighbourhoods read from a store through GraphStore calls, as the
// model reads them: the active object, a page of `limit` neighbours on each
// side (at depth 2 a page of each of those on the same side), every shown
// object, both NeighbourCounts of each, and the links among them. Each
// neighbourhood starts from a store whose objects were forgotten (Refresh()).
//
//   store_queries STORE [--ordinary N] [--hubs N] [--rounds N] [--seed S] [--limit N] [--depth D ...]
//       one line per depth (1, 2) and kind of active object (hub, ordinary):
//       the median and 99th percentile in milliseconds, over every round of
//       every object of that kind
//   store_queries STORE --clients C --seconds T --reference STORE2 [...]
//       C threads, a store each, ask for neighbourhoods of depth 1 and 2
//       round the same objects for T seconds; every answer is compared
//       with the one STORE2 (the same graph in another store) gives, and
//       the counts of answers, wrong answers and failures, the median and
//       99th percentile are printed
//
// Hubs are found through the store too: from random objects, the first
// neighbour (the one with the most links) of the first neighbour, a few
// steps on; ordinary objects are random ones with some links.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "sources/GraphStore.h"
#include "stores/NamedStores.h"

namespace {

using lumgraph::GraphStore;

// What a neighbourhood shows: the objects in the order reached, their
// counts, the links among them.
struct Neighbourhood {
    std::vector<std::size_t> shown;
    std::vector<std::size_t> counts;
    std::vector<lumgraph::SourceLink> links;
    bool operator==(const Neighbourhood&) const = default;
};

Neighbourhood Read(GraphStore& store, std::size_t active, int depth, std::size_t limit) {
    const lumgraph::ObjectFilter none;
    Neighbourhood seen;
    std::set<std::size_t> shown{active};
    seen.shown.push_back(active);
    store.Object(active);
    for (const int side : {0, 1}) {
        std::vector<std::size_t> frontier{active};
        for (int step = 0; step < depth; ++step) {
            std::vector<std::size_t> next;
            for (const std::size_t object : frontier) {
                for (const std::size_t other : store.Neighbours(object, side, none, 0, limit)) {
                    if (!shown.insert(other).second) continue;
                    store.Object(other);
                    seen.shown.push_back(other);
                    next.push_back(other);
                }
            }
            frontier = std::move(next);
        }
    }
    for (const std::size_t object : seen.shown) {
        seen.counts.push_back(store.NeighbourCount(object, 0, none));
        seen.counts.push_back(store.NeighbourCount(object, 1, none));
    }
    seen.links = store.LinksAmong(std::vector<std::size_t>(shown.begin(), shown.end()));
    return seen;
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

std::vector<std::size_t> FindHubs(GraphStore& store, std::mt19937_64& random, std::size_t count) {
    const auto links = [&](std::size_t o) { return store.NeighbourCount(o, 0, {}) + store.NeighbourCount(o, 1, {}); };
    std::set<std::size_t> hubs;
    for (int start = 0; start < 200; ++start) {
        std::size_t object = random() % store.ObjectCount();
        for (int step = 0; step < 4; ++step) {
            const std::vector<std::size_t> first = store.Neighbours(object, step % 2, {}, 0, 1);
            if (first.empty()) break;
            object = first.front();
        }
        if (links(object) > 0) hubs.insert(object);
    }
    // The best connected neighbours of the best connected found are hubs too.
    const std::size_t top =
        *std::max_element(hubs.begin(), hubs.end(), [&](std::size_t a, std::size_t b) { return links(a) < links(b); });
    for (const int side : {0, 1}) {
        for (const std::size_t other : store.Neighbours(top, side, {}, 0, count)) hubs.insert(other);
    }
    std::vector<std::size_t> found(hubs.begin(), hubs.end());
    std::sort(found.begin(), found.end(), [&](std::size_t a, std::size_t b) { return links(a) > links(b); });
    if (found.size() > count) found.resize(count);
    return found;
}

std::vector<std::size_t> FindOrdinary(GraphStore& store, std::mt19937_64& random, std::size_t count) {
    std::vector<std::size_t> found;
    while (found.size() < count) {
        const std::size_t object = random() % store.ObjectCount();
        if (store.NeighbourCount(object, 0, {}) + store.NeighbourCount(object, 1, {}) > 0) found.push_back(object);
    }
    return found;
}

void Describe(GraphStore& store, const char* what, const std::vector<std::size_t>& objects) {
    std::size_t most = 0;
    std::size_t least = SIZE_MAX;
    for (const std::size_t o : objects) {
        const std::size_t n = store.NeighbourCount(o, 0, {}) + store.NeighbourCount(o, 1, {});
        most = std::max(most, n);
        least = std::min(least, n);
    }
    std::printf("%zu %s objects, %zu to %zu distinct neighbours\n", objects.size(), what, least, most);
}

int Latencies(GraphStore& store, const std::vector<std::size_t>& hubs, const std::vector<std::size_t>& ordinary,
              std::size_t rounds, std::size_t limit, const std::vector<int>& depths) {
    std::printf("%-6s %-9s %8s %10s %10s %9s %9s\n", "depth", "active", "queries", "median ms", "p99 ms", "shown",
                "links");
    for (const int depth : depths) {
        for (const auto& [what, objects] : {std::pair{"hub", &hubs}, std::pair{"ordinary", &ordinary}}) {
            std::vector<double> times;
            double shown = 0;
            double links = 0;
            for (std::size_t round = 0; round < rounds; ++round) {
                for (const std::size_t active : *objects) {
                    store.Refresh();
                    const auto start = std::chrono::steady_clock::now();
                    const Neighbourhood read = Read(store, active, depth, limit);
                    times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
                    shown += static_cast<double>(read.shown.size());
                    links += static_cast<double>(read.links.size());
                }
            }
            const auto queries = static_cast<double>(times.size());
            std::printf("%-6d %-9s %8zu %10.2f %10.2f %9.0f %9.0f\n", depth, what, times.size(), Percentile(times, 0.5),
                        Percentile(times, 0.99), shown / queries, links / queries);
        }
    }
    return 0;
}

struct Asked {
    std::size_t active;
    int depth;
    Neighbourhood expected;
};

int Concurrently(const std::string& name, const std::vector<Asked>& asked, int clients, double seconds,
                 std::size_t limit) {
    std::atomic<std::size_t> answers{0};
    std::atomic<std::size_t> wrong{0};
    std::atomic<std::size_t> failures{0};
    std::mutex lock;
    std::vector<double> times;
    std::string firstFailure;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int client = 0; client < clients; ++client) {
        threads.emplace_back([&, client] {
            std::vector<double> mine;
            std::unique_ptr<GraphStore> store;
            for (std::size_t next = static_cast<std::size_t>(client); std::chrono::steady_clock::now() < until;
                 ++next) {
                const Asked& ask = asked[next % asked.size()];
                try {
                    if (!store) store = lumgraph::OpenNamedStore(name);
                    store->Refresh();
                    const auto start = std::chrono::steady_clock::now();
                    const Neighbourhood answer = Read(*store, ask.active, ask.depth, limit);
                    mine.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
                    ++answers;
                    if (!(answer == ask.expected)) ++wrong;
                } catch (const std::exception& e) {
                    ++failures;
                    const std::lock_guard<std::mutex> held(lock);
                    if (firstFailure.empty()) firstFailure = e.what();
                }
            }
            const std::lock_guard<std::mutex> held(lock);
            times.insert(times.end(), mine.begin(), mine.end());
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::printf("%d clients, %.0f s: %zu neighbourhoods answered, %zu wrong, %zu failed; median %.2f ms, p99 %.2f ms\n",
                clients, seconds, answers.load(), wrong.load(), failures.load(), Percentile(times, 0.5),
                Percentile(times, 0.99));
    if (!firstFailure.empty()) std::printf("first failure: %s\n", firstFailure.c_str());
    return wrong == 0 && failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name;
    std::string reference;
    std::size_t hubCount = 5;
    std::size_t ordinaryCount = 200;
    std::size_t rounds = 3;
    std::size_t limit = 25;
    std::uint64_t seed = 1;
    int clients = 0;
    double seconds = 60.0;
    std::vector<int> depths{1, 2};
    CLI::App app{"store_queries: neighbourhoods read from a store, timed"};
    app.add_option("store", name, "the store: an SQLite file or a postgresql:// URL")->required();
    app.add_option("--hubs", hubCount, "how many hubs")->capture_default_str();
    app.add_option("--ordinary", ordinaryCount, "how many ordinary objects")->capture_default_str();
    app.add_option("--rounds", rounds, "how many times each is read")->capture_default_str();
    app.add_option("--depth", depths, "the depths to read (repeatable)")->capture_default_str();
    app.add_option("--limit", limit, "the neighbours per side of each object")->capture_default_str();
    app.add_option("--seed", seed, "the seed of the objects' draw")->capture_default_str();
    app.add_option("--clients", clients, "ask from this many threads at once (with --reference)");
    app.add_option("--seconds", seconds, "for this long")->capture_default_str();
    app.add_option("--reference", reference, "the same graph in another store, whose answers are expected");
    CLI11_PARSE(app, argc, argv);
    try {
        const std::unique_ptr<GraphStore> store = lumgraph::OpenNamedStore(reference.empty() ? name : reference);
        std::mt19937_64 random(seed);
        const std::vector<std::size_t> hubs = FindHubs(*store, random, hubCount);
        const std::vector<std::size_t> ordinary = FindOrdinary(*store, random, ordinaryCount);
        Describe(*store, "hub", hubs);
        Describe(*store, "ordinary", ordinary);
        if (clients == 0) return Latencies(*store, hubs, ordinary, rounds, limit, depths);
        std::vector<Asked> asked;
        for (const int depth : depths) {
            for (const auto* objects : {&hubs, &ordinary}) {
                for (const std::size_t active : *objects) {
                    asked.push_back({active, depth, Read(*store, active, depth, limit)});
                }
            }
        }
        std::shuffle(asked.begin(), asked.end(), random);
        return Concurrently(name, asked, clients, seconds, limit);
    } catch (const std::exception& e) {
        std::cerr << "store_queries: " << e.what() << "\n";
        return 2;
    }
}
