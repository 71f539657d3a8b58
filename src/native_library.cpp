// The shared library the Android activity loads with System.loadLibrary: the
// whole game, whose start-up entry JNI_OnLoad runs at the load.
