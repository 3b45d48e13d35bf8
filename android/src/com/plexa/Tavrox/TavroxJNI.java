package com.plexa.Tavrox;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.net.Uri;
import android.os.Build;
import android.os.VibrationEffect;
import android.os.Vibrator;

import java.util.Locale;

/**
 * The Java end of the native game's host bridge. The game calls the static
 * methods below through JNI (by name and signature, so they must not be
 * renamed or obfuscated) and learns the outcome of an advert request through
 * {@link #nativeactionFinished}.
 */
public final class TavroxJNI {

    /** Completion of an advert request; resultCode > 0 means success. */
    public interface Completion {
        void done(int resultCode);
    }

    /**
     * The advert network, supplied by the activity. Every method is called on
     * the UI thread; a completion may be reported from any thread.
     */
    public interface Adverts {
        void loadInterstitial(Completion completion);
        void showInterstitial(Completion completion);
        void showBanner();
        void hideBanner();
    }

    private static final long VIBRATE_MS = 60;

    private static Activity activity;
    private static Adverts adverts;

    private TavroxJNI() {}

    /** Called by the activity in onCreate, before the native library starts the game. */
    public static synchronized void install(Activity host, Adverts advertNetwork) {
        activity = host;
        adverts = advertNetwork;
    }

    /** Called by the activity in onDestroy. */
    public static synchronized void uninstall() {
        activity = null;
        adverts = null;
    }

    // --- called by the game (on its rendering thread) ---

    public static void loadInterstitialAd(final long callback) {
        final Adverts a = advertsOrNull();
        if (a == null) {
            // No network: tell the game at once so it does not wait for an advert.
            nativeactionFinished(callback, 0);
            return;
        }
        onUiThread(new Runnable() {
            @Override public void run() {
                a.loadInterstitial(new Completion() {
                    @Override public void done(int resultCode) {
                        nativeactionFinished(callback, resultCode);
                    }
                });
            }
        });
    }

    public static void showInterstitialAd(final long callback) {
        final Adverts a = advertsOrNull();
        if (a == null) {
            nativeactionFinished(callback, 0);
            return;
        }
        onUiThread(new Runnable() {
            @Override public void run() {
                a.showInterstitial(new Completion() {
                    @Override public void done(int resultCode) {
                        nativeactionFinished(callback, resultCode);
                    }
                });
            }
        });
    }

    public static void enableAds() {
        final Adverts a = advertsOrNull();
        if (a == null) return;
        onUiThread(new Runnable() {
            @Override public void run() { a.showBanner(); }
        });
    }

    public static void disableAds() {
        final Adverts a = advertsOrNull();
        if (a == null) return;
        onUiThread(new Runnable() {
            @Override public void run() { a.hideBanner(); }
        });
    }

    @SuppressWarnings("deprecation")
    public static void vibrate() {
        Activity host = activityOrNull();
        if (host == null) return;
        Vibrator vibrator = (Vibrator) host.getSystemService(Context.VIBRATOR_SERVICE);
        if (vibrator == null || !vibrator.hasVibrator()) return;
        if (Build.VERSION.SDK_INT >= 26) {
            vibrator.vibrate(VibrationEffect.createOneShot(VIBRATE_MS,
                    VibrationEffect.DEFAULT_AMPLITUDE));
        } else {
            vibrator.vibrate(VIBRATE_MS);
        }
    }

    public static void doRating() {
        final Activity host = activityOrNull();
        if (host == null) return;
        onUiThread(new Runnable() {
            @Override public void run() {
                String id = host.getPackageName();
                try {
                    host.startActivity(new Intent(Intent.ACTION_VIEW,
                            Uri.parse("market://details?id=" + id)));
                } catch (ActivityNotFoundException noStoreApp) {
                    try {
                        host.startActivity(new Intent(Intent.ACTION_VIEW,
                                Uri.parse("https://play.google.com/store/apps/details?id=" + id)));
                    } catch (ActivityNotFoundException noBrowser) {
                        // Nowhere to rate; the game carries on.
                    }
                }
            }
        });
    }

    /**
     * The device's model text. The game looks for a lower-case "amazon" in it
     * to spot Kindle Fire devices, whose manufacturer reads "Amazon", so the
     * manufacturer is passed in lower case. The argument is unused.
     */
    public static String getBuildModel(String unused) {
        String model = Build.MODEL != null ? Build.MODEL : "";
        String maker = Build.MANUFACTURER != null ? Build.MANUFACTURER : "";
        return model + " " + maker.toLowerCase(Locale.ROOT);
    }

    // --- into the game ---

    /** Hands the result of an advert request to the callback the game passed in. */
    public static native void nativeactionFinished(long callback, int result);

    // --- helpers ---

    private static synchronized Activity activityOrNull() { return activity; }

    private static synchronized Adverts advertsOrNull() { return adverts; }

    private static void onUiThread(Runnable r) {
        Activity host = activityOrNull();
        if (host != null) host.runOnUiThread(r);
    }
}
