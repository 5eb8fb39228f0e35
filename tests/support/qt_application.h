#pragma once
// The fixture of the tests that need a Qt application: one made before the
// suite's first test and ended after its last. `App` is QApplication for
// widgets, QCoreApplication for an event loop alone (include its header);
// `Base` another fixture the suite builds on.

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace testsupport {

template <class App, class Base = ::testing::Test> class QtApplicationTest : public Base
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "a320_tests";
        static char* argv[] = {name, nullptr};
        app_ = new App(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete app_;
        app_ = nullptr;
    }

    static inline App* app_ = nullptr;
};

} // namespace testsupport
