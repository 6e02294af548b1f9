#pragma once

#include <cstddef>
#include <string>

#include "QORGuid.h"
#include "QORPlatformExport.h"

class QORBaseUnknown;

// The runtime class of an object or interface: its name, identifier, up to two
// bases, and what kind of class it is. Metaclasses are made once, on first
// use, and live until the process ends; callers keep raw pointers to them.
class QOR_PLATFORM_EXPORT QORMetaClass {
public:
    // Class kinds the runtime tells apart.
    enum Kind : int {
        KindImplementation = 1,
        KindTie = 7,
        KindInterface = 8,
    };

    // A class's creation function, such as the CreateItself of the class
    // macros (which gives null: objects are made with new).
    using Factory = QORBaseUnknown* (*)();

    // A metaclass that is not entered anywhere; fct_RetrieveMetaObject and the
    // class macros make the ones the runtime looks up.
    QORMetaClass(const GUID& identifier, const char* name, QORMetaClass* base, QORMetaClass* secondBase, int classKind);
    QORMetaClass(const QORMetaClass&) = delete;
    QORMetaClass& operator=(const QORMetaClass&) = delete;

    // What the class is: its identifier, its name, its bases (null where there
    // are fewer) and its Kind.
    //@{
    const GUID& GetClassId() const { return _Identifier; }
    const char* GetName() const { return _Name.c_str(); }
    QORMetaClass* GetBase() const { return _Base; }
    QORMetaClass* GetSecondBase() const { return _SecondBase; }
    int GetClassKind() const { return _ClassKind; }
    //@}

    // The framework that the class belongs to, for diagnostics.
    void SetFWname(const char* name) { _FrameworkName = name ? name : ""; }
    // The framework name given to SetFWname, or "".
    const char* GetFWname() const { return _FrameworkName.c_str(); }

    // The type name under which the class was retrieved ("QORNull" for an
    // implementation class), for diagnostics.
    //@{
    void SetLateType(const char* name) { _LateType = name ? name : ""; }
    const char* GetLateType() const { return _LateType.c_str(); }
    //@}

    // sizeof the class, as the class macros record it; 0 when not given.
    //@{
    void SetObjectSize(std::size_t size) { _ObjectSize = size; }
    std::size_t GetObjectSize() const { return _ObjectSize; }
    //@}

    // Nonzero when this class is `name` or descends from it through either base.
    int IsAKindOf(const char* name) const;

private:
    GUID _Identifier;
    std::string _Name;
    QORMetaClass* _Base;
    QORMetaClass* _SecondBase;
    int _ClassKind;
    std::string _FrameworkName;
    std::string _LateType;
    std::size_t _ObjectSize = 0;
};

// The metaclass of the implementation class `name`, made on the first call and
// given back unchanged by later ones (later arguments are then not read). Its
// identifier is derived from the name.
QOR_PLATFORM_EXPORT QORMetaClass* fct_RetrieveMetaObject(const char* name, int classKind, QORMetaClass* base,
                                                         const char* lateType, const char* frameworkName,
                                                         std::size_t objectSize);
