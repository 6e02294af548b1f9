// Installed Debian packages through apt's own library, which already knows
// versions, alternatives and virtual packages. Only the dpkg status file is
// read (no archive indexes, no cache written to disk): installed packages
// are all there, and loading leaves the machine as it was.

#include "DebianSource.h"
#include "FileText.h"

#include <apt-pkg/cachefile.h>
#include <apt-pkg/configuration.h>
#include <apt-pkg/error.h>
#include <apt-pkg/init.h>
#include <apt-pkg/pkgcache.h>
#include <apt-pkg/pkgrecords.h>
#include <apt-pkg/pkgsystem.h>

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

namespace lumgraph {

namespace {

const char* const kDatabaseName = "Debian package database";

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
// status file chosen by one load does not stay for the next.
void ConfigureApt(const std::string& name, const std::string& statusFile) {
    _error->Discard();
    _config->Clear();
    if (!pkgInitConfig(*_config)) throw SourceError(name, AptErrors());
    if (!statusFile.empty()) _config->Set("Dir::State::status", statusFile);
    _config->Set("Dir::Etc::sourcelist", "/dev/null");
    _config->Set("Dir::Etc::sourceparts", "/dev/null");
    _config->Set("Dir::Cache::pkgcache", "");
    _config->Set("Dir::Cache::srcpkgcache", "");
    if (!pkgInitSystem(*_config, _system)) throw SourceError(name, AptErrors());
}

std::string Summary(pkgRecords& records, const pkgCache::VerIterator& version) {
    const pkgCache::DescIterator description = version.TranslatedDescription();
    if (!description.end()) {
        const std::string text = records.Lookup(description.FileList()).ShortDesc();
        if (!text.empty()) return text;
    }
    return version.Section() != nullptr ? version.Section() : "";
}

// The installed package that satisfies one alternative of a dependency,
// itself or through Provides, honouring the version constraint.
std::optional<pkgCache::PkgIterator> InstalledTarget(pkgCache& cache, const pkgCache::DepIterator& alternative) {
    const std::unique_ptr<pkgCache::Version*[]> targets(alternative.AllTargets());
    for (pkgCache::Version** target = targets.get(); *target != nullptr; ++target) {
        const pkgCache::VerIterator version(cache, *target);
        const pkgCache::PkgIterator package = version.ParentPkg();
        // By index in the cache: apt's iterator == is ambiguous in C++20.
        if (package.CurrentVer().Index() == version.Index()) return package;
    }
    return std::nullopt;
}

SourceGraph ReadInstalled(pkgCache& cache, const std::string& name) {
    std::vector<pkgCache::PkgIterator> installed;
    for (pkgCache::PkgIterator package = cache.PkgBegin(); !package.end(); ++package) {
        if (!package.CurrentVer().end()) installed.push_back(package);
    }
    std::sort(installed.begin(), installed.end(), [](const pkgCache::PkgIterator& a, const pkgCache::PkgIterator& b) {
        return a.FullName(true) < b.FullName(true);
    });

    pkgRecords records(cache);
    if (_error->PendingError()) throw SourceError(name, AptErrors());
    SourceGraphBuilder builder;
    std::vector<std::size_t> indexById(cache.Head().PackageCount, 0);
    for (const pkgCache::PkgIterator& package : installed) {
        const pkgCache::VerIterator version = package.CurrentVer();
        SourceObject object{
            package.FullName(true), {package.FullName(true), version.VerStr()}, "package", Summary(records, version)};
        indexById[package->ID] = *builder.AddObject(std::move(object));
    }

    std::set<std::tuple<std::size_t, std::size_t, bool>> linked;
    for (const pkgCache::PkgIterator& package : installed) {
        const std::size_t from = indexById[package->ID];
        for (pkgCache::DepIterator dependency = package.CurrentVer().DependsList(); !dependency.end();) {
            pkgCache::DepIterator first;
            pkgCache::DepIterator last;
            dependency.GlobOr(first, last);  // moves `dependency` past the or-group
            const bool pre = first->Type == pkgCache::Dep::PreDepends;
            if (!pre && first->Type != pkgCache::Dep::Depends) continue;
            for (pkgCache::DepIterator alternative = first;; ++alternative) {
                if (const auto target = InstalledTarget(cache, alternative)) {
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

SourceGraph Load(const std::string& name, const std::string& statusFile) {
    ConfigureApt(name, statusFile);
    pkgCacheFile cacheFile;
    pkgCache* cache = cacheFile.BuildCaches(nullptr, false) ? cacheFile.GetPkgCache() : nullptr;
    if (cache == nullptr || _error->PendingError()) throw SourceError(name, AptErrors());
    SourceGraph graph = ReadInstalled(*cache, name);
    cacheFile.Close();
    _error->Discard();
    return graph;
}

}  // namespace

SourceGraph ReadDebianPackages() { return Load(kDatabaseName, {}); }

SourceGraph ReadDebianStatusFile(const std::string& path) {
    // apt takes a missing status file for an empty one.
    ReadFileText(path);
    return Load(path, path);
}

}  // namespace lumgraph
