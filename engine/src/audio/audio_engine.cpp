#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <memory>

#include "engine/audio.h"
#include "engine/base.h"
#include "engine/files.h"

namespace engine {
namespace {

std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> slot;
    return slot;
}

constexpr int kChannels = 16;

Uint8 panVolume(float side) { return static_cast<Uint8>(std::clamp(side, 0.0f, 1.0f) * 255.0f); }

}  // namespace

AudioEngine* AudioEngine::instance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new AudioEngine());
    return slot.get();
}

void AudioEngine::end() { instanceSlot().reset(); }

AudioEngine::~AudioEngine() {
    if (device_ != Device::Open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, chunk] : effects_) Mix_FreeChunk(chunk);
    for (auto& [file, music] : music_) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioEngine::ensureDevice() {
    if (device_ != Device::Unopened) return device_ == Device::Open;
    device_ = Device::Unavailable;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError(std::string("audio: no audio device (") + SDL_GetError() + "); sounds stay silent");
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logError(std::string("audio: cannot open the audio device (") + Mix_GetError() + "); sounds stay silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    device_ = Device::Open;
    return true;
}

std::string AudioEngine::resolve(const std::string& file) const {
    std::string path = Files::instance().fullPath(file);
    if (path.empty()) logError("audio: sound file " + file + " not found");
    return path;
}

// Loads a sound once per file name and keeps it; nullptr (logged) when missing.
template <class Sound, class Load>
Sound* AudioEngine::loadCached(std::map<std::string, Sound*>& cache, const std::string& file, Load load,
                               const char* what) {
    if (auto cached = cache.find(file); cached != cache.end()) return cached->second;
    std::string path = resolve(file);
    if (path.empty()) return nullptr;
    Sound* sound = load(path.c_str());
    if (!sound) {
        logError(std::string("audio: cannot load ") + what + " " + path + ": " + Mix_GetError());
        return nullptr;
    }
    cache[file] = sound;
    return sound;
}

Mix_Chunk* AudioEngine::loadEffect(const std::string& file) {
    return loadCached(effects_, file, [](const char* path) { return Mix_LoadWAV(path); }, "sound");
}

Mix_Music* AudioEngine::loadMusic(const std::string& file) {
    return loadCached(music_, file, Mix_LoadMUS, "music");
}

void AudioEngine::preloadMusic(const std::string& file) {
    if (ensureDevice()) loadMusic(file);
    else resolve(file);
}

void AudioEngine::playMusic(const std::string& file, bool loop) {
    if (ensureDevice()) {
        Mix_Music* music = loadMusic(file);
        if (!music) return;
        if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
            logError("audio: cannot play music " + file + ": " + Mix_GetError());
            return;
        }
    } else if (resolve(file).empty()) {
        return;
    }
    musicRequested_ = true;
    record_.push_back({SoundRecord::Music, file, loop, 1.0f, 0.0f, 1.0f, 0});
}

void AudioEngine::stopMusic() {
    if (device_ == Device::Open) Mix_HaltMusic();
    musicRequested_ = false;
}

bool AudioEngine::isMusicPlaying() const {
    if (device_ == Device::Open) return Mix_PlayingMusic() != 0;
    return musicRequested_;
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (ensureDevice()) loadEffect(file);
    else resolve(file);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    unsigned id = nextId_;
    if (ensureDevice()) {
        Mix_Chunk* chunk = loadEffect(file);
        if (!chunk) return 0;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            // Every channel is busy: make room rather than drop the sound.
            Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (channel < 0) {
            logError("audio: cannot play sound " + file + ": " + Mix_GetError());
            return 0;
        }
        Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        float p = std::clamp(pan, -1.0f, 1.0f);
        Mix_SetPanning(channel, panVolume(1.0f - p), panVolume(1.0f + p));
        channelOwners_[channel] = id;
    } else {
        if (resolve(file).empty()) return 0;
        if (loop) silentLoops_.insert(id);
    }
    ++nextId_;
    if (nextId_ == 0) nextId_ = 1;
    record_.push_back({SoundRecord::Effect, file, loop, pitch, pan, gain, id});
    return id;
}

int AudioEngine::channelOf(unsigned id) const {
    for (const auto& [channel, owner] : channelOwners_)
        if (owner == id) return channel;
    return -1;
}

void AudioEngine::stopEffect(unsigned id) {
    silentLoops_.erase(id);
    int channel = channelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelOwners_.erase(channel);
}

void AudioEngine::stopAllEffects() {
    silentLoops_.clear();
    if (device_ == Device::Open) Mix_HaltChannel(-1);
    channelOwners_.clear();
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    if (id == 0) return false;
    if (device_ != Device::Open) return silentLoops_.count(id) != 0;
    int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine
