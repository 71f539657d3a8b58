// Background music and sound effects through SDL_mixer, with a record of every
// sound started so tests can see what played.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

struct SoundRecord {
    enum Kind { Music, Effect } kind = Effect;
    std::string file;  // as requested, before path resolution
    bool loop = false;
    // SDL_mixer cannot change pitch; it is kept here only.
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    unsigned id = 0;  // effects only; music is 0
};

// The audio device opens on first use. Without a device (no sound card) every
// call still works silently: sounds are recorded and the music's playing
// state follows the requests.
class AudioEngine {
public:
    static AudioEngine* instance();
    // Stops everything, frees the sounds and closes the device.
    static void end();

    void preloadMusic(const std::string& file);
    void playMusic(const std::string& file, bool loop = false);
    void stopMusic();
    bool isMusicPlaying() const;

    void preloadEffect(const std::string& file);
    // Returns the id of the started effect, or 0 when the sound is missing
    // or cannot be loaded (one log line names the file).
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    bool isEffectPlaying(unsigned id) const;

    // True when a real (or dummy-driver) device is open.
    bool hasDevice() const { return device_ == Device::Open; }

    const std::vector<SoundRecord>& record() const { return record_; }
    void clearRecord() { record_.clear(); }

    ~AudioEngine();

private:
    AudioEngine() = default;
    enum class Device { Unopened, Open, Unavailable };
    bool ensureDevice();
    std::string resolve(const std::string& file) const;
    template <class Sound, class Load>
    Sound* loadCached(std::map<std::string, Sound*>& cache, const std::string& file, Load load, const char* what);
    Mix_Chunk* loadEffect(const std::string& file);
    Mix_Music* loadMusic(const std::string& file);
    int channelOf(unsigned id) const;

    Device device_ = Device::Unopened;
    std::map<std::string, Mix_Chunk*> effects_;
    std::map<std::string, Mix_Music*> music_;
    std::map<int, unsigned> channelOwners_;
    std::set<unsigned> silentLoops_;  // looping effects requested while there is no device
    unsigned nextId_ = 1;
    bool musicRequested_ = false;
    std::vector<SoundRecord> record_;
};

}  // namespace engine
