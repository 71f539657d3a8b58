// Builds the node tree of a Document, following instances into other files.
#pragma once

#include <string>
#include <vector>

#include "engine/scene.h"
#include "scenefile/model.h"

namespace engine::scenefile {

// One builder per loadTree call: it counts the nodes built across every
// embedded file and knows which files are open, to stop cycles.
class NodeBuilder {
public:
    // The autoreleased root; throws LoadError.
    Node* build(const Document& doc);

private:
    void loadSpriteSheets(const Document& doc);
    Node* buildNode(const NodeModel& model, const std::string& file);
    Node* buildInstance(const NodeModel& model, const std::string& file);

    std::vector<std::string> fileStack_;
    int nodesBuilt_ = 0;
};

}  // namespace engine::scenefile
