/*
 * Makes the core object list available under this namespace.
 */
#pragma once

#include "dfe/core/modelo/ListaDfx.h"

namespace pellurix::dfe::nfe {

template <typename T> using TDfxObjectList = pellurix::dfe::TDfxObjectList<T>;

} // namespace pellurix::dfe::nfe
