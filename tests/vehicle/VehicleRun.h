// A run of the bundled vehicle level, driven from the test: the frame time, the script and the
// objects of the level are at hand.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "enemies/CarWithGun.h"
#include "flow/GameManager.h"
#include "level/GameLevelData.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/scene/Scene.h"
#include "player/JeepCar.h"
#include "player/Player.h"
#include "support/RunFixture.h"

namespace rl::test {

struct VehicleRun : RunFixture {
    explicit VehicleRun(float dt = 1.0f / 60.0f) {
        options.levelFile = std::filesystem::path(RIDGELINE_SOURCE_RESOURCES) / "levels/Level5.json";
        options.dt = dt;
    }
    Scene& scene() { return *runner->scene(); }
    GameManager& game() { return *GameManager::instance.Checked(); }
    GameLevelData& level() { return *game().levelData; }
    JeepCar& jeep() { return *level().playerCar->gameObject().GetComponent<JeepCar>(); }
    void Run(int frames) { runner->RunTo(runner->frame() + frames); }
    std::vector<CarWithGun*> Cars() {
        std::vector<CarWithGun*> out;
        for (auto& e : level().enemyControlList)
            if (auto* c = dynamic_cast<CarWithGun*>(e.Get())) out.push_back(c);
        return out;
    }
    std::vector<PlayRequest> Plays(const std::string& clip) {
        std::vector<PlayRequest> out;
        if (auto* audio = dynamic_cast<SilentAudioBackend*>(scene().services().audio))
            for (auto& p : audio->plays())
                if (p.clip == clip) out.push_back(p);
        return out;
    }
    // Frames of the shots of the trace.
    std::vector<long long> ShotFrames() {
        std::vector<long long> out;
        for (auto& s : EventsOf(Trace(), "shot")) out.push_back(s["frame"]);
        return out;
    }
};

}  // namespace rl::test
