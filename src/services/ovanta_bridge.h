// The services bridge: the one object through which every scene reaches rewarded videos,
// analytics, remote configuration, cross promotion and the store page. Created by the first
// scene, kept across loads, reached through `instance`.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"

namespace ps {

class AdsManager;
class AnalyticsManager;
class PromotionManager;
enum class CrossPromotionPosition;

class OvantaBridge : public Component {
  PS_COMPONENT(OvantaBridge)
 public:
  static OvantaBridge* instance;  // the single live bridge; set by the first one created

  std::string url;  // the app's store page (a setting)
  AdsManager* ads = nullptr;
  AnalyticsManager* analytics = nullptr;
  PromotionManager* promo = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool ShowRewarded(const Event& onCompleted, const Event& onFailed);
  void RateGame();
  void Rate() { RateGame(); }
  void LogEvent(const std::string& name);
  std::string GetConfig(const std::string& name);
  void SetupCrossPromotion(const std::string& clickUrl, const std::string& imageUrl, Vec2 size,
                           CrossPromotionPosition position);
  void ShowPromotion();
  void HidePromotion();

  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;
};

}  // namespace ps
