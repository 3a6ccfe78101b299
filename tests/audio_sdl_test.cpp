#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine.h"

namespace {

// Sets SDL_AUDIODRIVER (or clears it) for one scope.
class DriverEnv {
 public:
  explicit DriverEnv(const char* value) {
    if (const char* old = SDL_getenv("SDL_AUDIODRIVER")) old_ = old;
    if (value)
      setenv("SDL_AUDIODRIVER", value, 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }
  ~DriverEnv() {
    if (old_)
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> old_;
};

// Whatever the machine offers — a device, none (ALSA fails), a missing driver — the game gets a
// working backend and sources play through it.
TEST(AudioSdl, OpeningNeverFailsTheGame) {
  struct Case {
    const char* driver;
    bool mustFallBackToDummy;
  };
  for (Case c : {Case{"dummy", false}, Case{"no_such_driver", true}, Case{nullptr, false}}) {
    SCOPED_TRACE(c.driver ? c.driver : "(unset)");
    DriverEnv env(c.driver);
    ps::Engine engine;
    auto backend = ps::OpenSdlAudio(engine.log());
    ASSERT_NE(backend, nullptr);
    if (c.mustFallBackToDummy) {
      EXPECT_STREQ(backend->Name(), "sdl_mixer");
      EXPECT_TRUE(engine.log().Lines().size() == 1 &&
                  engine.log().Lines()[0].text.find("dummy audio driver") != std::string::npos);
    }
    engine.AddSystem<ps::AudioSystem>(std::move(backend));
    ps::AudioSource* source = nullptr;
    engine.LoadCustomSceneNow(1, "sdl", [&](ps::Engine& e) {
      source = e.CreateObject("Click")->AddComponent<ps::AudioSource>();
      source->clip = "click";
    });
    source->Play();
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(source->IsPlaying());
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60.0f);  // the click is 60 ms long
    EXPECT_FALSE(source->IsPlaying());
  }
}

}  // namespace
