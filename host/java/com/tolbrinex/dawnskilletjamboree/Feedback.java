package com.tolbrinex.dawnskilletjamboree;

import desktophost.NativeCalls;

/** Desktop stand-in for the host's feedback screen, which can end the game. */
public class Feedback {
    static {
        NativeCalls.loadGameLibrary();
    }

    public native void endGame();

    /** Calls the game's native method {@code method} ("endGame") on this thread. */
    public static void callNative(String method) {
        if (!"endGame".equals(method)) {
            throw new IllegalArgumentException("Feedback has no native method " + method);
        }
        new Feedback().endGame();
    }

    /** Calls it from a new Java thread and returns when that thread has finished. */
    public static void callNativeFromNewThread(String method) throws InterruptedException {
        NativeCalls.onNewThread(method, () -> callNative(method));
    }
}
