/*
 * Loads SDL2_mixer at run time and fills a table of function pointers that the rest of the audio
 * code calls through. Get makes the single load attempt and publishes the table; Loaded only
 * reports what is there. The table is published complete or not at all, so callers need to test
 * just the table pointer.
 */
#include "engine/audio/mixer_library.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <string>

#include "engine/log/log.h"

namespace engine::audio_detail {
namespace {

constexpr const char* kMixerSoname = "libSDL2_mixer-2.0.so.0";

// Filled once; stays null when the library or one of its functions is missing.
std::atomic<const MixerLibrary*> g_loaded{nullptr};

// Fn is deduced from the table member, so each pointer is cast to the signature declared in the
// SDL_mixer header.
template <class Fn>
bool Bind(void* handle, const char* name, Fn& out) {
  out = reinterpret_cast<Fn>(SDL_LoadFunction(handle, name));
  return out != nullptr;
}

const MixerLibrary* Load() {
  void* handle = SDL_LoadObject(kMixerSoname);
  if (!handle) {
    Log::Warning(std::string("Sound mixer ") + kMixerSoname + " not loaded (" + SDL_GetError() + "); sound is off");
    return nullptr;
  }
  // Static, so the returned pointer stays valid after this function ends.
  static MixerLibrary mix;
  // Stops at the first missing function, so the SDL error logged below is about that one.
  bool ok = Bind(handle, "Mix_Init", mix.Init) && Bind(handle, "Mix_OpenAudio", mix.OpenAudio) &&
            Bind(handle, "Mix_CloseAudio", mix.CloseAudio) && Bind(handle, "Mix_QuerySpec", mix.QuerySpec) &&
            Bind(handle, "Mix_AllocateChannels", mix.AllocateChannels) &&
            Bind(handle, "Mix_ReserveChannels", mix.ReserveChannels) && Bind(handle, "Mix_LoadWAV", mix.LoadWAV) &&
            Bind(handle, "Mix_FreeChunk", mix.FreeChunk) && Bind(handle, "Mix_PlayChannel", mix.PlayChannel) &&
            Bind(handle, "Mix_HaltChannel", mix.HaltChannel) && Bind(handle, "Mix_Volume", mix.Volume) &&
            Bind(handle, "Mix_Playing", mix.Playing) && Bind(handle, "Mix_Pause", mix.Pause) &&
            Bind(handle, "Mix_Resume", mix.Resume);
  if (!ok) {
    Log::Warning(std::string("Sound mixer ") + kMixerSoname + " lacks a function (" + SDL_GetError() +
                 "); sound is off");
    // Comes after the log line, which still needs SDL's error text. The partly filled table is
    // never returned.
    SDL_UnloadObject(handle);
    return nullptr;
  }
  return &mix;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
  static std::once_flag once;
  // A failure is final too: later calls return null without another attempt or another warning.
  std::call_once(once, [] { g_loaded = Load(); });
  return g_loaded.load();
}

// Never triggers a load, so measuring or freeing a clip cannot pull the library into a silent
// process.
const MixerLibrary* MixerLibrary::Loaded() { return g_loaded.load(); }

}  // namespace engine::audio_detail
