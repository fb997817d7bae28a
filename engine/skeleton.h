#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

// A skeleton and its atlas in our own small formats.
//
// Skeleton (JSON):
//   { "bones": [ {"name", "parent"?, "x", "y", "rotation", "scaleX", "scaleY"} ... ],   parents first
//     "slots": [ {"name", "bone", "region", "x", "y", "rotation", "width", "height"} ... ],  back to front
//     "animations": { NAME: { "bones": { BONE: { "translate": [{"time", "x", "y"}],
//                                                "rotate": [{"time", "angle"}],
//                                                "scale": [{"time", "x", "y"}] } },
//                             "slots": { SLOT: { "alpha": [{"time", "value"}] } } } } }
//   Rotations in degrees counter-clockwise; a slot's region is drawn centred on (x, y) of its
//   bone. Keys interpolate linearly; translate and rotate add to the bone's pose, scale and
//   alpha multiply it. An animation lasts until its last key.
// Atlas (text): the page picture's name on the first line, then "size: W, H", then per region
//   its name on a line of its own followed by indented "xy: X, Y" and "size: W, H" (pixels,
//   origin top left).
struct SkeletonData;

// Plays skeleton animations and draws the current frame. Records what it loaded and what it
// was asked to play.
class SkeletonAnimation : public Node {
public:
    // Null (and logged) when the skeleton or the atlas cannot be read or is malformed. A page
    // picture that cannot be read leaves a skeleton that draws nothing.
    static std::shared_ptr<SkeletonAnimation> createWithJsonFile(const std::string& skeletonFile,
                                                                 const std::string& atlasFile, float scale = 1.0f);
    ~SkeletonAnimation() override;

    const std::string& getSkeletonFile() const { return skeletonFile_; }
    const std::string& getAtlasFile() const { return atlasFile_; }
    float getLoadScale() const { return scale_; }
    std::vector<std::string> getAnimationNames() const;
    // Seconds; 0 for an unknown name.
    float getAnimationDuration(const std::string& name) const;

    struct PlayRequest {
        int track = 0;
        std::string name;
        bool loop = false;
        bool found = false;  // the skeleton has the animation
    };
    // Starts the animation on the track from its beginning; false for an unknown name
    // (recorded all the same; the track keeps what it played).
    bool setAnimation(int track, const std::string& name, bool loop);
    const std::vector<PlayRequest>& getPlayRequests() const { return requests_; }
    // The animation on a track (empty when none), its time, and whether a single play ended
    // (it then shows its last frame).
    std::string getCurrentAnimation(int track = 0) const;
    float getTrackTime(int track = 0) const;
    bool isComplete(int track = 0) const;

    // Advances every track (called every frame while the node runs).
    void step(float dt);

    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& toTarget) override;

private:
    struct Track {
        int animation = -1;
        float time = 0;
        bool loop = false;
    };

    std::string skeletonFile_;
    std::string atlasFile_;
    float scale_ = 1;
    std::shared_ptr<SkeletonData> data_;
    TexturePtr page_;
    std::map<int, Track> tracks_;
    std::vector<PlayRequest> requests_;
};
using SkeletonAnimationPtr = std::shared_ptr<SkeletonAnimation>;

}  // namespace engine
