#pragma once

#include "QORGuid.h"
#include "QORHResult.h"
#include "QORMetaClass.h"
#include "QORPlatformExport.h"

// Root of every object.
//
// Reference counting: an object made with `new` starts with one reference,
// owned by whoever made it; Release() of the last reference deletes it.
// Counts are plain integers: the object model is single-threaded.
//
// Identity: GetImpl(0) gives the implementation object, the same pointer
// whichever interface (or tie) the object is reached through.
//
// Interfaces derive from this class *virtually*, so that a class implementing
// several interfaces by inheritance still has one count and one identity.
// QueryInterface answers those interfaces (through the cast table filled by
// QOR_IMPLEMENT_INTERFACE), then the ties entered in the dictionary for the
// object's class or one of its bases.
class QOR_PLATFORM_EXPORT QORBaseUnknown {
public:
    QORBaseUnknown() = default;
    // A copy is a new object with a reference of its own; counts are never copied.
    QORBaseUnknown(const QORBaseUnknown&) noexcept {}
    // Assignment leaves both counts as they are.
    QORBaseUnknown& operator=(const QORBaseUnknown&) noexcept { return *this; }
    virtual ~QORBaseUnknown();

    // Takes one more reference; gives the new count.
    virtual unsigned long AddRef();
    // Drops one reference and deletes the object with the last; gives the
    // count left (0 once deleted).
    virtual unsigned long Release();
    // On success *object is the interface pointer (as void*) with one
    // reference for the caller; on failure it is null.
    virtual HRESULT QueryInterface(const IID& iid, void** object);
    // The implementation object: this one, or for a tie the object behind it.
    // No reference is taken; mode is kept for the interface's sake and unused.
    virtual QORBaseUnknown* GetImpl(int mode = 0) const;

    // The name of the object's runtime class.
    virtual const char* IsA() const;
    // Nonzero when the object's runtime class, or one of its bases, is named name.
    virtual int IsAKindOf(const char* name) const;
    // The object's runtime class (the static MetaObject() of its most derived
    // class that declares one).
    virtual QORMetaClass* GetMetaObject() const;

    // Nonzero when other is the same object as this one (by GetImpl(0)).
    int IsEqual(const QORBaseUnknown* other) const;

    // This class's runtime class; each class that declares itself
    // (QOR_DECLARE_CLASS, QOR_DECLARE_INTERFACE) hides it with its own.
    static QORMetaClass* MetaObject();
    // This class's name, as MetaObject() has it.
    static const char* ClassName();
    // This class's identifier, IID_QORBaseUnknown here.
    static const GUID& ClassId();

    // For tests and diagnostics only.
    unsigned long GetRefCount() const { return _RefCount; }

private:
    unsigned long _RefCount = 1;
};

// {00000000-0000-0000-C000-000000000046}
QOR_PLATFORM_EXPORT extern const IID IID_QORBaseUnknown;

// Interface casts by identifier. An interface registers how to reach it from
// any object; QueryInterface then answers it for every class that implements
// it by C++ inheritance.
using QORInterfaceCastFunction = void* (*)(QORBaseUnknown* object);
QOR_PLATFORM_EXPORT void QORRegisterInterfaceCast(const IID& iid, QORInterfaceCastFunction cast);
QOR_PLATFORM_EXPORT QORInterfaceCastFunction QORFindInterfaceCast(const IID& iid);

template <class Interface>
void* QORInterfaceCast(QORBaseUnknown* object) {
    return static_cast<void*>(dynamic_cast<Interface*>(object));
}
