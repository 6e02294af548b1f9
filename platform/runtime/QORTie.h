#pragma once

// Ties: small forwarding objects through which a class offers an interface
// that it does not inherit. The runtime attaches a tie to an object on demand
// (the first cast to the interface) and reuses it while it lives; the tie
// holds one reference on its implementation, so the object outlives every tie
// handle, and the tie is gone after its last release.
//
// Offering an interface through a tie takes one line in the class's source:
//
//   QOR_TIE_INTERFACE(QORILumGraphNode, MyNode)
//
// where TIEQORILumGraphNode<Impl>, written once next to the interface, forwards
// each operation to the implementation's method of the same name.

#include <new>

#include "QORBaseUnknown.h"
#include "QORDictionary.h"
#include "QORMetaClass.h"
#include "QORPlatformExport.h"

// The runtime's tie bookkeeping. A tie calls these from its constructor,
// AddRef, Release, QueryInterface and destructor.

// A live tie for (implementation, iid) with a new reference, or null.
QOR_PLATFORM_EXPORT QORBaseUnknown* Tie_Link(QORBaseUnknown* implementation, QORBaseUnknown* other, const IID& iid);

// Binds tie to implementation (taking one reference on it into
// *implementationField), records it as the live tie for the interface of
// tieMeta, and stores the record in *tieRecord. Gives the module's bookkeeping
// pointer, to be passed back in at the next construction.
QOR_PLATFORM_EXPORT void* Tie_Construct(QORBaseUnknown* tie, QORMetaClass* tieMeta,
                                        QORBaseUnknown** implementationField, int mode, QORBaseUnknown* implementation,
                                        const GUID& classId, int classKind, void* modulePointer,
                                        QORMetaClass::Factory createItself, QORBaseUnknown* other, void** tieRecord);

// Answers the tie's own interface with the tie, everything else through the
// implementation, so a tie never hides what its object offers.
QOR_PLATFORM_EXPORT HRESULT Tie_Query(QORBaseUnknown* tie, QORBaseUnknown* implementation, void* tieRecord,
                                      QORMetaClass* tieMeta, int mode, const IID& iid, void** object);

QOR_PLATFORM_EXPORT unsigned long Tie_AddRef(QORBaseUnknown* implementation, int classKind, long* count);

// Sets *last to 1 when this was the tie's last reference; the tie then
// deletes itself (and Tie_Link no longer finds it).
QOR_PLATFORM_EXPORT unsigned long Tie_Release(int* last, QORBaseUnknown** implementationField, void* tieRecord,
                                              int classKind, long* count);

// Drops the tie's reference on its implementation.
QOR_PLATFORM_EXPORT void Tie_Destruct(QORBaseUnknown* tie, QORBaseUnknown** implementationField, int classKind,
                                      long count);

// For tests: how many ties are alive.
QOR_PLATFORM_EXPORT int QORLiveTieCount();

// Base of the tie templates: counting, queries and identity through the
// runtime; the derived template adds the forwarding operations.
template <class Interface, class Impl>
class QORTie : public Interface {
public:
    // The identifier of the interface the tie offers.
    static const IID& InterfaceId() { return Interface::ClassId(); }

    // The tie's runtime class: the interface and the implementation class as
    // its two bases, so IsAKindOf answers for both.
    static QORMetaClass* TieMetaObject() {
        static QORMetaClass* meta = new QORMetaClass(Interface::ClassId(), Interface::ClassName(),
                                                     Interface::MetaObject(), Impl::MetaObject(),
                                                     QORMetaClass::KindTie);
        return meta;
    }

    // The tie's own count; the first reference is its creator's.
    unsigned long AddRef() override { return Tie_AddRef(_Implementation, QORMetaClass::KindTie, &_Count); }
    // The last release deletes the tie, which drops its reference on the
    // implementation.
    unsigned long Release() override {
        int last = 0;
        const unsigned long rc = Tie_Release(&last, &_Implementation, _Record, QORMetaClass::KindTie, &_Count);
        if (last) delete this;
        return rc;
    }
    // The tie's interface is answered by the tie, every other one through the
    // implementation.
    HRESULT QueryInterface(const IID& iid, void** object) override {
        return Tie_Query(this, _Implementation, _Record, TieMetaObject(), 1, iid, object);
    }
    // The implementation object behind the tie (no reference taken).
    QORBaseUnknown* GetImpl(int) const override { return _Implementation ? _Implementation->GetImpl(0) : nullptr; }
    // The tie's runtime class, TieMetaObject().
    QORMetaClass* GetMetaObject() const override { return TieMetaObject(); }

protected:
    // Binds the tie to implementation (taking one reference on it) and enters it
    // as the implementation's live tie for Interface; other is passed through to
    // the runtime's bookkeeping.
    QORTie(QORBaseUnknown* implementation, QORBaseUnknown* other) : _Target(dynamic_cast<Impl*>(implementation)) {
        static void* modulePointer = nullptr;
        modulePointer = Tie_Construct(this, TieMetaObject(), &_Implementation, 1, implementation, Impl::ClassId(),
                                      QORMetaClass::KindImplementation, modulePointer, &Impl::CreateItself, other,
                                      &_Record);
    }
    ~QORTie() override { Tie_Destruct(this, &_Implementation, QORMetaClass::KindTie, _Count); }

    // The implementation as its own class, for the forwarding operations.
    Impl* Target() const { return _Target; }

private:
    QORBaseUnknown* _Implementation = nullptr;
    long _Count = 1;
    void* _Record = nullptr;
    Impl* _Target;
};

// The creation function that the dictionary calls for a tie class.
template <class TieClass>
QORBaseUnknown* QORCreateTie(QORBaseUnknown* implementation, QORBaseUnknown* other) {
    if (!implementation) return nullptr;
    if (QORBaseUnknown* live = Tie_Link(implementation, other, TieClass::InterfaceId())) return live;
    return new (std::nothrow) TieClass(implementation, other);
}

#define QOR_TIE_CONCAT_(a, b) a##b
#define QOR_TIE_CONCAT(a, b) QOR_TIE_CONCAT_(a, b)

// Enters at load time that objects of Impl (and of classes derived from it
// that keep its metaclass or descend from it) offer Interface through
// TIE<Interface><Impl>.
#define QOR_TIE_INTERFACE(Interface, Impl)                                 \
    static const QORFillDictionary QOR_TIE_CONCAT(qorTieEntry_, __LINE__)( \
        Impl::MetaObject(), Interface::MetaObject(), &QORCreateTie<TIE##Interface<Impl>>, nullptr, 1)
