/*
 * Tests a tag name character by character against fixed ASCII ranges, so the result does not
 * depend on the locale.
 */
#include "data/TagNode.h"

bool TagNode::IsValidTagName(std::string_view tag)
{
    if (tag.empty()) {
        return false;
    }
    for (char c : tag) {
        if (c == '\0') {
            break;
        }
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}
