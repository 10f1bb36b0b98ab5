/*
 * Checks the text form of a GUID in both directions, the version and variant bits of new random
 * ones, and that malformed text throws std::runtime_error naming the input.
 */
#include "support/guid.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace mv {
namespace {

const TGUID kKnown{0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};

TEST(Guid, TextForm) {
    EXPECT_EQ(GUIDToStr(kKnown), "0123ABCD-4567-89EF-FEDC-BA9876543210");
    EXPECT_EQ(StrToGUID("0123ABCD-4567-89EF-FEDC-BA9876543210"), kKnown);
    // Surrounding spaces, a tab, CR LF and a trailing NUL byte are skipped and lowercase hex is
    // accepted; the explicit length 41 keeps the NUL inside the string.
    EXPECT_EQ(StrToGUID(std::string(" \t0123abcd-4567-89ef-fedc-ba9876543210\r\n\0", 41)), kKnown);
}

TEST(Guid, NewIdsAreVersion4AndRoundTrip) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const TGUID guid = NewGUID();
        const std::string text = GUIDToStr(guid);
        // The top four bits of Data3 hold the version, 4, and the top two bits of Data4[0] hold 2,
        // binary 10.
        EXPECT_EQ(guid.Data3 >> 12, 4);
        EXPECT_EQ(guid.Data4[0] >> 6, 2);
        EXPECT_EQ(StrToGUID(text), guid);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(Guid, MalformedTextIsRefused) {
    for (const char* text : {"", "0123ABCD-4567-89EF-FEDC-BA987654321", "0123ABCD-4567-89EF-FEDC-BA98765432100",
                             "{0123ABCD-4567-89EF-FEDC-BA9876543210}", "0123ABCD-4567-89EF-FEDCBA-9876543210",
                             "0123ABCD+4567-89EF-FEDC-BA9876543210", "0123ABCG-4567-89EF-FEDC-BA9876543210",
                             "0123ABCD-4567-89EF-FEDC BA9876543210", "0123ABCD-4567-89EF-FEDC-BA98765432Ё"}) {
        try {
            StrToGUID(text);
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), "StrToGUID(" + std::string(text) + ")");
        }
    }
}

}  // namespace
}  // namespace mv
