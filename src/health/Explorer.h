// Explorer: an explosive object the player can shoot — flashes black on every hit and, with its hit points gone, blows up and kills the soldiers near it.
#pragma once

#include <string>

#include "health/BaseHealth.h"
#include "platform/math/Vec3.h"
#include "platform/resources/FieldCodec.h"
#include "platform/scene/Ref.h"
#include "platform/time/Routine.h"

namespace rl {

class MeshRenderer;

class Explorer : public BaseHealth {
public:
    static constexpr float kBlastRadius = 4.0f;
    static constexpr double kFlashSeconds = 0.1;

    float totalHealth = 80;
    TemplateRef bombTemplate;
    std::string bombSound;  // kept with the data; the explosion plays the audio manager's bombAudio
    int destroyMask = 0;

    void Awake() override;

    void TakeDamage(Vec3 location, Vec3 direction, float damage, Ref<Collider> bodyPart, Ref<GameObject> origin) override;
    void Kill();
    // The explosion: effect at the last hit, sound, camera shake, and the soldiers within reach die.
    void StartBoom();
    Routine Flash();

    float health() const { return health_; }
    const Vec3& hitPosition() const { return hitPosition_; }

private:
    float health_ = 0;
    Vec3 hitPosition_;
    Ref<MeshRenderer> mainRenderer_;
    int flashes_ = 0;  // flashes under way: the colour to go back to is taken by the first
    Color restoreColor_;
};

}  // namespace rl
