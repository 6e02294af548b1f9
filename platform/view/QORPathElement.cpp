/*
 * Supplies the definitions that go with QOR_DECLARE_CLASS in the header.
 */
#include "QORPathElement.h"

QOR_IMPLEMENT_CLASS(QORPathElement, QORBaseUnknown, "QORView")
