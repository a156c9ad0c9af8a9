#pragma once
// An element shown as a data row will make it: its data calls (show, text,
// picture, background colour) or, without calls, its picture and text
// templates, evaluated against a sample row in the design view. Every call
// also leaves its entry in the view's generated-class table, which the page
// writer reads.
#include <map>
#include <string>

class CColorRGBA;
class CElemeBaseAttrModel;
class CPageView;

using DataRow = std::map<std::wstring, std::wstring>;

// A CSS colour keyword, a "#" hex colour or "rgb(r,g,b[,a])" written without
// blanks, each component 0-255. False (colour untouched) for anything else.
bool ParseCssColorValue(const std::wstring& text, CColorRGBA& color);

// ownerKey names the element's entries in the class table: a template
// instance's id for its content, else the element's own id.
void ApplyElementDataCalls(const std::wstring& ownerKey, CElemeBaseAttrModel& element, const DataRow& row,
                           CPageView* view);

// The single calls. A column the row lacks changes nothing on the element.
void CDataBindApply(const std::wstring& ownerKey, CElemeBaseAttrModel& element, const std::wstring& column,
                    const DataRow& row, CPageView* view);
void ApplyTextCall(const std::wstring& ownerKey, CElemeBaseAttrModel& element, const std::wstring& column,
                   const DataRow& row, CPageView* view);
void ApplyBgColorCall(const std::wstring& ownerKey, CElemeBaseAttrModel& element, const std::wstring& column,
                      const DataRow& row, CPageView* view);
void ApplyImageCall(const std::wstring& ownerKey, CElemeBaseAttrModel& element, const std::wstring& column,
                    const DataRow& row, CPageView* view);

// A picture under the project's HTML folder becomes the element's image
// record. A path that climbs out of the folder, is absolute or names a drive
// counts as a missing file: the picture stays. The picture is refreshed in
// the element's own page view, the current one when it has none.
void ApplyImagePath(CElemeBaseAttrModel& element, const std::wstring& path, CPageView* view);
// The image-source template with the row's values put in; a template
// without "@name" references is never applied.
void ApplyImageTemplate(CElemeBaseAttrModel& element, const DataRow& row, CPageView* view);
