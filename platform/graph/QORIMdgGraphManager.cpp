/*
 * Defines the graph manager interface's identifier and registers the interface with QORBaseUnknown
 * as its base.
 */
#include "QORIMdgGraphManager.h"

// {9828DDFB-9820-4AFB-8573-138E95E4B766}
const IID IID_QORIMdgGraphManager = {0x9828DDFB, 0x9820, 0x4AFB, {0x85, 0x73, 0x13, 0x8E, 0x95, 0xE4, 0xB7, 0x66}};

QOR_IMPLEMENT_INTERFACE(QORIMdgGraphManager, QORBaseUnknown, IID_QORIMdgGraphManager, "QORMdg");
