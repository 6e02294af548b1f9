#include "AppObject.h"

namespace lumgraph {

QOR_IMPLEMENT_CLASS(AppObject, QORBaseUnknown, "lumgraph")

AppObject_var AppObject::Make(const std::shared_ptr<AppObjectBlock>& block, std::size_t index) {
    return AppObject_var::Adopt(new (block->SlotOf(index)) AppObject(block, index));
}

const SourceObject& AppObject::Source() const { return _Block->Graph().Object(IsSummary() ? Owner() : _Index); }

const SourceGraph& AppObject::Graph() const { return _Block->Graph(); }

void AppObject::operator delete(AppObject* object, std::destroying_delete_t) {
    // The block must outlive the destructor that releases the object's hold on it.
    const std::shared_ptr<AppObjectBlock> block = object->_Block;
    object->~AppObject();
}

}  // namespace lumgraph
