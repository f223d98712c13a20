#include "content/ads/ad_root.h"

#include "ads/ad_facade.h"
#include "ads/ad_manager.h"
#include "ads/pangolin_controller.h"
#include "platform/engine.h"

namespace bistrova::content {

GameObject* BuildAdRoot() {
  // The choice runs when the root wakes, so its fields must be set by then.
  Engine::BuildScope scope(Engine::Current());
  GameObject* root = GameObject::Create("AD");
  GameObject* admob = GameObject::Create("admob", root);
  admob->SetActive(false);
  admob->AddComponent<AdManager>();
  GameObject* pangle = GameObject::Create("pangle", root);
  pangle->SetActive(false);
  pangle->AddComponent<PangolinController>();
  GameObject::Create("Middleware", root)->AddComponent<Middleware>();
  auto* judge = root->AddComponent<JudgeServerConnect>();
  judge->google = admob;
  judge->pangle = pangle;
  return root;
}

}  // namespace bistrova::content
