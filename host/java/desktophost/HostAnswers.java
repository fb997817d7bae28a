package desktophost;

/**
 * What the desktop host does on its own when the game asks, as a device's host would. Answers
 * go back through the activity's native methods from a Java thread of the host's own, and
 * reach the game at the start of its next frame.
 */
public final class HostAnswers {
    /** Calls one of the activity's native methods from a new Java thread and waits for it. */
    @FunctionalInterface
    public interface NativeCaller {
        void callFromNewThread(String method) throws InterruptedException;
    }

    private static volatile boolean closeAppRequested = false;
    private static volatile boolean appClosed = false;

    private HostAnswers() {}

    /** isAvailAd: whether an interstitial is ready. */
    public static void interstitialQuery(NativeCaller activity) {
        answer(activity, HostSettings.isInterstitialReady() ? "AvailAd" : "NotAvailAd");
    }

    /** setValueForCheckScreen: "closeApp" asks to close the application after the next interstitial. */
    public static void checkScreen(String command) {
        closeAppRequested = "closeApp".equals(command);
    }

    /** loadAdmob, loadChartboost: a ready interstitial shows; after "closeApp" the host closes the app. */
    public static void interstitialRequest() {
        if (!HostSettings.isInterstitialReady() || !closeAppRequested) {
            return;
        }
        closeAppRequested = false;  // spent on this interstitial, whether the host closes the app or not
        if (!HostSettings.closesApp()) {
            return;
        }
        appClosed = true;
        Device.finishRunning();
    }

    /** Whether the host closed the application since the last take (the runner's end of the game). */
    public static boolean takeAppClosed() {
        boolean closed = appClosed;
        appClosed = false;
        return closed;
    }

    /** loadAdcolony_Reward: the video plays and is reported when watched, or there is none to show. */
    public static void rewardedVideoRequest(NativeCaller activity) {
        if (!HostSettings.isVideoReady()) {
            answer(activity, "myInternetMessage");
        } else if (HostSettings.isVideoWatched()) {
            answer(activity, "myCppFunction");
        }
    }

    private static void answer(NativeCaller activity, String method) {
        try {
            activity.callFromNewThread(method);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
