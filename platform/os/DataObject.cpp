/*
 * Answers format queries: HasFormat looks at the text and file members for CF_UNICODETEXT and
 * CF_HDROP, at the map for others.
 */
#include "platform/os/DataObject.h"

#include "platform/os/WinConstants.h"

namespace os {

const std::string* DataObject::Data(UINT format) const
{
    auto it = data_.find(format);
    return it == data_.end() ? nullptr : &it->second;
}

bool DataObject::HasFormat(UINT format) const
{
    if (format == CF_UNICODETEXT)
        return text_.has_value();
    if (format == CF_HDROP)
        return !files_.empty();
    return data_.count(format) != 0;
}

}
