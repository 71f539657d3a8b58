/*
 * Turns the command line into an Options value, or an error text and no value at the first
 * argument it cannot take. One pass over argv matches each argument against the known names;
 * options with a value pull in the following argument through a shared lambda, and sizes, counts
 * and renderer names go through small parsers that report failure by returning false. Settings
 * build on the defaults in Options, so a repeated option overrides its earlier value.
 */
#include "options.h"

#include <charconv>
#include <cstring>

namespace host {
namespace {

// The whole text must be a number. from_chars takes no leading blank or plus sign and stops at the
// first character that does not fit, so "12a" leaves ptr short of end and is refused; empty text
// and values too large for a long come back as an error code.
bool parseLong(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first "x": "800x600" gives 800 and 600, while "800x600x2" fails because "600x2" is
// not wholly a number. Both sides must lie in 1 to 16384, and width and height are written only
// once both have passed, so a refused size leaves them as they were.
bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !parseLong(text.substr(0, x), w) || !parseLong(text.substr(x + 1), h)) return false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    width = int(w);
    height = int(h);
    return true;
}

bool parseRenderer(const std::string& text, RendererChoice& choice) {
    if (text == "auto") choice = RendererChoice::Automatic;
    else if (text == "gpu") choice = RendererChoice::Gpu;
    else if (text == "software") choice = RendererChoice::Software;
    else return false;
    return true;
}

}  // namespace

const char* usageLine() {
    return "usage: zevrali [--headless] [--data-dir DIR] [--assets DIR] [--size WxH] [--mute] "
           "[--script FILE] [--frames N] [--renderer auto|gpu|software] [--gl-probe] [--verbose] [--help]";
}

const char* helpText() {
    return "  --headless       draw into an offscreen surface, no window, no sound device\n"
           "  --data-dir DIR   the writable folder (store, photos)\n"
           "  --assets DIR     the folder that holds res/\n"
           "  --size WxH       offscreen surface size (default 1136x640)\n"
           "  --mute           no sound: the silent audio backend, no device opened\n"
           "  --script FILE    play FILE headless with a virtual clock (see docs/scripts.md);\n"
           "                   - reads the commands from standard input as they come\n"
           "  --frames N       stop after N frames\n"
           "  --renderer R     how the window draws: auto (the default: SDL's accelerated\n"
           "                   renderer, but its software one when the only GL driver renders\n"
           "                   on the CPU), gpu (always the accelerated one) or software\n"
           "  --gl-probe       print the name of the display's GL renderer and stop\n"
           "  --verbose        print the debug lines too (D/...), not only information,\n"
           "                   warnings and errors\n"
           "  --help           this text\n";
}

std::optional<Options> parseOptions(int argc, const char* const argv[], std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i onto the value, so the loop's own ++i then steps past it. The next argument is
        // taken as it stands, even with a leading dash, which lets "--script -" through.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") options.headless = true;
        else if (arg == "--mute") options.mute = true;
        else if (arg == "--help" || arg == "-h") options.help = true;
        else if (arg == "--gl-probe") options.glProbe = true;
        else if (arg == "--verbose") options.verbose = true;
        else if (arg == "--data-dir") { if (!value(options.dataDir)) return std::nullopt; }
        else if (arg == "--assets") { if (!value(options.assets)) return std::nullopt; }
        else if (arg == "--script") { if (!value(options.script)) return std::nullopt; }
        else if (arg == "--size") {
            if (!value(text)) return std::nullopt;
            if (!parseSize(text, options.width, options.height)) {
                error = "--size wants WxH with positive numbers, got \"" + text + "\"";
                return std::nullopt;
            }
            options.sizeGiven = true;
        } else if (arg == "--frames") {
            if (!value(text)) return std::nullopt;
            // Zero is accepted, but a typed -1 is refused because that number is the default
            // meaning no limit.
            if (!parseLong(text, options.frames) || options.frames < 0) {
                error = "--frames wants a number of frames, got \"" + text + "\"";
                return std::nullopt;
            }
        } else if (arg == "--renderer") {
            if (!value(text)) return std::nullopt;
            if (!parseRenderer(text, options.renderer)) {
                error = "--renderer wants auto, gpu or software, got \"" + text + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    // Done after the loop so that a script means headless wherever the option stands on the line.
    if (!options.script.empty()) options.headless = true;
    return options;
}

}  // namespace host
