// Plays nothing but keeps the state a player would see: the music plays from
// its start until it is stopped, a looping effect until it is stopped, a
// one-shot effect is over at once.
#include <set>

#include "audio/backend.h"

namespace engine::audio {
namespace {

class SilentBackend : public Backend {
public:
    bool hasDevice() const override { return false; }

    void preloadMusic(const std::string&, const std::string&) override {}
    bool playMusic(const std::string&, const std::string&, bool) override {
        musicPlaying_ = true;
        return true;
    }
    void stopMusic() override { musicPlaying_ = false; }
    bool isMusicPlaying() const override { return musicPlaying_; }

    void preloadEffect(const std::string&, const std::string&) override {}
    bool isEffectLoaded(const std::string&) const override { return false; }
    bool playEffect(unsigned id, const std::string&, const std::string&, bool loop, float, float) override {
        if (loop) loops_.insert(id);
        return true;
    }
    void stopEffect(unsigned id) override { loops_.erase(id); }
    void stopAllEffects() override { loops_.clear(); }
    bool isEffectPlaying(unsigned id) const override { return loops_.count(id) != 0; }

private:
    bool musicPlaying_ = false;
    std::set<unsigned> loops_;
};

}  // namespace

std::unique_ptr<Backend> makeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace engine::audio
