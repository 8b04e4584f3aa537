/*
 * Turns clip JSON into checked AnimationClips and finds them by name. Parse fills plain records
 * with a quick reader or, when that yields nothing, with the full JSON decoder; both results then
 * pass the same checks, and the first failure throws, so no partly filled library gets out.
 * Lookups scan one vector in the order clips were added, and Get depends on that order for its
 * fallback.
 */
#include "platform/anim/ClipLibrary.h"

#include "platform/resources/FieldCodec.h"
#include "platform/resources/PlainRecord.h"
#include "platform/resources/Resources.h"

namespace rl {

namespace {

// Describe accepts any Fields type, so one field list can serve more than one reader.
struct KeyData {
    float time = 0;
    Vec3 euler, offset;
    template <class Fields>
    static void Describe(Fields& f) {
        f.Field("time", &KeyData::time).Field("euler", &KeyData::euler).Field("offset", &KeyData::offset);
    }
};

struct TrackData {
    std::string part;
    std::vector<KeyData> keys;
    template <class Fields>
    static void Describe(Fields& f) { f.Field("part", &TrackData::part).Field("keys", &TrackData::keys); }
};

// The note is accepted in the file but not carried over into the AnimationClip.
struct ClipData {
    std::string name, note;
    float duration = 1;
    bool loop = true;
    std::vector<TrackData> tracks;
    template <class Fields>
    static void Describe(Fields& f) {
        f.Field("name", &ClipData::name).Field("note", &ClipData::note).Field("duration", &ClipData::duration);
        f.Field("loop", &ClipData::loop).Field("tracks", &ClipData::tracks);
    }
};

struct ClipFile {
    std::vector<ClipData> clips;
    template <class Fields>
    static void Describe(Fields& f) { f.Field("clips", &ClipFile::clips); }
};

}  // namespace

ClipLibrary ClipLibrary::Parse(std::string_view text, const std::string& display, const Skeleton* skeleton) {
    // Clips as written are read straight into their records; anything else is decoded in full.
    std::optional<ClipFile> quick = text.size() <= Resources::kMaxFileBytes ? plain::ReadDocument<ClipFile>(text) : std::nullopt;
    ClipFile file;
    if (quick) {
        file = std::move(*quick);
    } else {
        // Also taken by text above kMaxFileBytes, which the quick reader is not given.
        Json j = Resources::ParseJson(text, display);
        LoadContext ctx;
        ctx.file = display;
        Codec<ClipFile>::Decode(j, file, ctx);
    }
    ClipLibrary lib;
    for (size_t c = 0; c < file.clips.size(); ++c) {
        const ClipData& d = file.clips[c];
        std::string at = "clips[" + std::to_string(c) + "]";
        // Throws, so the checks below need no return. The path grows with depth, as in
        // "clips[0].tracks[1].keys[2].time".
        auto fail = [&](const std::string& field, const std::string& what) { throw LoadError(display, at + field, what); };
        if (d.name.empty()) fail(".name", "a clip needs a name");
        // Add would quietly replace the earlier clip, so a repeated name has to be caught here.
        if (lib.Find(d.name)) fail(".name", "a second clip called \"" + d.name.substr(0, 60) + "\"");
        // Written as a negation so that NaN fails as well.
        if (!(d.duration > 0)) fail(".duration", "must be above 0");
        AnimationClip clip(d.name, d.duration, d.loop);
        for (size_t t = 0; t < d.tracks.size(); ++t) {
            const TrackData& track = d.tracks[t];
            std::string tat = ".tracks[" + std::to_string(t) + "]";
            // Without a skeleton the track's own index stands in for the part, which gives every
            // track a slot of its own. With one, an unknown name comes back as -1 and fails below.
            int part = skeleton ? skeleton->Find(track.part) : static_cast<int>(t);
            if (part < 0) fail(tat + ".part", "no part \"" + track.part.substr(0, 60) + "\" in the rig");
            // A part that already has keys was filled by an earlier track, and more keys could
            // break the rising order its track must keep.
            if (skeleton && !clip.Track(part).empty()) fail(tat + ".part", "a second track for \"" + track.part.substr(0, 60) + "\"");
            for (size_t k = 0; k < track.keys.size(); ++k) {
                const KeyData& key = track.keys[k];
                std::string kat = tat + ".keys[" + std::to_string(k) + "].time";
                if (key.time < 0 || key.time > d.duration) fail(kat, "must be from 0 to the clip's duration");
                // Equal times fail too: 0, 0.3, 0.3 is refused at keys[2].
                if (k > 0 && key.time <= track.keys[k - 1].time) fail(kat, "keys must rise in time");
                clip.Key(part, key.time, key.euler, key.offset);
            }
        }
        lib.Add(std::move(clip));
    }
    return lib;
}

void ClipLibrary::Add(AnimationClip clip) {
    for (auto& c : clips_)
        if (c.name() == clip.name()) {
            // Replacing in place keeps the clip's position, so a new version of the first clip is
            // still the fallback of Get.
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

const AnimationClip* ClipLibrary::Find(std::string_view name) const {
    // The pointer aims into clips_, so it must not be kept across an Add, which may move the
    // clips.
    for (auto& c : clips_)
        if (c.name() == name) return &c;
    return nullptr;
}

const AnimationClip& ClipLibrary::Get(std::string_view name) const {
    if (const AnimationClip* c = Find(name)) return *c;
    if (!clips_.empty()) return clips_.front();
    // Static, so the returned reference stays valid. It has no tracks, which leaves every part at
    // rest.
    static const AnimationClip empty;
    return empty;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    for (auto& c : clips_) names.push_back(c.name());
    return names;
}

}  // namespace rl
