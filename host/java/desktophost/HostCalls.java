package desktophost;

import java.util.ArrayList;
import java.util.List;

/** What the game asked of the desktop host, and what the host answers. */
public final class HostCalls {
    private static final List<String[]> calls = new ArrayList<>();
    private static volatile boolean online = false;

    private HostCalls() {}

    /** Records one call: the Java method's name and its text arguments. */
    public static synchronized void record(String method, String... args) {
        String[] call = new String[args.length + 1];
        call[0] = method;
        System.arraycopy(args, 0, call, 1, args.length);
        calls.add(call);
    }

    /** The calls recorded since the last take, oldest first; each is {method, args...}. */
    public static synchronized String[][] takeCalls() {
        String[][] taken = calls.toArray(new String[0][]);
        calls.clear();
        return taken;
    }

    /** What the connectivity test answers (offline until told otherwise). */
    public static void setOnline(boolean value) {
        online = value;
    }

    public static boolean isOnline() {
        return online;
    }
}
