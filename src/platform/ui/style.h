// The game's UI look in one place: colours and sizes shared by the widgets' defaults and by the
// screens that build UI. High contrast on off-white paper, gold for stars and coins.
#pragma once

#include "platform/math.h"

namespace ps::ui_style {

inline constexpr Color kInk{38, 42, 61, 255};             // outlines and dark text
inline constexpr Color kPaper{250, 247, 238, 255};        // light text and panel fill
inline constexpr Color kButton{58, 134, 255, 255};        // primary button fill
inline constexpr Color kGold{255, 196, 41, 255};          // stars, coins
inline constexpr Color kGoldDark{196, 128, 10, 255};      // their outline
inline constexpr Color kTrack{70, 76, 98, 255};           // slider and scrollbar tracks
inline constexpr Color kFill{72, 199, 116, 255};          // progress fill
inline constexpr Color kPressedTint{200, 200, 200, 255};  // multiplies a held button's drawing
inline constexpr Color kGlow{255, 236, 150, 255};         // the animators' glow halo
inline constexpr float kCornerRadius = 36.0f;             // reference px of a large rounded button
inline constexpr float kOutlineWidth = 6.0f;              // reference px
inline constexpr float kFontSize = 64.0f;                 // reference px, a button label

}  // namespace ps::ui_style
