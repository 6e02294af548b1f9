#include "QORBaseUnknown.h"

#include <limits>
#include <unordered_map>

#include "QORDictionary.h"
#include "QORRuntimeError.h"

const IID IID_QORBaseUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// While an object's destructor runs, its count sits here: balanced AddRef and
// Release calls made by the destructor (through handles to itself) can then
// never bring it to zero a second time.
constexpr unsigned long kDestroying = std::numeric_limits<unsigned long>::max() / 2;

std::unordered_map<IID, QORInterfaceCastFunction, QORGuidHash>& CastTable() {
    static auto* table = new std::unordered_map<IID, QORInterfaceCastFunction, QORGuidHash>();
    return *table;
}

}  // namespace

void QORRegisterInterfaceCast(const IID& iid, QORInterfaceCastFunction cast) { CastTable()[iid] = cast; }

QORInterfaceCastFunction QORFindInterfaceCast(const IID& iid) {
    if (iid == IID_QORBaseUnknown) return &QORInterfaceCast<QORBaseUnknown>;
    const auto& table = CastTable();
    const auto it = table.find(iid);
    return it == table.end() ? nullptr : it->second;
}

QORBaseUnknown::~QORBaseUnknown() {
    // An object on the stack, or one deleted directly, still holds its first
    // reference and no other; anything more means live handles are about to
    // dangle.
    if (_RefCount != kDestroying && _RefCount > 1) QORFatal("object destroyed while references to it remain");
}

unsigned long QORBaseUnknown::AddRef() { return ++_RefCount; }

unsigned long QORBaseUnknown::Release() {
    if (--_RefCount == 0) {
        _RefCount = kDestroying;
        delete this;
        return 0;
    }
    return _RefCount;
}

HRESULT QORBaseUnknown::QueryInterface(const IID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (const QORInterfaceCastFunction cast = QORFindInterfaceCast(iid)) {
        if (void* inherited = cast(this)) {
            AddRef();
            *object = inherited;
            return S_OK;
        }
    }
    QORBaseUnknown* impl = GetImpl(0);
    if (const QORTieCreateFunction create = QORDictionaryFindTie(impl->GetMetaObject(), iid)) {
        if (QORBaseUnknown* tie = create(impl, nullptr)) {
            const QORInterfaceCastFunction cast = QORFindInterfaceCast(iid);
            if (void* offered = cast ? cast(tie) : nullptr) {
                *object = offered;  // the creation's reference goes to the caller
                return S_OK;
            }
            tie->Release();
        }
    }
    return E_NOINTERFACE;
}

QORBaseUnknown* QORBaseUnknown::GetImpl(int) const { return const_cast<QORBaseUnknown*>(this); }

const char* QORBaseUnknown::IsA() const { return GetMetaObject()->GetName(); }

int QORBaseUnknown::IsAKindOf(const char* name) const { return GetMetaObject()->IsAKindOf(name); }

QORMetaClass* QORBaseUnknown::GetMetaObject() const { return MetaObject(); }

int QORBaseUnknown::IsEqual(const QORBaseUnknown* other) const {
    return other && other->GetImpl(0) == GetImpl(0) ? 1 : 0;
}

QORMetaClass* QORBaseUnknown::MetaObject() {
    static QORMetaClass* meta = [] {
        auto* m = new QORMetaClass(IID_QORBaseUnknown, "QORBaseUnknown", nullptr, nullptr, QORMetaClass::KindInterface);
        m->SetFWname("QORSystem");
        return m;
    }();
    return meta;
}

const char* QORBaseUnknown::ClassName() { return MetaObject()->GetName(); }

const GUID& QORBaseUnknown::ClassId() { return MetaObject()->GetClassId(); }
