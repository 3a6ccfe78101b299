// The screens around the levels: the title, home with mode select, the four level-select
// screens and the pen shop.
#pragma once

namespace ps {

class Engine;

void BuildTitleScene(Engine& engine);
void BuildHomeScene(Engine& engine);
void BuildLevelSelectScene(Engine& engine, int mode);
void BuildShopScene(Engine& engine);

}  // namespace ps
