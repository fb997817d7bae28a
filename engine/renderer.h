#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/sprite.h"

// Software drawing on pixman.
//
// Conventions, the same everywhere:
// - Target space: one unit is one pixel, origin at the bottom-left corner, y up (the world's
//   orientation). A screen picture stores its rows top first; a render texture's texture
//   stores them bottom first (row 0 is the bottom of what was drawn). A sprite shows a texture
//   with its row 0 at the top, so a sprite of a render texture's texture stands upright only
//   when flipped vertically; the render texture node itself draws its texture upright. Saved
//   files always hold their rows top first.
// - Every texture is straight alpha (Image); the renderer keeps a premultiplied copy in the
//   texture's backend slot. Compositing is straight-alpha "over": a render texture whose
//   alpha was lowered by the erase brush shows what lies below, whatever colour it keeps.
// - Blend functions: normal (source alpha, one minus source alpha) is "over"; a destination
//   factor of one is additive; (zero, one minus source alpha) is the erase: the target keeps
//   its colour and its alpha becomes alpha x (1 - brush alpha) (through a full colour mask the
//   colour of a fully erased pixel becomes black). A colour mask keeps the masked channels of
//   the target's straight colour as they were.

namespace engine {

class Node;
class Texture;

struct DrawOptions {
    std::uint8_t opacity = 255;
    BlendFunc blend = BlendFunc::normal();
    bool flipX = false;
    bool flipY = false;
    // Multiplies the texture's colour and alpha (particles); white leaves it as it is.
    Color4B tint = Color4B::white();
};

// One drawing pass into one RGBA8 target.
class Renderer {
public:
    // Draws into `target`, a render texture's texture (rows bottom first). The texture's image
    // is brought up to date by finish() (and by the destructor).
    static std::unique_ptr<Renderer> forTexture(Texture& target);
    // Draws into a screen picture of the given size, rows top first, cleared to opaque black.
    // Null when the size is not drawable.
    static std::unique_ptr<Renderer> forScreen(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int width() const;
    int height() const;

    // Draws `node` and its visible subtree as it is now: draw order of the engine (local z,
    // arrival, negative z before the parent, global z lifting), hidden subtrees left out,
    // each node's own opacity, clipping rectangles for the subtree of a node that has one,
    // grid nodes through their deformation. `parentToTarget` maps the node's parent space
    // into the target (identity: the parent sits at the origin).
    void visit(Node* node, const AffineTransform& parentToTarget = AffineTransform());

    // --- for draw() overrides ---
    // Draws the part `textureRect` (texture pixels, origin top left) of `texture` onto the
    // rectangle `quad` of node space, which `toTarget` maps into the target.
    void drawTexture(Texture& texture, const Rect& textureRect, const Rect& quad, const AffineTransform& toTarget,
                     const DrawOptions& options = DrawOptions());
    // Covers a node-space rectangle with a colour (straight alpha, "over").
    void fillRect(const Rect& quad, const AffineTransform& toTarget, Color4B color);
    // Replaces every pixel of the target (no blending, no clipping).
    void clear(Color4B color);
    // Which channels later draws write (all by default).
    void setColorMask(ColorMask mask);
    ColorMask colorMask() const;

    // Brings a texture target's image up to date with what was drawn so far.
    void finish();
    // The target's picture: rows top first, flattened onto black (alpha 255 everywhere).
    // `out`'s memory is used again when it has the size.
    void takePicture(Image& out);

    struct Impl;

private:
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Draws `root` (a scene) into a new picture of width x height, as the screen would show it.
bool renderScene(Node* root, int width, int height, Image& out);

// Draws what the screen shows now at the visible size (width and height truncated): the
// running scene, or during a fade the outgoing or incoming scene under the fade's black.
// False when no engine runs or there is nothing to draw.
bool renderRunningScene(Image& out);

enum class ImageFormat { Png, Jpeg };

// Writes a picture (rows top first) as PNG with alpha (fast compression) or JPEG without
// alpha, through a temporary file renamed into place. A name without a leading '/' goes into
// the writable folder. False (and logged) when encoding or writing fails.
bool saveImageFile(const Image& picture, const std::string& nameOrPath, ImageFormat format);

// renderRunningScene() saved as a PNG (the runner's `shot`).
bool saveRunningSceneShot(const std::string& nameOrPath);

// --- render targets (RenderTexture) ---
// A transparent texture whose one copy of its pixels is the drawing back end's (premultiplied,
// rows bottom first); null when the size is not drawable. Its image() is read back on demand;
// a straight copy is kept only once a colour mask needs one. Until then draws into it wait until
// its pixels are read, drawn or saved (and are then drawn in bands of rows: on a few threads, or
// one band after another as a JPEG file encodes them), as they were when drawn.
TexturePtr createTargetTexture(int width, int height);
// The target's picture as drawn, rows top first, straight alpha.
Image targetPicture(Texture& target);
// saveImageFile() of targetPicture(), encoded from the pixels as they lie.
bool saveTargetFile(Texture& target, const std::string& nameOrPath, ImageFormat format);

}  // namespace engine
