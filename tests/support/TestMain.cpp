/*
 * Appends a googletest listener, owned by googletest from then on, that resets the editor state
 * before each test's fixture is constructed.
 */
#include "support/TestMain.h"

#include <gtest/gtest.h>

#include "shell/EditorState.h"

namespace {

class FreshStateBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetEditorState(); }
};

}  // namespace

void ResetEditorStateBeforeEachTest() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStateBeforeEachTest);
}
