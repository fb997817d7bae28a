package desktophost;

import engine.NativeEngine;
import java.io.IOException;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.function.BooleanSupplier;
import java.util.function.Consumer;
import java.util.function.Supplier;

/**
 * The desktop stand-in for a device running the game: it loads the library the way the
 * activity does (its class's static initialiser), makes the host's start calls, and drives
 * the engine's entry points (engine.NativeEngine) from a frame thread of its own. Time is
 * simulated: frames run when the caller lets time pass, 60 to the second, so a run is the
 * same every time. Input goes to the frame thread and takes effect in the next frame.
 */
public final class Device implements AutoCloseable {
    private static final int TOUCH_ID = 0;
    private static volatile Device running;

    private final String activityClass;
    private final String assetPath;
    private final String writablePath;
    private final int width;
    private final int height;
    private final ExecutorService frameThread =
            Executors.newSingleThreadExecutor(runnable -> new Thread(runnable, "frame"));
    private Method callNativeFromNewThread;
    // Frame thread only.
    private boolean created = false;
    private boolean ended = false;
    private volatile boolean finishing = false;  // also set by the host, from inside a frame

    /** {@code activityClass} as a JNI path ("a/b/AppActivity") or a Java name. */
    public Device(String activityClass, String assetPath, String writablePath, int width, int height) {
        this.activityClass = activityClass.replace('/', '.');
        this.assetPath = assetPath;
        this.writablePath = writablePath;
        this.width = width;
        this.height = height;
    }

    /**
     * Loads the library through the activity class, makes the start calls (before the engine
     * runs, as a device may), then creates the engine on the frame thread. The engine's
     * IllegalArgumentException for a size or folder it refuses comes through as it is.
     */
    public void start() throws ReflectiveOperationException {
        Class<?> activity = Class.forName(activityClass, true, Device.class.getClassLoader());
        callNativeFromNewThread = activity.getMethod("callNativeFromNewThread", String.class);
        for (String method : HostSettings.startCalls()) {
            callHostNative(method);
        }
        running = this;
        try {
            onFrameThread(() -> {
                NativeEngine.created(width, height, writablePath, assetPath);
                created = true;
                return null;
            });
        } catch (IllegalStateException e) {
            if (e.getCause() instanceof IllegalArgumentException) {
                throw (IllegalArgumentException) e.getCause();
            }
            throw e;
        }
    }

    /** The host calls one of the activity's native methods from a Java thread of its own. */
    public void callHostNative(String method) throws ReflectiveOperationException {
        try {
            callNativeFromNewThread.invoke(null, method);
        } catch (InvocationTargetException e) {
            throw new IllegalStateException("native call " + method + " failed", e.getCause());
        }
    }

    /** The host closes the application (after its interstitial): the engine ends after this frame. */
    static void finishRunning() {
        Device device = running;
        if (device != null) {
            device.finishing = true;  // asked from inside a frame, on the frame thread
        }
    }

    // --- time -------------------------------------------------------------------------------

    /** Plays {@code count} frames; false once the game has ended. */
    public boolean frames(int count) {
        return onFrameThread(() -> {
            for (int i = 0; i < count && !ended; ++i) {
                frame();
            }
            return !ended;
        });
    }

    public boolean advance(double seconds) {
        return frames((int) Math.round(Math.max(0, seconds) * 60));
    }

    /** Plays frames until {@code condition} holds (checked before each); false after {@code seconds}. */
    public boolean waitUntil(BooleanSupplier condition, double seconds) {
        int limit = (int) Math.round(seconds * 60);
        for (int i = 0;; ++i) {
            if (condition.getAsBoolean()) {
                return true;
            }
            if (i >= limit || !frames(1)) {
                return false;
            }
        }
    }

    public boolean ended() {
        return onFrameThread(() -> ended);
    }

    private void frame() {
        boolean goesOn = NativeEngine.frame();
        if (!goesOn || finishing) {
            end();
        }
    }

    private void end() {
        if (created && !ended) {
            NativeEngine.destroyed();
        }
        ended = true;
    }

    // --- what is on screen ------------------------------------------------------------------

    public String scene() {
        return onFrameThread(() -> ended ? null : NativeEngine.runningScene());
    }

    /** {left, top, right, bottom} in view coordinates of the shown node of that name, or null. */
    public float[] bounds(String name) {
        return onFrameThread(() -> ended ? null : NativeEngine.nodeBounds(name));
    }

    public boolean shown(String name) {
        return bounds(name) != null;
    }

    /** The centre of the shown node of that name in view coordinates, or null. */
    public float[] centre(String name) {
        float[] box = bounds(name);
        return box == null ? null : new float[] {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    }

    /** A point of the 1024 x 768 design space (origin bottom left) in view coordinates. */
    public float[] designPoint(float x, float y) {
        return new float[] {x * width / 1024f, height - y * height / 768f};
    }

    // --- input ------------------------------------------------------------------------------

    /** Began, one frame, ended, one frame. */
    public void tapAt(float[] point) {
        stroke(List.of(point), 0);
    }

    public void tap(String name) {
        tapAt(required(name));
    }

    /** Began, a move every frame for {@code seconds} (at least one), ended at the target. */
    public void drag(float[] from, float[] to, double seconds) {
        stroke(List.of(from, to), Math.max(seconds, 1 / 60.0));
    }

    /** Began at the first point, moves along the others at an even pace, ended at the last. */
    public void stroke(List<float[]> points, double seconds) {
        int moves = (int) Math.round(seconds * 60);
        onFrameThread(() -> {
            float[] first = points.get(0);
            NativeEngine.touchBegan(TOUCH_ID, first[0], first[1]);
            frame();
            for (int i = 1; i <= moves && !ended; ++i) {
                float[] at = along(points, (double) i / moves);
                NativeEngine.touchMoved(TOUCH_ID, at[0], at[1]);
                frame();
            }
            float[] last = points.get(points.size() - 1);
            if (!ended) {
                NativeEngine.touchEnded(TOUCH_ID, last[0], last[1]);
                frame();
            }
            return null;
        });
    }

    /** Began there, one frame, then the system takes the touch away (cancelled), one frame. */
    public void cancelledTouchAt(float[] point) {
        onFrameThread(() -> {
            NativeEngine.touchBegan(TOUCH_ID, point[0], point[1]);
            frame();
            if (!ended) {
                NativeEngine.touchCancelled(TOUCH_ID, point[0], point[1]);
                frame();
            }
            return null;
        });
    }

    /** A release of the back key, one frame. */
    public void keyBack() {
        onFrameThread(() -> {
            NativeEngine.keyReleased(NativeEngine.KEY_BACK);
            frame();
            return null;
        });
    }

    public void pause() {
        onFrameThread(() -> {
            NativeEngine.paused();
            return null;
        });
    }

    public void resume() {
        onFrameThread(() -> {
            NativeEngine.resumed();
            return null;
        });
    }

    /** Ends the engine (when the game has not ended it) and the frame thread. */
    @Override
    public void close() {
        onFrameThread(() -> {
            end();
            return null;
        });
        running = null;
        frameThread.shutdown();
    }

    private float[] required(String name) {
        float[] at = centre(name);
        if (at == null) {
            throw new IllegalStateException("no shown node '" + name + "' in scene " + scene());
        }
        return at;
    }

    // The point at `fraction` (0..1) of the way along the polyline, by length.
    private static float[] along(List<float[]> points, double fraction) {
        double total = 0;
        for (int i = 1; i < points.size(); ++i) {
            total += distance(points.get(i - 1), points.get(i));
        }
        float[] last = points.get(points.size() - 1);
        if (total <= 0 || fraction >= 1) {
            return last;
        }
        double remaining = fraction * total;
        for (int i = 1; i < points.size(); ++i) {
            float[] a = points.get(i - 1);
            float[] b = points.get(i);
            double segment = distance(a, b);
            if (remaining <= segment && segment > 0) {
                double t = remaining / segment;
                return new float[] {(float) (a[0] + (b[0] - a[0]) * t), (float) (a[1] + (b[1] - a[1]) * t)};
            }
            remaining -= segment;
        }
        return last;
    }

    private static double distance(float[] a, float[] b) {
        return Math.hypot(b[0] - a[0], b[1] - a[1]);
    }

    private <T> T onFrameThread(Callable<T> work) {
        Future<T> result = frameThread.submit(work);
        try {
            return result.get();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new IllegalStateException("interrupted while the frame thread worked", e);
        } catch (ExecutionException e) {
            throw new IllegalStateException("the frame thread failed", e.getCause());
        }
    }

    // --- scripts ----------------------------------------------------------------------------

    /** One line of a script, ready to play: null when it was played and held, else why not. */
    private interface Line {
        String play();
    }

    private static final Map<String, Consumer<Boolean>> HOST_ANSWERS = Map.of(
            "connectivity", HostSettings::setOnline,
            "interstitial", HostSettings::setInterstitialReady,
            "video", HostSettings::setVideoReady,
            "watched", HostSettings::setVideoWatched,
            "closes-app", HostSettings::setClosesApp);

    /**
     * Plays a script, one command a line ('#' starts a comment): {@code wait SECONDS},
     * {@code tap NAME|X,Y}, {@code drag FROM TO [SECONDS]}, {@code key back}, {@code pause},
     * {@code resume}, {@code host connectivity|interstitial|video|watched|closes-app on|off},
     * {@code host lacks METHOD}, {@code expect scene NAME}, {@code expect host METHOD}. Points
     * X,Y are in the 1024 x 768 design space. Returns the failures, each "line N: why"; when a
     * line cannot be played (see {@link #check}) nothing is played.
     */
    public List<String> play(String script) {
        List<String> failures = new ArrayList<>();
        List<String> texts = new ArrayList<>();
        List<Line> lines = parse(script, failures, texts);
        if (!failures.isEmpty()) {
            return failures;
        }
        for (int i = 0; i < lines.size(); ++i) {
            String why;
            try {
                why = lines.get(i).play();
            } catch (RuntimeException e) {
                why = e.getMessage();
            }
            if (why != null) {
                failures.add(texts.get(i) + ": " + why);
            }
        }
        return failures;
    }

    /** The lines of the script that cannot be played, each "line N: LINE: why"; none plays. */
    public List<String> check(String script) {
        List<String> problems = new ArrayList<>();
        parse(script, problems, new ArrayList<>());
        return problems;
    }

    // Every line of the script, read before any plays; `texts` gets "line N: LINE" for each.
    private List<Line> parse(String script, List<String> problems, List<String> texts) {
        List<Line> lines = new ArrayList<>();
        String[] raw = script.split("\n", -1);
        for (int n = 0; n < raw.length; ++n) {
            String line = raw[n].replaceAll("#.*", "").trim();
            if (line.isEmpty()) {
                continue;
            }
            String text = "line " + (n + 1) + ": " + line;
            Line parsed = parseLine(line.split("\\s+"));
            if (parsed == null) {
                problems.add(text + ": cannot play this line");
            }
            lines.add(parsed);
            texts.add(text);
        }
        return lines;
    }

    // The line to play, or null when this device plays no such line.
    private Line parseLine(String[] w) {
        String verb = w[0];
        try {
            if (verb.equals("wait") && w.length == 2) {
                double seconds = Double.parseDouble(w[1]);
                return () -> {
                    advance(seconds);
                    return null;
                };
            } else if (verb.equals("tap") && w.length == 2) {
                Supplier<float[]> at = target(w[1]);
                return () -> {
                    tapAt(at.get());
                    return null;
                };
            } else if (verb.equals("drag") && (w.length == 3 || w.length == 4)) {
                Supplier<float[]> from = target(w[1]);
                Supplier<float[]> to = target(w[2]);
                double seconds = w.length == 4 ? Double.parseDouble(w[3]) : 0.5;
                return () -> {
                    drag(from.get(), to.get(), seconds);
                    return null;
                };
            } else if (verb.equals("key") && w.length == 2 && w[1].equals("back")) {
                return () -> {
                    keyBack();
                    return null;
                };
            } else if (verb.equals("pause") && w.length == 1) {
                return () -> {
                    pause();
                    return null;
                };
            } else if (verb.equals("resume") && w.length == 1) {
                return () -> {
                    resume();
                    return null;
                };
            } else if (verb.equals("host") && w.length == 3 && w[1].equals("lacks")) {
                return () -> {
                    HostSettings.lack(w[2]);
                    return null;
                };
            } else if (verb.equals("host") && w.length == 3 && HOST_ANSWERS.containsKey(w[1])
                    && (w[2].equals("on") || w[2].equals("off"))) {
                Consumer<Boolean> answer = HOST_ANSWERS.get(w[1]);
                boolean on = w[2].equals("on");
                return () -> {
                    answer.accept(on);
                    return null;
                };
            } else if (verb.equals("expect") && w.length == 3 && w[1].equals("scene")) {
                return () -> {
                    String scene = scene();
                    return w[2].equals(scene) ? null : "the running scene is " + scene;
                };
            } else if (verb.equals("expect") && w.length == 3 && w[1].equals("host")) {
                return () -> HostCalls.wasCalled(w[2]) ? null : "the host's " + w[2] + " never ran";
            }
        } catch (NumberFormatException e) {
            return null;
        }
        return null;
    }

    // A design point X,Y, or the centre of the shown node of that name when the line plays.
    private Supplier<float[]> target(String text) {
        String[] xy = text.split(",");
        if (xy.length == 2) {
            try {
                float[] point = designPoint(Float.parseFloat(xy[0]), Float.parseFloat(xy[1]));
                return () -> point;
            } catch (NumberFormatException e) {
                // a node's name
            }
        }
        return () -> required(text);
    }

    /**
     * Runs the game from the command line:
     * {@code Device --activity a/b/AppActivity --assets DIR --writable DIR [--size WxH] [--script FILE]}.
     * Exit status 0 when every line held, 1 otherwise, 2 for a bad command line (a size or a
     * folder the engine refuses prints the engine's one line) or a script that cannot be read or
     * holds a line that cannot be played (told before the game starts).
     */
    public static void main(String[] args) throws IOException, ReflectiveOperationException {
        String activity = null, assets = null, writable = null, scriptFile = null;
        int width = 1024, height = 768;
        for (int i = 0; i + 1 < args.length; i += 2) {
            switch (args[i]) {
                case "--activity": activity = args[i + 1]; break;
                case "--assets": assets = args[i + 1]; break;
                case "--writable": writable = args[i + 1]; break;
                case "--script": scriptFile = args[i + 1]; break;
                case "--size":
                    String[] size = args[i + 1].split("x");
                    width = Integer.parseInt(size[0]);
                    height = Integer.parseInt(size[1]);
                    break;
                default: activity = null; i = args.length; break;
            }
        }
        if (activity == null || assets == null || writable == null || args.length % 2 != 0) {
            System.err.println("usage: Device --activity a/b/AppActivity --assets DIR --writable DIR"
                    + " [--size WxH] [--script FILE]");
            System.exit(2);
        }
        String script = "";
        if (scriptFile != null) {
            String why = null;
            try {
                script = Files.readString(Path.of(scriptFile), StandardCharsets.UTF_8);
            } catch (NoSuchFileException e) {
                why = "no such file";
            } catch (IOException | InvalidPathException e) {
                why = e.getMessage();
            }
            if (why != null) {
                System.err.println("device: cannot read the script " + scriptFile + ": " + why);
                System.exit(2);
            }
        }
        List<String> failures;
        try (Device device = new Device(activity, assets, writable, width, height)) {
            List<String> problems = device.check(script);
            for (String problem : problems) {
                System.err.println("device: " + scriptFile + ": " + problem);
            }
            if (!problems.isEmpty()) {
                System.exit(2);
            }
            try {
                device.start();
            } catch (IllegalArgumentException e) {
                System.err.println(e.getMessage());
                System.exit(2);
            }
            failures = device.play(script);
            System.out.println("device: scene " + device.scene() + (device.ended() ? ", the game has ended" : ""));
        }
        failures.forEach(failure -> System.out.println("FAILED " + failure));
        System.exit(failures.isEmpty() ? 0 : 1);
    }
}
