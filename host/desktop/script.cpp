/*
 * Plays a text script against the game through a testing Driver, one command a line, and stops at
 * the first failure. runScript reads a line, splits it into words and hands them to a Runner,
 * which looks the verb up in a table and calls the matching method. Methods check their word
 * count, resolve targets and numbers, then act on the driver or compare the engine's state with
 * what the script expects. A mismatch travels as a thrown Failure back to runScript, which adds
 * the line number and the command. One Runner serves the whole script, because sound checks
 * remember how far earlier ones had read.
 */
#include "script.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/capture.h"
#include "engine/store.h"
#include "engine/testing.h"
#include "engine/ui.h"

namespace host {
namespace {

using engine::Vec2;
using engine::testing::Driver;

// A failed command: what was expected, what was found.
struct Failure {
    std::string message;
};

// Splits at any run of white space, so indentation, tabs and the carriage return of a Windows line
// ending vanish. Quotes mean nothing here: a quoted value with a space in it arrives as several
// words and is put together again by joined.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Takes the words from `from` up to but not including `to`, cut off at the end of the list, with
// one space between them however wide the gap was in the script.
std::string joined(const std::vector<std::string>& w, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < w.size(); ++i) out += (out.empty() ? "" : " ") + w[i];
    return out;
}

// Input quoted in a message: a line of megabytes shows as its first 200 characters.
std::string shown(const std::string& text) {
    constexpr size_t kLimit = 200;
    return text.size() <= kLimit ? text : text.substr(0, kLimit) + "... (" + std::to_string(text.size()) + " characters)";
}

std::string inQuotes(const std::string& text) { return '"' + shown(text) + '"'; }

// The read must also have reached the end of the text: "12" does, while "12a" and "5 6" stop early
// and are refused. Callers use `out` only after a true result.
bool isNumber(const std::string& text, double& out) {
    std::istringstream in(text);
    in >> out;
    return !in.fail() && in.eof();
}

class Runner {
public:
    explicit Runner(Driver& driver) : driver_(driver) {}

    // Expects at least one word, which runScript sees to by skipping blank lines. Once the
    // director has ended only `expect` still runs, so a script can check the final state.
    void run(const std::vector<std::string>& w) {
        const std::string& verb = w[0];
        // What the last frame left to the workers is done by the next
        // command on a quick device: an `expect file` finds the photo the
        // frame before it took, whatever the machine's speed or load.
        Driver::finishBackgroundWork();
        if (engine::Director::instance().hasEnded() && verb != "expect")
            fail("the game to be running", "the director has ended");
        auto it = commands().find(verb);
        if (it == commands().end()) fail("a known command", inQuotes(verb));
        (this->*(it->second))(w);
    }

private:
    using Command = void (Runner::*)(const std::vector<std::string>&);

    // The table is built on the first call and shared afterwards. A method gets the whole line
    // with the verb at index 0, so its arguments start at index 1; a new command needs an entry
    // here and a method of the same signature.
    static const std::map<std::string, Command>& commands() {
        static const std::map<std::string, Command> table = {
            {"wait", &Runner::wait},       {"frames", &Runner::frames}, {"tap", &Runner::tap},
            {"press", &Runner::press},     {"move", &Runner::move},     {"release", &Runner::release},
            {"cancel", &Runner::cancel},   {"drag", &Runner::drag},     {"key", &Runner::key},
            {"background", &Runner::background}, {"foreground", &Runner::foreground},
            {"set", &Runner::set},         {"shot", &Runner::shot},       {"dump", &Runner::dump},     {"expect", &Runner::expect},
            {"until", &Runner::until},
        };
        return table;
    }

    // Leaves the command by throwing, so code after a call can rely on the condition that was
    // checked, and keyValue can end in a call to it without returning anything.
    [[noreturn]] static void fail(const std::string& expected, const std::string& found) {
        throw Failure{"expected " + expected + ", found " + found};
    }

    // The limits count the verb as a word, but the message leaves it out: `tap` allows 2 to 3
    // words, so four words give "expected 1 or 2 argument(s), found 3".
    static void arity(const std::vector<std::string>& w, size_t min, size_t max) {
        if (w.size() >= min && w.size() <= max) return;
        std::string wanted = std::to_string(min - 1);
        if (max > min) wanted += (max == min + 1 ? " or " : " to ") + std::to_string(max - 1);
        fail(wanted + " argument(s)", std::to_string(w.size() - 1));
    }

    // A target: "X Y" in design points, or a node path.
    Vec2 target(const std::vector<std::string>& w, size_t from, size_t to) {
        // Two words must both be numbers and one word is a node path; any other count fails,
        // including none, as in a drag with nothing before its "to".
        double x, y;
        if (to - from == 2 && isNumber(w[from], x) && isNumber(w[from + 1], y)) return Vec2(float(x), float(y));
        if (to - from != 1) fail("X Y or a node path", inQuotes(joined(w, from, to)));
        engine::Node* node = driver_.findVisible(w[from]);
        // The second search only serves the message, telling a path that matches nothing from one
        // whose matches are all hidden.
        if (!node) fail("a visible node " + inQuotes(w[from]), driver_.findAll(w[from]).empty() ? "none" : "only hidden ones");
        return Driver::worldCentre(node);
    }

    // One command advances at most a day of game time, so a typo cannot keep
    // a run busy for days.
    static constexpr double kLongestSeconds = 24 * 60 * 60;

    static double seconds(const std::string& text) {
        double value;
        // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
        if (!isNumber(text, value) || !(value >= 0 && value <= kLongestSeconds))
            fail("seconds from 0 to 86400 (24 hours of game time)", inQuotes(text));
        return value;
    }

    static int frameCount(const std::string& text) {
        // The same one-day limit counted in frames: with a frame interval of 1/60 s it is 5184000,
        // which fits the int returned below.
        double largest = std::round(kLongestSeconds / engine::Director::instance().frameInterval());
        double value;
        if (!isNumber(text, value) || !(value >= 0 && value <= largest))
            fail("frames from 0 to " + std::to_string(long(largest)) + " (24 hours of game time)", inQuotes(text));
        if (value != std::floor(value)) fail("a whole number of frames", inQuotes(text));
        return int(value);
    }

    void wait(const std::vector<std::string>& w) {
        arity(w, 2, 2);
        // Rounds to the nearest frame: at 1/60 s a wait of 0.5 is 30 frames, 0.01 is 0.6 and
        // becomes one, and 0.005 is 0.3 and becomes none.
        advance(int(std::lround(seconds(w[1]) / engine::Director::instance().frameInterval())));
    }
    void frames(const std::vector<std::string>& w) { arity(w, 2, 2); advance(frameCount(w[1])); }
    // Goes one frame at a time so that a stop request is noticed between frames, not after the
    // whole wait.
    void advance(int count) {
        for (int i = 0; i < count && !driver_.stopRequested(); ++i) driver_.frames(1);
    }
    void tap(const std::vector<std::string>& w) { arity(w, 2, 3); driver_.tap(target(w, 1, w.size())); }
    void press(const std::vector<std::string>& w) { arity(w, 2, 3); driver_.press(target(w, 1, w.size())); }
    void move(const std::vector<std::string>& w) {
        arity(w, 2, 3);
        // Moving, releasing and cancelling need an earlier `press` that is still down; without one
        // the command fails before it reaches the driver.
        if (!driver_.touching()) fail("a pressed touch", "none");
        driver_.move(target(w, 1, w.size()));
    }
    void release(const std::vector<std::string>& w) {
        arity(w, 1, 1);
        if (!driver_.touching()) fail("a pressed touch", "none");
        driver_.release();
    }
    void cancel(const std::vector<std::string>& w) {
        arity(w, 1, 1);
        if (!driver_.touching()) fail("a pressed touch", "none");
        driver_.cancel();
    }
    // The first word "to" parts the two targets. In "drag 10 20 to 30 40 2" three words follow it,
    // so the last is the duration; in "drag a to b 2" two follow and only the second is a number,
    // so it is again the duration; in "drag a to 30 40" both are numbers, so they are a point and
    // the drag lasts 0.5 s.
    void drag(const std::vector<std::string>& w) {
        size_t to = 1;
        while (to < w.size() && w[to] != "to") ++to;
        if (to == w.size()) fail("drag T1 to T2 [S]", "no \"to\"");
        Vec2 from = target(w, 1, to);
        size_t end = w.size();
        double duration = 0.5, value;
        // A trailing number is the duration unless it is the Y of an "X Y" target.
        if (end - (to + 1) == 2 && isNumber(w[end - 1], value) && !isNumber(w[to + 1], value)) {
            duration = seconds(w[end - 1]);
            --end;
        } else if (end - (to + 1) == 3) {
            duration = seconds(w[end - 1]);
            --end;
        }
        // Both targets are worked out before the touch begins, so a node at the far end is aimed
        // at where it stood then, even if the drag moves it.
        driver_.drag(from, target(w, to + 1, end), duration);
    }
    // Frame by frame until some match of the path is visible, so a script can
    // wait for what a timeline's frame event shows without knowing its frame rate.
    void until(const std::vector<std::string>& w) {
        arity(w, 3, 4);
        if (w[1] != "visible") fail("until visible P [S]", joined(w, 0, w.size()));
        std::string limit = w.size() == 4 ? w[3] : "10";
        long frames = std::lround(seconds(limit) / engine::Director::instance().frameInterval());
        // The path is looked up before a frame is run, so a node already visible costs no time and
        // a limit of 0 still checks once. With the default 10 s and 1/60 s frames, up to 600
        // frames pass before the failure.
        for (long frame = 0; !driver_.findVisible(w[2]); ++frame) {
            if (frame == frames || engine::Director::instance().hasEnded())
                fail(w[2] + " visible within " + limit + " s",
                     driver_.findAll(w[2]).empty() ? "no such node" : "it hidden");
            driver_.frames(1);
        }
    }
    void key(const std::vector<std::string>& w) {
        arity(w, 2, 2);
        if (w[1] != "back") fail("key back", "key " + shown(w[1]));
        driver_.keyBack();
    }
    void background(const std::vector<std::string>& w) { arity(w, 1, 1); driver_.background(); }
    void foreground(const std::vector<std::string>& w) { arity(w, 1, 1); driver_.foreground(); }
    void shot(const std::vector<std::string>& w) {
        arity(w, 2, 2);
        if (!driver_.shot(w[1])) fail("the frame written to " + shown(w[1]), "the capture failed");
    }
    // Closing flushes: a full disk shows only there.
    void dump(const std::vector<std::string>& w) {
        arity(w, 2, 2);
        std::ofstream out(w[1]);
        out << driver_.dump();
        out.close();
        if (out) return;
        // Taken before the file system calls below, which may change errno.
        std::string reason = std::strerror(errno);
        std::error_code ec;
        // Removes a half-written dump, but only a regular file, so a device or pipe named as the
        // output stays in place. The error_code forms keep a second failure from throwing over the
        // first.
        if (std::filesystem::is_regular_file(w[1], ec)) std::filesystem::remove(w[1], ec);
        fail("the tree written to " + shown(w[1]), "a write error (" + reason + ")");
    }

    // set key NAME VALUE: VALUE as `expect key` reads it, written through the store.
    void set(const std::vector<std::string>& w) {
        // The length test comes first, so w[1] is read only when it exists. Words from the fourth
        // on form the value, which lets a quoted string hold spaces.
        if (w.size() < 4 || w[1] != "key") fail("set key NAME VALUE", shown(joined(w, 0, w.size())));
        const char* key = w[2].c_str();
        KeyValue value = keyValue(joined(w, 3, w.size()));
        auto& store = engine::Store::instance();
        // The way the value is written picks the store's type: 5 goes in as an integer, "5" in
        // quotes as a string.
        if (value.type == KeyValue::Bool) store.setBool(key, value.flag);
        else if (value.type == KeyValue::Integer) store.setInt(key, value.number);
        else store.setString(key, value.text);
    }

    // The second word picks the check. A check that holds simply returns and the script goes on;
    // one that does not ends in fail with what was found instead.
    void expect(const std::vector<std::string>& w) {
        if (w.size() < 2) fail("expect WHAT ...", "nothing");
        const std::string& what = w[1];
        engine::Director& director = engine::Director::instance();
        if (what == "scene") {
            arity(w, 3, 3);
            if (driver_.screenName() != w[2]) fail("scene " + shown(w[2]), "scene " + driver_.screenName());
        } else if (what == "visible") {
            arity(w, 3, 3);
            if (!driver_.findVisible(w[2])) fail(shown(w[2]) + " visible", driver_.findAll(w[2]).empty() ? "no such node" : "it hidden");
        } else if (what == "hidden") {
            arity(w, 3, 3);
            if (driver_.findVisible(w[2])) fail(shown(w[2]) + " hidden", "it visible");
        } else if (what == "missing") {
            arity(w, 3, 3);
            if (!driver_.findAll(w[2]).empty()) fail(shown(w[2]) + " missing", "it in the tree");
        } else if (what == "key") {
            expectKey(w);
        } else if (what == "played") {
            arity(w, 3, 3);
            expectPlayed(w[2]);
        } else if (what == "silent") {
            arity(w, 2, 2);
            expectPlayed("");
        } else if (what == "playing" || what == "stopped") {
            arity(w, 3, 3);
            bool sounding = loopSounding(w[2]);
            // One test serves both words: it fails when the wanted state and the found one differ,
            // so `stopped` fails exactly when a loop is sounding.
            if ((what == "playing") != sounding)
                fail(what == "playing" ? "a loop of " + shown(w[2]) + " sounding" : "no loop of " + shown(w[2]) + " sounding",
                     sounding ? "one sounding" : "none");
        } else if (what == "paused" || what == "running") {
            arity(w, 2, 2);
            bool paused = director.isPaused();
            if ((what == "paused") != paused) fail("the director " + what, paused ? "it paused" : "it running");
        } else if (what == "ended") {
            arity(w, 2, 2);
            if (!director.hasEnded()) fail("the director ended", "it still going");
        } else if (what == "picture") {
            arity(w, 4, 4);
            expectPicture(w[2], w[3]);
        } else if (what == "file") {
            arity(w, 3, 3);
            // The name is appended straight to the folder's text; no separator is added here.
            std::string path = engine::Files::instance().writableFolder() + w[2];
            if (!std::filesystem::is_regular_file(path)) fail("a file " + shown(path), "none");
        } else {
            fail("expect scene|visible|hidden|missing|key|played|silent|playing|stopped|paused|running|ended|file|picture", shown(what));
        }
    }

    // A key's value as scripts write it: true, false, an integer or a "string".
    struct KeyValue {
        // Tells which one of the fields below holds the value; the others keep their zero values.
        enum Type { Bool, Integer, String } type;
        bool flag = false;
        int number = 0;
        std::string text;
    };

    // Quoted text is tested before numbers, so "5" in quotes stays a string, and the length test
    // keeps a lone quote mark from counting as both ends. A number must be whole and fit an int:
    // 1e3 is read as 1000, while 2.5 and 2147483648 are refused.
    static KeyValue keyValue(const std::string& value) {
        double number;
        if (value == "true" || value == "false") return {KeyValue::Bool, value == "true", 0, {}};
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            return {KeyValue::String, false, 0, value.substr(1, value.size() - 2)};
        if (isNumber(value, number) && number == std::floor(number) && number >= INT_MIN && number <= INT_MAX)
            return {KeyValue::Integer, false, int(number), {}};
        fail("true, false, an integer or a \"string\"", shown(value));
    }

    // Because of the zero defaults, expecting false, 0 or "" also holds for a key that has no
    // value yet.
    void expectKey(const std::vector<std::string>& w) {
        if (w.size() < 4) fail("expect key NAME VALUE", shown(joined(w, 0, w.size())));
        const char* key = w[2].c_str();
        std::string written = joined(w, 3, w.size());
        KeyValue value = keyValue(written);
        auto& store = engine::Store::instance();
        std::string wanted = "key " + shown(w[2]) + " = " + shown(written);
        // Read as the game reads: with the type the value implies and its zero default.
        if (value.type == KeyValue::Bool) {
            bool got = store.getBool(key, false);
            if (got != value.flag) fail(wanted, got ? "true" : "false");
        } else if (value.type == KeyValue::String) {
            std::string got = store.getString(key, "");
            if (got != value.text) fail(wanted, inQuotes(got));
        } else {
            int got = store.getInt(key, 0);
            if (got != value.number) fail(wanted, std::to_string(got));
        }
    }

    // A sprite's image or a button's normal image: what the node shows at rest.
    static std::optional<std::string> pictureOf(const engine::Node* node) {
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) return sprite->imageName();
        if (auto* button = dynamic_cast<const engine::ui::Button*>(node)) return button->normalImage();
        // No value means the node is neither kind, which differs from an empty name: a picture
        // node with no picture set.
        return std::nullopt;
    }

    // The name the picture was given, or its end after a "/" (a photo's bare
    // file name for its full path in the data folder).
    static bool showsFile(const std::string& picture, const std::string& file) {
        // The slash is part of the comparison, so "a.jpg" matches "photos/a.jpg" but not
        // "photos/ba.jpg".
        return picture == file || (picture.size() > file.size() && picture.ends_with("/" + file));
    }

    // One visible match showing the file is enough. Hidden matches are passed over, and what the
    // other visible ones show is gathered for the failure message.
    void expectPicture(const std::string& path, const std::string& file) {
        std::string seen;
        for (engine::Node* node : driver_.findAll(path)) {
            if (!node->isVisibleInTree()) continue;
            std::optional<std::string> picture = pictureOf(node);
            if (picture && showsFile(*picture, file)) return;
            seen += (seen.empty() ? "" : ", ") + (picture ? (picture->empty() ? "no picture" : *picture) : "not a picture");
        }
        fail(shown(path) + " showing " + shown(file), seen.empty() ? "no visible " + shown(path) : seen);
    }

    // Whether a looping effect started from `file` is still sounding.
    static bool loopSounding(const std::string& file) {
        auto& audio = engine::AudioEngine::instance();
        // The record tells which sounds were started, not which still sound, so the engine is
        // asked about each matching loop by its id.
        for (const engine::SoundRecord& sound : audio.record())
            if (sound.kind == engine::SoundRecord::Effect && sound.loop && sound.file == file &&
                audio.isEffectPlaying(sound.id))
                return true;
        return false;
    }

    // `file` empty: nothing played since the last check.
    void expectPlayed(const std::string& file) {
        auto& audio = engine::AudioEngine::instance();
        // Without a record nothing would ever be heard and `expect silent` would hold by default,
        // so this counts as a failure.
        if (audio.recordLimit() == 0) fail("a record of the sounds (the driver's recordSounds)", "none kept");
        std::string heard;
        bool found = false;
        for (const engine::SoundRecord& sound : audio.recordAfter(soundsSeen_)) {
            heard += (heard.empty() ? "" : ", ") + sound.file;
            if (sound.file == file) found = true;
        }
        // Moved on before the verdict, so each check uses up the sounds it looked at: if a and b
        // both start, `expect played a` passes, and a following `expect played b` needs b to start
        // again.
        soundsSeen_ = audio.soundsStarted();
        if (file.empty() && !heard.empty()) fail("silence", heard);
        if (!file.empty() && !found) fail(shown(file) + " played", heard.empty() ? "silence" : heard);
    }

    // Borrowed from runScript's caller, not owned.
    Driver& driver_;
    // The engine's count of started sounds at the last check; zero makes the first check look back
    // to the start of the record.
    unsigned long soundsSeen_ = 0;
};

}  // namespace

int runScript(Driver& driver, std::istream& script, std::ostream& err) {
    Runner runner(driver);
    std::string line;
    // The number goes up for blank and comment lines too, so a reported line matches the one in an
    // editor. Reading line by line lets commands typed on standard input run as they come.
    for (int number = 1; std::getline(script, line); ++number) {
        // A byte-order mark some editors put first.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        std::vector<std::string> w = words(line);
        // A comment is a line whose first word begins with "#"; later on a line the sign is an
        // ordinary word.
        if (w.empty() || w[0][0] == '#') continue;
        try {
            runner.run(w);
            if (driver.stopRequested()) return kScriptStopped;
        } catch (const Failure& failure) {
            // A stop outranks a failure: the run then counts as interrupted and nothing is written
            // to `err`.
            if (driver.stopRequested()) return kScriptStopped;
            err << "script:" << number << ": " << shown(joined(w, 0, w.size())) << ": " << failure.message << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace host
