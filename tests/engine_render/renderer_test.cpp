/*
 * Builds small scenes of images, texts and sprites, runs frames through the fixture, and judges
 * the result by reading pixels back or by comparing the renderer's counters before and after.
 * Positions are given in canvas units around the centre and turned into screen pixels only at the
 * moment of reading, so a scene and its checks share one set of numbers. A property set between
 * two frames shows in the next one, hence the repeated pattern of change, frame, check. Texts are
 * judged by the amount, centre and colour of their ink rather than by exact glyph pixels. The last
 * test needs no scene: it only classifies driver names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/screen_size.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "support/render_fixture.h"
#include "support/temp_dir.h"

namespace {

using engine::Color;
using engine::Pixel;
using engine::Vec2;

struct RendererFixture : ::testing::Test {
  // Must stay declared before canvas: members are initialised in order, and the canvas is made by
  // this fixture.
  testsupport::RenderFixture fx;
  // One canvas unit comes to about 0.70 pixels, so a 200-unit square is roughly 140 pixels wide
  // and sample points a few units from an edge are still distinguishable.
  engine::Canvas* canvas = fx.MakeCanvas();  // 640 x 1136 onto 450 x 800
  Pixel At(Vec2 canvasPoint) { return fx.PixelAt(*canvas, canvasPoint); }
};

// Alpha is not compared. The default tolerance of 2 absorbs rounding in blending and scaling;
// checks on half-transparent results pass 3 or 4.
void ExpectPixel(Pixel p, int r, int g, int b, int tolerance = 2) {
  EXPECT_NEAR(p.r, r, tolerance);
  EXPECT_NEAR(p.g, g, tolerance);
  EXPECT_NEAR(p.b, b, tolerance);
}

// Ink of a text: pixels in a canvas rect that are not the black background.
struct Ink {
  int count = 0;
  // In screen pixels, not canvas units, so it is compared with the result of CanvasToScreen. It
  // means something only when count is above zero.
  Vec2 centre;
  // The pixel with the largest channel sum; of equal ones the first found, scanning from the
  // lowest row up, stays.
  Pixel brightest;
};

// Both corners are converted to pixels and truncated, and the max row and column are left out.
// Screen y grows upwards, so min must be the lower left corner; with the corners swapped the loops
// do not run and the count is 0.
Ink InkIn(testsupport::RenderFixture& fx, const engine::Canvas& canvas, Vec2 min, Vec2 max) {
  Vec2 a = engine::UI::CanvasToScreen(canvas, min);
  Vec2 b = engine::UI::CanvasToScreen(canvas, max);
  Ink ink;
  int best = 0;
  for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
    for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
      Pixel p = fx.renderer.ReadPixel(x, y);
      int sum = p.r + p.g + p.b;
      // Skips the background and the faintest edge pixels. The limit is on the sum of the
      // channels: (59, 0, 0) is dropped, while (20, 20, 20) counts as ink.
      if (sum < 60) continue;
      ++ink.count;
      ink.centre = ink.centre + Vec2(static_cast<float>(x), static_cast<float>(y));
      if (sum > best) {
        best = sum;
        ink.brightest = p;
      }
    }
  }
  // Until here centre holds the sum of the positions. The guard avoids a division by zero when the
  // area is empty, which several tests expect.
  if (ink.count) ink.centre = ink.centre / static_cast<float>(ink.count);
  return ink;
}

TEST_F(RendererFixture, ImageColourTintAndFill) {
  fx.MakeImage(canvas->gameObject(), {200, 200}, Color(1, 0, 0, 1), {-150, 300, 0});
  fx.MakeImage(canvas->gameObject(), {200, 200}, Color(0, 0, 1, 1), {150, 300, 0});
  // Half-transparent white over the blue one's right half.
  fx.MakeImage(canvas->gameObject(), {100, 200}, Color(1, 1, 1, 0.5f), {200, 300, 0});
  // Spans x -250..-50, so a fill of 0.5 from the left ends at x = -150: the sample at -200 is lit
  // and the one at -100 is not.
  auto* h = fx.MakeImage(canvas->gameObject(), {200, 200}, Color(0, 1, 0, 1), {-150, 0, 0});
  h->SetFillAmount(0.5f);
  auto* v = fx.MakeImage(canvas->gameObject(), {200, 200}, Color(0, 1, 0, 1), {150, 0, 0});
  // The fill now grows upwards: of y -100..100 the half from -100 to 0 is drawn.
  v->fillMethod = engine::FillMethod::Vertical;
  v->SetFillAmount(0.5f);
  auto* r = fx.MakeImage(canvas->gameObject(), {200, 200}, Color(1, 1, 0, 1), {0, -300, 0});
  r->fillMethod = engine::FillMethod::Radial360;  // from the bottom, clockwise
  r->SetFillAmount(0.25f);
  fx.Frame();

  ExpectPixel(At({-150, 300}), 255, 0, 0);
  ExpectPixel(At({-150, 420}), 0, 0, 0);  // outside
  ExpectPixel(At({110, 300}), 0, 0, 255);
  // White at alpha 0.5 over blue: red and green rise from 0 to about 128, while blue is 255 in
  // both layers and stays there.
  ExpectPixel(At({200, 300}), 128, 128, 255, 3);
  ExpectPixel(At({-200, 0}), 0, 255, 0);  // left half filled
  ExpectPixel(At({-100, 0}), 0, 0, 0);
  ExpectPixel(At({150, -50}), 0, 255, 0);  // bottom half filled
  ExpectPixel(At({150, 50}), 0, 0, 0);
  ExpectPixel(At({-50, -350}), 255, 255, 0);  // bottom-left quarter
  ExpectPixel(At({50, -350}), 0, 0, 0);
  ExpectPixel(At({-50, -250}), 0, 0, 0);

  // Fill and colour are live: the next frame shows the change.
  h->SetFillAmount(1.0f);
  // At alpha 0 even a completely filled image leaves the background as it was, so the sample at
  // (-200, 0) goes from green to black.
  h->SetColor(Color(0, 1, 0, 0.0f));
  // Going clockwise from the bottom, three quarters cover the lower left, upper left and upper
  // right; only the lower right sample at (50, -350) stays black.
  r->SetFillAmount(0.75f);
  fx.Frame();
  ExpectPixel(At({-200, 0}), 0, 0, 0);
  ExpectPixel(At({-50, -250}), 255, 255, 0);
  ExpectPixel(At({50, -250}), 255, 255, 0);
  ExpectPixel(At({50, -350}), 0, 0, 0);
}

// The child covers -50..50 and the parent -100..100, so (80, 80) shows the parent alone. The
// overlay's square covers 60..100 there, which makes that point tell which canvas is on top.
TEST_F(RendererFixture, HierarchyIsDrawOrderAndCanvasesSortOnTop) {
  auto* parent = fx.MakeImage(canvas->gameObject(), {200, 200}, Color(1, 0, 0, 1));
  fx.MakeImage(parent->gameObject(), {100, 100}, Color(0, 1, 0, 1));
  engine::Canvas* overlay = fx.MakeCanvas({640, 1136}, 0.0f, 10);
  fx.MakeImage(overlay->gameObject(), {40, 40}, Color(0, 0, 1, 1), {80, 80, 0});
  canvas->sortOrder = 20;  // now the first canvas draws on top of the overlay
  fx.Frame();
  ExpectPixel(At({0, 0}), 0, 255, 0);
  ExpectPixel(At({80, 80}), 255, 0, 0);
  // Below the overlay's 10 again. The order is a plain field, and the next frame has to follow it
  // without any other call.
  canvas->sortOrder = 0;
  fx.Frame();
  ExpectPixel(At({80, 80}), 0, 0, 255);
}

TEST_F(RendererFixture, TextIsDrawnInItsColourAndAlignment) {
  engine::GameObject* obj = engine::CreateObject("Text", canvas->gameObject());
  obj->transform.sizeDelta = {400, 200};
  auto* text = obj->AddComponent<engine::Text>();
  text->SetText("Hello");
  text->fontSize = 60;
  text->SetColor(Color(1, 0, 0, 1));
  text->alignment = engine::TextAnchor::UpperLeft;
  fx.Frame();
  Ink ink = InkIn(fx, *canvas, {-200, -100}, {200, 100});
  // Requires real ink first; the comparisons of centre and colour below would say nothing about a
  // text that was not drawn.
  ASSERT_GT(ink.count, 200);
  EXPECT_GT(ink.brightest.r, 200);
  EXPECT_LT(ink.brightest.g, 40);
  Vec2 centre = engine::UI::CanvasToScreen(*canvas, {0, 0});
  EXPECT_LT(ink.centre.x, centre.x);
  EXPECT_GT(ink.centre.y, centre.y);
  // The strip above the rect, which ends at y = 100, must stay empty.
  EXPECT_EQ(InkIn(fx, *canvas, {-320, 120}, {320, 400}).count, 0);

  text->alignment = engine::TextAnchor::LowerRight;
  // The tag replaces the text's own red. Were the two colours multiplied, red times green would
  // give black and the ink would vanish.
  text->SetText("<color=#00ff00>Hello</color>");
  fx.Frame();
  ink = InkIn(fx, *canvas, {-200, -100}, {200, 100});
  EXPECT_GT(ink.centre.x, centre.x);
  EXPECT_LT(ink.centre.y, centre.y);
  EXPECT_GT(ink.brightest.g, 200);
  EXPECT_LT(ink.brightest.r, 40);
}

TEST_F(RendererFixture, LongTextWrapsInsideItsRectAndChineseGlyphsDraw) {
  engine::GameObject* obj = engine::CreateObject("Text", canvas->gameObject());
  obj->transform.sizeDelta = {300, 400};
  auto* text = obj->AddComponent<engine::Text>();
  text->fontSize = 40;
  text->SetText("恭喜发财，大吉大利 the quick brown fox jumps");
  // The rect spans x -150..150, and the side scans start 2 units outside it to allow for edge
  // pixels. The two inner scans look at different heights, so a text left on a single line at the
  // top would fail the second one.
  fx.Frame();
  // Everything stays within the 300-unit width; lines go down the rect.
  EXPECT_EQ(InkIn(fx, *canvas, {-320, -568}, {-152, 568}).count, 0);
  EXPECT_EQ(InkIn(fx, *canvas, {152, -568}, {320, 568}).count, 0);
  EXPECT_GT(InkIn(fx, *canvas, {-150, 100}, {150, 200}).count, 100);
  EXPECT_GT(InkIn(fx, *canvas, {-150, -100}, {150, 50}).count, 100);
}

TEST_F(RendererFixture, StaticTextIsNotRasterisedAgain) {
  engine::GameObject* obj = engine::CreateObject("Text", canvas->gameObject());
  obj->transform.sizeDelta = {400, 200};
  auto* text = obj->AddComponent<engine::Text>();
  text->SetText("Score <b>120</b>");
  fx.Frame();
  // Taken after the first frame, which does the initial layout, so the later checks count only the
  // work caused by each change.
  long layouts = fx.renderer.stats().textLayouts;
  long runs = fx.renderer.stats().textsRasterised;
  EXPECT_GE(runs, 1);
  text->SetColor(Color(1, 1, 1, 0.5f));  // a fade: same glyphs, new tint
  fx.Frame(5);
  EXPECT_EQ(fx.renderer.stats().textLayouts, layouts);
  EXPECT_EQ(fx.renderer.stats().textsRasterised, runs);
  text->SetText("Score <b>121</b>");
  fx.Frame();
  // A new string costs exactly one layout, but the check on rasterised runs only asks for growth,
  // not for a fixed number.
  EXPECT_EQ(fx.renderer.stats().textLayouts, layouts + 1);
  EXPECT_GT(fx.renderer.stats().textsRasterised, runs);
}

TEST_F(RendererFixture, AnOutlineIsBakedAroundTheGlyphsAndFadesWithTheText) {
  engine::GameObject* obj = engine::CreateObject("Text", canvas->gameObject());
  obj->transform.sizeDelta = {400, 200};
  auto* text = obj->AddComponent<engine::Text>();
  text->fontSize = 80;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->SetText("88");
  const Vec2 min{-200, -100};
  const Vec2 max{200, 100};
  // Pixels mostly of one channel: the outline's red, the glyphs' green.
  auto pure = [&](int channel) {
    const Vec2 a = engine::UI::CanvasToScreen(*canvas, min);
    const Vec2 b = engine::UI::CanvasToScreen(*canvas, max);
    int count = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        const Pixel p = fx.renderer.ReadPixel(x, y);
        const int c[3] = {p.r, p.g, p.b};
        // Adds 1 when the chosen channel is above 150 and the other two are below 60. The modulo
        // wraps round: for channel 1 the others are 2 and 0. White glyph pixels fail the test, so
        // they never count as outline.
        count += c[channel] > 150 && c[(channel + 1) % 3] < 60 && c[(channel + 2) % 3] < 60;
      }
    return count;
  };
  auto reds = [&] { return pure(0); };
  fx.Frame();
  const Ink plain = InkIn(fx, *canvas, min, max);
  ASSERT_GT(plain.count, 100);
  // White text has no pure red pixels, so reds found later can only come from the outline.
  EXPECT_EQ(reds(), 0);

  text->outlineColor = Color(1, 0, 0, 1);
  text->outlineWidth = 6;
  fx.Frame();
  const Ink outlined = InkIn(fx, *canvas, min, max);
  EXPECT_GT(outlined.count, plain.count + 100);  // the outline adds a band around the glyphs
  EXPECT_GT(reds(), 100);
  ExpectPixel(outlined.brightest, 255, 255, 255, 4);  // the glyphs stay on top
  // The outline grows evenly on all sides, so the centre of the ink must hold still; a picture
  // placed without allowing for the added border would shift it.
  EXPECT_NEAR(outlined.centre.x, plain.centre.x, 1.5f);
  EXPECT_NEAR(outlined.centre.y, plain.centre.y, 1.5f);

  // A fade tints the baked picture; a new colour bakes it again.
  const long layouts = fx.renderer.stats().textLayouts;
  text->SetColor(Color(1, 1, 1, 0.5f));
  fx.Frame();
  EXPECT_EQ(fx.renderer.stats().textLayouts, layouts);
  ExpectPixel(InkIn(fx, *canvas, min, max).brightest, 128, 128, 128, 4);
  text->SetColor(Color(0, 1, 0, 1));
  fx.Frame();
  // Tinting cannot do this change: glyphs and outline share one picture, and a green tint would
  // turn the red outline black. Hence one more layout, with both colours checked afterwards.
  EXPECT_EQ(fx.renderer.stats().textLayouts, layouts + 1);
  EXPECT_GT(pure(1), 100);
  EXPECT_GT(reds(), 100);
}

TEST_F(RendererFixture, BestFitShrinksLongTextIntoItsRectAndGrowsShortTextToTheMax) {
  // Ink outside a 300 x 100 rect at the origin (a few units of slack for glyph overhang).
  auto inkOutside = [&] {
    // Four strips round the rect: left, right, above and below, each starting 6 units outside its
    // edge. They overlap at the corners, where ink counts twice, so the sum suits a check for zero
    // or a rough lower limit, not an exact amount.
    return InkIn(fx, *canvas, {-320, -568}, {-156, 568}).count + InkIn(fx, *canvas, {156, -568}, {320, 568}).count +
           InkIn(fx, *canvas, {-320, 56}, {320, 568}).count + InkIn(fx, *canvas, {-320, -568}, {320, -56}).count;
  };
  engine::GameObject* obj = engine::CreateObject("Long", canvas->gameObject());
  obj->transform.sizeDelta = {300, 100};
  auto* text = obj->AddComponent<engine::Text>();
  text->fontSize = 40;
  text->SetText("The quick brown fox jumps over the lazy dog, again and again");
  fx.Frame();
  EXPECT_EQ(fx.renderer.FontSizeUsed(*text), 40);
  EXPECT_GT(inkOutside(), 100);  // at 40 the lines run out of the rect

  text->resizeTextForBestFit = true;
  fx.Frame();
  const int fitted = fx.renderer.FontSizeUsed(*text);
  EXPECT_GE(fitted, text->resizeTextMinSize);
  EXPECT_LT(fitted, 30);
  EXPECT_EQ(inkOutside(), 0);
  // An undrawn text would also leave nothing outside the rect, so ink inside is required as well.
  EXPECT_GT(InkIn(fx, *canvas, {-150, -50}, {150, 50}).count, 300);

  // Static: fitted once, not again every frame; a taller rect fits a larger size.
  const long layouts = fx.renderer.stats().textLayouts;
  fx.Frame(5);
  EXPECT_EQ(fx.renderer.stats().textLayouts, layouts);
  EXPECT_EQ(fx.renderer.FontSizeUsed(*text), fitted);
  obj->transform.sizeDelta = {300, 300};
  fx.Frame();
  // The new height changes the fitted size too, yet the whole refit counts as a single layout.
  EXPECT_EQ(fx.renderer.stats().textLayouts, layouts + 1);
  EXPECT_GT(fx.renderer.FontSizeUsed(*text), fitted);

  // Too long for the smallest size: the min size, truncated as the text says.
  obj->transform.sizeDelta = {60, 20};
  // No size from 12 up fits this sentence into 60 x 20 units, so the fit has to stop at the lower
  // limit instead of shrinking further.
  text->resizeTextMinSize = 12;
  text->verticalOverflow = engine::VerticalWrapMode::Truncate;
  fx.Frame();
  EXPECT_EQ(fx.renderer.FontSizeUsed(*text), 12);
  obj->SetActive(false);

  // A short text under best fit is drawn at the max size, whatever its fontSize: the same ink as
  // a plain text of that size.
  engine::GameObject* fitObj = engine::CreateObject("Short", canvas->gameObject());
  fitObj->transform.sizeDelta = {300, 100};
  // The two short texts have equal rects 600 units apart, so each scan sees only its own text.
  fitObj->transform.localPosition = {0, 300, 0};
  auto* shortText = fitObj->AddComponent<engine::Text>();
  shortText->fontSize = 14;
  shortText->SetText("Hi");
  shortText->resizeTextForBestFit = true;
  engine::GameObject* plainObj = engine::CreateObject("Plain", canvas->gameObject());
  plainObj->transform.sizeDelta = {300, 100};
  plainObj->transform.localPosition = {0, -300, 0};
  auto* plain = plainObj->AddComponent<engine::Text>();
  plain->fontSize = 40;
  plain->SetText("Hi");
  fx.Frame();
  EXPECT_EQ(fx.renderer.FontSizeUsed(*shortText), 40);
  const int fitInk = InkIn(fx, *canvas, {-150, 250}, {150, 350}).count;
  const int plainInk = InkIn(fx, *canvas, {-150, -350}, {150, -250}).count;
  EXPECT_GT(plainInk, 100);
  // Allows a difference of 5 percent; with more than 100 ink pixels the integer division gives at
  // least 5.
  EXPECT_NEAR(fitInk, plainInk, plainInk / 20);
  // Turned off again: back to its own size.
  shortText->resizeTextForBestFit = false;
  fx.Frame();
  EXPECT_EQ(fx.renderer.FontSizeUsed(*shortText), 14);
  // Ink goes roughly with the square of the size: (14 / 40)² is about 0.12, well below the half
  // allowed here.
  EXPECT_LT(InkIn(fx, *canvas, {-150, 250}, {150, 350}).count, plainInk / 2);
}

TEST_F(RendererFixture, SpritesFromFilesAndMemoryAndMissingOnes) {
  const testing_support::TempDir temp("kestrel-render-sprites");
  const std::filesystem::path& dir = temp.path();
  std::filesystem::create_directories(dir / "Skin");
  engine::ImageRGBA green{8, 4, {}};
  for (int i = 0; i < 8 * 4; ++i) green.rgba.insert(green.rgba.end(), {0, 255, 0, 255});
  ASSERT_TRUE(engine::WritePNGFile((dir / "Skin" / "brick.png").string(), green));
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the sprite is loaded.
  std::ofstream(dir / "Skin" / "broken.png") << "not a png";
  // The root and the sprite cache are shared beyond this test, so the old root is kept here and
  // put back at the end. The cache is cleared at both switches, as a cached name could otherwise
  // bring back a picture from the other root.
  std::string oldRoot = engine::Resources::Root();
  engine::Resources::SetRoot(dir.string());
  engine::Sprite::ClearCache();

  auto brick = engine::Sprite::Load("Skin/brick");
  ASSERT_TRUE(brick);
  EXPECT_EQ(brick, engine::Sprite::Load("Skin/brick"));  // cached
  EXPECT_EQ(brick->name(), "brick");
  EXPECT_EQ(brick->width(), 8);
  EXPECT_EQ(brick->height(), 4);
  EXPECT_EQ(engine::Sprite::Load("Skin/missing"), nullptr);

  auto* tinted = fx.MakeImage(canvas->gameObject(), {100, 100}, Color(1, 1, 1, 0.5f), {-200, 0, 0});
  tinted->SetSprite(brick);
  auto* native = fx.MakeImage(canvas->gameObject(), {10, 10}, Color::white(), {0, 300, 0});
  native->SetSprite(brick);
  native->SetNativeSize();
  // The 10 x 10 rect takes the picture's size, one canvas unit per picture pixel.
  EXPECT_EQ(native->transform().sizeDelta, Vec2(8, 4));
  auto* broken = fx.MakeImage(canvas->gameObject(), {100, 100}, Color(1, 0, 0, 1), {200, 0, 0});
  broken->SetSprite(engine::Sprite::Load("Skin/broken"));
  // A file that exists but cannot be decoded still gives a sprite, unlike a missing file, which
  // gives null.
  ASSERT_TRUE(broken->sprite());
  std::vector<std::uint8_t> px(4 * 4 * 4, 255);
  for (std::size_t i = 0; i < px.size(); i += 4) px[i + 1] = 0;  // magenta
  auto* memory = fx.MakeImage(canvas->gameObject(), {100, 50}, Color::white(), {0, -300, 0});
  memory->SetSprite(engine::Sprite::FromPixels(4, 4, px, "shot"));
  memory->preserveAspect = true;  // square picture in a wide rect: 50 x 50 in the middle
  fx.Frame();

  ExpectPixel(At({-200, 0}), 0, 128, 0, 3);
  ExpectPixel(At({200, 0}), 255, 0, 0);  // unreadable picture: plain colour
  ExpectPixel(At({0, -300}), 255, 0, 255);
  // The rect spans x -50..50 but the square picture only -25..25, so x = -40 lies in the rect and
  // beside the picture.
  ExpectPixel(At({-40, -300}), 0, 0, 0);

  engine::Resources::SetRoot(oldRoot);
  engine::Sprite::ClearCache();
}

TEST_F(RendererFixture, SpriteRenderersDrawInWorldSpaceBelowCanvases) {
  std::vector<std::uint8_t> px(100 * 100 * 4, 255);  // white, 1 x 1 world unit
  auto sprite = engine::Sprite::FromPixels(100, 100, px);
  engine::GameObject* obj = engine::CreateObject("World");
  obj->transform.localPosition = {1.0f, 0.0f, 0.0f};
  auto* sr = obj->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(sprite);
  sr->SetColor(Color(0, 0, 1, 1));
  fx.Frame();
  // Half-height 5 units on 800 pixels: 80 pixels per unit, so it spans x 265..345.
  ExpectPixel(fx.renderer.ReadPixel(305, 400), 0, 0, 255);
  // Ten pixels left of the sprite's edge at 265. The sprite's centre is at 225 + 1 * 80 = 305.
  ExpectPixel(fx.renderer.ReadPixel(255, 400), 0, 0, 0);
  // A band across the middle of the canvas that covers the sprite's centre, so the same pixel must
  // turn red.
  fx.MakeImage(canvas->gameObject(), {640, 200}, Color(1, 0, 0, 1));
  fx.Frame();
  ExpectPixel(fx.renderer.ReadPixel(305, 400), 255, 0, 0);
}

TEST_F(RendererFixture, FramesSaveAsPngOfTheScreenSize) {
  fx.MakeImage(canvas->gameObject(), {640, 200}, Color(0, 1, 0, 1), {0, 400, 0});
  fx.Frame();
  const testing_support::TempDir temp("kestrel-render-png");
  const std::filesystem::path& dir = temp.path();
  std::string path = (dir / "frame.png").string();
  ASSERT_TRUE(fx.renderer.SavePNG(path));
  engine::ImageRGBA loaded;
  ASSERT_TRUE(engine::DecodePNGFile(path, loaded));
  EXPECT_EQ(loaded.width, engine::kDefaultScreenWidth);
  EXPECT_EQ(loaded.height, engine::kDefaultScreenHeight);
  Vec2 p = engine::UI::CanvasToScreen(*canvas, {0, 400});
  // PNG rows run from the top while screen y runs from the bottom. Canvas y = 400 lands on screen
  // row 681, which is row 118 of the file.
  int row = 800 - 1 - static_cast<int>(p.y);
  const std::uint8_t* bytes = loaded.rgba.data() + (row * loaded.width + static_cast<int>(p.x)) * 4;
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 255);

  // Requested during a frame: written at its end.
  std::string shot = (dir / "shot.png").string();
  engine::ScreenCapture::CaptureScreenshot(shot);
  EXPECT_FALSE(std::filesystem::exists(shot));
  fx.Frame();
  EXPECT_TRUE(std::filesystem::exists(shot));

  std::vector<std::uint8_t> png = engine::EncodePNG(fx.renderer.ReadScreen());
  ASSERT_FALSE(png.empty());
  engine::ImageRGBA decoded;
  ASSERT_TRUE(engine::DecodePNG(png.data(), png.size(), decoded));
  EXPECT_EQ(decoded.width, 450);
  // Saving into a directory that does not exist reports false; the directory is not created.
  EXPECT_FALSE(fx.renderer.SavePNG((dir / "no-such-dir" / "x.png").string()));
}

// Recolours its image at the end of the frame, then captures the screen there.
class EndOfFrameCapture : public engine::Behaviour<EndOfFrameCapture> {
 public:
  // Set by the test before the next frame, because the coroutine uses it without a check.
  engine::Image* image = nullptr;
  std::string path;
  void Start() override { StartCoroutine(Run()); }
  engine::Routine Run() {
    // Suspends until the frame's end, after the Draw phase, so the change below comes too late for
    // an ordinary draw of this frame.
    co_await engine::EndOfFrame();
    // Recoloured before the capture is asked for, so the picture and later reads show blue.
    image->SetColor(Color(0, 0, 1, 1));
    engine::ScreenCapture::CaptureScreenshot(path);
  }
};

TEST_F(RendererFixture, HeadlessDrawsOnlyTheFramesThatAreRead) {
  fx.renderer.SetDrawEveryFrame(false);
  const testing_support::TempDir temp("kestrel-render-lazy");
  auto* image = fx.MakeImage(canvas->gameObject(), {640, 400}, Color(1, 0, 0, 1));
  const long before = fx.renderer.stats().framesDrawn;
  fx.Frame(10);
  // Ten frames pass without drawing, since nobody has read a pixel or asked for a picture.
  EXPECT_EQ(fx.renderer.stats().framesDrawn, before);
  // A read draws the frame once, as the objects stand.
  ExpectPixel(At({0, 0}), 255, 0, 0);
  ExpectPixel(At({0, 300}), 0, 0, 0);
  EXPECT_EQ(fx.renderer.stats().framesDrawn, before + 1);
  // A read of the whole screen reuses the frame that the first pixel read drew.
  fx.renderer.ReadScreen();
  EXPECT_EQ(fx.renderer.stats().framesDrawn, before + 1);

  // A screenshot asked for before a frame is drawn in its Draw phase; that frame is then the
  // one a read sees, without drawing again.
  const std::string shot = (temp.path() / "shot.png").string();
  fx.renderer.RequestScreenshot(shot);
  fx.Frame();
  EXPECT_EQ(fx.renderer.stats().framesDrawn, before + 2);
  EXPECT_TRUE(std::filesystem::exists(shot));
  image->SetColor(Color(0, 1, 0, 1));  // after the frame: not in it
  ExpectPixel(At({0, 0}), 255, 0, 0);
  EXPECT_EQ(fx.renderer.stats().framesDrawn, before + 2);
  engine::Destroy(image->gameObject());

  // Asked for at the end of a frame: drawn there, with what the frame's end changed.
  auto* late = fx.MakeImage(canvas->gameObject(), {640, 400}, Color(1, 0, 0, 1));
  auto* capture = late->gameObject()->AddComponent<EndOfFrameCapture>();
  capture->image = late;
  capture->path = (temp.path() / "end-of-frame.png").string();
  fx.Frame();
  EXPECT_TRUE(std::filesystem::exists(capture->path));
  // One draw serves both the capture and the reads after it, although the image changed during the
  // frame.
  EXPECT_EQ(fx.renderer.stats().framesDrawn, before + 3);
  ExpectPixel(At({0, 0}), 0, 0, 255);
  EXPECT_EQ(fx.renderer.stats().framesDrawn, before + 3);

  fx.renderer.SetDrawEveryFrame(true);
  fx.Frame(3);
  // All three frames count as drawn, even though nothing in the scene changes between them.
  EXPECT_EQ(fx.renderer.stats().framesDrawn, before + 6);
  ExpectPixel(At({0, 0}), 0, 0, 255);
  EXPECT_EQ(fx.renderer.stats().framesDrawn, before + 6);
}

}  // namespace

namespace {

// The card whose name contains "LLVM" must come out false, so a match on that word alone would be
// too broad; llvmpipe has to be told by its own name.
TEST(RendererDriver, SoftwareRasterisersAreToldByTheirGlRendererString) {
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"", false},
  };
  for (const auto& [name, software] : cases) EXPECT_EQ(engine::IsSoftwareRasteriser(name), software) << name;
}

}  // namespace
