#pragma once

#include <string>

#include "engine/ui/TextureCache.h"
#include "engine/ui/UIWidget.h"

namespace engine::ui {

// An image tinted by the widget's colour: a sprite of a named atlas, or the
// standalone image "Sprites/<spriteName>" when no atlas is named. Drawn
// whole (Simple), as a frame whose corners keep their size while its middle
// stretches (Sliced, by the sprite's border), or partly (Filled: from the left
// or the bottom, or round from twelve o'clock like a clock hand). A sprite
// whose image cannot be found is drawn in the same shape as a flat colour
// (and its loss logged once), so a button never turns invisible; a sprite
// that names no image is a flat colour on purpose.
class UISprite : public UIWidget {
    ENGINE_COMPONENT(UISprite, UIWidget)
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string atlas;
    std::string spriteName;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillClockwise = true;  // radial fills
    bool invertFill = false;    // horizontal from the right, vertical from the top

    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1; a value that is not a number leaves the fill as it was.
    void SetFillAmount(float amount);
    // The image part drawn (nullptr: a flat colour). Looked up again when the names change.
    const SpriteFrame* frame() const;

    void AppendQuads(const Context& context, std::vector<UiQuad>& out) const override;
    void Load(const nlohmann::json& data) override;
    void OnEnable() override;

protected:
    virtual const SpriteFrame* Resolve() const;

private:
    void AppendRadial(const Rect& r, const UiQuad& whole, std::vector<UiQuad>& out) const;

    float _fillAmount = 1.f;
    mutable const SpriteFrame* _frame = nullptr;
    mutable std::string _resolvedAtlas, _resolvedName;
    mutable bool _resolved = false;
};

// A whole image from the assets ("Textures/backdrop"), for backdrops and pictures that belong to no
// atlas; `uvRect` (x, y, width, height in 0..1) picks a part of it.
class UITexture : public UISprite {
    ENGINE_COMPONENT(UITexture, UISprite)
public:
    std::string texture;
    Vector4 uvRect{0, 0, 1, 1};

    void Load(const nlohmann::json& data) override;

protected:
    const SpriteFrame* Resolve() const override;

private:
    mutable SpriteFrame _own;
    mutable std::string _resolvedTexture;
    mutable Vector4 _resolvedUv{-1};
    mutable const SpriteFrame* _ownFrame = nullptr;
};

}  // namespace engine::ui
