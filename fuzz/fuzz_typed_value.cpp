// fuzz_typed_value: the number a user types into a value box of the panel.
// LeadingNumber reads the number a text starts with; whatever the text, it gives a number
// (0 when none), and the conversions the panel makes from it stay defined.
#include "FuzzSupport.h"
#include "common/Numbers.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool found = true;
    const double v = LeadingNumber(text, &found);
    if (!found) FUZZ_CHECK(v == 0);
    FUZZ_CHECK(!std::isnan(v));
    (void)Nearest(v);
    (void)Trim(text);
    if (std::isfinite(v)) {
        // The panel writes the value back as text and reads it again.
        bool again = false;
        (void)LeadingNumber(NumberText(v), &again);
        FUZZ_CHECK(again);
        (void)FixedText(v, 2);
        (void)RoundedText(v, 2);
    }
    return 0;
}
