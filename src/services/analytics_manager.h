// Analytics, remote configuration and cross promotion, started with the game: the dependency
// check, the app-open event, one fresh fetch of the remote values and the promotion image
// named by them; and the social platform's start.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/image.h"

namespace ps {

class ImageDownload;
enum class DependencyStatus;
enum class FetchOutcome;

class AnalyticsManager : public Component {
  PS_COMPONENT(AnalyticsManager)
 public:
  std::atomic<int> dependencyStatus;  // a DependencyStatus, written by the check's worker

  AnalyticsManager();
  void Start() override;
  void LogGameEvent(const std::string& name);
  std::string GetConfigData(const std::string& key);
  void FetchDataAsync();
  void FetchComplete(FetchOutcome outcome);
  void GetData();
  void DescribeFields(FieldVisitor& v) override;
};

enum class CrossPromotionPosition { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3 };

class PromotionManager : public Component {
  PS_COMPONENT(PromotionManager)
 public:
  std::string CrossPromotionUrl;
  std::string ImageUrl;
  Image TextureLoaded;
  bool canShow = false;
  Vec2 size;
  CrossPromotionPosition position = CrossPromotionPosition::BottomLeft;

  PromotionManager();
  ~PromotionManager() override;
  void SetupCrossPromotion(const std::string& clickUrl, const std::string& imageUrl, Vec2 size,
                           CrossPromotionPosition position);
  void LoadImage();
  void ShowPromotion() { canShow = true; }
  void HidePromotion() { canShow = false; }
  // Top-left corner of the image in GUI pixels (origin top-left) on a W x H screen.
  Vec2 Corner(Vec2 screen) const;
  void OnGui(Gui& gui) override;
  void DescribeFields(FieldVisitor& v) override;
  void DescribeOperations(OperationList& ops) override;

 private:
  std::unique_ptr<ImageDownload> download_;
};

class SocialManager : public Component {
  PS_COMPONENT(SocialManager)
 public:
  void Start() override;
};

}  // namespace ps
