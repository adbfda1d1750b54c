// The shooter's packaged sound clips (assets/Audio, written by tools/sounds/make_sounds.py).
//
//   kHitClipPath                 "Audio/hit": the landing "thock"
//   kCombineClipPrefix           "Audio/combine" + chain step 0..kCombineClipCount-1: merge chimes
//   kShooterMusicPath            "Audio/bg3": the music loop
//   LoadShooterSounds(manager)   fills m_Hit and m_Combine (in chain-step order) from those paths;
//                                a missing clip is logged and left out (m_Hit stays empty)
#pragma once

class AudioManager;

inline constexpr const char* kHitClipPath = "Audio/hit";
inline constexpr const char* kCombineClipPrefix = "Audio/combine";
inline constexpr int kCombineClipCount = 8;
inline constexpr const char* kShooterMusicPath = "Audio/bg3";  // the calm loop both modes share

void LoadShooterSounds(AudioManager& manager);
