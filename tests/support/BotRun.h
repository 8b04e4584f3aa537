// Lets the bot play the current level of a run until it reports a result or the time runs out.
#pragma once

#include <optional>

#include "app/lib/GameRunner.h"
#include "app/lib/bot/AutoPlayer.h"

namespace rl::test {

inline std::optional<AutoPlayer::LevelResult> PlayLevel(GameRunner& runner, AutoPlayer& bot, int maxSeconds) {
    std::optional<AutoPlayer::LevelResult> result;
    for (int i = 0; i < 60 * maxSeconds && !result; ++i) {
        bot.Act();
        runner.Step();
        result = bot.TakeResult();
    }
    return result;
}

}  // namespace rl::test
