#pragma once
// The two homes of a register, for the window tests that run on both alike: a file, and a
// register on the private PostgreSQL server (the instantiations named "...OnServer" need it).
// The fixture has a virtual OnServer() and moves its TempRegister to the server when it is true.

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>

enum class Home { File, Server };

inline std::string HomeName(Home home) { return home == Home::File ? "File" : "OnServer"; }
inline void PrintTo(Home home, std::ostream* os) { *os << HomeName(home); }

template <class Fixture> class InBothHomes : public Fixture, public ::testing::WithParamInterface<Home> {
protected:
    bool OnServer() const override { return GetParam() == Home::Server; }
};

#define INSTANTIATE_IN_BOTH_HOMES(Suite)                                                                               \
    INSTANTIATE_TEST_SUITE_P(Home, Suite, ::testing::Values(Home::File, Home::Server),                                 \
                             [](const ::testing::TestParamInfo<Home>& info) { return HomeName(info.param); })

// A table of cases, each in both homes; a case has a `name`.
template <class Fixture, class Case>
class CasesInBothHomes : public Fixture, public ::testing::WithParamInterface<std::tuple<Case, Home>> {
protected:
    bool OnServer() const override { return std::get<1>(this->GetParam()) == Home::Server; }
    const Case& TheCase() const { return std::get<0>(this->GetParam()); }
};

#define INSTANTIATE_CASES_IN_BOTH_HOMES(Prefix, Suite, cases)                                                          \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        Prefix, Suite, ::testing::Combine(cases, ::testing::Values(Home::File, Home::Server)), [](const auto& info) {  \
            return std::string(std::get<0>(info.param).name) + "_" + HomeName(std::get<1>(info.param));                \
        })
