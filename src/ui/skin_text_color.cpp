/*
 * Colours the Text on its object from the row member named in m_Member.
 */
#include "ui/skin_text_color.h"

#include "core/tool.h"
#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "ui/color_data.h"

void SkinTextColor::Apply(const ColorData& row) {
  engine::Text* text = gameObject()->GetComponent<engine::Text>();
  if (!text) return;
  const std::string* colour = row.Get(m_Member);
  if (!colour) {
    // Apply can run at every skin change, so warned_ limits the log to one line per component.
    if (!warned_) engine::Log::Warning("SkinTextColor " + gameObject()->name() + ": no colour member " + m_Member);
    warned_ = true;
    return;
  }
  text->SetColor(tool::HexcolorTofloat(*colour));
}
