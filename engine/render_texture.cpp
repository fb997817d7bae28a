/*
 * Lets nodes be drawn into an off-screen texture, which the node then shows like a picture. A
 * Renderer held in renderer_ exists only while a drawing session is open, and its presence is what
 * marks the session. Drawing and clearing join an open session or wrap themselves in a short one;
 * reading and saving bring an open one up to date without closing it.
 */
#include "engine/render_texture.h"

#include "engine/log.h"

namespace engine {

namespace {
constexpr int kMaxSide = 8192;
}

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        log("cannot make a render texture of %d x %d", width, height);
        return nullptr;
    }
    TexturePtr texture = createTargetTexture(width, height);
    if (!texture) {
        log("cannot make a render texture of %d x %d", width, height);
        return nullptr;
    }
    auto rt = makeNode<RenderTexture>();
    rt->width_ = width;
    rt->height_ = height;
    rt->texture_ = std::move(texture);
    rt->setAnchorPoint({0.5f, 0.5f});
    rt->setContentSize(Size(float(width), float(height)));
    return rt;
}

RenderTexture::~RenderTexture() {
    if (renderer_) renderer_.reset();  // brings the texture up to date for those who keep it
}

void RenderTexture::begin() {
    // Sessions do not nest: a second begin() keeps the open renderer, and a single end() closes
    // it.
    if (renderer_) return;
    renderer_ = Renderer::forTexture(*texture_);
    // A new renderer knows nothing of the mask set earlier, so it is handed over for each session.
    if (renderer_) renderer_->setColorMask(mask_);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    const bool own = !renderer_;
    if (own) begin();
    if (!renderer_) return;
    renderer_->visit(node);
    if (own) end();
}

void RenderTexture::setColorMask(ColorMask mask) {
    mask_ = mask;
    if (renderer_) renderer_->setColorMask(mask);
}

// Draws may still wait in the texture's surface after this; they are carried out once its pixels
// are needed.
void RenderTexture::end() {
    if (!renderer_) return;
    renderer_->finish();
    renderer_.reset();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    const bool own = !renderer_;
    if (own) begin();
    if (!renderer_) return;
    // Fills the whole texture, whatever the colour mask.
    renderer_->clear(Color4B::fromFloats(r, g, b, a));
    if (own) end();
}

Image RenderTexture::newImage() {
    if (renderer_) renderer_->finish();
    return targetPicture(*texture_);
}

bool RenderTexture::saveToFile(const std::string& fileName, ImageFormat format) {
    if (renderer_) renderer_->finish();
    return saveTargetFile(*texture_, fileName, format);
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& toTarget) {
    // Rows bottom first: drawn flipped, so it stands upright.
    renderer.drawTexture(*texture_, Rect(0, 0, float(width_), float(height_)),
                         Rect(0, 0, float(width_), float(height_)), toTarget,
                         DrawOptions{getOpacity(), BlendFunc::normal(), false, true, Color4B::white()});
}

}  // namespace engine
