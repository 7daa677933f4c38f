/*
 * Returns one fixed template; neither the id nor `m` affects it.
 */
#include "cash_sdk/TextMap.h"

std::string TextMap::GetText(const std::string&) const { return "$name needs $"; }
