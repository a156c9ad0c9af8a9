#pragma once
// GDI+-shaped string format. No format adds padding around the text, and
// trailing spaces of a line never count in its width (GDI+'s typographic
// measuring).
namespace gfx {

enum class StringAlignment { Near, Center, Far };

enum StringFormatFlags : int {
    StringFormatFlagsDirectionVertical = 0x0002,
    StringFormatFlagsNoWrap = 0x1000,
    StringFormatFlagsNoClip = 0x4000,
};

class StringFormat {
public:
    StringFormat() = default;
    // GDI+'s generic typographic format: unclipped, wrapping, near aligned.
    static StringFormat GenericTypographic();

    void SetAlignment(StringAlignment a) { alignment_ = a; }
    StringAlignment GetAlignment() const { return alignment_; }
    void SetLineAlignment(StringAlignment a) { lineAlignment_ = a; }
    StringAlignment GetLineAlignment() const { return lineAlignment_; }
    void SetFormatFlags(int flags) { flags_ = flags; }
    int GetFormatFlags() const { return flags_; }
    bool Has(StringFormatFlags flag) const { return (flags_ & flag) != 0; }

private:
    StringAlignment alignment_ = StringAlignment::Near;
    StringAlignment lineAlignment_ = StringAlignment::Near;
    int flags_ = 0;
};

}
