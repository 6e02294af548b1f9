/*
 * Keeps one process-wide table from an implementation and an interface identifier to the live tie
 * between them. Tie_Construct enters a tie, Tie_Link finds it for reuse, and the Tie_Release that
 * reaches zero removes it before the tie deletes itself. Tie_Destruct then drops the reference
 * that Tie_Construct took. The table itself holds no reference on either object.
 */
#include "QORTie.h"

#include <unordered_map>


namespace {

struct TieKey {
    const QORBaseUnknown* implementation;
    IID iid;
    friend bool operator==(const TieKey&, const TieKey&) = default;
};

struct TieKeyHash {
    std::size_t operator()(const TieKey& k) const noexcept {
        return std::hash<const void*>()(k.implementation) ^ QORGuidHash()(k.iid);
    }
};

// What Tie_Construct hands a tie as its record: where it is entered.
struct TieRecord {
    TieKey key;
    QORBaseUnknown* tie;
};

struct LiveTies {
    std::unordered_map<TieKey, TieRecord*, TieKeyHash> byKey;
};

LiveTies& Live() {
    // Never destroyed, so ties released by static destructors at exit still find the table.
    static auto* live = new LiveTies();
    return *live;
}

void Forget(TieRecord* record) {
    if (!record) return;
    auto& byKey = Live().byKey;
    const auto it = byKey.find(record->key);
    // A later tie with the same key replaces the entry in Tie_Construct; the older record must
    // then leave the newer one in place.
    if (it != byKey.end() && it->second == record) byKey.erase(it);
    delete record;
}

}  // namespace

QORBaseUnknown* Tie_Link(QORBaseUnknown* implementation, QORBaseUnknown*, const IID& iid) {
    if (!implementation) return nullptr;
    auto& byKey = Live().byKey;
    // The key uses GetImpl(0), as in Tie_Construct. A tie's GetImpl forwards to its
    // implementation, so passing a tie or the object behind it finds the same entry.
    const auto it = byKey.find(TieKey{implementation->GetImpl(0), iid});
    if (it == byKey.end()) return nullptr;
    // The new reference belongs to the caller.
    it->second->tie->AddRef();
    return it->second->tie;
}

void* Tie_Construct(QORBaseUnknown* tie, QORMetaClass* tieMeta, QORBaseUnknown** implementationField, int,
                    QORBaseUnknown* implementation, const GUID&, int, void*, QORMetaClass::Factory, QORBaseUnknown*,
                    void** tieRecord) {
    *implementationField = implementation;
    if (implementation) implementation->AddRef();
    auto* record =
        new TieRecord{TieKey{implementation ? implementation->GetImpl(0) : nullptr, tieMeta->GetClassId()}, tie};
    Live().byKey[record->key] = record;
    *tieRecord = record;
    return &Live();
}

HRESULT Tie_Query(QORBaseUnknown* tie, QORBaseUnknown* implementation, void*, QORMetaClass* tieMeta, int,
                  const IID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == tieMeta->GetClassId()) {
        // The pointer handed out is the cast's result, not the tie pointer itself; without a cast
        // the query fails and the count stays unchanged.
        const QORInterfaceCastFunction cast = QORFindInterfaceCast(iid);
        if (void* self = cast ? cast(tie) : nullptr) {
            tie->AddRef();
            *object = self;
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    return implementation ? implementation->QueryInterface(iid, object) : E_NOINTERFACE;
}

unsigned long Tie_AddRef(QORBaseUnknown*, int, long* count) { return static_cast<unsigned long>(++*count); }

unsigned long Tie_Release(int* last, QORBaseUnknown**, void* tieRecord, int, long* count) {
    *last = 0;
    if (--*count == 0) {
        *last = 1;
        // The record is deleted here while the tie still exists, so Tie_Link cannot hand out a tie
        // that is about to go.
        Forget(static_cast<TieRecord*>(tieRecord));
    }
    return static_cast<unsigned long>(*count);
}

void Tie_Destruct(QORBaseUnknown*, QORBaseUnknown** implementationField, int, long) {
    // The field is cleared before Release, so code that runs during the release no longer reaches
    // the implementation through this tie.
    if (QORBaseUnknown* implementation = *implementationField) {
        *implementationField = nullptr;
        implementation->Release();
    }
}

int QORLiveTieCount() { return static_cast<int>(Live().byKey.size()); }
