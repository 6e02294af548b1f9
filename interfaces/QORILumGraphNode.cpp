#include "QORILumGraphNode.h"

const IID IID_QORILumGraphNode = {0x93C07512, 0x4741, 0x4E25, {0xB6, 0x68, 0x52, 0x03, 0xFA, 0x1C, 0xE1, 0xB6}};

// Builds the metaclass (kind 8, base QORBaseUnknown) on first use, enters it
// in the dictionary and, at load, enters the identifier under
// CLSID_QORMetaClass: the library's first load-time registration.
QOR_IMPLEMENT_INTERFACE(QORILumGraphNode, QORBaseUnknown, IID_QORILumGraphNode, "LumenSharedUI");
