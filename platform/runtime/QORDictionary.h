#pragma once

#include "QORGuid.h"
#include "QORHResult.h"
#include "QORMetaClass.h"
#include "QORPlatformExport.h"

class QORBaseUnknown;

// The runtime's dictionary: what it knows of classes and interfaces by
// identifier, and which classes offer which interfaces through ties.

// The category under which metaclasses are entered.
QOR_PLATFORM_EXPORT extern const CLSID CLSID_QORMetaClass;

// Makes (or finds, see Tie_Link) the tie through which implementation offers
// an interface; gives it with one reference for the caller, or null.
using QORTieCreateFunction = QORBaseUnknown* (*)(QORBaseUnknown* implementation, QORBaseUnknown* other);

// Enters meta under (identifier, category). A later entry for the same pair
// replaces the earlier one. The flags and the two trailing arguments are kept
// for diagnostics; lookups do not depend on them.
QOR_PLATFORM_EXPORT HRESULT AddDictionary(const GUID& identifier, const GUID& category, const char* name,
                                          const char* entryName, QORMetaClass* meta, int flag1, int flag2, int flag3,
                                          void* reserved1 = nullptr, void* reserved2 = nullptr);

// The metaclass entered under (identifier, category), or null.
QOR_PLATFORM_EXPORT QORMetaClass* QORDictionaryFind(const GUID& identifier, const GUID& category);

// How objects of classMeta's class (or of a class it descends from) offer the
// interface iid through a tie, or null. The class's own entry wins over a base's.
QOR_PLATFORM_EXPORT QORTieCreateFunction QORDictionaryFindTie(const QORMetaClass* classMeta, const IID& iid);

// A static object of this type fills the dictionary when its module loads.
class QOR_PLATFORM_EXPORT QORFillDictionary {
public:
    // Enters a metaclass under its identifier.
    QORFillDictionary(const GUID& identifier, const GUID& category, QORMetaClass* meta);
    // Enters that objects of classMeta's class offer interfaceMeta's interface
    // through create.
    QORFillDictionary(QORMetaClass* classMeta, QORMetaClass* interfaceMeta, QORTieCreateFunction create, void* reserved,
                      int flags);
};
