#pragma once
// The few calls the undo actions and the page reader make on a page's
// picture store: element
// pictures, composed backgrounds and box-shadow images, as holders of the
// page's drawing back-end. The canvas's image cache implements them.
#include <memory>
#include <string>

class CD2DImageHolder;
class CElemeBaseAttrModel;
struct CStyleTable;

class CPagePictures {
public:
    using ImageHolderPtr = std::shared_ptr<CD2DImageHolder>;

    virtual ~CPagePictures() = default;

    // The holder stored under the name (names ignore letter case), or null.
    virtual ImageHolderPtr GetImage(const std::wstring& name) = 0;
    // Drops the holder stored under the name.
    virtual void Remove(const std::wstring& name) = 0;
    // Moves the store's holders to the new owner key (a page's guid).
    virtual void SetOwnerKey(const std::wstring& key) = 0;
    // The element's picture at its outer size, clipped to its rounded
    // corners; stored under the image record's key.
    virtual ImageHolderPtr LoadElementImage(CElemeBaseAttrModel* element) = 0;
    // Gives the style record the holder of its composed background for a
    // box of this size.
    virtual void GetBackgroundImage(CStyleTable* style, int width, int height) = 0;
    // Drops the composed background of that path for a box of that size.
    virtual void RemoveBackgroundImage(const std::wstring& path, int width, int height) = 0;
    // The element's box-shadow image from the cache folder when a file is
    // there, else rendered when asked.
    virtual ImageHolderPtr GetShadowImage(CElemeBaseAttrModel* element, bool create) = 0;
    // The element's box-shadow image, rendered when asked (dropping the old
    // one when asked).
    virtual ImageHolderPtr RenderShadowImage(CElemeBaseAttrModel* element, bool render, bool dropOld) = 0;
};
