/*
 * Drains SDL's event queue and passes each input on to the engine in design coordinates. The mouse
 * is touch 0 and fingers are touches from 1 up, so both can be down at once. Window events go
 * through the host's mapping function, which decides whether they mean background, foreground or
 * redraw. Flags kept between calls make a drag need a press first and let each background change
 * reach the application once.
 */
#include "input_pump.h"

#include <utility>

#include "engine/event.h"
#include "engine/scene.h"

namespace host {

using engine::Director;
using engine::EventDispatcher;
using engine::Vec2;

namespace {

// Keeps the low 16 bits of SDL's 64-bit id and adds 1, so the result runs from 1 to 65536 and
// cannot be the mouse's 0. Ids 3 and 0x10003 both give 4.
int fingerId(const SDL_TouchFingerEvent& finger) { return 1 + int(finger.fingerId & 0xffff); }

}  // namespace

InputPump::InputPump(SDL_Window* window, Meaning meaning) : window_(window), meaning_(meaning) {}

bool InputPump::pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Events queued behind the quit stay unhandled.
        if (event.type == SDL_QUIT) return false;
        handle(event);
    }
    return true;
}

bool InputPump::takeRedraw() { return std::exchange(redraw_, false); }

Vec2 InputPump::toDesign(float px, float py) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    engine::View* view = Director::instance().view();
    // Refreshed at each conversion, so a position is mapped with the window's present size even
    // just after a resize.
    view->setFrameSize(engine::Size(float(w), float(h)));
    return view->screenToDesign(Vec2(px, py));
}

Vec2 InputPump::fingerToDesign(const SDL_TouchFingerEvent& finger) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide becomes 400.
    return toDesign(finger.x * float(w), finger.y * float(h));
}

void InputPump::handle(const SDL_Event& event) {
    EventDispatcher& events = EventDispatcher::instance();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches; without the second test one finger would
            // begin both touch 0 and its own.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                events.dispatchTouchBegan(0, toDesign(float(event.button.x), float(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID)
                events.dispatchTouchMoved(0, toDesign(float(event.motion.x), float(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (mouseDown_ && event.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = false;
                events.dispatchTouchEnded(0, toDesign(float(event.button.x), float(event.button.y)));
            }
            break;
        case SDL_FINGERDOWN: events.dispatchTouchBegan(fingerId(event.tfinger), fingerToDesign(event.tfinger)); break;
        case SDL_FINGERMOTION: events.dispatchTouchMoved(fingerId(event.tfinger), fingerToDesign(event.tfinger)); break;
        case SDL_FINGERUP: events.dispatchTouchEnded(fingerId(event.tfinger), fingerToDesign(event.tfinger)); break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) sendBackKey();
            break;
        case SDL_WINDOWEVENT: lifecycle(event.window.event); break;
        default: break;
    }
}

void InputPump::lifecycle(Uint8 windowEvent) {
    engine::Application* app = engine::Application::instance();
    if (!app) return;
    switch (meaning_(windowEvent)) {
        case WindowChange::Background:
            // The exchange returns the old flag, so two Background events in a row call
            // enterBackground once.
            if (!std::exchange(inBackground_, true)) app->enterBackground();
            break;
        case WindowChange::Foreground:
            if (std::exchange(inBackground_, false)) app->enterForeground();
            // Set even when the game was never in the background.
            redraw_ = true;
            break;
        case WindowChange::Redraw: redraw_ = true; break;
        case WindowChange::None: break;
    }
}

// Sends press and release together; handle calls it on key up, so a held key with its repeats
// counts as one back.
void sendBackKey() {
    EventDispatcher& events = EventDispatcher::instance();
    events.dispatchKeyPressed(engine::KeyCode::Back);
    events.dispatchKeyReleased(engine::KeyCode::Back);
}

}  // namespace host
