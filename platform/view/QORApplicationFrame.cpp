/*
 * Keeps the busy state in one flag shared by the whole process.
 */
#include "QORApplicationFrame.h"

namespace {
bool g_Busy = false;
}

void QORApplicationFrame::SetBusyCursor() { g_Busy = true; }

bool QORApplicationFrame::IsBusy() { return g_Busy; }

void QORApplicationFrame::OnIdle() { g_Busy = false; }
