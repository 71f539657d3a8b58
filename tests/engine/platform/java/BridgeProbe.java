package org.zevrali.probe;

// Stands in for the host activity: counts the calls that reach it.
public class BridgeProbe {
    public static int interstitialCalls = 0;
    public static String lastThread = "";

    public static void displayInterstitial() {
        interstitialCalls++;
        lastThread = Thread.currentThread().getName();
    }

    public static void failing() {
        throw new IllegalStateException("probe refused");
    }

    public void instanceOnly() {}
}
