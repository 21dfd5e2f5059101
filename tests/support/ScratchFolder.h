// ScratchFolder.h: the folders the tests write their files in.
//
// Each is a fresh folder under the temporary folder ($TMPDIR, or /tmp), named
// "tressalor-test-<name>-<process>", and removed with everything in it when the test that made
// it ends (passed, failed or stopped by a fatal assertion); one made outside a test goes when
// the program ends. A test never has to remove its own, and none is left behind in the
// temporary folder. Folders whose modes a test took away are given them back to be removed.
#pragma once

#include <string>

// A fresh folder of this process, emptied if it exists, removed at the end of the running test.
std::string FreshFolder(const std::string& name);
// The same, named after the running test too (`name`, then the test's name).
std::string FreshTestFolder(const std::string& name);
