package com.plexa.Tavrox;

import java.util.ArrayList;
import java.util.List;

/**
 * Test double of the phone's bridge class: same names and signatures, but it
 * only records each call (name and argument) and answers the model query
 * with a text the test sets.
 */
public final class TavroxJNI {
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> callers = new ArrayList<>();
    private static String buildModel = "";
    private static long lastLoadCallback;
    private static long lastShowCallback;
    private static boolean throwNext;

    private TavroxJNI() {}

    // --- test controls ---

    public static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        callers.clear();
        return out;
    }

    public static synchronized List<Thread> callerThreads() { return new ArrayList<>(callers); }

    public static synchronized void setBuildModel(String model) { buildModel = model; }

    public static synchronized long lastLoadCallback() { return lastLoadCallback; }

    public static synchronized long lastShowCallback() { return lastShowCallback; }

    /** The next bridge method throws after recording its call. */
    public static synchronized void throwOnNextCall() { throwNext = true; }

    private static synchronized void record(String call) {
        calls.add(call);
        callers.add(Thread.currentThread());
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("host failure in " + call);
        }
    }

    // --- the bridge methods the game calls ---

    public static void loadInterstitialAd(long callback) {
        synchronized (TavroxJNI.class) { lastLoadCallback = callback; }
        record("loadInterstitialAd:" + callback);
    }

    public static void showInterstitialAd(long callback) {
        synchronized (TavroxJNI.class) { lastShowCallback = callback; }
        record("showInterstitialAd:" + callback);
    }

    public static void vibrate() { record("vibrate"); }

    public static void doRating() { record("doRating"); }

    public static void enableAds() { record("enableAds"); }

    public static void disableAds() { record("disableAds"); }

    public static String getBuildModel(String arg) {
        record("getBuildModel:" + arg);
        synchronized (TavroxJNI.class) { return buildModel; }
    }

    public static native void nativeactionFinished(long callback, int result);
}
