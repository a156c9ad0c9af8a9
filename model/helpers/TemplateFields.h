#pragma once
// Which saved element fields carry a template instance's links to its
// template, so the canvas and the page writer read them by one name.
#include <string>

#include "model/CElemeBaseAttrModel.h"

// The name of the template page or plug-in the instance shows ("ttp").
inline std::wstring& TemplateNameOf(CElemeBaseAttrModel& e) { return e.text2; }
inline const std::wstring& TemplateNameOf(const CElemeBaseAttrModel& e) { return e.text2; }
// Set when the instance shows a plug-in component instead of a template page.
inline bool IsPluginInstance(const CElemeBaseAttrModel& e) { return e.componentInstance; }
// The template version the instance last showed ("tvs").
inline std::int32_t& SeenTemplateVersion(CElemeBaseAttrModel& e) { return e.word10; }
// A template root's wish that instances keep their own width or height.
inline bool KeepsOwnWidth(const CElemeBaseAttrModel& e) { return e.widthResizable; }
inline bool KeepsOwnHeight(const CElemeBaseAttrModel& e) { return e.heightResizable; }
// A container of a template or master page, filled by the page using it.
inline bool IsContainer(const CElemeBaseAttrModel& e) { return e.masterContainer != 0; }
