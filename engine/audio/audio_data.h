// engine/audio/audio_data: the decoded sound behind an AudioClip. Internal.
#pragma once

#include <string>

#include "engine/audio/audio.h"

struct Mix_Chunk;

namespace engine {

struct AudioClip::Data {
  Mix_Chunk* chunk = nullptr;
  float length = 0.0f;  // seconds; 0 while unknown
  bool failed = false;
  bool measured = false;
  // Decodes for playing; needs an open mixer; false until then or on failure.
  bool Decode(const std::string& file);
  // The length without a device: WAV files are read through SDL; other formats stay unknown
  // until a mixer decodes them.
  void Measure(const std::string& file);
};

}  // namespace engine
