#pragma once

#include "QORLumExport.h"
#include "QORLumGraphViewModelBase.h"
#include "TIEQORIMdgGraphManager.h"

// The forwarding object through which a model answers QORIMdgGraphManager:
// GetNodes, GetLinks and PerformLayout reach the model's virtual methods (so
// a deriving model's overrides too), the group and source operations its
// methods of those names. It holds the model while it lives and never
// outlives its last reference; casts of the same model reuse it meanwhile.
class TIEQORIMdgGraphManagerQORLumGraphViewModelBase final : public TIEQORIMdgGraphManager<QORLumGraphViewModelBase> {
public:
    using TIEQORIMdgGraphManager<QORLumGraphViewModelBase>::TIEQORIMdgGraphManager;
};

// The tie's creation function, entered in the dictionary at load: the live
// tie of implementation, or a new one, with one reference for the caller;
// null when implementation is not a model or memory runs out.
QORLUM_EXPORT QORBaseUnknown* CreateTIEQORIMdgGraphManagerQORLumGraphViewModelBase(QORBaseUnknown* implementation,
                                                                                   QORBaseUnknown* other);
