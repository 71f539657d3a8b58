// Scene files: a node tree and an optional timeline in one JSON document (see
// docs/scene-format.md). SceneLoader builds the tree or the timeline; the
// timeline is an action that plays frame ranges on the node it runs on and
// reports named frame events.
//
//     Node* tree = SceneLoader::loadTree("MainScene.csb");
//     Timeline* timeline = SceneLoader::loadTimeline("MainScene.csb");
//     tree->run(timeline);
//     timeline->onFrameEvent([](FrameEvent* event) { ... event->name() ... });
//     timeline->play(0, 40, true);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene.h"

namespace engine {

namespace scenefile {
struct TimelineModel;
}

// A named event of a timeline's frame, handed to the frame-event callback.
class FrameEvent {
public:
    FrameEvent(Node* node, int frame, std::string name) : node_(node), frame_(frame), name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // The node the timeline runs on.
    Node* node() const { return node_; }
    int frame() const { return frame_; }

private:
    friend class Timeline;
    Node* node_;
    int frame_;
    std::string name_;
};

// Plays the keyframes of a scene file's timeline on the node it runs on.
// Never done: it stays with its node until the node stops it. Track paths are
// resolved by child names when it starts on a node; a path that names no node
// is logged once and its tracks are skipped. Frames advance at the file's
// frame rate in game time. Landing on a frame applies its values, fires its
// events in file order and, at the end of the range, calls the last-frame
// callback; a big step fires every crossed frame's events in order.
class Timeline : public Action {
public:
    Timeline(std::shared_ptr<const scenefile::TimelineModel> model, std::string fileName);
    ~Timeline() override;

    // From `start` to the last frame, looping.
    void play(int start);
    void play(int start, bool loop);
    // Applies `start` at once (when running on a node) and fires its events;
    // once: stops on `end`; looping: the frame after `end` is `start` again.
    void play(int start, int end, bool loop);
    // Shows `frame` and stops there; fires no events.
    void showFrame(int frame);
    void pause();
    // Continues from the current frame, unless a range played once is over.
    void resume();
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }

    int currentFrame() const { return current_; }
    int startFrame() const { return start_; }
    int endFrame() const { return end_; }
    // The last frame of the timeline.
    int duration() const;
    float frameRate() const;
    // Multiplies the frame rate; negative or non-finite values count as 0.
    void setSpeed(float speed);
    float speed() const { return speed_; }

    void onFrameEvent(std::function<void(FrameEvent*)> callback) { onFrameEvent_ = std::move(callback); }
    void clearFrameEvent() { onFrameEvent_ = nullptr; }
    void onLastFrame(std::function<void()> callback) { onLastFrame_ = std::move(callback); }
    void clearLastFrame() { onLastFrame_ = nullptr; }

    // Names of the frame events, in frame order.
    std::vector<std::string> eventNames() const;
    const std::string& fileName() const { return fileName_; }

    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    struct BoundTrack;

    void bindTracks();
    bool land(int frame);
    void advance(int frames);
    void applyFrame(int frame);
    int nextEventFrame(int from, int to) const;
    bool fireEventsAt(int frame);
    void setRange(int start, int end);

    std::shared_ptr<const scenefile::TimelineModel> model_;
    std::string fileName_;
    std::vector<BoundTrack> tracks_;
    std::vector<FrameEvent> eventFrames_;  // one per event of the file, same order
    std::function<void(FrameEvent*)> onFrameEvent_;
    std::function<void()> onLastFrame_;
    int start_ = 0;
    int end_ = 0;
    int current_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    float speed_ = 1;
    double frameFraction_ = 0;
    // Bumped by every playback change, so a callback that changes playback
    // ends the pass that called it.
    unsigned generation_ = 0;
    int dispatching_ = 0;
    // The current frame's events are still to fire (jumped while no node or
    // from inside a callback).
    bool pendingLanding_ = false;
};

class SceneLoader {
public:
    // Builds the node tree of a scene file, autoreleased. On any problem logs
    // one line "<file>: <node path>: <what is wrong>" and returns nullptr.
    static Node* loadTree(const std::string& file);
    // A new timeline of the file, autoreleased; a file without one gives an
    // empty timeline. nullptr (and one log line) when the file is not valid.
    static Timeline* loadTimeline(const std::string& file);
    static Node* loadTreeFromString(const std::string& json, const std::string& fileNameForMessages);
    // The pictures the file's nodes and timeline name, with those of the
    // files it instances; empty when the file cannot be read.
    static std::vector<std::string> pictureNames(const std::string& file);
    // Gets the next screens ready in the background: the loading worker
    // reads and parses `files` (and the files they instance), and their
    // pictures and `pictures` are then decoded and kept ahead in place of
    // the previous list (PictureRequest::Keep::AheadInstead), so that a screen built
    // from them later finds everything ready.
    static void keepAhead(const std::vector<std::string>& files, const std::vector<std::string>& pictures = {});
    // The same, added to what is kept ahead (PictureRequest::Keep::Ahead).
    static void addAhead(const std::vector<std::string>& files, const std::vector<std::string>& pictures = {});
    static Timeline* loadTimelineFromString(const std::string& json, const std::string& fileNameForMessages);
};

}  // namespace engine
