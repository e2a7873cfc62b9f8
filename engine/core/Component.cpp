/*
 * Connects a component to its world: enabling and disabling, coroutines, timers and calls by name.
 * The component holds only its own flags; sequences and timers live in the world's scheduler,
 * which receives this component as their owner so they can be stopped or cancelled per owner.
 * Named calls go through the TypeInfo of the actual class, where an operation is found by its name
 * and argument count. Apart from SetEnabled and isActiveAndEnabled, which check for an owner,
 * these calls reach the world through the owning GameObject and so need one.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace ht {

const TypeInfo& Component::StaticType() {
    static const TypeInfo info("Component");
    return info;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_) return;
    world().NoteStructureChanged();
    if (enabled) {
        // Under an inactive object only the flag changes; GameObject::PropagateActive hands the
        // component to the world once the object becomes active.
        if (owner_->activeInHierarchy()) world().ActivateComponent(*this);
    } else {
        world().DeactivateComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

CoroutineId Component::StartCoroutine(Coroutine c) {
    if (!isActiveAndEnabled()) {
        Log::Warn("{}.{}: a sequence was started while inactive and does not run",
                  owner_ ? owner_->name : "?", Type().Name());
        // The sequence was passed by value, so its frame is destroyed on return without running a
        // single step.
        return 0;
    }
    return world().scheduler().Start(this, std::move(c));
}

void Component::StopCoroutine(CoroutineId id) {
    world().scheduler().Stop(id);
}
void Component::StopAllCoroutines() {
    world().scheduler().StopAll(this);
}

void Component::Invoke(std::string_view operation, double delay) {
    InvokeRepeating(operation, delay, 0);
}

void Component::InvokeRepeating(std::string_view operation, double delay, double rate) {
    // The name is resolved now, with zero arguments, so an unknown operation is reported here and
    // not when the delay ends. The timer keeps the found entry and does no second lookup.
    const OperationInfo* op = Type().FindOperation(operation, 0);
    if (!op) {
        Log::Error("{}.{}: no operation '{}' to call later", owner_ ? owner_->name : "?", Type().Name(),
                   operation);
        return;
    }
    world().scheduler().AddTimer(this, std::string(operation), delay, rate, TimeKind::Game,
                                 [this, op] { op->invoke(*this, {}); });
}

void Component::CancelInvoke(std::string_view operation) {
    world().scheduler().CancelTimers(this, operation);
}
void Component::CancelInvoke() {
    world().scheduler().CancelTimers(this, "");
}
bool Component::IsInvoking(std::string_view operation) const {
    return world().scheduler().HasTimer(this, operation);
}

void Component::After(double delay, std::function<void()> fn, TimeKind kind, std::string name) {
    world().scheduler().AddTimer(this, std::move(name), delay, 0, kind, std::move(fn));
}

bool Component::CallOperation(std::string_view operation, const std::vector<Value>& args) {
    const OperationInfo* op = Type().FindOperation(operation, static_cast<int>(args.size()));
    if (!op) return false;
    return op->invoke(*this, args);
}

}  // namespace ht
