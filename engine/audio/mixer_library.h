// engine/audio/mixer_library: SDL2_mixer, loaded the first time a sound device is opened. Internal.
//
// The mixer and its decoders bring some twenty shared libraries (FluidSynth, JACK, FLAC, Opus,
// libsndfile, ...) that would cost every process about 9 ms before main(); headless runs and
// machines without sound never load them. Once loaded the library stays for the process (clips
// free their chunks through it at exit).
//
//   const engine::audio_detail::MixerLibrary* mix = MixerLibrary::Get();   nullptr when it cannot
//   mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 512)                       be loaded (logged once)
//   MixerLibrary::Loaded()                                                 the loaded one, or nullptr
#pragma once

#include <SDL_mixer.h>

namespace engine::audio_detail {

struct MixerLibrary {
  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
  decltype(&::Mix_LoadWAV) LoadWAV = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_Pause) Pause = nullptr;
  decltype(&::Mix_Resume) Resume = nullptr;

  static const MixerLibrary* Get();
  static const MixerLibrary* Loaded();
};

}  // namespace engine::audio_detail
