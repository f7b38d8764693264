#pragma once
// A private Samba server (sambaserver.h) shared by the tests of one suite: started before the
// suite's first test and stopped after its last. A test fails, with the reason, when it did not
// start; it is never skipped.
//
//   class LiveThing : public SambaSuite<::testing::Test> { ... server->Port() ... };

#include "sambaserver.h"

#include <gtest/gtest.h>
#include <memory>

template <class Fixture> class SambaSuite : public Fixture {
public:
    static void SetUpTestSuite() { server = std::make_unique<PrivateSambaServer>(); }
    static void TearDownTestSuite() { server.reset(); }

protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ASSERT_EQ(server->Error(), "") << "the private Samba server did not start";
    }

    static inline std::unique_ptr<PrivateSambaServer> server;
};
