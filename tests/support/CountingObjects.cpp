/*
 * Defines the interface ids and class plumbing of the counting test types, and holds the one tally
 * they share.
 */
#include "CountingObjects.h"

// {0A9F1C52-6B1E-4F0C-A8D3-0E5B7C9D2F11}
static const IID IID_QORITestShape = {0x0A9F1C52, 0x6B1E, 0x4F0C, {0xA8, 0xD3, 0x0E, 0x5B, 0x7C, 0x9D, 0x2F, 0x11}};
// {5C2E8A14-3D7F-4B69-9A01-C4E6F8B0D233}
static const IID IID_QORITestColour = {0x5C2E8A14, 0x3D7F, 0x4B69, {0x9A, 0x01, 0xC4, 0xE6, 0xF8, 0xB0, 0xD2, 0x33}};

LifeCounts& TestLifeCounts() {
    // Made on the first call, so objects built during another file's static initialisation still
    // find it ready.
    static LifeCounts counts;
    return counts;
}

QOR_IMPLEMENT_INTERFACE(QORITestShape, QORBaseUnknown, IID_QORITestShape, "TestFramework");
QOR_IMPLEMENT_INTERFACE(QORITestColour, QORBaseUnknown, IID_QORITestColour, "TestFramework");
QOR_IMPLEMENT_CLASS(TestSquare, QORBaseUnknown, "TestFramework")
QOR_IMPLEMENT_CLASS(TestPainted, TestSquare, "TestFramework")
QOR_TIE_INTERFACE(QORITestColour, TestPainted);
