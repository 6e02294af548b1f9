#pragma once

// The runtime-class boilerplate of classes and interfaces, written once.
//
//   class MyNode : public QORLumGraphNodeAdapter {
//       QOR_DECLARE_CLASS(MyNode)
//       ...
//   };
//   QOR_IMPLEMENT_CLASS(MyNode, QORLumGraphNodeAdapter, "MyFramework")   // in MyNode.cpp
//
// An implementation class's metaclass is retrieved by name (class kind 1, late
// type "QORNull") on first use, and its cast registered under its class
// identifier, so a handle of the class (QORVar<MyNode>) can be made from any
// handle of an object of that class. An interface's metaclass is built on first use
// with its identifier (class kind 8), entered in the dictionary, and its cast
// registered so QueryInterface answers it for every class that inherits it;
// a static filler does the same when the module loads.

#include "QORBaseUnknown.h"
#include "QORDictionary.h"
#include "QORMetaClass.h"

#define QOR_DECLARE_CLASS(Class)                        \
public:                                                 \
    static QORMetaClass* MetaObject();                  \
    static const char* ClassName();                     \
    static const GUID& ClassId();                       \
    static QORBaseUnknown* CreateItself();              \
    QORMetaClass* GetMetaObject() const override;       \
    const char* IsA() const override;                   \
    int IsAKindOf(const char* kindName) const override; \
                                                        \
private:

#define QOR_IMPLEMENT_CLASS(Class, Base, FrameworkName)                                                            \
    QORMetaClass* Class::MetaObject() {                                                                            \
        static QORMetaClass* meta = [] {                                                                           \
            QORMetaClass* m = fct_RetrieveMetaObject(#Class, QORMetaClass::KindImplementation, Base::MetaObject(), \
                                                     "QORNull", FrameworkName, sizeof(Class));                     \
            QORRegisterInterfaceCast(m->GetClassId(), &QORInterfaceCast<Class>);                                   \
            return m;                                                                                              \
        }();                                                                                                       \
        return meta;                                                                                               \
    }                                                                                                              \
    const char* Class::ClassName() { return MetaObject()->GetName(); }                                             \
    const GUID& Class::ClassId() { return MetaObject()->GetClassId(); }                                            \
    QORBaseUnknown* Class::CreateItself() { return nullptr; }                                                      \
    QORMetaClass* Class::GetMetaObject() const { return MetaObject(); }                                            \
    const char* Class::IsA() const { return MetaObject()->GetName(); }                                             \
    int Class::IsAKindOf(const char* kindName) const { return MetaObject()->IsAKindOf(kindName); }

#define QOR_DECLARE_INTERFACE(Interface) \
public:                                  \
    static QORMetaClass* MetaObject();   \
    static const char* ClassName();      \
    static const GUID& ClassId();        \
                                         \
private:

#define QOR_IMPLEMENT_INTERFACE(Interface, Base, Iid, FrameworkName)                                               \
    QORMetaClass* Interface::MetaObject() {                                                                        \
        static QORMetaClass* meta = [] {                                                                           \
            auto* m = new QORMetaClass(Iid, #Interface, Base::MetaObject(), nullptr, QORMetaClass::KindInterface); \
            AddDictionary(Iid, CLSID_QORMetaClass, #Interface, "MetaObject", m, 1, 0, 2);                          \
            m->SetFWname(FrameworkName);                                                                           \
            QORRegisterInterfaceCast(Iid, &QORInterfaceCast<Interface>);                                           \
            return m;                                                                                              \
        }();                                                                                                       \
        return meta;                                                                                               \
    }                                                                                                              \
    const char* Interface::ClassName() { return MetaObject()->GetName(); }                                         \
    const GUID& Interface::ClassId() { return MetaObject()->GetClassId(); }                                        \
    static const QORFillDictionary Interface##_DictionaryEntry(Iid, CLSID_QORMetaClass, Interface::MetaObject())
