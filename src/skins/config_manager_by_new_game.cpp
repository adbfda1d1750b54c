#include "skins/config_manager_by_new_game.h"

void ConfigeManagerByNewGame::Init() {
  MonoSingleton::Init();
  for (std::size_t i = 0; i < m_ConfigList.size(); ++i)
    m_ConfigDic.try_emplace(m_ConfigList[i].m_Type, i);
}

const SkinInfo* ConfigeManagerByNewGame::GetSkinInfo(SkinType type) const {
  auto it = m_ConfigDic.find(type);
  if (it == m_ConfigDic.end() || it->second >= m_ConfigList.size()) return nullptr;
  const SkinInfo& info = m_ConfigList[it->second];
  // The list was replaced after indexing: the index no longer describes it.
  if (info.m_Type != type) return nullptr;
  return &info;
}

SkinInfo* ConfigeManagerByNewGame::GetSkinInfo(SkinType type) {
  return const_cast<SkinInfo*>(static_cast<const ConfigeManagerByNewGame&>(*this).GetSkinInfo(type));
}

std::vector<SkinInfo> ConfigeManagerByNewGame::DefaultConfigList() {
  return {
      SkinInfo(SkinType::NOTEBOOK, SkinType::DAY, 0, "#4A4A4A"),
      SkinInfo(SkinType::DAY, SkinType::DAY, 0, "#FFFFFF"),
      SkinInfo(SkinType::NIGHT, SkinType::DAY, 300, "#FFFFFF"),
      SkinInfo(SkinType::NEON, SkinType::DAY, 600, "#FFFFFF"),
      SkinInfo(SkinType::CoolSummer, SkinType::DAY, 900, "#FFFFFF"),
      SkinInfo(SkinType::OuterSpace, SkinType::DAY, 1200, "#FFFFFF"),
      SkinInfo(SkinType::Wooden, SkinType::DAY, 1500, "#FFFFFF"),
  };
}

engine::Color ConfigeManagerByNewGame::GetColor(int value) const {
  // value = 2^k for k in 1..24 picks colors[k - 1].
  if (value < 2 || (value & (value - 1)) != 0) return engine::Color::black();
  int k = 0;
  while ((1 << k) != value) ++k;
  if (k > static_cast<int>(colors.size())) return engine::Color::black();
  return colors[static_cast<std::size_t>(k - 1)];
}

ConfigeManagerByNewGame::Colors ConfigeManagerByNewGame::DefaultColors() {
  // Warm to cool through the small numbers, deep jewel tones for the big ones.
  static constexpr const char* kHex[kColorCount] = {
      "#F2B84B", "#F29A3F", "#EF7A45", "#E85D5D", "#E0457B", "#C94AA3",
      "#A155C4", "#7A5FD6", "#5B6FE0", "#4585E3", "#329ED8", "#2BB3C0",
      "#2EBF9E", "#3DBE78", "#62BA4E", "#8DB33A", "#B5A82E", "#C98E2B",
      "#C26A2E", "#AE4A3A", "#93394F", "#742F63", "#553070", "#3A2F6E",
  };
  Colors out{};
  for (std::size_t i = 0; i < out.size(); ++i) engine::Color::FromHex(kHex[i], out[i]);
  return out;
}
