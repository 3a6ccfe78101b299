/*
 * Builds a level as a tree of engine objects and wires it up by method name, so most control flow
 * starts at a Bind from a button to a component. Sounds are made before the HUD, because the game
 * controller, the drawing code and the claim panels are handed pointers to those sources. The HUD
 * component goes into nearly every button here, as press and release must pause and resume
 * drawing. Popups are built in full, handed to the component that needs them and then switched
 * off. Object names are part of the contract, since components, level files and this code find
 * objects by them.
 */
#include "scenes/level_scene.h"

#include <set>

#include "drawing/pen_sprite.h"
#include "drawing/temp_draw_line.h"
#include "level/basic_mode_gc.h"
#include "level/catalog.h"
#include "level/collect_wood_gc.h"
#include "level/props.h"
#include "level/tutorial.h"
#include "level/ui_control.h"
#include "menus/home_ui.h"
#include "platform/audio/audio_source.h"
#include "platform/camera.h"
#include "platform/render/renderers.h"
#include "platform/services/services.h"
#include "platform/ui/animator.h"
#include "platform/ui/icons.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "rewards/level_complete.h"
#include "rewards/load_pen_claim.h"
#include "scenes/level_objects.h"
#include "scenes/pens.h"
#include "scenes/ui_build.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/ovanta_bridge.h"

namespace ps {
namespace {

using build::At;
using build::Bind;
using build::FullScreen;

// Makes a child object that carries one AudioSource and returns the source. The flags combine: a
// source with playOnEnable set but enabled false, such as the countdown, stays quiet at first and
// is started by switching the component on.
AudioSource* Sound(Engine& e, Object* parent, const std::string& name, const std::string& clip, bool loop,
                   bool playOnEnable, bool enabled) {
  Object* o = e.CreateObject(name, parent);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = clip;
  s->loop = loop;
  s->playOnEnable = playOnEnable;
  if (!enabled) s->SetEnabled(false);
  return s;
}

// Hands the sound objects from BuildSounds to the code that wires them. The pointers do not own
// anything: the objects belong to the scene. The first two fields are the holder objects, the
// others are single sources below them.
struct LevelSounds {
  Object* music = nullptr;
  Object* effects = nullptr;
  AudioSource* musicIngame = nullptr;
  AudioSource* musicWin = nullptr;
  AudioSource* countdown = nullptr;
  AudioSource* firework = nullptr;
  AudioSource* drawing = nullptr;
  AudioSource* truckIdle = nullptr;
  AudioSource* prize = nullptr;
  AudioSource* click = nullptr;
};

// Every sound source of the level sits under "Music" or "Audio Effects", so the sound switches
// silence everything.
LevelSounds BuildSounds(Engine& e, const LevelDescription& level) {
  LevelSounds s;
  Object* root = e.CreateObject("Sounds");
  s.music = e.CreateObject("Music", root);
  s.effects = e.CreateObject("Audio Effects", root);
  s.musicIngame = Sound(e, s.music, "Music Ingame", "music_level", true, true, true);
  s.musicWin = Sound(e, s.music, "Music Win", "music_win", false, false, true);
  s.countdown = Sound(e, s.effects, "Countdown", "countdown_tick", false, true, false);
  // Loops: the win sequence stops it after 4.8 s, longer than one round of bursts in the clip.
  s.firework = Sound(e, s.effects, "Firework", "firework", true, false, true);
  s.drawing = Sound(e, s.effects, "Drawing", "draw_scratch", true, true, false);
  // The engine sound starts enabled only for a ground vehicle. A level with both hasCar and
  // hasSpaceCar set gets a disabled source, by the same test that decides whether the left and
  // right buttons are built.
  s.truckIdle =
      Sound(e, s.effects, "Truck Idle", "engine_idle", true, true, level.hasCar && !level.hasSpaceCar);
  // The returned source is dropped here, so its name and its place under the effects holder are
  // the only ways left to reach it.
  Sound(e, s.effects, "Truck_back_loop", "truck_reverse", true, true, false);
  s.prize = Sound(e, s.effects, "Prize", "prize", false, true, false);
  s.click = Sound(e, s.effects, "Click", "click", false, false, true);
  // This holder is on the list in IsLevelSceneObjectPath, so level files may name it. The order of
  // its children matters: the knocks are children 1 and 2, and a further knock has to be added
  // behind them.
  Object* knocks = e.CreateObject("Wood Audios", s.effects);
  e.CreateObject("Knock Unused", knocks);  // child 0 is not a knock
  Sound(e, knocks, "Knock 1", "knock1", false, false, true);
  Sound(e, knocks, "Knock 2", "knock2", false, false, true);
  return s;
}

// Places three particle emitters side by side under one parent, so that the whole show can be
// handled through a single object.
void BuildFireworks(Engine& e) {
  Object* fireworks = e.CreateObject("Phao Hoa");
  fireworks->SetLocalPosition({0.0f, 0.0f, -5.0f});
  const Vec2 spots[] = {{-3.2f, 5.5f}, {0.0f, 7.0f}, {3.2f, 5.0f}};
  for (int i = 0; i < 3; ++i) {
    Object* burst = e.CreateObject("Burst " + std::to_string(i + 1), fireworks);
    burst->SetLocalPosition(Vec3(spots[i], 0.0f));
    auto* p = burst->AddComponent<ParticleSystem>();
    p->sortingOrder = 20;
    // The intervals come out as 0.55, 0.70 and 0.85, so the three bursts drift apart and do not
    // fire in step.
    p->burstInterval = 0.55f + 0.15f * i;
    p->burstCount = 36;
    p->speed = 4.5f;
    p->emitArea = {1.5f, 1.0f};
    // Each emitter gets its own fixed seed, 101 to 103. With one shared seed the three bursts
    // would draw the same random numbers.
    p->Seed(101 + static_cast<uint64_t>(i));
  }
}

// Creates one hidden picture per pen, in pen order, so that a child's index equals its pen number.
// Inserting another child among them would break that match.
void BuildPenCursor(Engine& e) {
  Object* cursor = e.CreateObject("Pen Cursor");
  cursor->SetLocalPosition({0.0f, 0.0f, -10.0f});
  for (int pen = 0; pen < catalog::kPenCount; ++pen) {
    Object* picture = e.CreateObject("Pen " + std::to_string(pen), cursor);
    auto* sprite = picture->AddComponent<SpriteRenderer>();
    sprite->sortingOrder = 30;
    // The pen number is captured by value, because the painter runs long after the loop variable
    // has gone.
    sprite->paint = [pen](const Painter& p) { pens::PaintPen(p, pen, 1.1f); };
    picture->SetActive(false);
  }
  // Added last, when the pen pictures already exist as children of the cursor.
  cursor->AddComponent<PenSprite>();
}

// Draws each hint stroke with a line strip of its own, since a strip joins all its points and a
// shared one would link the end of one stroke to the start of the next. A level without a hint
// gets no "Hint" object at all, so code that looks it up must accept finding none.
void BuildHint(Engine& e, const std::vector<std::vector<Vec2>>& hint) {
  if (hint.empty()) return;
  Object* o = e.CreateObject("Hint");
  for (size_t i = 0; i < hint.size(); ++i) {
    Object* stroke = e.CreateObject("Hint " + std::to_string(i + 1), o);
    auto* strip = stroke->AddComponent<LineRenderer>();
    strip->startWidth = strip->endWidth = 0.12f;
    strip->colorGradient = {{255, 170, 40, 200}, {255, 120, 40, 200}};
    // Lower than the 20 of the fireworks and the 30 of the pen pictures, so the hint sorts beneath
    // both.
    strip->sortingOrder = 9;
    std::vector<Vec3> pos;
    for (Vec2 p : hint[i]) pos.push_back(Vec3(p, 0.0f));
    strip->SetPositions(pos);
  }
}

// Every HUD button: pressing it pauses drawing, so a press on a button never starts a stroke,
// and the control shrinks while held.
Button* HudButton(Engine& e, Object* parent, const std::string& name, const std::string& caption,
                  const build::Place& place, UIControl* hud, Color fill = ui_style::kButton,
                  std::optional<Icon> icon = std::nullopt) {
  // An icon replaces the caption: when one is given, the text is passed on as empty. Callers that
  // want both would need a separate label.
  Button* b = build::MakeButton(e, parent, name, icon ? "" : caption, place, fill, 72.0f);
  if (icon) {
    // The glyph is centred and scaled with the button: a 130 px button gets an icon of about 81
    // px.
    Object* glyph = build::Node(e, &b->object(), name + " Icon", {{0.5f, 0.5f}, {}, place.size * 0.62f});
    UiImage* img = build::Picture(glyph, ui_style::kPaper, UiImage::Shape::kCustom);
    img->painter = IconPainter(*icon);
    // The glyph lies on top of the button, so it must let the pointer through for the button to
    // receive the press.
    img->blocksPointer = false;
  }
  auto* press = b->object().AddComponent<EffectsUpDown>();
  // The pause on press and the resume on release belong together; dropping only the second would
  // leave drawing paused after a tap. Callers append their own handlers later, so the pause stands
  // first in the press list.
  Bind(b->onPress, hud, "PauseDrawLine");
  Bind(b->onPress, press, "DownEffects");
  Bind(b->onRelease, hud, "ResumeDrawLine");
  Bind(b->onRelease, press, "UpEffects");
  return b;
}

// Despite its name this sets one fixed state at every click and does not flip it, which is why the
// settings panel needs one button to open it and another to close it. The target is held by
// ObjectRef and looked up at each click, so a click after the object is gone does nothing.
void Toggle(Button* b, Object* target, bool shown) {
  ObjectRef ref(target);
  b->onClick.push_back([ref, shown] {
    if (Object* o = ref.Get()) o->SetActive(shown);
  });
}

// Makes a rounded box centred on its parent. Only the outer object is returned, and callers place
// their labels and buttons relative to its edges.
Object* Panel(Engine& e, Object* parent, const std::string& name, Vec2 size, Color fill = ui_style::kPaper) {
  Object* panel = build::Node(e, parent, name, {{0.5f, 0.5f}, {}, size});
  UiImage* bg = build::Picture(panel, fill, UiImage::Shape::kRoundedRect, 48.0f, ui_style::kOutlineWidth);
  bg->outlineColor = ui_style::kInk;
  return panel;
}

// Makes a dark sheet that fills the parent. Alpha runs from 0 to 255, so the win panel's 140
// covers about 55 percent and the 190 behind a pen claim about 75 percent.
Object* Backdrop(Engine& e, Object* parent, const std::string& name, uint8_t alpha) {
  Object* dim = build::Node(e, parent, name, FullScreen());
  build::Picture(dim, Color{20, 22, 34, alpha}, UiImage::Shape::kRect, 0.0f);
  return dim;
}

// Builds five claim panels on the same spot, one for each of pens 1 to 5, and stores them in the
// LevelComplete references, through which a single one can be picked. Each has its own bar, text,
// button and loader, while the dark sheet, the prize sound and the win music are shared by all
// five.
void BuildClaimPanels(Engine& e, Object* win, LevelComplete* complete, const LevelSounds& sounds,
                      UIControl* hud) {
  // Created after the win card and before the claim panels, so it stands between them in sibling
  // order.
  Object* black = Backdrop(e, win, "Black Background", 190);
  black->SetActive(false);
  // Maps a pen number to its field on LevelComplete, with pen n at index n - 1. Pen 0 has no claim
  // panel. The array and the loop bound below have to grow together.
  ObjectRef* slots[] = {&complete->claimPen1, &complete->claimPen2, &complete->claimPen3,
                        &complete->claimPen4, &complete->claimPen5};
  for (int pen = 1; pen <= 5; ++pen) {
    // Pen 3 gives "Claim03", with its digits at positions 5 and 6 counted from zero. The fixed "0"
    // suits single digits only: pen 10 would become "Claim010" and read as 01.
    std::string name = "Claim0" + std::to_string(pen);  // the pen number sits at positions 5 and 6
    // Between the coins and the card's buttons: over them it would take the press meant for Next.
    Object* panel = build::Node(e, win, name, At(0.5f, 0.5f, 0.0f, -80.0f, 820.0f, 260.0f));
    Object* back = build::Node(e, panel, name + " Background", FullScreen());
    UiImage* backImage =
        build::Picture(back, Color{236, 240, 252, 255}, UiImage::Shape::kRoundedRect, 36.0f, 5.0f);
    Object* picture = build::Node(e, panel, name + " Pen", At(0.0f, 0.5f, 120.0f, 0.0f, 180.0f, 180.0f));
    UiImage* penImage = build::Picture(picture, ui_style::kPaper, UiImage::Shape::kCustom);
    penImage->blocksPointer = false;
    penImage->painter = pens::PenIcon(pen);
    build::Label(e, panel, name + " Caption", "New pen: " + std::string(pens::Style(pen).name),
                 At(0.5f, 1.0f, 90.0f, -60.0f, 560.0f, 70.0f), 46.0f);
    Object* sliderNode = build::Node(e, panel, name + " Bar", At(0.5f, 0.5f, 90.0f, -10.0f, 520.0f, 56.0f));
    auto* slider = sliderNode->AddComponent<Slider>();
    // The bar works in whole percent, the same scale that the text below it shows.
    slider->SetRange(0.0f, 100.0f);
    Object* percent =
        build::Label(e, panel, name + " Percent", "0%", At(0.5f, 0.0f, 90.0f, 50.0f, 300.0f, 60.0f), 44.0f);
    Button* claim = build::MakeButton(e, panel, name + " ButtonClaim", "Claim!",
                                      At(0.5f, 0.0f, 90.0f, 55.0f, 360.0f, 120.0f), ui_style::kFill, 60.0f);
    // The button covers almost the same spot as the percent text, so it starts hidden and the
    // loader holds both to swap one for the other.
    claim->object().SetActive(false);
    auto* anim = panel->AddComponent<Animator>();
    auto* loader = panel->AddComponent<LoadPenClaim>();
    loader->slider = slider;
    loader->claim = percent->GetComponent<TextLabel>();
    loader->claimButton = &claim->object();
    loader->blackBackground = black;
    loader->backgroundOFF = backImage;
    loader->prizePopup = sounds.prize;
    loader->musicWin = sounds.musicWin;
    (void)anim;
    Bind(claim->onClick, loader, "ClaimPen");
    // This button comes straight from MakeButton and not from HudButton, so the pause and resume
    // of drawing are bound by hand, without the shrinking effect.
    Bind(claim->onPress, hud, "PauseDrawLine");
    Bind(claim->onRelease, hud, "ResumeDrawLine");
    *slots[pen - 1] = panel;
  }
}

}  // namespace

// Tells whether a path is one that level files may use for an object built here. The match is
// exact, including case, and some objects are listed both by full path and by bare name. Renaming
// an object in this code means changing this list too. A true result does not prove that the
// object exists in a given level: "Joystick", for example, is built only for a space car.
bool IsLevelSceneObjectPath(const std::string& path) {
  static const std::set<std::string> kShared = {"MainUI",
                                                "Draw Line",
                                                "MainUI/Win Panel",
                                                "Win Panel",
                                                "Phao Hoa",
                                                "Pen Cursor",
                                                "Hint",
                                                "Wood Audios",
                                                "Main Camera",
                                                "MainUI/Joystick",
                                                "MainUI/Temp Fixed Joystick",
                                                "Temp Fixed Joystick",
                                                "Joystick",
                                                "MainUI/Top Bar",
                                                "MainUI/ButtonLeft",
                                                "MainUI/ButtonRight",
                                                "MainUI/ButtonUp",
                                                "MainUI/ButtonDown"};
  return kShared.count(path) > 0;
}

void EnsureServices(Engine& engine) {
  // Both the level builder and the menu builders call this first, so whichever scene opens first
  // creates the services and later calls return here.
  if (OvantaBridge::instance) return;
  Object* o = engine.CreateObject("Ovanta Services");
  auto* bridge = o->AddComponent<OvantaBridge>();
  auto* ads = o->AddComponent<AdsManager>();
  auto* analytics = o->AddComponent<AnalyticsManager>();
  auto* promo = o->AddComponent<PromotionManager>();
  o->AddComponent<SocialManager>();
  // Without a Services system the store address and the ad unit simply keep the values their
  // components start with; the objects are still created and linked.
  if (auto* services = engine.GetSystem<Services>()) {
    bridge->url = services->settings().storeUrl;
    ads->rewardedID = services->settings().rewardedAdUnitId;
  }
  bridge->ads = ads;
  bridge->analytics = analytics;
  bridge->promo = promo;
}

// Reads the level description and the stored pen choice once while building. A pen chosen later
// shows up only when a scene is built again.
void BuildLevelScene(Engine& e, const LevelDescription& level) {
  EnsureServices(e);
  Object* camObject = e.CreateObject("Main Camera");
  auto* cam = camObject->AddComponent<Camera>();
  cam->backdrop = level.background;
  LevelSounds sounds = BuildSounds(e, level);

  // The HUD.
  Object* hudRoot = build::CanvasRoot(e, "MainUI", 0);
  auto* hud = hudRoot->AddComponent<UIControl>();
  hud->setupStar = level.setupStar;
  hud->drawingAudio = sounds.drawing;
  // Mode 2 gets the wood-collecting controller and every other mode the basic one. The casts give
  // both branches one common type, so the fields below are filled through the shared base.
  WinCountdown* gc = level.mode == 2 ? static_cast<WinCountdown*>(hudRoot->AddComponent<CollectWoodGC>())
                                     : static_cast<WinCountdown*>(hudRoot->AddComponent<BasicModeGC>());
  gc->countTimeAudio = sounds.countdown;
  gc->fireWork = sounds.firework;
  gc->musicWin = sounds.musicWin;
  gc->musicIngame = sounds.musicIngame;
  gc->truckIdling = sounds.truckIdle;
  // Receives the two holder objects and not single sources, so one switch can reach everything
  // placed below a holder.
  auto* audio = hudRoot->AddComponent<SetupAudio>();
  audio->music = sounds.music;
  audio->audioEffects = sounds.effects;

  Object* bar = build::Node(e, hudRoot, "Top Bar", At(0.5f, 1.0f, 0.0f, -130.0f, 1080.0f, 260.0f));
  // The truck buttons and the main joystick carry this same tag, which marks them as one group.
  bar->SetTag("uiOFF");
  Object* stars[3];
  // The stars sit at x = 90, 195 and 300, measured from the left edge of the bar, and are named
  // from 1.
  for (int i = 0; i < 3; ++i)
    stars[i] = build::Star(e, bar, "Star" + std::to_string(i + 1),
                           At(0.0f, 0.5f, 90.0f + i * 105.0f, 30.0f, 96.0f, 96.0f));
  hud->star1 = stars[0];
  hud->star2 = stars[1];
  hud->star3 = stars[2];
  Object* count =
      build::Label(e, bar, "Line Count", "0", At(0.0f, 0.5f, 100.0f, -70.0f, 120.0f, 80.0f), 64.0f);
  hud->countLine = count->GetComponent<TextLabel>();
  Object* allowance = build::Label(e, bar, "Allowance", "", At(0.0f, 0.5f, 250.0f, -70.0f, 200.0f, 70.0f),
                                   44.0f, Color{90, 96, 120, 255});
  hud->showDuocVe = allowance->GetComponent<TextLabel>();
  // Between the stars and the three buttons on the right, which begin 455 px right of the centre.
  build::Label(e, bar, "ShowLevelNumber", "", At(0.5f, 0.5f, -45.0f, 30.0f, 280.0f, 90.0f), 54.0f);
  // A level without a title gets no label object, so later lookups of "Level Title" can come back
  // empty.
  if (!level.title.empty())
    build::Label(e, bar, "Level Title", level.title, At(0.5f, 0.5f, -50.0f, -60.0f, 300.0f, 56.0f), 36.0f,
                 Color{90, 96, 120, 255});

  // The settings panel: level select, home, sound switches.
  Object* settings = build::Node(e, hudRoot, "Setting Panel", FullScreen());
  Backdrop(e, settings, "Setting Dim", 150);
  Object* settingsBox = Panel(e, settings, "Setting Box", {760.0f, 900.0f});
  build::Label(e, settingsBox, "Setting Title", "Paused", At(0.5f, 1.0f, 0.0f, -100.0f, 600.0f, 100.0f),
               84.0f);
  Button* select = HudButton(e, settingsBox, "ButtonLevelSelect", "Levels",
                             At(0.5f, 0.5f, 0.0f, 170.0f, 560.0f, 140.0f), hud);
  Bind(select->onClick, hud, "SellectLevelInSetting");
  Button* home =
      HudButton(e, settingsBox, "ButtonHome", "Home", At(0.5f, 0.5f, 0.0f, 10.0f, 560.0f, 140.0f), hud);
  Bind(home->onClick, hud, "GoHome");
  // The on and off versions of a switch share one position, and SetupAudio is given both objects
  // so that one can be shown in place of the other.
  Button* musicOn = HudButton(e, settingsBox, "ButtonMusicOn", "Music: on",
                              At(0.5f, 0.5f, -145.0f, -150.0f, 270.0f, 130.0f), hud, ui_style::kFill);
  Button* musicOff = HudButton(e, settingsBox, "ButtonMusicOff", "Music: off",
                               At(0.5f, 0.5f, -145.0f, -150.0f, 270.0f, 130.0f), hud, ui_style::kTrack);
  Button* fxOn = HudButton(e, settingsBox, "ButtonEffectsOn", "Sound: on",
                           At(0.5f, 0.5f, 145.0f, -150.0f, 270.0f, 130.0f), hud, ui_style::kFill);
  Button* fxOff = HudButton(e, settingsBox, "ButtonEffectsOff", "Sound: off",
                            At(0.5f, 0.5f, 145.0f, -150.0f, 270.0f, 130.0f), hud, ui_style::kTrack);
  // The button labelled "on" shows the present state, so pressing it has to call the OFF method,
  // and the other way round.
  Bind(musicOn->onClick, audio, "MusicOFF");
  Bind(musicOff->onClick, audio, "MusicON");
  Bind(fxOn->onClick, audio, "AudioEffectsOFF");
  Bind(fxOff->onClick, audio, "AudioEffectsON");
  // Bound after the switching methods above, so in each button's list it stands behind the change
  // of the setting.
  for (Button* b : {musicOn, musicOff, fxOn, fxOff}) Bind(b->onClick, audio, "SetupAmThanh");
  audio->musicON = &musicOn->object();
  audio->musicOFF = &musicOff->object();
  audio->audioEffectsON = &fxOn->object();
  audio->audioEffectsOFF = &fxOff->object();
  Button* close = HudButton(e, settingsBox, "ButtonResume", "Resume",
                            At(0.5f, 0.0f, 0.0f, 110.0f, 560.0f, 140.0f), hud, ui_style::kFill);
  Toggle(close, settings, false);
  // Hidden only once its contents are in place; the pause button below holds a reference to it and
  // can bring it back.
  settings->SetActive(false);

  // The three round buttons are 130 wide and stand 150 apart, which leaves 20 between neighbours.
  Button* pause = HudButton(e, bar, "ButtonSetting", "", At(1.0f, 0.5f, -90.0f, 30.0f, 130.0f, 130.0f), hud,
                            ui_style::kButton, Icon::kPause);
  Toggle(pause, settings, true);
  Button* retry = HudButton(e, bar, "ButtonReset", "", At(1.0f, 0.5f, -240.0f, 30.0f, 130.0f, 130.0f), hud,
                            ui_style::kButton, Icon::kRetry);
  Bind(retry->onClick, hud, "Reset");
  Button* hintButton = HudButton(e, bar, "ButtonHint", "?", At(1.0f, 0.5f, -390.0f, 30.0f, 130.0f, 130.0f),
                                 hud, ui_style::kGold);
  Bind(hintButton->onClick, hud, "ShowHint");

  Object* countdown = build::Label(e, hudRoot, "Countdown", "3", At(0.5f, 0.5f, 0.0f, 250.0f, 400.0f, 300.0f),
                                   260.0f, Color{40, 150, 80, 255});
  gc->countTime = countdown->GetComponent<TextLabel>();
  // Only the text component is disabled while its object stays active, so enabling the component
  // is enough to show the digits.
  gc->countTime->SetEnabled(false);

  // Truck controls.
  if (level.hasCar && !level.hasSpaceCar) {
    // Driving lasts as long as a button is held: the press starts a direction and the release of
    // either button calls NotMove. These handlers come after the pause and resume that HudButton
    // has already bound.
    Button* left = HudButton(e, hudRoot, "ButtonLeft", "", At(0.0f, 0.0f, 160.0f, 170.0f, 220.0f, 220.0f),
                             hud, ui_style::kButton, Icon::kArrowLeft);
    Button* right = HudButton(e, hudRoot, "ButtonRight", "", At(0.0f, 0.0f, 420.0f, 170.0f, 220.0f, 220.0f),
                              hud, ui_style::kButton, Icon::kArrowRight);
    Bind(left->onPress, hud, "MoveLeft");
    Bind(right->onPress, hud, "MoveRight");
    Bind(left->onRelease, hud, "NotMove");
    Bind(right->onRelease, hud, "NotMove");
    left->object().SetTag("uiOFF");
    right->object().SetTag("uiOFF");
  }
  if (level.hasSpaceCar) {
    Object* stick = build::Node(e, hudRoot, "Joystick", At(0.5f, 0.0f, 0.0f, 250.0f, 340.0f, 340.0f));
    stick->AddComponent<Joystick>();
    stick->SetTag("uiOFF");
    // Unlike the main stick, the spare one carries no tag. Both paths are on the shared list, so a
    // level file can refer to either stick.
    Object* spare =
        build::Node(e, hudRoot, "Temp Fixed Joystick", At(1.0f, 0.0f, -220.0f, 220.0f, 300.0f, 300.0f));
    spare->AddComponent<Joystick>();
  }
  if (level.hasElevator && level.mode != 2) {
    // The cast holds only because mode 2 is ruled out by the condition above: in every other mode
    // the controller was created as a BasicModeGC. Loosening that condition without changing the
    // cast would treat a CollectWoodGC as the wrong type.
    auto* basic = static_cast<BasicModeGC*>(gc);
    Button* up = HudButton(e, hudRoot, "ButtonUp", "", At(1.0f, 0.0f, -160.0f, 420.0f, 200.0f, 200.0f), hud,
                           ui_style::kButton, Icon::kArrowUp);
    Button* down = HudButton(e, hudRoot, "ButtonDown", "", At(1.0f, 0.0f, -160.0f, 170.0f, 200.0f, 200.0f),
                             hud, ui_style::kButton, Icon::kArrowDown);
    Bind(up->onPress, basic, "ElevateUp");
    Bind(down->onPress, basic, "ElevateDown");
    Bind(up->onRelease, basic, "NotElevate");
    Bind(down->onRelease, basic, "NotElevate");
  }
  // Comes after the top bar, the truck buttons and the joystick, so the tagged objects a level has
  // are already in the tree.
  hudRoot->AddComponent<UIoff>();

  // The win panel.
  Object* win = build::Node(e, hudRoot, "Win Panel", FullScreen());
  Backdrop(e, win, "Win Dim", 140);
  Object* card = Panel(e, win, "Win Card", {900.0f, 1300.0f});
  build::Label(e, card, "Win Title", "Level Complete!", At(0.5f, 1.0f, 0.0f, -110.0f, 820.0f, 120.0f), 92.0f,
               Color{40, 150, 80, 255});
  auto* complete = win->AddComponent<LevelComplete>();
  Object* winStars[3];
  // Star positions come from (i - 1) * 210, so -210, 0 and 210 around the centre. The middle star
  // is 220 wide against 180 and sits 30 higher.
  for (int i = 0; i < 3; ++i)
    winStars[i] = build::Star(e, card, "Win Star" + std::to_string(i + 1),
                              At(0.5f, 1.0f, (i - 1) * 210.0f, i == 1 ? -300.0f : -330.0f,
                                 i == 1 ? 220.0f : 180.0f, i == 1 ? 220.0f : 180.0f));
  complete->star1 = winStars[0];
  complete->star2 = winStars[1];
  complete->star3 = winStars[2];
  Object* winLine =
      build::Label(e, card, "Win Line", "Line: 0", At(0.5f, 1.0f, -180.0f, -500.0f, 360.0f, 90.0f), 60.0f);
  complete->countLine = winLine->GetComponent<TextLabel>();
  Object* coinIcon = build::Node(e, card, "Win Coin Icon", At(0.5f, 1.0f, 90.0f, -500.0f, 80.0f, 80.0f));
  build::Picture(coinIcon, ui_style::kGold, UiImage::Shape::kCustom)->painter = IconPainter(Icon::kCoin);
  Object* coins = build::Label(e, card, "Win Coin", "+0", At(0.5f, 1.0f, 240.0f, -500.0f, 220.0f, 90.0f),
                               64.0f, ui_style::kGoldDark);
  complete->showCoin = coins->GetComponent<TextLabel>();
  Button* next = HudButton(e, card, "ButtonNext", "Next", At(0.5f, 0.0f, 0.0f, 300.0f, 560.0f, 150.0f), hud,
                           ui_style::kFill);
  Bind(next->onClick, hud, "NextScene");
  Button* again = HudButton(e, card, "ButtonRetry", "", At(0.5f, 0.0f, -260.0f, 120.0f, 150.0f, 150.0f), hud,
                            ui_style::kButton, Icon::kRetry);
  Bind(again->onClick, hud, "Reset");
  Button* levels =
      HudButton(e, card, "ButtonSelect", "Levels", At(0.5f, 0.0f, 0.0f, 120.0f, 300.0f, 150.0f), hud);
  Bind(levels->onClick, hud, "SellectLevelInLevelComplete");
  Button* x2 = HudButton(e, card, "ButtonX2", "x2", At(0.5f, 0.0f, 260.0f, 120.0f, 150.0f, 150.0f), hud,
                         ui_style::kGold);
  // Goes to LevelComplete and not to the HUD, because that component holds the coin text shown on
  // this card.
  Bind(x2->onClick, complete, "WatchVideoX2Coin");
  // Called once LevelComplete exists and the card is finished, as it fills in the claim references
  // and adds its panels behind the card in the child list.
  BuildClaimPanels(e, win, complete, sounds, hud);
  win->SetActive(false);
  // The controller keeps the reference to the hidden panel, which is its way to show it when the
  // level is won.
  gc->winGame = win;

  // The rating prompt.
  Object* rate = build::Node(e, hudRoot, "Rate Panel", FullScreen());
  Backdrop(e, rate, "Rate Dim", 160);
  Object* rateBox = Panel(e, rate, "Rate Box", {820.0f, 700.0f});
  build::Label(e, rateBox, "Rate Title", "Enjoying Penstroke?", At(0.5f, 1.0f, 0.0f, -120.0f, 740.0f, 100.0f),
               72.0f);
  build::Label(e, rateBox, "Rate Text", "A rating helps a lot!", At(0.5f, 1.0f, 0.0f, -240.0f, 740.0f, 80.0f),
               50.0f, Color{90, 96, 120, 255});
  // Five stars at -240 to 240 in steps of 120. They are decoration: no handler is attached to
  // them, and the answer comes from the two buttons below.
  for (int i = 0; i < 5; ++i)
    build::Star(e, rateBox, "Rate Star" + std::to_string(i + 1),
                At(0.5f, 0.5f, (i - 2) * 120.0f, -10.0f, 100.0f, 100.0f));
  // Sits on the HUD root and not on the panel it controls, so it does not get switched off
  // together with the panel.
  auto* rateGame = hudRoot->AddComponent<RateGame>();
  rateGame->panelRate = rate;
  Button* yes = build::MakeButton(e, rateBox, "ButtonRate", "Rate",
                                  At(0.5f, 0.0f, -180.0f, 130.0f, 320.0f, 140.0f), ui_style::kFill);
  Button* no = build::MakeButton(e, rateBox, "ButtonNoRate", "Later",
                                 At(0.5f, 0.0f, 180.0f, 130.0f, 320.0f, 140.0f), ui_style::kTrack);
  Bind(yes->onClick, rateGame, "Rate");
  Bind(no->onClick, rateGame, "NoRate");
  rate->SetActive(false);

  // The drawing controller, in the selected pen's ink.
  Object* drawObject = e.CreateObject("Draw Line");
  auto* draw = drawObject->AddComponent<TempDrawLine>();
  const pens::PenStyle& pen = pens::Style(e.prefs().GetInt(catalog::kPen));
  // The level sets the basic width and the pen scales it: a level width of 0.2 with a factor of
  // 1.5 gives 0.3.
  draw->lineWidth = level.lineWidth * pen.widthFactor;
  ColorGradient ink = pen.ink;
  // Each channel moves 45 percent of the way to 255, so a dark value of 40 ends near 137. The ink
  // is a copy, so the pen's own style stays as it is.
  if (level.background == "space") {
    // Dark inks vanish on the night sky: the same ink, lifted toward white.
    ink = {Lerp(ink.start, Color{255, 255, 255, 255}, 0.45f),
           Lerp(ink.end, Color{255, 255, 255, 255}, 0.45f)};
    // The dark labels of the bar are recoloured for the same reason. They are found by name and
    // checked, because the title label may not have been built.
    for (const char* name : {"Line Count", "Allowance", "ShowLevelNumber", "Level Title"})
      if (Object* label = bar->FindChild(name))
        if (auto* text = label->GetComponent<TextLabel>()) text->color = Color{236, 240, 255, 255};
  }
  // A colour given by the level wins over the pen's ink, including the lightened version for
  // space.
  draw->lineColor = level.lineColor.value_or(ink);
  draw->linePointsMinDistance = level.pointDistance;
  draw->blockLayer = static_cast<int>(level.blockLayers);
  draw->tempLineColor = level.ghostColor;
  draw->linePrefab = {level.strokeTemplate};

  BuildFireworks(e);
  BuildPenCursor(e);
  BuildHint(e, level.hint);
  // Comes after the HUD, the win panel, the drawing object and the effects, so that the shared
  // paths a level file may use can be resolved.
  BuildLevelObjects(e, level);
  // Show the level number from the start.
  build::Call(hud, "ShowLevelNumber");
}

}  // namespace ps
