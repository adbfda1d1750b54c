/*
 * Builds the red-envelope canvas and wires it to its manager. The manager component comes first,
 * on an inactive root; Builder then creates each screen and stores the objects to fill, show or
 * hide in the manager's fields. Clicks travel back to the manager through handlers made by Call.
 * Labels with a text key are also listed in abroadLabels, from which their overseas wording can be
 * set. Creation order matters, since later siblings lie over earlier ones, and the root is
 * switched on only when the last piece is in place.
 */
#include "scenes/red_canvas.h"

#include <functional>
#include <string>

#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "reward/red_envelope_manager.h"
#include "reward/ui/bubble_manager.h"
#include "reward/ui/pao_ma_deng_manager.h"
#include "reward/ui/red1_abroad_pay_img.h"
#include "reward/ui/red1_icon_move.h"
#include "reward/ui/tips_manager.h"
#include "scenes/ui_builder.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using tovar::RedEnvelopeManager;

constexpr const char* kSprites = "RedPacket/";
// White with zero alpha: a button made with it keeps an image, and so an area to press, without
// showing one.
constexpr Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Color kCream{1.0f, 0.914f, 0.639f, 1.0f};       // #FFE9A3, on red
constexpr Color kDarkRed{0.659f, 0.082f, 0.059f, 1.0f};   // #A8150F, on gold
constexpr Color kBrown{0.627f, 0.337f, 0.078f, 1.0f};     // #A05614, on cream
constexpr Color kAmountRed{0.878f, 0.157f, 0.118f, 1.0f}; // #E0281E
constexpr Color kInk{0.30f, 0.22f, 0.16f, 1.0f};
constexpr Color kHint{0.62f, 0.55f, 0.48f, 1.0f};
constexpr Color kMaskColour{0.0f, 0.0f, 0.0f, 0.72f};
// The mask reaches past the canvas so that a letterboxed window is covered too.
constexpr Vec2 kMaskSize{2400.0f, 3600.0f};
// Tips are laid out in the units of a 1080-wide screen, scaled to the canvas.
constexpr float kTipsScale = 640.0f / 1080.0f;
// The payment strip: five icons side by side.
constexpr int kPayIcons = 5;
// Five steps of 88 make 440, the width WaitOpenScreen gives the strip. If the step or kPayIcons
// changes, that width has to change with it.
constexpr float kPayIconStep = 88.0f;
// The widget's place (canvas units) and size.
constexpr float kWidgetY = 482.0f;
// Applies to everything under Parent, so sizes in Widget are before scaling: the 112 x 136
// envelope is drawn at about 90 x 109.
constexpr float kWidgetScale = 0.8f;
// The wait-open description is laid out larger and drawn at this scale.
constexpr float kDescScale = 0.76f;
// Popups dim what lies behind them.
constexpr Color kLayerColour{0.0f, 0.0f, 0.0f, 0.45f};
constexpr int kNameLimit = 20;
constexpr int kAccountLimit = 40;
constexpr int kPhoneLimit = 11;

// Keeps the manager in two forms. The raw pointer serves while the canvas is being built, when the
// manager is sure to exist; the Ref is what click handlers copy, since they stay around after this
// local object is gone.
struct Builder {
  RedEnvelopeManager* manager;
  engine::Ref<RedEnvelopeManager> self;

  // Turns a manager method into a click handler. The lambda copies the Ref and the method pointer
  // and does not capture this, because the Builder ends with BuildRedCanvas. If the Ref yields
  // null at the time of the click, nothing happens.
  std::function<void()> Call(void (RedEnvelopeManager::*handler)()) const {
    return [ref = self, handler] {
      if (RedEnvelopeManager* target = ref.get()) (target->*handler)();
    };
  }

  // For artwork: raycastTarget goes off so that presses reach whatever lies behind. Panels that
  // must stop presses turn it on again after calling this.
  static engine::Image* Picture(GameObject* parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& sprite,
                                Color colour = Color::white()) {
    engine::Image* image = MakeImage(parent, name, pos, size, colour, kSprites + sprite);
    image->raycastTarget = false;
    return image;
  }

  static engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Color colour,
                             Vec3 pos, Vec2 rect, bool bold = false) {
    engine::Text* label = MakeText(parent, name, text, size, colour, pos, rect);
    if (bold) label->fontStyle = engine::FontStyle::Bold;
    return label;
  }

  // A sprite button with a centred label; the label is listed for the overseas texts by key.
  engine::Button* SpriteButton(GameObject* parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& sprite,
                               const std::string& text, int fontSize, Color textColour, const std::string& abroadKey,
                               std::function<void()> onClick) const {
    // The caption is passed empty and set through the child named Text, so this relies on
    // MakeButton creating that child even for an empty caption. LinkButton does the same.
    engine::Button* button = MakeButton(parent, name, "", pos, size, Color::white(), std::move(onClick));
    button->gameObject()->GetComponent<engine::Image>()->SetSprite(engine::Sprite::Load(kSprites + sprite));
    auto* label = button->gameObject()->Find("Text")->GetComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->SetColor(textColour);
    label->fontStyle = engine::FontStyle::Bold;
    // An empty key keeps the label off the overseas list. That suits labels without fixed words,
    // such as the balance on the widget and the blank label of the close button.
    if (!abroadKey.empty()) manager->abroadLabels.emplace_back(label, abroadKey);
    return button;
  }

  // A text-only button (a link).
  engine::Button* LinkButton(GameObject* parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& text,
                             int fontSize, Color colour, const std::string& abroadKey, std::function<void()> onClick) const {
    engine::Button* button = MakeButton(parent, name, "", pos, size, kClear, std::move(onClick));
    button->transition = engine::ButtonTransition::None;
    auto* label = button->gameObject()->Find("Text")->GetComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->SetColor(colour);
    if (!abroadKey.empty()) manager->abroadLabels.emplace_back(label, abroadKey);
    return button;
  }

  engine::Button* CloseButton(GameObject* parent, Vec3 pos, std::function<void()> onClick) const {
    return SpriteButton(parent, "Close", pos, {72, 72}, "closeButton", "", 10, Color::white(), "", std::move(onClick));
  }

  // A Label plus an entry in the overseas list. There is no test for an empty key here, unlike in
  // the button helpers, so pass a real one.
  engine::Text* FixedLabel(GameObject* parent, const std::string& name, const std::string& text, int size, Color colour,
                           Vec3 pos, Vec2 rect, const std::string& abroadKey, bool bold = false) const {
    engine::Text* label = Label(parent, name, text, size, colour, pos, rect, bold);
    manager->abroadLabels.emplace_back(label, abroadKey);
    return label;
  }

  // A full-screen layer that blocks the pointer, holding a popup panel as its first child.
  static GameObject* Layer(GameObject* root, const std::string& name) {
    engine::Image* layer = MakeImage(root, name, {}, kMaskSize, kLayerColour);
    layer->raycastTarget = true;
    return layer->gameObject();
  }

  void Widget(GameObject* root) const {
    GameObject* widget = MakeRect(root, "RedPacket", {}, kCanvasSize);
    // Between the score and the best score, clear of the board and of the launch area below.
    GameObject* parent = MakeRect(widget, "Parent", {0, kWidgetY, 0}, {240, 140});
    parent->transform.localScale = {kWidgetScale, kWidgetScale, 1.0f};
    manager->RedEnvelope = widget;

    engine::Button* getAd = MakeButton(parent, "GetAD", "", {0, 0, 0}, {112, 136}, kClear, Call(&RedEnvelopeManager::GetADHandler));
    engine::Image* icon = Picture(getAd->gameObject(), "Icon", {}, {112, 136}, "widgetEnvelope");
    // The button's own image is transparent, so the envelope picture is named as its target
    // graphic; otherwise press feedback would act on something invisible.
    getAd->targetGraphic = engine::Ref<engine::Graphic>(icon);
    manager->getAD = getAd->gameObject();

    // Centred on the same point as GetAD, so the two are alternatives: with both active they would
    // overlap.
    engine::Button* getCash = SpriteButton(parent, "GetCash", {0, 0, 0}, {230, 84}, "widgetBalance", "", 30, Color::white(), "",
                                           Call(&RedEnvelopeManager::GetCashHandler));
    manager->getCash = getCash->gameObject();
    manager->cashNum = getCash->gameObject()->Find("Text")->GetComponent<engine::Text>();
    // Moves the 160-wide number off centre: it spans -58 to 102 on a button reaching from -115 to
    // 115, which leaves the left 57 units of the sprite uncovered.
    manager->cashNum->transform().localPosition = {22, 0, 0};
    manager->cashNum->transform().sizeDelta = {160, 70};
    manager->cashNum->fontStyle = engine::FontStyle::Bold;

    // Hangs from the canvas root, not from Parent. It is therefore drawn unscaled, and hiding the
    // widget through RedEnvelope leaves it as it is.
    GameObject* hint = Picture(root, "HaveOne", {0, 452, 0}, {112, 136}, "widgetEnvelope")->gameObject();
    manager->haveOne = hint;
  }

  void WaitOpenScreen(GameObject* root) const {
    GameObject* screen = MakeRect(root, "WaitOpen", {}, kCanvasSize);
    manager->waitOpen = screen;
    Picture(screen, "Glow", {0, 60, 0}, {760, 760}, "glow", {1, 1, 1, 0.7f});
    Picture(screen, "Envelope", {}, {520, 760}, "envelope");
    engine::Text* title = Label(screen, "Title", "", 52, kCream, {0, 280, 0}, {440, 80}, true);
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 24;
    title->resizeTextMaxSize = 52;
    manager->abroadWaitOpenTitle = title;
    // The newcomer text sets its own sizes (up to 84); it is drawn at kDescScale.
    engine::Text* desc = Label(screen, "Desc", "", 40, kCream, {0, 176, 0}, {600, 380});
    // The 600 x 380 box becomes about 456 x 289 on screen, inside the 520-wide envelope, and text
    // of size 84 comes out at about 64.
    desc->transform().localScale = {kDescScale, kDescScale, 1.0f};
    manager->waitOpenDesc = desc;

    // The handler is left empty here. The manager gets the button object in waitOpenClickButton,
    // and likewise the winners link in winnerUrlBtn.
    engine::Button* open = SpriteButton(screen, "Open", {0, -70, 0}, {200, 200}, "openButton", "開", 84, kDarkRed, "redOpen", {});
    manager->waitOpenClickButton = open->gameObject();
    // Longer words of other languages shrink to fit the seal.
    auto* seal = open->gameObject()->Find("Text")->GetComponent<engine::Text>();
    // The box is smaller than the 200 x 200 button, which keeps words off the rim of the seal. The
    // upper limit of 84 equals the size passed above, so a single character that fits is not
    // shrunk.
    seal->transform().sizeDelta = {150, 110};
    seal->resizeTextForBestFit = true;
    seal->resizeTextMinSize = 24;
    seal->resizeTextMaxSize = 84;

    manager->waitOpenClose = CloseButton(screen, {232, 352, 0}, Call(&RedEnvelopeManager::CloseRedEnvelope))->gameObject();
    manager->winnerUrlBtn =
        LinkButton(screen, "Winners", {-110, -318, 0}, {200, 56}, "获奖名单 >", 28, kCream, "WINNERS", {})->gameObject();
    manager->cashRecordBtn = LinkButton(screen, "CashRecord", {110, -318, 0}, {200, 56}, "提现记录 >", 28, kCream, "redRecord",
                                        Call(&RedEnvelopeManager::OpenCashRecord))
                                 ->gameObject();

    // Overseas: the payment strip between the seal and the links.
    GameObject* strip = MakeRect(screen, "PayStrip", {-220, -215, 0}, {440, 72});
    // With the pivot on the left edge, x = -220 marks where the strip begins, and the icons count
    // their x from there rather than from the middle.
    strip->transform.pivot = {0.0f, 0.5f};
    for (int i = 0; i < kPayIcons; ++i) {
    // Half a step centres each icon in its slot: icon 0 lies at 44 and icon 4 at 396, so both ends
    // of the 440-wide strip keep the same margin.
    const Vec3 at{kPayIconStep * static_cast<float>(i) + kPayIconStep / 2, 0, 0};
    MakeImage(strip, "Icon" + std::to_string(i), at, {64, 64}, Color::white())->raycastTarget = false;
  }
    strip->AddComponent<tovar::Red1IconMove>();
    // Hidden on its own, so switching on the canvas root at the end does not bring the strip up.
    strip->SetActive(false);
    manager->abroadPayStrip = strip;
  }

  void HaveOpenScreen(GameObject* root) const {
    GameObject* screen = MakeRect(root, "HaveOpen", {}, kCanvasSize);
    manager->haveOpen = screen;
    Picture(screen, "Glow", {0, 120, 0}, {820, 820}, "glow", {1, 1, 1, 0.55f});
    Picture(screen, "Card", {}, {560, 920}, "openedCard");
    // A plain Label, so its words are not on the overseas list; the manager reaches the title
    // through haveOpenTitle instead. The amount and the balance below start empty and are reached
    // the same way.
    manager->haveOpenTitle = Label(screen, "Title", "恭喜获得", 36, kCream, {0, 420, 0}, {440, 60}, true);
    manager->currRedNum = Label(screen, "Amount", "", 90, kAmountRed, {0, 205, 0}, {460, 110}, true);
    manager->haveOpenGetCashTitle =
        FixedLabel(screen, "CashTitle", "已存入红包余额", 26, kBrown, {0, 118, 0}, {440, 40}, "redAdded")->gameObject();
    manager->allRedNum = Label(screen, "Balance", "", 40, kCream, {0, 14, 0}, {480, 130});
    manager->haveOpenCashTips = Label(screen, "CashTips", "", 28, kCream, {0, -100, 0}, {480, 50});
    engine::Button* cash = SpriteButton(screen, "GetCash", {0, -205, 0}, {320, 90}, "goldButton", "立即提现", 36, kDarkRed,
                                        "redCashOut", Call(&RedEnvelopeManager::OpenCashTips));
    manager->haveOpenGetCashImg = cash->gameObject()->GetComponent<engine::Image>();
    LinkButton(screen, "Continue", {0, -318, 0}, {300, 60}, "继续游戏 >", 30, kCream, "redContinue",
               Call(&RedEnvelopeManager::CloseRedEnvelope));
    CloseButton(screen, {250, 430, 0}, Call(&RedEnvelopeManager::CloseRedEnvelope));
  }

  // The red "知道了" button of a popup.
  void OkButton(GameObject* panel, float y, Vec2 size, int fontSize, void (RedEnvelopeManager::*handler)()) const {
    SpriteButton(panel, "Ok", {0, y, 0}, size, "redButton", "知道了", fontSize, Color::white(), "redOk", Call(handler));
  }

  static GameObject* Popup(GameObject* layer, const std::string& title, const std::string& titleKey, Builder const& b) {
    GameObject* panel = Picture(layer, "Panel", {0, 40, 0}, {520, 400}, "popup")->gameObject();
    // Picture has switched this off; switched on again, the panel itself takes presses that miss
    // its button.
    panel->GetComponent<engine::Image>()->raycastTarget = true;
    b.FixedLabel(panel, "Header", title, 34, kCream, {0, 157, 0}, {440, 60}, titleKey, true);
    return panel;
  }

  // Each popup is a layer over the whole screen with a panel on it. The value labels are created
  // empty, and the layer itself goes to the manager, so hiding it takes the panel along.
  void Popups(GameObject* root) const {
    GameObject* tips = Layer(root, "CashTips");
    manager->cashTips = tips;
    GameObject* tipsPanel = Popup(tips, "温馨提示", "redNotice", *this);
    manager->cashNoEnoughTips = Label(tipsPanel, "Text", "", 32, kInk, {0, 20, 0}, {440, 140});
    OkButton(tipsPanel, -120, {260, 80}, 32, &RedEnvelopeManager::CloseCashTips);

    GameObject* sub = Layer(root, "SubInfo");
    manager->SubInfo = sub;
    GameObject* subPanel = Popup(sub, "提现申请已提交", "redSubmitted", *this);
    manager->acountText = Label(subPanel, "Account", "", 30, kInk, {0, 60, 0}, {440, 50});
    manager->idText = Label(subPanel, "Id", "", 26, kHint, {0, 0, 0}, {440, 44});
    // CloseInfo is also the handler of the form's close button, so a change to it affects both
    // this confirmation and the form.
    OkButton(subPanel, -120, {260, 80}, 32, &RedEnvelopeManager::CloseInfo);

    GameObject* record = Layer(root, "CashRecord");
    manager->cashRecord = record;
    GameObject* recordPanel = Popup(record, "提现记录", "redRecord", *this);
    // Three rows 44 high and 48 apart leave gaps of 4. A lower and flatter button than in the
    // other popups makes room for the limit line under them.
    manager->recordID = Label(recordPanel, "Id", "", 28, kInk, {0, 82, 0}, {460, 44});
    manager->recordDate = Label(recordPanel, "Date", "", 28, kInk, {0, 34, 0}, {460, 44});
    manager->recordCashNum = Label(recordPanel, "Amount", "", 28, kInk, {0, -14, 0}, {460, 44});
    manager->recordInfoCashLimitTips = Label(recordPanel, "Limit", "", 24, kHint, {0, -58, 0}, {460, 40});
    OkButton(recordPanel, -130, {240, 72}, 30, &RedEnvelopeManager::CloseCashRecord);
  }

  engine::InputField* Input(GameObject* panel, const std::string& name, float y, const std::string& caption,
                            const std::string& captionKey, const std::string& prompt, int limit,
                            engine::InputContentType type) const {
    // The caption sits 56 above the centre of the box, for example at 136 for a box at 80, and is
    // aligned left like the text in the box.
    FixedLabel(panel, name + "Label", caption, 26, kBrown, {-150, y + 56, 0}, {160, 36}, captionKey)->alignment =
        engine::TextAnchor::MiddleLeft;
    engine::Image* box = MakeImage(panel, name, {0, y, 0}, {440, 84}, Color::white(), std::string(kSprites) + "inputField");
    auto* field = box->gameObject()->AddComponent<engine::InputField>();
    engine::Text* text = Label(box->gameObject(), "Text", "", 30, kInk, {0, 0, 0}, {400, 70});
    text->alignment = engine::TextAnchor::MiddleLeft;
    // Shows typed characters as they are; with rich text on, a typed formatting tag would be taken
    // as markup instead of shown.
    text->richText = false;
    engine::Text* placeholder = Label(box->gameObject(), "Placeholder", prompt, 28, kHint, {0, 0, 0}, {400, 70});
    placeholder->alignment = engine::TextAnchor::MiddleLeft;
    // The prompt shares the caption's key, so overseas the empty field takes the caption's text
    // instead of a longer request.
    manager->abroadLabels.emplace_back(placeholder, captionKey);
    field->textComponent = text;
    field->placeholder = placeholder;
    field->characterLimit = limit;
    field->contentType = type;
    return field;
  }

  void FillInfoForm(GameObject* root) const {
    GameObject* form = Layer(root, "FillInfo");
    manager->fillInfo = form;
    GameObject* panel = Picture(form, "Panel", {0, 30, 0}, {560, 620}, "panel")->gameObject();
    panel->GetComponent<engine::Image>()->raycastTarget = true;
    FixedLabel(panel, "Header", "提现", 36, kCream, {0, 261, 0}, {440, 60}, "redCashForm", true);
    CloseButton(panel, {236, 262, 0}, Call(&RedEnvelopeManager::CloseInfo));
    manager->fillInfoCashTips = Label(panel, "CashTips", "", 28, kAmountRed, {0, 178, 0}, {480, 44}, true);
    // The fields stand at 80, -46 and -172, a step of 126. The boxes are 84 high, so 42 units
    // remain between them for the next caption, which is 36 high.
    manager->nameInput =
        Input(panel, "Name", 80, "姓名", "redName", "请输入真实姓名", kNameLimit, engine::InputContentType::Standard);
    manager->acountInput = Input(panel, "Account", -46, "支付宝账号", "redAccount", "请输入支付宝账号", kAccountLimit,
                                 engine::InputContentType::Standard);
    // This field is limited to whole-number characters; the name and the account stay Standard
    // because letters must be possible there.
    manager->phoneInput = Input(panel, "Phone", -172, "手机号", "redPhone", "请输入11位手机号", kPhoneLimit,
                                engine::InputContentType::IntegerNumber);
    SpriteButton(panel, "Submit", {0, -262, 0}, {300, 84}, "goldButton", "提交", 34, kDarkRed, "redSubmit",
                 Call(&RedEnvelopeManager::OnSubInfoHandle));
  }

  void Effect(GameObject* root) const {
    GameObject* effect = MakeRect(root, "GetPacketEffect", {0, 80, 0}, {480, 480});
    manager->getPacketEffectImgBg = Picture(effect, "Glow", {}, {560, 560}, "glow")->gameObject();
    Picture(effect, "Envelope", {}, {150, 182}, "widgetEnvelope");
    manager->getPacketEffectObj = effect;
    // A child of the root, not of the effect, so moving, scaling or hiding the effect leaves the
    // text alone; the manager holds both separately.
    manager->getPacketEffectText = Label(root, "GetPacketEffectText", "", 64, kCream, {0, -90, 0}, {360, 90}, true);
  }

  void Marquee(GameObject* root) const {
    GameObject* holder = MakeRect(root, "PaoMaDeng", {0, 500, 0}, {580, 60});
    GameObject* container = Picture(holder, "Container", {}, {580, 60}, "marquee")->gameObject();
    // The component sits on the holder and gets the container as obj. Hiding the container
    // therefore hides the strip and its text without switching off the component.
    auto* marquee = holder->AddComponent<PaoMaDengManager>();
    marquee->obj = container;
    marquee->tips = Label(container, "Text", "", 26, Color::white(), {}, {560, 50});
    manager->paoMaDeng = marquee;
  }

  // Nothing here goes to the envelope manager: BubbleManager holds its own background and text,
  // which is why this method can be static.
  static void Bubble(GameObject* root) {
    GameObject* bubble = MakeRect(root, "Bubble", {}, kCanvasSize);
    auto* bubbles = bubble->AddComponent<tovar::BubbleManager>();
    bubbles->tipsBG = MakeImage(bubble, "BG", {}, {600, 110}, {0.12f, 0.08f, 0.06f, 0.85f});
    bubbles->tipsBG->raycastTarget = false;
    bubbles->tipsText = Label(bubbles->tipsBG->gameObject(), "Text", "", 48, kCream, {}, {560, 100}, true);
  }

  static void Tips(GameObject* root) {
    GameObject* tips = MakeRect(root, "Tips", {0, -120, 0}, {1080, 400});
    // The factor is about 0.593, so the 1080-wide area becomes 640 wide and text of size 44 is
    // drawn at about 26.
    tips->transform.localScale = {kTipsScale, kTipsScale, 1.0f};
    auto* manager = tips->AddComponent<TipsManager>();
    manager->_tipsFather = MakeImage(tips, "Background", {}, {TipsManager::kWidth, TipsManager::kBaseHeight},
                                     {0.0f, 0.0f, 0.0f, 0.0f});
    manager->_tipsFather->raycastTarget = false;
    // 40 narrower and 16 lower than the background, which leaves margins of 20 at the sides and 8
    // above and below.
    manager->_tips = Label(manager->_tipsFather->gameObject(), "Text", "", 44, Color::white(), {},
                           {TipsManager::kWidth - 40, TipsManager::kBaseHeight - 16});
    manager->_tips->resizeTextForBestFit = true;
    manager->_tips->resizeTextMinSize = 16;
    manager->_tips->resizeTextMaxSize = 44;
  }
};

void RegisterPayPictures() {
  // A second call finds the template registered and leaves it alone, so the pictures are not
  // loaded twice.
  if (engine::Resources::HasTemplate("Red1AbroadPayImg")) return;
  std::shared_ptr<GameObject> tmpl = engine::CreateTemplate("Red1AbroadPayImg");
  auto* pictures = tmpl->AddComponent<tovar::Red1AbroadPayImg>();
  const auto load = [](const char* name) { return engine::Sprite::Load(std::string(kSprites) + "Pay/" + name); };
  pictures->PayPayIcon = load("PayPayIcon");
  pictures->GooglePlayIcon = load("GooglePlayIcon");
  pictures->NubackIcon = load("NubackIcon");
  pictures->BancoIcon = load("BancoIcon");
  pictures->MoMoIcon = load("MoMoIcon");
  pictures->ZaloIcon = load("ZaloIcon");
  pictures->GCashIcon = load("GCashIcon");
  pictures->PayMayaIcon = load("PayMayaIcon");
  pictures->OVOIcon = load("OVOIcon");
  pictures->DANAIcon = load("DANAIcon");
  pictures->GojekIcon = load("GojekIcon");
  pictures->LinkAjaIcon = load("LinkAjaIcon");
  pictures->TrueMoneyIcon = load("TrueMoneyIcon");
  pictures->KPlusIcon = load("KPlusIcon");
  pictures->AirPay = load("AirPay");
  // Registered last, so whoever finds the template finds it with its pictures assigned.
  engine::Resources::RegisterTemplate("Red1AbroadPayImg", tmpl);
}

}  // namespace

// Each call makes a new canvas; only the template has a guard against repetition. The root is
// active when this returns.
RedEnvelopeManager* BuildRedCanvas() {
  RegisterPayPictures();
  GameObject* root = MakeCanvas("RedCanvas", kCanvasSize, 0.5f, kRedCanvasSortOrder);
  root->SetTag(RedEnvelopeManager::kRedCanvasTag);
  // Every component below starts once its references are in place.
  root->SetActive(false);
  auto* manager = root->AddComponent<RedEnvelopeManager>();
  const Builder builder{manager, engine::Ref<RedEnvelopeManager>(manager)};
  builder.Widget(root);
  // Comes after the widget and before the envelope screens, so it darkens the widget but not the
  // cards.
  engine::Image* mask = MakeImage(root, "Mask", {}, kMaskSize, kMaskColour);
  manager->mask = mask->gameObject();
  builder.WaitOpenScreen(root);
  builder.HaveOpenScreen(root);
  // The confirmation of a cash-out opens over the form it answers.
  builder.FillInfoForm(root);
  builder.Popups(root);
  builder.Effect(root);
  builder.Marquee(root);
  Builder::Bubble(root);
  Builder::Tips(root);
  root->SetActive(true);
  return manager;
}

}  // namespace scenes
