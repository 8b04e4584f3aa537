// What a player hears, recorded by OpenAL Soft's wave-file driver: the tap on a button, the
// soldier's footsteps in step with his walk, an enemy's burst, and a bullet going past him reach
// the speakers. The game runs in a child process of this test program,
// because OpenAL Soft reads its driver and configuration once per process.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

#include "enemies/EnemyWeapon.h"
#include "enemies/ProjectileEnemy.h"
#include "flow/GameManager.h"
#include "player/Player.h"
#include "presentation/AudioManager.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "support/RunFixture.h"

extern char** environ;

using namespace rl;
using namespace rl::test;

namespace {

constexpr const char* kChildEnv = "RIDGELINE_WAVE_CHILD_TIMES";

struct Wave {
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;  // interleaved
};

// Reads a 16-bit PCM RIFF file as the wave driver writes it.
Wave ReadWave(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wave w;
    auto u32 = [&](size_t at) { uint32_t v; std::memcpy(&v, &bytes[at], 4); return v; };
    auto u16 = [&](size_t at) { uint16_t v; std::memcpy(&v, &bytes[at], 2); return v; };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return w;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = u32(at + 4);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
            w.channels = u16(at + 10);
            w.rate = static_cast<int>(u32(at + 12));
            EXPECT_EQ(u16(at + 22), 16) << "bits per sample";
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            size_t n = std::min<size_t>(size, bytes.size() - at - 8) / 2;
            w.samples.resize(n);
            std::memcpy(w.samples.data(), &bytes[at + 8], n * 2);
            break;
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

// Root mean square of the samples from `from` seconds on for `seconds`, full scale 1.
double Rms(const Wave& w, double from, double seconds) {
    size_t a = static_cast<size_t>(std::max(0.0, from) * w.rate) * w.channels;
    size_t b = std::min(w.samples.size(), static_cast<size_t>((from + seconds) * w.rate) * w.channels);
    if (b <= a) return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += (w.samples[i] / 32768.0) * (w.samples[i] / 32768.0);
    return std::sqrt(sum / static_cast<double>(b - a));
}

}  // namespace

// How alike the loudness of `w` is to itself `lag` seconds later, over `from` to `to` seconds:
// above 0 when it rises and falls in step at that lag, below when out of step.
double EnvelopeCorrelation(const Wave& w, double from, double to, double lag) {
    constexpr double kBin = 0.01;
    std::vector<double> env;
    for (double t = from; t + kBin <= to; t += kBin) env.push_back(Rms(w, t, kBin));
    double mean = 0;
    for (double v : env) mean += v / static_cast<double>(env.size());
    size_t k = static_cast<size_t>(std::lround(lag / kBin));
    double r = 0, norm = 0;
    for (size_t i = 0; i < env.size(); ++i) {
        norm += (env[i] - mean) * (env[i] - mean);
        if (i + k < env.size()) r += (env[i] - mean) * (env[i + k] - mean);
    }
    return norm > 0 ? r / norm : 0;
}

// The child: level 1 in real time with a sound device, the tap on TAP TO PLAY a second in, the
// walk to the first stop, the first enemy burst there, and then, with the enemies' gunfire muted,
// a bullet going past him; writes when each happened, in seconds after the device opened. Only
// runs when the parent test starts it.
TEST(SoundFeedback, WaveChild) {
    const char* timesPath = std::getenv(kChildEnv);
    if (!timesPath) GTEST_SKIP() << "run by SoundFeedback.TapStepsBurstAndBulletAreHeard";
    RunFixture run;
    run.options.headless = false;
    run.WriteStore(R"({"MusicVolume": 0})");
    run.Start("60 click PlayButton\n");
    ASSERT_NE(dynamic_cast<OpenALAudioBackend*>(run.runner->audio()), nullptr) << "the wave driver did not open";
    auto t0 = std::chrono::steady_clock::now();
    // The bed would cover the quiet stretches the parent compares with.
    if (GameObject* bed = run.runner->scene()->FindByName("Ambient")) bed->SetActive(false);
    double tap = -1, walkStart = -1, walkEnd = -1, burst = -1, flyby = -1;
    bool muted = false;
    std::map<ProjectileEnemy*, Vec3> last;
    auto now = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
    for (long long f = 1; f < 60 * 30 && (flyby < 0 || now() < flyby + 0.8); ++f) {
        std::this_thread::sleep_until(t0 + std::chrono::duration<double>(f / 60.0));
        run.runner->Step();
        if (f == 61) tap = now();  // the click's release: the button clicks in this frame
        GameManager* gm = GameManager::Find();
        bool walking = gm && gm->currentGameState == GameManager::GAME_STATE::PLAYER_MOVING;
        if (walking && walkStart < 0) walkStart = now();
        if (!walking && walkStart >= 0 && walkEnd < 0) walkEnd = now();
        std::vector<ProjectileEnemy*> shots;
        run.runner->scene()->FindObjectsOfType(shots);
        if (!shots.empty() && burst < 0) burst = now();
        // A second after the first burst the enemies' guns go quiet, so what is heard of a later
        // bullet is the bullet itself.
        if (burst >= 0 && now() > burst + 1.0) {
            std::vector<EnemyWeapon*> guns;
            run.runner->scene()->FindObjectsOfType(guns);
            for (EnemyWeapon* g : guns) g->shotSound.clear();
            if (!muted) last.clear();
            muted = true;
        }
        if (!muted || !gm) continue;
        Vec3 body = gm->player->transform().position() + Vec3::Up() * AudioManager::kBodyHeight;
        std::map<ProjectileEnemy*, Vec3> seen;
        for (ProjectileEnemy* p : shots) {
            Vec3 at = p->transform().position();
            auto it = last.find(p);
            if (flyby < 0 && it != last.end() && AudioManager::ClosestPass(it->second, at, body).passed) flyby = now();
            seen[p] = at;
        }
        last = std::move(seen);
    }
    ASSERT_GE(walkEnd, 0) << "the soldier never reached the first stop";
    ASSERT_GE(burst, 0) << "no enemy fired within 30 s";
    ASSERT_GE(flyby, 0) << "no bullet went past him within 30 s";
    std::ofstream(timesPath) << tap << " " << walkStart << " " << walkEnd << " " << burst << " " << flyby << "\n";
}

TEST(SoundFeedback, TapStepsBurstAndBulletAreHeard) {
    TempDir dir;
    auto wav = dir.path() / "out.wav", conf = dir.path() / "alsoft.conf", times = dir.path() / "times";
    std::ofstream(conf) << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n[wave]\nfile = " << wav.string()
                        << "\n";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ALSOFT_", 7) != 0) env.emplace_back(*e);
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back("ALSOFT_CONF=" + conf.string());
    env.push_back(std::string(kChildEnv) + "=" + times.string());
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string(), filter = "--gtest_filter=SoundFeedback.WaveChild";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child run failed";
    std::ifstream in(times);
    double tap = -1, walkStart = -1, walkEnd = -1, burst = -1, flyby = -1;
    in >> tap >> walkStart >> walkEnd >> burst >> flyby;
    ASSERT_GE(tap, 0) << "the wave driver is missing from this OpenAL Soft";
    Wave w = ReadWave(wav);
    ASSERT_EQ(w.rate, 44100);
    ASSERT_GT(w.samples.size(), static_cast<size_t>(w.rate * 2 * (flyby + 0.5)));
    ASSERT_GT(walkEnd - walkStart, 1.5) << "too short a walk to hear steps in";

    // Before the tap nothing sounds: music off, the bed off, no one walking yet.
    double quiet = Rms(w, 0.2, 0.6);
    double tapLevel = Rms(w, tap - 0.05, 0.3), burstLevel = Rms(w, burst - 0.05, 0.5);
    EXPECT_LT(quiet, 1e-4);
    EXPECT_GT(tapLevel, 1e-3) << "the tap on TAP TO PLAY is not heard";
    EXPECT_GT(burstLevel, 1e-3) << "the enemy's burst is not heard";
    // Steps: heard all along the walk, rising and falling every 0.3 s (two steps to the 0.6 s
    // walk clip), out of step at half that.
    double walkLevel = Rms(w, walkStart + 0.2, walkEnd - walkStart - 0.4);
    EXPECT_GT(walkLevel, 1e-3) << "no footsteps on the walk";
    double inStep = EnvelopeCorrelation(w, walkStart + 0.2, walkEnd - 0.2, 0.3);
    double halfStep = EnvelopeCorrelation(w, walkStart + 0.2, walkEnd - 0.2, 0.15);
    EXPECT_GT(inStep, 0.2) << "the walk's sound does not repeat with the steps";
    EXPECT_LT(halfStep, 0.0) << "the walk's sound repeats at half a step";
    // A bullet going past him, with the enemies' guns muted.
    EXPECT_GT(Rms(w, flyby - 0.05, 0.3), 1e-3) << "the bullet going past is not heard";
}
