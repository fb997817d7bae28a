#pragma once
#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace engine {

// A picture the game draws into, and a node that shows it (placed by its centre, content size
// = its size in pixels). Everything happens at once: begin, draw nodes as they are at that
// moment, end. It works whether or not a scene runs (a layer's init may use it).
//
// Its texture stores rows bottom first (see renderer.h): a sprite made from getTexture() must
// be flipped vertically to stand upright, and keeps the texture alive after this node is gone.
// Files saved from it hold their rows top first.
class RenderTexture : public Node {
public:
    // RGBA8, fully transparent; null when a side is not 1..8192 pixels.
    static std::shared_ptr<RenderTexture> create(int width, int height);
    ~RenderTexture() override;

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    const TexturePtr& getTexture() const { return texture_; }

    // Starts drawing into the texture without clearing it.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws `node` and its visible subtree into the texture, with the node's transform in its
    // parent as if the parent were at the texture's bottom-left corner. Outside begin/end it
    // makes a begin/end of its own.
    void drawNode(Node* node);
    // Which channels the following draws write (kept until changed).
    void setColorMask(ColorMask mask);
    ColorMask getColorMask() const { return mask_; }
    // Ends drawing: the texture (and every sprite showing it) has what was drawn.
    void end();
    bool isDrawing() const { return renderer_ != nullptr; }
    // Sets every pixel to the colour (0..1 straight), inside or outside begin/end.
    void clear(float r, float g, float b, float a);

    // PNG with alpha or JPEG without alpha (laid onto black), rows top first, into the writable
    // folder under `fileName` (an absolute path is used as it is); written to a temporary file
    // and renamed. False when encoding or writing failed.
    bool saveToFile(const std::string& fileName, ImageFormat format);
    // The picture as it is now, rows top first.
    Image newImage();

    void draw(Renderer& renderer, const AffineTransform& toTarget) override;

private:
    int width_ = 0;
    int height_ = 0;
    TexturePtr texture_;
    std::unique_ptr<Renderer> renderer_;
    ColorMask mask_;
};
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
