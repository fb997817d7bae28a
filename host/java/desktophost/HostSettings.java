package desktophost;

import java.util.List;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

/**
 * How the desktop host answers, like a device with or without an advertisement to show. A
 * test or the runner chooses; any of them may change while the game runs. The defaults are a
 * device that is offline and has no advertisement ready.
 */
public final class HostSettings {
    private static volatile boolean online = false;
    private static volatile boolean interstitialReady = false;
    private static volatile boolean videoReady = false;
    private static volatile boolean videoWatched = true;
    private static volatile boolean closesApp = true;
    private static volatile List<String> startCalls = List.of("initGameViaNative");
    private static final Set<String> lacking = ConcurrentHashMap.newKeySet();

    private HostSettings() {}

    /** All answers at once (the native side sets them in one call); the host has every method again. */
    public static void apply(boolean online, boolean interstitialReady, boolean videoReady, boolean videoWatched,
            boolean closesApp) {
        lacking.clear();
        HostSettings.online = online;
        HostSettings.interstitialReady = interstitialReady;
        HostSettings.videoReady = videoReady;
        HostSettings.videoWatched = videoWatched;
        HostSettings.closesApp = closesApp;
    }

    /** What the connectivity test answers. */
    public static void setOnline(boolean value) { online = value; }
    public static boolean isOnline() { return online; }

    /** An interstitial is loaded: isAvailAd answers AvailAd, and loadAdmob or loadChartboost show it. */
    public static void setInterstitialReady(boolean value) { interstitialReady = value; }
    public static boolean isInterstitialReady() { return interstitialReady; }

    /** A rewarded video is loaded; without one, loadAdcolony_Reward answers myInternetMessage. */
    public static void setVideoReady(boolean value) { videoReady = value; }
    public static boolean isVideoReady() { return videoReady; }

    /** The player watches the video to its end, so the host reports it with myCppFunction. */
    public static void setVideoWatched(boolean value) { videoWatched = value; }
    public static boolean isVideoWatched() { return videoWatched; }

    /** After "closeApp", the host closes the application once its interstitial has shown. */
    public static void setClosesApp(boolean value) { closesApp = value; }
    public static boolean closesApp() { return closesApp; }

    /**
     * From now on the host has no Java method of that name, as an older host build: a call to
     * it does nothing and is not recorded (HostCalls.received), as when the game finds no method.
     */
    public static void lack(String method) { lacking.add(method); }
    public static boolean lacks(String method) { return lacking.contains(method); }

    /** The native methods the host calls right after it has loaded the library, in order. */
    public static void setStartCalls(List<String> methods) { startCalls = List.copyOf(methods); }
    public static List<String> startCalls() { return startCalls; }
}
