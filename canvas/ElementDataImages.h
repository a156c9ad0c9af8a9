#pragma once
// The pictures an element's data and geometry decide: its own picture and
// the background and shadow images of its style, made again for its
// current size.
class CElemeBaseAttrModel;
class CPageView;

// An image element's picture at the element's size: the image record takes
// the size, the page's image store loads the picture again and the element
// and its draw object show it. With notify the change is announced and
// queued for the project. Other elements are left alone.
void RefreshElementImage(CElemeBaseAttrModel* element, CPageView* view, bool notify);

// Drops the border drawings of the draw object's style and makes its
// background picture (with a view) and its box-shadow image again at the
// element's size; the draw object's image hook runs first.
void RefreshElementStyleImages(CElemeBaseAttrModel* element, CPageView* view);
