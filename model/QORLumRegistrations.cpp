// The library's load-time registrations, in one place because their order is
// fixed: the node interface, the model interface, then the model's
// graph-manager facet. Static objects of one file are made in the order they
// are defined. The file belongs to the model, the lowest layer that sees all
// three, so that the interfaces below it depend on nothing above them.

#include "QORILumGraphNode.h"
#include "QORILumGraphViewModel.h"
#include "QORIMdgGraphManager.h"
#include "QORLumGraphViewModelBase.h"
#include "TIEQORIMdgGraphManagerQORLumGraphViewModelBase.h"

QOR_IMPLEMENT_INTERFACE(QORILumGraphNode, QORBaseUnknown, IID_QORILumGraphNode, "LumenSharedUI");
QOR_IMPLEMENT_INTERFACE(QORILumGraphViewModel, QORBaseUnknown, IID_QORILumGraphViewModel, "LumenSharedUI");

// From here on, a cast of any model to QORIMdgGraphManager makes (or reuses)
// its tie.
static const QORFillDictionary QORLumGraphViewModelBase_GraphManagerEntry(
    QORLumGraphViewModelBase::MetaObject(), QORIMdgGraphManager::MetaObject(),
    &CreateTIEQORIMdgGraphManagerQORLumGraphViewModelBase, nullptr, 1);
