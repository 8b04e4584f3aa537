/*
 * Registers a wave's fields by name so level data can fill them; GameLevelData checks the values
 * and reads them as waves open.
 */
#include "level/EnemyWave.h"

#include "platform/resources/TypeRegistry.h"

namespace rl {

RL_REGISTER_COMPONENT(EnemyWave) {
    t.Field("enemyGenPoint", &EnemyWave::enemyGenPoint)
        .Field("enemyPatrolPoint", &EnemyWave::enemyPatrolPoint)
        .Field("enemyModelList", &EnemyWave::enemyModelList)
        .Field("isInCop", &EnemyWave::isInCop)
        .Field("delayGenerate", &EnemyWave::delayGenerate);
}

}  // namespace rl
