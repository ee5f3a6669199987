#pragma once

#include "conversion/kernel_table.h"

namespace kirilon::x86_chunks {

// The highest kernel level whose instructions this processor has, and this
// system saves the registers of. Built for every x86-64 processor, as the
// question must run on any.
KernelLevel ProcessorKernelLevel() noexcept;

} // namespace kirilon::x86_chunks
