#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class GameObject;
class ObjectTemplate;
class Transform;

// Inactive copies of one object template kept under the pool's object, handed out and taken back
// instead of being created and destroyed each time.
//
// Auto-return mode (the default): objects never leave the list; an inactive one is free, and the
// user returns an object by deactivating it. Otherwise Get() takes the object off the list and
// Return() puts it back (or destroys it once the pool holds m_count objects).
class WzObjectPool : public Component {
public:
    std::shared_ptr<const ObjectTemplate> m_template;
    int m_count { 0 };
    int m_step { 5 };
    bool m_autoReturn { true };
    // Auto-return: when every object is in use, hand out the first one again instead of growing.
    bool m_visual { false };
    std::vector<Handle<GameObject>> m_list;

    // None (and an error in the log) when the pool has nothing to give and cannot grow.
    GameObject* Get();
    void Return(GameObject* object);
    void CreateMore(int count, bool add);
    void ResetPool(int count, bool clear);
    void DisableAll();
    void SetUpPool(std::shared_ptr<const ObjectTemplate> objectTemplate, int count);
    // Brings the children to m_count copies named "{template}-{n}"; the editor form starts afresh.
    void SetUpPool(bool editor);
    void CreatePool() { SetUpPool(true); }
    static WzObjectPool* CreatePool(std::shared_ptr<const ObjectTemplate> objectTemplate, int count, Transform* parent,
                                    bool editor);

    // The template's name, "" without a template.
    const std::string& GetTemplateName() const;
    int GetListCount() const { return int(m_list.size()); }

protected:
    void Awake() override;

private:
    GameObject* MakeCopy(const std::string* name);
    void DropFront(bool immediate);
    void Prune();
};
