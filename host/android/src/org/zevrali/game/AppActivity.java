package org.zevrali.game;

import android.app.Activity;
import android.os.Bundle;
import android.os.Handler;
import android.os.Looper;
import android.util.Log;

// The Android activity: loads the game library (whose JNI_OnLoad is the
// game's start-up entry) and answers the game's advertisement requests.
public class AppActivity extends Activity {
    private static final Handler uiThread = new Handler(Looper.getMainLooper());

    static {
        System.loadLibrary("zevrali_native");
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        // The engine's surface view and frame loop are attached here by the
        // Android port of the engine's host layer.
    }

    // Called by the game on its game thread; must return at once, so the
    // advertisement SDK's work moves to the UI thread.
    public static void displayInterstitial() {
        uiThread.post(() -> Log.d("AppActivity", "interstitial requested"));
    }
}
