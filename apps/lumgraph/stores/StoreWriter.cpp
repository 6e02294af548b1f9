/*
 * Keeps the numbering and the order of an import, and leaves the storing itself to the derived
 * class through WriteObject, WriteLink and Finish. The two counters serve as the next number, as
 * the bound for link ends and as the counts in the meta rows. After a successful Commit, further
 * objects, links and commits are refused.
 */
#include "StoreWriter.h"

#include "StoreSchema.h"
#include "sources/GraphStore.h"

namespace lumgraph {

void StoreWriter::CheckOpen() const {
    if (_Committed) throw StoreError(_Target + ": the import is committed already");
}

std::size_t StoreWriter::AddObject(const SourceObject& object) {
    CheckOpen();
    WriteObject(_Objects, object);
    // Counted only once WriteObject has returned, so an object whose write throws takes no number.
    return _Objects++;
}

void StoreWriter::AddLink(std::size_t from, std::size_t to, std::string_view name) {
    CheckOpen();
    if (from >= _Objects || to >= _Objects) {
        throw StoreError(_Target + ": link " + std::to_string(_Links) + " reaches object " +
                         std::to_string(std::max(from, to)) + ", which has not been added (there are " +
                         std::to_string(_Objects) + ")");
    }
    WriteLink(_Links++, from, to, name);
}

void StoreWriter::Commit() {
    CheckOpen();
    Finish(_Direction);
    // Set last, so a Finish that throws does not mark the store as committed.
    _Committed = true;
}

void WriteGraph(const SourceGraph& graph, StoreWriter& writer) {
    // Objects go first because AddLink refuses ends not yet added. The links' indexes are passed
    // on unchanged, so they fit only a writer that held no objects before.
    for (const SourceObject& object : graph.Objects()) writer.AddObject(object);
    for (const SourceLink& link : graph.Links()) writer.AddLink(link.from, link.to, link.name);
    writer.SetDirection(graph.Direction());
}

std::vector<std::pair<std::string, std::string>> StoreWriter::MetaRows(const std::string& direction) const {
    return {
        {"format", std::string(kStoreFormat)},
        {"schema_version", std::to_string(kSchemaVersion)},
        {"direction", direction},
        {"objects", std::to_string(ObjectCount())},
        {"links", std::to_string(LinkCount())},
    };
}

}  // namespace lumgraph
