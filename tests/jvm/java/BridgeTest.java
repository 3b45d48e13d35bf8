import com.plexa.Tavrox.TavroxJNI;

import java.util.Arrays;
import java.util.List;

/**
 * Drives the game's host bridge from a real JVM: every native call must reach
 * the recording TavroxJNI double by name and signature, and the completion
 * entry point must only ever call the callbacks the bridge handed out.
 * Exits non-zero when anything fails.
 */
public final class BridgeTest {
    private static final int NO_RESULT = -999;

    private static int passed;
    private static int failed;

    static native void loadAdWithTestCallback();
    static native void showAdWithTestCallback();
    static native int testCallbackResult();
    static native int testCallbackCalls();
    static native long testCallbackAddress();
    static native void gameLoadAd();
    static native void gameShowAd();
    static native boolean gameAdReady();
    static native void vibrate();
    static native void doRating();
    static native void enableAds();
    static native void disableAds();
    static native boolean isKindleFire();
    static native void vibrateFromNativeThread();

    private static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    private static void expectCalls(String what, String... expected) {
        List<String> got = TavroxJNI.takeCalls();
        check(got.equals(Arrays.asList(expected)), what + ": expected " + Arrays.toString(expected)
                + ", got " + got);
    }

    private static void plainCalls() {
        TavroxJNI.takeCalls();
        vibrate();
        expectCalls("vibrate", "vibrate");
        doRating();
        expectCalls("doRating", "doRating");
        enableAds();
        expectCalls("enableAds", "enableAds");
        disableAds();
        expectCalls("disableAds", "disableAds");
    }

    private static void callbackTravelsWhole() {
        loadAdWithTestCallback();
        long sent = TavroxJNI.lastLoadCallback();
        expectCalls("load with test callback", "loadInterstitialAd:" + sent);
        check(sent == testCallbackAddress(), "load long is the whole callback address: "
                + Long.toHexString(sent) + " vs " + Long.toHexString(testCallbackAddress()));

        showAdWithTestCallback();
        expectCalls("show with test callback", "showInterstitialAd:" + TavroxJNI.lastShowCallback());
        check(TavroxJNI.lastShowCallback() == sent, "show passes the same long for the same callback");

        int before = testCallbackCalls();
        TavroxJNI.nativeactionFinished(sent, 7);
        check(testCallbackCalls() == before + 1 && testCallbackResult() == 7,
                "the handed-out long reaches the callback with its result");

        // Values the bridge never handed out must not be called.
        long[] strays = {0L, 0x1234L, (long) (int) sent, sent + 1, -1L};
        for (long stray : strays) {
            if (stray == sent) continue;  // a 32-bit address survives the cast
            TavroxJNI.nativeactionFinished(stray, 5);
            check(testCallbackCalls() == before + 1 && testCallbackResult() == 7,
                    "stray long 0x" + Long.toHexString(stray) + " is ignored");
        }
    }

    private static void completionFromAnotherThread() throws InterruptedException {
        final long sent = TavroxJNI.lastLoadCallback();
        int before = testCallbackCalls();
        Thread t = new Thread(() -> TavroxJNI.nativeactionFinished(sent, 3));
        t.start();
        t.join();
        check(testCallbackCalls() == before + 1 && testCallbackResult() == 3,
                "completion on a host thread reaches the callback");
    }

    private static void gameAdvertCallbacks() {
        TavroxJNI.takeCalls();
        gameLoadAd();
        long load = TavroxJNI.lastLoadCallback();
        List<String> calls = TavroxJNI.takeCalls();
        check(calls.contains("loadInterstitialAd:" + load) && load != 0,
                "the catalogue's load request reaches the host: " + calls);
        check(!gameAdReady(), "no advert is ready before the host reports");

        TavroxJNI.nativeactionFinished(load, 1);
        check(gameAdReady(), "load result 1 sets the ready flag");
        TavroxJNI.nativeactionFinished(0L, 0);
        check(gameAdReady(), "a zero callback long changes nothing");
        TavroxJNI.nativeactionFinished(0x1234L, 0);
        check(gameAdReady(), "an unknown callback long changes nothing");
        TavroxJNI.nativeactionFinished(load, 0);
        check(!gameAdReady(), "load result 0 clears the ready flag");

        TavroxJNI.nativeactionFinished(load, 1);
        gameShowAd();
        long show = TavroxJNI.lastShowCallback();
        calls = TavroxJNI.takeCalls();
        check(calls.contains("showInterstitialAd:" + show) && show != 0 && show != load,
                "the catalogue's show request passes its own callback: " + calls);
        TavroxJNI.nativeactionFinished(show, 0);
        check(gameAdReady(), "show result 0 keeps the advert ready");
        TavroxJNI.nativeactionFinished(show, 1);
        check(!gameAdReady(), "show result 1 uses the advert up");
    }

    private static void kindleRule() {
        Object[][] table = {
            {"KFTT amazon", true},
            {"AMAZON Kindle", false},
            {"", false},
            {null, false},
            {"xamazonx", true},
            {"Nexus 5 google", false},
        };
        for (Object[] row : table) {
            String model = (String) row[0];
            boolean want = (Boolean) row[1];
            TavroxJNI.setBuildModel(model);
            TavroxJNI.takeCalls();
            boolean got = isKindleFire();
            check(got == want, "isKindleFire for " + (model == null ? "null" : "\"" + model + "\"")
                    + " = " + got);
            expectCalls("getBuildModel is asked every call", "getBuildModel:xxx");
        }
    }

    private static void hostExceptionsStayOnHost() {
        try {
            TavroxJNI.throwOnNextCall();
            vibrate();
            TavroxJNI.throwOnNextCall();
            loadAdWithTestCallback();
            TavroxJNI.throwOnNextCall();
            TavroxJNI.setBuildModel("x amazon");
            check(!isKindleFire(), "a throwing getBuildModel answers false");
            check(true, "exceptions thrown by the host are cleared by the bridge");
        } catch (Throwable t) {
            check(false, "host exception leaked back into Java: " + t);
        }
        TavroxJNI.takeCalls();
        vibrate();
        expectCalls("bridge works after host exceptions", "vibrate");
    }

    private static void nativeThread() {
        TavroxJNI.takeCalls();
        vibrateFromNativeThread();
        List<Thread> callers = TavroxJNI.callerThreads();
        expectCalls("call from a native thread", "vibrate");
        check(callers.size() == 1 && callers.get(0) != Thread.currentThread(),
                "the native thread was attached for the call");
        vibrateFromNativeThread();
        expectCalls("second call from a fresh native thread", "vibrate");
    }

    public static void main(String[] args) throws Exception {
        String lib = System.getProperty("bridge.lib");
        if (lib != null) {
            System.load(lib);
        } else {
            System.loadLibrary("tavrox_bridge_jvmtest");
        }
        plainCalls();
        callbackTravelsWhole();
        completionFromAnotherThread();
        gameAdvertCallbacks();
        kindleRule();
        hostExceptionsStayOnHost();
        nativeThread();
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
