/*
 * Runs the game loop and owns the objects in it, from creation to deletion. Frame drives the
 * passes over live components; queued destruction and requested scene changes wait for its end,
 * when no pass is walking the lists. A component goes through Activate to Awake and OnEnable,
 * waits in pendingStart_ for Start, and only then enters updates_. Build batches hold activation
 * back in activationQueue_, and a load that builds ahead parks its own in heldActivation_ until
 * SwitchScene wakes it. These queues hold weak references, so an entry whose target is gone is
 * skipped.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/core/Background.h"
#include "engine/core/Log.h"

namespace engine {

// A seed of 0 means none was given: the clock seeds the generator then, and runs differ. One
// runtime at a time may exist, because Current hands out the single current_.
Runtime::Runtime(Settings settings)
    : settings_(settings),
      random_(settings.seed
                  ? settings.seed
                  : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {
    if (current_) {
        Log::Error("a second runtime was created while one exists");
        std::abort();
    }
    current_ = this;
    time_.fixedDeltaTime = settings.fixedDeltaTime;
}

// current_ is cleared last, so hooks run by the flush can still call Current, and systems_
// outlives the objects.
Runtime::~Runtime() {
    shuttingDown_ = true;
    // Every object goes with its hooks, so systems (still alive) see colliders, sources etc. leave.
    for (const auto& o : objects_)
        if (!o->transform().parent()) QueueDestroy(o.get());
    FlushDestroyed();
    scheduler_.StopAll();
    objects_.clear();
    systems_.clear();
    current_ = nullptr;
}

Runtime& Runtime::Current() {
    if (!current_) {
        Log::Error("no runtime exists");
        std::abort();
    }
    return *current_;
}

// One frame, in this order:
//   1. systems' BeginFrame (input is polled)
//   2. fixed steps: the frame's scaled time is added to an accumulator and spent in steps of
//      fixedDeltaTime (at most maxFixedStepsPerFrame): pending Starts, every FixedUpdate, then
//      each system's FixedStep (one physics step, then its trigger enter/stay/exit events)
//   3. pending Starts, then every Update
//   4. timed sequences and delayed calls whose waits have passed
//   5. every LateUpdate
//   6. systems' Render
//   7. end of frame: marked objects are destroyed, then a requested scene switch happens
//   8. systems' EndFrame
// Components that appear during a pass take part from the next pass on.
void Runtime::Frame(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += unscaledDelta;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a one-second stall
    // advances time by 0.2, while unscaledTime gets the full second.
    t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime * 0.8f + t.deltaTime * 0.2f;

    for (auto& s : systems_) s->BeginFrame();

    accumulator_ += t.deltaTime;
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries about 0.01 over. The 1e-9
    // lets a sum that falls short by rounding alone still count as a full step.
    while (accumulator_ + 1e-9 >= t.fixedDeltaTime && steps < settings_.maxFixedStepsPerFrame) {
        t.inFixedStep = true;
        RunPendingStarts();
        RunPass([](Component* c) { c->FixedUpdate(); });
        for (auto& s : systems_) s->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
        accumulator_ -= t.fixedDeltaTime;
        ++steps;
    }
    // At the cap, time still owed beyond one step is dropped; otherwise a slow frame would leave a
    // backlog that keeps later frames at the cap.
    if (steps == settings_.maxFixedStepsPerFrame)
        accumulator_ = std::min<double>(accumulator_, t.fixedDeltaTime);

    RunPendingStarts();
    RunPass([](Component* c) { c->Update(); });
    scheduler_.ResumeDue(t.time, t.unscaledTime, t.frameCount);
    RunPass([](Component* c) { c->LateUpdate(); });
    for (auto& s : systems_) s->Render();

    FlushDestroyed();
    ProcessSceneRequests();
    for (auto& s : systems_) s->EndFrame();
}

template <typename Hook>
void Runtime::RunPass(Hook hook) {
    // The count is taken first and entries are reached by index, since a hook may append to
    // updates_ and move its storage. A component removed by a hook leaves a null, which keeps the
    // other slots valid until the compaction after the pass.
    const size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updates_[i];
        if (c) hook(c);
    }
    CompactUpdates();
}

// Closes the gaps in place and keeps the order: A, null, C becomes A, C, and C's slot goes from 2
// to 1. out never passes the read position, so nothing unread is overwritten.
void Runtime::CompactUpdates() {
    if (!updatesDirty_) return;
    size_t out = 0;
    for (Component* c : updates_) {
        if (!c) continue;
        c->updateSlot_ = static_cast<int>(out);
        updates_[out++] = c;
    }
    updates_.resize(out);
    updatesDirty_ = false;
}

void Runtime::AddToUpdates(Component* c) {
    // A slot of 0 or more means already listed, so a second call cannot make the component update
    // twice per pass.
    if (c->updateSlot_ >= 0) return;
    c->updateSlot_ = static_cast<int>(updates_.size());
    updates_.push_back(c);
}

void Runtime::RemoveFromUpdates(Component* c) {
    if (c->updateSlot_ < 0) return;
    updates_[static_cast<size_t>(c->updateSlot_)] = nullptr;
    c->updateSlot_ = -1;
    updatesDirty_ = true;
}

void Runtime::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Ref<Component>> batch;
    // Swapping first leaves anything a Start queues for the next call. A component disabled and
    // enabled again while it waits may be listed twice; started_ lets only the first entry
    // through.
    batch.swap(pendingStart_);
    for (const auto& ref : batch) {
        Component* c = ref.Get();
        if (!c || c->started_ || !c->live_ || c->destroyPending_) continue;
        c->started_ = true;
        c->Start();
        if (c->live_ && !c->destroyPending_) AddToUpdates(c);
    }
}

// Brings a component as far as its state allows; awoken_ and live_ stop repeated hooks when it is
// called again. Awake needs only an active object, while OnEnable also needs enabled_. Each flag
// is set before its hook runs, so a hook that leads back here is not run twice.
void Runtime::Activate(Component* c) {
    if (c->destroyPending_) return;
    if (buildDepth_ > 0) {
        QueueActivation(c);
        return;
    }
    if (!c->owner_->activeInHierarchy()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have deactivated the object or disabled the component.
        if (!c->owner_->activeInHierarchy() || c->destroyPending_) return;
    }
    if (c->enabled_ && !c->live_) {
        c->live_ = true;
        c->OnEnable();
        if (!c->live_) return;
        if (c->started_)
            AddToUpdates(c);
        else
            pendingStart_.emplace_back(c);
    }
}

void Runtime::Deactivate(Component* c) {
    if (!c->live_) return;
    // live_ and the slot go before OnDisable, so a nested call returns at once and no pass reaches
    // the component meanwhile.
    c->live_ = false;
    RemoveFromUpdates(c);
    c->OnDisable();
}

void Runtime::EndBuild() {
    if (buildDepth_ <= 0) return;
    if (--buildDepth_ > 0) return;
    // Activation may create more objects (outside any batch now), which activate at once.
    std::vector<Ref<Component>> queue;
    queue.swap(activationQueue_);
    for (const auto& ref : queue)
        if (Component* c = ref.Get()) Activate(c);
}

GameObject* Runtime::NewObject(const std::string& name) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, name)));
    return objects_.back().get();
}

void Runtime::QueueDestroy(GameObject* o) {
    if (!o || o->destroyPending_) return;
    // Mark the whole subtree so lookups skip it for the rest of the frame.
    std::vector<GameObject*> stack{o};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyPending_ = true;
        for (Transform* child : g->transform().children()) stack.push_back(&child->gameObject());
    }
    // Only the top is queued, since DestroyNow walks the subtree again and so also takes children
    // attached after the marking.
    destroyQueue_.emplace_back(o);
}

void Runtime::QueueDestroy(Component* c) {
    if (!c || c->destroyPending_) return;
    c->destroyPending_ = true;
    c->owner_->ComponentsChanged();
    componentDestroyQueue_.emplace_back(c);
}

void Runtime::DestroyComponentNow(Component* c) {
    Deactivate(c);
    for (SequenceHandle h : c->sequences_) scheduler_.Stop(h);
    c->sequences_.clear();
    if (c->awoken_) c->OnDestroy();
    GameObject* owner = c->owner_;
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // The component is moved out before the erase, so it is freed only after its owner's list
        // no longer holds it.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
        owner->ComponentsChanged();
    }
}

void Runtime::DestroyNow(GameObject* o) {
    // Disable the subtree first (parents before children), then tell every component.
    if (o->activeInHierarchy()) o->PropagateActivation(false);
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{o};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        for (Transform* child : g->transform().children()) stack.push_back(&child->gameObject());
    }
    for (GameObject* g : subtree) {
        // Indexed because a hook may add components to this list while it runs.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            for (SequenceHandle h : c->sequences_) scheduler_.Stop(h);
            c->sequences_.clear();
            Deactivate(c);
            if (c->awoken_) {
                c->awoken_ = false;  // OnDestroy once
                c->OnDestroy();
            }
        }
    }
    if (Transform* p = o->transform().parent()) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &o->transform()), siblings.end());
        o->transform_.parent_ = nullptr;
    }
    // Delete children first so nothing points at a freed parent while it goes.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        // The children were freed earlier in this reverse walk, so the pointers to them are
        // dropped first.
        g->transform_.children_.clear();
        g->ComponentsChanged();
        g->components_.clear();
        g->ComponentsChanged();
        auto& slot = objects_[g->slot_];
        // Only emptied, not erased: erasing would shift the slots that the remaining deletions of
        // this round index by.
        slot.reset();
    }
}

void Runtime::FlushDestroyed() {
    bool removed = false;
    // Hooks run during destruction may queue more of it, so rounds repeat until both queues are
    // empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (const auto& ref : comps)
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyQueue_);
        // Slots must be current before DestroyNow indexes objects_.
        for (size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i]) objects_[i]->slot_ = i;
        for (const auto& ref : objs) {
            if (GameObject* o = ref.Get()) {
                DestroyNow(o);
                removed = true;
            }
        }
        if (removed) {
            objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
            removed = false;
        }
    }
    CompactUpdates();
}

void Runtime::RegisterScene(const std::string& name, SceneManager::Builder builder) {
    // A plain builder becomes a staged scene with nothing but build, so both kinds load by one
    // path.
    scenes_[name] = [builder = std::move(builder)] { StagedScene s;
        s.build = builder;
        return s;
    };
}
void Runtime::RegisterStagedScene(const std::string& name, SceneManager::StagedBuilder builder) {
    scenes_[name] = std::move(builder);
}

void Runtime::RequestScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("no scene named \"" + name + "\"");
        return;
    }
    // Kept until the end of the frame; a later request before then replaces it.
    pendingScene_ = name;
}

std::shared_ptr<AsyncOperation> Runtime::RequestSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("no scene named \"" + name + "\"");
        return nullptr;
    }
    pendingAsync_ = std::make_shared<AsyncOperation>();
    pendingAsync_->sceneName = name;
    if (pendingWork_.valid()) pendingWork_.wait();  // a replaced load's worker finishes first
    DropHeld();
    pendingSteps_ = scenes_.at(name)();
    pendingStepsDone_ = 0;
    pendingBuildsDone_ = 0;
    // Each load gets its own counter, shared with its worker, so a replaced load's count cannot
    // leak into this one.
    pendingWorkDone_ = std::make_shared<std::atomic<size_t>>(0);
    pendingBackgroundNext_ = 0;
    if (!pendingSteps_.background.empty() && kHasThreads) {
        pendingWork_ = RunInBackground([tasks = pendingSteps_.background, done = pendingWorkDone_] {
            for (const auto& task : tasks) {
                if (task) task();
                ++*done;
            }
        });
    }
    return pendingAsync_;
}

void Runtime::ProcessSceneRequests() {
    if (!pendingScene_.empty()) {
        std::string name;
        name.swap(pendingScene_);
        if (pendingAsync_ && pendingAsync_->sceneName != name) DropHeld();  // that load is overtaken
        SwitchScene(name);
        return;
    }
    if (!pendingAsync_) return;
    AsyncOperation& op = *pendingAsync_;
    const size_t steps = pendingSteps_.prepare.size();
    const size_t builds = pendingSteps_.buildAhead.size();
    const size_t total = steps + builds + pendingSteps_.background.size();
    if (!kHasThreads) RunBackgroundStep(settings_.waitForLoadWork);
    const bool workDone = BackgroundDone();
    if (pendingStepsDone_ < steps) {
        // One step per frame, so no frame carries the whole load.
        auto step = pendingSteps_.prepare[pendingStepsDone_];
        ++pendingStepsDone_;
        if (step) step();
    } else if (pendingBuildsDone_ < builds && (workDone || settings_.waitForLoadWork)) {
        // Objects come once the background work is done: a build may use what it made.
        if (settings_.waitForLoadWork && pendingWork_.valid()) pendingWork_.wait();
        auto step = pendingSteps_.buildAhead[pendingBuildsDone_];
        ++pendingBuildsDone_;
        if (step) BuildAhead(step);
    }
    if (settings_.waitForLoadWork && pendingStepsDone_ == steps && pendingWork_.valid()) pendingWork_.wait();
    const size_t finished =
        pendingStepsDone_ + pendingBuildsDone_ + (pendingWorkDone_ ? pendingWorkDone_->load() : 0);
    const bool allWorkDone = BackgroundDone();
    if (finished < total || !allWorkDone) {
        // With one prepare step, two builds and one background task, two finished give 0.9 * 2 / 4
        // = 0.45.
        op.progress = 0.9f * static_cast<float>(finished) / static_cast<float>(total);
        return;
    }
    if (pendingWork_.valid()) pendingWork_.get();
    if (op.progress < 0.9f) {
        op.progress = 0.9f;  // everything prepared: ready at this poll
        return;
    }
    // The load waits here at 0.9, polled once a frame, until the caller allows the switch.
    if (!op.allowSceneActivation) return;
    // The members are emptied before the switch, so a hook in it can request another load without
    // having it overwritten.
    auto done = std::move(pendingAsync_);
    StagedScene prepared = std::move(pendingSteps_);
    pendingSteps_ = {};
    SwitchScene(done->sceneName, &prepared);
    done->progress = 1;
    done->isDone = true;
}

bool Runtime::BackgroundDone() const {
    if (pendingWork_.valid()) return pendingWork_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    return kHasThreads || pendingBackgroundNext_ >= pendingSteps_.background.size();
}

void Runtime::RunBackgroundStep(bool all) {
    // Without threads the load's background work runs here, one task a frame (all of them
    // when the run waits for load work anyway).
    const auto& tasks = pendingSteps_.background;
    while (pendingBackgroundNext_ < tasks.size()) {
        if (const auto& task = tasks[pendingBackgroundNext_++]) task();
        // An empty task is skipped but still counted, or finished would never reach total.
        ++*pendingWorkDone_;
        if (!all) break;
    }
}

void Runtime::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("no scene named \"" + name + "\"");
        return;
    }
    SwitchScene(name);
}

void Runtime::BuildAhead(const std::function<void()>& step) {
    const size_t before = objects_.size();
    ++buildDepth_;  // nothing made here wakes until the switch
    // This swap makes Activate queue into what becomes heldActivation_; the second one gives the
    // ordinary queue back.
    activationQueue_.swap(heldActivation_);
    step();
    activationQueue_.swap(heldActivation_);
    --buildDepth_;
    for (size_t i = before; i < objects_.size(); ++i)
        if (objects_[i] && !objects_[i]->transform().parent()) heldRoots_.emplace_back(objects_[i].get());
}

// Forgets the parked activations and queues the built-ahead roots, which are gone after the next
// FlushDestroyed.
void Runtime::DropHeld() {
    heldActivation_.clear();
    for (const auto& ref : heldRoots_)
        if (GameObject* o = ref.Get()) QueueDestroy(o);
    heldRoots_.clear();
}

void Runtime::SwitchScene(const std::string& name, StagedScene* prepared) {
    StagedScene fresh;
    // Without a prepared scene every stage runs here on the calling thread, and objects held for
    // another load are given up.
    if (!prepared) {
        DropHeld();
        fresh = scenes_.at(name)();
        for (auto& step : fresh.prepare)
            if (step) step();
        for (auto& task : fresh.background)
            if (task) task();
        prepared = &fresh;
    }
    for (auto& s : systems_) s->BeforeSceneUnload();
    std::vector<GameObject*> held;
    for (const auto& ref : heldRoots_)
        if (GameObject* o = ref.Get()) held.push_back(o);
    // Only roots are tested, since children go with theirs. Roots built ahead and roots marked
    // dontDestroyOnLoad_ stay.
    for (const auto& o : objects_)
        if (o && !o->transform().parent() && !o->dontDestroyOnLoad_ &&
            std::find(held.begin(), held.end(), o.get()) == held.end())
            QueueDestroy(o.get());
    FlushDestroyed();
    activeScene_ = name;
    {
        BuildScope batch;
        // Held components wake first, in the order they were made, then the build's own.
        std::vector<Ref<Component>> waiting;
        waiting.swap(heldActivation_);
        // From here the held objects belong to the scene, so a later DropHeld must not find them.
        heldRoots_.clear();
        waiting.insert(waiting.end(), activationQueue_.begin(), activationQueue_.end());
        activationQueue_.swap(waiting);
        // An immediate load makes the build-ahead part here, in the same batch.
        if (prepared == &fresh)
            for (auto& step : fresh.buildAhead)
                if (step) step();
        if (prepared->build) prepared->build();
    }
    for (auto& s : systems_) s->AfterSceneLoad();
}

}  // namespace engine
