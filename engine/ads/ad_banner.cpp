/*
 * Builds a banner ad out of ordinary UI objects. Create makes the whole tree once and leaves it
 * inactive; Show and Hide then only switch the root on and off. The strip's own image carries the
 * background colour, while the badge, labels and action box sit under a separate content object,
 * so the strip can be on screen before there is an advertiser to name. Place computes the strip's
 * vertical position, and is run by Create, Show and LateUpdate.
 */
#include "engine/ads/ad_banner.h"

#include "engine/core/guarded_call.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_objects.h"

namespace engine {
namespace {

constexpr Color kInk{0.12f, 0.12f, 0.16f, 1.0f};
constexpr Color kBadge{0.95f, 0.76f, 0.2f, 1.0f};
constexpr float kStripWidth = 8000.0f;  // wider than any screen

}  // namespace

AdBanner* AdBanner::Create(const std::string& unitId, BannerPosition position, std::function<void()> clicked) {
  GameObject* root = UI::MakeOverlayCanvas("[AdBanner]", kSortOrder);
  AdBanner* banner = root->AddComponent<AdBanner>();
  banner->unitId_ = unitId;
  banner->position_ = position;

  GameObject* strip = UI::MakeBox("Strip", root, {kStripWidth, kHeight}, {}, Color::white());
  Button* button = strip->AddComponent<Button>();
  button->transition = ButtonTransition::None;
  button->onClick.AddListener([clicked = std::move(clicked)] {
    if (clicked) GuardedCall(clicked);
  });
  banner->strip_ = strip;
  banner->face_ = strip->GetComponent<Image>();

  GameObject* content = CreateObject("Content", strip);
  content->transform.sizeDelta = {UI::kOverlayReference.x, kHeight};
  GameObject* badge = UI::MakeBox("Badge", content, {48.0f, 28.0f}, {-280.0f, 0.0f, 0.0f}, kBadge);
  UI::MakeLabel("Text", badge, {48.0f, 28.0f}, {}, 18, "Ad")->SetColor(kInk);
  UI::MakeLabel("Brand", content, {300.0f, 40.0f}, {-70.0f, 16.0f, 0.0f}, 28, "")->SetColor(kInk);
  UI::MakeLabel("Tagline", content, {300.0f, 30.0f}, {-70.0f, -20.0f, 0.0f}, 18, "")->SetColor(kInk);
  UI::MakeBox("Action", content, {150.0f, 56.0f}, {215.0f, 0.0f, 0.0f}, kBadge);
  UI::MakeLabel("Text", content->Find("Action"), {150.0f, 56.0f}, {}, 24, "")->SetColor(kInk);
  content->SetActive(false);
  banner->content_ = content;

  root->SetActive(false);
  banner->Place();
  return banner;
}

void AdBanner::Show() {
  gameObject()->SetActive(true);
  Place();
}

void AdBanner::Hide() { gameObject()->SetActive(false); }

bool AdBanner::visible() const { return gameObject()->activeSelf(); }

void AdBanner::SetBackground(Color colour) {
  if (Image* face = face_.get()) face->SetColor(colour);
}

Color AdBanner::background() const {
  const Image* face = face_.get();
  return face ? face->color() : Color::clear();
}

void AdBanner::SetCreative(const AdCreative& creative) {
  GameObject* content = content_.get();
  if (!content) return;
  // These paths must match the names given in Create, since the results of Find are used without a
  // null check. "Action/Text" needs its full path because the badge has a child called "Text" too.
  content->Find("Brand")->GetComponent<Text>()->SetText(creative.brand);
  content->Find("Tagline")->GetComponent<Text>()->SetText(creative.tagline);
  content->Find("Action")->GetComponent<Image>()->SetColor(creative.accent);
  content->Find("Action/Text")->GetComponent<Text>()->SetText(creative.action);
  content->SetActive(true);
  filled_ = true;
}

void AdBanner::ClearCreative() {
  if (GameObject* content = content_.get()) content->SetActive(false);
  filled_ = false;
}

// Repeated here so that the strip keeps to its edge when the canvas changes size.
void AdBanner::LateUpdate() { Place(); }

void AdBanner::Place() {
  GameObject* strip = strip_.get();
  const Canvas* canvas = gameObject()->GetComponent<Canvas>();
  if (!strip || !canvas) return;
  // The canvas origin is its centre, so a canvas 1000 units high gives 500 - 45 = 455: the strip's
  // centre lies half its height inside the edge.
  const float edge = canvas->size().y * 0.5f - kHeight * 0.5f;
  strip->transform.localPosition = {0.0f, position_ == BannerPosition::TopCenter ? edge : -edge, 0.0f};
}

}  // namespace engine
