#include <cstdio>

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

char levelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return 'D';
        case LogLevel::Info: return 'I';
        case LogLevel::Warn: return 'W';
        case LogLevel::Error: return 'E';
    }
    return 'D';
}

}  // namespace

void setLogSink(LogSink s) { sink() = std::move(s); }

void log(LogLevel level, const std::string& tag, const std::string& text) {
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
