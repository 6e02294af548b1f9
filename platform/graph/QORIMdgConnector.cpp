/*
 * Defines the connector interface's identifier and registers the interface with QORBaseUnknown as
 * its base.
 */
#include "QORIMdgConnector.h"

// {59FB54BA-71D3-4561-A06C-6009E704DB12}
const IID IID_QORIMdgConnector = {0x59FB54BA, 0x71D3, 0x4561, {0xA0, 0x6C, 0x60, 0x09, 0xE7, 0x04, 0xDB, 0x12}};

QOR_IMPLEMENT_INTERFACE(QORIMdgConnector, QORBaseUnknown, IID_QORIMdgConnector, "QORMdg");
