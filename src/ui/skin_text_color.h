// SkinTextColor: a text outside the 33 of the colour table's list that still follows the skin:
// GameUIManager::changeColor gives it the colour of m_Member (a ColorData member name) of the
// skin's row. An unknown member name is logged once and the text keeps its colour.
#pragma once

#include <string>

#include "engine/core/object.h"

struct ColorData;

class SkinTextColor : public engine::Behaviour<SkinTextColor> {
 public:
  std::string m_Member;  // e.g. "PauseText"

  void Apply(const ColorData& row);

 private:
  bool warned_ = false;
};
