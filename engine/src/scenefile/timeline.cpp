// Playback of a scene file's timeline on the node it runs on.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "engine/textures.h"
#include "engine/scenefile.h"
#include "scenefile/model.h"

namespace engine {

using scenefile::Ease;
using scenefile::Key;
using scenefile::Property;
using scenefile::Track;

namespace {

// A frame-rate hiccup must not stall the game thread walking millions of frames.
constexpr int kMaxFramesPerStep = 100000;

// Walks one child per segment and gives null as soon as one is missing. Empty and "." segments are
// passed over, so "" and "." give the root itself and "body//arm/" ends at the same node as
// "body/arm".
Node* findByPath(Node* root, const std::string& path) {
    Node* node = root;
    size_t begin = 0;
    while (node && begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        std::string segment = path.substr(begin, end - begin);
        if (!segment.empty() && segment != ".") node = node->childNamed(segment);
        begin = end + 1;
    }
    return node;
}

// Index of the key in force at `frame`: the last one at or before it, else the first.
size_t keyIndexAt(const Track& track, int frame) {
    // Keys must be in frame order. With keys at 0, 10 and 20, frame 14 finds the key at 20 and
    // steps back to index 1; frame 10 gives index 1 too.
    auto after = std::upper_bound(track.keys.begin(), track.keys.end(), frame,
                                  [](int f, const Key& key) { return f < key.frame; });
    return after == track.keys.begin() ? 0 : static_cast<size_t>(after - track.keys.begin()) - 1;
}

float eased(Ease ease, float t) {
    // Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with a slow start and finish; 0.25 gives about 0.146.
    if (ease == Ease::SineInOut) return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2;
    return t;
}

std::array<float, 3> numbersAt(const Track& track, size_t index, int frame) {
    const Key& key = track.keys[index];
    // The early return covers a frame before the first key. Past it the next key lies after
    // `frame`, so the divisor below is positive. Linear keys of 0 at frame 10 and 100 at frame 20
    // give 50 at frame 15.
    if (key.ease == Ease::Step || index + 1 == track.keys.size() || frame <= key.frame) return key.numbers;
    const Key& next = track.keys[index + 1];
    float t = eased(key.ease, static_cast<float>(frame - key.frame) / static_cast<float>(next.frame - key.frame));
    std::array<float, 3> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = key.numbers[i] + (next.numbers[i] - key.numbers[i]) * t;
    return out;
}

// Rounds before clamping: 254.6 gives 255, and 300 or -5 end at 255 or 0 instead of wrapping
// round.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

void showImage(Sprite* sprite, const std::string& image) {
    if (SpriteFrameCache::instance().frameNamed(image)) sprite->setFrame(image);
    else sprite->setImage(image);
}

// Counts the callbacks now on the stack. The destructor lowers the count however the callback is
// left, and play() reads it to tell a call from inside a callback.
class DispatchGuard {
public:
    explicit DispatchGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DispatchGuard() { --depth_; }
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;

private:
    int& depth_;
};

}  // namespace

struct Timeline::BoundTrack {
    // Points into the model's own track list, which the timeline's shared pointer keeps alive.
    const Track* track;
    RefPtr<Node> held;  // keeps a tracked descendant alive; empty for the target itself
    Node* node;
    // SIZE_MAX equals no key index, so the first frame applied after binding always sets the
    // picture.
    size_t shownImageKey = SIZE_MAX;
};

Timeline::Timeline(std::shared_ptr<const scenefile::TimelineModel> model, std::string fileName)
    : model_(model ? std::move(model) : std::make_shared<scenefile::TimelineModel>()), fileName_(std::move(fileName)) {
    end_ = model_->duration;
    eventFrames_.reserve(model_->events.size());
    // Holds one entry per model event at the same index, which fireEventsAt relies on. The node is
    // filled in just before each callback.
    for (const auto& event : model_->events) eventFrames_.emplace_back(nullptr, event.frame, event.name);
}

Timeline::~Timeline() = default;

int Timeline::duration() const { return model_->duration; }
float Timeline::frameRate() const { return model_->fps; }

std::vector<std::string> Timeline::eventNames() const {
    std::vector<std::string> names;
    for (const auto& event : model_->events) names.push_back(event.name);
    return names;
}

// Zero, negative, infinite and NaN speeds all become 0: no frames pass, though playing_ stays as
// it was.
void Timeline::setSpeed(float speed) { speed_ = std::isfinite(speed) && speed > 0 ? speed : 0; }

void Timeline::setRange(int start, int end) {
    if (start < 0 || end < start) {
        logError(scenefile::errorLine(fileName_, "timeline", "frame range " + std::to_string(start) + " to " +
                                                                  std::to_string(end) + " is not valid"));
        // The start is mended first because the end is measured against it: -3 to -5 becomes 0 to
        // 0, and 8 to 5 becomes 8 to 8.
        start = std::max(0, start);
        end = std::max(start, end);
    }
    start_ = start;
    end_ = end;
}

void Timeline::play(int start) { play(start, model_->duration, true); }

void Timeline::play(int start, bool loop) { play(start, model_->duration, loop); }

void Timeline::play(int start, int end, bool loop) {
    setRange(start, end);
    loop_ = loop;
    current_ = start_;
    frameFraction_ = 0;
    playing_ = true;
    // A new generation tells a land() or fireEventsAt() still on the stack that playback changed
    // under it, so it gives up its old run.
    ++generation_;
    pendingLanding_ = false;
    if (!target_) {
        // Without a target nothing can be shown yet; start() makes this landing once the tracks
        // are bound.
        pendingLanding_ = true;
        return;
    }
    if (dispatching_ > 0) {
        // Firing here would recurse into the callback that asked for the jump.
        applyFrame(current_);
        // The picture changes at once, but the events of the frame wait for the next step().
        pendingLanding_ = true;
        return;
    }
    // A callback run by land() may drop the last outside reference to this timeline; this one
    // keeps it alive until land() returns.
    RefPtr<Timeline> keep(this);
    land(current_);
}

// Shows a still frame without firing its events, and cancels a landing that play() left waiting.
void Timeline::showFrame(int frame) {
    current_ = std::max(0, frame);
    playing_ = false;
    pendingLanding_ = false;
    frameFraction_ = 0;
    ++generation_;
    if (target_) applyFrame(current_);
}

void Timeline::pause() {
    if (!playing_) return;
    playing_ = false;
    ++generation_;
}

void Timeline::resume() {
    // A finished run that does not loop cannot be resumed, while a looping one at its end wraps to
    // the start on the next frame.
    if (playing_ || (!loop_ && current_ >= end_)) return;
    playing_ = true;
    ++generation_;
}

void Timeline::start(Node* target) {
    Action::start(target);
    // Binding searches from target_, not from the argument, so it follows the base call.
    bindTracks();
    if (pendingLanding_ && target_) {
        pendingLanding_ = false;
        RefPtr<Timeline> keep(this);
        land(current_);
    }
}

void Timeline::stop() {
    tracks_.clear();
    // Makes a dispatch that is under way return without touching further events.
    ++generation_;
    Action::stop();
}

void Timeline::bindTracks() {
    tracks_.clear();
    std::set<std::string> reported;
    for (const Track& track : model_->tracks) {
        Node* node = findByPath(target_, track.nodePath);
        if (!node) {
            if (reported.insert(track.nodePath).second)
                logError(scenefile::errorLine(fileName_, "timeline",
                                              "no node \"" + track.nodePath + "\" under \"" + target_->name() +
                                                  "\"; its tracks are skipped"));
            continue;
        }
        if (track.property == Property::Image && !dynamic_cast<Sprite*>(node)) {
            // The added newline keeps this message apart from the missing-node one in the shared
            // set, so each is logged once per path.
            if (reported.insert(track.nodePath + "\n").second)
                logError(scenefile::errorLine(fileName_, "timeline",
                                              "node \"" + track.nodePath + "\" is not a sprite; its image track is skipped"));
            continue;
        }
        tracks_.push_back({&track, node == target_ ? RefPtr<Node>() : RefPtr<Node>(node), node});
    }
}

void Timeline::applyFrame(int frame) {
    for (BoundTrack& bound : tracks_) {
        const Track& track = *bound.track;
        Node* node = bound.node;
        size_t index = keyIndexAt(track, frame);
        const Key& key = track.keys[index];
        switch (track.property) {
            case Property::Position: {
                auto v = numbersAt(track, index, frame);
                node->setPosition(v[0], v[1]);
                break;
            }
            case Property::Scale: {
                auto v = numbersAt(track, index, frame);
                node->setScaleX(v[0]);
                node->setScaleY(v[1]);
                break;
            }
            case Property::Rotation: node->setRotation(numbersAt(track, index, frame)[0]); break;
            case Property::Opacity: node->setOpacity(toByte(numbersAt(track, index, frame)[0])); break;
            case Property::Visible: node->setVisible(key.flag); break;
            case Property::Color: {
                auto v = numbersAt(track, index, frame);
                node->setColor({toByte(v[0]), toByte(v[1]), toByte(v[2])});
                break;
            }
            case Property::Image:
                // Only a change of key swaps the picture, so stepping costs no lookups.
                if (bound.shownImageKey != index) {
                    bound.shownImageKey = index;
                    // The cast relies on bindTracks() having dropped image tracks whose node is
                    // not a sprite.
                    showImage(static_cast<Sprite*>(node), key.image);
                }
                break;
        }
    }
}

// Finds the first frame with an event in `from` to `to`, both included, or -1. Events must be
// sorted by frame.
int Timeline::nextEventFrame(int from, int to) const {
    auto it = std::lower_bound(model_->events.begin(), model_->events.end(), from,
                               [](const scenefile::EventModel& e, int f) { return e.frame < f; });
    return it != model_->events.end() && it->frame <= to ? it->frame : -1;
}

// Fires the events of `frame`; false when a callback changed playback or stopped the timeline.
bool Timeline::fireEventsAt(int frame) {
    const unsigned generation = generation_;
    const auto& events = model_->events;
    auto first = std::lower_bound(events.begin(), events.end(), frame,
                                  [](const scenefile::EventModel& e, int f) { return e.frame < f; });
    for (auto it = first; it != events.end() && it->frame == frame; ++it) {
        // Tested for each event, since an earlier callback may have cleared the handler.
        if (!onFrameEvent_) continue;
        auto callback = onFrameEvent_;  // the callback may replace itself
        FrameEvent& eventFrame = eventFrames_[static_cast<size_t>(it - events.begin())];
        eventFrame.node_ = target_;
        {
            DispatchGuard guard(dispatching_);
            callback(&eventFrame);
        }
        if (generation_ != generation || !target_) return false;
    }
    return true;
}

// Shows `frame`, fires its events and, at the end of the range, the last-frame
// callback. False when playback must not go on from here.
bool Timeline::land(int frame) {
    const unsigned generation = generation_;
    applyFrame(frame);
    if (!fireEventsAt(frame)) return false;
    if (frame != end_) return true;
    // Cleared before the callback, so that a play() made there is not undone afterwards.
    if (!loop_) playing_ = false;
    if (onLastFrame_) {
        auto callback = onLastFrame_;
        {
            DispatchGuard guard(dispatching_);
            callback();
        }
        if (generation_ != generation || !target_) return false;
    }
    return loop_;
}

void Timeline::advance(int frames) {
    while (frames > 0 && playing_) {
        if (current_ >= end_) {
            if (!loop_) {
                playing_ = false;
                return;
            }
            // Wrapping uses up one frame. With range 0 to 10, no events, frame 8 and 5 frames to
            // go, it lands on 10, then 0, then 2.
            current_ = start_;
            --frames;
            if (!land(current_)) return;
            continue;
        }
        int limit = static_cast<int>(std::min<long long>(end_, static_cast<long long>(current_) + frames));
        int eventFrame = nextEventFrame(current_ + 1, limit);
        // Stops at each event frame on the way, so a long step skips no event.
        int stopAt = eventFrame >= 0 ? eventFrame : limit;
        frames -= stopAt - current_;
        current_ = stopAt;
        if (!land(current_)) return;
    }
}

void Timeline::step(float dt) {
    if (!target_) return;
    RefPtr<Timeline> keep(this);
    if (pendingLanding_) {
        pendingLanding_ = false;
        if (!land(current_)) return;
    }
    // Written as a negation so that a NaN dt is turned away too.
    if (!playing_ || !(dt > 0)) return;
    frameFraction_ += static_cast<double>(dt) * speed_ * model_->fps;
    // Float game time of n ticks of 1/fps must give n frames, not n - 1.
    double whole = std::floor(frameFraction_ + 1e-4);
    if (whole < 1) return;
    // The remainder carries over: at 30 fps and speed 1, steps of 0.05 s give 1.5, so one frame
    // now and two next time. The tolerance can make it slightly negative, hence the floor of 0.
    frameFraction_ = std::max(0.0, frameFraction_ - whole);
    // Capped before the cast, so a huge value cannot overflow int; frames above the cap are
    // dropped, not caught up later.
    advance(static_cast<int>(std::min(whole, static_cast<double>(kMaxFramesPerStep))));
}

}  // namespace engine
