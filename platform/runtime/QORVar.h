#pragma once

// Typed smart handles.
//
//   QORIMdgNode_var node(someObject);   // asks someObject for IID_QORIMdgNode
//   if (node) node->Initialize();       // null when the interface is not offered
//
// A handle holds one reference and drops it when reassigned or destroyed.
// Making a handle from a pointer or handle of another interface asks the
// object for the handle's interface by identifier; from a pointer of the same
// (or a derived) interface it just takes a reference.
//
// Ownership rule: a function that keeps a reference takes a handle; one that
// only uses the object for the call takes a raw pointer or a const handle&.
// Reaching through a null handle throws QORNullHandleError.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "QORBaseUnknown.h"
#include "QORRuntimeError.h"

template <class Interface, class Source>
Interface* QORCastTo(Source* object) {
    if (!object) return nullptr;
    if constexpr (std::is_base_of_v<Interface, Source>) {
        Interface* same = object;
        same->AddRef();
        return same;
    } else {
        void* found = nullptr;
        if (FAILED(object->QueryInterface(Interface::ClassId(), &found))) return nullptr;
        return static_cast<Interface*>(found);
    }
}

// A typed handle on Interface: it holds one reference (see the top of this
// file for how it is made and what it owns).
template <class Interface>
class QORVar {
public:
    QORVar() noexcept = default;
    // A handle on object: a pointer of this interface (or a derived one) gets one
    // more reference; one of another interface is asked for this one, and the
    // handle is null when it is not offered. A copy takes its own reference, a
    // move takes the other's.
    //@{
    QORVar(std::nullptr_t) noexcept {}
    QORVar(Interface* object) : _Object(object) {
        if (_Object) _Object->AddRef();
    }
    template <class Source, class = std::enable_if_t<!std::is_same_v<Source, Interface>>>
    QORVar(Source* object) : _Object(QORCastTo<Interface>(object)) {}
    QORVar(const QORVar& other) : QORVar(other._Object) {}
    QORVar(QORVar&& other) noexcept : _Object(std::exchange(other._Object, nullptr)) {}
    template <class Source>
    QORVar(const QORVar<Source>& other) : _Object(QORCastTo<Interface>(other.get())) {}
    //@}
    ~QORVar() {
        if (_Object) _Object->Release();
    }

    // By value: the new object is held before the old one is dropped, so
    // assigning a handle to itself, or to an object only it keeps alive, is safe.
    QORVar& operator=(QORVar other) noexcept {
        std::swap(_Object, other._Object);
        return *this;
    }

    // Takes over a pointer that already carries a reference for the caller,
    // as one given through an out-parameter does.
    static QORVar Adopt(Interface* object) noexcept {
        QORVar handle;
        handle._Object = object;
        return handle;
    }

    // The object; reaching through a null handle throws QORNullHandleError.
    //@{
    Interface* operator->() const {
        if (!_Object) throw QORNullHandleError(Interface::ClassName());
        return _Object;
    }
    Interface& operator*() const { return *operator->(); }
    //@}
    // The object without a reference of its own, or null.
    //@{
    operator Interface*() const noexcept { return _Object; }
    Interface* get() const noexcept { return _Object; }
    //@}

private:
    Interface* _Object = nullptr;
};

using QORBaseUnknown_var = QORVar<QORBaseUnknown>;
