/*
 * Keeps the tree of game objects and drives the lifecycle of their components. A parent, or the
 * runtime for a root, owns its objects through shared_ptr, while parent_ and owner_ are raw back
 * pointers that must be kept in step with those lists. Changes of activity read the hierarchy
 * state before the change and hand it to PropagateActive, which runs the subtree's hooks only if
 * the state really differs. Hooks run under GuardedCall and may change the tree, so the walks
 * iterate over snapshots and test the flags again after a hook. Copies are built as templates,
 * then linked, registered, remapped and activated in that order. Destroying a scene object marks
 * it and stops its routines here, and leaves the rest to the runtime.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "engine/core/guarded_call.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/snapshot.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Ids start at 1 because the incremented value is returned. The atomic counter keeps them distinct
// even if objects are constructed on several threads.
std::uint64_t NextInstanceId() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// Turns x towards y for positive angles: (1, 0) by 90 degrees gives (0, 1). z passes through, and
// an angle of zero returns the input exactly, without trigonometry.
Vec3 RotateZ(Vec3 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * Mathf::Deg2Rad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// An axis scaled to zero has no inverse; answering 0 keeps infinities and NaN out of the
// transforms.
float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

// The walk starts at node itself, so an object counts as below itself. SetParent relies on this to
// refuse making an object its own parent.
bool IsBelow(const GameObject* node, const GameObject* ancestor) {
  for (const GameObject* p = node; p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

}  // namespace

std::string DemangledTypeName(const std::type_info& info) {
  int status = 0;
  // The demangler allocates the buffer with malloc, so it is released with free below, which
  // accepts null. If demangling fails, the raw name is returned instead.
  char* raw = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string out = (status == 0 && raw) ? std::string(raw) : std::string(info.name());
  std::free(raw);
  return out;
}

// ---------------------------------------------------------------- CloneMap

GameObject* CloneMap::operator()(const GameObject* original) const {
  // Searches the pairs one by one. A pointer without a pair, null included, comes back unchanged,
  // so a component can pass any reference it holds through the map.
  for (const auto& [from, to] : objects_)
    if (from == original) return to;
  return const_cast<GameObject*>(original);
}

Component* CloneMap::operator()(const Component* original) const {
  for (const auto& [from, to] : components_)
    if (from == original) return to;
  return const_cast<Component*>(original);
}

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const {
  // A Transform that is not part of a GameObject has no owner_ and behaves like a root.
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? &p->transform : nullptr;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

// Converts through the parents, so the parent must be the final one when this is called. On an
// axis where a parent's scale is zero, SafeDiv yields 0 and the requested world coordinate cannot
// be reached.
void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

// Multiplies the scales axis by axis and ignores rotation, so it is only an approximation when a
// rotated object sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? Scale(p->lossyScale(), localScale) : localScale;
}

float Transform::worldRotationZ() const {
  const Transform* p = parent();
  return localEulerAngles.z + (p ? p->worldRotationZ() : 0.0f);
}

// The order is scale, rotate, move, then the same in each parent. With scale 2, rotation 90 and
// position (5, 0), the local point (1, 0) becomes (2, 0), then (0, 2), then (5, 2). Only the z
// angle takes part.
Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 inParent = localPosition + RotateZ(Scale(localScale, local), localEulerAngles.z);
  const Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse: the parents first, then position, rotation and scale. In the
// example there, (5, 2) becomes (0, 2), then (2, 0), then (1, 0).
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* p = parent();
  Vec3 q = (p ? p->InverseTransformPoint(world) : world) - localPosition;
  q = RotateZ(q, -localEulerAngles.z);
  return {SafeDiv(q.x, localScale.x), SafeDiv(q.y, localScale.y), SafeDiv(q.z, localScale.z)};
}

namespace {
// The list that holds an object: its parent's children, or the runtime's roots (copied).
int IndexIn(const std::vector<std::shared_ptr<GameObject>>& list, const GameObject* obj) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == obj) return static_cast<int>(i);
  return -1;
}
}  // namespace

int Transform::GetSiblingIndex() const {
  if (!owner_) return 0;
  if (GameObject* p = owner_->parent_) return std::max(0, IndexIn(p->children_, owner_));
  if (owner_->isTemplate_) return 0;
  // RootObjects leaves out destroyed roots, so the index counts the remaining ones, and a root
  // that is itself destroyed answers 0.
  std::vector<GameObject*> roots = RootObjects();
  auto it = std::find(roots.begin(), roots.end(), owner_);
  return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!owner_) return;
  GameObject* p = owner_->parent_;
  if (!p) return;  // root order is creation order
  auto& list = p->children_;
  int cur = IndexIn(list, owner_);
  if (cur < 0) return;
  // The list holds at least this object, so the upper bound is never below 0.
  int target = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (target == cur) return;
  // The list may hold the only owning handle, and erasing that would free the object together with
  // this Transform. The target counts positions after the removal: moving A to 2 in A, B, C leaves
  // B, C and then gives B, C, A.
  std::shared_ptr<GameObject> self = list[cur];
  list.erase(list.begin() + cur);
  list.insert(list.begin() + target, std::move(self));
}

void Transform::SetAsLastSibling() {
  if (owner_ && owner_->parent_) SetSiblingIndex(owner_->parent_->childCount() - 1);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name, bool isTemplate)
    : name_(std::move(name)), id_(NextInstanceId()), isTemplate_(isTemplate) {
  // The transform points back at the object that contains it, which is why a GameObject must not
  // be copied or moved in memory.
  transform.owner_ = this;
}

GameObject::~GameObject() {
  // Children first, then components, so nothing outlives its owner.
  for (auto& child : children_) child->parent_ = nullptr;
  // A child that another handle keeps alive survives this as an object without a parent. Its
  // parent_ was cleared first, so it does not point at freed memory.
  children_.clear();
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

namespace {
// Counts the changes that can make an active object inactive in the hierarchy (an object
// switched off, an object moved under another): an activation walk asks again only after one.
std::uint64_t g_deactivations = 0;
}  // namespace

// Under an inactive parent only the flag changes, since the object is inactive in the hierarchy
// before and after. Its hooks then run when the parent is activated.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  // Counted before any hook runs, so an activation walk further up the call stack notices that its
  // object may have been switched off.
  if (!active) ++g_deactivations;
  PropagateActive(wasActive);
}

// wasActive must be read before the change that is being propagated. Templates and objects already
// removed get no hooks.
void GameObject::PropagateActive(bool wasActive) {
  if (isTemplate_ || gone_) return;
  bool now = activeInHierarchy();
  if (now == wasActive) return;
  if (now) {
    ActivateSubtree();
  } else {
    DeactivateSubtree();
  }
}

void GameObject::ActivateSubtree() {
  // Callers call this on an object that is active in the hierarchy and not gone; only the
  // callbacks run here can change that, and only by switching an object off or moving one, so
  // the walk up to the root follows such a change.
  const std::uint64_t seen = g_deactivations;
  auto stillActive = [this, seen] { return !gone_ && (g_deactivations == seen || activeInHierarchy()); };
  // A hook may add or remove components while this loop runs. One added meanwhile is woken by
  // AttachComponent itself.
  const core_detail::Snapshot<Component> comps(components_);
  for (const auto& c : comps) {
    if (!stillActive()) return;
    if (!c->registered_ || c->destroyed_) continue;
    c->DoAwake();
    // Awake runs even for a disabled component, OnEnable does not. The state is tested again
    // because Awake may have disabled or destroyed the component or switched the object off.
    if (c->enabled_ && stillActive() && !c->destroyed_) c->DoEnable();
  }
  if (children_.empty()) return;
  const core_detail::Snapshot<GameObject> kids(children_);
  for (const auto& child : kids) {
    if (!stillActive()) return;
    // A hook may have moved the child elsewhere; SetParent has then dealt with its activity
    // already.
    if (child->parent_ == this && child->activeSelf_ && !child->gone_) child->ActivateSubtree();
  }
}

void GameObject::DeactivateSubtree() {
  const core_detail::Snapshot<Component> comps(components_);
  for (const auto& c : comps) {
    if (!c->registered_) continue;
    // Routines end before OnDisable runs, and they also end on a disabled component, for which
    // DoDisable does nothing.
    c->StopRoutinesForOwner();
    c->DoDisable();
  }
  if (children_.empty()) return;
  const core_detail::Snapshot<GameObject> kids(children_);
  for (const auto& child : kids)
    if (child->parent_ == this && child->activeSelf_ && !child->gone_) child->DeactivateSubtree();
}

// Must run before ActivateSubtree, which skips components that are not registered. Components of
// inactive objects are registered too, and registered_ prevents a second entry.
void GameObject::RegisterTree() {
  isTemplate_ = false;
  Runtime* rt = Runtime::Current();
  for (const auto& c : components_)
    if (rt && !c->registered_) rt->RegisterComponent(c.get());
  for (const auto& child : children_) child->RegisterTree();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Every refusal comes before the first change, so a rejected call leaves the tree as it was. A
  // loop of parents would make each walk up to the root endless.
  if (parent && IsBelow(parent, this)) {
    Log::Error("SetParent: \"" + name_ + "\" cannot become a child of its own descendant");
    return;
  }
  if (parent && parent->isTemplate_ != isTemplate_) {
    Log::Error("SetParent: \"" + name_ + "\" cannot move between a template and the scene");
    return;
  }
  Runtime* rt = Runtime::Current();
  if (!parent && isTemplate_) {
    Log::Error("SetParent: template child \"" + name_ + "\" cannot become a root");
    return;
  }
  if (!parent && !rt) {
    Log::Error("SetParent: no runtime for the root \"" + name_ + "\"");
    return;
  }
  // These have to be read while the old parents are still linked; afterwards they would describe
  // the new place.
  Vec3 worldPos = transform.position();
  float worldRot = transform.worldRotationZ();
  Vec3 worldScale = transform.lossyScale();
  bool wasActive = activeInHierarchy();

  // Keeps the object alive between leaving one owner's list and entering the next.
  std::shared_ptr<GameObject> self = shared_from_this();
  // The new parent may be inactive, so a move counts as a possible deactivation.
  ++g_deactivations;
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
  } else if (rt) {
    rt->UnregisterRoot(this);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(self);
  } else {
    rt->RegisterObject(self);
  }

  // Solves for local values that give the old world values under the new parent: world rotation 90
  // under a parent at 30 becomes 60, world scale 2 under a parent scale of 4 becomes 0.5. Without
  // the flag the local values stay and the object may shift in the world.
  if (worldPositionStays) {
    transform.SetPosition(worldPos);
    transform.localEulerAngles.z = worldRot - (parent ? parent->transform.worldRotationZ() : 0.0f);
    Vec3 ps = parent ? parent->transform.lossyScale() : Vec3::one();
    transform.localScale = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
  }
  PropagateActive(wasActive);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

// Empty parts are skipped, so "A//B" equals "A/B", and a path with no names gives null. Each level
// takes the first child of that name and does not go back to try a second one.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (const auto& child : cur->children_) {
      if (!child->gone_ && child->name_ == part) {
        next = child.get();
        break;
      }
    }
    cur = next;
  }
  return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// The whole chain of parents is checked once here; below this object WalkTree then needs only each
// child's own flag.
void GameObject::VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const {
  if (!includeInactive && !activeInHierarchy()) return;
  WalkTree(*this, includeInactive, fn);
}

// The start object is passed to fn without testing whether it is destroyed. A false from fn ends
// every level of the recursion, not just the current list.
bool GameObject::WalkTree(const GameObject& o, bool includeInactive, const std::function<bool(const GameObject&)>& fn) {
  if (!fn(o)) return false;
  for (const auto& child : o.children_) {
    if (child->destroyed_ || child->gone_) continue;
    if (!includeInactive && !child->activeSelf_) continue;
    if (!WalkTree(*child, includeInactive, fn)) return false;
  }
  return true;
}

// The owner is set first because registration and hooks may ask for it. On an inactive object the
// component is only registered, and its Awake waits for ActivateSubtree.
void GameObject::AttachComponent(std::shared_ptr<Component> c) {
  c->owner_ = this;
  Runtime* rt = isTemplate_ || gone_ ? nullptr : Runtime::Current();
  // No lifecycle to run (a template, as in every copy Instantiate makes): the list takes the
  // handle over.
  if (!rt) {
    components_.push_back(std::move(c));
    return;
  }
  // Otherwise c keeps the component alive through its callbacks.
  components_.push_back(c);
  rt->RegisterComponent(c.get());
  if (activeInHierarchy() && !gone_) {
    c->DoAwake();
    if (c->enabled_ && activeInHierarchy() && !c->destroyed_) c->DoEnable();
  }
}

// Defined here because GetComponents in the header calls it at a point where Component is only
// declared.
bool GameObject::ComponentDead(const Component& c) { return c.destroyed_; }

// ---------------------------------------------------------------- Component

Component::Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}

Component::~Component() = default;

// The flag is stored even when no hook can run now, and a later activation reads it. Disabling
// calls OnDisable but does not stop routines, unlike deactivating the object.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || owner_->isTemplate_ || !registered_ || destroyed_ || !owner_->activeInHierarchy()) return;
  if (enabled) {
    DoAwake();
    DoEnable();
  } else {
    DoDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && !owner_->isTemplate_ && owner_->activeInHierarchy();
}

void Component::DoAwake() {
  if (awoken_) return;
  // Set before the hook, so an Awake that leads back here does not run twice and one that throws
  // is not tried again.
  awoken_ = true;
  GuardedCall([&] { Awake(); });
}

// enabledCalled_ pairs each OnEnable with one OnDisable. Start is not called here but queued with
// the runtime, and a component that has started is not queued again when re-enabled.
void Component::DoEnable() {
  if (enabledCalled_) return;
  enabledCalled_ = true;
  GuardedCall([&] { OnEnable(); });
  if (!started_)
    if (Runtime* rt = Runtime::Current()) rt->QueueStart(this);
}

void Component::DoDisable() {
  if (!enabledCalled_) return;
  enabledCalled_ = false;
  GuardedCall([&] { OnDisable(); });
}

// The first argument covers coroutines and the second pending invokes; StopAllCoroutines and
// CancelInvoke each pass only their own.
void Component::StopRoutinesForOwner() {
  if (routines_) routines_->StopAll(true, true);
}

namespace {
// Routines start only on live scene components whose object is active.
bool CanRunRoutines(const Component& c, const char* what) {
  GameObject* o = c.gameObject();
  if (!o || o->isTemplate() || c.destroyed() || o->destroyed() || !o->activeInHierarchy() || !Runtime::Current()) {
    Log::Warning(std::string(what) + " couldn't be started because the game object '" + (o ? o->name() : std::string()) +
                 "' is inactive or destroyed");
    return false;
  }
  return true;
}
}  // namespace

void Component::StartCoroutine(Routine routine) { StartCoroutine(std::string(), std::move(routine)); }

void Component::StartCoroutine(std::string name, Routine routine) {
  if (!routine.valid() || !CanRunRoutines(*this, "Coroutine")) return;
  // The runner is created on first use. Until then routines_ is null, which the stopping methods
  // and Destroy treat as nothing to stop.
  if (!routines_) routines_ = std::make_unique<RoutineRunner>(*this);
  routines_->Start(std::move(name), std::move(routine), false);
}

void Component::StopCoroutine(std::string_view name) {
  if (routines_) routines_->Stop(name);
}

void Component::StopAllCoroutines() {
  if (routines_) routines_->StopAll(true, false);
}

bool Component::IsCoroutineRunning(std::string_view name) const { return routines_ && routines_->IsRunning(name); }

namespace {
// fn is taken by value so that it lives in the coroutine's frame during the wait; a reference
// would outlast the caller's object.
Routine InvokeAfter(std::function<void()> fn, float delay) {
  co_await Seconds(delay);
  fn();
}
}  // namespace

// An invoke is a routine started with the last argument true, which sets it apart from coroutines
// when one kind is cancelled. An empty fn is ignored without a log line.
void Component::Invoke(std::function<void()> fn, float delay, std::string name) {
  if (!fn || !CanRunRoutines(*this, "Invoke")) return;
  if (!routines_) routines_ = std::make_unique<RoutineRunner>(*this);
  routines_->Start(std::move(name), InvokeAfter(std::move(fn), delay), true);
}

void Component::CancelInvoke(std::string_view name) {
  if (routines_) routines_->CancelInvoke(name);
}

void Component::CancelInvoke() {
  if (routines_) routines_->StopAll(false, true);
}

// ---------------------------------------------------------------- free functions

GameObject* CreateObject(std::string name, GameObject* parent) {
  if (parent && parent->gone_) {
    Log::Error("CreateObject: the parent of \"" + name + "\" is destroyed");
    return nullptr;
  }
  // A child of a template is a template as well. It needs no runtime, as nothing is registered.
  if (parent && parent->isTemplate_) {
    auto obj = std::make_shared<GameObject>(std::move(name), true);
    obj->parent_ = parent;
    parent->children_.push_back(obj);
    return obj.get();
  }
  Runtime* rt = Runtime::Current();
  if (!rt) {
    Log::Error("CreateObject: no runtime for \"" + name + "\"");
    return nullptr;
  }
  auto obj = std::make_shared<GameObject>(std::move(name), false);
  if (parent) {
    obj->parent_ = parent;
    parent->children_.push_back(obj);
  } else {
    rt->RegisterObject(obj);
  }
  // The pointer does not own the object; the parent's list or the runtime does.
  return obj.get();
}

// The returned handle is the only owner, so the template lives as long as the caller keeps it.
std::shared_ptr<GameObject> CreateTemplate(std::string name) { return std::make_shared<GameObject>(std::move(name), true); }

// Builds the copy as a template so that no hook sees it half finished. The copy's parent_ is set
// here, but for the top object the caller must add it to the parent's children. The id is new and
// the flag for surviving scene loads is not copied.
std::shared_ptr<GameObject> GameObject::CopyTree(const GameObject& src, GameObject* parent, CloneMap& map) {
  auto dst = std::make_shared<GameObject>(src.name_, true);
  map.Add(&src, dst.get());
  dst->parent_ = parent;
  dst->tag_ = src.tag_;
  dst->activeSelf_ = src.activeSelf_;
  dst->transform.localPosition = src.transform.localPosition;
  dst->transform.localEulerAngles = src.transform.localEulerAngles;
  dst->transform.localScale = src.transform.localScale;
  dst->transform.sizeDelta = src.transform.sizeDelta;
  dst->transform.pivot = src.transform.pivot;
  dst->components_.reserve(src.components_.size());
  dst->children_.reserve(src.children_.size());
  for (const auto& c : src.components_) {
    if (c->destroyed()) continue;
    std::shared_ptr<Component> copy = c->Clone();
    // A component left out has no pair in the map, so references to it in the copy keep pointing
    // at the original.
    if (!copy) continue;
    map.Add(c.get(), copy.get());
    dst->AttachComponent(std::move(copy));  // a template yet: no lifecycle
  }
  for (const auto& child : src.children_) {
    if (child->destroyed_ || child->gone_) continue;
    dst->children_.push_back(CopyTree(*child, dst.get(), map));
  }
  return dst;
}

namespace {
// Objects and components that CopyTree copies (an upper bound for components: some are left out).
void CountTree(const GameObject& obj, std::size_t& objects, std::size_t& components) {
  ++objects;
  components += obj.components().size();
  for (const auto& child : obj.children())
    if (!child->destroyed()) CountTree(*child, objects, components);
}
}  // namespace

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
  if (parent && parent->isTemplate_) {
    Log::Error("Instantiate: \"" + original.name() + "\" cannot be copied into a template");
    return nullptr;
  }
  Runtime* rt = Runtime::Current();
  if (!rt) {
    Log::Error("Instantiate: no runtime for \"" + original.name() + "\"");
    return nullptr;
  }
  // One allocation per list: the tree's size is known before copying.
  std::size_t objects = 0;
  std::size_t components = 0;
  CountTree(original, objects, components);
  CloneMap map;
  map.Reserve(objects, components);
  std::shared_ptr<GameObject> copy = GameObject::CopyTree(original, parent, map);
  GameObject* raw = copy.get();
  if (parent) {
    parent->children_.push_back(copy);
  } else {
    rt->RegisterObject(copy);
  }
  // Clears the template flag and registers the components once the whole tree is linked.
  // References are remapped next, so Awake already sees the copy's own objects.
  raw->RegisterTree();
  // Each call is guarded on its own, so one that throws does not keep the others from being
  // remapped.
  map.ForEachComponentCopy([&](Component* c) { GuardedCall([&] { c->RemapReferences(map); }); });
  if (raw->activeInHierarchy()) raw->ActivateSubtree();
  return raw;
}

namespace {
// The objects of a tree being destroyed; a small tree (a brick and its label) stays on the stack.
class MarkedTree {
 public:
  void Add(GameObject& obj) {
    if (heap_.empty() && size_ < kInline) {
      inline_[size_++] = &obj;
    } else {
      // The ninth object moves the list over: the eight inline entries are copied to the heap and
      // the new one follows. An empty heap_ therefore means that the inline array is in use.
      if (heap_.empty()) heap_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(size_));
      heap_.push_back(&obj);
      size_ = heap_.size();
    }
    for (const auto& child : obj.children()) Add(*child);
  }
  GameObject* const* begin() const { return heap_.empty() ? inline_.data() : heap_.data(); }
  GameObject* const* end() const { return begin() + size_; }

 private:
  static constexpr std::size_t kInline = 8;
  std::array<GameObject*, kInline> inline_{};
  std::size_t size_ = 0;
  std::vector<GameObject*> heap_;
};
}  // namespace

void Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  if (object->isTemplate_) {
    object->destroyed_ = true;
    if (GameObject* p = object->parent_) {
      // Without this handle the erase could free the object before parent_ is cleared below.
      std::shared_ptr<GameObject> keep = object->shared_from_this();
      auto& list = p->children_;
      list.erase(std::remove(list.begin(), list.end(), keep), list.end());
      object->parent_ = nullptr;
    }
    return;
  }
  MarkedTree marked;
  marked.Add(*object);
  // The whole tree is marked before any routine is stopped, so code that runs meanwhile finds
  // destroyed() true everywhere in it.
  for (GameObject* o : marked) o->destroyed_ = true;
  // Routines end at once; the callbacks come at the end of the frame.
  for (GameObject* o : marked) {
    // Only components that own routines have anything to stop.
    const bool anyRoutines = std::any_of(o->components_.begin(), o->components_.end(),
                                         [](const std::shared_ptr<Component>& c) { return c->routines_ != nullptr; });
    if (!anyRoutines) continue;
    for (const auto& c : std::vector<std::shared_ptr<Component>>(o->components_)) c->StopRoutinesForOwner();
  }
  // Only the top object is scheduled; its descendants are merely marked here.
  if (Runtime* rt = Runtime::Current()) rt->ScheduleDestroy(object);
}

void Destroy(Component* component) {
  if (!component || component->destroyed()) return;
  if (component->gameObject() && component->gameObject()->isTemplate()) {
    GameObject* o = component->gameObject();
    // Holds the component until the function returns, after the list has let go of it. A
    // template's component leaves at once and gets no hooks.
    std::shared_ptr<Component> keep = component->shared_from_this();
    auto& list = o->components_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    return;
  }
  if (Runtime* rt = Runtime::Current()) rt->ScheduleDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The flag belongs to the root, so naming a child keeps the entire tree it sits in.
  GameObject* r = object->root();
  if (r->isTemplate_) return;
  r->dontDestroyOnLoad_ = true;
}

const std::vector<std::shared_ptr<GameObject>>& SceneRoots() {
  // Gives the function something valid to refer to when there is no runtime.
  static const std::vector<std::shared_ptr<GameObject>> none;
  Runtime* rt = Runtime::Current();
  return rt ? rt->roots() : none;
}

std::vector<GameObject*> RootObjects() {
  Runtime* rt = Runtime::Current();
  std::vector<GameObject*> out;
  if (!rt) return out;
  out.reserve(rt->roots().size());
  for (const auto& r : rt->roots())
    if (!r->destroyed()) out.push_back(r.get());
  return out;
}

GameObject* Find(std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  // With a slash the first name must be a root, after leading slashes are dropped: "/A" finds only
  // a root named A, while "A" finds an object at any depth.
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& r : SceneRoots()) {
      if (r->destroyed() || r->name() != first || !r->activeInHierarchy()) continue;
      GameObject* found = rest.empty() ? r.get() : r->Find(rest);
      // The search below a root includes inactive objects, so the result is checked here. If it
      // fails, the next root of the same name is tried.
      if (found && found->activeInHierarchy() && !found->destroyed()) return found;
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  for (const auto& r : SceneRoots()) {
    if (r->destroyed()) continue;
    r->VisitTree(false, [&](const GameObject& o) {
      if (o.name() == nameOrPath) found = const_cast<GameObject*>(&o);
      // Returning false after the first match ends the walk, so the earliest object in depth-first
      // order wins.
      return found == nullptr;
    });
    if (found) return found;
  }
  return nullptr;
}

// Collects every match and takes the first, so it costs as much as FindGameObjectsWithTag.
GameObject* FindWithTag(std::string_view tag) {
  std::vector<GameObject*> all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// Results follow root order and, within a root, depth-first order with parents before children.
// Inactive objects are left out.
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* r : RootObjects()) {
    r->VisitTree(false, [&](const GameObject& o) {
      if (o.CompareTag(tag)) out.push_back(const_cast<GameObject*>(&o));
      return true;
    });
  }
  return out;
}

}  // namespace engine
