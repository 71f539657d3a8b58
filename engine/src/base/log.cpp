#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {
namespace {

LogSink& sink() {
    static LogSink s;
    return s;
}

// Read by whichever thread logs; set once by the host before the game starts.
std::atomic<LogLevel> lowestPrinted{LogLevel::Debug};

char levelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return 'D';
        case LogLevel::Info: return 'I';
        case LogLevel::Warn: return 'W';
        case LogLevel::Error: return 'E';
    }
    return 'D';
}

// Bytes of a UTF-8 character starting at `at`, or 0 when none starts there.
size_t utf8Length(const std::string& text, size_t at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char first = byte(at);
    size_t length = first >= 0xF0 && first <= 0xF4 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
    if (first >= 0xF8 || length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}

// The line as pieces that are each shown whole: a printable character or
// the escape of a byte that is none (a control byte, broken UTF-8).
std::vector<std::string> printablePieces(const std::string& text) {
    std::vector<std::string> pieces;
    pieces.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            pieces.emplace_back(1, text[at++]);
        } else if (size_t length = byte >= 0x80 ? utf8Length(text, at) : 0) {
            pieces.push_back(text.substr(at, length));
            at += length;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            pieces.emplace_back(escaped);
            ++at;
        }
    }
    return pieces;
}

}  // namespace

std::string printableLogText(const std::string& text) {
    constexpr size_t kHead = 600, kTail = 200;
    std::vector<std::string> pieces = printablePieces(text);
    std::string out;
    // A value of megabytes (a broken file's content) keeps its start and end.
    bool cut = pieces.size() > kHead + kTail + 100;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (cut && i == kHead) {
            out += " [... " + std::to_string(pieces.size() - kHead - kTail) + " characters left out ...] ";
            i = pieces.size() - kTail;
        }
        out += pieces[i];
    }
    return out;
}

void setLogSink(LogSink s) { sink() = std::move(s); }

void setLowestPrintedLevel(LogLevel lowest) { lowestPrinted = lowest; }

void log(LogLevel level, const std::string& tag, const std::string& raw) {
    if (!sink() && level < lowestPrinted) return;
    const std::string text = printableLogText(raw);
    if (sink()) {
        sink()(level, tag, text);
        return;
    }
#ifdef __ANDROID__
    static const int priorities[] = {ANDROID_LOG_DEBUG, ANDROID_LOG_INFO, ANDROID_LOG_WARN, ANDROID_LOG_ERROR};
    __android_log_print(priorities[static_cast<int>(level)], tag.c_str(), "%s", text.c_str());
#else
    std::fprintf(stderr, "%c/%s: %s\n", levelLetter(level), tag.c_str(), text.c_str());
#endif
}

}  // namespace engine
