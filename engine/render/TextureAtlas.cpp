/*
 * Merges small textures into one page and keeps a SpriteFrame into that page for each packed name.
 * Both factories end in init, which filters the input, orders it by height, tries growing pages
 * with packShelves, then copies pixels and creates the frames. The sizes and placements arrays
 * share the index of the filtered picture list, while order holds those indices in packing
 * sequence. A picture can still drop out during copying, so frames are made last, from the
 * placements that remain.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

struct Placement {
    int x = 0, y = 0;  // top-left of the picture itself (inside its gap)
    bool placed = false;
};

// Shelf packing in the order given (tallest first); false entries did not fit.
int packShelves(const std::vector<std::pair<int, int>>& sizes, const std::vector<std::size_t>& order,
                int pageW, int pageH, std::vector<Placement>& out) {
    const int pad = TextureAtlas::kPadding;
    out.assign(sizes.size(), Placement{});
    int x = 0, y = 0, shelf = 0, placed = 0;
    for (std::size_t i : order) {
        // The gap is reserved on all four sides, so with a padding of 2 a 30x30 picture takes a
        // 34x34 cell and neighbouring pictures end up 4 pixels apart.
        const int w = sizes[i].first + 2 * pad, h = sizes[i].second + 2 * pad;
        if (w > pageW || h > pageH) continue;
        // A row that cannot take the next cell is closed for good: y moves down by the tallest
        // cell in it. A cell that ends exactly at pageW still fits.
        if (x + w > pageW) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        if (y + h > pageH) continue;  // a shorter one may still fit on this shelf
        out[i] = Placement{x + pad, y + pad, true};
        x += w;
        shelf = std::max(shelf, h);
        ++placed;
    }
    return placed;
}

}  // namespace

TextureAtlas* TextureAtlas::create(const std::vector<std::pair<std::string, Texture2D*>>& pictures,
                                   int maxPageSide) {
    auto* atlas = new TextureAtlas;
    if (!atlas->init(pictures, maxPageSide)) {
        delete atlas;
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

TextureAtlas* TextureAtlas::createWithImageFiles(const std::vector<std::string>& names,
                                                 int maxPageSide) {
    std::vector<std::pair<std::string, Texture2D*>> pictures;
    for (const std::string& name : names) {
        // The frame keeps the name as asked for, not the resolved path, so getFrame must be called
        // with the same spelling.
        if (Texture2D* texture = TextureCache::getInstance()->addImage(name))
            pictures.emplace_back(name, texture);
    }
    return create(pictures, maxPageSide);
}

bool TextureAtlas::init(const std::vector<std::pair<std::string, Texture2D*>>& input,
                        int maxPageSide) {
    // One entry per name; repeat-wrapped pictures cannot live in an atlas.
    std::vector<std::pair<std::string, Texture2D*>> pictures;
    for (const auto& p : input) {
        if (!p.second) continue;
        const TexParams& params = p.second->getTexParameters();
        if (params.wrapS != GL_CLAMP_TO_EDGE || params.wrapT != GL_CLAMP_TO_EDGE) {
            log("TextureAtlas: %s repeats, left out", p.first.c_str());
            continue;
        }
        bool seen = false;
        // The first usable picture of a name wins. Entries skipped above do not claim their name,
        // so a later one with the same name can still get in.
        for (const auto& q : pictures) seen = seen || q.first == p.first;
        if (!seen) pictures.push_back(p);
    }
    if (pictures.empty()) return false;
    maxPageSide = std::max(1, std::min(maxPageSide, Image::kMaxDimension));

    std::vector<std::pair<int, int>> sizes;
    // Sizes are available without decoding, so all packing attempts run before any pixels are
    // needed.
    for (const auto& p : pictures) sizes.emplace_back(p.second->getPixelsWide(), p.second->getPixelsHigh());
    std::vector<std::size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), 0);
    // A row's height is set by its tallest cell, so similar heights side by side waste less space.
    // The stable sort keeps equal heights in input order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sizes[a].second > sizes[b].second;
    });

    // The smallest power-of-two page, square or twice as wide as high, that
    // holds them all, else the biggest allowed square with what fits.
    std::vector<Placement> placements;
    // Rounds the limit down to a power of two: 3000 climbs to 4096 and is halved to 2048, while
    // 2048 stays as it is.
    int side = 1;
    while (side < maxPageSide) side *= 2;
    if (side > maxPageSide) side /= 2;
    int pageW = side, pageH = side;
    bool all = false;
    // Pages are tried as 16x8, 16x16, 32x16, 32x32 and so on. Two 30x30 pictures (34x34 cells)
    // fail at 64x32 and 64x64, where only one fits, and succeed at 128x64 with x + w = 68 on a
    // single row.
    for (int s = 16; s <= side && !all; s *= 2) {
        for (int h : {s / 2, s}) {
            if (packShelves(sizes, order, s, h, placements) == int(pictures.size())) {
                pageW = s;
                pageH = h;
                all = true;
                break;
            }
        }
    }
    // Packs again for the chosen page, because placements holds the last attempt, and no attempt
    // was made when side is below 16.
    if (packShelves(sizes, order, pageW, pageH, placements) == 0) return false;

    const std::size_t stride = std::size_t(pageW) * 4;
    PixelBuffer pixels(stride * std::size_t(pageH));
    std::memset(pixels.data(), 0, pixels.size());
    const int pad = kPadding;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!placements[i].placed) {
            log("TextureAtlas: %s does not fit a %dx%d page, left out", pictures[i].first.c_str(),
                pageW, pageH);
            continue;
        }
        // This may decode the picture here or wait for its worker thread.
        const PixelBuffer& src = pictures[i].second->getPixels();
        const int w = sizes[i].first, h = sizes[i].second;
        if (src.size() < std::size_t(w) * std::size_t(h) * 4) {
            // Uploaded already and its CPU copy dropped: it keeps its own texture.
            placements[i].placed = false;
            continue;
        }
        // The picture and its gap; gap pixels repeat the nearest edge pixel.
        for (int y = -pad; y < h + pad; ++y) {
            // Clamping maps the gap rows to the nearest real row: for h = 30, y = -2 and -1 read
            // row 0, and y = 30 and 31 read row 29. Placements start at least pad from the page
            // edge, so the target index is not negative.
            const int sy = std::clamp(y, 0, h - 1);
            uint8_t* row = &pixels[std::size_t(placements[i].y + y) * stride];
            for (int x = -pad; x < w + pad; ++x) {
                const int sx = std::clamp(x, 0, w - 1);
                std::memcpy(row + std::size_t(placements[i].x + x) * 4,
                            &src[(std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4], 4);
            }
        }
    }
    _texture = Texture2D::createWithRGBA(pixels.data(), pageW, pageH, false);
    if (!_texture) return false;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!placements[i].placed) continue;
        // The rect leaves out the gap, so a frame has exactly the size of its source picture.
        const Rect rect(float(placements[i].x), float(placements[i].y), float(sizes[i].first),
                        float(sizes[i].second));
        _frames[pictures[i].first] = SpriteFrame::create(_texture.get(), rect);
    }
    return true;
}

SpriteFrame* TextureAtlas::getFrame(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.get();
}

}  // namespace eng
