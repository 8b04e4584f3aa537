#include "platform/store/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace rl {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A settings file is a few kilobytes; anything far bigger is not ours and is not worth loading.
constexpr off_t kMaxFileBytes = 16 * 1024 * 1024;
// Keys quoted in error messages are cut so a hostile file cannot flood the log.
constexpr size_t kMaxQuotedKey = 64;

// Messages must stay on one line: control bytes (newlines from keys or paths) become '?'.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return out;
}

std::string Quote(std::string_view key) {
    if (key.size() > kMaxQuotedKey) return "'" + OneLine(key.substr(0, kMaxQuotedKey)) + "...'";
    return "'" + OneLine(key) + "'";
}

void Report(const std::string& message) {
    // One write per message so lines from different sources do not interleave.
    std::cerr << (OneLine(message) + "\n") << std::flush;
}

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

int OpenRetry(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int FsyncRetry(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc < 0 && errno == EINTR);
    return rc;
}

// Writes all of `data`, resuming after short writes and signals. Returns 0 or an errno value.
int WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// fsyncs a folder so a rename or a newly created entry inside it survives power loss.
int FsyncDirectory(const fs::path& dir) {
    const int fd = OpenRetry(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = FsyncRetry(fd) < 0 ? errno : 0;
    ::close(fd);
    return err;
}

// Reads a whole regular file; a missing file is reported apart from other failures.
struct ReadOutcome {
    bool missing = false;
    std::string problem;  // empty on success
    std::string text;
};

ReadOutcome ReadFile(const fs::path& file) {
    ReadOutcome out;
    const int fd = OpenRetry(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            out.missing = true;
        } else {
            out.problem = "cannot be opened (" + ErrnoText(errno) + ")";
        }
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) < 0) {
        out.problem = "cannot be examined (" + ErrnoText(errno) + ")";
    } else if (!S_ISREG(st.st_mode)) {
        out.problem = "is not a regular file";
    } else if (st.st_size > kMaxFileBytes) {
        out.problem = "is too large (" + std::to_string(st.st_size) + " bytes)";
    } else {
        out.text.reserve(static_cast<size_t>(st.st_size));
        char buffer[16 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                out.problem = "cannot be read (" + ErrnoText(errno) + ")";
                break;
            }
            if (n == 0) break;
            out.text.append(buffer, static_cast<size_t>(n));
            if (out.text.size() > static_cast<size_t>(kMaxFileBytes)) {
                out.problem = "is too large (grew while reading)";
                break;
            }
        }
    }
    ::close(fd);
    return out;
}

// Streaming parse: the only accepted shape is one flat object of integers, so any nested object
// or array is refused the moment it opens and input depth never costs stack or memory.
class FlatIntObjectSax final : public nlohmann::json_sax<json> {
public:
    SettingsStore::Values values;
    std::string error;

    bool null() override { return Fail("null"); }
    bool boolean(bool) override { return Fail("a boolean"); }
    bool number_integer(number_integer_t v) override { return Integer(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(), v); }
    bool number_unsigned(number_unsigned_t v) override {
        return Integer(v <= static_cast<number_unsigned_t>(std::numeric_limits<int32_t>::max()), static_cast<int64_t>(v));
    }
    bool number_float(number_float_t, const string_t& token) override {
        // Integers too long for 64 bits arrive here too; tell them apart from fractions by their text.
        const bool integral = token.find_first_of(".eE") == string_t::npos;
        return Fail(integral ? "an integer beyond 32 bits (" + OneLine(token.substr(0, 32)) + ")" : "a fractional number");
    }
    bool string(string_t&) override { return Fail("a string"); }
    bool binary(binary_t&) override { return Fail("binary data"); }
    bool start_object(std::size_t) override {
        if (inObject_) return Fail("a nested object");
        inObject_ = true;
        return true;
    }
    bool key(string_t& k) override {
        if (values.find(k) != values.end()) {
            error = "key " + Quote(k) + " appears twice";
            return false;
        }
        key_ = std::move(k);
        return true;
    }
    bool end_object() override {
        inObject_ = false;
        return true;
    }
    bool start_array(std::size_t) override { return Fail("an array"); }
    bool end_array() override { return Fail("an array"); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, ...".
        std::string_view what = ex.what();
        if (const auto close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string_view::npos)
            what.remove_prefix(close + 2);
        // The text quotes the last token read, which can be the whole input; keep the message short.
        constexpr size_t kMaxDetail = 200;
        error = "not valid JSON: " + std::string(what.substr(0, kMaxDetail)) + (what.size() > kMaxDetail ? "..." : "");
        return false;
    }

private:
    bool Integer(bool inRange, int64_t v) {
        if (!inObject_) return Fail("a number");
        if (!inRange) return Fail("an integer beyond 32 bits (" + std::to_string(v) + ")");
        values.emplace(std::move(key_), static_cast<int32_t>(v));
        return true;
    }
    bool Fail(const std::string& what) {
        error = inObject_ ? "value of key " + Quote(key_) + " is " + what + ", expected an integer"
                          : "top level is " + what + ", expected an object";
        return false;
    }

    bool inObject_ = false;
    std::string key_;
};

std::string HomeFromUserDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

fs::path SettingsStore::DefaultPath() {
    const fs::path tail = fs::path("ridgeline") / "settings.json";
    // Relative XDG values are to be ignored, per the XDG base directory rules.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / tail;
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env) home = env;
    if (home.empty()) home = HomeFromUserDatabase();
    // With no home at all the store lands under the working folder rather than failing.
    return fs::path(home) / ".local" / "share" / tail;
}

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {
    if (!file_.empty()) Load();
}

void SettingsStore::Load() {
    ReadOutcome read = ReadFile(file_);
    if (read.missing) return;
    std::string problem = std::move(read.problem);
    if (problem.empty()) {
        ParseResult parsed = Parse(read.text);
        if (parsed.ok) {
            values_ = std::move(parsed.values);
            return;
        }
        problem = "is not a valid settings file: " + parsed.error;
    }
    // Keep the bad bytes for a person to look at, out of the way of the next write.
    fs::path bad = file_;
    bad += ".bad";
    std::string outcome;
    if (::rename(file_.c_str(), bad.c_str()) == 0) {
        outcome = "moved it to '" + bad.string() + "'";
    } else {
        outcome = "could not move it to '" + bad.string() + "' (" + ErrnoText(errno) + ")";
        diskInSync_ = false;
    }
    Report("ridgeline: settings file '" + file_.string() + "' " + problem + "; " + outcome +
           "; starting with empty settings");
}

int32_t SettingsStore::GetInt(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    bool changed = true;
    if (auto it = values_.find(key); it != values_.end()) {
        changed = it->second != value;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    // An unchanged value costs no disk write unless an earlier write failed.
    if (!file_.empty() && (changed || !diskInSync_)) {
        std::string error;
        diskInSync_ = WriteFile(error);
        if (diskInSync_ && writeHook_) writeHook_();
        if (!diskInSync_)
            Report("ridgeline: could not save settings to '" + file_.string() + "': " + error +
                   "; the change is kept in memory only");
    }
    if (observer_) observer_(key, value);
}

void SettingsStore::SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

void SettingsStore::SetWriteHook(std::function<void()> hook) { writeHook_ = std::move(hook); }

const fs::path& SettingsStore::File() const { return file_; }

bool SettingsStore::WriteFile(std::string& error) const {
    const fs::path dir = file_.has_parent_path() ? file_.parent_path() : fs::path(".");

    // Create missing folders, remembering the first one made so its parent can be fsync'd too.
    fs::path firstCreated;
    for (fs::path p = dir; !p.empty(); p = p.parent_path()) {
        std::error_code ec;
        if (fs::exists(p, ec)) break;
        firstCreated = p;
        if (p == p.parent_path()) break;
    }
    if (!firstCreated.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            error = "cannot create folder '" + dir.string() + "' (" + ec.message() + ")";
            return false;
        }
    }

    fs::path tmp = file_;
    tmp += ".tmp." + std::to_string(::getpid());
    const std::string text = Serialize(values_);

    const int fd = OpenRetry(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create '" + tmp.string() + "' (" + ErrnoText(errno) + ")";
        return false;
    }
    int err = WriteAll(fd, text);
    const char* step = "write";
    if (err == 0 && FsyncRetry(fd) < 0) {
        err = errno;
        step = "fsync";
    }
    // Linux releases the descriptor even when close reports EINTR, so it is never retried.
    if (::close(fd) < 0 && err == 0 && errno != EINTR) {
        err = errno;
        step = "close";
    }
    if (err == 0 && ::rename(tmp.c_str(), file_.c_str()) < 0) {
        err = errno;
        step = "rename";
    }
    if (err != 0) {
        ::unlink(tmp.c_str());
        error = std::string(step) + " of '" + tmp.string() + "' failed (" + ErrnoText(err) + ")";
        return false;
    }

    if ((err = FsyncDirectory(dir)) != 0) {
        error = "fsync of folder '" + dir.string() + "' failed (" + ErrnoText(err) + ")";
        return false;
    }
    if (!firstCreated.empty()) {
        // New folders are only durable once their own parents are synced.
        for (fs::path p = dir; ; p = p.parent_path()) {
            const fs::path parent = p.has_parent_path() ? p.parent_path() : fs::path(".");
            if ((err = FsyncDirectory(parent)) != 0) {
                error = "fsync of folder '" + parent.string() + "' failed (" + ErrnoText(err) + ")";
                return false;
            }
            if (p == firstCreated || !p.has_parent_path() || p == p.parent_path()) break;
        }
    }
    return true;
}

std::string SettingsStore::Serialize(const Values& values) {
    json object = json::object();
    for (const auto& [key, value] : values) object[key] = value;
    // Keys that are not valid UTF-8 are written with replacement characters rather than failing the save.
    return object.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

SettingsStore::ParseResult SettingsStore::Parse(std::string_view text) {
    FlatIntObjectSax sax;
    bool ok = false;
    try {
        ok = json::sax_parse(text.data(), text.data() + text.size(), &sax);
    } catch (const std::bad_alloc&) {
        return {false, {}, "out of memory while parsing"};
    } catch (const std::exception& ex) {
        return {false, {}, OneLine(ex.what())};
    }
    if (!ok) return {false, {}, OneLine(sax.error.empty() ? "not valid JSON" : sax.error)};
    return {true, std::move(sax.values), {}};
}

}  // namespace rl
