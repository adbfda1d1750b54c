// Course: the tutorial hand.
//
//   Init()   Stop() then Hide()          Stop()   clears m_Play, hides m_Margin
//   Show()   m_Margin and object active  Hide()   deactivates the object
//   Play()   sets m_Play
// Per frame while m_Play: m_Value bounces between the bounds by m_ChangeValue; m_Finger's
// scale is m_Value; m_Margin is active while m_Value is above the middle of the bounds.
#pragma once

#include "engine/core/object.h"

class Course : public engine::Behaviour<Course> {
 public:
  engine::GameObject* m_Finger = nullptr;  // the hand's rectangle
  engine::GameObject* m_Margin = nullptr;  // highlight object
  bool m_Play = false;
  float m_MinValue = 1.0f;
  float m_MaxValue = 1.0f;
  float m_ChangeValue = 1.0f;
  float m_Value = 1.0f;

  void RemapReferences(const engine::CloneMap& map) override;
  void Update() override;

  void Init();
  void Show();
  void Play() { m_Play = true; }
  void Stop();
  void Hide();
};
