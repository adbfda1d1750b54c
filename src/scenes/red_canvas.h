// scenes/red_canvas: the persistent red-envelope canvas "RedCanvas" (tag "RedCanvas") with the
// red envelope manager, every envelope screen and the widgets (tips, bubble, marquee), laid out
// on the 640 x 1136 canvas with the sprites of "RedPacket/" (tools/sprites).
//
//   scenes::BuildRedCanvas()      builds it (inactive while its references are set, then active)
//                                 and answers its manager; also registers the template
//                                 "Red1AbroadPayImg" with the payment pictures
//   scenes::kRedCanvasSortOrder   above the game's panels, below the loading cover
//
// Layout (canvas units, the screen's centre is 0, 0):
//   RedPacket/Parent/GetAD, GetCash   the widget, top centre between the score and the best score
//   Mask                               full screen, dark
//   WaitOpen, HaveOpen                 the envelope cards in the middle
//   CashTips, FillInfo, SubInfo, CashRecord   panels above the opened card
//   PaoMaDeng                          the winners marquee near the top while the mask is up
//   Tips, Bubble                       the toast and the rising bubble, on top
#pragma once

namespace tovar {
class RedEnvelopeManager;
}

namespace scenes {

inline constexpr int kRedCanvasSortOrder = 50;

tovar::RedEnvelopeManager* BuildRedCanvas();

}  // namespace scenes
