// The game's only call into the host Android activity.
#pragma once

class AdmobHelper {
public:
    // JNI class path of the host activity (a build setting).
    static const char* const AppActivityClassName;
    // Asks the activity for a full-screen advertisement; returns at once.
    static void displayInterstitial();
};
