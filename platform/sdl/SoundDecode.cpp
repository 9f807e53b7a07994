/*
 * Decodes a sound through SDL2_mixer and averages its channels into mono 16-bit samples. A mixer
 * that is already open is used as it stands; otherwise one is opened for the call, and only what
 * was started here is shut down again.
 */
#include "platform/sdl/SoundDecode.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform {

DecodedSound decodeSoundAsMixed(const std::string& path) {
    DecodedSound out;
    const bool sdlWasUp = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (!sdlWasUp) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return out;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    bool opened = false;
    // Mix_QuerySpec returns 0 while no device is open. An open mixer keeps its own rate, which the
    // result then reports.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
            opened = true;
            Mix_QuerySpec(&rate, &format, &channels);
        }
    }
    if (rate > 0 && channels > 0 && format == AUDIO_S16SYS) {
        if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
            const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
            const size_t frames = chunk->alen / (sizeof(int16_t) * static_cast<size_t>(channels));
            out.rate = rate;
            out.samples.resize(frames);
            for (size_t i = 0; i < frames; ++i) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) sum += pcm[i * static_cast<size_t>(channels) + c];
                // Summed as int to avoid 16-bit overflow; the division truncates towards zero, so
                // 5 and -2 give 1.
                out.samples[i] = static_cast<int16_t>(sum / channels);
            }
            Mix_FreeChunk(chunk);
        }
    }
    if (opened) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (!sdlWasUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return out;
}

}  // namespace platform
