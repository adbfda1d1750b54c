// engine/ui/canvas: root of a UI tree, and its scaler.
//
// Canvas space: origin at the centre of the screen, y up, in canvas units; one unit is
// scaleFactor() screen pixels. A UI object's rectangle is transform.sizeDelta around its
// pivot; its origin (the pivot point) is Transform::position() seen from the canvas object
// (so localPosition is relative to the parent's pivot, its centre by default). Scale and z
// rotation inherit. Draw order: canvases by sortOrder (ties: hierarchy order), inside a canvas
// parents before children and siblings in order. A Canvas below another Canvas is part of it.
//
//   Canvas::sortOrder               higher draws later (on top)
//   canvas->scaleFactor()           pixels per canvas unit for the current screen (1 without a scaler)
//   canvas->size()                  canvas size in units (screen / scaleFactor); also kept in sizeDelta
//   canvas->isRootCanvas()          no Canvas above it
//   CanvasScaler::referenceResolution (e.g. 640 x 1136), matchWidthOrHeight 0 (width) .. 1 (height)
//   CanvasScaler::screenMatchMode   MatchWidthOrHeight (the blend above), Expand (the whole reference
//                                   fits: any window shape shows all of it, the canvas grows in the
//                                   other direction) or Shrink (the reference covers the screen)
//   scaler->ScaleFactorFor(screenW, screenH)
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Canvas final : public Behaviour<Canvas> {
 public:
  int sortOrder = 0;  // between canvases: higher is drawn on top

  float scaleFactor() const;  // screen pixels per canvas unit
  Vec2 size() const;          // canvas size in units for the current screen
  bool isRootCanvas() const;
  Canvas* rootCanvas();       // topmost Canvas of this tree (this when root)
  void RefreshRect();         // root canvases: sizeDelta = size(), pivot centred

  void Awake() override { RefreshRect(); }
  void LateUpdate() override { RefreshRect(); }
};

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler final : public Behaviour<CanvasScaler> {
 public:
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  Vec2 referenceResolution{800.0f, 600.0f};  // design size in canvas units
  float matchWidthOrHeight = 0.0f;           // 0 = fit width, 1 = fit height (log blend between)

  float ScaleFactorFor(int screenWidth, int screenHeight) const;
};

}  // namespace engine
