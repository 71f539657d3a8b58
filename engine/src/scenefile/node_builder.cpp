// A checked Document to a node tree; instances pull in other scene files.
#include "scenefile/node_builder.h"

#include <algorithm>

#include "engine/files.h"
#include "engine/ui.h"

namespace engine::scenefile {
namespace {

bool anchoredAtCentre(NodeType type) {
    return type == NodeType::Sprite || type == NodeType::Button || type == NodeType::LoadingBar ||
           type == NodeType::AtlasLabel;
}

// A frame name of the sprite-frame cache is preferred over a file of that name.
ui::ImageSource resTypeOf(const std::string& image) {
    return SpriteFrameCache::instance().frameNamed(image) ? ui::ImageSource::SpriteSheet
                                                                     : ui::ImageSource::File;
}

Node* createButton(const NodeSpec& spec) {
    ui::Button* button = ui::Button::create();
    if (!button) return nullptr;
    if (!spec.normal.empty()) button->setNormalImage(spec.normal, resTypeOf(spec.normal));
    if (!spec.pressed.empty()) button->setPressedImage(spec.pressed, resTypeOf(spec.pressed));
    if (!spec.disabled.empty()) button->setDisabledImage(spec.disabled, resTypeOf(spec.disabled));
    button->setTouchEnabled(spec.touchEnabled);
    return button;
}

Node* createLoadingBar(const NodeSpec& spec) {
    ui::LoadingBar* bar = spec.image.empty() ? ui::LoadingBar::create() : ui::LoadingBar::create(spec.image);
    if (bar) bar->setPercent(spec.percent);
    return bar;
}

Node* createSprite(const NodeSpec& spec) {
    Sprite* sprite = Sprite::create();
    if (!sprite) return nullptr;
    if (!spec.frame.empty()) sprite->setFrame(spec.frame);
    else if (!spec.image.empty()) sprite->setImage(spec.image);
    return sprite;
}

Node* createOfType(const NodeSpec& spec) {
    switch (spec.type) {
        case NodeType::Node: return Node::create();
        case NodeType::Layer: return Layer::create();
        case NodeType::Sprite: return createSprite(spec);
        case NodeType::Button: return createButton(spec);
        case NodeType::LoadingBar: return createLoadingBar(spec);
        case NodeType::AtlasLabel:
            return ui::NumberLabel::create(spec.text, spec.charMap, spec.itemWidth, spec.itemHeight, spec.startChar);
        case NodeType::Instance: return nullptr;
    }
    return nullptr;
}

// Sets every property the file gives for the node; the rest keep what the node has.
void applyGivenProperties(Node* node, const NodeSpec& spec) {
    if (spec.name) node->setName(*spec.name);
    if (spec.tag) node->setTag(*spec.tag);
    if (spec.position) node->setPosition(*spec.position);
    if (spec.anchor) node->setAnchorPoint(*spec.anchor);
    if (spec.size) node->setContentSize(*spec.size);
    if (spec.scale) {
        node->setScaleX(spec.scale->x);
        node->setScaleY(spec.scale->y);
    }
    if (spec.rotation) node->setRotation(*spec.rotation);
    if (spec.z) node->setLocalZOrder(*spec.z);
    if (spec.globalZ) node->setGlobalZOrder(*spec.globalZ);
    if (spec.visible) node->setVisible(*spec.visible);
    if (spec.opacity) node->setOpacity(static_cast<uint8_t>(*spec.opacity));
    if (spec.color) node->setColor(*spec.color);
}

void applyTypeDefaults(Node* node, NodeType type) {
    // A layer keeps the visible area it took when created.
    node->setAnchorPoint(anchoredAtCentre(type) ? Vec2(0.5f, 0.5f) : Vec2(0, 0));
}

}  // namespace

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

Node* NodeBuilder::buildNode(const NodeSpec& spec, const std::string& file) {
    if (++nodesBuilt_ > kMaxNodesBuilt)
        throw LoadError(errorLine(file, spec.path, "the tree grows past " + std::to_string(kMaxNodesBuilt) +
                                                       " nodes through its instances"));
    Node* node = nullptr;
    if (spec.type == NodeType::Instance) {
        node = buildInstance(spec, file);
        applyGivenProperties(node, spec);
    } else {
        node = createOfType(spec);
        if (!node) throw LoadError(errorLine(file, spec.path, "the node could not be created"));
        applyTypeDefaults(node, spec.type);
        applyGivenProperties(node, spec);
    }
    for (const NodeSpec& childSpec : spec.children) {
        Node* child = buildNode(childSpec, file);
        node->addChild(child, child->getLocalZOrder());
    }
    return node;
}

Node* NodeBuilder::buildInstance(const NodeSpec& spec, const std::string& file) {
    if (std::find(fileStack_.begin(), fileStack_.end(), spec.file) != fileStack_.end()) {
        std::string chain;
        for (const std::string& f : fileStack_) chain += f + " -> ";
        throw LoadError(errorLine(file, spec.path, "instance cycle: " + chain + spec.file));
    }
    if (static_cast<int>(fileStack_.size()) >= kMaxInstanceDepth)
        throw LoadError(errorLine(file, spec.path, "instances nested deeper than " +
                                                       std::to_string(kMaxInstanceDepth) + " files"));
    if (!Files::instance().exists(spec.file))
        throw LoadError(errorLine(file, spec.path, "instance file \"" + spec.file + "\" not found"));
    return build(*loadDocument(spec.file));
}

}  // namespace engine::scenefile
