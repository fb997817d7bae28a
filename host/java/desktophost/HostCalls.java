package desktophost;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/** What the game asked of the desktop host: each call is recorded when its Java method runs. */
public final class HostCalls {
    private static final List<String[]> calls = new ArrayList<>();
    private static final Set<String> methodsRun = new HashSet<>();

    private HostCalls() {}

    /** Records one call: the Java method's name and its text arguments. */
    public static synchronized void record(String method, String... args) {
        String[] call = new String[args.length + 1];
        call[0] = method;
        System.arraycopy(args, 0, call, 1, args.length);
        calls.add(call);
        methodsRun.add(method);
    }

    /** The calls recorded since the last take, oldest first; each is {method, args...}. */
    public static synchronized String[][] takeCalls() {
        String[][] taken = calls.toArray(new String[0][]);
        calls.clear();
        return taken;
    }

    /**
     * The game called the Java method: records it and returns true, or returns false, recording
     * nothing, when this host lacks the method (HostSettings.lack); the method then does nothing.
     */
    public static boolean received(String method, String... args) {
        if (HostSettings.lacks(method)) {
            return false;
        }
        record(method, args);
        return true;
    }

    /** Whether the Java method has run since the last {@link #forget} (takes do not forget it). */
    public static synchronized boolean wasCalled(String method) {
        return methodsRun.contains(method);
    }

    /** Forgets every call, taken or not. */
    public static synchronized void forget() {
        calls.clear();
        methodsRun.clear();
    }

    /** What the connectivity test answers; kept for callers of the first host. */
    public static void setOnline(boolean value) {
        HostSettings.setOnline(value);
    }
}
