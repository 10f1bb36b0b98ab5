/*
 * Builds the named sample GIFs that the tests share and keep as fuzz seeds. They are a hand-built
 * 87a still, an animation made by the library's own writer, an interlaced frame with extensions
 * before and after it, and that animation cut short.
 */
#include "gif_samples.h"

namespace mv::test {

namespace {

// Two frames through our own writer: a global and a local map, transparency,
// timing, looping and comments.
std::vector<uint8_t> WrittenAnimation() {
    GifImageState image;
    image.looping = true;
    image.repeatCount = 3;
    image.data->comments = {"made by the tests"};
    GifFrameState first, second;
    // The first picture is 5x4 with four colours and a 2-bit ramp; the second replaces it with a
    // 3x3 two-colour picture.
    IndexedPicture picture(5, 4, 8);
    picture.colors = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    picture.pixels = Ramp(20, 2);
    EncodeGifFrame(image, first, picture);
    first.interval = 100;
    first.transparentColor = 0x0000FF;  // red
    picture = IndexedPicture(3, 3, 8);
    picture.colors = {{9, 9, 9}, {250, 250, 250}};
    picture.pixels = Ramp(9, 1);
    second.left = 2;
    second.top = 1;
    second.disposal = 2;
    EncodeGifFrame(image, second, picture);
    GifFrameState* frames[] = {&first, &second};
    return WriteGif(image, frames);
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> SampleGifs() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> samples;
    samples.emplace_back("still_87a.gif",
                         GifBytes("GIF87a").Screen(4, 3, 4).Image(0, 0, 4, 3, Ramp(12, 2), 2).Trailer().bytes);
    samples.emplace_back("animation.gif", WrittenAnimation());
    // Packed 0x05 sets transparency (bit 0) and disposal 1 (bits 2..4). A comment and a graphic
    // control come before the image, and a loop block and a two-line comment come after it.
    samples.emplace_back("interlaced_local_map.gif", GifBytes()
                                                         .Screen(6, 5)
                                                         .GraphicControl(0x05, 7, 3)
                                                         .Comment({"frame note"})
                                                         .Image(0, 0, 0, 0, Ramp(30, 3), 3, 3, true)
                                                         .Netscape("NETSCAPE2.0", {1, 0, 0})
                                                         .Comment({"one", "two"})
                                                         .Trailer()
                                                         .bytes);
    // The cut copy drops the animation's last 12 bytes; the seed test reads it with damage
    // accepted.
    std::vector<uint8_t> cut = samples[1].second;
    cut.resize(cut.size() - 12);
    samples.emplace_back("cut_short.gif", cut);
    return samples;
}

}  // namespace mv::test
