#pragma once
// A sound file decoded the way the game's mixer decodes it for playing
// (SDL2_mixer: MP3 through its decoder, which drops the encoder delay and
// padding that the file's LAME header declares). For the asset checks and tools.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DecodedSound {
    int rate = 0;                  // samples per second
    std::vector<int16_t> samples;  // mono (the mixer's channels averaged)
};

// Empty samples when the file cannot be decoded. When the mixer is not open
// yet it is opened on SDL's "dummy" audio driver for the call and closed again.
DecodedSound decodeSoundAsMixed(const std::string& path);

}  // namespace platform
