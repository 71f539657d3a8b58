#include "shell/admob_helper.h"

#include "engine/platform.h"

const char* const AdmobHelper::AppActivityClassName = ZEVRALI_ACTIVITY_CLASS;

void AdmobHelper::displayInterstitial() {
    // The bridge logs a missing class or method; the game goes on either way.
    engine::JavaBridge::callStaticVoid(AppActivityClassName, "displayInterstitial", "()V");
}
