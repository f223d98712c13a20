#include "content/scenes/kit.h"

#include <algorithm>

#include "platform/resources.h"

namespace bistrova::content::kit {

GameObject* Node(GameObject* parent, std::string name, Vec3 localPosition, Vec3 localEuler) {
  GameObject* o = GameObject::Create(std::move(name), parent);
  o->SetLocalPosition(localPosition);
  o->SetLocalEulerAngles(localEuler);
  return o;
}

MeshRenderer* AddMesh(GameObject* object, MeshShape shape, Vec3 size, Color color) {
  auto* mesh = object->AddComponent<MeshRenderer>();
  mesh->shape = shape;
  mesh->size = size;
  mesh->color = color;
  if (shape == MeshShape::RoundedBox) mesh->cornerRadius = std::min({size.x, size.y, size.z}) * 0.25f;
  return mesh;
}

ParticleSystem* AddBurst(GameObject* object, const BurstLook& look) {
  auto* burst = object->AddComponent<ParticleSystem>();
  burst->count = look.count;
  burst->lifetime = look.lifetime;
  burst->speed = look.speed;
  burst->spread = look.spread;
  burst->gravity = look.gravity;
  burst->size = look.size;
  burst->startColor = look.start;
  burst->endColor = look.end;
  return burst;
}

GameObject* Solid(GameObject* parent, std::string name, MeshShape shape, Vec3 localPosition, Vec3 size, Color color,
                  Vec3 localEuler) {
  GameObject* o = Node(parent, std::move(name), localPosition, localEuler);
  AddMesh(o, shape, size, color);
  return o;
}

GameObject* Rect(GameObject* parent, std::string name, Vec2 position, Vec2 size) {
  GameObject* o = GameObject::Create(std::move(name), parent);
  o->rect().sizeDelta = size;
  o->SetLocalPosition({position.x, position.y, 0});
  return o;
}

GameObject* Fill(GameObject* parent, std::string name, float inset) {
  GameObject* o = GameObject::Create(std::move(name), parent);
  RectLayout& r = o->rect();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {-2 * inset, -2 * inset};
  return o;
}

GameObject* Pinned(GameObject* parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size) {
  GameObject* o = GameObject::Create(std::move(name), parent);
  RectLayout& r = o->rect();
  r.anchorMin = anchor;
  r.anchorMax = anchor;
  r.sizeDelta = size;
  o->SetLocalPosition({offset.x, offset.y, 0});
  return o;
}

Image* AddImage(GameObject* object, std::string_view sprite, Color color, ImageType type) {
  auto* image = object->AddComponent<Image>();
  if (!sprite.empty()) image->sprite = Resources::LoadSprite(sprite);
  image->color = color;
  image->type = type;
  return image;
}

Text* AddLabel(GameObject* object, std::string_view key, float fontSize, Color color, bool bold) {
  Text* text = AddText(object, key, fontSize, color, bold);
  text->localizationKey = std::string(key);
  return text;
}

Text* AddText(GameObject* object, std::string_view value, float fontSize, Color color, bool bold) {
  auto* text = object->AddComponent<Text>();
  text->text = std::string(value);
  text->fontSize = fontSize;
  text->color = color;
  text->bold = bold;
  return text;
}

GameObject* ScreenCanvas(std::string name, int sortingOrder) {
  GameObject* root = GameObject::Create(std::move(name));
  root->rect().sizeDelta = {1080, 1920};
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = CanvasMode::ScreenSpace;
  canvas->sortingOrder = sortingOrder;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->screenMatchMode = ScreenMatchMode::Expand;
  scaler->matchWidthOrHeight = 0.5f;
  scaler->fitSafeArea = true;
  scaler->maxAspect = kWidestInterface;
  return root;
}

}  // namespace bistrova::content::kit
