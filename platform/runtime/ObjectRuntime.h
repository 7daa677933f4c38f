#pragma once
#include <vector>

class Component;

// The frame loop's view of the object tree: which behaviours run this frame, deferred destroys, and
// the release of destroyed objects' memory once nothing can still be walking over them.
class ObjectRuntime {
public:
    // The enabled components on active objects of every loaded scene, in tree order.
    static void CollectBehaviours(std::vector<Component*>& out);
    static void RunStartHooks(const std::vector<Component*>& behaviours);
    static void RunUpdateHooks(const std::vector<Component*>& behaviours);
    static void RunLateUpdateHooks(const std::vector<Component*>& behaviours);
    static void QueueDestroy(class Object* object);
    static void FlushDestroys();
    static void CollectGarbage();
    static int LiveObjectCount();
};
