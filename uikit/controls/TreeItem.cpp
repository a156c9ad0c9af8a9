/*
 * Deletes a node's children and, through their destructors, the whole subtree.
 */
#include "uikit/controls/TreeItem.h"

TreeItem::~TreeItem()
{
    for (TreeItem* child : children)
        delete child;
}
