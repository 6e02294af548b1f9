// Debian packages through apt's own library, which already knows versions,
// alternatives and virtual packages: the installed ones from the dpkg status
// file alone, or every package apt knows from its lists. No cache is written
// to disk: loading leaves the machine as it was.

#include "DebianSource.h"
#include "FileText.h"

#include <apt-pkg/cachefile.h>
#include <apt-pkg/configuration.h>
#include <apt-pkg/error.h>
#include <apt-pkg/init.h>
#include <apt-pkg/pkgcache.h>
#include <apt-pkg/pkgrecords.h>
#include <apt-pkg/policy.h>
#include <apt-pkg/pkgsystem.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <tuple>

namespace lumgraph {

namespace {

const char* const kDatabaseName = "Debian package database";
const char* const kArchiveName = "apt's package lists";

// apt's pending errors, oldest first, joined; warnings dropped.
std::string AptErrors() {
    std::string text;
    while (!_error->empty()) {
        std::string message;
        if (_error->PopMessage(message)) text += (text.empty() ? "" : "; ") + message;
    }
    return text.empty() ? std::string("apt reported a failure without a message") : text;
}

// apt's configuration is one global; every load starts it afresh so that a
// status file chosen by one load does not stay for the next. Without lists,
// apt reads the status file alone.
void ConfigureApt(const std::string& name, const std::string& statusFile, bool lists) {
    _error->Discard();
    _config->Clear();
    if (!pkgInitConfig(*_config)) throw SourceError(name, AptErrors());
    if (!statusFile.empty()) _config->Set("Dir::State::status", statusFile);
    // Both ways explicitly: a value an earlier load set may outlive the
    // clearing above.
    _config->Set("Dir::Etc::sourcelist", lists ? "sources.list" : "/dev/null");
    _config->Set("Dir::Etc::sourceparts", lists ? "sources.list.d" : "/dev/null");
    _config->Set("Dir::Cache::pkgcache", "");
    _config->Set("Dir::Cache::srcpkgcache", "");
    if (!pkgInitSystem(*_config, _system)) throw SourceError(name, AptErrors());
}

// The short descriptions of versions, else their sections. Looked up in
// the order the records lie in their files: apt's lists are compressed, and
// a lookup out of order reads its file again from the start.
std::vector<std::string> Summaries(pkgRecords& records, const std::vector<pkgCache::VerIterator>& versions) {
    std::vector<std::string> texts(versions.size());
    std::vector<std::tuple<unsigned long, unsigned long, std::size_t>> places;
    std::vector<pkgCache::DescFileIterator> files(versions.size());
    for (std::size_t i = 0; i < versions.size(); ++i) {
        const pkgCache::VerIterator& version = versions[i];
        if (version.Section() != nullptr) texts[i] = version.Section();
        const pkgCache::DescIterator description = version.TranslatedDescription();
        if (description.end()) continue;
        files[i] = description.FileList();
        auto file = files[i]->File;  // apt's handle converts only when not const
        places.emplace_back(static_cast<std::uint32_t>(file), files[i]->Offset, i);
    }
    std::sort(places.begin(), places.end());
    for (const auto& [file, offset, i] : places) {
        std::string text = records.Lookup(files[i]).ShortDesc();
        if (!text.empty()) texts[i] = std::move(text);
    }
    return texts;
}

// The version of each package that the graph shows: the installed one, or
// for every package apt knows, the one it would install.
using ShownVersion = std::function<pkgCache::VerIterator(const pkgCache::PkgIterator&)>;

// The shown package that satisfies one alternative of a dependency, itself
// or through Provides, honouring the version constraint.
std::optional<pkgCache::PkgIterator> ShownTarget(pkgCache& cache, const pkgCache::DepIterator& alternative,
                                                 const ShownVersion& shown) {
    const std::unique_ptr<pkgCache::Version*[]> targets(alternative.AllTargets());
    for (pkgCache::Version** target = targets.get(); *target != nullptr; ++target) {
        const pkgCache::VerIterator version(cache, *target);
        const pkgCache::PkgIterator package = version.ParentPkg();
        // By index in the cache: apt's iterator == is ambiguous in C++20.
        const pkgCache::VerIterator chosen = shown(package);
        if (!chosen.end() && chosen.Index() == version.Index()) return package;
    }
    return std::nullopt;
}

SourceGraph ReadPackages(pkgCache& cache, const std::string& name, const ShownVersion& shown) {
    std::vector<pkgCache::PkgIterator> installed;
    for (pkgCache::PkgIterator package = cache.PkgBegin(); !package.end(); ++package) {
        if (!shown(package).end()) installed.push_back(package);
    }
    std::sort(installed.begin(), installed.end(), [](const pkgCache::PkgIterator& a, const pkgCache::PkgIterator& b) {
        return a.FullName(true) < b.FullName(true);
    });

    pkgRecords records(cache);
    if (_error->PendingError()) throw SourceError(name, AptErrors());
    SourceGraphBuilder builder;
    std::vector<std::size_t> indexById(cache.Head().PackageCount, 0);
    std::vector<pkgCache::VerIterator> versions;
    versions.reserve(installed.size());
    for (const pkgCache::PkgIterator& package : installed) versions.push_back(shown(package));
    std::vector<std::string> summaries = Summaries(records, versions);
    for (std::size_t i = 0; i < installed.size(); ++i) {
        const pkgCache::PkgIterator& package = installed[i];
        SourceObject object{
            package.FullName(true), {package.FullName(true), versions[i].VerStr()}, "package", std::move(summaries[i])};
        indexById[package->ID] = *builder.AddObject(std::move(object));
    }

    std::set<std::tuple<std::size_t, std::size_t, bool>> linked;
    for (const pkgCache::PkgIterator& package : installed) {
        const std::size_t from = indexById[package->ID];
        for (pkgCache::DepIterator dependency = shown(package).DependsList(); !dependency.end();) {
            pkgCache::DepIterator first;
            pkgCache::DepIterator last;
            dependency.GlobOr(first, last);  // moves `dependency` past the or-group
            const bool pre = first->Type == pkgCache::Dep::PreDepends;
            if (!pre && first->Type != pkgCache::Dep::Depends) continue;
            for (pkgCache::DepIterator alternative = first;; ++alternative) {
                if (const auto target = ShownTarget(cache, alternative, shown)) {
                    const std::size_t to = indexById[(*target)->ID];
                    if (to != from && linked.emplace(from, to, pre).second)
                        // Every arrow means "depends on": only the stronger
                        // kind is named, so a package's picture is not a
                        // field of one repeated word.
                        builder.AddLink(from, to, pre ? "Pre-Depends" : "");
                    break;
                }
                if (alternative.Index() == last.Index()) break;
            }
        }
    }
    return std::move(builder).Build();
}

// apt's library keeps state from one load to the next beyond its
// configuration: once a process has built a cache without the lists, a
// later cache of the lists in the same process leaves them out. A wrong
// graph is worse than none.
bool builtWithoutLists = false;

SourceGraph Load(const std::string& name, const std::string& statusFile, bool archive) {
    if (archive && builtWithoutLists) {
        throw SourceError(name, "apt's library was set up without its lists earlier in this process; read "
                                "@debian-archive in a process of its own");
    }
    builtWithoutLists = builtWithoutLists || !archive;
    ConfigureApt(name, statusFile, archive);
    pkgCacheFile cacheFile;
    pkgCache* cache = cacheFile.BuildCaches(nullptr, false) ? cacheFile.GetPkgCache() : nullptr;
    pkgPolicy* policy = cache != nullptr && archive ? cacheFile.GetPolicy() : nullptr;
    if (cache == nullptr || (archive && policy == nullptr) || _error->PendingError())
        throw SourceError(name, AptErrors());
    const ShownVersion installed = [](const pkgCache::PkgIterator& package) { return package.CurrentVer(); };
    const ShownVersion candidate = [policy](const pkgCache::PkgIterator& package) {
        return policy->GetCandidateVer(package);
    };
    SourceGraph graph = ReadPackages(*cache, name, archive ? candidate : installed);
    if (archive && graph.Objects().empty()) {
        throw SourceError(name, "apt knows no packages: its lists are empty (run apt-get update)");
    }
    cacheFile.Close();
    _error->Discard();
    return graph;
}

}  // namespace

SourceGraph ReadDebianPackages() { return Load(kDatabaseName, {}, false); }

SourceGraph ReadDebianArchive() { return Load(kArchiveName, {}, true); }

SourceGraph ReadDebianStatusFile(const std::string& path) {
    // apt takes a missing status file for an empty one.
    ReadFileText(path);
    return Load(path, path, false);
}

}  // namespace lumgraph
