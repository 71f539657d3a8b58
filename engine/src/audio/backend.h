// Where sounds go: the device through SDL_mixer, or nowhere. The engine in
// front resolves files, hands out ids and keeps the record; a backend only
// plays. Paths given here exist.
#pragma once

#include <memory>
#include <string>

namespace engine::audio {

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool hasDevice() const = 0;

    // `file` names the sound in logs and caches; `path` is where it is.
    virtual void preloadMusic(const std::string& file, const std::string& path) = 0;
    // False (logged) when the music cannot be loaded or started.
    virtual bool playMusic(const std::string& file, const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& file, const std::string& path) = 0;
    virtual bool isEffectLoaded(const std::string& file) const = 0;
    // Starts the effect under `id`; false (logged) when it cannot be loaded or started.
    virtual bool playEffect(unsigned id, const std::string& file, const std::string& path, bool loop, float pan,
                            float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool isEffectPlaying(unsigned id) const = 0;
};

// Opens the audio device; nullptr (one log line) when there is none.
std::unique_ptr<Backend> makeMixerBackend();
std::unique_ptr<Backend> makeSilentBackend();

}  // namespace engine::audio
