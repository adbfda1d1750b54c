/*
 * Holds the atomic pointer behind MediationSdk::Current() and runs a subscription's cancel
 * function at most once.
 */
#include "engine/ads/mediation_sdk.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<MediationSdk*> g_current{nullptr};

}  // namespace

const char* AdFormatName(AdFormat format) { return format == AdFormat::Rewarded ? "rewarded" : "interstitial"; }

std::string AdReward::ToString() const { return "Reward: " + std::to_string(amount) + " " + label; }

AdSubscription& AdSubscription::operator=(AdSubscription&& other) noexcept {
  if (this != &other) {
    reset();
    cancel_ = std::move(other.cancel_);
    other.cancel_ = nullptr;
  }
  return *this;
}

void AdSubscription::reset() {
  if (!cancel_) return;
  // Cleared before the call, so a cancel that comes back here finds nothing left to run.
  std::function<void()> cancel = std::move(cancel_);
  cancel_ = nullptr;
  cancel();
}

MediationSdk* MediationSdk::Current() { return g_current.load(); }

void MediationSdk::Register(MediationSdk* sdk) { g_current = sdk; }

// Clears the pointer if it still holds sdk; a newer registration stays.
void MediationSdk::Unregister(MediationSdk* sdk) { g_current.compare_exchange_strong(sdk, nullptr); }

}  // namespace engine
