/*
 * Checks the implementation's class before QORCreateTie sees it; the dynamic_cast also gives null
 * for a null pointer, so that case ends here too.
 */
#include "TIEQORIMdgGraphManagerQORLumGraphViewModelBase.h"

QORBaseUnknown* CreateTIEQORIMdgGraphManagerQORLumGraphViewModelBase(QORBaseUnknown* implementation,
                                                                     QORBaseUnknown* other) {
    if (!dynamic_cast<QORLumGraphViewModelBase*>(implementation)) return nullptr;
    return QORCreateTie<TIEQORIMdgGraphManagerQORLumGraphViewModelBase>(implementation, other);
}
