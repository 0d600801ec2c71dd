/*
 * Forwards a component's timers, routines and service lookups to its scene and, through that, to
 * the engine. Each call goes through owner_, which is null until the component is attached to an
 * object, so none of them may be used in a constructor.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace bh {

Engine& Component::engine() const { return owner_->scene().engine(); }

void Component::invoke(const std::string& op, float delaySeconds) { scene().schedule(this, op, delaySeconds); }
void Component::cancelInvoke(const std::string& op) { scene().cancel(this, op); }
bool Component::isInvoking(const std::string& op) const { return scene().isScheduled(this, op); }
void Component::startRoutine(std::function<bool()> step) { scene().startRoutine(this, std::move(step)); }

const Time& Component::time() const { return engine().time(); }
Input& Component::input() const { return engine().input(); }
Prefs& Component::prefs() const { return engine().prefs(); }
Log& Component::log() const { return engine().log(); }
Random& Component::random() const { return engine().random(); }
// Negative scales are raised to 0, at which physics steps stop: -1 becomes 0, while 0.5 is kept.
void Component::setTimeScale(float s) const { engine().time().timeScale = s < 0 ? 0 : s; }

GameObject* Component::find(const std::string& name) const { return scene().find(name); }
void Component::destroy(GameObject* o, float delaySeconds) const { scene().destroy(o, delaySeconds); }
bool Component::loadScene(int buildIndex) const { return engine().requestLoadScene(buildIndex); }

}  // namespace bh
