/*
 * Holds the one process-wide pointer through which commands find their queue.
 */
#include "QORCommandQueue.h"

namespace {
QORCommandQueue* g_Main = nullptr;
}

QORCommandQueue::~QORCommandQueue() = default;

QORCommandQueue* QORCommandQueue::Main() { return g_Main; }

void QORCommandQueue::SetMain(QORCommandQueue* queue) { g_Main = queue; }
