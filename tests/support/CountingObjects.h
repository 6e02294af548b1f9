#pragma once

// Small object-model types for tests: two interfaces, a class implementing
// one of them by inheritance, and a class offering the other through a tie.
// Every construction and destruction is counted, so a test can tell exactly
// when an object dies.

#include "QORBaseUnknown.h"
#include "QORClassMacros.h"
#include "QORTie.h"
#include "QORVar.h"

struct LifeCounts {
    int constructed = 0;
    int destroyed = 0;
    int alive() const { return constructed - destroyed; }
};

LifeCounts& TestLifeCounts();

class QORITestShape : public virtual QORBaseUnknown {
    QOR_DECLARE_INTERFACE(QORITestShape)
public:
    virtual int Corners() = 0;
};
using QORITestShape_var = QORVar<QORITestShape>;

class QORITestColour : public virtual QORBaseUnknown {
    QOR_DECLARE_INTERFACE(QORITestColour)
public:
    virtual int Hue() = 0;
};
using QORITestColour_var = QORVar<QORITestColour>;

// Implements QORITestShape by inheritance; offers nothing else.
class TestSquare : public QORITestShape {
    QOR_DECLARE_CLASS(TestSquare)
public:
    TestSquare() { ++TestLifeCounts().constructed; }
    ~TestSquare() override { ++TestLifeCounts().destroyed; }
    int Corners() override { return 4; }
};

// Offers QORITestColour through a tie.
class TestPainted : public TestSquare {
    QOR_DECLARE_CLASS(TestPainted)
public:
    int Hue() { return 120; }
};

// Written once per interface, as TIE<Interface>: forwards to the
// implementation's method of the same name.
template <class Impl>
class TIEQORITestColour final : public QORTie<QORITestColour, Impl> {
public:
    TIEQORITestColour(QORBaseUnknown* implementation, QORBaseUnknown* other)
        : QORTie<QORITestColour, Impl>(implementation, other) {
        ++TestLifeCounts().constructed;
    }
    ~TIEQORITestColour() override { ++TestLifeCounts().destroyed; }
    int Hue() override { return this->Target()->Hue(); }
};
