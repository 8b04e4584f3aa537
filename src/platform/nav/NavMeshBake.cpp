/*
 * Stores a single-tile Detour mesh as a header plus raw tile bytes and finds it again by the hash
 * of its build input, not by file name. InputHash makes the key, Write stamps it into the file,
 * and Find scans the registered folders for a matching stamp and has Load verify and open that
 * file. Two hashes do separate jobs: the input hash says whether a bake belongs to a build, the
 * payload hash whether its bytes are intact. The folder list and the served counter are shared by
 * the whole process under one mutex.
 */
#include "platform/nav/NavMeshBake.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include "platform/log/Log.h"

namespace fs = std::filesystem;

namespace rl {

namespace {

// The tile data is stored as Detour lays it out in memory; both targets are little-endian.
static_assert(std::endian::native == std::endian::little);

constexpr char kMagic[4] = {'R', 'L', 'N', 'B'};
// A single-tile mesh of at most 2048 x 2048 cells stays far below this.
constexpr uint32_t kMaxPayload = 64u << 20;

// Written and read as raw bytes, so the field order is the file format. The 64-bit hashes sit at
// offsets 8 and 16, and `reserved` fills the last four bytes, so there is no padding with
// undefined content.
struct Header {
    char magic[4];
    uint32_t format;
    uint64_t inputHash;
    uint64_t payloadHash;
    uint32_t payloadSize;
    uint32_t reserved;
};
static_assert(sizeof(Header) == 32);

// FNV-1a, 64 bits: stable across builds and platforms, unlike std::hash.
class Fnv {
public:
    // The multiplication wraps modulo 2^64, which is defined for unsigned numbers. The result
    // depends on byte order and on the order of calls, but not on how the bytes are split between
    // calls.
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
    }
    void U32(uint32_t v) { Bytes(&v, sizeof v); }
    // Floats by their bits: two inputs hash alike only when the builder sees the same numbers.
    void F(float v) {
        // As a result 0.0 and -0.0 hash differently although they compare equal.
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    void V(const Vec3& v) {
        F(v.x);
        F(v.y);
        F(v.z);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

uint64_t PayloadHash(const unsigned char* data, size_t size) {
    Fnv h;
    h.Bytes(data, size);
    return h.value();
}

// A short file fails on gcount before the fields count for anything. The size limits matter to
// Load, which allocates payloadSize bytes before it can check the payload hash.
bool ReadHeader(std::ifstream& in, Header& h) {
    in.read(reinterpret_cast<char*>(&h), sizeof h);
    return in.gcount() == static_cast<std::streamsize>(sizeof h) && std::memcmp(h.magic, kMagic, 4) == 0 &&
           h.format == NavMeshBake::kFormat && h.payloadSize > 0 && h.payloadSize <= kMaxPayload;
}

struct Folders {
    std::mutex mutex;
    std::vector<fs::path> list;
    long long served = 0;
};

// A function-local static is built on first use, with thread-safe initialisation, so it does not
// depend on the order in which globals are set up.
Folders& Registry() {
    static Folders f;
    return f;
}

}  // namespace

// Everything the builder reads must go in here, or a changed input would still match an old bake.
// The order of boxes and meshes counts too: the same level collected in another order gets another
// hash.
uint64_t NavMeshBake::InputHash(const NavGeometry& geo, const NavSettings& s) {
    Fnv h;
    h.U32(kFormat);
    // The crowd's settings (agents, avoidance) do not change the mesh and stay out.
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.maxSlope, s.cellSize, s.cellHeight}) h.F(v);
    // Each list is preceded by its length, so values cannot slide from one list into the next and
    // still give the same byte sequence.
    h.U32(static_cast<uint32_t>(geo.boxes.size()));
    for (const auto& b : geo.boxes) {
        h.V(b.center);
        for (float v : {b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w}) h.F(v);
        h.V(b.halfExtents);
        h.U32(b.walkable);
    }
    h.U32(static_cast<uint32_t>(geo.meshes.size()));
    for (const auto& m : geo.meshes) {
        h.U32(static_cast<uint32_t>(m.vertices.size()));
        for (const Vec3& v : m.vertices) h.V(v);
        h.U32(static_cast<uint32_t>(m.indices.size()));
        for (int i : m.indices) h.U32(static_cast<uint32_t>(i));
        h.U32(m.walkable);
    }
    return h.value();
}

bool NavMeshBake::Write(const fs::path& file, uint64_t inputHash, const dtNavMesh& mesh, std::string& error) {
    // Only tile 0 is stored, so a mesh with room for more tiles is refused rather than saved in
    // part.
    const dtMeshTile* tile = mesh.getMaxTiles() == 1 ? mesh.getTile(0) : nullptr;
    if (!tile || !tile->data || tile->dataSize <= 0 || static_cast<uint32_t>(tile->dataSize) > kMaxPayload) {
        error = "not a single-tile navigation mesh";
        return false;
    }
    Header h{};
    std::memcpy(h.magic, kMagic, 4);
    h.format = kFormat;
    h.inputHash = inputHash;
    h.payloadSize = static_cast<uint32_t>(tile->dataSize);
    h.payloadHash = PayloadHash(tile->data, h.payloadSize);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // In the same folder as the target, so the rename stays within one file system and a reader
    // sees the old file or the complete new one. The extension becomes .tmp, which Find skips.
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(tile->data), tile->dataSize);
        // One check covers opening, both writes and the flush, because a stream that has failed
        // stays failed. The enclosing block closes the file before it is renamed.
        if (!out.flush()) {
            error = "cannot write " + tmp.string();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// Reads only the header, so a stamp does not prove the payload intact; Load checks that.
std::optional<uint64_t> NavMeshBake::ReadStamp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Header h{};
    if (!in || !ReadHeader(in, h)) return std::nullopt;
    return h.inputHash;
}

NavMeshPtr NavMeshBake::Load(const fs::path& file, uint64_t inputHash, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    Header h{};
    if (!in || !ReadHeader(in, h)) {
        error = "not a navigation mesh bake of format " + std::to_string(kFormat);
        return nullptr;
    }
    if (h.inputHash != inputHash) {
        error = "made from other geometry or settings";
        return nullptr;
    }
    // Detour takes the buffer over (DT_TILE_FREE_DATA) and frees it with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(h.payloadSize, DT_ALLOC_PERM));
    if (!data) {
        error = "out of memory";
        return nullptr;
    }
    in.read(reinterpret_cast<char*>(data), h.payloadSize);
    // A damaged tile could send Detour reading out of bounds: only data that hashes as written is used.
    if (in.gcount() != static_cast<std::streamsize>(h.payloadSize) || in.peek() != std::char_traits<char>::eof() ||
        PayloadHash(data, h.payloadSize) != h.payloadHash) {
        dtFree(data);
        error = "damaged (its data does not match its header)";
        return nullptr;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    // The mesh owns the buffer only once init has succeeded, so on failure it is freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(h.payloadSize), DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "Detour could not load its tile";
        return nullptr;
    }
    return mesh;
}

// Paths are compared as written, so two spellings of one folder are both kept. Folders are
// searched in the order added.
void NavMeshBake::AddFolder(const fs::path& folder) {
    Folders& f = Registry();
    std::lock_guard lock(f.mutex);
    for (const fs::path& p : f.list)
        if (p == folder) return;
    f.list.push_back(folder);
}

// The lock is held while files are read, so concurrent searches run one after another. A folder
// that cannot be opened sets ec and is passed over.
NavMeshPtr NavMeshBake::Find(uint64_t inputHash) {
    Folders& f = Registry();
    std::lock_guard lock(f.mutex);
    for (const fs::path& folder : f.list) {
        std::error_code ec;
        // Only the headers are read until one matches; a folder of two dozen bakes costs well under a millisecond.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            // An unreadable header gives an empty optional, which never equals a hash, so that
            // file is skipped as well.
            if (it->path().extension() != ".bin" || ReadStamp(it->path()) != inputHash) continue;
            std::string error;
            if (NavMeshPtr mesh = Load(it->path(), inputHash, error)) {
                ++f.served;
                return mesh;
            }
            // A matching stamp on a damaged file does not end the search; another bake may serve,
            // and otherwise null makes Build compute the mesh.
            LogWarning(it->path().string() + ": navigation mesh bake not used: " + error);
        }
    }
    return nullptr;
}

long long NavMeshBake::served() {
    Folders& f = Registry();
    std::lock_guard lock(f.mutex);
    return f.served;
}

}  // namespace rl
