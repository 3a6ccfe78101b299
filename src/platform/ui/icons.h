// Icons drawn in code in the game's look (flat fill, dark outline), for UiImage::painter or
// direct use. Each fills the largest square centred in `rect`; `tint` is the main colour.
#pragma once

#include "platform/ui/ui_image.h"

namespace ps {

enum class Icon {
  kCoin,
  kLock,
  kArrowLeft,
  kArrowRight,
  kHome,
  kRetry,
  kPause,
  kSoundOn,
  kSoundOff,
  kStar,
  kArrowUp,
  kArrowDown
};

void PaintIcon(UiPainter& p, Icon icon, const UiRect& rect, Color tint);
// A painter for UiImage with Shape::kCustom: image->painter = IconPainter(Icon::kLock).
UiImage::PaintFn IconPainter(Icon icon);

}  // namespace ps
