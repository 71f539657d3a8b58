// Natives of the JVM test: reach into the loaded game library.
#include <jni.h>

#include "engine/scene.h"
#include "shell/admob_helper.h"

extern "C" JNIEXPORT jboolean JNICALL Java_StartupProbe_applicationCreated(JNIEnv*, jclass) {
    return engine::Application::instance() != nullptr;
}

extern "C" JNIEXPORT void JNICALL Java_StartupProbe_displayInterstitial(JNIEnv*, jclass) {
    AdmobHelper::displayInterstitial();
}
