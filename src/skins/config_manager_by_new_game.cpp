/*
 * Supplies the look of bricks and numbers for the skin in use and captures the screen for the
 * game-over picture. A skin look-up goes from the type through m_ConfigDic to an entry of
 * m_ConfigList, so Init has to index the list first; pictures then come from that entry's cache,
 * its own files or its fallback skin. Colours take another path: the value's power of two indexes
 * arrays that ApplyPalette overwrites. The capture is a coroutine that keeps the screen in
 * m_WinTexture, writes it out and then calls back.
 */
#include "skins/config_manager_by_new_game.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/debug_manager.h"
#include "core/tool.h"
#include "engine/app/app_info.h"
#include "engine/json/bounded_json.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/sprite.h"

namespace {

// k for value 2^k, or 0 when value is no power of two from 2 up.
int PowerOfTwo(int value) {
  // A power of two has a single bit set, so clearing the lowest bit leaves 0: 8 & 7 is 0, while 12
  // & 11 is 8. For 8 the result is 3.
  if (value < 2 || (value & (value - 1)) != 0) return 0;
  return std::countr_zero(static_cast<unsigned>(value));
}

constexpr const char* kPaletteTable = "Json/SkinPalette";
constexpr std::size_t kPaletteMaxBytes = 64 * 1024;  // the packaged palette table is a few kB

}  // namespace

void ConfigeManagerByNewGame::Init() {
  MonoSingleton::Init();
  // try_emplace leaves an existing key alone, so running Init again adds new skins but does not
  // move an indexed one to another position.
  for (std::size_t i = 0; i < m_ConfigList.size(); ++i) m_ConfigDic.try_emplace(m_ConfigList[i].m_Type, i);
}

const SkinInfo* ConfigeManagerByNewGame::GetSkinInfo(SkinType type) const {
  auto it = m_ConfigDic.find(type);
  // The position is checked against the list as well, since m_ConfigList is public and may have
  // become shorter since it was indexed.
  if (it == m_ConfigDic.end() || it->second >= m_ConfigList.size()) return nullptr;
  const SkinInfo& info = m_ConfigList[it->second];
  // The list was replaced after indexing: the index no longer describes it.
  if (info.m_Type != type) return nullptr;
  return &info;
}

SkinInfo* ConfigeManagerByNewGame::GetSkinInfo(SkinType type) {
  // Shares the const look-up. Casting const away is valid here because this overload runs only on
  // a non-const manager.
  return const_cast<SkinInfo*>(static_cast<const ConfigeManagerByNewGame&>(*this).GetSkinInfo(type));
}

SkinInfo* ConfigeManagerByNewGame::InUse() { return GetSkinInfo(m_SkinInUse); }

std::shared_ptr<engine::Sprite> ConfigeManagerByNewGame::GetSpriteByName(const std::string& name) {
  SkinInfo* skin = InUse();
  return skin ? skin->GetSpriteByName(name) : nullptr;
}

const std::shared_ptr<engine::Sprite>& ConfigeManagerByNewGame::GetValueIcon(int value) {
  // The method returns a reference, so the answer for no picture needs an object that outlives the
  // call.
  static const std::shared_ptr<engine::Sprite> kNone;
  const SkinType type = m_SkinInUse;
  SkinInfo* skin = GetSkinInfo(type);
  if (!skin) {
    DebugManager::Instance()->LogError("ConfigeManager.GetValueIcon error unkown type: " + std::string(SkinTypeName(type)));
    return kNone;
  }
  // A remembered miss is found here too: the pointer is set but the sprite it points to is null,
  // so the caller gets nullptr without another file search or error.
  if (const std::shared_ptr<engine::Sprite>* cached = skin->FindValueIcon(value)) return *cached;
  const std::string name = std::to_string(value);
  std::shared_ptr<engine::Sprite> icon = SkinInfo::LoadIfPresent(SkinInfo::SpritePath(skin->m_Type, name));
  if (!icon) icon = SkinInfo::LoadIfPresent(SkinInfo::SpritePath(skin->m_DefType, name));
  if (!icon) {
    DebugManager::Instance()->LogError("ConfigeManager.GetValueIcon error DefType have not icon of num being" + name);
    // Reported to the game's log once per value: a brick without a picture falls back to its colour.
    if (std::find(missingIcons_.begin(), missingIcons_.end(), value) == missingIcons_.end()) {
      // The list goes by value alone, so the same value missing in a second skin gives no second
      // warning, though the DebugManager error above is logged again.
      missingIcons_.push_back(value);
      engine::Log::Warning("ConfigeManagerByNewGame: no brick picture " + name + " in " +
                           std::string(SkinTypeName(skin->m_Type)) + " or its fallback; the brick shows its colour");
    }
  }
  // A miss is kept as well: the files are not looked for again.
  skin->AddIcon(value, std::move(icon));
  // icon was moved into the cache, so the entry is looked up again to return a reference to the
  // kept sprite and not to the local one.
  const std::shared_ptr<engine::Sprite>* kept = skin->FindValueIcon(value);
  return kept ? *kept : kNone;
}

engine::Color ConfigeManagerByNewGame::GetColor(int value) const {
  const int k = PowerOfTwo(value);
  // PowerOfTwo gives 0 for values such as 0, -1 or 6, so this test also keeps k - 1 from going
  // below zero. 2048 has k 11 and reads index 10.
  if (k < 1 || k > static_cast<int>(kColorCount)) return engine::Color::black();
  return colors[static_cast<std::size_t>(k - 1)];
}

engine::Color ConfigeManagerByNewGame::GetNumberColor(int value) const {
  const int k = PowerOfTwo(value);
  if (k < 1 || k > static_cast<int>(kNumberColorCount)) return engine::Color::black();
  return NumberColors[static_cast<std::size_t>(k - 1)];
}

std::shared_ptr<engine::Sprite> ConfigeManagerByNewGame::GetBg(int value) const {
  const int k = PowerOfTwo(value);
  // Bg has as many entries as NumberColors, hence the same limit: 8192 is k 13, the last index 12,
  // and 16384 gets nullptr.
  if (k < 1 || k > static_cast<int>(kNumberColorCount)) return nullptr;
  return Bg[static_cast<std::size_t>(k - 1)];
}

void ConfigeManagerByNewGame::ApplyPalette(SkinType type) {
  // Loaded on the first call and kept for the rest of the run. A failure is kept as well, so a
  // table that is absent or does not parse is not tried again.
  static const std::optional<nlohmann::json> table = [] () -> std::optional<nlohmann::json> {
    if (!engine::Resources::Exists(kPaletteTable)) return std::nullopt;
    std::optional<std::string> text = engine::Resources::LoadText(kPaletteTable);
    if (!text) return std::nullopt;
    engine::JsonParse parsed = engine::ParseBoundedJson(*text, kPaletteMaxBytes);
    if (!parsed.ok()) return std::nullopt;
    return std::move(parsed.value);
  }();
  if (!table || !table->contains("Data") || !(*table)["Data"].is_array()) return;
  const std::string key(SkinTypeName(type));
  for (const nlohmann::json& row : (*table)["Data"]) {
    // A row that is no object yields its own end(), so the next test covers both that case and an
    // object without Key.
    const auto name = row.is_object() ? row.find("Key") : row.end();
    if (name == row.end() || !name->is_string() || name->get<std::string>() != key) continue;
    // Fills as many slots as both sides have. Slots the list does not reach, and entries that are
    // not strings, keep their current colour, which may come from the skin applied before.
    auto fill = [](const nlohmann::json& list, auto& out) {
      if (!list.is_array()) return;
      for (std::size_t i = 0; i < out.size() && i < list.size(); ++i)
        if (list[i].is_string()) tool::TryHexcolor(list[i].get<std::string>(), out[i]);
    };
    if (row.contains("Bricks")) fill(row["Bricks"], colors);
    if (row.contains("Numbers")) fill(row["Numbers"], NumberColors);
    // The first row with the key decides; later duplicates are not read.
    return;
  }
}

void ConfigeManagerByNewGame::CaptureScreenshot(std::function<void()> callback) {
  m_CallBack = std::move(callback);
  StartCoroutine(Capture());
}

engine::Routine ConfigeManagerByNewGame::Capture() {
  // Waits until the frame is complete, so that the screen read below holds the finished picture.
  co_await engine::EndOfFrame();
  if (engine::Renderer* renderer = engine::Renderer::Current()) {
    engine::ImageRGBA screen = renderer->ReadScreen();
    // An empty read does not replace the picture already held.
    if (screen.width > 0 && screen.height > 0)
      m_WinTexture = engine::Sprite::FromPixels(screen.width, screen.height, std::move(screen.rgba), "GameOverScreen");
  }
  WriteResultToLocal();
  // The member is emptied before the call, so a callback that asks for another capture can store a
  // new one without it being cleared afterwards. It runs even when nothing was captured or
  // written.
  std::function<void()> callback = std::move(m_CallBack);
  m_CallBack = nullptr;
  if (callback) callback();
}

void ConfigeManagerByNewGame::WriteResultToLocal() {
  if (!m_WinTexture) {
    engine::Log::Warning("ConfigeManagerByNewGame: no screen captured; the game-over picture is not written");
    return;
  }
  engine::ImageRGBA image{m_WinTexture->width(), m_WinTexture->height(), m_WinTexture->pixels()};
  const std::vector<std::uint8_t> png = engine::EncodePNG(image);
  const std::string path = engine::AppInfo::persistentDataPath() + kScreenshotFile;
  // Written beside and renamed, so that a reader never sees half a picture.
  const std::string partial = path + ".part";
  {
    // The inner block closes the stream before the rename, so buffered bytes are flushed first and
    // the file is no longer held open.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
      engine::Log::Error("ConfigeManagerByNewGame: cannot write " + partial);
      return;
    }
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) engine::Log::Error("ConfigeManagerByNewGame: cannot write " + path);
}

// DAY is the fallback of every skin, itself included, so a picture search ends there.
std::vector<SkinInfo> ConfigeManagerByNewGame::DefaultConfigList() {
  std::vector<SkinInfo> list = {
      SkinInfo(SkinType::NOTEBOOK, SkinType::DAY, 0, "#FFFFFF"),
      SkinInfo(SkinType::DAY, SkinType::DAY, 0, "#FFFFFF"),
      SkinInfo(SkinType::NIGHT, SkinType::DAY, 300, "#FFFFFF"),
      SkinInfo(SkinType::NEON, SkinType::DAY, 600, "#FFFFFF"),
      SkinInfo(SkinType::CoolSummer, SkinType::DAY, 900, "#FFFFFF"),
      SkinInfo(SkinType::OuterSpace, SkinType::DAY, 1200, "#FFFFFF"),
      SkinInfo(SkinType::Wooden, SkinType::DAY, 1500, "#FFFFFF"),
  };
  for (SkinInfo& info : list) {
    // The store pictures of every skin sit with the fallback skin under their own names, so that
    // re-dressing the scene by sprite name leaves them alone.
    info.m_StoreTexture = SkinInfo::LoadIfPresent(SkinInfo::SpritePath(info.m_DefType, "store_" + std::string(SkinTypeName(info.m_Type))));
    // Goes through the skin's own look-up, unlike the store picture above, which is loaded from
    // one exact path.
    info.m_StoreUseIcon = info.GetSpriteByName("btn_small");
  }
  return list;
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
  // Entry i is the colour of 2^(i + 1), the order GetColor relies on: the first is for 2, the
  // eleventh for 2048.
  for (std::size_t i = 0; i < out.size(); ++i) engine::Color::FromHex(kHex[i], out[i]);
  return out;
}

// Every number starts white and stays so until ApplyPalette finds a row with Numbers.
ConfigeManagerByNewGame::NumberColorArray ConfigeManagerByNewGame::DefaultNumberColors() {
  NumberColorArray out{};
  out.fill(engine::Color::white());
  return out;
}
