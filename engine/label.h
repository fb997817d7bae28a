#pragma once
#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Text drawn with a TrueType font (FreeType). Lines break only at '\n'. Without dimensions
// the content size is the text's own (widest line x lines); with them the text is aligned
// inside that box and what does not fit is cut off.
class Label : public Node {
public:
    // Null (and logged) when the font file cannot be read or is not a font.
    static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                                Size dimensions = Size(),
                                                TextHAlignment hAlignment = TextHAlignment::Left,
                                                TextVAlignment vAlignment = TextVAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return color_; }
    void setDimensions(Size dimensions);
    Size getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }

    // The rendered text (straight alpha, rows top first); null for an empty text.
    const TexturePtr& getTexture() const { return texture_; }

    void draw(Renderer& renderer, const AffineTransform& toTarget) override;

    struct Face;

private:
    void layout();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    Color4B color_ = Color4B::white();
    std::shared_ptr<Face> face_;
    TexturePtr texture_;
};
using LabelPtr = std::shared_ptr<Label>;

}  // namespace engine
