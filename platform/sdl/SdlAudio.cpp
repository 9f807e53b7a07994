/*
 * Plays one music track and overlapping effects through the mixer. The constructor opens the
 * device, and the play calls return early if that failed. The current track is kept until another
 * path is asked for, and effects stay loaded by path until destruction. Volumes are remembered
 * even without a device.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/Services.h"

namespace platform {
namespace {

// The limit on effects sounding at once; music does not use these channels.
constexpr int kChannels = 16;

// Maps 0..1 onto the mixer's 0..128, so 0.5 becomes 64.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio() {
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::log("audio: no sound device (%s); playing silently", Mix_GetError());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
}

SdlAudio::~SdlAudio() {
    // Playback stops first, then the sounds are freed, and the device closes last, while the mixer
    // can still release them.
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, chunk] : effects_)
        if (chunk) Mix_FreeChunk(chunk);
    if (open_) Mix_CloseAudio();
    Mix_Quit();
}

void SdlAudio::playMusic(const std::string& path, bool loop) {
    if (!open_) return;
    if (music_ && path == musicPath_ && Mix_PlayingMusic()) return;
    // The path is stored even when loading fails, so asking for the same track again does not
    // retry. A stopped track is replayed without reloading.
    if (path != musicPath_) {
        if (music_) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
        }
        musicPath_ = path;
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) engine::log("audio: cannot load music '%s': %s", path.c_str(), Mix_GetError());
    }
    if (!music_) return;
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        engine::log("audio: cannot play '%s': %s", path.c_str(), Mix_GetError());
}

void SdlAudio::stopMusic() {
    if (open_) Mix_HaltMusic();
}

void SdlAudio::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

void SdlAudio::playEffect(const std::string& path) {
    if (!open_) return;
    auto it = effects_.find(path);
    if (it == effects_.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());  // any format the mixer reads, despite the name
        if (!chunk) engine::log("audio: cannot load effect '%s': %s", path.c_str(), Mix_GetError());
        it = effects_.emplace(path, chunk).first;  // a failed load is remembered, not retried every play
    }
    if (!it->second) return;
    const int channel = Mix_PlayChannel(-1, it->second, 0);
    // The volume belongs to the channel, which is known only once the effect has started.
    if (channel >= 0) Mix_Volume(channel, mixVolume(effectsVolume_));
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Channel -1 means all of them, so effects already sounding change too.
    if (open_) Mix_Volume(-1, mixVolume(effectsVolume_));
}

}  // namespace platform
