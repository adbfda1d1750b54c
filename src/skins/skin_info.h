// SkinInfo: one configured skin of the shooter (scene data of ConfigeManagerByNewGame).
//
//   m_Type, m_DefType     the skin and the fallback skin whose resources fill its gaps
//   m_Price               price in coins (0: owned from the first launch)
//   m_hexcolor            HTML colour of the store's use-button text
//   Type(), DefType(), Price(), Hexcolor()
#pragma once

#include <string>
#include <utility>

#include "core/skin_type.h"

class SkinInfo {
 public:
  SkinType m_Type = SkinType::DAY;     // the skin
  SkinType m_DefType = SkinType::DAY;  // fallback skin for missing resources
  int m_Price = 0;                     // price in coins
  std::string m_hexcolor;              // use-button text colour, "#rrggbb"

  SkinInfo() = default;
  SkinInfo(SkinType type, SkinType defType, int price, std::string hexcolor)
      : m_Type(type), m_DefType(defType), m_Price(price), m_hexcolor(std::move(hexcolor)) {}

  SkinType Type() const { return m_Type; }
  SkinType DefType() const { return m_DefType; }
  int Price() const { return m_Price; }
  const std::string& Hexcolor() const { return m_hexcolor; }
};
