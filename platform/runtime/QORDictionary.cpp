/*
 * Keeps two process-wide hash tables keyed by pairs of GUIDs: metaclasses by identifier and
 * category, and tie-creating functions by class and interface. Static QORFillDictionary objects
 * can fill them as modules load, and the tie lookup climbs from a class through its bases.
 */
#include "QORDictionary.h"

#include <string>
#include <unordered_map>
#include <utility>

// {6F3C0B1E-2D4A-4C8B-9E57-3A1D0C6B8F20}
const CLSID CLSID_QORMetaClass = {0x6F3C0B1E, 0x2D4A, 0x4C8B, {0x9E, 0x57, 0x3A, 0x1D, 0x0C, 0x6B, 0x8F, 0x20}};

namespace {

struct PairKey {
    GUID first;
    GUID second;
    friend bool operator==(const PairKey&, const PairKey&) = default;
};

struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const noexcept {
        const QORGuidHash h;
        // Multiplying one side before the xor makes order count, so (A, B) and (B, A) usually hash
        // apart and two equal GUIDs do not cancel to zero.
        return h(k.first) * 31u ^ h(k.second);
    }
};

struct Tables {
    std::unordered_map<PairKey, QORMetaClass*, PairKeyHash> metaclasses;  // (identifier, category)
    std::unordered_map<PairKey, QORTieCreateFunction, PairKeyHash> ties;  // (class id, interface id)
};

// Never destroyed: entries are made by static objects of several modules, and
// lookups may come from other static destructors at exit.
Tables& Dictionary() {
    // Built on first use, so static objects in other source files can add entries whatever the
    // initialisation order.
    static auto* tables = new Tables();
    return *tables;
}

}  // namespace

HRESULT AddDictionary(const GUID& identifier, const GUID& category, const char*, const char*, QORMetaClass* meta, int,
                      int, int, void*, void*) {
    if (!meta) return E_INVALIDARG;
    Dictionary().metaclasses[PairKey{identifier, category}] = meta;
    return S_OK;
}

QORMetaClass* QORDictionaryFind(const GUID& identifier, const GUID& category) {
    const auto& table = Dictionary().metaclasses;
    const auto it = table.find(PairKey{identifier, category});
    return it == table.end() ? nullptr : it->second;
}

QORTieCreateFunction QORDictionaryFindTie(const QORMetaClass* classMeta, const IID& iid) {
    const auto& ties = Dictionary().ties;
    if (ties.empty()) return nullptr;
    // Nearest class first: if C derives from B, an entry for C is returned before B is tried. A
    // class's second base, with its own ancestors, is searched before the walk moves on to
    // GetBase().
    for (const QORMetaClass* m = classMeta; m; m = m->GetBase()) {
        const auto it = ties.find(PairKey{m->GetClassId(), iid});
        if (it != ties.end()) return it->second;
        if (m->GetSecondBase()) {
            if (const QORTieCreateFunction f = QORDictionaryFindTie(m->GetSecondBase(), iid)) return f;
        }
    }
    return nullptr;
}

QORFillDictionary::QORFillDictionary(const GUID& identifier, const GUID& category, QORMetaClass* meta) {
    AddDictionary(identifier, category, meta ? meta->GetName() : nullptr, "MetaObject", meta, 1, 0, 2);
}

QORFillDictionary::QORFillDictionary(QORMetaClass* classMeta, QORMetaClass* interfaceMeta, QORTieCreateFunction create,
                                     void*, int) {
    // With any of the three null, nothing is entered; a repeated pair replaces the earlier
    // function.
    if (!classMeta || !interfaceMeta || !create) return;
    Dictionary().ties[PairKey{classMeta->GetClassId(), interfaceMeta->GetClassId()}] = create;
}
