#pragma once
// The engine's input and output go through the seam of the base services
// (platform/base/file_seam.h), under the names that the engine's tests know.

#include "platform/base/file_seam.h"

namespace tollvane::engine {

using tollvane::AddSeamAction;
using tollvane::AddSeamFailure;
using tollvane::ClearSeamFailure;
using tollvane::IoStep;
using tollvane::kIoStepKinds;
using tollvane::PlanSeamFailure;
using tollvane::ScopedSeamFailure;
using tollvane::SeamCallCount;
using tollvane::SeamFailureHappened;
using tollvane::SeamFailureReason;
using tollvane::SetLockWait;

}  // namespace tollvane::engine
