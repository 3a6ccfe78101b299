/*
 * Registers a run's systems on the engine, in an order that callers rely on. A headless run gets a
 * silent audio backend and no ad overlay.
 */
#include "app/systems.h"

#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/services/ad_panel.h"
#include "platform/services/services.h"
#include "platform/ui/ui_system.h"

namespace ps {

void InstallSystems(Engine& engine, const SystemsOptions& options) {
  Services* services = InstallServices(engine, {.dataDir = options.dataDir, .headless = options.headless});
  engine.AddSystem<PhysicsSystem>();
  if (options.headless)
    engine.AddSystem<AudioSystem>(std::make_unique<SilentBackend>());
  else
    engine.AddSystem<AudioSystem>(OpenSdlAudio(engine.log()));
  engine.AddSystem<RenderSystem>(engine);
  engine.AddSystem<UiSystem>(engine);
  // Draws on the local ads held by the services, so those must be installed by now.
  if (!options.headless) engine.AddSystem<AdOverlay>(services->localAds());
}

}  // namespace ps
