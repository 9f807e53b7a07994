// Music and effects through SDL2_mixer on SDL's dummy audio driver: what
// plays, whether it loops, and the two separate volumes.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/sdl/SdlAudio.h"

namespace {

// A short 16-bit mono WAV tone.
void writeWav(const std::string& path, double seconds) {
    // Each mono sample takes two bytes, so 2.0 seconds gives 44100 samples and 88200 bytes of
    // data.
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(rate * seconds), bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight-byte chunk header: 36 bytes of remaining headers plus
    // the samples, 88236 for a two-second tone.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // A step of 0.1 radian per sample is about 351 Hz at this rate. Going through int16_t keeps
    // the bit pattern of the negative half of the wave.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before the audio subsystem starts, because SDL picks its driver then.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // The process id keeps test processes running side by side out of each other's files.
        dir_ = std::filesystem::temp_directory_path() / ("quillimar-audio-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        // Two seconds is long enough for effects to be still playing when the tests count them.
        writeWav((dir_ / "tone.wav").string(), 2.0);
        audio_ = std::make_unique<platform::SdlAudio>();
        ASSERT_TRUE(audio_->ok());
    }
    void TearDown() override {
        // The audio object goes first, while SDL's audio subsystem is still up. After a failed
        // SetUp the pointer may be null, and reset does nothing.
        audio_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::filesystem::remove_all(dir_);
    }
    std::string file(const char* name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
    std::unique_ptr<platform::SdlAudio> audio_;
};

TEST_F(SdlAudioTest, MusicLoopsAndKeepsItsOwnVolume) {
    audio_->setMusicVolume(0.6f);
    audio_->setEffectsVolume(1.0f);
    audio_->playMusic(file("tone.wav"), true);
    EXPECT_TRUE(Mix_PlayingMusic());
    // Passing -1 reads the volume without changing it. 0.6 * 128 is 76.8, so 77 also shows that
    // the value is rounded, not truncated.
    EXPECT_EQ(Mix_VolumeMusic(-1), 77);  // 0.6 of the mixer's 128
    audio_->playEffect(file("tone.wav"));
    // Mix_Playing counts effect channels only; the music playing alongside is not included.
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio_->setMusicVolume(0.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);  // the effects are not touched
    audio_->stopMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(SdlAudioTest, EffectsMixOverEachOtherAtTheEffectsVolume) {
    audio_->setEffectsVolume(0.5f);
    for (int i = 0; i < 3; ++i) audio_->playEffect(file("tone.wav"));
    EXPECT_EQ(Mix_Playing(-1), 3);
    // Half of 128 is 64. The three effects are expected on channels 0 to 2.
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(Mix_Volume(ch, -1), 64);
    audio_->setEffectsVolume(0.0f);  // already playing effects fall silent too
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(Mix_Volume(ch, -1), 0);
    audio_->setEffectsVolume(7.0f);  // clamped
    EXPECT_FLOAT_EQ(audio_->effectsVolume(), 1.0f);
}

TEST_F(SdlAudioTest, MissingFilesPlayNothing) {
    audio_->playMusic(file("none.mp3"), true);
    audio_->playEffect(file("none.mp3"));
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, TheBundledMp3FilesPlay) {
    const std::filesystem::path sounds = std::filesystem::path(QUILLIMAR_ASSETS_DIR) / "sounds";
    int played = 0;
    for (const char* name :
         {"bg_music.mp3", "particle_sparkle.mp3", "Star_Sound.mp3", "tap button.mp3", "Button_Click.mp3"}) {
        const std::filesystem::path p = sounds / name;
        if (!std::filesystem::exists(p)) continue;
        SCOPED_TRACE(name);
        // Loaded directly first, to check that the mixer recognises the format, then freed before
        // playMusic is given the same path.
        Mix_Music* m = Mix_LoadMUS(p.string().c_str());
        ASSERT_NE(m, nullptr) << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(m), MUS_MP3);
        Mix_FreeMusic(m);
        audio_->playMusic(p.string(), false);
        EXPECT_TRUE(Mix_PlayingMusic());
        audio_->stopMusic();
        ++played;
    }
    // One file found is enough to count as a run; the test is skipped only when none of the names
    // exists.
    if (played == 0) GTEST_SKIP() << "no MP3 files in " << sounds << " yet (make assets)";
}

}  // namespace
