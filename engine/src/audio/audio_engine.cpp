// The front of the audio module: resolves files, hands out effect ids, keeps
// the record, and passes the playing on to the backend chosen at first use.
#include "engine/audio.h"

#include "audio/backend.h"
#include "audio/waiting/waiting_backend.h"
#include "engine/base.h"
#include "engine/files.h"

namespace engine {
namespace {

// Owns the one engine. It is reachable apart from instance() so that shutDown() can destroy the
// engine without creating it first; a later instance() call makes a fresh one.
std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> slot;
    return slot;
}

}  // namespace

// "" for a missing file, which is logged the first time it is asked for.
std::string AudioEngine::resolve(const std::string& file) {
    std::string path = Files::instance().fullPath(file);
    if (path.empty() && missingReported_.insert(file).second) logError("audio: sound file " + file + " not found");
    return path;
}

AudioEngine& AudioEngine::instance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new AudioEngine());
    return *slot;
}

void AudioEngine::shutDown() { instanceSlot().reset(); }

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() = default;

// Chooses a backend on first need: the mixer, or the silent one when no device opens, so callers
// always get a backend.
audio::Backend& AudioEngine::backend() {
    if (!backend_) backend_ = audio::makeMixerBackend();
    if (!backend_) backend_ = audio::makeSilentBackend();
    return *backend_;
}

void AudioEngine::useSilentBackend() {
    // waiting_ points into the object backend_ owns, so it is cleared before that object is
    // replaced.
    waiting_ = nullptr;
    backend_ = audio::makeSilentBackend();
}

void AudioEngine::openDeviceLater() {
    // A backend already chosen stays.
    if (backend_) return;
    auto waiting = std::make_unique<audio::WaitingBackend>();
    waiting_ = waiting.get();
    backend_ = std::move(waiting);
}

void AudioEngine::openDevice() {
    // Goes on only when no backend is chosen yet or the waiting one holds the place.
    if (backend_ && !waiting_) return;
    std::unique_ptr<audio::Backend> device = audio::makeMixerBackend();
    if (!device) device = audio::makeSilentBackend();
    // The handover must come before the assignment to backend_, which destroys the waiting
    // backend.
    if (waiting_) waiting_->playOn(*device);
    waiting_ = nullptr;
    backend_ = std::move(device);
}

bool AudioEngine::hasDevice() const { return backend_ && backend_->hasDevice(); }

void AudioEngine::preloadMusic(const std::string& file) {
    std::string path = resolve(file);
    if (!path.empty()) backend().preloadMusic(file, path);
}

void AudioEngine::playMusic(const std::string& file, bool loop) {
    std::string path = resolve(file);
    // Only music that really started enters the record.
    if (path.empty() || !backend().playMusic(file, path, loop)) return;
    remember({SoundRecord::Music, file, loop, 1.0f, 0.0f, 1.0f, 0});
}

void AudioEngine::stopMusic() {
    if (backend_) backend_->stopMusic();
}

bool AudioEngine::isMusicPlaying() const { return backend_ && backend_->isMusicPlaying(); }

void AudioEngine::preloadEffect(const std::string& file) {
    std::string path = resolve(file);
    if (!path.empty()) backend().preloadEffect(file, path);
}

bool AudioEngine::isEffectLoaded(const std::string& file) const { return backend_ && backend_->isEffectLoaded(file); }

// Returns 0 when nothing started; the id is used up only on success. The pitch goes into the
// record but is not passed to the backend.
unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    std::string path = resolve(file);
    if (path.empty()) return 0;
    unsigned id = nextId_;
    if (!backend().playEffect(id, file, path, loop, pan, gain)) return 0;
    // When the counter wraps round it skips 0, which stands for no effect.
    if (++nextId_ == 0) nextId_ = 1;
    remember({SoundRecord::Effect, file, loop, pitch, pan, gain, id});
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    // Stopping does not create a backend just to silence it.
    if (backend_ && id != 0) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    if (backend_) backend_->stopAllEffects();
}

bool AudioEngine::isEffectPlaying(unsigned id) const { return backend_ && id != 0 && backend_->isEffectPlaying(id); }

void AudioEngine::setRecordLimit(size_t limit) {
    // Drops the oldest entries first; a limit of 0 empties the record.
    recordLimit_ = limit;
    while (record_.size() > recordLimit_) record_.pop_front();
}

// Numbers start at 1, so 0 asks for everything kept. With a limit of 2 and five sounds started,
// both 0 and 3 return numbers 4 and 5.
std::vector<SoundRecord> AudioEngine::recordAfter(unsigned long number) const {
    std::vector<SoundRecord> later;
    for (const SoundRecord& r : record_)
        if (r.number > number) later.push_back(r);
    return later;
}

void AudioEngine::remember(SoundRecord record) {
    // Counted even when nothing is kept, so numbers stay in step with the sounds started.
    record.number = ++started_;
    if (recordLimit_ == 0) return;
    // Testing for equality is enough, since setRecordLimit() trims the record whenever the limit
    // shrinks.
    if (record_.size() == recordLimit_) record_.pop_front();
    record_.push_back(std::move(record));
}

}  // namespace engine
