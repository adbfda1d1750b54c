// tovar::RedPacketListener: what the red envelope manager tells the game.
//
//   onOpen()                 the player pressed "open" on the wait-open screen
//   onInitSuccess(gcLogin)   the login to the reward server finished
//   onRedPacketOpenCount()   the one-time open event
//   onRedPacketCloseCount()  the close event
//   onShowWaitOpen(), onCloseWaitOpen()   the wait-open screen was shown / closed
#pragma once

namespace tovar {

class GCLogin;

class RedPacketListener {
 public:
  virtual ~RedPacketListener() = default;
  virtual void onOpen() = 0;
  virtual void onInitSuccess(const GCLogin& gcLogin) = 0;
  virtual void onRedPacketOpenCount() = 0;
  virtual void onRedPacketCloseCount() = 0;
  virtual void onShowWaitOpen() = 0;
  virtual void onCloseWaitOpen() = 0;
};

}  // namespace tovar
