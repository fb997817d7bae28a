package desktophost.variants;

import desktophost.HostCalls;

/**
 * An older host: most methods are missing, two have other signatures, one fails, and its
 * native method has no counterpart in the game.
 */
public class StrippedActivity {
    public static void hideAd() { HostCalls.record("hideAd"); }
    public static void showAd() { HostCalls.record("showAd"); }
    public static void showMoreApps() { HostCalls.record("showMoreApps"); }
    public static void loadApp(String admobAppId) { HostCalls.record("loadApp", admobAppId); }
    public static void loadAdmob() { throw new IllegalStateException("no interstitial network"); }

    public native void AvailAd();

    public static void callNative(String method) {
        new StrippedActivity().AvailAd();
    }
}
