/*
 * Loads a skeleton from JSON and its picture regions from an atlas text, plays key-framed
 * animations on it and draws its slots as textured rectangles. createWithJsonFile() parses both
 * files into one SkeletonData, where names have already become indices and parents stand before
 * their children. setAnimation() points a track at an animation, the scheduled step() moves the
 * track's time, and draw() works out the pose afresh from those times. Nothing of the pose is kept
 * between frames, so the loaded data stays the unchanged set-up pose that each draw starts from.
 */
#include "engine/skeleton.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/renderer.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
const char* const kStepKey = "skeletonStep";

struct Key1 {
    float time = 0;
    float value = 0;
};
struct Key2 {
    float time = 0;
    float x = 0, y = 0;
};

// Keys that move one bone. A list left empty means that channel keeps the set-up value, and draw()
// must test for that before it calls sample().
struct BoneTimeline {
    int bone = -1;
    std::vector<Key2> translate;
    std::vector<Key1> rotate;
    std::vector<Key2> scale;
};
struct SlotTimeline {
    int slot = -1;
    std::vector<Key1> alpha;
};

// The duration is the latest key time found in any of the animation's lists, so it stays 0 when
// there are no keys.
struct Animation {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

// The set-up placement relative to the parent; rotation is in degrees, counter-clockwise. A parent
// of -1 marks a root.
struct Bone {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// A picture hung on a bone: x and y give its centre in the bone's space, and width and height its
// drawn size before the node's scale, independent of the region's size in pixels.
struct Slot {
    std::string name;
    int bone = -1;
    std::string region;
    float x = 0, y = 0, rotation = 0, width = 0, height = 0;
};

// A rectangle of the page picture, in texture pixels from the top left, as drawTexture() takes it.
struct Region {
    int x = 0, y = 0, width = 0, height = 0;
};

float lerp(float a, float b, float f) { return a + (b - a) * f; }

// Value of a key list at time t, linear between neighbours and held before the first and after the
// last key. The list must be sorted and not empty. Keys (0, 10) and (2, 30) at t = 0.5 give a
// fraction of 0.25 and so 15.
template <class Key, class Mix>
Key sample(const std::vector<Key>& keys, float t, Mix mix) {
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    // First key later than t. The two returns above guarantee that it exists and has a key before
    // it. Of several inner keys at the same time, the last one starts the next stretch, which
    // gives a sudden jump.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    return mix(a, b, span > 0 ? (t - a.time) / span : 1.0f);
}

// The fallback also stands in for values of the wrong type and for magnitudes of 1e7 or more, so
// no infinity or NaN from a file gets into the pose.
float numberIn(const rapidjson::Value& obj, const char* key, float fallback) {
    if (!obj.IsObject()) return fallback;
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsNumber()) return fallback;
    const double v = it->value.GetDouble();
    return std::isfinite(v) && std::fabs(v) < 1e7 ? static_cast<float>(v) : fallback;
}

// A missing member and an empty string look the same to the caller: both come back empty.
std::string stringIn(const rapidjson::Value& obj, const char* key) {
    if (!obj.IsObject()) return std::string();
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsString()) return std::string();
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// The pointer leads into the parsed document and is good only as long as that document lives.
const rapidjson::Value* memberIn(const rapidjson::Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

// Appends the keys of one channel and raises `duration` to their latest time. A missing list is
// fine and adds nothing; a list of the wrong shape fails. `read` fills in the values, and the time
// is set here, with negative times moved to 0.
template <class Key, class Read>
bool readKeys(const rapidjson::Value* list, std::vector<Key>& out, float& duration, Read read) {
    if (!list) return true;
    if (!list->IsArray()) return false;
    for (const auto& k : list->GetArray()) {
        if (!k.IsObject()) return false;
        Key key = read(k);
        key.time = std::max(0.0f, numberIn(k, "time", 0));
        duration = std::max(duration, key.time);
        out.push_back(key);
    }
    // sample() searches by time, so file order is not enough. Stable, because the order of keys
    // with equal times decides which value holds after a jump.
    std::stable_sort(out.begin(), out.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return true;
}

// Scales first, then turns, then moves. With 90 degrees and sx = 2, the point (1, 0) lands at (x,
// y + 2).
AffineTransform rotated(float x, float y, float degreesCcw, float sx, float sy) {
    const float r = degreesCcw * kDegreesToRadians;
    const float cs = std::cos(r), sn = std::sin(r);
    AffineTransform t;
    t.a = cs * sx;
    t.b = sn * sx;
    t.c = -sn * sy;
    t.d = cs * sy;
    t.tx = x;
    t.ty = y;
    return t;
}

}  // namespace

// Bones, slots and animations refer to one another by position in these lists, so reordering one
// would break the stored indices. The order of the slots is also their drawing order, later ones
// on top.
struct SkeletonData {
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Animation> animations;
    std::string page;
    std::map<std::string, Region> regions;

    // First match or -1. While the bones are still being read it sees just those before the
    // current one, which parseSkeleton() uses to enforce the parent order.
    int boneIndex(const std::string& name) const {
        for (std::size_t i = 0; i < bones.size(); ++i)
            if (bones[i].name == name) return int(i);
        return -1;
    }
    int slotIndex(const std::string& name) const {
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i].name == name) return int(i);
        return -1;
    }
    int animationIndex(const std::string& name) const {
        for (std::size_t i = 0; i < animations.size(); ++i)
            if (animations[i].name == name) return int(i);
        return -1;
    }
};

namespace {

// Fills `data` from the JSON text. Bones are read first, then slots, then animations, since each
// step looks up names from the earlier ones. On failure `error` is set and `data` may be half
// filled, so the caller must drop it.
bool parseSkeleton(const std::string& text, SkeletonData& data, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    const rapidjson::Value* bones = memberIn(doc, "bones");
    if (!bones || !bones->IsArray() || bones->Empty()) {
        error = "no bones";
        return false;
    }
    for (const auto& b : bones->GetArray()) {
        Bone bone;
        bone.name = stringIn(b, "name");
        if (bone.name.empty() || data.boneIndex(bone.name) >= 0) {
            error = "a bone without a name of its own";
            return false;
        }
        const std::string parent = stringIn(b, "parent");
        if (!parent.empty()) {
            // The bone itself is not in the list yet, so naming itself or a later bone fails.
            // Every stored parent index is therefore smaller than the bone's own, which rules out
            // cycles and lets draw() go through the bones once.
            bone.parent = data.boneIndex(parent);
            if (bone.parent < 0) {
                error = "bone " + bone.name + " comes before its parent " + parent;
                return false;
            }
        }
        bone.x = numberIn(b, "x", 0);
        bone.y = numberIn(b, "y", 0);
        bone.rotation = numberIn(b, "rotation", 0);
        bone.scaleX = numberIn(b, "scaleX", 1);
        bone.scaleY = numberIn(b, "scaleY", 1);
        data.bones.push_back(bone);
    }
    if (const rapidjson::Value* slots = memberIn(doc, "slots")) {
        if (!slots->IsArray()) {
            error = "slots is not a list";
            return false;
        }
        for (const auto& s : slots->GetArray()) {
            Slot slot;
            slot.name = stringIn(s, "name");
            slot.bone = data.boneIndex(stringIn(s, "bone"));
            if (slot.name.empty() || slot.bone < 0) {
                error = "a slot without a name or a known bone";
                return false;
            }
            // Not checked here, because the atlas is read later; draw() passes over a slot whose
            // region is unknown.
            slot.region = stringIn(s, "region");
            slot.x = numberIn(s, "x", 0);
            slot.y = numberIn(s, "y", 0);
            slot.rotation = numberIn(s, "rotation", 0);
            slot.width = std::max(0.0f, numberIn(s, "width", 0));
            slot.height = std::max(0.0f, numberIn(s, "height", 0));
            data.slots.push_back(slot);
        }
    }
    if (const rapidjson::Value* anims = memberIn(doc, "animations")) {
        if (!anims->IsObject()) {
            error = "animations is not an object";
            return false;
        }
        for (const auto& a : anims->GetObject()) {
            Animation anim;
            anim.name = std::string(a.name.GetString(), a.name.GetStringLength());
            // An animation may lack this part; a value that is not an object is passed over in the
            // same way, not reported.
            if (const rapidjson::Value* bt = memberIn(a.value, "bones"); bt && bt->IsObject()) {
                for (const auto& entry : bt->GetObject()) {
                    BoneTimeline tl;
                    tl.bone = data.boneIndex(std::string(entry.name.GetString(), entry.name.GetStringLength()));
                    if (tl.bone < 0) {
                        error = "animation " + anim.name + " moves an unknown bone";
                        return false;
                    }
                    // Missing numbers take the value that changes nothing: 0 for the offsets and
                    // angles that draw() adds, 1 for the factors it multiplies.
                    const bool ok =
                        readKeys(memberIn(entry.value, "translate"), tl.translate, anim.duration,
                                 [](const rapidjson::Value& k) { return Key2{0, numberIn(k, "x", 0), numberIn(k, "y", 0)}; }) &&
                        readKeys(memberIn(entry.value, "rotate"), tl.rotate, anim.duration,
                                 [](const rapidjson::Value& k) { return Key1{0, numberIn(k, "angle", 0)}; }) &&
                        readKeys(memberIn(entry.value, "scale"), tl.scale, anim.duration,
                                 [](const rapidjson::Value& k) { return Key2{0, numberIn(k, "x", 1), numberIn(k, "y", 1)}; });
                    if (!ok) {
                        error = "animation " + anim.name + " has a malformed key list";
                        return false;
                    }
                    anim.bones.push_back(std::move(tl));
                }
            }
            if (const rapidjson::Value* st = memberIn(a.value, "slots"); st && st->IsObject()) {
                for (const auto& entry : st->GetObject()) {
                    SlotTimeline tl;
                    tl.slot = data.slotIndex(std::string(entry.name.GetString(), entry.name.GetStringLength()));
                    // An unknown slot and a malformed alpha list share one message. A key without
                    // a value counts as fully opaque.
                    if (tl.slot < 0 ||
                        !readKeys(memberIn(entry.value, "alpha"), tl.alpha, anim.duration,
                                  [](const rapidjson::Value& k) { return Key1{0, numberIn(k, "value", 1)}; })) {
                        error = "animation " + anim.name + " has a bad slot timeline";
                        return false;
                    }
                    anim.slots.push_back(std::move(tl));
                }
            }
            data.animations.push_back(std::move(anim));
        }
    }
    return true;
}

// Reads two integers around a comma: " 12, 34" gives 12 and 34, as the stream skips blanks. Text
// after the second number is ignored.
bool parsePair(const std::string& value, int& a, int& b) {
    std::istringstream in(value);
    char comma = 0;
    return static_cast<bool>(in >> a >> comma >> b) && comma == ',';
}

bool parseAtlas(const std::string& text, SkeletonData& data, std::string& error) {
    std::istringstream in(text);
    std::string line;
    std::string region;
    while (std::getline(in, line)) {
        // getline() cuts at the line feed alone; a carriage return left over from Windows line
        // ends would become part of the page or region name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool indented = !line.empty() && (line[0] == ' ' || line[0] == '\t');
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        const std::string content = line.substr(first);
        const std::size_t colon = content.find(':');
        if (data.page.empty()) {
            data.page = content;
            continue;
        }
        if (!indented && colon == std::string::npos) {
            region = content;
            // A name that comes again starts from an empty rectangle, so the last block of that
            // name counts.
            data.regions[region] = Region();
            continue;
        }
        if (colon == std::string::npos) {
            error = "a line without a value: " + content;
            return false;
        }
        const std::string key = content.substr(0, colon);
        const std::string value = content.substr(colon + 1);
        if (region.empty()) continue;  // page settings (size, format, filter) are not needed
        Region& r = data.regions[region];
        // Just xy and size are read; other keys pass without a check of their values.
        if (key == "xy" && !parsePair(value, r.x, r.y)) {
            error = "bad xy of region " + region;
            return false;
        }
        if (key == "size" && !parsePair(value, r.width, r.height)) {
            error = "bad size of region " + region;
            return false;
        }
    }
    if (data.page.empty()) {
        error = "no page picture";
        return false;
    }
    return true;
}

// An empty result is how the caller recognises a file it cannot use.
std::string readText(const std::string& name) {
    const std::vector<std::uint8_t> bytes = files().read(name);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Null when no engine runs or when either file is unreadable or malformed. The node is made only
// after both have parsed, so a node from here has complete data behind it.
std::shared_ptr<SkeletonAnimation> SkeletonAnimation::createWithJsonFile(const std::string& skeletonFile,
                                                                         const std::string& atlasFile, float scale) {
    if (!engineRunning()) return nullptr;
    auto data = std::make_shared<SkeletonData>();
    std::string error;
    const std::string skeletonText = readText(skeletonFile);
    if (skeletonText.empty() || !parseSkeleton(skeletonText, *data, error)) {
        log("cannot load skeleton %s: %s", skeletonFile.c_str(), skeletonText.empty() ? "unreadable" : error.c_str());
        return nullptr;
    }
    const std::string atlasText = readText(atlasFile);
    if (atlasText.empty() || !parseAtlas(atlasText, *data, error)) {
        log("cannot load atlas %s: %s", atlasFile.c_str(), atlasText.empty() ? "unreadable" : error.c_str());
        return nullptr;
    }
    auto node = makeNode<SkeletonAnimation>();
    node->skeletonFile_ = skeletonFile;
    node->atlasFile_ = atlasFile;
    node->scale_ = std::isfinite(scale) ? scale : 1.0f;
    node->data_ = data;
    // The page picture sits beside the atlas.
    const std::size_t slash = atlasFile.rfind('/');
    // Keeps the slash: "anim/hero.atlas" gives "anim/", and a bare file name gives an empty
    // folder.
    const std::string folder = slash == std::string::npos ? std::string() : atlasFile.substr(0, slash + 1);
    node->page_ = textureCache().addImage(folder + data->page);
    return node;
}

SkeletonAnimation::~SkeletonAnimation() = default;

std::vector<std::string> SkeletonAnimation::getAnimationNames() const {
    std::vector<std::string> names;
    for (const Animation& a : data_->animations) names.push_back(a.name);
    return names;
}

// 0 stands for an unknown name as well as for an animation without keys.
float SkeletonAnimation::getAnimationDuration(const std::string& name) const {
    const int i = data_->animationIndex(name);
    return i < 0 ? 0.0f : data_->animations[std::size_t(i)].duration;
}

// Starts an animation on a track from time 0, even if the same one is already playing there. The
// request is recorded before the name is judged, along with whether it was found. An unknown name
// leaves the track playing what it had.
bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    const int index = data_->animationIndex(name);
    requests_.push_back(PlayRequest{track, name, loop, index >= 0});
    if (index < 0) {
        log("skeleton %s has no animation %s", skeletonFile_.c_str(), name.c_str());
        return false;
    }
    tracks_[track] = Track{index, 0.0f, loop};
    return true;
}

std::string SkeletonAnimation::getCurrentAnimation(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? std::string() : data_->animations[std::size_t(it->second.animation)].name;
}

float SkeletonAnimation::getTrackTime(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? 0.0f : it->second.time;
}

// A looping or unused track is never complete. step() stops the time of other tracks exactly at
// the duration, so the comparison needs no tolerance; an animation of duration 0 is complete at
// once.
bool SkeletonAnimation::isComplete(int track) const {
    auto it = tracks_.find(track);
    if (it == tracks_.end() || it->second.loop) return false;
    return it->second.time >= data_->animations[std::size_t(it->second.animation)].duration;
}

void SkeletonAnimation::step(float dt) {
    for (auto& entry : tracks_) {
        Track& t = entry.second;
        const float duration = data_->animations[std::size_t(t.animation)].duration;
        t.time += dt;
        // The remainder carries over, which keeps a loop in time: with a duration of 1.5, a time
        // of 1.4 and a step of 0.3 lead to 0.2. A duration of 0 is kept away from fmod(), which
        // would return NaN.
        if (t.loop) t.time = duration > 0 ? std::fmod(t.time, duration) : 0.0f;
        else t.time = std::min(t.time, duration);
    }
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    // The schedule may still be in place when the node enters again, hence the test. The call-back
    // holds a bare `this` and relies on the node unscheduling itself when it goes.
    if (!isScheduled(kStepKey)) schedule([this](float dt) { step(dt); }, kStepKey);
}

// Builds the pose in three passes: animate the bones and slot alphas, chain the bones into node
// space, then draw the slots in list order.
void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& toTarget) {
    if (!page_) return;
    const SkeletonData& d = *data_;
    // The pose: the set-up pose with every track's animation applied at its time.
    std::vector<Bone> pose = d.bones;
    std::vector<float> alpha(d.slots.size(), 1.0f);
    // Tracks add up instead of replacing one another: offsets and angles are summed, scales and
    // alphas multiplied. Two tracks that both halve a slot's alpha leave a quarter.
    for (const auto& entry : tracks_) {
        const Animation& anim = d.animations[std::size_t(entry.second.animation)];
        const float t = entry.second.time;
        for (const BoneTimeline& tl : anim.bones) {
            Bone& b = pose[std::size_t(tl.bone)];
            auto mix2 = [](const Key2& a, const Key2& c, float f) { return Key2{0, lerp(a.x, c.x, f), lerp(a.y, c.y, f)}; };
            auto mix1 = [](const Key1& a, const Key1& c, float f) { return Key1{0, lerp(a.value, c.value, f)}; };
            if (!tl.translate.empty()) {
                const Key2 k = sample(tl.translate, t, mix2);
                b.x += k.x;
                b.y += k.y;
            }
            // Angles mix as plain numbers, not along the shorter way round: halfway from 350 to 10
            // is 180, while 350 to 370 passes through 360.
            if (!tl.rotate.empty()) b.rotation += sample(tl.rotate, t, mix1).value;
            if (!tl.scale.empty()) {
                const Key2 k = sample(tl.scale, t, mix2);
                b.scaleX *= k.x;
                b.scaleY *= k.y;
            }
        }
        for (const SlotTimeline& tl : anim.slots) {
            if (tl.alpha.empty()) continue;
            alpha[std::size_t(tl.slot)] *= sample(tl.alpha, t, [](const Key1& a, const Key1& c, float f) {
                                               return Key1{0, lerp(a.value, c.value, f)};
                                           }).value;
        }
    }
    std::vector<AffineTransform> world(pose.size());
    // One pass is enough because a parent stands before its children, so its entry in `world` is
    // already final.
    for (std::size_t i = 0; i < pose.size(); ++i) {
        const Bone& b = pose[i];
        // The node's scale goes into the offsets, not into the matrix, where it would multiply
        // again at every level. At 0.5, a bone at x = 100 with a child at x = 40 puts the child at
        // 50 + 20 = 70.
        const AffineTransform local = rotated(b.x * scale_, b.y * scale_, b.rotation, b.scaleX, b.scaleY);
        world[i] = b.parent < 0 ? local : world[std::size_t(b.parent)] * local;
    }
    for (std::size_t i = 0; i < d.slots.size(); ++i) {
        const Slot& s = d.slots[i];
        auto region = d.regions.find(s.region);
        if (region == d.regions.end() || alpha[i] <= 0.0f) continue;
        const Region& r = region->second;
        // The matrices do not carry the node's scale, so the slot's size takes it here.
        const float w = s.width * scale_, h = s.height * scale_;
        // Read from right to left: the slot's own turn and offset apply first, then its bone's
        // place in the node.
        const AffineTransform place = world[std::size_t(s.bone)] * rotated(s.x * scale_, s.y * scale_, s.rotation, 1, 1);
        DrawOptions options;
        // Keys may push alpha above 1, and without the clamp the product could pass 255 and wrap
        // in the byte: 255 x 1.2 = 306 would become 50.
        options.opacity = static_cast<std::uint8_t>(std::lround(getOpacity() * std::clamp(alpha[i], 0.0f, 1.0f)));
        // The rectangle is centred on the slot's origin, so the slot turns about its middle; a
        // width of 40 reaches from -20 to 20.
        renderer.drawTexture(*page_, Rect(float(r.x), float(r.y), float(r.width), float(r.height)),
                             Rect(-w * 0.5f, -h * 0.5f, w, h), toTarget * place, options);
    }
}

}  // namespace engine
