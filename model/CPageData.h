#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CDataSourceBinding.h"
#include "model/CFontStyle.h"
#include "model/CImageExportSettings.h"
#include "model/CStyleTable.h"
#include "model/EventPropertyRecord.h"
#include "model/ScriptEventRecord.h"

// Page type codes.
struct PageType {
    static constexpr std::int32_t Normal = 0;
    static constexpr std::int32_t Template = 1;
    static constexpr std::int32_t Master = 2;
};

// A script event the page calls when it loads, with its arguments; a text
// argument is written quoted, any other as it stands.
struct ScriptEventUsage {
    struct Argument {
        std::wstring name;
        std::wstring value;
        bool isText = false;
    };
    std::wstring name;
    std::vector<Argument> arguments;
};

// The in-memory record of one page. Width and height are also the
// containing box of the page's top-level elements.
struct CPageData {
    float version = 1.0f;
    std::wstring description;
    std::int32_t contentVersion = 0;
    std::wstring stylesheetText;
    std::wstring scriptText;
    std::wstring guid;  // owner key of the page's images
    std::int32_t newPageMark = 0;  // not stored
    std::wstring name;
    std::wstring title;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::unique_ptr<CFontStyle> font;  // null: the project's default font
    std::unique_ptr<CStyleTable> style;
    std::int32_t zoom = 100;  // percent; not stored
    std::wstring filePath;  // not stored
    std::int32_t pageType = PageType::Normal;
    std::wstring masterPagePath;
    std::int32_t outputScript = 1;  // "输出脚本"
    std::wstring storedText;  // "mfk"
    std::int32_t templateNumber = 0;
    std::wstring letterName;
    std::vector<std::wstring> referencedFiles;
    std::map<std::wstring, std::wstring> stringMap;  // not stored
    std::vector<std::wstring> globalFields;
    bool componentPage = false;  // not stored
    std::int32_t positionElements = 0;  // "定位元素"
    std::vector<CDataSourceBinding> dataLists;
    std::unique_ptr<ScriptEventRecord> scriptEvent;
    std::vector<EventPropertyRecord> eventProperties1;
    std::vector<EventPropertyRecord> eventProperties2;
    std::map<std::wstring, ScriptEventRecord> jsEvents;  // by DOM event name
    std::vector<ScriptEventUsage> scriptEventUsages;  // not stored yet
    std::int32_t ownScriptEvents = 0;  // usages name the page's own events
    std::map<std::int32_t, CFontStyle> pageFonts;
    std::map<std::int32_t, CFontStyle> pageStyles;
    std::unique_ptr<CImageExportSettings> imageExport;  // null until first used
};
