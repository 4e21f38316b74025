// Game states and the game state manager.
//
// The application's screens are game states kept on a stack: the top state gets the simulation
// updates, the real frame time and the GUI output events; every state is drawn from bottom to
// top. The manager owns the states on its stack (a popped state is deleted; a state taken out
// with RemoveStateFromStack belongs to the caller again). Each transition is announced on the
// global event queue ("App.StateInitialized", "App.StateExited", "App.StatePushedOnStack",
// "App.StateRemovedFromStack" with the state's name as text); listeners see the announcements at
// the next delivery, after the transition has completed.
//
// R is the renderer the states draw with (X2dRenderer in the engine). A state's name is its
// class name, set by the state registry when it creates the state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CloneFactory.h"
#include "core/EventProducer.h"
#include "core/EventQueue.h"
#include "core/EventRecords.h"
#include "core/StateRegistry.h"
#include "core/StateRequest.h"

namespace Tamb::Gamebase {

template <class R>
class IGameStateManager;

template <class R>
class IGameState : public ICloneAble {
public:
    // Called right after the state was pushed with PushState.
    virtual void Init() {}
    // Called right after a pop took the state off the stack.
    virtual void Exit() {}
    virtual void Render(R* renderer) = 0;
    // Once per frame: the top state gets the frame time, the others 0.
    virtual void FrameUpdate(float /*elapsed*/) {}
    // One simulation step; only the top state is updated.
    virtual void Update() {}
    // Another state is about to be pushed above this one.
    virtual void Covered() {}
    // The state above was popped with a parameter.
    virtual void Uncovered(int /*parameter*/) { Resume(); }
    // The state above was popped.
    virtual void Resume() {}
    // The top state's chance to react to a GUI output event.
    virtual bool OnOutputEvent(const COutputEvent& /*event*/) { return false; }

    const std::string& GetName() const { return GetClassName(); }
    IGameStateManager<R>* GetManager() const { return manager_; }
    void SetManager(IGameStateManager<R>* manager) { manager_ = manager; }
    EventParameters& Parameters() { return parameters_; }
    const EventParameters& Parameters() const { return parameters_; }
    // The parameter's value, or `fallback` when it is not set.
    std::string Parameter(const std::string& key, const std::string& fallback = {}) const {
        auto it = parameters_.find(key);
        return it == parameters_.end() ? fallback : it->second;
    }

private:
    IGameStateManager<R>* manager_ = nullptr;
    EventParameters parameters_;
};

template <class R>
class IGameStateManager : public EventListener<COutputEvent> {
public:
    using State = IGameState<R>;
    using StatePtr = std::unique_ptr<State>;

    // Names the manager announces on the queue.
    static constexpr const char* kStateInitialized = "App.StateInitialized";
    static constexpr const char* kStateExited = "App.StateExited";
    static constexpr const char* kStatePushedOnStack = "App.StatePushedOnStack";
    static constexpr const char* kStateRemovedFromStack = "App.StateRemovedFromStack";
    static constexpr const char* kSendStateParam = "App.SendStateParam";

    // The queue must outlive the manager (the global queue does).
    explicit IGameStateManager(IEventQueue& queue = GetGlobalQueue()) : queue_(queue) {
        for (const char* name : EventNames()) {
            eventIds_.push_back(queue_.RegisterEvent(name));
        }
    }

    ~IGameStateManager() override {
        while (!stack_.empty()) {
            IGameStateManager::PopState();
        }
        for (std::int32_t id : eventIds_) {
            queue_.UnregisterEvent(id);
        }
    }

    IGameStateManager(const IGameStateManager&) = delete;
    IGameStateManager& operator=(const IGameStateManager&) = delete;

    // The top state handles the output event; the manager reports it handled in every case.
    bool HandleEvent(const COutputEvent& event) override {
        if (State* top = TopState()) {
            top->OnOutputEvent(event);
        }
        return true;
    }

    // Covers the top state, pushes the new one and initialises it. None does nothing.
    virtual void PushState(StatePtr state) {
        if (!state) {
            return;
        }
        if (changeDepth_ == 0) {
            if (State* top = TopState()) {
                top->Covered();
            }
        }
        State* pushed = state.get();
        stack_.push_back(std::move(state));
        pushed->SetManager(this);
        const std::string name = pushed->GetName();
        pushed->Init();
        queue_.PostEvent(kStateInitialized, name, 0, 0, 0, 0);
    }

    // Pops and deletes the top state; the new top state gets Uncovered(parameter).
    virtual void PopState(int parameter) {
        if (PopTop()) {
            if (State* top = TopState(); top != nullptr && changeDepth_ == 0) {
                top->Uncovered(parameter);
            }
        }
    }

    // Pops and deletes the top state; the new top state gets Resume.
    virtual void PopState() {
        if (PopTop()) {
            if (State* top = TopState(); top != nullptr && changeDepth_ == 0) {
                top->Resume();
            }
        }
    }

    // Replaces the top state; the state below is neither resumed nor covered. None only pops.
    virtual void ChangeState(StatePtr state) {
        ++changeDepth_;
        PopState();
        PushState(std::move(state));
        --changeDepth_;
    }

    // Puts a state on the stack without Init or Covered.
    virtual void PushStateOnStack(StatePtr state) {
        if (!state) {
            return;
        }
        State* pushed = state.get();
        pushed->SetManager(this);
        stack_.push_back(std::move(state));
        queue_.PostEvent(kStatePushedOnStack, pushed->GetName(), 0, 0, 0, 0);
    }

    // Takes a state out of the stack wherever it is and gives it back; none when it is not on
    // the stack.
    virtual StatePtr RemoveStateFromStack(State* state) {
        for (auto it = stack_.begin(); it != stack_.end(); ++it) {
            if (it->get() == state) {
                StatePtr removed = std::move(*it);
                stack_.erase(it);
                removed->SetManager(nullptr);
                queue_.PostEvent(kStateRemovedFromStack, removed->GetName(), 0, 0, 0, 0);
                return removed;
            }
        }
        return nullptr;
    }

    void UpdateTop() {
        if (State* top = TopState()) {
            top->Update();
        }
    }

    // Bottom to top. States that change the stack while they draw or update do not disturb the
    // walk: it re-reads the stack at every step.
    void RenderStates(R* renderer) {
        for (std::size_t i = 0; i < stack_.size(); ++i) {
            stack_[i]->Render(renderer);
        }
    }

    void FrameUpdateStates(float elapsed) {
        for (std::size_t i = 0; i < stack_.size(); ++i) {
            stack_[i]->FrameUpdate(i + 1 == stack_.size() ? elapsed : 0.0f);
        }
    }

    // A state request from a global event ("App.ChangeState" and its kin). A non-zero first
    // parameter or an empty text carries the state object itself (possibly none), whose
    // ownership passes to the manager; otherwise the text names a registered state. Returns
    // false when the name is not registered (a warning is reported and nothing changes).
    bool HandleStateRequest(StateRequestKind kind, const tGlobalEvent& event) {
        if (event.p1 != 0 || event.text.empty()) {
            Apply(kind, StatePtr(event.template ObjectParam<State>()));
            return true;
        }
        StateRequest request = ParseStateRequest(event.text, event.parameters);
        StatePtr state = CreateState(request.name);
        if (!state) {
            WarnUnregisteredState(kind, event.text);
            return false;
        }
        state->Parameters() = std::move(request.parameters);
        Apply(kind, std::move(state));
        return true;
    }

    // The first parameter of a request event that carries the state itself; the manager that
    // handles the event takes it over.
    static std::intptr_t ToEventParam(StatePtr state) {
        return tGlobalEvent::FromObject<State>(state.release());
    }

    // A new state of the registered name, or none when the name is unknown or names
    // something that is no state.
    static StatePtr CreateState(const std::string& name) {
        std::unique_ptr<ICloneAble> object = StateRegistry().Create(name);
        if (auto* state = dynamic_cast<State*>(object.get())) {
            object.release();
            return StatePtr(state);
        }
        return nullptr;
    }

    State* TopState() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    // Bottom first; none past the top.
    State* StateAt(std::size_t index) const {
        return index < stack_.size() ? stack_[index].get() : nullptr;
    }
    std::size_t StateCount() const { return stack_.size(); }
    int ChangeDepth() const { return changeDepth_; }
    IEventQueue& Queue() const { return queue_; }

private:
    static std::vector<const char*> EventNames() {
        return {kStateInitialized, kStateExited, kStatePushedOnStack, kStateRemovedFromStack,
                kSendStateParam};
    }

    void Apply(StateRequestKind kind, StatePtr state) {
        switch (kind) {
            case StateRequestKind::Change:
                ChangeState(std::move(state));
                break;
            case StateRequestKind::Push:
                PushState(std::move(state));
                break;
            case StateRequestKind::PushOnStack:
                PushStateOnStack(std::move(state));
                break;
        }
    }

    // Takes the top state off, tells it and deletes it; false on an empty stack.
    bool PopTop() {
        if (stack_.empty()) {
            return false;
        }
        StatePtr top = std::move(stack_.back());
        stack_.pop_back();
        top->Exit();
        queue_.PostEvent(kStateExited, top->GetName(), 0, 0, 0, 0);
        return true;
    }

    IEventQueue& queue_;
    std::vector<StatePtr> stack_;
    std::vector<std::int32_t> eventIds_;
    int changeDepth_ = 0;
};

}  // namespace Tamb::Gamebase
