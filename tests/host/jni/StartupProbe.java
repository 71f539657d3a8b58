import java.lang.reflect.Field;

// Loads the game the way the Android activity does and checks that its
// start-up entry ran and that its advertisement call reaches the activity.
public class StartupProbe {
    private static native boolean applicationCreated();
    private static native void displayInterstitial();

    public static void main(String[] args) throws Exception {
        Class<?> activity = Class.forName(args[0]);
        System.loadLibrary("zevrali_native");
        System.loadLibrary("zevrali_startup_probe");
        if (!applicationCreated()) fail("the start-up entry created no application object");
        displayInterstitial();
        Field count = activity.getField("interstitials");
        if (count.getInt(null) != 1) fail("displayInterstitial was called " + count.getInt(null) + " times");
        System.err.flush();
        System.out.println("interstitial reached " + activity.getSimpleName());
    }

    private static void fail(String why) {
        System.out.println("FAILED: " + why);
        System.exit(1);
    }
}
