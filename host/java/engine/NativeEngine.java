package engine;

/**
 * The engine's entry points in the game's native library, as the activity of a device calls
 * them: created once the surface has its size, then one frame at a time, with the input and
 * the life-cycle events in between. Every call comes from the one frame thread; input that
 * arrives elsewhere is handed to that thread first (as a device's view queues its events).
 * The library must be loaded (System.loadLibrary("game_native")) before the first call.
 */
public final class NativeEngine {
    /** The key code of the back key. */
    public static final int KEY_BACK = 6;

    private NativeEngine() {}

    /**
     * Starts the engine with a surface of {@code width} x {@code height} pixels, the game's
     * writable folder (created when missing) and the folder of its packaged assets, then
     * launches the game. Host calls that came before are delivered at the first frame.
     *
     * @throws IllegalArgumentException when a side is outside 1 to 8192 pixels or the writable
     *     folder is not named by an absolute path to a folder; the message says which value and
     *     why, and nothing starts
     */
    public static native void created(int width, int height, String writablePath, String assetPath);

    /** Plays one frame of 1/60 s. False once the game has asked to end (or no engine runs). */
    public static native boolean frame();

    /** A touch in view coordinates (pixels, origin top left); it takes effect in the next frame. */
    public static native void touchBegan(int id, float x, float y);
    public static native void touchMoved(int id, float x, float y);
    public static native void touchEnded(int id, float x, float y);
    public static native void touchCancelled(int id, float x, float y);

    /** A key was released ({@link #KEY_BACK}); it takes effect in the next frame. */
    public static native void keyReleased(int keyCode);

    /** The application went to the background (the settings are written out) or came back. */
    public static native void paused();
    public static native void resumed();

    /** The surface is gone: the engine ends (the settings are written out). */
    public static native void destroyed();

    /** For tests driving the game as a player: the running scene's name, or null. */
    public static native String runningScene();

    /**
     * For tests: {left, top, right, bottom} in view coordinates of the top-most node of that
     * name which is shown (visible with all its ancestors), or null when none is.
     */
    public static native float[] nodeBounds(String name);
}
