#pragma once
// Files whose exact bytes are part of a format: the bytes a test made are
// compared with tests/golden/<group>/<name>. TAVRO_REBASELINE=1 writes the
// golden instead.
#include <gtest/gtest.h>

#include <string>

namespace tavrotest {

testing::AssertionResult BytesMatchGolden(const std::string& group, const std::string& name,
                                          const std::string& bytes);

}
