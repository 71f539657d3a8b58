// Stands in for the device until it opens: keeps what is asked for and plays
// it there once the device is open, so that opening the device can wait (for
// the window's first frame) without a sound asked for meanwhile being lost.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "audio/backend.h"

namespace engine::audio {

class WaitingBackend : public Backend {
public:
    bool hasDevice() const override { return false; }

    void preloadMusic(const std::string& file, const std::string& path) override { musicToLoad_[file] = path; }
    bool playMusic(const std::string& file, const std::string& path, bool loop) override;
    void stopMusic() override { music_.reset(); }
    bool isMusicPlaying() const override { return music_.has_value(); }

    void preloadEffect(const std::string& file, const std::string& path) override { effectsToLoad_[file] = path; }
    bool isEffectLoaded(const std::string&) const override { return false; }
    // A one-shot effect counts as playing until it has played on the device.
    bool playEffect(unsigned id, const std::string& file, const std::string& path, bool loop, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override { effects_.erase(id); }
    void stopAllEffects() override { effects_.clear(); }
    bool isEffectPlaying(unsigned id) const override { return effects_.count(id) != 0; }

    // Loads what was preloaded, starts the music and the effects still asked
    // for, in the order they were asked for and under the same ids.
    void playOn(Backend& device) const;

private:
    struct Music {
        std::string file, path;
        bool loop = false;
    };
    struct Effect {
        std::string file, path;
        bool loop = false;
        float pan = 0.0f, gain = 1.0f;
    };

    std::map<std::string, std::string> musicToLoad_, effectsToLoad_;
    std::optional<Music> music_;
    std::map<unsigned, Effect> effects_;  // ids grow, so this is the order asked for
};

}  // namespace engine::audio
