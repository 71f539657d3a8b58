// Background music and sound effects. A real backend (SDL_mixer) and a silent
// one sit side by side behind one interface; the silent one takes over when
// there is no audio device. On request the engine keeps a bounded record of
// the sounds started, which tests and scripts read.
//
//     AudioEngine& audio = AudioEngine::instance();
//     audio.playMusic("sound/bg.mp3", true);
//     unsigned id = audio.playEffect("sound/btn.mp3");
//     audio.stopEffect(id);
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

namespace audio {
class Backend;
class WaitingBackend;
}

struct SoundRecord {
    enum Kind { Music, Effect } kind = Effect;
    std::string file;  // as requested, before path resolution
    bool loop = false;
    // SDL_mixer cannot change pitch; it is kept here only.
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    unsigned id = 0;  // effects only; music is 0
    // Counts every sound started since the engine started, from 1, whether
    // recorded or not; dropping old records or clearing does not change it.
    unsigned long number = 0;
};

// The audio device opens on first use. Without a device (no sound card) every
// call still works silently: the music's playing state follows the requests
// and looping effects play until they are stopped.
class AudioEngine {
public:
    static AudioEngine& instance();
    // Stops everything, frees the sounds, closes the device and drops the record.
    static void shutDown();
    // From now on sounds go to the silent backend (a host without sound);
    // stops what plays on the device. Ids and the record carry on.
    void useSilentBackend();
    // The device is not opened on first use but by openDevice(); sounds asked
    // for until then are kept and start on the device when it opens. A window
    // opens it after its first frame, which then does not wait for the sound
    // system's start. Has no effect once a backend is chosen.
    void openDeviceLater();
    // Opens the device now, unless a backend is already chosen, and starts
    // the sounds asked for while it waited.
    void openDevice();

    void preloadMusic(const std::string& file);
    void playMusic(const std::string& file, bool loop = false);
    void stopMusic();
    bool isMusicPlaying() const;

    // Decodes the effect now, so that playing it later only starts it.
    void preloadEffect(const std::string& file);
    // True once the effect is decoded and held on the device (never on the
    // silent backend, which decodes nothing).
    bool isEffectLoaded(const std::string& file) const;
    // Returns the id of the started effect, or 0 when the sound is missing
    // or cannot be loaded (one log line names the file).
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    bool isEffectPlaying(unsigned id) const;

    // True when a real (or dummy-driver) device is open.
    bool hasDevice() const;

    // Keeps the last `limit` sounds started, oldest first; 0 (the default)
    // keeps none, so a normal run records nothing.
    void setRecordLimit(size_t limit);
    size_t recordLimit() const { return recordLimit_; }
    const std::deque<SoundRecord>& record() const { return record_; }
    // The kept records numbered after `number`, oldest first.
    std::vector<SoundRecord> recordAfter(unsigned long number) const;
    // Sounds started so far, which is also the number of the latest one.
    unsigned long soundsStarted() const { return started_; }
    void clearRecord() { record_.clear(); }

    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine();
    audio::Backend& backend();
    void remember(SoundRecord record);
    std::string resolve(const std::string& file);

    std::unique_ptr<audio::Backend> backend_;  // chosen on first use
    audio::WaitingBackend* waiting_ = nullptr;  // backend_ while the device waits to open
    unsigned nextId_ = 1;
    size_t recordLimit_ = 0;
    unsigned long started_ = 0;
    std::deque<SoundRecord> record_;
    std::set<std::string> missingReported_;
};

}  // namespace engine
