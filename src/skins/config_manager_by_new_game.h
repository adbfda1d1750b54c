// ConfigeManagerByNewGame: the configured skins of the shooter; sprite look-ups for the skin in
// use, the brick colours and pictures per value, and the screen capture at the end of a game.
//
//   m_ConfigList                 configured skins, in store order (scene data); Config()
//   m_ConfigDic                  skin -> position in m_ConfigList of its first entry
//   Init()                       indexes every skin of m_ConfigList not yet indexed (first wins)
//   GetSkinInfo(type)            the indexed entry of type, or nullptr when not configured
//   m_SkinInUse                  the skin in use, kept equal to the player data's m_UseSkinType by
//                                the player data (which reads this list, so it tells this one)
//   GetSpriteByName(name)        the picture name of the skin in use, through its
//                                cache and its fallback skin; nullptr when that skin is not
//                                configured
//   GetValueIcon(value)          the brick picture of value in the skin in use (cache, the skin,
//                                the fallback skin), nullptr when neither has one; a miss is
//                                cached too, so files are looked for once per skin and value;
//                                errors logged: "ConfigeManager.GetValueIcon error unkown type:
//                                <skin>" (every call), "... DefType have not icon of num being<v>"
//                                (at the miss)
//   GetColor(value)              colors[k - 1] for value 2^k, k 1..24; opaque black otherwise
//   GetNumberColor(value)        NumberColors[k - 1] for k 1..13; black otherwise
//   GetBg(value)                 Bg[k - 1] for k 1..13; nullptr otherwise
//   ApplyPalette(type)           colors and NumberColors from the skin's row of "Json/SkinPalette"
//                                (a skin without a row keeps the current ones)
//   CaptureScreenshot(callback)  at the end of this frame: the screen becomes WinTexture(), it is
//                                written as PNG to "<data folder>/Kestrel-GameOver-Screen.png",
//                                then callback runs
//   WriteResultToLocal()         writes WinTexture() as that PNG (replacing an older one)
//   DefaultConfigList()          the game's seven skins: DAY and NOTEBOOK free, the others for coins
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_singleton.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "skins/skin_info.h"

namespace engine {
class Sprite;
}

class ConfigeManagerByNewGame : public Toolkit::MonoSingleton<ConfigeManagerByNewGame> {
 public:
  static constexpr std::size_t kColorCount = 24;        // colours for 2^1 .. 2^24
  static constexpr std::size_t kNumberColorCount = 13;  // number colours and pictures for 2 .. 8192
  static constexpr const char* kScreenshotFile = "/Kestrel-GameOver-Screen.png";
  using Colors = std::array<engine::Color, kColorCount>;
  using NumberColorArray = std::array<engine::Color, kNumberColorCount>;

  std::vector<SkinInfo> m_ConfigList;              // configured skins (scene data)
  std::map<SkinType, std::size_t> m_ConfigDic;     // skin -> index into m_ConfigList
  Colors colors = DefaultColors();                 // brick colour of 2^1 .. 2^24
  NumberColorArray NumberColors = DefaultNumberColors();
  std::shared_ptr<engine::Sprite> blockBg;         // brick background (scene)
  std::array<std::shared_ptr<engine::Sprite>, kNumberColorCount> Bg{};  // background per value (scene)
  SkinType m_SkinInUse = SkinType::NOTEBOOK;       // the player data's skin in use

  const std::vector<SkinInfo>& Config() const { return m_ConfigList; }
  void Init() override;
  const SkinInfo* GetSkinInfo(SkinType type) const;
  SkinInfo* GetSkinInfo(SkinType type);

  std::shared_ptr<engine::Sprite> GetSpriteByName(const std::string& name);
  const std::shared_ptr<engine::Sprite>& GetValueIcon(int value);
  engine::Color GetColor(int value) const;
  engine::Color GetNumberColor(int value) const;
  std::shared_ptr<engine::Sprite> GetBg(int value) const;
  void ApplyPalette(SkinType type);

  void CaptureScreenshot(std::function<void()> callback);
  void WriteResultToLocal();
  const std::shared_ptr<engine::Sprite>& WinTexture() const { return m_WinTexture; }

  static std::vector<SkinInfo> DefaultConfigList();
  static Colors DefaultColors();
  static NumberColorArray DefaultNumberColors();

 private:
  engine::Routine Capture();
  SkinInfo* InUse();

  std::function<void()> m_CallBack;
  std::shared_ptr<engine::Sprite> m_WinTexture;
  std::vector<int> missingIcons_;  // values whose missing picture was reported
};
