/*
 * Starts from the default format and sets NoClip as its single flag, leaving wrapping on.
 */
#include "platform/gfx/StringFormat.h"

namespace gfx {

StringFormat StringFormat::GenericTypographic()
{
    StringFormat format;
    format.SetFormatFlags(StringFormatFlagsNoClip);
    return format;
}

}
