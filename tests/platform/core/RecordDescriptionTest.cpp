// A record described in a file that includes only the reflection vocabulary (as a game record's
// .cpp does) has a complete description: nothing else needs to be included for it to link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/TypeInfo.h"

namespace sky::platform {
namespace {

struct Wave {
    int count = 3;
    std::vector<float> delays;
    static void Describe(TypeInfo<Wave>& t);
};

void Wave::Describe(TypeInfo<Wave>& t) {
    t.Field("count", &Wave::count);
    t.Field("delays", &Wave::delays);
}

TEST(RecordDescriptions, ARecordDescribedWithOnlyTheVocabularyInSightIsComplete) {
    const FieldType& waves = FieldTypeOf<std::vector<Wave>>();
    ASSERT_EQ(waves.kind, FieldKind::Array);
    const TypeDescriptor& wave = waves.element->record();
    EXPECT_EQ(wave.Name(), "Wave");
    EXPECT_FALSE(wave.IsComponent());
    ASSERT_EQ(wave.Fields().size(), 2u);
    EXPECT_EQ(wave.Fields()[1].name, "delays");
    EXPECT_EQ(wave.Fields()[1].type->name, "array of float");
}

} // namespace
} // namespace sky::platform
