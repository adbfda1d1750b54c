// tovar::Red1AbroadPayImg: the payment-method pictures of the overseas wait-open screen. One
// instance copied from the packaged template "Red1AbroadPayImg" on first use (GetInstance),
// kept across scene loads.
#pragma once

#include <memory>

#include "core/global_object.h"
#include "engine/ui/sprite.h"

namespace tovar {

class Red1AbroadPayImg : public GlobalObject<Red1AbroadPayImg> {
 public:
  std::shared_ptr<engine::Sprite> PayPayIcon, GooglePlayIcon, NubackIcon, BancoIcon, MoMoIcon, ZaloIcon, GCashIcon,
      PayMayaIcon, OVOIcon, DANAIcon, GojekIcon, LinkAjaIcon, TrueMoneyIcon, KPlusIcon, AirPay;
};

}  // namespace tovar
