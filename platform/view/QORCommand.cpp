/*
 * Links commands into a tree of plain pointers and reports their end to the main queue.
 */
#include "QORCommand.h"

#include <algorithm>

#include "QORCommandQueue.h"

QOR_IMPLEMENT_CLASS(QORCommand, QOREventSubscriber, "QORView")

QORCommand::QORCommand(QORCommand* father, const QORString& name) : _Father(father), _Name(name) {
    if (_Father) _Father->_Children.push_back(this);
}

QORCommand::~QORCommand() {
    if (QORCommandQueue* queue = QORCommandQueue::Main()) queue->PostGone(this);
    // Otherwise a child's destructor would later reach into this dead command's list.
    for (QORCommand* child : _Children) child->_Father = nullptr;
    if (_Father) std::erase(_Father->_Children, this);
}

void QORCommand::RequestDelayedDestruction() {
    if (_DestructionRequested) return;
    _DestructionRequested = true;
    if (QORCommandQueue* queue = QORCommandQueue::Main()) {
        queue->PostDestruction(this);
    } else {
        // May destroy this command, so no member is used afterwards.
        Release();
    }
}
