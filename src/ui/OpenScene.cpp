/*
 * Shows the animation's objects, then hands the movement to the scene's TweenSystem: two slides at
 * once, with the fade chained to the end of the second.
 */
#include "ui/OpenScene.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"

namespace rl {

void OpenScene::OpenSceneAnimation() {
    maskImg->gameObject().SetActive(true);
    bG1->gameObject().SetActive(true);
    bG2->gameObject().SetActive(true);
    root->SetActive(true);

    TweenSystem& tweens = scene().System<TweenSystem>();
    // Each piece has a sequence of its own so that both move together; appended to one sequence
    // they would run in turn.
    tweens.Play(Sequence().Append(Tween::MoveBy(*bG1, {5, -5, 0}, 1, Ease::Linear)), this);
    tweens.Play(Sequence()
                    .Append(Tween::MoveBy(*bG2, {-5, 5, 0}, 1, Ease::Linear))
                    .OnComplete([this] {
                        // Hung on bG2's sequence alone: both slides last 1 second, so bG1 has
                        // finished its way too.
                        scene().System<TweenSystem>().Play(
                            Sequence().Append(Tween::FadeColor(*maskImg, {0, 0, 0, 0}, 1)).OnComplete([this] {
                                root->SetActive(false);
                            }),
                            this);
                    }),
                this);
}

RL_REGISTER_COMPONENT(OpenScene) {
    t.Field("maskImg", &OpenScene::maskImg)
        .Field("bG1", &OpenScene::bG1)
        .Field("bG2", &OpenScene::bG2)
        .Field("root", &OpenScene::root)
        .Op("OpenSceneAnimation", &OpenScene::OpenSceneAnimation);
}

}  // namespace rl
