#pragma once
// The simulated device's own parameters: the live image, the six machine
// presets, the system bytes, the mode gains and the status it reports. A
// copy of its own, never the program's globals, so that a test running the
// program and the device in one process sees data really travel.
#include <vector>

#include "model/DataDefine.h"

struct CSimState {
    enum : int { kSystemItemBytes = 41 };

    DeviceImage live = {};
    DeviceImage presets[MACHINE_PRESET_COUNT] = {};
    // System bytes 0 to 40 (items 2, 5, 6, 7 at 0-31, the current preset at 40).
    BYTE system[kSystemItemBytes] = {};
    BYTE modeGains[MODE_GAINS_SIZE] = {};
    // The status reply's own bytes (the meters); the bytes it takes from the
    // system bytes are filled in by StatusReply. Its first statusLength
    // bytes (1 to 35) are sent.
    BYTE status[DEVICE_STATUS_COUNT] = {};
    int statusLength = DEVICE_STATUS_COUNT;

    // Slot 0 is the live image, 1 to 6 the machine presets; null otherwise.
    DeviceImage* Image(int slot);
    const DeviceImage* Image(int slot) const;

    // Copies the model's live image, machine presets, system bytes and mode
    // gains, e.g. right after InitDefaultDeviceData, as the device's factory
    // state. Reads the globals only, under the parameter set's lock.
    static CSimState FromModelGlobals();
    // What a device holds after its factory set-up: every music and output
    // channel at its defaults packed into the live image; the effect region
    // and the mic block, which the program never reads back, as the
    // program's default image holds them (flat bands, all else zero, from
    // the simulator's own table); the six machine presets holding that same
    // set under their own names; the system bytes and mode gains at their
    // defaults. Packs the channels with the model, so it puts the model's
    // globals back to their defaults on the way.
    static CSimState FactoryFresh();

    // The status reply's bytes (statusLength of them, 1 to 35) as the device
    // builds them from what it holds: the input mode (byte 0), the master
    // volume of each input mode (2 to 7) and the master on byte (14) from the
    // system bytes; every other byte (the meters) from `status`.
    std::vector<BYTE> StatusReply() const;
};
