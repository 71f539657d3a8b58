// Sounds on the audio device through SDL_mixer. Each sound is loaded once per
// file name and kept until the backend closes.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>

#include "audio/backend.h"
#include "engine/base.h"

namespace engine::audio {
namespace {

constexpr int kChannels = 16;

// One side's level on SDL_mixer's scale of 0 to 255, cut to a whole number: 0.5 gives 127, and a
// side above 1.0 is held at 255.
Uint8 panVolume(float side) { return static_cast<Uint8>(std::clamp(side, 0.0f, 1.0f) * 255.0f); }

class MixerBackend : public Backend {
public:
    // Playback stops before the chunks and music are freed, since the mixer reads from them while
    // they sound, and they are freed before the device closes. A failed load left a null entry,
    // which both free calls ignore.
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [file, chunk] : effects_) Mix_FreeChunk(chunk);
        for (auto& [file, music] : music_) Mix_FreeMusic(music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool hasDevice() const override { return true; }

    void preloadMusic(const std::string& file, const std::string& path) override { loadMusic(file, path); }

    bool playMusic(const std::string& file, const std::string& path, bool loop) override {
        Mix_Music* music = loadMusic(file, path);
        if (!music) return false;
        // The count here is how often the music plays, so 1 is once; Mix_PlayChannel below counts
        // the extra repeats instead, so there 0 is once. In both, -1 repeats without end.
        if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
            logError("audio: cannot play music " + file + ": " + Mix_GetError());
            return false;
        }
        return true;
    }

    void stopMusic() override { Mix_HaltMusic(); }
    bool isMusicPlaying() const override { return Mix_PlayingMusic() != 0; }

    void preloadEffect(const std::string& file, const std::string& path) override { loadEffect(file, path); }
    bool isEffectLoaded(const std::string& file) const override {
        auto cached = effects_.find(file);
        return cached != effects_.end() && cached->second;
    }

    bool playEffect(unsigned id, const std::string& file, const std::string& path, bool loop, float pan,
                    float gain) override {
        Mix_Chunk* chunk = loadEffect(file, path);
        if (!chunk) return false;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        // The inner call with -1 only reports the count, so a full set of 16 channels becomes 32,
        // then 64. Sounds already playing keep their channels.
        if (channel < 0) {
            // Every channel is busy: make room rather than drop the sound.
            Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (channel < 0) {
            logError("audio: cannot play sound " + file + ": " + Mix_GetError());
            return false;
        }
        // Set after the start because only then is the channel known, and on each play because a
        // channel keeps the volume of the sound before it. A gain of 0.5 gives 64 of 128.
        Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        float p = std::clamp(pan, -1.0f, 1.0f);
        // Only the far side is turned down: pan 0.5 gives left 127 and right 255, pan -1 gives 255
        // and 0, and the centre leaves both at 255.
        Mix_SetPanning(channel, panVolume(1.0f - p), panVolume(1.0f + p));
        // Replaces the entry of a sound that ended on this channel earlier, so the old id no
        // longer leads here.
        channelOwners_[channel] = id;
        return true;
    }

    void stopEffect(unsigned id) override {
        int channel = channelOf(id);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        channelOwners_.erase(channel);
    }

    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        channelOwners_.clear();
    }

    bool isEffectPlaying(unsigned id) const override {
        int channel = channelOf(id);
        // The entry outlasts a sound that ends by itself, so the mixer is asked whether the
        // channel still sounds.
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

private:
    // The key is the file name alone: once a name is cached, later calls get that entry even if
    // their path differs.
    template <class Sound, class Load>
    static Sound* loadCached(std::map<std::string, Sound*>& cache, const std::string& file, const std::string& path,
                             Load load, const char* what) {
        // A sound that cannot be decoded is remembered as such: logged once, not retried.
        if (auto cached = cache.find(file); cached != cache.end()) return cached->second;
        Sound* sound = load(path.c_str());
        if (!sound) logError(std::string("audio: cannot load ") + what + " " + path + ": " + Mix_GetError());
        cache[file] = sound;
        return sound;
    }
    Mix_Chunk* loadEffect(const std::string& file, const std::string& path) {
        return loadCached(effects_, file, path, [](const char* p) { return Mix_LoadWAV(p); }, "sound");
    }
    Mix_Music* loadMusic(const std::string& file, const std::string& path) {
        return loadCached(music_, file, path, Mix_LoadMUS, "music");
    }
    int channelOf(unsigned id) const {
        for (const auto& [channel, owner] : channelOwners_)
            if (owner == id) return channel;
        return -1;
    }

    std::map<std::string, Mix_Chunk*> effects_;
    std::map<std::string, Mix_Music*> music_;
    std::map<int, unsigned> channelOwners_;
};

}  // namespace

// Returns null when no device can be opened. On success both the audio subsystem and the mixer are
// up, which the backend's destructor relies on when it closes them.
std::unique_ptr<Backend> makeMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError(std::string("audio: no audio device (") + SDL_GetError() + "); sounds stay silent");
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logError(std::string("audio: cannot open the audio device (") + Mix_GetError() + "); sounds stay silent");
        Mix_Quit();
        // The audio subsystem stays up until SDL_Quit: quitting it here waits
        // for SDL's thread that watches for new devices (ALSA's checks every
        // 100 ms), which held up the first frame by over 100 ms on machines
        // without a sound device.
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::make_unique<MixerBackend>();
}

}  // namespace engine::audio
