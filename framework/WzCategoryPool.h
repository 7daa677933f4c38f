#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/PreSet.h"
#include "platform/runtime/Handle.h"

class GameObject;
class ObjectTemplate;
class WzObjectPool;

struct ObjectPoolSettings {
    int m_count { 0 };
    int m_step { 5 };
    bool m_autoReturn { true };
    bool m_visual { false };
};

// Several object pools under one object, addressed by their template's name.
class WzCategoryPool : public PreSet {
public:
    std::vector<std::shared_ptr<const ObjectTemplate>> templates;
    ObjectPoolSettings m_poolSettings { };
    std::map<std::string, Handle<WzObjectPool>, std::less<>> m_pools;

    // None (and an error in the log) for a category without a pool or a pool with nothing to give.
    GameObject* Get(const std::string& category);
    void Return(const std::string& category, GameObject* object);
    // Replaces the children with one fresh pool per template, then maps them.
    void CreatePools();
    void SetUp(bool editor) override;

    WzObjectPool* GetPool(const std::string& category) const;
};
