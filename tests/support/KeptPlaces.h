#pragma once
// Whether every element of a tree is found at the place its list keeps for
// it: the entry of each element in its list (and of each child in its
// parent's children) is the element's kept place.
#include <string>

#include <gtest/gtest.h>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElementList.h"
#include "platform/os/CodePage.h"

namespace tavrotest {

inline ::testing::AssertionResult EveryElementAtItsKeptPlace(const CElementList& list, const std::string& where = "top")
{
    int index = 0;
    for (auto it = list.begin(); it != list.end(); ++it, ++index) {
        const std::string here = where + "/" + std::to_string(index);
        if (list.KeptPlace(*it) != it)
            return ::testing::AssertionFailure() << "element " << here << " (" << os::ToUtf8((*it)->GetId())
                                                 << ") is not at its kept place";
        if (auto inner = EveryElementAtItsKeptPlace((*it)->children, here); !inner)
            return inner;
    }
    return ::testing::AssertionSuccess();
}

}
