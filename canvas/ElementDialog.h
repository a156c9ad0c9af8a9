#pragma once
// The element dialogs a canvas command opens; they live above the canvas,
// which asks the application for them (CCanvasServices::OpenElementDialog).
enum class ElementDialog { Split, InsertChild, Attributes, ImageObject, TemplateData };
