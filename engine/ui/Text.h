#pragma once

#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UILayoutInputs.h"

#include <string>

namespace engine {

ENGINE_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic);

/// A text label in the embedded interface font. `fontSize` is in canvas units (the em size). Lines wrap
/// at the rectangle's width (or not), lines beyond its height are dropped (or not), and best fit picks the
/// largest size in [resizeTextMinSize, resizeTextMaxSize] that fits without breaking words. With
/// `supportRichText` the text's markup is read (see RichTextParser).
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 40;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10;
    float resizeTextMaxSize = 40;
    float lineSpacing = 1;
    bool supportRichText = false;

    void SetText(const std::string& value) { text = value; }
    /// The text as laid out in the rectangle of the last layout pass.
    const TextLayoutResult& Layout();
    /// Width of the text on one line (no wrapping), and its height wrapped at the current width.
    float preferredWidth();
    float preferredHeight();
    TextSettings Settings() const;

    void PopulateMesh(UIMeshBuilder& mesh, const LayoutRect& rect) override;
    void CalculateLayoutInput(int axis, const UIRect& self, float& min, float& preferred,
                              float& flexible) override;
    void AddLayoutInputs(UILayoutInputs& in) const override;
    bool AddDrawInputs(UILayoutInputs& in) const override;

protected:
    explicit Text(bool richText) : supportRichText(richText) {}

public:
    Text() = default;

private:
    TextLayout _layout;
    // The text last hashed for the layout's change check: a compare is cheaper than a hash.
    mutable std::string _hashedText;
    mutable uint64_t _textHash = UILayoutInputs::Hash({});
};

} // namespace engine
