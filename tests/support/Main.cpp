// The main of the core test programs: GoogleTest's, with the editor's state made fresh before
// each test.
#include <gtest/gtest.h>

#include "support/TestMain.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ResetEditorStateBeforeEachTest();
    return RUN_ALL_TESTS();
}
