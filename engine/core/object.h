// engine/core/object: game objects, transforms and components.
//
// Objects
//   GameObject* engine::CreateObject(name, parent = nullptr)    new object in the loaded scene
//   std::shared_ptr<GameObject> engine::CreateTemplate(name)    detached tree: never updated or drawn
//   GameObject* engine::Instantiate(original, parent = nullptr) deep copy of a tree (components via Clone)
//   engine::Destroy(object | component)                         deferred to the end of the frame;
//                                                               destroyed() at once, routines stop at once
//   engine::DontDestroyOnLoad(object)                           its root survives scene loads
//   engine::Find(nameOrPath)                                    active object in the loaded scenes
//   engine::FindWithTag(tag), FindGameObjectsWithTag(tag)
//   engine::FindObjectOfType<T>(includeInactive), FindObjectsOfType<T>(includeInactive)
//   obj->Find("A/B")                                            path below an object (inactive too)
//   obj->SetActive(b), activeSelf(), activeInHierarchy()
//   obj->SetParent(p, worldPositionStays), parent(), childCount(), GetChild(i), children()
//   obj->AddComponent<T>(args...), GetComponent<T>(), GetComponents<T>(),
//   GetComponentInChildren<T>(includeInactive), GetComponentsInChildren<T>(), GetComponentInParent<T>()
//
// Transforms (obj->transform)
//   localPosition, localEulerAngles (degrees), localScale: plain fields
//   sizeDelta, pivot: the rectangle of UI objects (pivot 0.5, 0.5 = centre)
//   position() / SetPosition(world): world position derived from the parents (z rotation and scale)
//   lossyScale(), worldRotationZ(), TransformPoint(local), InverseTransformPoint(world)
//   SetSiblingIndex(i), GetSiblingIndex(), SetAsFirstSibling(), SetAsLastSibling()
//
// Components
//   derive from engine::Behaviour<Self> (or Component and override Clone) and override the hooks:
//   (RemapReferences(map) on a copy points pointers into the original tree at the copy's objects)
//   Awake, OnEnable, Start, Update, LateUpdate, FixedUpdate, OnDisable, OnDestroy,
//   OnApplicationPause(bool), OnApplicationFocus(bool), OnApplicationQuit.
//   enabled(), SetEnabled(b), isActiveAndEnabled(), gameObject(), transform()
//   StartCoroutine([name,] routine), StopCoroutine(name), StopAllCoroutines()  (see routine.h)
//   Invoke(fn, delay, name), CancelInvoke(name)
//
// Weak handles
//   engine::ObjectRef  = weak handle to a GameObject: get() is nullptr once destroyed
//   engine::Ref<T>     = weak handle to a component: get() is nullptr once it or its object is destroyed
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Component;
class Graphic;
class Routine;
class RoutineRunner;
class Runtime;

// Maps objects and components of an Instantiate original to their copies; anything outside
// the original tree maps to itself.
class CloneMap {
 public:
  GameObject* operator()(const GameObject* original) const;
  Component* operator()(const Component* original) const;
  template <class T>
  T* Map(const T* original) const {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>((*this)(static_cast<const Component*>(original)));
    } else {
      return (*this)(original);
    }
  }
  void Reserve(std::size_t objects, std::size_t components) {
    objects_.Reserve(objects);
    components_.Reserve(components);
  }
  void Add(const GameObject* from, GameObject* to) { objects_.Add(from, to); }
  void Add(const Component* from, Component* to) { components_.Add(from, to); }
  // Every component copy, in the order of copying.
  template <class F>
  void ForEachComponentCopy(F&& fn) const {
    for (const auto& pair : components_) fn(pair.second);
  }

 private:
  // Original -> copy pairs; the few of a small tree stay inline, larger trees use the heap.
  template <class From, class To>
  class Pairs {
   public:
    void Reserve(std::size_t n) {
      if (n > kInline) heap_.reserve(n);
    }
    void Add(From from, To to) {
      if (heap_.capacity() == 0 && size_ < kInline) {
        inline_[size_++] = {from, to};
        return;
      }
      if (heap_.empty()) heap_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(size_));
      heap_.emplace_back(from, to);
      size_ = heap_.size();
    }
    const std::pair<From, To>* begin() const { return heap_.empty() ? inline_.data() : heap_.data(); }
    const std::pair<From, To>* end() const { return begin() + size_; }

   private:
    static constexpr std::size_t kInline = 4;
    std::array<std::pair<From, To>, kInline> inline_{};
    std::size_t size_ = 0;
    std::vector<std::pair<From, To>> heap_;
  };
  Pairs<const GameObject*, GameObject*> objects_;
  Pairs<const Component*, Component*> components_;
};

// Demangled name of a type, namespaces included ("engine::Runtime").
std::string DemangledTypeName(const std::type_info& info);
// Name of a type without its namespaces ("GameDataManager" for ::GameDataManager,
// "Manager<Foo>" for ns::Manager<Foo>).
template <class T>
std::string ShortTypeName() {
  std::string full = DemangledTypeName(typeid(T));
  auto pos = full.rfind("::", full.find('<'));
  return pos == std::string::npos ? full : full.substr(pos + 2);
}

class Transform {
 public:
  Vec3 localPosition;
  Vec3 localEulerAngles;
  Vec3 localScale = Vec3::one();
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 pivot{0.5f, 0.5f};

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  Vec3 position() const;             // world position
  void SetPosition(Vec3 world);      // moves the object so that its world position is this
  Vec3 lossyScale() const;           // product of the scales up to the root
  float worldRotationZ() const;      // sum of the z rotations up to the root, degrees
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(std::string name, bool isTemplate);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Transform transform;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  std::uint64_t instanceId() const { return id_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool isTemplate() const { return isTemplate_; }
  bool destroyed() const { return destroyed_; }  // destroy requested or done
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

  GameObject* parent() const { return parent_; }
  void SetParent(GameObject* parent, bool worldPositionStays = false);
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  GameObject* Find(std::string_view path) const;  // "A/B" below this object, inactive included
  GameObject* root();

  template <class T, class... Args>
  T* AddComponent(Args&&... args);  // defined below Component, whose type it reads
  template <class T>
  T* GetComponent() const;  // defined below Component, whose type it reads
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentDead(*c)) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const GameObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Depth-first walk from this object; fn returns false to stop. Inactive subtrees are
  // skipped unless includeInactive.
  void VisitTree(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const;

 private:
  friend class Runtime;
  friend class Component;
  friend class Transform;
  friend GameObject* CreateObject(std::string, GameObject*);
  friend std::shared_ptr<GameObject> CreateTemplate(std::string);
  friend GameObject* Instantiate(const GameObject&, GameObject*);
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  friend void DontDestroyOnLoad(GameObject*);

  void AttachComponent(std::shared_ptr<Component> c);
  static bool ComponentDead(const Component& c);
  // Returns false once fn asked to stop.
  static bool WalkTree(const GameObject& o, bool includeInactive, const std::function<bool(const GameObject&)>& fn);
  void PropagateActive(bool wasActive);
  void ActivateSubtree();    // Awake/OnEnable for what is now active in hierarchy
  void DeactivateSubtree();  // OnDisable and routines stopped for what was active
  void RegisterTree();       // a tree just made a scene tree: components join the runtime
  static std::shared_ptr<GameObject> CopyTree(const GameObject& src, GameObject* parent, CloneMap& map);

  std::string name_;
  std::string tag_ = "Untagged";
  std::uint64_t id_ = 0;
  bool activeSelf_ = true;
  bool isTemplate_ = false;
  bool destroyed_ = false;
  bool dontDestroyOnLoad_ = false;
  bool gone_ = false;  // destroy carried out
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component& other);  // copies the enabled flag only; engine state starts fresh
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const { return owner_->transform; }
  const std::string& name() const { return owner_->name(); }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  // The component as a UI graphic (Image, Text and what derives from them), else nullptr: the
  // renderer and the raycasts find graphics without a type test.
  Graphic* asGraphic() const { return graphic_; }

  // Copy used by Instantiate; nullptr means the component is left out of copies.
  virtual std::shared_ptr<Component> Clone() const { return nullptr; }
  // Called on each copy made by Instantiate, before Awake: points references into the
  // original tree at their counterparts in the copy.
  virtual void RemapReferences(const CloneMap& /*map*/) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions do nothing but note that the component has none of its own, so the
  // frame's passes leave it out from then on (an override must not call them). A component
  // added with AddComponent<T> is left out from the start when T does not override one.
  virtual void Update() { noPasses_ |= kNoUpdate; }
  virtual void LateUpdate() { noPasses_ |= kNoLateUpdate; }
  virtual void FixedUpdate() { noPasses_ |= kNoFixedUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // Routines owned by this component (see engine/core/routine.h).
  void StartCoroutine(Routine routine);
  void StartCoroutine(std::string name, Routine routine);
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();
  bool IsCoroutineRunning(std::string_view name) const;
  // Calls fn after delay seconds of scaled time, unless cancelled or the owner stops.
  void Invoke(std::function<void()> fn, float delay, std::string name = {});
  void CancelInvoke(std::string_view name);
  void CancelInvoke();

 private:
  friend class GameObject;
  friend class Runtime;
  friend class Graphic;
  friend void Destroy(GameObject*);
  void DoAwake();
  void DoEnable();
  void DoDisable();
  void StopRoutinesForOwner();  // routines and invokes, on deactivation or destroy
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool registered_ = false;     // in the runtime's component list
  std::size_t slot_ = 0;        // index in that list
  bool destroyed_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  std::uint64_t order_ = 0;     // creation order
  Graphic* graphic_ = nullptr;  // set by Graphic's constructors
  std::unique_ptr<RoutineRunner> routines_;
  // Passes whose callback this component does not override (found at its first call); the
  // bits are Runtime::PassBit of its passes.
  static constexpr std::uint8_t kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4;
  std::uint8_t noPasses_ = 0;
  std::array<std::size_t, 3> passSlots_{};  // index in each of the runtime's pass lists
  // The same known from the type: &T::Update names Component's own member only when no class
  // from Component down to T overrides it.
  template <class T>
  static constexpr std::uint8_t PassesNotOverridden() {
    using Hook = void (Component::*)();
    return static_cast<std::uint8_t>((std::is_same_v<decltype(&T::Update), Hook> ? kNoUpdate : 0) |
                                     (std::is_same_v<decltype(&T::LateUpdate), Hook> ? kNoLateUpdate : 0) |
                                     (std::is_same_v<decltype(&T::FixedUpdate), Hook> ? kNoFixedUpdate : 0));
  }
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto c = std::make_shared<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  c->noPasses_ |= Component::PassesNotOverridden<T>();
  AttachComponent(std::move(c));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  // A final class has no subclasses: matching the exact type is the same test, and cheaper.
  if constexpr (std::is_final_v<T>) {
    for (const auto& c : components_) {
      const Component& component = *c;
      if (typeid(component) == typeid(T) && !ComponentDead(component)) return static_cast<T*>(c.get());
    }
  } else {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentDead(*c)) return t;
  }
  return nullptr;
}

// Base for scripts: gives Clone() by copy construction.
template <class Self, class Base = Component>
class Behaviour : public Base {
 public:
  using Base::Base;
  std::shared_ptr<Component> Clone() const override {
    if constexpr (std::is_copy_constructible_v<Self>) {
      return std::make_shared<Self>(static_cast<const Self&>(*this));
    } else {
      return nullptr;
    }
  }
};

GameObject* CreateObject(std::string name = "GameObject", GameObject* parent = nullptr);
std::shared_ptr<GameObject> CreateTemplate(std::string name);
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
GameObject* Find(std::string_view nameOrPath);
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
// Every root object of the loaded scenes, surviving ones included.
std::vector<GameObject*> RootObjects();
// The runtime's own list of roots, destroyed ones included (empty without a runtime), for
// passes that must not copy it; a pass whose callbacks may add roots goes by index.
const std::vector<std::shared_ptr<GameObject>>& SceneRoots();

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (const auto& root : SceneRoots())
    if (!root->destroyed())
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (const auto& root : SceneRoots()) {
    if (root->destroyed()) continue;
    root->VisitTree(includeInactive, [&](const GameObject& o) {
      for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
      return true;
    });
  }
  return out;
}

// Objects live on the main thread only, so a handle that has not expired may use its pointer
// without locking (get() runs for every tween every frame).
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* obj)  // NOLINT
      : ptr_(obj ? obj->weak_from_this() : std::weak_ptr<GameObject>()), raw_(ptr_.expired() ? nullptr : obj) {}
  GameObject* get() const { return raw_ && !ptr_.expired() && !raw_->destroyed() ? raw_ : nullptr; }
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool expired() const { return get() == nullptr; }  // gone or destroy requested
  bool released() const { return ptr_.expired(); }   // memory freed
 private:
  std::weak_ptr<GameObject> ptr_;
  GameObject* raw_ = nullptr;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* c) {  // NOLINT
    if (c) {
      // A weak handle straight from the component: no strong reference is taken on the way.
      ptr_ = static_cast<const Component*>(c)->weak_from_this();
      raw_ = c;
    }
  }
  T* get() const {
    if (!raw_ || ptr_.expired()) return nullptr;
    const Component* c = raw_;
    if (c->destroyed() || !c->gameObject() || c->gameObject()->destroyed()) return nullptr;
    return raw_;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
 private:
  std::weak_ptr<const Component> ptr_;
  T* raw_ = nullptr;
};

}  // namespace engine
