// engine/audio/audio_data: the decoded sound behind an AudioClip. Internal.
#pragma once

#include <string>

#include "engine/audio/audio.h"

struct Mix_Chunk;

namespace engine {

struct AudioClip::Data {
  Mix_Chunk* chunk = nullptr;
  float length = 0.0f;  // seconds
  bool failed = false;
  bool Decode(const std::string& file);  // needs an open mixer; false until then or on failure
};

}  // namespace engine
