#include "tools/simulator/SimState.h"

#include <algorithm>
#include <cstring>

#include "model/KTV_Data.h"
#include "model/ParameterSetLock.h"

namespace {
// Status bytes the device fills from its system bytes of the same index.
const int kStatusInputMode = 0;
const int kStatusVolumeFirst = 2;
const int kStatusVolumeLast = 7;
const int kStatusMasterOn = 14;

// The parts of a factory-fresh image that no read-back of the program
// fetches (the unused bytes after the name, the effect region and the mic
// block): there the device holds what the program starts with, so that the
// two agree byte for byte after a connect. Zero, but for a run of flat bands
// at the start of the effect region and of the mic block.
const int kUnreadFirst = PRESET_NAME_OFFSET + PRESET_NAME_SIZE;
const int kUnreadEnd = MUSIC_OFFSET;
// A flat band: 1000 Hz, gain code 600, bandwidth 0, slope 0, peaking.
const BYTE kFlatBand[8] = {0xE8, 0x03, 0x58, 0x02, 0x00, 0x00, 0x00, 0x00};
struct FlatBands {
    int offset;
    int count;
};
const FlatBands kFactoryFlatBands[] = {{EFFECT_OFFSET, 8}, {MIC_OFFSET, 9}};

void WriteUnreadFactoryBytes(DeviceImage& image)
{
    std::memset(image.bytes + kUnreadFirst, 0, kUnreadEnd - kUnreadFirst);
    for (const FlatBands& run : kFactoryFlatBands) {
        for (int k = 0; k < run.count; ++k)
            std::memcpy(image.bytes + run.offset + int(sizeof kFlatBand) * k, kFlatBand, sizeof kFlatBand);
    }
}
}  // namespace

DeviceImage* CSimState::Image(int slot)
{
    if (slot == 0)
        return &live;
    if (slot >= 1 && slot <= MACHINE_PRESET_COUNT)
        return &presets[slot - 1];
    return nullptr;
}

const DeviceImage* CSimState::Image(int slot) const
{
    return const_cast<CSimState*>(this)->Image(slot);
}

CSimState CSimState::FromModelGlobals()
{
    CSimState s;
    ParameterSetGuard guard(g_ParameterSetLock);
    s.live = g_CurrentImage;
    for (int k = 0; k < MACHINE_PRESET_COUNT; ++k)
        s.presets[k] = g_MachinePresets[k];
    std::memcpy(s.system, g_SystemBytes, sizeof s.system);
    std::memcpy(s.modeGains, g_ModeGains, sizeof s.modeGains);
    return s;
}

CSimState CSimState::FactoryFresh()
{
    InitDefaultDeviceData();
    {
        // The input and output channels start at their defaults; packed,
        // they are the live set a device holds out of the box.
        CKTV_Data defaults;
        defaults.StoreToRaw();
    }
    CSimState s = FromModelGlobals();
    WriteUnreadFactoryBytes(s.live);
    for (DeviceImage& preset : s.presets) {
        BYTE name[PRESET_NAME_SIZE];
        std::memcpy(name, preset.bytes + PRESET_NAME_OFFSET, sizeof name);
        preset = s.live;
        std::memcpy(preset.bytes + PRESET_NAME_OFFSET, name, sizeof name);
    }
    return s;
}

std::vector<BYTE> CSimState::StatusReply() const
{
    BYTE bytes[DEVICE_STATUS_COUNT];
    std::memcpy(bytes, status, sizeof bytes);
    bytes[kStatusInputMode] = system[kStatusInputMode];
    for (int k = kStatusVolumeFirst; k <= kStatusVolumeLast; ++k)
        bytes[k] = system[k];
    bytes[kStatusMasterOn] = system[kStatusMasterOn];
    const int count = std::clamp(statusLength, 1, int(DEVICE_STATUS_COUNT));
    return std::vector<BYTE>(bytes, bytes + count);
}
