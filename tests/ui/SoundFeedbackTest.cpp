// What a player hears, recorded by OpenAL Soft's wave-file driver: the tap on a button and an
// enemy's burst reach the speakers. The game runs in a child process of this test program,
// because OpenAL Soft reads its driver and configuration once per process.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "enemies/ProjectileEnemy.h"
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

// The child: level 1 in real time with a sound device, the tap on TAP TO PLAY at the start and
// the first enemy burst at the first stop; writes when each happened, in seconds after the
// device opened. Only runs when the parent test starts it.
TEST(SoundFeedback, WaveChild) {
    const char* timesPath = std::getenv(kChildEnv);
    if (!timesPath) GTEST_SKIP() << "run by SoundFeedback.TapAndEnemyBurstAreHeard";
    RunFixture run;
    run.options.headless = false;
    run.WriteStore(R"({"MusicVolume": 0})");
    run.Start("1 click PlayButton\n");
    ASSERT_NE(dynamic_cast<OpenALAudioBackend*>(run.runner->audio()), nullptr) << "the wave driver did not open";
    auto t0 = std::chrono::steady_clock::now();
    // The wind bed would cover the quiet stretch the parent compares with.
    if (GameObject* bed = run.runner->scene()->FindByName("Ambient")) bed->SetActive(false);
    double tap = -1, burst = -1;
    auto now = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
    for (long long f = 1; f < 60 * 12; ++f) {
        std::this_thread::sleep_until(t0 + std::chrono::duration<double>(f / 60.0));
        run.runner->Step();
        if (f == 2) tap = now();  // the click's release: the button clicks in this frame
        std::vector<ProjectileEnemy*> shots;
        run.runner->scene()->FindObjectsOfType(shots);
        if (!shots.empty() && burst < 0) burst = now();
        if (burst >= 0 && now() > burst + 1.0) break;
    }
    ASSERT_GE(burst, 0) << "no enemy fired within 12 s";
    std::ofstream(timesPath) << tap << " " << burst << "\n";
}

TEST(SoundFeedback, TapAndEnemyBurstAreHeard) {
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
    double tap = -1, burst = -1;
    in >> tap >> burst;
    ASSERT_GE(tap, 0) << "the wave driver is missing from this OpenAL Soft";
    Wave w = ReadWave(wav);
    ASSERT_EQ(w.rate, 44100);
    ASSERT_GT(w.samples.size(), static_cast<size_t>(w.rate * 2 * (burst + 0.5)));

    // Between the tap and the first stop nothing sounds: music off, the bed off, no fight yet.
    double quiet = Rms(w, 1.0, 1.5);
    double tapLevel = Rms(w, tap - 0.05, 0.3), burstLevel = Rms(w, burst - 0.05, 0.5);
    EXPECT_LT(quiet, 1e-4);
    EXPECT_GT(tapLevel, 1e-3) << "the tap on TAP TO PLAY is not heard";
    EXPECT_GT(burstLevel, 1e-3) << "the enemy's burst is not heard";
}
