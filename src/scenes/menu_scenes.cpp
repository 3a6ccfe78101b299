/*
 * Builds the title, home, level select and pen shop scenes in code. Each builder calls Base for
 * the camera, sounds and canvas, then adds the components that run the screen and binds buttons to
 * their methods by name. Home, level select and shop share a pager: pages are children of one
 * content object, and the component placed on that object is given the scrollbar. Scenes change
 * either through a method of such a component or through LoadOnClick. Pictures are closures that
 * hold their own values and paint when asked, so they must not refer to locals of the builder.
 */
#include "scenes/menu_scenes.h"

#include <cmath>
#include <vector>

#include "level/catalog.h"
#include "menus/home_ui.h"
#include "menus/level_select.h"
#include "menus/mode_select.h"
#include "menus/pen_shop.h"
#include "platform/audio/audio_source.h"
#include "platform/camera.h"
#include "platform/ui/animator.h"
#include "platform/ui/icons.h"
#include "platform/ui/scroll_rect.h"
#include "scenes/level_scene.h"
#include "scenes/pens.h"
#include "scenes/ui_build.h"

namespace ps {
namespace {

using build::At;
using build::Bind;
using build::FullScreen;

// The same muted colour that the level HUD uses for its lesser labels.
constexpr Color kSub{90, 96, 120, 255};

// What Base hands back to a scene builder. The pointers do not own anything. The click source goes
// into every menu button, and the audio component is what SoundSwitches fills in.
struct MenuBase {
  Object* canvas;
  SetupAudio* audio;
  AudioSource* click;
};

// Camera, paper, the menu music and click under the two sound holders, and the canvas.
MenuBase Base(Engine& e, const std::string& canvasName) {
  // Any menu may be the first scene to open, so the services are ensured before anything else is
  // made.
  EnsureServices(e);
  e.CreateObject("Main Camera")->AddComponent<Camera>();
  Object* sounds = e.CreateObject("Sounds");
  Object* music = e.CreateObject("Music", sounds);
  Object* effects = e.CreateObject("Audio Effects", sounds);
  auto* menuMusic = e.CreateObject("Music Menu", music)->AddComponent<AudioSource>();
  menuMusic->clip = "music_menu";
  menuMusic->loop = true;
  menuMusic->playOnEnable = true;
  // Neither loops nor starts by itself: it sounds when a button's click list calls its "Play"
  // method.
  auto* click = e.CreateObject("Click", effects)->AddComponent<AudioSource>();
  click->clip = "click";
  Object* canvas = build::CanvasRoot(e, canvasName, 0);
  auto* audio = canvas->AddComponent<SetupAudio>();
  // The holders are passed, not the sources, so a switch can act on everything under "Music" or
  // "Audio Effects" at once.
  audio->music = music;
  audio->audioEffects = effects;
  return {canvas, audio, click};
}

Button* MenuButton(Engine& e, Object* parent, const std::string& name, const std::string& caption,
                   const build::Place& place, AudioSource* click, Color fill = ui_style::kButton,
                   std::optional<Icon> icon = std::nullopt) {
  // Follows the level's HUD button: an icon replaces the caption, is sized from the button and
  // lets the pointer through. It has no press and release handlers, as there is no drawing to
  // pause in a menu.
  Button* b = build::MakeButton(e, parent, name, icon ? "" : caption, place, fill, 68.0f);
  if (icon) {
    Object* glyph = build::Node(e, &b->object(), name + " Icon", {{0.5f, 0.5f}, {}, place.size * 0.6f});
    UiImage* img = build::Picture(glyph, ui_style::kPaper, UiImage::Shape::kCustom);
    img->painter = IconPainter(*icon);
    img->blocksPointer = false;
  }
  // Bound here, so the click sound stands first in the list and callers need not add it. Buttons
  // made without this helper, such as the mode cards and the level buttons, bind "Play"
  // themselves.
  Bind(b->onClick, click, "Play");
  return b;
}

// The closure copies the scene name, so a temporary string is fine, but keeps only a pointer to
// the engine, which has to outlive the button.
void LoadOnClick(Button* b, Engine& e, const std::string& scene) {
  Engine* engine = &e;
  b->onClick.push_back([engine, scene] { engine->LoadSceneInBackground(scene); });
}

// Music and effects switches; each shows the state and flips it.
void SoundSwitches(Engine& e, Object* parent, const MenuBase& base, Vec2 at, ObjectRef* musicIndicator,
                   ObjectRef* effectsIndicator) {
  // One row describes a switch. The fields turnOff and turnOn name methods of SetupAudio, while on
  // and off are the endings of the button names.
  struct Row {
    const char* name;
    const char* on;
    const char* off;
    const char* turnOff;
    const char* turnOn;
    float dx;
  };
  // The offsets are added to the given position: with x at -190 the switches stand at -280 and
  // -100 from the right edge, 30 apart at a width of 150.
  const Row rows[] = {{"Music", "MusicOn", "MusicOff", "MusicOFF", "MusicON", -90.0f},
                      {"Effects", "EffectsOn", "EffectsOff", "AudioEffectsOFF", "AudioEffectsON", 90.0f}};
  for (const Row& r : rows) {
    // The on and off buttons share one place. The on button shows that sound is playing, so its
    // click calls the method that turns it off.
    Button* on = MenuButton(e, parent, std::string("Button") + r.on, "",
                            At(1.0f, 1.0f, at.x + r.dx, at.y, 150.0f, 150.0f), base.click, ui_style::kFill,
                            Icon::kSoundOn);
    Button* off = MenuButton(e, parent, std::string("Button") + r.off, "",
                             At(1.0f, 1.0f, at.x + r.dx, at.y, 150.0f, 150.0f), base.click, ui_style::kTrack,
                             Icon::kSoundOff);
    build::Label(e, parent, std::string(r.name) + " Caption", r.name,
                 At(1.0f, 1.0f, at.x + r.dx, at.y - 110.0f, 170.0f, 50.0f), 36.0f, kSub);
    Bind(on->onClick, base.audio, r.turnOff);
    Bind(off->onClick, base.audio, r.turnOn);
    // Added after the switching method on both buttons, so it stands behind the change in the
    // click list.
    Bind(on->onClick, base.audio, "SetupAmThanh");
    Bind(off->onClick, base.audio, "SetupAmThanh");
    // The name is turned into a string because comparing two character pointers would compare
    // addresses and not text.
    if (std::string(r.name) == "Music") {
      base.audio->musicON = &on->object();
      base.audio->musicOFF = &off->object();
      // The screen's own component also receives the on button, if the caller passed a place for
      // it; null means that it is not wanted.
      if (musicIndicator) *musicIndicator = &on->object();
    } else {
      base.audio->audioEffectsON = &on->object();
      base.audio->audioEffectsOFF = &off->object();
      if (effectsIndicator) *effectsIndicator = &on->object();
    }
  }
}

// Returns the label and not the box around it, because callers fetch the TextLabel from the
// result. The "0" is only the starting text; the component that is given the label sets the real
// amount.
Object* CoinCounter(Engine& e, Object* parent, Vec2 at) {
  Object* box = build::Node(e, parent, "Coin Box", At(0.0f, 1.0f, at.x, at.y, 330.0f, 110.0f));
  build::Picture(box, Color{255, 255, 255, 200}, UiImage::Shape::kRoundedRect, 55.0f, 5.0f);
  Object* icon = build::Node(e, box, "Coin Icon", At(0.0f, 0.5f, 60.0f, 0.0f, 80.0f, 80.0f));
  build::Picture(icon, ui_style::kGold, UiImage::Shape::kCustom)->painter = IconPainter(Icon::kCoin);
  return build::Label(e, box, "Coin Label", "0", At(0.0f, 0.5f, 210.0f, 0.0f, 210.0f, 80.0f), 60.0f);
}

// What each mode is about, drawn on its card: the same flat shapes the levels use.
UiImage::PaintFn ModePicture(int mode) {
  // The mode is captured by value and tested at each paint. Modes 4, 3 and 2 each draw and return
  // early; any other number falls through to the basic picture at the end.
  return [mode](UiPainter& p, const UiRect& r, Color) {
    const Painter& g = p.painter();
    // Positions are fractions of the picture, counted from its lower left corner. In a 400 by 400
    // area at the origin, at(0.74, 0.32) is the point (296, 128).
    auto at = [&r](float x, float y) { return Vec2{r.min.x + r.size.x * x, r.min.y + r.size.y * y}; };
    // Sizes scale with the shorter side, so squares and circles keep their shape when the area is
    // not square.
    const float u = std::min(r.size.x, r.size.y);
    const Color slate{96, 104, 128, 255}, ink = ui_style::kInk, wood{176, 116, 62, 255};
    const ColorGradient stroke{{46, 50, 66, 255}, {70, 76, 98, 255}};
    // Space paints its own dark background and returns before the ground and the goal are drawn.
    if (mode == 4) {
      g.FillRoundedBox(at(0.5f, 0.5f), r.size, u * 0.08f, Color{28, 32, 70, 255});
      for (Vec2 star : {at(0.15f, 0.8f), at(0.8f, 0.85f), at(0.3f, 0.25f), at(0.9f, 0.4f), at(0.55f, 0.9f)})
        g.FillCircle(star, u * 0.015f, ui_style::kPaper);
      g.FillCircle(at(0.62f, 0.55f), u * 0.16f, Color{236, 112, 112, 255});
      g.DrawLine(at(0.38f, 0.48f), at(0.86f, 0.62f), u * 0.03f, ui_style::kGold);
      g.FillRoundedBox(at(0.28f, 0.3f), {u * 0.22f, u * 0.1f}, u * 0.03f, Color{230, 236, 245, 255});
      g.FillCircle(at(0.22f, 0.24f), u * 0.035f, ink);
      g.FillCircle(at(0.34f, 0.24f), u * 0.035f, ink);
      return;
    }
    // Ground, goal and the player's ink, shared by the three earth-bound modes.
    g.FillRoundedBox(at(0.5f, 0.1f), {r.size.x * 0.9f, u * 0.08f}, u * 0.02f, slate);
    Vec2 goal = at(0.74f, 0.32f);
    Vec2 goalSize{u * 0.32f, u * 0.3f};
    g.FillRoundedBox(goal, goalSize, u * 0.03f, Color{72, 199, 116, 90});
    // The corners go round from the lower left, counter-clockwise, so the dashes follow the sides.
    // In another order the outline would cross the box.
    Vec2 corners[] = {goal + Vec2{-goalSize.x, -goalSize.y} * 0.5f,
                      goal + Vec2{goalSize.x, -goalSize.y} * 0.5f, goal + goalSize * 0.5f,
                      goal + Vec2{-goalSize.x, goalSize.y} * 0.5f};
    g.StrokeDashedPolygon(corners, u * 0.012f, u * 0.04f, u * 0.03f, Color{40, 150, 80, 255});
    if (mode == 3) {
      // Seventeen points run from x = 0.05 to 0.95, with a sine ripple of 0.025 around a height of
      // 0.42.
      std::vector<Vec2> surface;
      for (int i = 0; i <= 16; ++i)
        surface.push_back(at(0.05f + 0.9f * i / 16.0f, 0.42f + 0.025f * std::sin(i * 1.6f)));
      // The copied surface ends on the right, so the lower right corner has to come next and the
      // lower left one last. Swapped, the outline would cross itself.
      std::vector<Vec2> water = surface;
      water.push_back(at(0.95f, 0.14f));
      water.push_back(at(0.05f, 0.14f));
      g.FillPolygon(water, Color{40, 160, 220, 120});
      // The opaque line is drawn after the half-transparent water, so the surface keeps a crisp
      // edge.
      g.StrokePolyline(surface, u * 0.02f, u * 0.02f, {{40, 160, 220, 255}, {40, 160, 220, 255}});
      Vec2 raft[] = {at(0.18f, 0.47f), at(0.5f, 0.45f)};
      g.StrokePolyline(raft, u * 0.035f, u * 0.035f, stroke);
      g.FillRoundedBox(at(0.34f, 0.54f), {u * 0.14f, u * 0.14f}, u * 0.02f, Color{240, 150, 60, 255});
      return;
    }
    if (mode == 2) {
      // Three pieces stand side by side at x = 0.66, 0.74 and 0.82; i % 2 lifts the middle one by
      // 0.06.
      for (int i = 0; i < 3; ++i)
        g.FillRoundedBox(at(0.66f + 0.08f * i, 0.22f + 0.06f * (i % 2)), {u * 0.07f, u * 0.2f}, u * 0.02f,
                         wood);
      g.FillRoundedBox(at(0.3f, 0.26f), {u * 0.36f, u * 0.14f}, u * 0.03f, Color{220, 70, 60, 255});
      g.FillCircle(at(0.2f, 0.17f), u * 0.05f, ink);
      g.FillCircle(at(0.4f, 0.17f), u * 0.05f, ink);
      Vec2 ramp[] = {at(0.14f, 0.62f), at(0.46f, 0.48f), at(0.62f, 0.5f)};
      g.StrokePolyline(ramp, u * 0.035f, u * 0.035f, stroke);
      g.FillRoundedBox(at(0.22f, 0.7f), {u * 0.06f, u * 0.18f}, u * 0.02f, wood);
      return;
    }
    // The basic picture: a ledge with a box on it, and a stroke that leads down from the ledge to
    // the goal.
    g.FillRoundedBox(at(0.22f, 0.52f), {u * 0.34f, u * 0.06f}, u * 0.02f, slate);
    Vec2 bridge[] = {at(0.36f, 0.5f), at(0.5f, 0.4f), at(0.62f, 0.38f)};
    g.StrokePolyline(bridge, u * 0.035f, u * 0.035f, stroke);
    g.FillRoundedBox(at(0.2f, 0.64f), {u * 0.16f, u * 0.16f}, u * 0.03f, Color{240, 150, 60, 255});
  };
}

// A mode card's face: its colour, the mode's picture and its number of levels.
UiImage::PaintFn ModeCard(int mode, int levels) {
  // The picture and the text are made once and copied into the returned closure, which is
  // therefore valid after this function returns.
  UiImage::PaintFn picture = ModePicture(mode);
  std::string count = std::to_string(levels) + " levels";
  return [picture, count](UiPainter& p, const UiRect& r, Color color) {
    float radius = r.size.x * 0.1f;
    p.FillRoundedRect(r, radius, color);
    float side = r.size.x * 0.84f;
    // The picture is a centred square that starts 26 percent up the card. On a 620 by 820 card its
    // side is about 521, and it spans heights from about 213 to 734, clear of the level count
    // below it.
    UiRect art{{r.Centre().x - side * 0.5f, r.min.y + r.size.y * 0.26f}, {side, side}};
    p.FillRoundedRect(art, radius * 0.6f, Color{255, 255, 255, 60});
    picture(p, art, color);
    float text = r.size.y * 0.075f;
    // The text is laid out in canvas units, but its font size is also given in output pixels. A
    // height of 61.5 at a scale of 0.5 is rounded to 31.
    p.Text(count, {{r.min.x, r.min.y + r.size.y * 0.06f}, {r.size.x, text * 1.4f}}, text,
           static_cast<int>(std::lround(text * p.OutputScale())), true, ui_style::kPaper, HAlign::kCenter,
           VAlign::kMiddle, true);
    // Drawn last, so the outline stays on top of the fill and the picture.
    p.StrokeRoundedRect(r, radius, r.size.x * 0.01f, ui_style::kInk);
  };
}

// A wavy line in a pen's own ink, so the card shows what the pen draws.
UiImage::PaintFn InkSample(int pen) {
  // Samples 25 points over the middle 88 percent of the width. The sine runs from 0 to 6, a little
  // short of a full turn of about 6.28, so the line shows one crest and most of one trough.
  return [pen](UiPainter& p, const UiRect& r, Color) {
    const pens::PenStyle& style = pens::Style(pen);
    std::vector<Vec2> points;
    for (int i = 0; i <= 24; ++i) {
      float t = i / 24.0f;
      points.push_back(
          {r.min.x + r.size.x * (0.06f + 0.88f * t), r.Centre().y + r.size.y * 0.3f * std::sin(t * 6.0f)});
    }
    // The pen's width factor is applied here just as in a level, so broad pens look broad. In the
    // shop's 110 high sample a factor of 1 gives a line about 24 thick.
    float width = r.size.y * 0.22f * style.widthFactor;
    p.painter().StrokePolyline(points, width, width, style.ink);
  };
}

// A horizontal pager: a scroll view whose content's children are the pages, with its scrollbar.
struct Pager {
  // Pages and the component that turns them are added to content, and bar is then given to that
  // component. None of the pointers own their object.
  Object* view;
  Object* content;
  Scrollbar* bar;
};

Pager MakePager(Engine& e, Object* parent, const std::string& name, const build::Place& place,
                float pageWidth) {
  // Builds the frame without pages. Callers add each page centred with no offset and leave the
  // spacing to the scroll view's pageWidth. Home and the shop use 700 in a 1080 wide view, so
  // cards of 620 or 600 leave space at the sides, while level select uses the full 1080.
  Object* view = build::Node(e, parent, name, place);
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->pageWidth = pageWidth;
  Object* content = build::Node(e, view, name + " Content", {{0.5f, 0.5f}, {}, place.size});
  // Made a child of the parent and not of the view, so it is not part of what scrolls.
  Object* barNode = build::Node(e, parent, name + " Scrollbar", At(0.5f, 0.0f, 0.0f, 40.0f, 600.0f, 16.0f));
  auto* bar = barNode->AddComponent<Scrollbar>();
  scroll->SetScrollbar(bar);
  return {view, content, bar};
}

}  // namespace

void BuildTitleScene(Engine& e) {
  MenuBase base = Base(e, "Title UI");
  Object* c = base.canvas;
  build::Label(e, c, "Title", "Penstroke", At(0.5f, 0.5f, 0.0f, 520.0f, 1000.0f, 220.0f), 190.0f,
               ui_style::kInk);
  build::Label(e, c, "Tagline", "Draw it. Drop it. Win it.", At(0.5f, 0.5f, 0.0f, 360.0f, 900.0f, 80.0f),
               56.0f, kSub);
  Object* spinner = build::Node(e, c, "Spinner", At(0.5f, 0.5f, 0.0f, 0.0f, 420.0f, 420.0f));
  UiImage* pen = build::Picture(spinner, ui_style::kPaper, UiImage::Shape::kCustom);
  pen->painter = pens::PenIcon(0);
  pen->blocksPointer = false;
  Object* loading =
      build::Label(e, c, "Loading", "Loading...", At(0.5f, 0.5f, 0.0f, -330.0f, 600.0f, 90.0f), 56.0f, kSub);
  // Lies over almost the same place as the loading text and starts hidden. StartGame receives both
  // objects, so one can take the place of the other.
  Button* start = MenuButton(e, c, "ButtonStart", "Play", At(0.5f, 0.5f, 0.0f, -380.0f, 520.0f, 180.0f),
                             base.click, ui_style::kFill);
  LoadOnClick(start, e, catalog::kHome);
  // The animation is chosen before the button is switched off, so it is already set when the
  // button appears.
  start->object().AddComponent<Animator>()->defaultState = "pulse";
  start->object().SetActive(false);
  auto* game = spinner->AddComponent<StartGame>();
  // The two values belong together: 1.6 times 225 is 360, one whole turn in degrees. Changing only
  // one would leave the pen stopped at a slant.
  game->timeStopRotate = 1.6f;
  game->rotateSpeed = 225.0f;
  game->start_button = &start->object();
  game->temp_box = loading;
}

void BuildHomeScene(Engine& e) {
  MenuBase base = Base(e, "Home UI");
  Object* c = base.canvas;
  auto* home = c->AddComponent<HomeUI>();
  home->showCoin = CoinCounter(e, c, {200.0f, -110.0f})->GetComponent<TextLabel>();
  // HomeUI also gets references to the two on buttons, besides those that SetupAudio keeps.
  SoundSwitches(e, c, base, {-190.0f, -110.0f}, &home->musicON, &home->audioEffectsON);
  build::Label(e, c, "Home Title", "Choose a mode", At(0.5f, 1.0f, 0.0f, -330.0f, 900.0f, 120.0f), 88.0f);

  Pager pager = MakePager(e, c, "Modes", At(0.5f, 0.5f, 0.0f, 60.0f, 1080.0f, 900.0f), 700.0f);
  // Placed on the content object because the mode cards are the children of that object.
  auto* select = pager.content->AddComponent<SelectMode>();
  select->scrollbar = pager.bar;
  select->uiButton = base.click;
  // The op field names a method of HomeUI that the card's click calls, so a method renamed there
  // has to be renamed here as well.
  struct Card {
    const char* name;
    const char* caption;
    const char* op;
    Color color;
  };
  // The order is fixed by what uses it: entry i has mode number i + 1, takes its level count from
  // catalog::kModes[i], and pairs with entry i of the captions list below.
  const Card cards[] = {{"Card Basic", "Basic", "LoadSellectLevelBasicMode", {58, 134, 255, 255}},
                        {"Card Wood", "Collect Wood", "LoadSellectLevelCollectWood", {176, 116, 62, 255}},
                        {"Card Water", "Water", "LoadSellectLevelWaterMode", {40, 160, 220, 255}},
                        {"Card Space", "Space", "LoadSellectLevelSpaceMode", {52, 56, 110, 255}}};
  ObjectRef* captions[] = {&select->origin, &select->woods, &select->water, &select->gravity};
  for (int i = 0; i < 4; ++i) {
    Object* card = build::Node(e, pager.content, cards[i].name, {{0.5f, 0.5f}, {}, {620.0f, 820.0f}});
    // The first mode is open from the start and gets neither a lock nor an unlock component.
    if (i > 0) {
      // The lock comes first among the card's children.
      Object* lock = build::Node(e, card, std::string(cards[i].name) + " Lock", FullScreen());
      build::Picture(lock, Color{20, 22, 34, 170}, UiImage::Shape::kRoundedRect, 60.0f);
      auto* lockButton = lock->AddComponent<Button>();
      // The lock's button and its wobble both start disabled, so a fresh lock does not react to
      // taps. StarUnlockMode is given the lock and the animator to work with.
      lockButton->SetEnabled(false);
      Object* icon = build::Node(e, lock, std::string(cards[i].name) + " Lock Icon",
                                 At(0.5f, 0.5f, 0.0f, 60.0f, 220.0f, 220.0f));
      UiImage* lockImage = build::Picture(icon, ui_style::kGold, UiImage::Shape::kCustom);
      lockImage->painter = IconPainter(Icon::kLock);
      lockImage->blocksPointer = false;
      Object* counter = build::Label(e, lock, std::string(cards[i].name) + " Stars", "0/30",
                                     At(0.5f, 0.5f, 0.0f, -120.0f, 420.0f, 90.0f), 70.0f, ui_style::kGold);
      auto* anim = lock->AddComponent<Animator>();
      anim->defaultState = "wobble";
      anim->SetEnabled(false);
      // Sits on the card and not on the lock, so it stays active when the lock is hidden.
      auto* unlock = card->AddComponent<StarUnlockMode>();
      unlock->mode = i + 1;
      unlock->lockObj = lock;
      unlock->show = counter->GetComponent<TextLabel>();
      unlock->anim = anim;
      Bind(lockButton->onClick, unlock, "UnlockMode");
      // The lock opens as soon as it is tapped; the stored flag keeps it open next time.
      ObjectRef lockRef(lock);
      lockButton->onClick.push_back([lockRef] {
        if (Object* l = lockRef.Get()) l->SetActive(false);
      });
    }
    // The picture is part of the card's own drawing, so that the lock (its first child) covers it.
    UiImage* face = build::Picture(card, cards[i].color, UiImage::Shape::kCustom);
    // The catalog is indexed from 0 while modes are numbered from 1, hence i and i + 1 side by
    // side.
    face->painter = ModeCard(i + 1, catalog::kModes[i].levels);
    auto* button = card->AddComponent<Button>();
    Bind(button->onClick, home, cards[i].op);
    Bind(button->onClick, base.click, "Play");
    // All four captions hang on the canvas at one position, so they do not scroll with the cards.
    // SelectMode receives each of them and can show the one that fits the current page.
    Object* caption = build::Label(e, c, std::string(cards[i].name) + " Caption", cards[i].caption,
                                   At(0.5f, 0.5f, 0.0f, -470.0f, 800.0f, 110.0f), 84.0f);
    *captions[i] = caption;
  }
  Button* back = MenuButton(e, c, "ButtonBack", "", At(0.0f, 0.5f, 110.0f, 60.0f, 150.0f, 150.0f), base.click,
                            ui_style::kButton, Icon::kArrowLeft);
  Button* next = MenuButton(e, c, "ButtonNext", "", At(1.0f, 0.5f, -110.0f, 60.0f, 150.0f, 150.0f),
                            base.click, ui_style::kButton, Icon::kArrowRight);
  Bind(back->onClick, select, "BackPage");
  Bind(next->onClick, select, "NextPage");
  Button* shop = MenuButton(e, c, "ButtonShop", "Pen Shop", At(0.5f, 0.0f, 220.0f, 200.0f, 420.0f, 150.0f),
                            base.click, ui_style::kGold);
  Bind(shop->onClick, home, "GoShop");
  Button* title = MenuButton(e, c, "ButtonTitle", "", At(0.5f, 0.0f, -220.0f, 200.0f, 150.0f, 150.0f),
                             base.click, ui_style::kButton, Icon::kHome);
  Bind(title->onClick, home, "LoadStartGame");
}

void BuildLevelSelectScene(Engine& e, int modeNumber) {
  // The number must be one that the catalog knows, because the result is dereferenced at once.
  const catalog::Mode& mode = *catalog::ModeByNumber(modeNumber);
  MenuBase base = Base(e, "Select UI");
  Object* c = base.canvas;
  // The name of the select scene doubles as the heading on the screen.
  build::Label(e, c, "Select Title", mode.selectScene, At(0.5f, 1.0f, 0.0f, -150.0f, 900.0f, 120.0f), 92.0f);
  Pager pager = MakePager(e, c, "Pages", At(0.5f, 0.5f, 0.0f, 40.0f, 1080.0f, 1200.0f), 1080.0f);
  auto* swipe = pager.content->AddComponent<SwipeMenu>();
  swipe->scrollbar = pager.bar;
  swipe->maxPage = mode.pages;
  Object* dots = build::Node(e, c, "Page Dots", At(0.5f, 0.0f, 0.0f, 330.0f, 600.0f, 60.0f));
  for (int page = 0; page < mode.pages; ++page) {
    Object* p = build::Node(e, pager.content, "Page " + std::to_string(page + 1),
                            {{0.5f, 0.5f}, {}, {1000.0f, 1200.0f}});
    for (int slot = 0; slot < catalog::kLevelsPerPage; ++slot) {
      // Level numbers run on across pages and start at 1. With 12 levels to a page, slot 0 of the
      // second page would be level 13.
      int level = page * catalog::kLevelsPerPage + slot + 1;
      // The last page may be only partly filled. This leaves the slot loop alone, so the page
      // still gets its dot.
      if (level > mode.levels) break;
      char name[32];
      // The two-digit padding is needed to keep the number in place: level 7 becomes "Button 07".
      std::snprintf(name, sizeof name, "Button %02d", level);  // the number sits at positions 7 and 8
      // Three columns, filled row by row from the top: slot 7 is column 1, row 2, which puts it at
      // x = 0, y = 0 on the page.
      int col = slot % 3, row = slot / 3;
      Object* b =
          build::Node(e, p, name, At(0.5f, 0.5f, (col - 1) * 300.0f, 480.0f - row * 240.0f, 230.0f, 200.0f));
      build::Picture(b, ui_style::kButton, UiImage::Shape::kRoundedRect, 40.0f, ui_style::kOutlineWidth);
      auto* button = b->AddComponent<Button>();
      auto* lvl = b->AddComponent<Level>();
      // Only the mode is stored here; the level number travels in the object's name.
      lvl->mode = modeNumber;
      Object* number = build::Label(e, b, std::string(name) + " Number", "",
                                    At(0.5f, 0.5f, 0.0f, 20.0f, 200.0f, 100.0f), 80.0f, ui_style::kPaper);
      lvl->levelNumber = number->GetComponent<TextLabel>();
      // Empty slots under the stars, so a level's best shows as gold stars out of three.
      for (int slot = 0; slot < 3; ++slot) {
        // Within this loop slot counts the three stars and hides the outer slot, which goes on
        // unchanged afterwards.
        Object* empty = build::Node(e, b, std::string(name) + " Slot" + std::to_string(slot + 1),
                                    At(0.5f, 0.0f, (slot - 1) * 56.0f, 44.0f, 46.0f, 46.0f));
        build::Picture(empty, Color{30, 70, 150, 255}, UiImage::Shape::kStar, 0.0f, 3.0f)->blocksPointer =
            false;
      }
      // A locked level is a grey plate over the button, with the lock on it.
      Object* lock = build::Node(e, b, std::string(name) + " Lock", FullScreen());
      // The plate lets the pointer through, so a tap on a locked level still reaches the button
      // and its LoadScene handler, and the decision about locked levels lies there.
      build::Picture(lock, Color{150, 156, 172, 255}, UiImage::Shape::kRoundedRect, 40.0f,
                     ui_style::kOutlineWidth)
          ->blocksPointer = false;
      Object* lockIcon =
          build::Node(e, lock, std::string(name) + " Lock Icon", At(0.5f, 0.5f, 0.0f, 0.0f, 110.0f, 110.0f));
      UiImage* lockImage = build::Picture(lockIcon, ui_style::kPaper, UiImage::Shape::kCustom);
      lockImage->painter = IconPainter(Icon::kLock);
      lockImage->blocksPointer = false;
      lvl->locked = lock;
      // The gold stars use the positions of the empty slots and are 50 wide against 46, so an
      // earned star covers its slot completely.
      ObjectRef* stars[] = {&lvl->star1, &lvl->star2, &lvl->star3};
      for (int s = 0; s < 3; ++s)
        *stars[s] = build::Star(e, b, std::string(name) + " Star" + std::to_string(s + 1),
                                At(0.5f, 0.0f, (s - 1) * 56.0f, 44.0f, 50.0f, 50.0f));
      Bind(button->onClick, lvl, "LoadScene");
      Bind(button->onClick, base.click, "Play");
    }
    // Centres the row for any number of pages: three pages give -70, 0 and 70, four give -105 to
    // 105. Dividing by 2.0f keeps the half step that integer division would lose.
    Object* dot = build::Node(e, dots, "Dot " + std::to_string(page + 1),
                              At(0.5f, 0.5f, (page - (mode.pages - 1) / 2.0f) * 70.0f, 0.0f, 40.0f, 40.0f));
    build::Picture(dot, ui_style::kGold, UiImage::Shape::kCircle, 0.0f, 4.0f)->blocksPointer = false;
    // The grey circle fills the gold one, so a page is marked as current by hiding its cover. The
    // covers are stored in page order, which makes the index in swipe->page the page index.
    Object* off = build::Node(e, dot, "Dot Off " + std::to_string(page + 1), FullScreen());
    build::Picture(off, ui_style::kTrack, UiImage::Shape::kCircle, 0.0f, 4.0f)->blocksPointer = false;
    swipe->page.push_back(off);
  }
  Button* back = MenuButton(e, c, "ButtonBack", "", At(0.0f, 0.0f, 130.0f, 200.0f, 150.0f, 150.0f),
                            base.click, ui_style::kButton, Icon::kArrowLeft);
  Button* next = MenuButton(e, c, "ButtonNext", "", At(1.0f, 0.0f, -130.0f, 200.0f, 150.0f, 150.0f),
                            base.click, ui_style::kButton, Icon::kArrowRight);
  Bind(back->onClick, swipe, "BackPage");
  Bind(next->onClick, swipe, "NextPage");
  Button* home = MenuButton(e, c, "ButtonHome", "", At(0.5f, 0.0f, 0.0f, 200.0f, 150.0f, 150.0f), base.click,
                            ui_style::kButton, Icon::kHome);
  LoadOnClick(home, e, catalog::kHome);
}

void BuildShopScene(Engine& e) {
  MenuBase base = Base(e, "Shop UI");
  Object* c = base.canvas;
  auto* control = c->AddComponent<ShopControl>();
  control->showCoin = CoinCounter(e, c, {200.0f, -110.0f})->GetComponent<TextLabel>();
  SoundSwitches(e, c, base, {-190.0f, -110.0f}, &control->musicON, &control->audioEffectsON);
  build::Label(e, c, "Shop Title", "Pen Shop", At(0.5f, 1.0f, 0.0f, -330.0f, 900.0f, 120.0f), 92.0f);
  Pager pager = MakePager(e, c, "Pens", At(0.5f, 0.5f, 0.0f, 60.0f, 1080.0f, 900.0f), 700.0f);
  // Put on the content object, whose children are the pen cards made below. The cards are added in
  // pen order, so child n is pen n.
  auto* shop = pager.content->AddComponent<PenShop>();
  shop->scrollbar = pager.bar;
  for (int pen = 0; pen < catalog::kPenCount; ++pen) {
    Object* card = build::Node(e, pager.content, "Pen Card " + std::to_string(pen),
                               {{0.5f, 0.5f}, {}, {600.0f, 800.0f}});
    build::Picture(card, ui_style::kPaper, UiImage::Shape::kRoundedRect, 60.0f, ui_style::kOutlineWidth);
    Object* picture = build::Node(e, card, "Pen Picture " + std::to_string(pen),
                                  At(0.5f, 0.5f, 0.0f, 60.0f, 420.0f, 420.0f));
    UiImage* img = build::Picture(picture, ui_style::kPaper, UiImage::Shape::kCustom);
    img->painter = pens::PenIcon(pen);
    img->blocksPointer = false;
    build::Label(e, card, "Pen Name " + std::to_string(pen), pens::Style(pen).name,
                 At(0.5f, 1.0f, 0.0f, -90.0f, 520.0f, 90.0f), 70.0f);
    Object* sample =
        build::Node(e, card, "Pen Ink " + std::to_string(pen), At(0.5f, 0.0f, 0.0f, 120.0f, 460.0f, 110.0f));
    UiImage* ink = build::Picture(sample, ui_style::kPaper, UiImage::Shape::kCustom);
    // Uses the same style data as the drawing code, so the sample matches the ink in a level,
    // apart from the lightening done for space.
    ink->painter = InkSample(pen);
    ink->blocksPointer = false;
  }
  // The price in this caption is fixed text and is not read from the catalog, so it must be edited
  // by hand if the price changes.
  Button* buy = MenuButton(e, c, "ButtonBuy", "Buy  3000", At(0.5f, 0.0f, 0.0f, 420.0f, 560.0f, 160.0f),
                           base.click, ui_style::kGold);
  Button* use = MenuButton(e, c, "ButtonSelect", "Select", At(0.5f, 0.0f, 0.0f, 420.0f, 560.0f, 160.0f),
                           base.click, ui_style::kFill);
  // The buy button, the select button and this label share one place and size. PenShop receives
  // all three, so it can show the one that fits the pen in view.
  Object* inUse = build::Label(e, c, "In Use", "In use", At(0.5f, 0.0f, 0.0f, 420.0f, 560.0f, 160.0f), 80.0f,
                               Color{40, 150, 80, 255});
  Bind(buy->onClick, shop, "UnlockPen");
  Bind(use->onClick, shop, "SelectPen");
  shop->unlockPen = &buy->object();
  shop->selectPen = &use->object();
  shop->selectedPen = inUse;
  Button* home = MenuButton(e, c, "ButtonHome", "", At(0.5f, 0.0f, 0.0f, 200.0f, 150.0f, 150.0f), base.click,
                            ui_style::kButton, Icon::kHome);
  // Leaves through ShopControl, whereas the level select scene loads home directly with
  // LoadOnClick.
  Bind(home->onClick, control, "GoHome");
}

}  // namespace ps
