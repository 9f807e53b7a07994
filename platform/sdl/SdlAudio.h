#pragma once
// Music and sound effects through SDL2_mixer: one looping music track and
// any number of short effects mixed over it, each with its own volume. MP3
// and WAV files play. Needs the SDL audio subsystem to be initialised; if no
// audio device can be opened every call does nothing (logged once).

#include <SDL_mixer.h>

#include <string>
#include <unordered_map>

namespace platform {

class SdlAudio {
  public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool ok() const { return open_; }
    // Starts the music at `path` (looping forever when `loop`); the same
    // track already playing is left alone rather than restarted.
    void playMusic(const std::string& path, bool loop);
    void stopMusic();
    void setMusicVolume(float volume);  // 0..1, clamped
    // Plays the effect once; effects beyond the free mixing channels are dropped.
    void playEffect(const std::string& path);
    void setEffectsVolume(float volume);  // 0..1, clamped
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

  private:
    bool open_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    std::unordered_map<std::string, Mix_Chunk*> effects_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace platform
