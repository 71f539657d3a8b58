/*
 * Records what should be sounding, the latest music and one effect per id, and replays it on a
 * real device.
 */
#include "audio/waiting/waiting_backend.h"

namespace engine::audio {

bool WaitingBackend::playMusic(const std::string& file, const std::string& path, bool loop) {
    music_ = Music{file, path, loop};
    return true;
}

bool WaitingBackend::playEffect(unsigned id, const std::string& file, const std::string& path, bool loop, float pan,
                                float gain) {
    effects_[id] = Effect{file, path, loop, pan, gain};
    return true;
}

// Loading comes before any start. The records are left in place, so a second call would start
// everything again.
void WaitingBackend::playOn(Backend& device) const {
    for (const auto& [file, path] : musicToLoad_) device.preloadMusic(file, path);
    for (const auto& [file, path] : effectsToLoad_) device.preloadEffect(file, path);
    if (music_) device.playMusic(music_->file, music_->path, music_->loop);
    for (const auto& [id, e] : effects_) device.playEffect(id, e.file, e.path, e.loop, e.pan, e.gain);
}

}  // namespace engine::audio
