// EnemyWave: one wave of a segment — where its enemies spawn, where they go, what they are,
// whether the helicopter brings them, and how long after opening they appear.
#pragma once

#include <vector>

#include "enemies/EnemyBase.h"
#include "platform/resources/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace rl {

class EnemyWave : public Component {
public:
    struct EnemyModel {
        TemplateRef enemyTemplate;
        EnemyBase::ENEMY_TYPE enemyType = EnemyBase::ENEMY_TYPE::None;
        float maxHP = 0;
        float moveSpeed = 0;

        template <class F>
        static void Describe(F& f) {
            f.Field("enemyTemplate", &EnemyModel::enemyTemplate)
                .Field("enemyType", &EnemyModel::enemyType)
                .Field("maxHP", &EnemyModel::maxHP)
                .Field("moveSpeed", &EnemyModel::moveSpeed);
        }
    };

    std::vector<Ref<Transform>> enemyGenPoint;
    std::vector<Ref<Transform>> enemyPatrolPoint;
    std::vector<EnemyModel> enemyModelList;
    bool isInCop = false;
    float delayGenerate = 0;
};

}  // namespace rl
