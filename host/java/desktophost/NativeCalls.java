package desktophost;

/** Loads the game's native library and calls into it the way the device's host does. */
public final class NativeCalls {
    private static boolean loaded = false;

    private NativeCalls() {}

    /**
     * Loads "game_native" once. An executable that carries the game's native methods itself
     * answers for that name; otherwise the library is looked up on java.library.path.
     */
    public static synchronized void loadGameLibrary() {
        if (loaded) {
            return;
        }
        try {
            System.loadLibrary("game_native");
            loaded = true;
        } catch (UnsatisfiedLinkError e) {
            // The host's calls still work and are recorded; its native calls will fail.
            System.err.println("desktop host: the game library is not available: " + e.getMessage());
        }
    }

    /** Runs a call on a new Java thread and waits for it, passing on what it threw. */
    public static void onNewThread(String name, Runnable call) throws InterruptedException {
        Throwable[] failure = new Throwable[1];
        Thread thread = new Thread(() -> {
            try {
                call.run();
            } catch (Throwable e) {
                failure[0] = e;
            }
        }, "host-" + name);
        thread.start();
        thread.join();
        if (failure[0] != null) {
            throw new RuntimeException("native call " + name + " failed", failure[0]);
        }
    }
}
