/*
 * Gives the view model interface its IID and its event name one definition each.
 */
#include "QORIViewModel.h"

// {4E7B2A90-1C3D-4F58-9B06-7A2E5D8C1F34}
const IID IID_QORIViewModel = {0x4E7B2A90, 0x1C3D, 0x4F58, {0x9B, 0x06, 0x7A, 0x2E, 0x5D, 0x8C, 0x1F, 0x34}};

const char* const QORIViewModel::ModelChangeEvent = "ModelChange";

QOR_IMPLEMENT_INTERFACE(QORIViewModel, QORBaseUnknown, IID_QORIViewModel, "QORView");
