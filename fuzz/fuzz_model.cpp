// The model driven by any sequence of operations: AddNode (also second nodes
// for one application object and nodes without one), AddLink (duplicates,
// reverse and self links), SetActiveObject (nodes, objects, strangers, null),
// the queries, _Cleanup and copies. No crash, no leak, and the answers keep
// their basic invariants.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ModelFixtures.h"

namespace {

// Reads the input a byte at a time; zeros once it runs out.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : _Data(data), _Size(size) {}
    bool Empty() const { return _At >= _Size; }
    unsigned Next() { return _At < _Size ? _Data[_At++] : 0u; }

private:
    const std::uint8_t* _Data;
    std::size_t _Size;
    std::size_t _At = 0;
};

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    std::vector<ModelAppObject_var> objects;
    for (int i = 0; i < 6; ++i) objects.push_back(MakeObject(std::to_string(i)));
    std::vector<ModelNode_var> nodes;  // every node ever made, in the model or not
    ModelTestModel_var model = ModelTestModel_var::Adopt(new ModelTestModel);
    auto node = [&]() -> QORIMdgNode* { return nodes.empty() ? nullptr : nodes[bytes.Next() % nodes.size()].get(); };
    QORListValQORBaseUnknown_var list;
    for (int step = 0; step < 200 && !bytes.Empty(); ++step) {
        switch (bytes.Next() % 9) {
            case 0: {
                const unsigned k = bytes.Next() % 7;
                nodes.push_back(MakeNode(k < objects.size() ? objects[k] : ModelAppObject_var()));
                model->AddNode(nodes.back().get());
                break;
            }
            case 1: {
                QORIMdgNode* from = node();
                QORIMdgNode* to = node();
                model->AddLink(from, to, "l");
                break;
            }
            case 2: {
                const unsigned choice = bytes.Next() % 3;
                if (choice == 0) model->SetActiveObject(QORBaseUnknown_var(node()));
                if (choice == 1) model->SetActiveObject(objects[bytes.Next() % objects.size()].get());
                if (choice == 2) model->SetActiveObject(QORBaseUnknown_var());
                break;
            }
            case 3: {
                const HRESULT rc = model->GetConnectedNodes(list, static_cast<unsigned char>(bytes.Next() & 1));
                Check(SUCCEEDED(rc));
                break;
            }
            case 4: {
                if (QORIMdgNode* n = node()) {
                    unsigned char in = 7, out = 7;
                    Check(model->IsConnectedToActiveNode(n, in, out) == S_OK && in <= 1 && out <= 1);
                    Check(model->IsExpanded(n, static_cast<QORILumGraphNode::GraphDirection>(bytes.Next())) <= 1);
                }
                break;
            }
            case 5: model->_Cleanup(); break;
            case 6: {
                ModelTestModel copy(*model);
                copy.GetConnectedNodes(list, 0);
                if (bytes.Next() & 1) *model = copy;
                break;
            }
            case 7: {
                model->GetNodes(list);
                const int count = list.Size();
                Check(count <= static_cast<int>(objects.size()) + 1);  // one per application object, one without
                // Links are not bounded here: a copy shares the nodes, and its
                // destruction disconnects them, so the same pair can be linked again.
                Check(SUCCEEDED(model->GetLinks(list)));
                break;
            }
            case 8:
                model->SetLayoutAlgorithm(static_cast<QORILumGraphViewModel::LayoutAlgorithm>(bytes.Next() & 1));
                model->_LayoutNeeded = 1;
                model->PerformLayout();
                break;
        }
    }
    return 0;
}
