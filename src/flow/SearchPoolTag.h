// SearchPoolTag: how a requester asks the object pool for a copy, by the template's tag or by
// its name. Requesters (the section and bomb spawners) carry it as a setting; the pool does not.
#pragma once

#include "platform/core/TypeInfo.h"

namespace sky::flow {

enum class SearchPoolTag {
    // GetPooledObjectByTag: any free copy carrying the tag; templates sharing a tag stand in
    // for each other.
    Tag = 0,
    // GetPooledObjectByName: a free copy of the template of that name.
    Name = 1,
};

} // namespace sky::flow

namespace sky::platform {

template <> struct EnumNames<flow::SearchPoolTag> {
    static constexpr EnumValue values[] = {{"Tag", 0}, {"Name", 1}};
};

} // namespace sky::platform
