// Headless screenshots: the engine's current frame drawn by SDL's software rasteriser at the
// engine's screen size and written as a PNG. Needs no window or video driver.
#pragma once

#include <functional>
#include <string>

namespace ps {

class Engine;
class Renderer;

// Runs the engine's render systems (and `overlay`, e.g. the GUI pass, on top) into a fresh
// software renderer and writes `pngPath`. False, with the reason on stderr, on failure.
bool SaveScreenshot(Engine& engine, const std::string& pngPath,
                    const std::function<void(Renderer&)>& overlay = {});

}  // namespace ps
