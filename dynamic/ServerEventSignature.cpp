/*
 * Builds two MD5 digests of a server event by joining its fields into one text and hashing that.
 * Both use AppendParams, so changing the items or their order there changes both results.
 */
#include "dynamic/ServerEventSignature.h"

#include "model/helpers/Md5Helpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/ServerEventRecord.h"

namespace {

// The six parameter items both digests share, in their order.
void AppendParams(std::wstring& text, const ServerEventRecord& event)
{
    for (const EventParamRecord& param : event.parameters) {
        text += param.defaultValue;
        text += std::to_wstring(param.type);
        text += std::to_wstring(param.required);
        text += param.name;
        text += param.pattern;
        text += std::to_wstring(param.source);
    }
}

}

void UpdateSignature(ServerEventRecord& event)
{
    // All whitespace leaves the scripts, so reformatting them keeps the signature. Name,
    // description and property values are not part of it.
    std::wstring text = event.className + event.mainFunction + RemoveWhitespace(event.dataScript)
        + RemoveWhitespace(event.logicScript) + event.identifier + std::to_wstring(event.requestType);
    AppendParams(text, event);
    event.signature = Md5OfText(text);
}

std::wstring ServerEventDigest(const ServerEventRecord& event)
{
    // Here only the ends of the scripts are trimmed, so a changed indent inside a script counts as
    // an edit.
    std::wstring text = event.name + event.className + event.mainFunction + TrimText(event.dataScript)
        + TrimText(event.logicScript) + event.description + std::to_wstring(event.requestType);
    AppendParams(text, event);
    for (const NamedValue& value : event.propertyValues)
        text += value.name + value.value + std::to_wstring(value.type);
    return Md5OfText(text);
}
