// Objects and components through real frames: lifecycle order, destroys, copies, scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace {

using engine::Component;
using engine::GameObject;

// Drives real frames through an engine::Runtime and compares the hooks that components report with
// the exact sequence expected. Probes send "<label>.<Hook>" entries through Note into the vector
// that g_trace points at; the ObjectTest fixture owns that vector and the runtime. Take moves the
// entries out, so a comparison covers what has happened since the previous Take, and a test that
// leaves setup entries in place must expect them too. Tests of copying, lookup and transforms
// share the fixture but mostly check object state.
std::vector<std::string>* g_trace = nullptr;

// With a null g_trace the entry is dropped. That covers hooks which run while the fixture's
// members are being destroyed, after its destructor body has cleared the pointer.
void Note(const std::string& s) {
  if (g_trace) g_trace->push_back(s);
}

// Records every hook as "<label>.<Hook>".
class Probe : public engine::Behaviour<Probe> {
 public:
  explicit Probe(std::string label = "p") : label(std::move(label)) {}
  std::string label;
  // Called after "<label>.Update" is recorded, so whatever the callback triggers shows up later in
  // the trace than the Update that caused it. May be left empty.
  std::function<void(Probe&)> onUpdate;
  void Awake() override { Note(label + ".Awake"); }
  void OnEnable() override { Note(label + ".OnEnable"); }
  void Start() override { Note(label + ".Start"); }
  void Update() override {
    Note(label + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note(label + ".LateUpdate"); }
  void OnDisable() override { Note(label + ".OnDisable"); }
  void OnDestroy() override { Note(label + ".OnDestroy"); }
};

class ObjectTest : public ::testing::Test {
 protected:
  ObjectTest() { g_trace = &trace; }
  ~ObjectTest() override { g_trace = nullptr; }
  // Swapping leaves trace empty but in the same place, so g_trace stays valid and recording goes
  // on without being set again.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(trace);
    return out;
  }
  std::vector<std::string> trace;
  // Declared after trace and therefore destroyed before it. The fixture's destructor body has run
  // by then, so OnDisable or OnDestroy calls from the runtime's teardown find g_trace null and
  // record nothing.
  engine::Runtime rt{[] {
    engine::RuntimeOptions o;
    o.seed = 7;
    return o;
  }()};
};

using Trace = std::vector<std::string>;

// A subclass with a frame callback its Behaviour base does not have.
class FixedProbe : public Probe {
 public:
  using Probe::Probe;
  void FixedUpdate() override { Note(label + ".FixedUpdate"); }
};

// The plain Probe is added first and shares the base Behaviour<Probe> with FixedProbe, so a
// decision about callbacks made for the base alone would lose FixedUpdate. The second round of ten
// frames checks that the callback is still reached later on.
TEST_F(ObjectTest, FrameCallbacksOfSubclassesKeepRunningBesideComponentsWithout) {
  GameObject* go = engine::CreateObject("A");
  go->AddComponent<Probe>("plain");
  go->AddComponent<FixedProbe>("fixed");
  auto count = [](const Trace& trace, const std::string& entry) {
    return std::count(trace.begin(), trace.end(), entry);
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 10; ++i) rt.Step();
    const Trace trace = Take();
    // Only a lower bound, because this fixture sets no fixed frame time and the number of fixed
    // steps need not equal the number of frames. Update and LateUpdate run once per Step, so their
    // counts are exact.
    EXPECT_GE(count(trace, "fixed.FixedUpdate"), 5);
    EXPECT_EQ(count(trace, "fixed.Update"), 10);
    EXPECT_EQ(count(trace, "plain.Update"), 10);
    EXPECT_EQ(count(trace, "plain.LateUpdate"), 10);
  }
}

// Components without frame callbacks beside some with them, removals, late activation and copies:
// the passes reach exactly the components with the callback, in creation order.
TEST_F(ObjectTest, FramePassesKeepCreationOrderThroughRemovalsActivationAndCopies) {
  class Quiet final : public engine::Behaviour<Quiet> {};
  GameObject* a = engine::CreateObject("A");
  a->AddComponent<Probe>("a");
  for (int i = 0; i < 20; ++i) engine::CreateObject("quiet")->AddComponent<Quiet>();
  GameObject* hidden = engine::CreateObject("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Probe>("hidden");
  GameObject* b = engine::CreateObject("B");
  b->AddComponent<Probe>("b");
  rt.Step();
  Take();
  // The next Step carries out this deferred destroy, so a is gone from the passes before anything
  // is activated or copied.
  engine::Destroy(a);
  rt.Step();
  Take();
  hidden->SetActive(true);
  // The copy wakes inside Instantiate, before its label is changed, so its Awake and OnEnable are
  // not recorded as "copy". Later hooks use the new label, which tells it apart from b.
  engine::Instantiate(*b)->GetComponent<Probe>()->label = "copy";
  engine::CreateObject("D")->AddComponent<Probe>("d");
  rt.Step();  // what was activated, copied or made in this frame starts now and runs from the next
  Take();
  rt.Step();
  Trace updates;
  for (const std::string& entry : Take())
    if (entry.ends_with(".Update")) updates.push_back(entry);
  // Position follows creation, not activation: hidden was created before b but switched on after b
  // had already run, and still comes first. The copy and d follow in the order they were made.
  EXPECT_EQ(updates, (Trace{"hidden.Update", "b.Update", "copy.Update", "d.Update"}));
}

TEST_F(ObjectTest, LifecycleRunsInOrderThroughFrames) {
  GameObject* go = engine::CreateObject("A");
  go->AddComponent<Probe>("a");
  EXPECT_EQ(Take(), (Trace{"a.Awake", "a.OnEnable"}));  // at creation
  rt.Step();
  EXPECT_EQ(Take(), (Trace{"a.Start", "a.Update", "a.LateUpdate"}));
  rt.Step();
  EXPECT_EQ(Take(), (Trace{"a.Update", "a.LateUpdate"}));
  go->SetActive(false);
  EXPECT_EQ(Take(), (Trace{"a.OnDisable"}));
  rt.Step();
  EXPECT_EQ(Take(), Trace{});
  go->SetActive(true);
  EXPECT_EQ(Take(), (Trace{"a.OnEnable"}));  // no second Awake or Start
  rt.Step();
  EXPECT_EQ(Take(), (Trace{"a.Update", "a.LateUpdate"}));
  engine::Destroy(go);
  EXPECT_TRUE(go->destroyed());
  EXPECT_EQ(Take(), Trace{});  // deferred
  rt.Step();
  // No a.Update or a.LateUpdate appears: once marked as destroyed, the object is left out of the
  // frame's passes and only its closing hooks run.
  EXPECT_EQ(Take(), (Trace{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_TRUE(engine::RootObjects().empty());
}

TEST_F(ObjectTest, AwakeIsDeferredUntilTheObjectFirstBecomesActive) {
  GameObject* parent = engine::CreateObject("Parent");
  parent->SetActive(false);
  GameObject* child = engine::CreateObject("Child", parent);
  auto* p = child->AddComponent<Probe>("c");
  // activeSelf is the object's own switch and stays true, while activeInHierarchy also needs every
  // ancestor to be on. The hooks go by the second, so nothing is recorded while the parent is off.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_FALSE(p->isActiveAndEnabled());
  rt.RunFrames(2);
  EXPECT_EQ(Take(), Trace{});
  // Disabled components still get Awake, but no OnEnable or Start.
  auto* off = child->AddComponent<Probe>("off");
  off->SetEnabled(false);
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Trace{"c.Awake", "c.OnEnable", "off.Awake"}));
  rt.Step();
  EXPECT_EQ(Take(), (Trace{"c.Start", "c.Update", "c.LateUpdate"}));
  off->SetEnabled(true);
  rt.Step();
  // OnEnable comes from SetEnabled itself, before the Step. Within the Step each pass covers all
  // components before the next one begins: pending Starts, then every Update, then every
  // LateUpdate. Awake is not repeated, since it ran when the parent was activated.
  EXPECT_EQ(Take(), (Trace{"off.OnEnable", "off.Start", "c.Update", "off.Update", "c.LateUpdate", "off.LateUpdate"}));
  // A destroyed object that never became active gets no OnDestroy.
  GameObject* never = engine::CreateObject("Never");
  never->SetActive(false);
  never->AddComponent<Probe>("n");
  engine::Destroy(never);
  rt.Step();
  EXPECT_EQ(Take(), (Trace{"c.Update", "off.Update", "c.LateUpdate", "off.LateUpdate"}));
}

TEST_F(ObjectTest, DestroyDuringUpdateIsSafeAndDeferred) {
  GameObject* a = engine::CreateObject("A");
  GameObject* b = engine::CreateObject("B");
  GameObject* c = engine::CreateObject("C");
  auto* pa = a->AddComponent<Probe>("a");
  b->AddComponent<Probe>("b");
  c->AddComponent<Probe>("c");
  rt.Step();
  Take();
  // a destroys itself and c (later in the order) during its Update.
  pa->onUpdate = [&](Probe& self) {
    // Destroy only marks the object here, so the running callback can go on using its own
    // component and object until it returns.
    engine::Destroy(self.gameObject());
    engine::Destroy(c);
    EXPECT_TRUE(self.gameObject()->destroyed());
    EXPECT_EQ(self.gameObject()->name(), "A");  // still there until the end of the frame
  };
  rt.Step();
  // a has had its Update but loses its LateUpdate; c, later in the order, loses both. Marked
  // objects are skipped from that moment on, and their OnDisable and OnDestroy wait until the last
  // LateUpdate of the frame is done.
  EXPECT_EQ(Take(), (Trace{"a.Update", "b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy", "c.OnDisable",
                           "c.OnDestroy"}));
  ASSERT_EQ(engine::RootObjects().size(), 1u);
  EXPECT_EQ(engine::RootObjects()[0], b);
  rt.Step();
  EXPECT_EQ(Take(), (Trace{"b.Update", "b.LateUpdate"}));
}

TEST_F(ObjectTest, DestroyingAComponentLeavesItsObject) {
  GameObject* a = engine::CreateObject("A");
  auto* keep = a->AddComponent<Probe>("keep");
  auto* gone = a->AddComponent<Probe>("gone");
  engine::Ref<Probe> ref(gone);
  rt.Step();
  Take();
  engine::Destroy(gone);
  // The handle reads as null from the Destroy call on, although the component's OnDisable and
  // OnDestroy have not run yet.
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(a->GetComponent<Probe>(), keep);
  rt.Step();
  EXPECT_EQ(Take(), (Trace{"keep.Update", "keep.LateUpdate", "gone.OnDisable", "gone.OnDestroy"}));
  // Checked after the Step, because the component is removed from its object by the deferred
  // destroy.
  EXPECT_EQ(a->components().size(), 1u);
}

TEST_F(ObjectTest, ObjectsCreatedDuringUpdateFirstUpdateNextFrame) {
  GameObject* spawner = engine::CreateObject("Spawner");
  auto* p = spawner->AddComponent<Probe>("s");
  rt.Step();
  Take();
  int spawned = 0;
  p->onUpdate = [&](Probe&) {
    // The counter lets only the first Update spawn, so the following frame shows the new object's
    // own callbacks without another Awake among them.
    if (spawned++ == 0) engine::CreateObject("New")->AddComponent<Probe>("n");
  };
  rt.Step();
  // AddComponent wakes and enables n on the spot, in the middle of the spawner's Update. The
  // Update and LateUpdate passes of this frame do not pick n up, and its Start waits for the next
  // frame, where it precedes every Update.
  EXPECT_EQ(Take(), (Trace{"s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate"}));
  rt.Step();
  EXPECT_EQ(Take(), (Trace{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(ObjectTest, DestroyTakesChildrenAndWeakHandlesExpireAtOnce) {
  GameObject* root = engine::CreateObject("Root");
  GameObject* child = engine::CreateObject("Child", root);
  GameObject* grandchild = engine::CreateObject("Grand", child);
  grandchild->AddComponent<Probe>("g");
  engine::ObjectRef rootRef(root);
  engine::ObjectRef grandRef(grandchild);
  rt.Step();
  Take();
  engine::Destroy(root);
  EXPECT_TRUE(grandchild->destroyed());
  EXPECT_TRUE(rootRef.expired());
  EXPECT_TRUE(grandRef.expired());
  // Two stages: a handle is expired as soon as Destroy marks its object, and released only after
  // the Step that carries the destroy out.
  EXPECT_FALSE(grandRef.released());
  EXPECT_EQ(engine::Find("Grand"), nullptr);
  rt.Step();
  EXPECT_EQ(Take(), (Trace{"g.OnDisable", "g.OnDestroy"}));
  EXPECT_TRUE(grandRef.released());
  EXPECT_TRUE(engine::RootObjects().empty());
}

// A component with state and a reference into its own tree.
class Holder : public engine::Behaviour<Holder> {
 public:
  int value = 0;
  std::string text;
  GameObject* target = nullptr;
  // Stays 0 on a template, whose components never wake, so the count on a copy made from one shows
  // the copy's own Awake calls.
  int awakes = 0;
  void Awake() override { ++awakes; }
  // The map turns a pointer into the source tree into its counterpart in the copy and hands back a
  // pointer to an object outside the tree unchanged. Without this step a copy would keep pointing
  // into the tree it was made from.
  void RemapReferences(const engine::CloneMap& map) override { target = map(target); }
};

// Derives from Component directly instead of Behaviour<>, and Instantiate leaves such a component
// out of the copy.
class NotCopied : public Component {};

TEST_F(ObjectTest, InstantiateCopiesATreeWithComponentsAndFields) {
  auto tmpl = engine::CreateTemplate("Brick");
  // Creation order fixes the child indices used on the copies below: Label is child 0 and Hidden
  // is child 1.
  GameObject* label = engine::CreateObject("Label", tmpl.get());
  GameObject* hidden = engine::CreateObject("Hidden", tmpl.get());
  hidden->SetActive(false);
  hidden->AddComponent<Holder>();
  auto* h = tmpl->AddComponent<Holder>();
  tmpl->AddComponent<NotCopied>();
  h->value = 42;
  h->text = "four";
  h->target = label;
  // A disabled component on an active object still gets Awake, which is why the copy is expected
  // to have enabled() false and awakes 1 together.
  h->SetEnabled(false);
  tmpl->SetTag("Brick");
  tmpl->transform.localPosition = {1, 2, 3};
  label->transform.localScale = {2, 2, 1};
  EXPECT_TRUE(tmpl->isTemplate());
  EXPECT_EQ(h->awakes, 0);
  rt.Step();
  EXPECT_EQ(h->awakes, 0);  // templates never run
  // A template is not listed among the scene's roots either, so code that walks the roots does not
  // meet it.
  EXPECT_TRUE(engine::RootObjects().empty());

  GameObject* parent = engine::CreateObject("Board");
  GameObject* copy = engine::Instantiate(*tmpl, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->name(), "Brick");
  EXPECT_EQ(copy->tag(), "Brick");
  EXPECT_EQ(copy->transform.localPosition, (engine::Vec3{1, 2, 3}));
  ASSERT_EQ(copy->childCount(), 2);
  EXPECT_EQ(copy->GetChild(0)->transform.localScale, (engine::Vec3{2, 2, 1}));
  EXPECT_FALSE(copy->GetChild(1)->activeSelf());
  auto* hc = copy->GetComponent<Holder>();
  ASSERT_NE(hc, nullptr);
  EXPECT_NE(hc, h);
  EXPECT_EQ(hc->value, 42);
  EXPECT_EQ(hc->text, "four");
  EXPECT_FALSE(hc->enabled());
  EXPECT_EQ(hc->target, copy->GetChild(0));  // remapped into the copy
  EXPECT_EQ(hc->awakes, 1);                  // awake at creation
  EXPECT_EQ(copy->GetComponent<NotCopied>(), nullptr);
  EXPECT_EQ(copy->GetChild(1)->GetComponent<Holder>()->awakes, 0);  // inactive: deferred
  // The flag says whether inactive objects are searched: true finds the holders on the copy and on
  // Hidden, false only the first. The one on the copy is disabled and is still counted, so the
  // component's own switch plays no part.
  EXPECT_EQ(copy->GetComponentsInChildren<Holder>(true).size(), 2u);
  EXPECT_EQ(copy->GetComponentsInChildren<Holder>(false).size(), 1u);
  // Copies of copies are independent.
  GameObject* second = engine::Instantiate(*copy);
  second->GetComponent<Holder>()->value = 7;
  EXPECT_EQ(hc->value, 42);
  EXPECT_EQ(h->value, 42);
  EXPECT_EQ(second->parent(), nullptr);
  // The source here is itself a copy, so the reference has to move from the first copy's label to
  // the second's.
  EXPECT_EQ(second->GetComponent<Holder>()->target, second->GetChild(0));
}

// Final component type: GetComponent matches it by exact type.
class Marker final : public engine::Behaviour<Marker> {};

TEST_F(ObjectTest, InstantiateRemapsEveryReferenceOfALargeTree) {
  // More objects and components than a small copy keeps inline.
  auto tmpl = engine::CreateTemplate("Row");
  std::vector<GameObject*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(engine::CreateObject("Cell" + std::to_string(i), tmpl.get()));
  for (int i = 0; i < 7; ++i) {
    auto* h = cells[static_cast<std::size_t>(i)]->AddComponent<Holder>();
    h->value = i;
    // The references form a ring: cell 0 points to cell 1, and cell 6 to (6 + 1) % 7 = 0. Most of
    // them therefore point at a cell that comes later in the tree, so remapping works only once
    // every object has its counterpart.
    h->target = cells[static_cast<std::size_t>((i + 1) % 7)];
  }
  auto* outside = engine::CreateObject("Outside");
  tmpl->AddComponent<Holder>()->target = outside;
  tmpl->AddComponent<Marker>();

  GameObject* copy = engine::Instantiate(*tmpl);
  ASSERT_EQ(copy->childCount(), 7);
  for (int i = 0; i < 7; ++i) {
    auto* h = copy->GetChild(i)->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->value, i);
    EXPECT_EQ(h->target, copy->GetChild((i + 1) % 7)) << i;
    EXPECT_EQ(h->awakes, 1);
  }
  EXPECT_EQ(copy->GetComponent<Holder>()->target, outside);  // outside the tree: kept
  Marker* marker = copy->GetComponent<Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_NE(marker, tmpl->GetComponent<Marker>());
  engine::Destroy(marker);
  EXPECT_EQ(copy->GetComponent<Marker>(), nullptr);  // a destroyed component is not found
}

TEST_F(ObjectTest, FindResolvesPathsAndSkipsInactive) {
  GameObject* canvas = engine::CreateObject("Canvas");
  GameObject* panel = engine::CreateObject("Panel", canvas);
  GameObject* button = engine::CreateObject("Button", panel);
  GameObject* off = engine::CreateObject("Off", canvas);
  GameObject* underOff = engine::CreateObject("Deep", off);
  off->SetActive(false);
  button->SetTag("Player");

  struct Case {
    const char* path;
    GameObject* expected;
  };
  // A bare name matches at any depth, so "Button" is found under Panel. A path with a slash starts
  // at a root, with or without a leading slash, so "Panel/Button" fails. An inactive object hides
  // itself and everything below it.
  const Case global[] = {
      {"Canvas", canvas},      {"Button", button},        {"Canvas/Panel/Button", button},
      {"/Canvas/Panel", panel}, {"Panel/Button", nullptr}, {"Off", nullptr},
      {"Deep", nullptr},       {"Canvas/Off/Deep", nullptr}, {"Missing", nullptr},
      {"", nullptr},
  };
  for (const Case& c : global) EXPECT_EQ(engine::Find(c.path), c.expected) << c.path;
  // Find on an object starts at its direct children and does not search deeper for a bare name, so
  // "Button" fails. Unlike the global lookup it also goes through inactive objects: "Off/Deep" is
  // found.
  const Case below[] = {
      {"Panel", panel}, {"Panel/Button", button}, {"Off/Deep", underOff}, {"Button", nullptr}, {"Panel/Nope", nullptr},
  };
  for (const Case& c : below) EXPECT_EQ(canvas->Find(c.path), c.expected) << c.path;
  EXPECT_EQ(engine::FindWithTag("Player"), button);
  button->SetActive(false);
  EXPECT_EQ(engine::FindWithTag("Player"), nullptr);
}

TEST_F(ObjectTest, ActiveInHierarchyFollowsParentsAndReparenting) {
  GameObject* a = engine::CreateObject("A");
  GameObject* b = engine::CreateObject("B", a);
  GameObject* other = engine::CreateObject("Other");
  b->AddComponent<Probe>("b");
  Take();
  a->SetActive(false);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_EQ(Take(), (Trace{"b.OnDisable"}));
  // b was already disabled through its parent, so turning off its own switch records nothing. It
  // does keep b off when the parent comes back.
  b->SetActive(false);
  a->SetActive(true);
  EXPECT_EQ(Take(), Trace{});  // b itself is still off
  b->SetActive(true);
  EXPECT_EQ(Take(), (Trace{"b.OnEnable"}));
  a->SetActive(false);
  Take();
  // Moving b under an active parent activates it.
  b->SetParent(other);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_EQ(Take(), (Trace{"b.OnEnable"}));
  EXPECT_EQ(a->childCount(), 0);
  b->SetParent(nullptr);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(engine::RootObjects().size(), 3u);
  // No cycles.
  a->SetParent(b);
  // a is a child of b at this point, so the call is refused and b stays a root.
  b->SetParent(a);
  EXPECT_EQ(b->parent(), nullptr);
}

// A probe that acts in its OnEnable.
class EnableProbe : public Probe {
 public:
  using Probe::Probe;
  std::function<void()> onEnable;
  void OnEnable() override {
    // Recorded before the callback acts, so "first.OnEnable" precedes the OnDisable that the
    // callback brings about.
    Probe::OnEnable();
    if (onEnable) onEnable();
  }
};

TEST_F(ObjectTest, AnOnEnableThatSwitchesOffOrMovesAnAncestorStopsTheActivation) {
  GameObject* root = engine::CreateObject("Root");
  GameObject* first = engine::CreateObject("First", root);
  GameObject* second = engine::CreateObject("Second", root);
  GameObject* shelf = engine::CreateObject("Shelf");
  auto* switcher = first->AddComponent<EnableProbe>("first");
  first->AddComponent<Probe>("first2");
  second->AddComponent<Probe>("second");
  shelf->SetActive(false);
  root->SetActive(false);
  Take();
  // Switching the root off from the first OnEnable: nothing after it is enabled.
  switcher->onEnable = [root] { root->SetActive(false); };
  root->SetActive(true);
  // first was already enabled and so gets the matching OnDisable at once. first2 and second were
  // not reached, and a component that was not enabled gets no OnDisable.
  EXPECT_EQ(Take(), (Trace{"first.OnEnable", "first.OnDisable"}));
  // Moving the root under an inactive object does the same.
  switcher->onEnable = [root, shelf] { root->SetParent(shelf); };
  // The previous callback left the root switched off, so this call starts a fresh activation walk.
  root->SetActive(true);
  EXPECT_FALSE(second->activeInHierarchy());
  EXPECT_EQ(Take(), (Trace{"first.OnEnable", "first.OnDisable"}));
  // A callback that changes nothing above lets the walk go on.
  switcher->onEnable = [shelf] { shelf->SetActive(false); };
  // Switched off before it leaves the shelf, so that returning to the top level does not activate
  // the tree; the SetActive(true) below starts the walk that is checked.
  root->SetActive(false);
  root->SetParent(nullptr);
  Take();
  root->SetActive(true);
  EXPECT_EQ(Take(), (Trace{"first.OnEnable", "first2.OnEnable", "second.OnEnable"}));
}

TEST_F(ObjectTest, TransformDerivesWorldPositions) {
  GameObject* parent = engine::CreateObject("P");
  GameObject* child = engine::CreateObject("C", parent);
  // The child's local position is scaled, then rotated, then moved: (1, 0) times 2 is (2, 0),
  // turned by 90 degrees it is (0, 2), and with the parent's (10, 0) added it is (10, 2).
  parent->transform.localPosition = {10, 0, 0};
  parent->transform.localScale = {2, 2, 1};
  parent->transform.localEulerAngles = {0, 0, 90};
  child->transform.localPosition = {1, 0, 0};
  engine::Vec3 w = child->transform.position();
  EXPECT_NEAR(w.x, 10.0f, 1e-4f);
  EXPECT_NEAR(w.y, 2.0f, 1e-4f);
  EXPECT_NEAR(child->transform.worldRotationZ(), 90.0f, 1e-4f);
  // The same steps backwards: (10, 4) minus (10, 0) is (0, 4), turned back by 90 degrees it is (4,
  // 0), and divided by the scale of 2 it is (2, 0).
  child->transform.SetPosition({10, 4, 0});
  EXPECT_NEAR(child->transform.localPosition.x, 2.0f, 1e-4f);
  EXPECT_NEAR(child->transform.localPosition.y, 0.0f, 1e-4f);
  // worldPositionStays keeps the world position across a reparent.
  child->SetParent(nullptr, true);
  EXPECT_NEAR(child->transform.localPosition.x, 10.0f, 1e-4f);
  EXPECT_NEAR(child->transform.localPosition.y, 4.0f, 1e-4f);
  // The parent's scale of 2 is folded into the child's own 1, so its world size survives the move
  // as well.
  EXPECT_NEAR(child->transform.localScale.x, 2.0f, 1e-4f);
}

TEST_F(ObjectTest, SceneLoadKeepsDontDestroyOnLoadRoots) {
  int built = 0;
  engine::SceneManager::Register("Game/Next", [&] {
    ++built;
    engine::CreateObject("NextRoot")->AddComponent<Probe>("next");
  });
  GameObject* keep = engine::CreateObject("Manager");
  GameObject* keepChild = engine::CreateObject("ManagerChild", keep);
  engine::DontDestroyOnLoad(keepChild);  // marks the root
  keep->AddComponent<Probe>("keep");
  engine::CreateObject("Level")->AddComponent<Probe>("level");
  rt.Step();
  Take();
  engine::SceneManager::LoadScene("Game/Next");
  EXPECT_EQ(built, 0);  // at the end of the frame
  rt.Step();
  EXPECT_EQ(built, 1);
  EXPECT_EQ(engine::SceneManager::activeScene(), "Game/Next");
  // The load comes after the frame's last LateUpdate: the old roots are torn down first, then the
  // scene's function builds the new ones. next has woken but not started, since Start belongs to
  // the following frame.
  EXPECT_EQ(Take(), (Trace{"keep.Update", "level.Update", "keep.LateUpdate", "level.LateUpdate", "level.OnDisable",
                           "level.OnDestroy", "next.Awake", "next.OnEnable"}));
  EXPECT_NE(engine::Find("Manager"), nullptr);
  EXPECT_NE(engine::Find("NextRoot"), nullptr);
  EXPECT_EQ(engine::Find("Level"), nullptr);
  // An unknown scene changes nothing.
  engine::SceneManager::LoadScene("Nope");
  rt.Step();
  EXPECT_EQ(engine::SceneManager::activeScene(), "Game/Next");
  EXPECT_EQ(built, 1);
  // Loads without waiting for a Step, even though the scene is already the active one. The old
  // NextRoot is replaced, so the roots are Manager and one new NextRoot.
  engine::SceneManager::LoadSceneNow("Game/Next");
  EXPECT_EQ(built, 2);
  EXPECT_EQ(engine::RootObjects().size(), 2u);
}

TEST(RuntimeTeardown, QuitNoticesThenDestroyOnTeardown) {
  struct Quitter : Component {
    // The counters live outside the runtime's scope, because OnDestroy runs while the runtime is
    // being torn down and the component can't be read afterwards.
    int* quits = nullptr;
    int* destroys = nullptr;
    void OnApplicationQuit() override { ++*quits; }
    void OnDestroy() override { ++*destroys; }
  };
  int quits = 0;
  int destroys = 0;
  {
    engine::Runtime inner;
    auto* q = engine::CreateObject("Q")->AddComponent<Quitter>();
    q->quits = &quits;
    q->destroys = &destroys;
    int frames = 0;
    // Quit is called in the third frame, so frames stays at 3 although 100 were asked for:
    // RunFrames ends early once quitting is set.
    inner.AddHook(engine::Phase::PreUpdate, [&] {
      if (++frames == 3) engine::Application::Quit();
    });
    inner.RunFrames(100);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(inner.quitting);
    // Delivers OnApplicationQuit and nothing more. The objects live on until the runtime itself is
    // destroyed at the end of the scope.
    inner.NotifyQuit();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(destroys, 0);
  }
  EXPECT_EQ(destroys, 1);
  EXPECT_EQ(engine::Runtime::Current(), nullptr);
}

TEST_F(ObjectTest, ExceptionsInCallbacksAreContained) {
  GameObject* a = engine::CreateObject("A");
  auto* p = a->AddComponent<Probe>("a");
  engine::CreateObject("B")->AddComponent<Probe>("b");
  p->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  Take();
  rt.Step();
  // The exception ends only the callback that threw it: b still updates in the same pass, and a
  // itself goes on to its LateUpdate.
  EXPECT_EQ(Take(), (Trace{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

}  // namespace
