#pragma once
// Names the cases of a TEST_P table after their `name` member (letters, digits and underscores only, as
// GoogleTest requires):
//
//     struct Case { const char* name; ... };
//     INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::ValuesIn(kCases), fixture::CaseName{});
#include <gtest/gtest.h>

#include <string>

namespace fixture {

struct CaseName {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

} // namespace fixture
