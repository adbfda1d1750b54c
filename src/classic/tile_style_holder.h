// TileStyleHolder: the tile styles of the classic scene, the fitting of its canvases to the
// screen and the scene's red-envelope listener.
//
//   TileStyleHolder::Instance          registered at creation (cleared when it goes)
//   TileStyleHolder(styles, gameCanvas)  the style table and the game canvas, known at creation
//   TileStyles                          entry i styles the number 2^(i+1)
//   gm, redCanvas, gameCanvas           the board controller, the canvas scalers
// At creation it logs "anchorrrrrr" with the world position of the game canvas's child
// "MainPanel/GameFieldParent/RedPacketAnchor". At start:
//   1. redCanvas = the canvas scaler holding the red envelope manager's object (the nearest one
//      on it or above it)
//   2. screen height / width <= 1.4 (tablet-like): "isPad", both canvases match the height;
//      otherwise "isNotPad", both match the width and the red canvas's reference width is 916
//   3. after 0.01 s the envelope buttons "RedPacket/Parent/GetAD" and ".../GetCash" of the red
//      canvas move to the anchor ("redAnchor" logged with its position) at scale 0.85
// Red envelope listener (tovar::RedPacketListener): while the scene lives this object is the
// manager's listener (it takes the place again if an Init hands the role to another one, and
// gives it back when it goes). onOpen: a stored cash balance of at most 0.5 opens the envelope
// at once (close count reset, RequestCGCash); otherwise a reward video "OpenRedPacket" whose
// close opens it (OpenRedPacket, "redCount" + 1, the rating prompt at rateUsByRedCount), and
// without a video the tip "WATCHTIP". The other notifications do nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "reward/red_packet_listener.h"

class OldGameManager;
namespace engine {
class CanvasScaler;
class Sprite;
}  // namespace engine

struct TileStyle {
  std::array<std::uint8_t, 4> TileColor{255, 255, 255, 255};  // RGBA
  std::shared_ptr<engine::Sprite> sprite;                      // not used by the board

  engine::Color color() const {
    return {TileColor[0] / 255.0f, TileColor[1] / 255.0f, TileColor[2] / 255.0f, TileColor[3] / 255.0f};
  }
};

class TileStyleHolder : public engine::Behaviour<TileStyleHolder>, public tovar::RedPacketListener {
 public:
  static constexpr const char* kAnchorPath = "MainPanel/GameFieldParent/RedPacketAnchor";
  static constexpr float kPadRatio = 1.4f;          // height / width at or below: a tablet-like screen
  static constexpr float kRedCanvasWidth = 916.0f;  // red canvas reference width on phones
  static constexpr float kAnchorDelay = 0.01f;      // seconds before the envelope buttons move
  static constexpr float kRedButtonScale = 0.85f;
  static constexpr float kFreeCashLimit = 0.5f;     // balances up to this open without a video
  static constexpr const char* kOpenRedPacketKey = "OpenRedPacket";
  static constexpr const char* kTipPosition = "pos2";
  static constexpr const char* kWatchTipKey = "WATCHTIP";

  static inline TileStyleHolder* Instance = nullptr;

  std::vector<TileStyle> TileStyles;
  engine::Ref<OldGameManager> gm;
  engine::Ref<engine::CanvasScaler> redCanvas;
  engine::Ref<engine::CanvasScaler> gameCanvas;

  TileStyleHolder() = default;
  TileStyleHolder(std::vector<TileStyle> styles, engine::CanvasScaler* game);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void onOpen() override;
  void onInitSuccess(const tovar::GCLogin& /*gcLogin*/) override {}
  void onRedPacketOpenCount() override {}
  void onRedPacketCloseCount() override {}
  void onShowWaitOpen() override {}
  void onCloseWaitOpen() override {}

 private:
  engine::Routine PlaceRedButtons();
  void TakeListenerRole();
  engine::GameObject* Anchor() const;
  tovar::RedPacketListener* previousListener_ = nullptr;
};
