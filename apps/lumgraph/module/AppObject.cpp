/*
 * Builds objects in their block's slots and tells graph objects from summaries by index alone.
 */
#include "AppObject.h"

namespace lumgraph {

QOR_IMPLEMENT_CLASS(AppObject, QORBaseUnknown, "lumgraph")

AppObject_var AppObject::Make(const std::shared_ptr<AppObjectBlock>& block, std::size_t index) {
    return AppObject_var::Adopt(new (block->SlotOf(index)) AppObject(block, index));
}

bool AppObject::IsSummary() const { return _Index >= _Block->ObjectCount(); }

// Valid for summaries only, as a smaller index would wrap around: with 10 objects, index 17 gives
// owner 3, side 1.
std::size_t AppObject::Owner() const { return (_Index - _Block->ObjectCount()) / 2; }

int AppObject::Side() const { return static_cast<int>((_Index - _Block->ObjectCount()) % 2); }

const SourceObject& AppObject::Source() const { return _Block->Store().Object(IsSummary() ? Owner() : _Index); }

GraphStore& AppObject::Store() const { return _Block->Store(); }

void AppObject::operator delete(AppObject* object, std::destroying_delete_t) {
    // The block must outlive the destructor that releases the object's hold on it.
    const std::shared_ptr<AppObjectBlock> block = object->_Block;
    // Ends the object without freeing memory, since its slot belongs to the block's array.
    object->~AppObject();
}

}  // namespace lumgraph
