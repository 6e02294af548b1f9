#include "QORMetaClass.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

QORMetaClass::QORMetaClass(const GUID& identifier, const char* name, QORMetaClass* base, QORMetaClass* secondBase,
                           int classKind)
    : _Identifier(identifier), _Name(name ? name : ""), _Base(base), _SecondBase(secondBase), _ClassKind(classKind) {}

int QORMetaClass::IsAKindOf(const char* name) const {
    if (!name) return 0;
    // Iterative on the first base, recursive only on the rare second one, so a
    // deep single-inheritance chain costs no stack.
    for (const QORMetaClass* m = this; m; m = m->_Base) {
        if (std::strcmp(m->_Name.c_str(), name) == 0) return 1;
        if (m->_SecondBase && m->_SecondBase->IsAKindOf(name)) return 1;
    }
    return 0;
}

QORMetaClass* fct_RetrieveMetaObject(const char* name, int classKind, QORMetaClass* base, const char* lateType,
                                     const char* frameworkName, std::size_t objectSize) {
    // Never destroyed: metaclasses must outlive every object, including those
    // released by other static destructors at exit.
    static auto* registry = new std::unordered_map<std::string, std::unique_ptr<QORMetaClass>>();
    const std::string key = name ? name : "";
    auto& slot = (*registry)[key];
    if (!slot) {
        slot = std::make_unique<QORMetaClass>(QORGuidFromName(key), key.c_str(), base, nullptr, classKind);
        slot->SetLateType(lateType);
        slot->SetFWname(frameworkName);
        slot->SetObjectSize(objectSize);
    }
    return slot.get();
}
