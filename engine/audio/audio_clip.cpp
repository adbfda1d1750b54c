/*
 * Finds sound files by path, shares one AudioClip per path, and fills in each clip's samples and
 * length on demand. Load only locates the file; reading it waits until Decode or Measure is
 * called, by Audio before playing or by length(). Decode needs an open mixer and yields a playable
 * chunk, while Measure reads a WAV header and data for the length alone. Both remember their
 * result, so a file is not read again on every call.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <mutex>
#include <set>

#include "engine/audio/audio.h"
#include "engine/audio/audio_data.h"
#include "engine/core/strings.h"
#include "engine/audio/mixer_library.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace engine {
namespace {

struct ClipCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<AudioClip>> loaded;
  // Paths already searched for without success; they are neither searched nor logged again until
  // ClearCache.
  std::set<std::string> missing;
};

ClipCache& cache() {
  static ClipCache c;
  return c;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::string filePath)
    : name_(std::move(name)), filePath_(std::move(filePath)), data_(std::make_unique<Data>()) {}

AudioClip::~AudioClip() {
  // A chunk exists only when the mixer was loaded, and the mixer is never unloaded.
  if (data_->chunk) audio_detail::MixerLibrary::Loaded()->FreeChunk(data_->chunk);
}

bool AudioClip::Data::Decode(const std::string& file) {
  if (chunk || failed) return chunk != nullptr;
  const audio_detail::MixerLibrary* mix = audio_detail::MixerLibrary::Loaded();
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // Does not set failed, so a clip asked for its length before the device opens can still be
  // decoded later.
  if (!mix || mix->QuerySpec(&frequency, &format, &channels) == 0) return false;  // mixer not open yet
  chunk = mix->LoadWAV(file.c_str());
  if (!chunk) {
    failed = true;
    Log::Warning("Sound " + file + " could not be decoded: " + Mix_GetError());
    return false;
  }
  int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
  // LoadWAV converts to the device format, so the device's numbers apply, not the file's. At 44100
  // Hz, 16-bit stereo, a frame is 4 bytes and 176400 bytes make 1 second.
  if (frequency > 0 && bytesPerFrame > 0)
    length = static_cast<float>(chunk->alen) / static_cast<float>(bytesPerFrame) / static_cast<float>(frequency);
  measured = true;
  return true;
}

void AudioClip::Data::Measure(const std::string& file) {
  if (measured || failed) return;
  // Set before the attempt, so a file that is not a WAV is tried once. It does not block Decode,
  // which can supply the length later.
  measured = true;
  SDL_AudioSpec wav{};
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.c_str(), &wav, &buffer, &bytes)) return;  // not a WAV: unknown until decoded
  const int bytesPerFrame = (SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
  if (wav.freq > 0 && bytesPerFrame > 0)
    length = static_cast<float>(bytes) / static_cast<float>(bytesPerFrame) / static_cast<float>(wav.freq);
  SDL_FreeWAV(buffer);
}

float AudioClip::length() const {
  if (!data_->Decode(filePath_)) data_->Measure(filePath_);
  return data_->length;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  ClipCache& c = cache();
  // Held through the search and the insert, so two threads asking for the same path get the same
  // clip.
  std::lock_guard lock(c.mutex);
  if (auto it = c.loaded.find(path); it != c.loaded.end()) return it->second;
  if (c.missing.count(path)) return nullptr;
  std::string file = Resources::Find(path, {".wav", ".ogg", ".mp3"});
  if (file.empty()) {
    c.missing.insert(path);
    Log::Warning("Sound not found: \"" + path + "\"");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(BaseName(path), file);
  c.loaded.emplace(path, clip);
  return clip;
}

void AudioClip::ClearCache() {
  ClipCache& c = cache();
  std::lock_guard lock(c.mutex);
  // Drops only the cache's references; a clip still held elsewhere lives on, and the next Load of
  // its path creates a separate one.
  c.loaded.clear();
  c.missing.clear();
}

}  // namespace engine
