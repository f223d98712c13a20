/*
 * Builds scene objects and interface elements from code, and keeps those elements fitted to the
 * screen, the text size and the reading direction. The small builders create one object under a
 * given parent and hand it back; the larger ones, such as the modal panel and the coin note, are
 * put together from them. The components work on the same rects and positions that the builders
 * and callers write. So they keep the authored values, or the inputs of their last pass, in fields
 * of their own, and work out each new placement from those rather than from their own last result.
 */
#include "content/scenes/kit.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "hud/sound_manager.h"
#include "platform/camera.h"
#include "platform/comfort.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/resources.h"
#include "platform/screen_layout.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/pressables.h"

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
  // A quarter of the thinnest side keeps opposite roundings from meeting: a box of 2 x 1 x 0.4
  // gets a radius of 0.1.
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
  // With the anchors on the parent's corners the size delta is added to the parent's size, so an
  // inset of 6 takes 12 off each axis.
  r.sizeDelta = {-2 * inset, -2 * inset};
  return o;
}

// Both anchors sit on one point, so the size stays as given whatever the parent's size, and the
// offset is counted from that point.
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
  // An empty name loads nothing and leaves a plain area of colour, which the backdrops and the
  // invisible tap areas below rely on.
  if (!sprite.empty()) image->sprite = Resources::LoadSprite(sprite);
  image->color = color;
  image->type = type;
  return image;
}

// The key goes in as the first text too, so the label is not blank before a translation is put in
// its place.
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
  // Rect objects get one TextRoom, however many times text is added, so that the box's height is
  // scaled by a single keeper.
  if (object->isRect() && !object->GetComponent<TextRoom>()) object->AddComponent<TextRoom>();
  return text;
}

// Scales the box's height with the reader's text size, starting from the authored height each
// time, so repeated calls do not compound.
void TextRoom::Apply() {
  GameObject* o = gameObject();
  if (!o->isRect()) return;
  RectLayout& r = o->rect();
  // Between two different vertical anchors the size delta is a margin and not a height, so scaling
  // it would be meaningless.
  if (r.anchorMin.y != r.anchorMax.y) return;
  // A height other than the one written last was set by someone else and becomes the new authored
  // height.
  if (r.sizeDelta.y != given_) authored_ = r.sizeDelta.y;
  float height = authored_ * Comfort::TextScale();
  // A box that lay within its parent (a button's caption) stays within it.
  const GameObject* parent = o->parent();
  if (parent && parent->isRect() && r.anchorMin == Vec2{0.5f, 0.5f}) {
    const float room = parent->rectSize().y;
    // The position is that of the pivot; this turns it into the distance of the box's middle from
    // the parent's middle.
    const float centre = o->localPosition().y + (0.5f - r.pivot.y) * authored_;
    const float within = room - 2 * std::fabs(centre);
    // The box may grow until its nearer edge meets the parent's. In a parent 100 high, a box of 60
    // whose middle is 10 off has 80 to use, so a text scale of 1.5 gives 80 and not 90. A box that
    // already stuck out keeps the plain scaling.
    if (authored_ <= within + 0.5f) height = std::max(authored_, std::min(height, within));
  }
  given_ = height;
  r.sizeDelta.y = given_;
}

// Moves the box by a share of rise and stretches it by a share of grow, both counted from the
// authored values, so calling it again at the same text size changes nothing.
void RoomForText::Apply() {
  GameObject* o = gameObject();
  if (!o->isRect()) return;
  const Vec3 p = o->localPosition();
  const float height = o->rect().sizeDelta.y;
  // Built just now, or placed anew by someone else (a text's own room sets the height of
  // its box): that is the authored value, each on its own.
  if (!taken_ || p.y != givenY_) authoredY_ = p.y;
  if (!taken_ || height != givenHeight_) authoredHeight_ = height;
  taken_ = true;
  // The last entry of the size table, in percent, is taken as the largest; it has to be above 100,
  // as the next line divides by what it exceeds 1 by.
  const float largest = static_cast<float>(Comfort::kTextSizes[std::size(Comfort::kTextSizes) - 1]) / 100.0f;
  // The share runs from 0 at normal size to 1 at the largest: if the largest were 1.5, a scale of
  // 1.25 would give 0.5. Smaller text than normal counts as 0.
  const float k = std::clamp((Comfort::TextScale() - 1) / (largest - 1), 0.0f, 1.0f);
  givenY_ = authoredY_ + rise * k;
  // Without grow the current height is passed through untouched, which leaves it to the text's own
  // TextRoom.
  givenHeight_ = grow != 0 ? authoredHeight_ + grow * k : height;
  if (p.y != givenY_) o->SetLocalPosition({p.x, givenY_, p.z});
  o->rect().sizeDelta.y = givenHeight_;
}

// The rise and the growth are the full amounts for the largest text size; sizes in between get a
// proportional part.
void MakeRoomForText(GameObject* box, float rise, float grow) {
  auto* room = box->AddComponent<RoomForText>();
  room->rise = rise;
  room->grow = grow;
}

GameObject* ScreenCanvas(std::string name, int sortingOrder, bool wideLayout) {
  GameObject* root = GameObject::Create(std::move(name));
  // The root's rect and the scaler's reference share one layout size, so children are placed in
  // units of 1080 x 1920.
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
  if (wideLayout) scaler->wideReferenceResolution = {1080, kWideHeight};
  return root;
}

// The backdrop has to stay the first child, since CloseOnTapOutside slips its tap area in at index
// 1. The panel starts hidden, and the caller shows it.
GameObject* ModalPanel(GameObject* parent, std::string name, Color dim) {
  GameObject* panel = Fill(parent, std::move(name));
  GameObject* backdrop = Fill(panel, "Backdrop");
  AddImage(backdrop, "", dim);
  backdrop->AddComponent<CoverScreen>();
  panel->SetActive(false);
  return panel;
}

// An element keeps a single name component, so naming it again replaces the key.
void Named(GameObject* element, std::string key) {
  auto* name = element->GetComponent<AccessibleName>();
  if (!name) name = element->AddComponent<AccessibleName>();
  name->key = std::move(key);
}

GameObject* CloseOnTapOutside(GameObject* panel, std::function<void()> close) {
  GameObject* outside = Fill(panel, "Outside");
  outside->SetSiblingIndex(1);  // just after the backdrop, behind everything else
  // A clear image draws nothing visible but gives the taps something to land on.
  AddImage(outside, "", Color::Clear());
  outside->AddComponent<ActingBackdrop>();
  Named(outside, "close");
  outside->AddComponent<TapAction>()->onTap = std::move(close);
  return outside;
}

// Stretches the object over the whole screen even where its parent covers only the safe area or a
// column of it. The anchors stay on the parent's corners, and the difference goes into the size
// delta and the position.
void CoverScreen::Fit() {
  GameObject* o = gameObject();
  GameObject* parent = o->parent();
  if (!parent || !parent->isRect()) return;
  const uint64_t stamp = parent->placementStamp();
  // Nothing is worked out again while neither the parent's placement nor the screen's size has
  // changed.
  if (stamp == fittedTo_ && Screen::width() == fittedWidth_ && Screen::height() == fittedHeight_) return;
  fittedTo_ = stamp;
  fittedWidth_ = Screen::width();
  fittedHeight_ = Screen::height();
  // The screen's corners in the parent's own units (a screen canvas lays out in pixels).
  const Vec3 a = parent->InverseTransformPoint({0, 0, 0});
  const Vec3 b =
      parent->InverseTransformPoint({static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), 0});
  const Vec2 size = parent->rectSize();
  const Vec2 pivot = parent->rect().pivot;
  // The parent's middle in its own units, whose origin is the pivot; the position below is counted
  // from this middle.
  const Vec2 centre{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
  RectLayout& r = o->rect();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 0.5f};
  // If the parent is 1080 wide with a central pivot and the screen runs from -600 to 680 in its
  // units, the width delta is 1280 - 1080 = 200 and the position 40.
  r.sizeDelta = {std::fabs(b.x - a.x) - size.x, std::fabs(b.y - a.y) - size.y};
  o->SetLocalPosition({(a.x + b.x) * 0.5f - centre.x, (a.y + b.y) * 0.5f - centre.y, 0});
}

namespace {

// Swaps left and right and leaves centred anchors alone. Applying it twice gives the first anchor
// back, as MirrorRow needs.
TextAnchor MirroredAnchor(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
      return TextAnchor::UpperRight;
    case TextAnchor::UpperRight:
      return TextAnchor::UpperLeft;
    case TextAnchor::MiddleLeft:
      return TextAnchor::MiddleRight;
    case TextAnchor::MiddleRight:
      return TextAnchor::MiddleLeft;
    case TextAnchor::LowerLeft:
      return TextAnchor::LowerRight;
    case TextAnchor::LowerRight:
      return TextAnchor::LowerLeft;
    default:
      return a;
  }
}

}  // namespace

// Flips the row's direct children about its middle when the reading direction changes; deeper
// objects move along with their parents. Fill the row before the first flip, since a child added
// later would be out of step with mirrored_.
void MirrorRow::Apply() {
  const Localization* loc = Localization::GetOrNull();
  // Without a Localization the row counts as left to right.
  const bool rtl = loc && loc->isRightToLeft();
  // The steps below toggle, so running them again without a change of direction would undo them.
  if (rtl == mirrored_) return;
  mirrored_ = rtl;
  // Mirroring twice gives the row back, so the same steps serve both ways.
  GameObject* row = gameObject();
  for (int i = 0; i < row->childCount(); ++i) {
    GameObject* child = row->GetChild(i);
    Vec3 p = child->localPosition();
    child->SetLocalPosition({-p.x, p.y, p.z});
    if (child->isRect()) {
      RectLayout& r = child->rect();
      // Kept aside because the next line overwrites it: anchors from 0 to 0.3 become 0.7 to 1.
      const float minX = r.anchorMin.x;
      r.anchorMin.x = 1 - r.anchorMax.x;
      r.anchorMax.x = 1 - minX;
      r.pivot.x = 1 - r.pivot.x;
    }
    if (auto* text = child->GetComponent<Text>()) text->alignment = MirroredAnchor(text->alignment);
  }
  for (const Ref<GameObject>& o : flip) {
    if (!o) continue;
    Vec3 s = o->localScale();
    // A negative x scale turns the listed object's own picture round, which moving the children
    // does not do.
    o->SetLocalScale({-s.x, s.y, s.z});
  }
}

// Switches the element between its tall and its wide place, and acts only when the layout changes
// over, so moves made in between are left alone.
void WidePlacement::Apply() {
  // The walk goes on to the top without stopping at the first find, so the outermost scaler
  // decides.
  const CanvasScaler* scaler = nullptr;
  for (GameObject* o = gameObject(); o; o = o->parent())
    if (auto* s = o->GetComponent<CanvasScaler>()) scaler = s;
  const bool wide = scaler && scaler->wide();
  if (wide == wide_) return;
  GameObject* o = gameObject();
  RectLayout& r = o->rect();
  const Vec3 p = o->localPosition();
  if (wide) {
    // The tall place is read at the moment of leaving it, so later changes to it survive the trip
    // to wide and back. One anchor is kept for both corners, so this suits pinned elements and not
    // stretched ones.
    tallAnchor_ = r.anchorMin;
    tallOffset_ = {p.x, p.y};
  }
  const Vec2 a = wide ? anchor : tallAnchor_, at = wide ? offset : tallOffset_;
  r.anchorMin = r.anchorMax = a;
  o->SetLocalPosition({at.x, at.y, p.z});
  wide_ = wide;
}

void PlaceWhenWide(GameObject* element, Vec2 anchor, Vec2 offset) {
  auto* place = element->AddComponent<WidePlacement>();
  place->anchor = anchor;
  place->offset = offset;
}

void NoteWhenDisabled::LateUpdate() {
  if (!note) return;
  // An empty condition counts as met, and without a button the note stays hidden.
  const bool show = button && !button->interactable() && (!when || when());
  if (note->activeSelf() != show) note->SetActive(show);
}

GameObject* NotEnoughCoinsNote(GameObject* button, Vec2 offset, std::function<bool()> when) {
  GameObject* note = Rect(button, "NotEnough", offset, {440, 76});
  // Neither the panel nor its text takes part in raycasts, so the note does not catch taps meant
  // for what lies under it.
  AddImage(note, "UI/panel_dark", Color(1, 1, 1, 0.92f), ImageType::Sliced)->raycastTarget = false;
  Text* text = AddLabel(Fill(note, "Text", 6), "not_enough_coins", 44, Color::Hex(0xFFD0C4), true);
  text->raycastTarget = false;
  note->AddComponent<KeepInWindow>();
  note->SetActive(false);
  auto* watcher = button->AddComponent<NoteWhenDisabled>();
  // The button's Selectable is looked up here, so it has to be added before this call; without one
  // the note would not show.
  watcher->button = button->GetComponent<Selectable>();
  watcher->note = note;
  watcher->when = std::move(when);
  return note;
}

// Gives the element an invisible child that is at least a finger wide and high, covers the element
// and its cover, and lies within the canvas. The element's own rect stays as it is.
void FingerTarget::Fit() {
  GameObject* o = gameObject();
  if (!o->isRect()) return;
  // The area is made once and only resized afterwards.
  if (!area_) {
    GameObject* a = GameObject::Create("HitArea", o);
    a->rect().sizeDelta = {0, 0};
    a->AddComponent<Image>()->color = Color::Clear();
    area_ = a;
  }
  // Everything the fit depends on, gathered for one comparison; the cover itself is included so
  // that swapping it counts even when the stamps agree. It is stored before the exits below, so an
  // element they turn away is tried again once one of these values changes.
  const Fitted now{
      o->placementStamp(), cover ? cover->placementStamp() : 0, cover.get(), Screen::width(), Screen::height(), most};
  if (now == fitted_) return;
  fitted_ = now;
  // The canvas root: its rect is where the interface may lie (the safe area, or a column).
  GameObject* root = o;
  while (root->parent() && !root->GetComponent<Canvas>()) root = root->parent();
  const auto* canvas = root->GetComponent<Canvas>();
  if (!canvas || canvas->renderMode != CanvasMode::ScreenSpace) return;
  const float unit = o->lossyScale().x;  // pixels per local unit
  // A zero scale would divide by zero below, and this form of the test turns away a NaN as well.
  if (!(unit > 0)) return;
  const float dp = screen_layout::PixelsPerDp(Screen::width(), Screen::height());
  // Converts dp to pixels and then to local units: 40 dp at 3 pixels per dp and 1.5 pixels per
  // unit come to 80, plus the half.
  const float least = kFingerDp * dp / unit + 0.5f;  // a hair over, so rounding never falls short
  // Rects in o's own units, origin at its centre.
  const Vec2 size = o->rectSize(), pivot = o->rectOrNull()->pivot;
  // Local coordinates start at the pivot, so the middle is found from it: a pivot at the left edge
  // of a width of 100 puts it at 50.
  const Vec2 mid{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
  float x0 = mid.x - size.x / 2, x1 = mid.x + size.x / 2, y0 = mid.y - size.y / 2, y1 = mid.y + size.y / 2;
  // Takes r's four corners through world space into o's units and returns the upright box around
  // them, which also serves when r is scaled or turned differently. The two bits of i pick the
  // right and the upper side.
  const auto bounds = [&](const GameObject& r, float& bx0, float& by0, float& bx1, float& by1) {
    const Vec2 s = r.rectSize(), pv = r.rectOrNull()->pivot;
    bx0 = by0 = 1e30f, bx1 = by1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
      const Vec3 corner{(static_cast<float>(i & 1) - pv.x) * s.x, (static_cast<float>(i >> 1) - pv.y) * s.y, 0};
      const Vec3 p = o->InverseTransformPoint(r.TransformPoint(corner));
      bx0 = std::min(bx0, p.x), bx1 = std::max(bx1, p.x), by0 = std::min(by0, p.y), by1 = std::max(by1, p.y);
    }
  };
  if (cover && cover->isRect()) {
    float cx0, cy0, cx1, cy1;
    bounds(*cover, cx0, cy0, cx1, cy1);
    x0 = std::min(x0, cx0), y0 = std::min(y0, cy0), x1 = std::max(x1, cx1), y1 = std::max(y1, cy1);
  }
  // Widens a span about its middle and does not shrink one that is large enough. A positive most
  // caps the target: 0 to 40 with a least of 80.5 and a most of 60 becomes -10 to 50.
  const auto grow = [least](float& a, float& b, float most) {
    const float want = most > 0 ? std::min(least, most) : least;
    if (b - a >= want) return;
    const float c = (a + b) / 2;
    a = c - want / 2, b = c + want / 2;
  };
  grow(x0, x1, most.x);
  grow(y0, y1, most.y);
  // Slid back inside the canvas where it would stick out.
  float rx0, ry0, rx1, ry1;
  bounds(*root, rx0, ry0, rx1, ry1);
  // Shifts the span instead of cutting it: -10 to 50 becomes 0 to 60 when lo is 0. The far edge
  // moves before the near one is overwritten. A span longer than the room ends up filling exactly
  // lo to hi.
  const auto inside = [](float& a, float& b, float lo, float hi) {
    if (a < lo) b += lo - a, a = lo;
    if (b > hi) a -= b - hi, b = hi;
    a = std::max(a, lo);
  };
  inside(x0, x1, rx0, rx1);
  inside(y0, y1, ry0, ry1);
  GameObject* a = area_.get();
  RectLayout& r = a->rect();
  r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
  r.sizeDelta = {x1 - x0, y1 - y0};
  // The element's centre is its own rect's middle relative to its anchor point.
  a->SetLocalPosition({(x0 + x1) / 2 - mid.x, (y0 + y1) / 2 - mid.y, 0});
}

// Safe to call again for the same element: the target is reused, and leaving out the cover keeps
// the one set before.
FingerTarget* FingerSized(GameObject* element, GameObject* cover) {
  auto* target = element->GetComponent<FingerTarget>();
  if (!target) target = element->AddComponent<FingerTarget>();
  if (cover) target->cover = cover;
  return target;
}

// A null element is accepted, and one that already has the component does not get a second.
void GoesBack(GameObject* element) {
  if (element && !element->GetComponent<FocusBack>()) element->AddComponent<FocusBack>();
}

void DeniedAnswer::OnPointerClick(PointerEventData&) {
  // With no button every tap is answered as denied; otherwise the button must be disabled and the
  // condition, if there is one, must hold.
  const bool denied = !button || (!button->interactable() && (!when || when()));
  if (!denied) return;
  if (SoundManager* s = SoundManager::SoundInhere.get()) s->PlayDeniedSound();
  // The rest values are taken only while still; a tap in mid-shake would otherwise store a
  // displaced position or a tinted colour as the one to return to.
  if (!shaking()) {
    rest_ = gameObject()->localPosition();
    if (Comfort::Reduced())
      if (auto* g = gameObject()->GetComponent<Graphic>()) flushed_ = g, restColor_ = g->color;
  }
  // Starts the answer, or starts it over when one is running.
  shake_ = 0;
  if (reason) reason->SetActive(true);
  if (onDenied) onDenied();
}

void DeniedAnswer::Update() {
  if (!shaking()) return;
  shake_ += Time::deltaTime();
  GameObject* o = gameObject();
  if (shake_ >= kShakeSeconds) {
    // Writes the stored values back exactly, so that no rounding is left over from the swings or
    // the fade.
    o->SetLocalPosition(rest_);
    if (flushed_) flushed_->color = restColor_;
    flushed_ = nullptr;
    shake_ = -1;
    return;
  }
  const float t = shake_ / kShakeSeconds;
  if (flushed_) {
    // A red flush fading away: the same "no" without a movement.
    constexpr Color kFlush{1.0f, 0.45f, 0.4f, 1.0f};
    const float k = 1 - t;
    // Blends from the tinted colour back to the rest colour: a green of 0.8 starts at 0.36 and is
    // 0.58 halfway. Alpha is left alone.
    flushed_->color = {restColor_.r + (kFlush.r * restColor_.r - restColor_.r) * k,
                       restColor_.g + (kFlush.g * restColor_.g - restColor_.g) * k,
                       restColor_.b + (kFlush.b * restColor_.b - restColor_.b) * k, restColor_.a};
    return;
  }
  // Three swings to the sides, dying away: a head shaken "no".
  const float width = std::max(8.0f, 0.06f * o->rectSize().x);
  // Six pi make three full swings that begin and end at zero. An element 200 wide has a width of
  // 12 and reaches 11 at the first peak, a twelfth of the way in.
  const float dx = width * (1 - t) * std::sin(t * 6 * 3.14159265f);
  o->SetLocalPosition({rest_.x + dx, rest_.y, rest_.z});
}

DeniedAnswer* AnswerDenied(GameObject* element, Selectable* button, GameObject* reason, std::function<bool()> when) {
  auto* answer = element->AddComponent<DeniedAnswer>();
  if (button) answer->button = button;
  if (reason) answer->reason = reason;
  answer->when = std::move(when);
  return answer;
}

// Shifts the object just far enough to lie inside the safe area, measuring on screen in pixels and
// moving in the parent's units.
void KeepInWindow::LateUpdate() {
  GameObject* o = gameObject();
  if (!o->isRect()) return;
  // The place found on the first run is the authored one for good; positions set by others later
  // are overwritten.
  if (!placed_) authored_ = o->localPosition(), placed_ = true;
  // Measuring from the authored place each time keeps the shifts from adding up and lets the
  // object return once there is room.
  o->SetLocalPosition(authored_);
  GameObject* root = o;
  while (root->parent() && !root->GetComponent<Canvas>()) root = root->parent();
  const auto* canvas = root->GetComponent<Canvas>();
  if (!canvas) return;
  const Camera* cam = nullptr;
  // World-space canvases need a camera to find their pixels; for the others world positions are
  // used as pixels directly.
  if (canvas->renderMode == CanvasMode::WorldSpace) {
    cam = canvas->worldCamera ? canvas->worldCamera : Camera::main();
    if (!cam) return;
  }
  GameObject* parent = o->parent();
  if (!parent) return;
  const auto screen = [&](Vec3 world) { return cam ? cam->WorldToScreenPoint(world) : world; };
  const Vec2 size = o->rectSize(), pivot = o->rectOrNull()->pivot;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 4; ++i) {
    const Vec3 corner{(static_cast<float>(i & 1) - pivot.x) * size.x, (static_cast<float>(i >> 1) - pivot.y) * size.y,
                      0};
    const Vec3 p = screen(o->TransformPoint(corner));
    // A corner level with or behind the camera has no usable screen position, so the object stays
    // at its authored place.
    if (cam && p.z <= 0) return;
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  const PixelRect window = SafeArea::Get();
  // Gives the signed shift that brings a span inside: -20 to 100 in a window from 0 to 1080 needs
  // 20. One longer than the window is not moved, as no shift would fit it.
  const auto back = [](float lo, float hi, float min, float max) {
    if (hi - lo > max - min) return 0.0f;
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0.0f;
  };
  const float dx = back(x0, x1, window.x, window.right()), dy = back(y0, y1, window.y, window.top());
  if (dx == 0 && dy == 0) return;
  // Pixels per unit of the parent's frame, in which o's position moves, along each axis.
  const Vec3 at = parent->InverseTransformPoint(o->position());
  // Projecting a step of one unit along each parent axis shows how many pixels it covers, so 30
  // pixels at 1.5 per unit become a move of 20.
  const Vec3 here = screen(o->position()), alongX = screen(parent->TransformPoint(at + Vec3{1, 0, 0})),
             alongY = screen(parent->TransformPoint(at + Vec3{0, 1, 0}));
  const float px = std::fabs(alongX.x - here.x), py = std::fabs(alongY.y - here.y);
  // An axis that shows no length on screen cannot be divided by, and the object stays where it was
  // authored.
  if (px <= 0 || py <= 0) return;
  o->SetLocalPosition({authored_.x + dx / px, authored_.y + dy / py, authored_.z});
}

// The objects in flip are those whose picture must turn round as well; they need not be direct
// children of the row.
MirrorRow* Mirrored(GameObject* row, std::initializer_list<GameObject*> flip) {
  auto* mirror = row->AddComponent<MirrorRow>();
  for (GameObject* o : flip) mirror->flip.emplace_back(o);
  return mirror;
}

}  // namespace bistrova::content::kit
