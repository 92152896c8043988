// libFuzzer target for the rich text reader: one input is a text as a game's information or
// a text splash screen holds it. Any bytes must read into a document no larger than the
// input, which must then lay out into lines of the width without failing.

#include "shell/windows/RichText.h"
#include "shell/windows/RtfReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Characters 7 pixels wide, lines as high as the font's size.
class MeasuringPainter final : public velto::WindowPainter {
public:
    void FillRect(const velto::WindowRect&, std::int32_t, double) override {}
    void FrameRect(const velto::WindowRect&, std::int32_t) override {}
    velto::TextExtent MeasureText(const velto::WindowFont& font, std::string_view text) override {
        return {static_cast<int>(text.size()) * 7, font.size};
    }
    void DrawText(int, int, const velto::WindowFont&, std::string_view) override {}
    void DrawPicture(const velto::TBitmap32&, const velto::WindowRect&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velto;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int codepage : {1252, 932}) {
        const RtfDocument doc = ReadRichText(text, codepage);
        std::size_t bytes = 0;
        for (const RtfParagraph& p : doc.paragraphs)
            for (const RtfRun& r : p.runs) bytes += r.text.size();
        // \uN and \'hh give at most two bytes for the at least three they are written with.
        if (bytes > size) std::abort();
        MeasuringPainter painter;
        const RichTextLayout layout = LayoutRichText(doc, 100, painter);
        PaintRichText(layout, 0, {0, 0, 100, 400}, painter);
    }
    return 0;
}
