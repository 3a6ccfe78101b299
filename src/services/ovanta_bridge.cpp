/*
 * Keeps one bridge object alive across scenes and forwards calls made on it to the ads, analytics
 * and promotion components. Awake settles which bridge is the live one; after that, callers go
 * through the static instance and must allow for it being null. A service that is not attached
 * turns its calls into no-ops, or into false or empty text where a result is expected.
 */
#include "services/ovanta_bridge.h"

#include "platform/engine.h"
#include "platform/services/link_opener.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"

namespace ps {

OvantaBridge* OvantaBridge::instance = nullptr;

void OvantaBridge::Awake() {
  if (instance && instance != this) {
    // A second bridge (the first scene opened again): it and its services do nothing at all.
    object().SetActive(false);
    engine().Destroy(&object());
    // Returning here keeps the duplicate from taking over instance or being kept across loads.
    return;
  }
  instance = this;
  engine().KeepAcrossLoads(&object());
}

void OvantaBridge::Start() {
  engine().SetTargetFrameRate(60);
}

// A duplicate destroyed by Awake also ends here; the comparison with this keeps it from clearing
// the live bridge's pointer.
void OvantaBridge::OnDestroy() {
  // Only when the engine itself shuts down (tests run several): never leave a dangling bridge.
  if (instance == this) instance = nullptr;
}

// False when no ads manager is attached; in that case neither event is raised, so the caller must
// act on the result.
bool OvantaBridge::ShowRewarded(const Event& onCompleted, const Event& onFailed) {
  return ads ? ads->ShowRewarded(onCompleted, onFailed) : false;
}

void OvantaBridge::RateGame() {
  OpenLink(engine(), url);
}

void OvantaBridge::LogEvent(const std::string& name) {
  if (analytics) analytics->LogGameEvent(name);
}

std::string OvantaBridge::GetConfig(const std::string& name) {
  return analytics ? analytics->GetConfigData(name) : std::string();
}

void OvantaBridge::SetupCrossPromotion(const std::string& clickUrl, const std::string& imageUrl, Vec2 size,
                                       CrossPromotionPosition position) {
  if (promo) promo->SetupCrossPromotion(clickUrl, imageUrl, size, position);
}

void OvantaBridge::ShowPromotion() {
  if (promo) promo->ShowPromotion();
}

void OvantaBridge::HidePromotion() {
  if (promo) promo->HidePromotion();
}

void OvantaBridge::DescribeFields(FieldVisitor& v) {
  v.Field("url", url);
}

void OvantaBridge::DescribeOperations(OperationList& ops) {
  ops.Add("RateGame", [this] { RateGame(); });
  ops.Add("Rate", [this] { Rate(); });
  ops.Add("ShowPromotion", [this] { ShowPromotion(); });
  ops.Add("HidePromotion", [this] { HidePromotion(); });
}

}  // namespace ps
