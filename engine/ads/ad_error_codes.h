// engine/ads/ad_error_codes: the error codes of load and display failures (the mediation
// SDK's own numbers).
#pragma once

namespace engine::AdErrorCode {

constexpr int kUnspecified = -1;  // no SDK key, no unit id, SDK shut down
constexpr int kNoFill = 204;      // no network had an ad
constexpr int kNetworkTimeout = -1001;
constexpr int kNoNetwork = -1009;
constexpr int kFullscreenAdAlreadyShowing = -23;  // show while another full-screen ad is up
constexpr int kFullscreenAdNotReady = -24;        // show with nothing loaded (or expired)

}  // namespace engine::AdErrorCode
