/*
 * Picks payment icons for the device language and then scrolls them as an endless band. Awake
 * collects the rectangles and images in tree order and sets the pictures; Update uses those lists
 * to move everything but the strip itself. With too few images, no picture source or no pair for
 * the language, isStartMove goes false and Update does nothing.
 */
#include "reward/ui/red1_icon_move.h"

#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "reward/ui/red1_abroad_pay_img.h"
#include "i18n/language_localization_manager.h"

namespace tovar {

void Red1IconMove::Awake() {
  transformList.clear();
  iconList.clear();
  // The strip itself takes index 0, so the children start at index 1; Update's loop and its wrap
  // to the last entry count on this.
  transformList.push_back(&transform());
  gameObject()->VisitTree(true, [this](const engine::GameObject& o) {
    if (&o == gameObject()) return true;
    transformList.push_back(&const_cast<engine::GameObject&>(o).transform);
    if (auto* image = o.GetComponent<engine::Image>()) iconList.push_back(image);
    return true;
  });
  maxMoveDistance = transform().sizeDelta.x;
  // Index 4 is the highest one used below, so Awake needs at least five images.
  if (iconList.size() < 5) {
    isStartMove = false;
    return;
  }
  Red1AbroadPayImg* pictures = Red1AbroadPayImg::GetInstance();
  if (!pictures) {
    isStartMove = false;
    return;
  }
  iconList[1]->SetSprite(pictures->PayPayIcon);
  iconList[2]->SetSprite(pictures->GooglePlayIcon);
  std::shared_ptr<engine::Sprite> first;
  std::shared_ptr<engine::Sprite> fourth;
  switch (LanguageLocalizationManager::GetNativeSystem()) {
    case NativeSystemLanguage::PT: first = pictures->NubackIcon, fourth = pictures->BancoIcon; break;
    case NativeSystemLanguage::VN: first = pictures->MoMoIcon, fourth = pictures->ZaloIcon; break;
    case NativeSystemLanguage::PH: first = pictures->GCashIcon, fourth = pictures->PayMayaIcon; break;
    case NativeSystemLanguage::ID: first = pictures->OVOIcon, fourth = pictures->DANAIcon; break;
    case NativeSystemLanguage::TH: first = pictures->TrueMoneyIcon, fourth = pictures->KPlusIcon; break;
    default: break;
  }
  // first stays null for a language without a case, and also when the template lacks that picture;
  // both end in the still layout.
  if (first) {
    iconList[0]->SetSprite(first);
    iconList[3]->SetSprite(fourth);
    return;
  }
  isStartMove = false;
  for (std::size_t i : {std::size_t{0}, std::size_t{3}, std::size_t{4}}) iconList[i]->gameObject()->SetActive(false);
  LayOutSideBySide();
}

void Red1IconMove::LayOutSideBySide() {
  std::vector<engine::Transform*> shown;
  for (engine::Image* image : iconList)
    if (image->gameObject()->activeSelf()) shown.push_back(&image->transform());
  // Dividing by one more than the number shown leaves equal space at both ends: two icons on a
  // strip 600 wide stand at 200 and 400.
  const float step = maxMoveDistance / static_cast<float>(shown.size() + 1);
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->localPosition.x = step * static_cast<float>(i + 1);
}

void Red1IconMove::Update() {
  if (!isStartMove || transformList.size() < 2) return;
  const float dx = moveSpeed * engine::Time::deltaTime();
  for (std::size_t i = 1; i < transformList.size(); ++i) {
    engine::Transform* rect = transformList[i];
    rect->localPosition.x += dx;
    if (rect->localPosition.x <= maxMoveDistance) continue;
    rect->localPosition.x = 0.0f;
    engine::Image* image = rect->gameObject().GetComponent<engine::Image>();
    // With five rectangles, number 3 copies from 2 and number 1 copies from 5.
    engine::Image* before = transformList[i == 1 ? transformList.size() - 1 : i - 1]->gameObject().GetComponent<engine::Image>();
    if (image && before) image->SetSprite(before->sprite());
  }
}

}  // namespace tovar
