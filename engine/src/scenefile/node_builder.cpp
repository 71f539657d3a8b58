// A checked Document to a node tree; instances pull in other scene files.
#include "scenefile/node_builder.h"

#include <algorithm>

#include "engine/files.h"
#include "engine/textures.h"
#include "engine/ui.h"

namespace engine::scenefile {
namespace {

// Picks the default anchor alone; an anchor given in the file replaces it later.
bool anchoredAtCentre(NodeType type) {
    return type == NodeType::Sprite || type == NodeType::Button || type == NodeType::LoadingBar ||
           type == NodeType::AtlasLabel;
}

// A frame name of the sprite-frame cache is preferred over a file of that name.
ui::ImageSource resTypeOf(const std::string& image) {
    // The answer depends on the sheets loaded so far, which is why build() adds a document's
    // sheets before it makes any node.
    return SpriteFrameCache::instance().frameNamed(image) ? ui::ImageSource::SpriteSheet
                                                                     : ui::ImageSource::File;
}

Node* createButton(const NodeModel& model) {
    ui::Button* button = ui::Button::create();
    if (!button) return nullptr;
    // A state without a picture is skipped, so the button keeps what it was created with for that
    // state.
    if (!model.normal.empty()) button->setNormalImage(model.normal, resTypeOf(model.normal));
    if (!model.pressed.empty()) button->setPressedImage(model.pressed, resTypeOf(model.pressed));
    if (!model.disabled.empty()) button->setDisabledImage(model.disabled, resTypeOf(model.disabled));
    button->setTouchable(model.touchEnabled);
    return button;
}

Node* createLoadingBar(const NodeModel& model) {
    ui::LoadingBar* bar = model.image.empty() ? ui::LoadingBar::create() : ui::LoadingBar::create(model.image);
    if (bar) bar->setPercent(model.percent);
    return bar;
}

Node* createSprite(const NodeModel& model) {
    Sprite* sprite = Sprite::create();
    if (!sprite) return nullptr;
    // The parser refuses a sprite with both names, so this order hides no conflict; with neither,
    // the sprite stays as created.
    if (!model.frame.empty()) sprite->setFrame(model.frame);
    else if (!model.image.empty()) sprite->setImage(model.image);
    return sprite;
}

// A nullptr from here becomes a LoadError in buildNode(). Instances do not come this way, since
// buildNode() sends them to buildInstance().
Node* createOfType(const NodeModel& model) {
    switch (model.type) {
        case NodeType::Node: return Node::create();
        case NodeType::Layer: return Layer::create();
        case NodeType::Sprite: return createSprite(model);
        case NodeType::Button: return createButton(model);
        case NodeType::LoadingBar: return createLoadingBar(model);
        case NodeType::AtlasLabel:
            return ui::NumberLabel::create(model.text, model.charMap, model.itemWidth, model.itemHeight, model.startChar);
        case NodeType::Instance: return nullptr;
    }
    return nullptr;
}

// Sets every property the file gives for the node; the rest keep what the node has.
void applyGivenProperties(Node* node, const NodeModel& model) {
    if (model.name) node->setName(*model.name);
    if (model.tag) node->setTag(*model.tag);
    if (model.position) node->setPosition(*model.position);
    if (model.anchor) node->setAnchorPoint(*model.anchor);
    if (model.size) node->setContentSize(*model.size);
    if (model.scale) {
        node->setScaleX(model.scale->x);
        node->setScaleY(model.scale->y);
    }
    if (model.rotation) node->setRotation(*model.rotation);
    if (model.z) node->setZOrder(*model.z);
    if (model.globalZ) node->setGlobalZOrder(*model.globalZ);
    if (model.visible) node->setVisible(*model.visible);
    // The parser limits opacity to 0 to 255, so the cast loses nothing.
    if (model.opacity) node->setOpacity(static_cast<uint8_t>(*model.opacity));
    if (model.color) node->setColor(*model.color);
}

// Has to run before applyGivenProperties(), or it would overwrite the anchor the file gives.
void applyTypeDefaults(Node* node, NodeType type) {
    // A layer keeps the visible area it took when created.
    node->setAnchorPoint(anchoredAtCentre(type) ? Vec2(0.5f, 0.5f) : Vec2(0, 0));
}

}  // namespace

// Called again by buildInstance() for each embedded file, so fileStack_ lists the open files from
// the outermost inwards. A thrown LoadError skips the pop, so a builder that has failed must not
// be used for another tree.
Node* NodeBuilder::build(const Document& doc) {
    fileStack_.push_back(doc.file);
    loadSpriteSheets(doc);
    Node* root = buildNode(doc.root, doc.file);
    fileStack_.pop_back();
    return root;
}

void NodeBuilder::loadSpriteSheets(const Document& doc) {
    for (const std::string& sheet : doc.spriteSheets) SpriteFrameCache::instance().addSheet(sheet);
}

Node* NodeBuilder::buildNode(const NodeModel& model, const std::string& file) {
    // Counts models and not finished nodes: an instance counts once for itself and once more for
    // the root of its file, so instancing a file of one node adds 2.
    if (++nodesBuilt_ > kMaxNodesBuilt)
        throw LoadError(errorLine(file, model.path, "the tree grows past " + std::to_string(kMaxNodesBuilt) +
                                                       " nodes through its instances"));
    Node* node = nullptr;
    if (model.type == NodeType::Instance) {
        // The root of the other file takes the place of the instance node, with no wrapper
        // between. Properties given on the instance override that root; type defaults are not
        // applied, as they would wipe out its own anchor. If the file's root has z 3 and the
        // instance gives z 5, the result is 5; if the instance gives no z, it stays 3.
        node = buildInstance(model, file);
        applyGivenProperties(node, model);
    } else {
        node = createOfType(model);
        if (!node) throw LoadError(errorLine(file, model.path, "the node could not be created"));
        applyTypeDefaults(node, model.type);
        applyGivenProperties(node, model);
    }
    // For an instance these children join the ones its own file has already added to the root.
    for (const NodeModel& childModel : model.children) {
        Node* child = buildNode(childModel, file);
        // Hands on the z order the child already has, so the value set from the file is the one it
        // is added with.
        node->addChild(child, child->zOrder());
    }
    return node;
}

Node* NodeBuilder::buildInstance(const NodeModel& model, const std::string& file) {
    // Only files open at this moment are on the stack, so the same file may be instanced many
    // times side by side. If a instances b and b instances a, the message ends in "a -> b -> a".
    // Names are compared as written.
    if (std::find(fileStack_.begin(), fileStack_.end(), model.file) != fileStack_.end()) {
        std::string chain;
        for (const std::string& f : fileStack_) chain += f + " -> ";
        throw LoadError(errorLine(file, model.path, "instance cycle: " + chain + model.file));
    }
    // The stack includes the outermost file, so 16 files can be open at once and the 17th is
    // refused.
    if (static_cast<int>(fileStack_.size()) >= kMaxInstanceDepth)
        throw LoadError(errorLine(file, model.path, "instances nested deeper than " +
                                                       std::to_string(kMaxInstanceDepth) + " files"));
    // Tested here so that the error names the instancing file and node; loadDocument() would name
    // just the absent file.
    if (!Files::instance().exists(model.file))
        throw LoadError(errorLine(file, model.path, "instance file \"" + model.file + "\" not found"));
    // The temporary pointer holds the document until build() returns, which matters because the
    // nodes' models and the file name are passed down by reference.
    return build(*loadDocument(model.file));
}

}  // namespace engine::scenefile
