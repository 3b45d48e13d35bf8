#pragma once

// The device's tilt from the browser's motion events, as the game's
// accelerometer x in g: gravity along the screen's long side, whichever way
// the phone is turned into landscape, with the engine's sign (the phone's
// right edge down reads positive).
class DeviceTilt {
public:
    DeviceTilt();
    ~DeviceTilt();
    DeviceTilt(const DeviceTilt&) = delete;
    DeviceTilt& operator=(const DeviceTilt&) = delete;

    // True once a motion event came (desktops have none).
    bool hasReading() const { return _hasReading; }
    float tiltX() const { return _tiltX; }

    // accelerationIncludingGravity (m/s², device axes) and the screen's
    // rotation from the device's natural orientation (degrees, 0/90/180/270)
    // to the game's x in g.
    static float toGameX(double deviceX, double deviceY, int screenAngle);
    void onMotion(double deviceX, double deviceY);

private:
    bool _hasReading = false;
    float _tiltX = 0.f;
};
