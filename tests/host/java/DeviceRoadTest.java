import desktophost.Device;
import desktophost.HostCalls;
import desktophost.HostSettings;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * The game as a device runs it: this Java process loads libgame_native.so through the host's
 * activity class and plays through the engine's Java entry points only, finding what to touch
 * by name. One scenario per run: DeviceRoadTest SCENARIO ACTIVITY_CLASS ASSET_FOLDER.
 */
public final class DeviceRoadTest {
    private final List<String> failures = new ArrayList<>();
    private Device device;

    public static void main(String[] args) throws Exception {
        DeviceRoadTest test = new DeviceRoadTest();
        Path writable = Files.createTempDirectory("device-road-");
        try (Device device = new Device(args[1], args[2], writable.toString(), 1024, 768)) {
            test.device = device;
            switch (args[0]) {
                case "TitleDishSelectionAndOmeletStep1": test.titleDishSelectionAndOmeletStep1(writable); break;
                case "QuitWithAnInterstitialLetsTheHostCloseTheApp": test.quitOnTheTitle(true); break;
                case "QuitWithoutAnInterstitialEndsTheGame": test.quitOnTheTitle(false); break;
                case "ScriptLinesChooseTheHostsAnswers": test.scriptLinesChooseTheHostsAnswers(); break;
                case "ScriptsThatCannotPlayAreRefusedBeforeTheGameStarts":
                    test.refusedScripts(args[1], args[2], writable);
                    break;
                case "ASizeOrFolderNoDeviceGivesStartsNothing": test.refusedSurfaces(args[1], args[2], writable); break;
                default: test.failures.add("no scenario " + args[0]); break;
            }
        } finally {
            removeAll(writable);
        }
        test.failures.forEach(failure -> System.out.println("FAILED: " + failure));
        System.out.println(test.failures.isEmpty() ? "PASSED " + args[0] : "FAILED " + args[0]);
        System.exit(test.failures.isEmpty() ? 0 : 1);
    }

    private void titleDishSelectionAndOmeletStep1(Path writable) throws ReflectiveOperationException {
        // The host calls initGameViaNative right after the load: kept until the engine's first frame.
        device.start();
        check(count("loadApp", HostCalls.takeCalls()) == 0, "loadApp was sent before the engine ran a frame");
        device.frames(1);
        String[][] firstFrame = HostCalls.takeCalls();
        check(count("loadApp", firstFrame) == 1, "the kept initGameViaNative was not answered with loadApp");
        for (String[] call : firstFrame) {
            if (call[0].equals("loadApp")) check(call.length == 7, "loadApp without its six identifiers");
        }

        failures.addAll(device.play(String.join("\n",
                "expect scene Splash",
                "wait 15          # the loading animation and the intro",
                "tap playSprite",
                "wait 1.5",
                "expect scene LevelSelect",
                "expect host loadAdmob")));

        // The strip's scroll demo ends; then it is dragged until the omelet is in the middle.
        check(device.waitUntil(this::stripSettled, 20), "the dish strip never settled");
        for (int tries = 0; tries < 12 && Math.abs(middleX() - device.centre("dishButtons0")[0]) >= 40; ++tries) {
            float step = Math.max(-0.6f * width(), Math.min(0.6f * width(), middleX() - device.centre("dishButtons0")[0]));
            float y = device.designPoint(0, 400)[1];
            device.drag(new float[] {middleX() - step / 2, y}, new float[] {middleX() + step / 2, y}, 0.3);
            device.advance(0.5);
        }
        device.tap("dishButtons0");
        check(device.waitUntil(() -> "Omelet_Level1".equals(device.scene()), 5), "no omelet step 1 but " + device.scene());

        playOmeletStep1();
        check(device.waitUntil(() -> "Omelet_Level2".equals(device.scene()), 5), "no omelet step 2 but " + device.scene());
        check(HostCalls.wasCalled("loadChartboost"), "step 2 did not ask for its interstitial");

        // To the background and back: the settings are on disk; then, once the recipe note has
        // gone, the back key's quit popup.
        device.pause();
        check(Files.isRegularFile(writable.resolve("settings.sqlite")), "no settings store after the pause");
        device.resume();
        ready();
        device.keyBack();
        check(device.shown("quitCloseButton"), "the back key opened no quit popup");
    }

    private void playOmeletStep1() {
        ready();
        // The eggs in the order 3, 1, 2: each taken where no egg before it on the tray lies.
        for (int egg : new int[] {3, 1, 2}) {
            float[] box = device.bounds("trayEggs" + egg);
            List<float[]> before = new ArrayList<>();
            for (int other = 1; other < egg; ++other) {
                float[] otherBox = device.bounds("trayEggs" + other);
                if (otherBox != null) before.add(otherBox);
            }
            float[][] candidates = {centre(box), {box[0] + 2, box[3] - 2}, {box[2] - 2, box[3] - 2}};
            float[] at = candidates[0];
            for (float[] point : candidates) {
                if (before.stream().noneMatch(other -> inside(other, point))) {
                    at = point;
                    break;
                }
            }
            device.drag(at, device.centre("dropTarget"), 0.6);
            ready();
        }
        for (String shaker : new String[] {"saltShaker", "pepperShaker"}) {
            device.drag(device.centre(shaker), device.centre("dropTarget"), 0.6);
            ready();
        }
        float[] target = device.centre("dropTarget");
        List<float[]> whisking = new ArrayList<>(List.of(device.centre("whisk")));
        for (int i = 0; i < 40; ++i) whisking.add(new float[] {target[0] + (i % 2 == 1 ? 8 : -8), target[1]});
        device.stroke(whisking, 7.0);
        check(device.waitUntil(() -> device.shown("nextButton"), 8), "the Next button never showed");
        device.advance(0.5);
        device.tap("nextButton");
    }

    // Yes on the title's quit popup: the host shows its interstitial and closes the app, or
    // without one the game ends itself (its frame answers false); either way the engine goes.
    private void quitOnTheTitle(boolean interstitialReady) throws ReflectiveOperationException {
        HostSettings.setInterstitialReady(interstitialReady);
        device.start();
        device.advance(15);
        device.keyBack();  // asks the host whether an interstitial is ready, then opens the quit popup
        check(device.waitUntil(() -> device.shown("quitLeaveButton"), 1), "no quit popup on the title");
        device.advance(0.5);
        device.tap("quitLeaveButton");
        check(device.ended(), "the game did not end");
        List<String> asked = new ArrayList<>();
        for (String[] call : HostCalls.takeCalls()) {
            if (call[0].equals("setValueForCheckScreen") || call[0].equals("loadAdmob")) asked.add(String.join(" ", call));
        }
        List<String> expected = interstitialReady ? List.of("setValueForCheckScreen closeApp", "loadAdmob") : List.of();
        check(asked.equals(expected), "the host was asked " + asked);
    }

    // The whole script is read first: a line that cannot play plays nothing. Then an interstitial
    // ready and a host that never closes the app: after "Yes" the title answers again.
    private void scriptLinesChooseTheHostsAnswers() throws ReflectiveOperationException {
        device.start();
        List<String> refused = device.play("host interstitial on\nwait 1\ngo-nowhere 3\n");
        check(refused.equals(List.of("line 3: go-nowhere 3: cannot play this line")), "refused as " + refused);
        check(!HostSettings.isInterstitialReady(), "a line played before the one that cannot");

        failures.addAll(device.play(String.join("\n",
                "host interstitial on",
                "host closes-app off",
                "wait 15",
                "key back",
                "wait 0.5",
                "tap quitLeaveButton",
                "wait 7",
                "tap playSprite",
                "wait 1.5",
                "expect scene LevelSelect",
                "expect host loadAdmob",
                "host lacks showMoreApps",
                "host watched off")));
        check(!device.ended(), "the game ended");
        check(HostSettings.lacks("showMoreApps") && !HostSettings.isVideoWatched(), "the last host lines were not played");
    }

    // desktophost.Device from the command line, in a process of its own: a script it cannot read
    // or play is one line of output and status 2, and the game never starts.
    private void refusedScripts(String activity, String assets, Path writable) throws Exception {
        Path unknown = writable.resolve("unknown.txt");
        Files.writeString(unknown, "wait 1\njump 3\n");
        String[][] cases = {
            {writable.resolve("missing.txt").toString(), "device: cannot read the script " + writable.resolve("missing.txt")
                    + ": no such file"},
            {writable.toString(), "device: cannot read the script " + writable},
            {unknown.toString(), "device: " + unknown + ": line 2: jump 3: cannot play this line"},
        };
        for (String[] c : cases) {
            Process process = new ProcessBuilder(javaCommand(
                    "-Djava.library.path=" + System.getProperty("java.library.path"),
                    "-cp", System.getProperty("java.class.path"), "desktophost.Device", "--activity", activity,
                    "--assets", assets, "--writable", writable.toString(), "--script", c[0]))
                    .redirectErrorStream(true).start();
            String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
            int status = process.waitFor();
            check(status == 2, c[0] + ": status " + status);
            check(output.startsWith(c[1]) && output.indexOf('\n') == output.length() - 1,
                    c[0] + ": not the one line '" + c[1] + "' but: " + output);
        }
    }

    // A size or a writable folder that no device gives: the engine throws and nothing starts.
    // From the command line the device prints that one line and ends with status 2, and the
    // folder it ran in stays empty (no settings store).
    private void refusedSurfaces(String activity, String assets, Path writable) throws Exception {
        Path file = Files.createFile(writable.resolve("a-file"));
        String folder = writable.toString();
        String[][] cases = {  // --size, --writable, the one line
            {"100000x100000", folder, "width 100000 is outside 1 to 8192 pixels"},
            {"8193x768", folder, "width 8193 is outside 1 to 8192 pixels"},
            {"1024x0", folder, "height 0 is outside 1 to 8192 pixels"},
            {"1024x-5", folder, "height -5 is outside 1 to 8192 pixels"},
            {"1024x768", "relative-folder", "writablePath \"relative-folder\" is not an absolute path"},
            {"1024x768", "", "writablePath \"\" is not an absolute path"},
            {"1024x768", file.toString(), "writablePath \"" + file + "\" is not a folder"},
        };
        for (String[] c : cases) {
            Path here = Files.createTempDirectory("device-refused-");
            try {
                Process process = new ProcessBuilder(javaCommand("-Xcheck:jni",
                        "-Djava.library.path=" + System.getProperty("java.library.path"),
                        "-cp", System.getProperty("java.class.path"), "desktophost.Device",
                        "--activity", activity, "--assets", assets, "--writable", c[1], "--size", c[0]))
                        .directory(here.toFile()).redirectErrorStream(true).start();
                String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
                int status = process.waitFor();
                String run = "--size " + c[0] + " --writable '" + c[1] + "': ";
                check(status == 2, run + "exit status " + status);
                List<String> lines = output.lines().collect(Collectors.toList());  // the library's log, then the refusal
                check(!lines.isEmpty() && lines.get(lines.size() - 1).equals(c[2]), run + "printed " + output);
                try (Stream<Path> left = Files.list(here)) {
                    check(left.count() == 0, run + "left files in the folder it ran in");
                }
            } finally {
                removeAll(here);
            }
        }

        // In this process: the refused engine plays no frame; the same device at a size that a
        // device gives then starts.
        try (Device refused = new Device(activity, assets, folder, 1024, 8193)) {
            try {
                refused.start();
                check(false, "a height of 8193 was taken");
            } catch (IllegalArgumentException e) {
                check(e.getMessage().equals("height 8193 is outside 1 to 8192 pixels"), "refused with " + e.getMessage());
            }
            check(!refused.frames(1), "a frame ran after the refusal");
        }
        check(!Files.exists(writable.resolve("settings.sqlite")), "the refused engine made a settings store");
        device.start();
        device.frames(1);
        check("Splash".equals(device.scene()), "no title after the refusal but " + device.scene());
    }

    // Touches are back and the hint points at what to do next.
    private void ready() {
        check(device.waitUntil(() -> device.shown("hintHand"), 30), "no hint in " + device.scene());
        device.advance(0.5);
    }

    private boolean stripSettled() {
        float[] before = device.bounds("dishButtons0");
        device.advance(0.5);
        float[] after = device.bounds("dishButtons0");
        return before != null && after != null && before[0] == after[0];
    }

    private float width() { return device.designPoint(1024, 0)[0]; }
    private float middleX() { return width() / 2; }

    // This test's own Java runtime with these arguments, started as this one was: through the
    // emulator named by the property "device.road.launcher" in a cross build.
    private static List<String> javaCommand(String... arguments) {
        List<String> command = new ArrayList<>();
        String launcher = System.getProperty("device.road.launcher", "");
        if (!launcher.isBlank()) command.addAll(List.of(launcher.trim().split("\\s+")));
        command.add(Path.of(System.getProperty("java.home"), "bin", "java").toString());
        command.addAll(List.of(arguments));
        return command;
    }

    private void check(boolean holds, String why) {
        if (!holds) failures.add(why);
    }

    private static int count(String method, String[][] calls) {
        int n = 0;
        for (String[] call : calls) n += call[0].equals(method) ? 1 : 0;
        return n;
    }

    private static float[] centre(float[] box) { return new float[] {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2}; }

    private static boolean inside(float[] box, float[] point) {
        return point[0] >= box[0] && point[0] <= box[2] && point[1] >= box[1] && point[1] <= box[3];
    }

    private static void removeAll(Path folder) throws IOException {
        try (Stream<Path> paths = Files.walk(folder)) {
            for (Path path : (Iterable<Path>) paths.sorted(Comparator.reverseOrder())::iterator) Files.delete(path);
        }
    }
}
